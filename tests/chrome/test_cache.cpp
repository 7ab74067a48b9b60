// Update: the values the shading reads, with their conversions, the active switches of the eight
// maps, the derived switches and constants, the validity; then Requirements and MappingsRequired.
#include <functional>
#include "fixtures.h"
#include "host/testing/animate.h"

namespace {

// Drives the material's Update and checks what it leaves in params, in the sub-map slots and in
// the validity interval. Each test sets block parameters and maps, calls Update, then reads the
// cached values. Update skips its work while the cache is valid, so these tests also depend on a
// parameter change making it invalid again. The last two tests ask Requirements and
// MappingsRequired directly, without a call to Update. The test maps record how often and when
// they were updated, and report the bits and channels given to them.
TEST_F(ChromeFixture, ANewMaterialCachesItsDefaults) {
    Update();
    const ChromeParams& p = mtl->params;
    EXPECT_EQ(p.twoSided, 0);
    EXPECT_EQ(p.facetedOn, 0);
    EXPECT_EQ(p.genCaustics, 1);
    EXPECT_EQ(p.reflectionType, 1);
    EXPECT_EQ(p.filterColor, Color(1, 1, 1));
    EXPECT_EQ(p.glossType, kGlossAngular);
    // The block stores 80, and the angular type divides it by 100.
    EXPECT_FLOAT_EQ(p.glossiness, 0.8f) << "angular: a fraction";
    EXPECT_EQ(p.glossSampleRate, 10);
    EXPECT_EQ(p.glossAdaptOn, 1);
    EXPECT_FLOAT_EQ(p.glossMaxError, 0.01f);
    EXPECT_EQ(p.decayToType, 1);
    EXPECT_FLOAT_EQ(p.decayEnd, 100.0f);
    EXPECT_FLOAT_EQ(p.decayEnvLevel, 1.0f);
    EXPECT_EQ(p.highlight.type, kHighlightPhong);
    EXPECT_EQ(p.normalNeeded, 0);
    EXPECT_EQ(p.environmentBlend, 0);
    for (int i = 0; i < kNumSubMaps; ++i)
        EXPECT_EQ(mtl->Map(i).active, 0) << i;
}

TEST_F(ChromeFixture, GlossinessIsAFractionForTheAngularTypeOnly) {
    struct Case {
        int type;
        float cached;
    };
    // Type 1 stands between the other two, so the last case also shows that the plain 80 comes
    // back after the fraction.
    for (Case c : {Case{0, 80.0f}, Case{1, 0.8f}, Case{2, 80.0f}}) {
        Chrome()->SetValue(gloss_type, 0, c.type);
        Update();
        EXPECT_FLOAT_EQ(mtl->params.glossiness, c.cached) << c.type;
    }
}

// Each map alone: its switch, a map, an amount and the material switch it also needs decide
// whether it is active, and only an active map is updated.
TEST_F(ChromeFixture, EachMapIsActiveOnlyWhenAllItsConditionsHold) {
    struct State {
        const char* name;
        int on, set, amount, extra;
    };
    // Each row after the first turns off a single condition. The last one concerns the environment
    // map alone, which also needs local_environment_on.
    const State states[] = {
        {"all on", 1, 1, 50, 1},  {"switch off", 0, 1, 50, 1},          {"no map", 1, 0, 50, 1},
        {"amount 0", 1, 1, 0, 1}, {"material switch off", 1, 1, 50, 0},
    };
    for (int i = 0; i < kNumSubMaps; ++i) {
        const ChromeSlot& slot = kChromeSlots[i];
        IParamBlock2* pb = Block(slot.block);
        // The environment map stays active at amount 0; for the other maps that amount switches
        // them off.
        const bool amountMatters = i != sub_environment;
        // A negative id means that the map has no further switch, and the state that turns it off
        // is skipped.
        const ParamID extra = i == sub_environment ? ParamID(local_environment_on) : ParamID(-1);
        for (const State& st : states) {
            if (extra < 0 && st.extra == 0) continue;
            SCOPED_TRACE(std::string(mtl->GetSubTexmapSlotName(i).data()) + ", " + st.name);
            ChromeTestMap* map = st.set ? new ChromeTestMap : nullptr;
            mtl->SetSubTexmap(i, map);
            // The switch is written after the map, because setting a map is expected to turn its
            // switch on. In the other order the switch off state would be lost.
            pb->SetValue(slot.on, 0, st.on);
            pb->SetValue(slot.amount, 0, st.amount);
            if (extra >= 0) pb->SetValue(extra, 0, st.extra);
            Update();
            // For amount 0 with everything else on, this gives 1 for the environment map and 0 for
            // the other seven.
            bool active = st.on && st.set && st.extra && (st.amount != 0 || !amountMatters);
            EXPECT_EQ(mtl->Map(i).active, active ? 1 : 0);
            // In the state without a map the pointer is null, so there is no count to read.
            if (st.set) {
                EXPECT_EQ(map->updates, active ? 1 : 0);
            }
            // Detached only after its count has been read, so the next state starts from an empty
            // slot.
            mtl->SetSubTexmap(i, nullptr);
        }
    }
}

TEST_F(ChromeFixture, DerivesTheBlendTheNormalAndTheConstants) {
    Chrome()->SetValue(filter_color, 0, Color(0.4f, 0.8f, 1.0f));
    Chrome()->SetValue(local_environment_on, 0, 1);
    // Type 0 keeps glossiness at the plain 80, so a gloss amount of 25 leaves 0.75 x 80 = 60.
    Chrome()->SetValue(gloss_type, 0, 0);
    mtl->SetSubTexmap(sub_environment, new ChromeTestMap);
    mtl->SetSubTexmap(sub_filter, new ChromeTestMap);
    mtl->SetSubTexmap(sub_gloss, new ChromeTestMap);
    struct Case {
        int envAmount, filterAmount, glossAmount;
        int blend;
        Color filterConstant;
        float glossConstant;
    };
    // For the filter colour, 25 leaves 0.75 x (0.4, 0.8, 1) = (0.3, 0.6, 0.75). At 150 the factor
    // would be -0.5, and the expected constant is 0. The blend is off only at an environment
    // amount of 100 here.
    const Case cases[] = {
        {50, 25, 25, 1, Color(0.3f, 0.6f, 0.75f), 60.0f}, // (1 - amount) x the value
        {100, 100, 100, 0, Color(0, 0, 0), 0.0f},         // a full amount leaves nothing constant
        {0, 150, 150, 1, Color(0, 0, 0), 0.0f},           // above 1 neither; the environment needs no amount
        {80, 0, 0, 1, Color(0, 0, 0), 0.0f},              // inactive maps have no constants
    };
    for (const Case& c : cases) {
        Chrome()->SetValue(environment_map_amt, 0, c.envAmount);
        Chrome()->SetValue(filter_map_amt, 0, c.filterAmount);
        Chrome()->SetValue(focus_map_amt, 0, c.glossAmount);
        Update();
        const ChromeParams& p = mtl->params;
        SCOPED_TRACE(c.envAmount);
        EXPECT_EQ(p.environmentBlend, c.blend);
        EXPECT_TRUE(Near(p.filterConstant, c.filterConstant)) << Text(p.filterConstant);
        EXPECT_FLOAT_EQ(p.glossConstant, c.glossConstant);
    }

    struct NormalCase {
        int faceted, bumpOn;
        int needed;
    };
    mtl->SetSubTexmap(sub_bump, new ChromeTestMap);
    // Either cause is enough on its own. The map is set throughout and its amount is the default
    // 30, so the bump switch alone decides whether it counts.
    for (NormalCase c : {NormalCase{0, 0, 0}, NormalCase{1, 0, 1}, NormalCase{0, 1, 1}}) {
        Block(os_shader_base_params)->SetValue(faceted, 0, c.faceted);
        Chrome()->SetValue(bump_map_on, 0, c.bumpOn);
        Update();
        EXPECT_EQ(mtl->params.normalNeeded, c.needed) << c.faceted << c.bumpOn;
    }
}

TEST_F(ChromeFixture, EveryActiveMapIsUpdatedOnceAndAValidCacheReadsNothing) {
    std::vector<ChromeTestMap*> maps;
    // The one switch set by hand: the on switches of the eight maps are expected to follow from
    // setting the maps.
    Chrome()->SetValue(local_environment_on, 0, 1);
    for (int i = 0; i < kNumSubMaps; ++i) {
        auto* map = new ChromeTestMap;
        maps.push_back(map);
        mtl->SetSubTexmap(i, map);
    }
    Update(10);
    // The second call finds the cache valid at time 10 and must not reach the maps, so each count
    // stays at 1.
    Update(10);
    for (ChromeTestMap* m : maps) {
        EXPECT_EQ(m->updates, 1);
        EXPECT_EQ(m->lastUpdate, 10);
    }
}

TEST_F(ChromeFixture, TheValidityIsWhereEveryValueHolds) {
    AnimateOn();
    // With animation on, this sets a key at time 100, and the value runs from 80 to 40. Halfway it
    // is 60, which the default angular type caches as 0.6.
    Chrome()->SetValue(glossiness, 100, 40.0f);
    AnimateOff();
    Interval at50 = Update(50);
    EXPECT_FALSE(at50 == FOREVER);
    EXPECT_TRUE(at50.InInterval(50));
    // Validity must report the same interval that Update stored, not one worked out differently.
    EXPECT_TRUE(mtl->Validity(50) == mtl->ivalid);
    EXPECT_FLOAT_EQ(mtl->params.glossiness, 0.6f);
}

TEST_F(ChromeFixture, UpdateFetchesOnlyTheMissingClients) {
    OstrelLumaClient* luma = mtl->lumaClient;
    // The client goes back to the server before the pointer is cleared; afterwards nothing here
    // could release it.
    mtl->hook->GetManagement()->GetRayServer()->ReleaseRayClient(mtl->reflectClient);
    mtl->reflectClient = nullptr;
    // Clears the record after the release, so that it holds only what the two updates ask of the
    // engine.
    ostrel_testing::ResetEngine();
    Update();
    Update(10);
    EXPECT_NE(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->lumaClient, luma);
    // One entry for two updates: the missing client is created once, and the second call, at
    // another time, creates nothing.
    EXPECT_EQ(ostrel_testing::EngineRecord(), std::vector<std::string>{"CreateRayClient(2)"});
}

// Requirements from a table of settings: the engine's reflection bits come from its source.
TEST_F(ChromeFixture, RequirementsFollowTheSettings) {
    // A new material reports both bits. The faceted row expects 0x1080000 in place of 0x400, so it
    // is written out without kBase.
    const ULONG kBase = 0x40000 | 0x400; // a new material
    struct Case {
        const char* name;
        std::function<void(ChromeFixture&)> set;
        ULONG bits;
    };
    // Sets the map first and its switch second, so that off holds even though setting a map turns
    // the switch on.
    auto map = [](ChromeFixture& f, int subMap, ULONG req, bool on) {
        auto* m = new ChromeTestMap;
        m->requirements = req;
        f.mtl->SetSubTexmap(subMap, m);
        const ChromeSlot& s = kChromeSlots[subMap];
        f.Block(s.block)->SetValue(s.on, 0, on ? 1 : 0);
    };
    // A map's own bits pass through while it is on. The bump map adds one more bit that depends on
    // its channel: 0x10 brings 0x100, and 0x10000 brings 0x20000. The environment row leaves
    // local_environment_on at 0 and expects nothing from its map.
    const Case cases[] = {
        {"new", [](ChromeFixture&) {}, kBase},
        {"faceted", [](ChromeFixture& f) { f.Block(os_shader_base_params)->SetValue(faceted, 0, 1); },
         0x40000 | 0x1080000},
        {"two-sided, face map",
         [](ChromeFixture& f) {
             f.Block(os_shader_base_params)->SetValue(two_sided, 0, 1);
             f.Block(os_shader_base_params)->SetValue(facemap, 0, 1);
         },
         kBase | 0x1 | 0x20},
        {"engine bits of the reflection only",
         [](ChromeFixture&) {
             ostrel_testing::Settings().reflectionBits = 0x4000000;
             ostrel_testing::Settings().refractionBits = 0x8000000;
         },
         kBase | 0x4000000},
        {"no management", [](ChromeFixture&) { ostrel_testing::Settings().hooksHaveManagement = 0; }, kBase},
        {"filter map on", [=](ChromeFixture& f) { map(f, sub_filter, 0x10, true); }, kBase | 0x10},
        {"filter map off", [=](ChromeFixture& f) { map(f, sub_filter, 0x10, false); }, kBase},
        {"environment map", [=](ChromeFixture& f) { map(f, sub_environment, 0x10, true); }, kBase},
        {"gloss map", [=](ChromeFixture& f) { map(f, sub_gloss, 0x4, true); }, kBase | 0x4},
        {"highlight colour map", [=](ChromeFixture& f) { map(f, sub_spec_color, 0x8, true); }, kBase | 0x8},
        {"bump, channel 1", [=](ChromeFixture& f) { map(f, sub_bump, 0x10, true); }, kBase | 0x10 | 0x100},
        {"bump, channel 2", [=](ChromeFixture& f) { map(f, sub_bump, 0x10000, true); },
         kBase | 0x10000 | 0x20000},
        {"displacement", [=](ChromeFixture& f) { map(f, sub_displace, 0x4, true); }, kBase | 0x4 | 0x100000},
    };
    for (const Case& c : cases) {
        // Settings changed by one case would carry over to the next. The old material goes first,
        // then the engine is reset, and the new one is created against the fresh engine. TearDown
        // deletes the last one.
        mtl->DeleteMe();
        ostrel_testing::ResetEngine();
        mtl = NewChrome();
        c.set(*this);
        EXPECT_EQ(mtl->Requirements(0), c.bits) << c.name << ": " << std::hex << mtl->Requirements(0);
        // The local requirements leave out what maps and switches add: just the base bit and the
        // engine's reflection bit remain.
        EXPECT_EQ(mtl->LocalRequirements(0), 0x40000u | (mtl->Requirements(0) & 0x4000000u)) << c.name;
    }
}

TEST_F(ChromeFixture, MappingsComeFromTheMapsThatAreOnAndSet) {
    struct Use {
        int subMap;
        int channel;
        bool on;
    };
    // Four different channels, so each bit found below can be traced to one map.
    const Use uses[] = {
        {sub_filter, 1, true}, {sub_bump, 2, true}, {sub_spec_gloss, 3, true}, {sub_gloss, 4, false}};
    for (const Use& u : uses) {
        auto* m = new ChromeTestMap;
        m->channels = {u.channel};
        mtl->SetSubTexmap(u.subMap, m);
        const ChromeSlot& s = kChromeSlots[u.subMap];
        // Comes after SetSubTexmap, so that the gloss map really ends up switched off.
        Block(s.block)->SetValue(s.on, 0, u.on ? 1 : 0);
    }
    BitArray mapreq(8), bumpreq(8);
    mtl->MappingsRequired(0, mapreq, bumpreq);
    EXPECT_TRUE(mapreq[1]);
    EXPECT_TRUE(mapreq[3]);
    EXPECT_FALSE(mapreq[2]) << "the bump map fills the bump set";
    EXPECT_TRUE(bumpreq[2]);
    EXPECT_FALSE(mapreq[4]) << "a map switched off is not asked";
    // The counts catch stray bits in channels not named above: 1 and 3 make two, and the bump set
    // holds channel 2 alone.
    EXPECT_EQ(mapreq.NumberSet(), 2);
    EXPECT_EQ(bumpreq.NumberSet(), 1);
}

} // namespace
