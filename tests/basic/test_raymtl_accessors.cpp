// The material's accessors: what each setter writes and whom it tells, the slot, antialiasing,
// shading-type and flag members, the host getters and the dynamics properties.
#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>
#include "basic_fixture.h"
#include "host/interface.h"
#include "test_maps.h"

namespace {

// Setters by the type of value they take.
using FloatSetter = void (RayMtl::*)(float, TimeValue);
using IntSetter = void (RayMtl::*)(int, TimeValue);
using ColorSetter = void (RayMtl::*)(Color, TimeValue);
// Ties a setter to its parameter's index. The same index addresses the block and the cache arrays,
// and the type held in the variant tells whether value, flag or color is the array to check. One
// loop can thus test setters of three signatures.
struct SetterRow {
    int index;
    std::variant<FloatSetter, IntSetter, ColorSetter> set;
};

// clang-format off
const SetterRow kSetters[] = {
    {0, &RayMtl::SetAmbient},              {1, &RayMtl::SetAmbientAmount},       {2, &RayMtl::SetAmbientColorOn},
    {3, &RayMtl::SetDiffuse},              {4, &RayMtl::SetReflect},             {5, &RayMtl::SetReflectAmount},
    {6, &RayMtl::SetReflectColorOn},       {7, &RayMtl::SetLuminosity},          {8, &RayMtl::SetSelfIllumAmount},
    {9, &RayMtl::SetLuminosityColorOn},    {10, &RayMtl::SetTransparency},       {11, &RayMtl::SetTransparencyAmount},
    {12, &RayMtl::SetTransparencyColorOn}, {13, &RayMtl::SetIOR},                {14, &RayMtl::SetSpecular},
    {15, &RayMtl::SetShininess},           {16, &RayMtl::SetSpecularLevel},      {17, &RayMtl::SetSoften},
    {18, &RayMtl::SetExtraLighting},       {19, &RayMtl::SetTranslucency},       {20, &RayMtl::SetFluorescence},
    {21, &RayMtl::SetFluorescenceBias},    {22, &RayMtl::SetWireSize},           {23, &RayMtl::SetDensityColor},
    {24, &RayMtl::SetDensityOn},           {25, &RayMtl::SetDensityStart},       {26, &RayMtl::SetDensityEnd},
    {27, &RayMtl::SetDensityAmount},       {29, &RayMtl::SetFogColor},           {30, &RayMtl::SetFogOn},
    {31, &RayMtl::SetFogStart},            {32, &RayMtl::SetFogEnd},             {33, &RayMtl::SetFogAmount},
    {35, &RayMtl::SetReflectionType},      {36, &RayMtl::SetReflectionGain},     {37, &RayMtl::SetRaytraceReflections},
    {39, &RayMtl::SetRaytraceRefractions}, {41, &RayMtl::SetReflectFalloffMode}, {42, &RayMtl::SetReflectFalloffEnd},
    {43, &RayMtl::SetRefractFalloffMode},  {44, &RayMtl::SetRefractFalloffEnd},  {49, &RayMtl::SetBumpMapEffect},
    {50, &RayMtl::SetAntialiasOverride},   {51, &RayMtl::SetAdaptiveAntialias},  {52, &RayMtl::SetMinRays},
    {53, &RayMtl::SetMaxRays},             {54, &RayMtl::SetAntialiasThreshold}, {55, &RayMtl::SetBlurOffset},
    {56, &RayMtl::SetBlurAspect},          {57, &RayMtl::SetDefocus},            {58, &RayMtl::SetDefocusAspect},
    {59, &RayMtl::SetBlurMapOn},           {60, &RayMtl::SetDefocusMapOn},       {61, &RayMtl::SetRaytracerOn},
    {62, &RayMtl::SetOptAntialias},        {63, &RayMtl::SetOptSelfReflect},     {64, &RayMtl::SetOptAtmospherics},
    {65, &RayMtl::SetOptMtlIDs},           {66, &RayMtl::SetOptObjectsInGlass},  {67, &RayMtl::SetOptAtmosInGlass},
    {68, &RayMtl::SetOptDensityFog},       {69, &RayMtl::SetAttenStart},         {70, &RayMtl::SetAttenExponent},
    {71, &RayMtl::SetAttenNear},           {72, &RayMtl::SetAttenControl1},      {73, &RayMtl::SetAttenControl2},
    {74, &RayMtl::SetAttenFar},            {75, &RayMtl::SetAttenColorMode},     {76, &RayMtl::SetAttenColor},
};
// clang-format on

// What the accessor list says: these setters notify, these do not write the cache.
bool Notifies(int i) {
    // The run from 13 to 23 goes from SetIOR to SetDensityColor, so SetDensityOn at 24 is already
    // a quiet one.
    return i == 0 || i == 3 || i == 4 || i == 7 || i == 10 || (i >= 13 && i <= 23) || i == 29;
}
// For these indices only the block changes at the call, and the cache entry must keep its old
// value. SetDiffuse (3) is among them, while SetAmbient (0) writes both.
bool SkipsCache(int i) {
    const int skip[] = {1, 2, 3, 5, 6, 8, 9, 11, 12, 19};
    return std::find(std::begin(skip), std::end(skip), i) != std::end(skip);
}

TEST_F(BasicMtlTest, EachSetterWritesTheBlockAndTheCacheAndNotifiesAsListed) {
    const TimeValue t = 320;
    // The float and the colour channels are exact binary fractions, so the values read back can be
    // compared with EXPECT_EQ.
    const float f = 0.375f;
    // Goes to on/off switches as well, so the setters must store the number as given, without
    // reducing it to 0 or 1.
    const int n = 7;
    const Color c(0.25f, 0.5f, 0.75f);
    // Every parameter but the copies, the old switches and distances and the dynamics has one.
    std::vector<int> indices, expected;
    // The comparison below is by position, so the table must stay in rising order, with one row
    // per index.
    for (const SetterRow& row : kSetters)
        indices.push_back(row.index);
    // Leaves out 28, 34, 38, 40, 45 to 48 and 77 to 79, which makes 69 of the 80 parameters.
    for (int i = 0; i < 80; ++i)
        if (i != 28 && i != 34 && i != 38 && i != 40 && (i < 45 || i > 48) && i < 77) expected.push_back(i);
    // Stops the test at once on a gap, because the loop below would silently skip a parameter that
    // has no row.
    ASSERT_EQ(indices, expected);
    for (const SetterRow& row : kSetters) {
        SCOPED_TRACE(row.index);
        // A full copy taken before the call, needed to show that a setter on the skip list left
        // its entry alone.
        RayMtlCache before = mtl->cache;
        // Cleared for each row so that Changes counts the messages of a single setter.
        listener.messages.clear();
        // get_if yields a pointer to the stored member pointer, hence the double star in the call;
        // it is null when the row holds another type, and the next branch is tried.
        if (auto* set = std::get_if<FloatSetter>(&row.set)) {
            (mtl->**set)(f, t);
            EXPECT_EQ(FloatAt(mtl->pblock, row.index, t), f);
            EXPECT_EQ(mtl->cache.value[row.index], SkipsCache(row.index) ? before.value[row.index] : f);
        } else if (auto* set = std::get_if<IntSetter>(&row.set)) {
            (mtl->**set)(n, t);
            EXPECT_EQ(IntAt(mtl->pblock, row.index, t), n);
            EXPECT_EQ(mtl->cache.flag[row.index], SkipsCache(row.index) ? before.flag[row.index] : n);
        } else {
            (mtl->*std::get<ColorSetter>(row.set))(c, t);
            EXPECT_EQ(ColorAt(mtl->pblock, row.index, t), c);
            EXPECT_EQ(mtl->cache.color[row.index], SkipsCache(row.index) ? before.color[row.index] : c);
        }
        // The block tells the material of every change; the notifying setters tell once more.
        EXPECT_EQ(listener.Changes(), Notifies(row.index) ? 2 : 1);
    }
}

TEST_F(BasicMtlTest, SetShininessAlsoSetsThePhongExponent) {
    // The exponent is 2^(10 x shininess), here 2^5 = 32. It is checked without an Update, so the
    // setter itself has to write it.
    mtl->SetShininess(0.5f, 0);
    EXPECT_EQ(mtl->cache.phongExp, 32.0f);
    EXPECT_EQ(mtl->GetShininess(), 0.5f);
}

TEST_F(BasicMtlTest, AntialiasModesWriteTheOverrideAndAdaptiveSwitches) {
    struct Case {
        int mode;
        int override_, adaptive;
    };
    // A 7 means left as it was. Mode 0 clears the override and does not touch the adaptive switch,
    // modes 1 and 2 write both, and the unknown modes 5 and -1 write neither.
    const Case cases[] = {{0, 0, 7}, {1, 1, 0}, {2, 1, 1}, {5, 7, 7}, {-1, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both switches are seeded again in each round with a value that no mode writes, so an
        // untouched switch can be told from one set to 0 or 1.
        mtl->SetAntialiasOverride(7, 0);
        mtl->SetAdaptiveAntialias(7, 0);
        mtl->SetAntialiasMode(c.mode, 0);
        EXPECT_EQ(IntAt(mtl->pblock, pb_antialias_override), c.override_);
        EXPECT_EQ(IntAt(mtl->pblock, pb_antialias_adaptive), c.adaptive);
    }
}

TEST_F(BasicMtlTest, BlurringAndDefocusingSlotsWriteTheirMapSwitchesAtTheLastUpdate) {
    Interval valid = FOREVER;
    // SetMapOn takes no time of its own, so the block is written at the time of this last Update,
    // and the checks read it at 480.
    mtl->Update(480, valid);
    struct Case {
        int slot;
        int blur, defocus;
    };
    // The rows build on each other: blur stays 1 once its slot is on, and the fog colour slot,
    // tied to neither switch, leaves both as they were.
    const Case cases[] = {{slot_blurring, 1, 0}, {slot_defocusing, 1, 1}, {slot_fog_color, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        mtl->SetMapOn(c.slot, 1);
        EXPECT_EQ(mtl->maps->slots[c.slot].on, 1);
        EXPECT_EQ(IntAt(mtl->pblock, pb_blur_map_on, 480), c.blur);
        EXPECT_EQ(IntAt(mtl->pblock, pb_defocus_map_on, 480), c.defocus);
        EXPECT_EQ(mtl->cache.flag[pb_blur_map_on], c.blur);
        EXPECT_EQ(mtl->cache.flag[pb_defocus_map_on], c.defocus);
    }
    // Switching a slot off has to clear the parameter too, not only set it.
    mtl->SetMapOn(slot_blurring, 0);
    EXPECT_EQ(IntAt(mtl->pblock, pb_blur_map_on), 0);
}

TEST_F(BasicMtlTest, SetMapAmountSetsTheControllerAtTheTimeAndTheStoredAmount) {
    // There is no controller on the slot yet, so the amount is simply stored, and the listener
    // hears of it once.
    mtl->SetMapAmount(slot_diffuse, 0.25f, 100);
    EXPECT_EQ(mtl->GetMapAmount(slot_diffuse), 0.25f);
    EXPECT_EQ(listener.Changes(), 1);

    Control* c = NewDefaultFloatController();
    // The reference at twice the slot number is the slot's amount controller.
    mtl->maps->ReplaceReference(2 * slot_diffuse, c);
    // A key is made only while animation is on; without it the controller would take 0.75 as a
    // constant and the check for a key at 100 would fail.
    AnimateOn();
    mtl->SetMapAmount(slot_diffuse, 0.75f, 100);
    AnimateOff();
    // GetMapAmount has no time argument and gives the stored amount, whereas GetAmount(100) below
    // asks for the amount at that time. Both must agree after the set.
    EXPECT_EQ(mtl->GetMapAmount(slot_diffuse), 0.75f);
    EXPECT_EQ(mtl->maps->slots[slot_diffuse].GetAmount(100), 0.75f);
    EXPECT_TRUE(c->IsKeyAtTime(100));
}

TEST_F(BasicMtlTest, SlotMembersIgnoreNumbersOutsideTheSlots) {
    // Lives on the stack, so no slot may keep a reference to it; the count of dependents after the
    // loop confirms that.
    SlotMap map;
    // Takes the number just below the first slot and two above the last one. Setters must do
    // nothing there and getters must answer with a neutral value.
    for (int slot : {-1, 22, 100}) {
        SCOPED_TRACE(slot);
        mtl->SetMapAmount(slot, 0.5f, 0);
        mtl->SetMapOn(slot, 1);
        mtl->SetSubTexmap(slot, &map);
        EXPECT_EQ(mtl->GetMapAmount(slot), 0.0f);
        EXPECT_EQ(mtl->GetSubTexmap(slot), nullptr);
        EXPECT_EQ(mtl->SubTexmapOn(slot), 0);
        EXPECT_STREQ(mtl->GetSubTexmapSlotName(slot), "");
        EXPECT_EQ(mtl->MapSlotType(slot), MAPSLOT_TEXTURE);
    }
    EXPECT_EQ(map.NumDependents(), 0);
    // Confirms that no refused number ended up switching on a real slot.
    for (int slot = 0; slot < kNumMapSlots; ++slot)
        EXPECT_EQ(mtl->maps->slots[slot].on, 0);
}

TEST_F(BasicMtlTest, ChangeShadingTypeNotifiesOnlyWhenTheTypeChanges) {
    // A new material is already Phong, so this call changes nothing and must stay silent.
    mtl->ChangeShadingType(SHADE_PHONG);
    EXPECT_EQ(listener.Changes(), 0);
    mtl->ChangeShadingType(SHADE_BLINN);
    EXPECT_EQ(mtl->GetShadingType(), SHADE_BLINN);
    EXPECT_EQ(listener.Changes(), 1);
    // SetShadingType stores the type without telling anyone, so the count stays at the 1 from the
    // change to Blinn.
    mtl->SetShadingType(SHADE_METAL);
    EXPECT_EQ(mtl->GetShadingType(), SHADE_METAL);
    EXPECT_EQ(listener.Changes(), 1);
}

TEST_F(BasicMtlTest, FlagBitsAndTheirGetters) {
    struct Case {
        ULONG bit;
        BOOL (RayMtl::*get)() const;
    };
    // Every bit listed is clear in a new material, which the first check in the loop relies on.
    const Case cases[] = {
        {0x1, &RayMtl::GetAdditiveTransparency},
        {0x4, &RayMtl::GetWire},
        {0x8, &RayMtl::GetTwoSided},
        {0x40, &RayMtl::GetWireUnits},
        {0x100, &RayMtl::GetAmbientDiffuseLock},
        {0x200, &RayMtl::GetDiffuseSpecularLock},
        {0x800, &RayMtl::GetAmbientMapLock},
        {0x1000, &RayMtl::GetFaceMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_FALSE((mtl->*c.get)());
        mtl->SetFlag(c.bit, TRUE);
        EXPECT_TRUE((mtl->*c.get)());
        EXPECT_EQ(mtl->flags & c.bit, c.bit);
        mtl->SetFlag(c.bit, FALSE);
        EXPECT_FALSE((mtl->*c.get)());
    }
    EXPECT_TRUE(mtl->GetRolloutOpen(RAYMTL_ROLLUP_BASIC_OPEN));
    EXPECT_FALSE(mtl->GetRolloutOpen(RAYMTL_ROLLUP_MAPS_OPEN));
    // The loop has set and cleared each bit once, so this is also the starting value; a setter
    // that touched a neighbouring bit would show here.
    EXPECT_EQ(mtl->flags, 0x10000030u);
}

TEST_F(BasicMtlTest, HostGettersReadTheCacheAfterUpdate) {
    // Each row brings its own setting and reading steps and runs on a fresh material, so the rows
    // cannot affect each other.
    struct Case {
        const char* what;
        std::function<void(RayMtl*)> set;
        std::function<float(RayMtl*)> get;
        float expected;
    };
    // The reported transparency stops at 0.9, for the white colour as for the amount 0.95 further
    // down. Below that limit a colour counts as its mean: (0.3 + 0.6 + 0.9) / 3 = 0.6.
    const Case cases[] = {
        {"white transparency", [](RayMtl* m) { m->SetTransparency(Color(1.0f, 1.0f, 1.0f), 0); },
         [](RayMtl* m) { return m->GetXParency(); }, 0.9f},
        {"grey transparency", [](RayMtl* m) { m->SetTransparency(Color(0.3f, 0.6f, 0.9f), 0); },
         [](RayMtl* m) { return m->GetXParency(); }, 0.6f},
        {"grey transparency amount",
         [](RayMtl* m) {
             m->SetTransparencyColorOn(0, 0);
             m->SetTransparencyAmount(0.95f, 0);
         },
         [](RayMtl* m) { return m->GetXParency(); }, 0.9f},
        {"luminosity", [](RayMtl* m) { m->SetLuminosity(Color(0.3f, 0.0f, 0.6f), 0); },
         [](RayMtl* m) { return m->GetSelfIllum(); }, 0.3f},
        {"ambient amount with the colour off",
         [](RayMtl* m) {
             // Red has no green part, so reading green gives 0 if the colour were still in use and
             // 0.25 only if the amount has replaced it.
             m->SetAmbient(Color(1.0f, 0.0f, 0.0f), 0);
             m->SetAmbientColorOn(0, 0);
             m->SetAmbientAmount(0.25f, 0);
         },
         [](RayMtl* m) { return m->GetAmbient().g; }, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RayMtl* m = NewRayMtl();
        c.set(m);
        Interval valid = FOREVER;
        // These getters take no time and read the cache, and the switches and amounts set above
        // reach it only with an Update.
        m->Update(0, valid);
        EXPECT_NEAR(c.get(m), c.expected, 1e-6f);
        m->DeleteMe();
    }
}

TEST_F(BasicMtlTest, TheAmbientOfAnAmountIsItsGrey) {
    mtl->SetAmbientColorOn(0, 0);
    mtl->SetAmbientAmount(0.25f, 0);
    Interval valid = FOREVER;
    mtl->Update(0, valid);
    // The table above looks at green alone; here all three channels must equal the amount.
    EXPECT_EQ(mtl->GetAmbient(), Color(0.25f, 0.25f, 0.25f));
}

TEST_F(BasicMtlTest, GetDiffuseReadsTheBlockAtTheHostsTime) {
    AnimateOn();
    // Makes a key at 100, while time 0 keeps the default grey 0.5.
    mtl->SetDiffuse(Color(1.0f, 1.0f, 1.0f), 100);
    AnimateOff();
    // The host's time is shared with other tests, so it is saved here and put back at the end.
    TimeValue saved = GetCOREInterface()->GetTime();
    GetCOREInterface()->SetTime(100);
    // No Update has run since the key was made, so the value must come from the block at the
    // host's time and not from the cache.
    EXPECT_EQ(mtl->GetDiffuse(), Color(1.0f, 1.0f, 1.0f));
    GetCOREInterface()->SetTime(0);
    EXPECT_EQ(mtl->GetDiffuse(), Color(0.5f, 0.5f, 0.5f));
    GetCOREInterface()->SetTime(saved);
}

TEST_F(BasicMtlTest, AmountAndColorSwitchGettersReadTheBlockAtATime) {
    AnimateOn();
    mtl->SetReflectAmount(0.8f, 100);
    AnimateOff();
    Interval valid = FOREVER;
    // Time 50 lies halfway between 0 at time 0 and 0.8 at time 100.
    EXPECT_NEAR(mtl->GetReflectAmount(50, valid), 0.4f, 1e-6f);
    // An animated parameter holds only for the moment asked, so the getter narrows the interval to
    // that single time.
    EXPECT_EQ(valid, Interval(50, 50));
    // Getters can only narrow the interval, so it must be widened again before the constant
    // parameters are read.
    valid = FOREVER;
    EXPECT_EQ(mtl->GetReflectColorOn(0, valid), 1);
    EXPECT_EQ(mtl->GetTransparencyColorOn(0, valid), 1);
    EXPECT_EQ(mtl->GetLuminosityColorOn(0, valid), 1);
    EXPECT_EQ(mtl->GetAmbientColorOn(0, valid), 1);
    EXPECT_EQ(mtl->GetAmbientAmount(0, valid), 0.0f);
    EXPECT_EQ(mtl->GetSelfIllumAmount(0, valid), 0.0f);
    EXPECT_EQ(mtl->GetTransparencyAmount(0, valid), 0.0f);
    // One check serves the seven calls above: a single one that narrowed the interval would leave
    // it shorter than FOREVER.
    EXPECT_EQ(valid, FOREVER);
}

TEST_F(BasicMtlTest, DynamicsPropertiesAreTheLastThreeParameters) {
    struct Case {
        int property;
        int index;
    };
    const Case cases[] = {{DYN_BOUNCE, pb_bounce},
                          {DYN_STATIC_FRICTION, pb_static_friction},
                          {DYN_SLIDING_FRICTION, pb_sliding_friction}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        mtl->SetDynamicsProperty(0, 0, c.property, 0.625f);
        EXPECT_EQ(FloatAt(mtl->pblock, c.index), 0.625f);
        EXPECT_EQ(mtl->GetDynamicsProperty(0, 0, c.property), 0.625f);
    }
    // Property 4 matches none of the three, so the 9 is dropped and reading it back gives 0.
    mtl->SetDynamicsProperty(0, 0, 4, 9.0f);
    EXPECT_EQ(mtl->GetDynamicsProperty(0, 0, 4), 0.0f);
    EXPECT_EQ(mtl->GetDynamicsProperty(0, 0, 0), 0.0f);
}

TEST_F(BasicMtlTest, PlainSwitchesAreStoredWithoutNotification) {
    mtl->SetFaceted(1);
    mtl->SetEnvLock(0);
    mtl->SetTransparentShadows(1);
    mtl->SetPreventInternalReflections(1);
    mtl->SetRolloutScroll(-40);
    EXPECT_EQ(mtl->GetFaceted(), 1);
    EXPECT_EQ(mtl->GetEnvLock(), 0);
    EXPECT_EQ(mtl->GetTransparentShadows(), 1);
    EXPECT_EQ(mtl->GetPreventInternalReflections(), 1);
    EXPECT_EQ(mtl->GetRolloutScroll(), -40);
    // Demands an empty list, not just a change count of 0. A write to the parameter block would
    // have sent a message, so these values must be kept outside it.
    EXPECT_TRUE(listener.messages.empty());
}

} // namespace
