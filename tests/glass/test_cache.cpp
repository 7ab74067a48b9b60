// Update: the values the shading reads, with their conversions, the active switches of the
// fourteen maps, the derived switches and gloss constants, the validity; then Requirements and
// MappingsRequired.
#include <functional>
#include "fixtures.h"
#include "host/testing/animate.h"

namespace {

// Glossiness is never set here, so both blocks use their default of 80. Type 0 caches it as it is,
// 80; type 1 divides it by 100 and caches 0.8. Refraction and reflection convert separately, which
// is why each is set and checked.
TEST_F(GlassFixture, GlossinessIsAFractionForTheAngularTypeOnly) {
    struct Case {
        int type;
        float cached;
    };
    for (Case c : {Case{0, 80.0f}, Case{1, 0.8f}}) {
        Block(refraction_params)->SetValue(refr_gloss_type, 0, c.type);
        Block(reflection_params)->SetValue(refl_gloss_type, 0, c.type);
        // Setting a value does not change the cached parameters by itself; they are read again by
        // Update, so each round needs its own call before the checks.
        Update();
        EXPECT_FLOAT_EQ(mtl->params.refrGlossiness, c.cached) << c.type;
        EXPECT_FLOAT_EQ(mtl->params.reflGlossiness, c.cached) << c.type;
    }
}

TEST_F(GlassFixture, AmountsBecomeFractionsAndBumpAndDisplacementKeepTheirSign) {
    IParamBlock2* refr = Block(refraction_params);
    IParamBlock2* misc = Block(miscellaneous_params);
    IParamBlock2* hl = Block(highlight_params);
    refr->SetValue(refr_filter_map_amt, 0, 50);
    // An amount above 100 is kept and not clamped: 250 becomes 2.5.
    refr->SetValue(refr_env_map_amt, 0, 250);
    misc->SetValue(bump_map_amt, 0, -30);
    misc->SetValue(displace_map_amt, 0, -250);
    hl->SetValue(spec_level_amt, 0, 300);
    hl->SetValue(glossiness_amt, 0, -20);
    hl->SetValue(glossiness_map_amt, 0, 40);
    Update();
    // A reference into the material and not a copy, so it shows whatever the latest Update wrote.
    const GlassParams& p = mtl->params;
    EXPECT_FLOAT_EQ(p.maps[sub_refr_filter].amount, 0.5f);
    EXPECT_FLOAT_EQ(p.maps[sub_refr_env].amount, 2.5f);
    EXPECT_FLOAT_EQ(p.maps[sub_bump].amount, -0.3f);
    EXPECT_FLOAT_EQ(p.maps[sub_displace].amount, -2.5f);
    EXPECT_FLOAT_EQ(p.highlight.level, 3.0f);
    EXPECT_FLOAT_EQ(p.highlight.glossiness, -0.2f);
    // The highlight keeps its three maps in an array of its own with its own indices, while the
    // other maps are indexed by their sub-texmap number.
    EXPECT_FLOAT_EQ(p.highlight.maps[kGlossinessMap].amount, 0.4f);
    // This amount was left alone and shows the default, 100 becoming 1.0.
    EXPECT_FLOAT_EQ(p.highlight.maps[kSpecColorMap].amount, 1.0f);
}

TEST_F(GlassFixture, ANewMaterialCachesItsDefaults) {
    Update();
    const GlassParams& p = mtl->params;
    EXPECT_EQ(p.twoSided, 1);
    EXPECT_EQ(p.facetedOn, 0);
    EXPECT_EQ(p.opaqueAlpha, 1);
    EXPECT_EQ(p.genCaustics, 1);
    EXPECT_EQ(p.transpShadows, 1);
    EXPECT_EQ(p.refractionSource, 1);
    EXPECT_EQ(p.refrFilterColor, Color(1, 1, 1));
    EXPECT_FLOAT_EQ(p.refractIOR, 1.56f);
    EXPECT_FLOAT_EQ(p.reflectIOR, 1.56f);
    EXPECT_EQ(p.refrGlossSampleRate, 10);
    EXPECT_EQ(p.refrGlossAdaptOn, 1);
    EXPECT_FLOAT_EQ(p.refrGlossMaxError, 0.01f);
    EXPECT_EQ(p.refrAbsorptionType, 1);
    EXPECT_FLOAT_EQ(p.refrAbsorptivityBlue, 0.1f);
    EXPECT_FLOAT_EQ(p.refrAbsorptionEnd, 100.0f);
    EXPECT_EQ(p.refrSpectralSteps, 6);
    EXPECT_FLOAT_EQ(p.refrDisperseVariance, 0.1f);
    EXPECT_EQ(p.reflOn, 1);
    EXPECT_EQ(p.reflFresnelOn, 1);
    EXPECT_EQ(p.reflDecayToType, 1);
    EXPECT_FLOAT_EQ(p.reflDecayEnvLevel, 1.0f);
    EXPECT_EQ(p.highlight.type, kHighlightPhong);
    EXPECT_FLOAT_EQ(p.highlight.soften, 0.1f);
    EXPECT_EQ(p.highlight.specular, Color(1, 1, 1));
    // The block's default is 80 and the cached level is a fraction; the glossiness goes from 60 to
    // 0.6 in the same way.
    EXPECT_FLOAT_EQ(p.highlight.level, 0.8f);
    EXPECT_FLOAT_EQ(p.highlight.glossiness, 0.6f);
    EXPECT_EQ(p.normalNeeded, 0);
    // Map(i) takes a sub-texmap number for the highlight's maps as well, so one loop covers all of
    // them. None is active although their amounts start above zero, because no map is set and the
    // switches are off.
    for (int i = 0; i < kNumSubMaps; ++i)
        EXPECT_EQ(mtl->Map(i).active, 0) << i;
}

// Each map alone: its switch, a map, an amount and the material switch it also needs decide
// whether it is active, and only an active map is updated.
struct SlotCase {
    int subMap;
    ParamID extra; // the material switch the map also needs, or -1
    // False only for the two environment maps, which stay active at amount 0.
    bool amountMatters;
};
// The parameter ids in the second column belong to the block of the same row's map, because the
// tests set them through that map's block.
const SlotCase kSlotCases[] = {
    {sub_refr_filter, -1, true},
    {sub_refr_env, refr_env_on, false},
    {sub_refr_ior, -1, true},
    {sub_refr_gloss, -1, true},
    {sub_refr_absorb, refr_absorption_on, true},
    {sub_refl_filter, -1, true},
    {sub_refl_env, refl_env_on, false},
    {sub_refl_ior, -1, true},
    {sub_refl_gloss, -1, true},
    {sub_bump, -1, true},
    {sub_displace, -1, true},
    {sub_spec_color, -1, true},
    {sub_spec_level, -1, true},
    {sub_spec_gloss, -1, true},
};

TEST_F(GlassFixture, EachMapIsActiveOnlyWhenAllItsConditionsHold) {
    struct State {
        const char* name;
        int on, set, amount, extra;
    };
    // The first state meets every condition and each of the others breaks exactly one, so a
    // failure points at the condition that was ignored.
    const State states[] = {
        {"all on", 1, 1, 50, 1},  {"switch off", 0, 1, 50, 1},          {"no map", 1, 0, 50, 1},
        {"amount 0", 1, 1, 0, 1}, {"material switch off", 1, 1, 50, 0},
    };
    for (const SlotCase& s : kSlotCases) {
        const GlassSlot& slot = kGlassSlots[s.subMap];
        IParamBlock2* pb = Block(slot.block);
        for (const State& st : states) {
            // A map without a material switch has nothing to turn off. The expected value below
            // would say inactive while the map is rightly active, so the state is skipped.
            if (s.extra < 0 && st.extra == 0) continue;
            SCOPED_TRACE(std::string(mtl->GetSubTexmapSlotName(s.subMap).data()) + ", " + st.name);
            // A new map for each state starts its update count at zero, which is what lets the
            // count be compared with 0 or 1.
            GlassTestMap* map = st.set ? new GlassTestMap : nullptr;
            mtl->SetSubTexmap(s.subMap, map);
            pb->SetValue(slot.on, 0, st.on); // after the map, whose accessor may set the switch
            pb->SetValue(slot.amount, 0, st.amount);
            if (s.extra >= 0) pb->SetValue(s.extra, 0, st.extra);
            Update();
            // With everything on but amount 0, the refraction filter map gives 0 != 0 or !true, so
            // it is inactive; the refraction environment map gives 0 != 0 or !false, so it stays
            // active.
            bool active = st.on && st.set && st.extra && (st.amount != 0 || !s.amountMatters);
            EXPECT_EQ(mtl->Map(s.subMap).active, active ? 1 : 0);
            if (st.set) {
                EXPECT_EQ(map->updates, active ? 1 : 0);
            }
            // The map comes off before its switch is cleared, because the accessor may touch the
            // switch when the map changes. The amount and the material switch can stay, as the
            // next state sets them again.
            mtl->SetSubTexmap(s.subMap, nullptr);
            pb->SetValue(slot.on, 0, 0);
        }
    }
}

TEST_F(GlassFixture, EveryActiveMapIsUpdatedOncePerUpdate) {
    std::vector<GlassTestMap*> maps;
    for (const SlotCase& s : kSlotCases) {
        const GlassSlot& slot = kGlassSlots[s.subMap];
        auto* map = new GlassTestMap;
        maps.push_back(map);
        mtl->SetSubTexmap(s.subMap, map);
        Block(slot.block)->SetValue(slot.on, 0, 1);
        if (s.extra >= 0) Block(slot.block)->SetValue(s.extra, 0, 1);
    }
    Update(10);
    // maps was filled in the order of kSlotCases, so one index serves both. The amounts were not
    // set and stand at their defaults, which are not zero.
    for (size_t i = 0; i < maps.size(); ++i) {
        EXPECT_EQ(maps[i]->updates, 1) << mtl->GetSubTexmapSlotName(kSlotCases[i].subMap).data();
        EXPECT_EQ(maps[i]->lastUpdate, 10);
    }
    // The same time again: the cache is still valid, so the counts must stay at 1.
    Update(10);
    for (GlassTestMap* m : maps)
        EXPECT_EQ(m->updates, 1) << "a valid cache reads nothing again";
}

TEST_F(GlassFixture, DerivesTheEnvironmentBlendTheNormalAndTheGlossConstants) {
    IParamBlock2* refr = Block(refraction_params);
    IParamBlock2* refl = Block(reflection_params);
    mtl->SetSubTexmap(sub_refr_env, new GlassTestMap);
    mtl->SetSubTexmap(sub_refr_gloss, new GlassTestMap);
    mtl->SetSubTexmap(sub_refl_gloss, new GlassTestMap);
    refr->SetValue(refr_env_on, 0, 1);
    refr->SetValue(refr_env_map_on, 0, 1);
    refr->SetValue(refr_focus_map_on, 0, 1);
    refl->SetValue(refl_focus_map_on, 0, 1);
    // With type 0 the refraction glossiness stays 80, so the two sides of this test work at
    // different scales: 80 for refraction and 0.5 for reflection.
    refr->SetValue(refr_gloss_type, 0, 0);
    refl->SetValue(refl_glossiness, 0, 50.0f); // angular: 0.5
    struct Case {
        int envAmount;
        int blend;
        int refrGlossAmount, reflGlossAmount;
        float refrConstant, reflConstant;
    };
    const Case cases[] = {
        {50, 1, 25, 100, 60.0f, 0.0f}, // (1 - 0.25) x 80; a full amount leaves nothing constant
        {100, 0, 0, 50, 0.0f, 0.25f},  // an inactive gloss map has no constant
        {0, 1, 150, 60, 0.0f, 0.2f},   // an environment map needs no amount; above 1 nothing is constant
    };
    // The constant is (1 - amount) times the cached glossiness. For reflection, 50 gives 0.5 x 0.5
    // = 0.25 and 60 gives 0.4 x 0.5 = 0.2. For refraction, 150 would give -0.5 x 80 = -40, but the
    // result stops at 0. The blend switch is on whenever the environment amount is not full, so 50
    // and 0 set it and 100 does not.
    for (const Case& c : cases) {
        refr->SetValue(refr_env_map_amt, 0, c.envAmount);
        refr->SetValue(refr_focus_map_amt, 0, c.refrGlossAmount);
        refl->SetValue(refl_focus_map_amt, 0, c.reflGlossAmount);
        Update();
        const GlassParams& p = mtl->params;
        EXPECT_EQ(p.refrEnvBlend, c.blend) << c.envAmount;
        EXPECT_FLOAT_EQ(p.refrGlossConstant, c.refrConstant) << c.refrGlossAmount;
        EXPECT_FLOAT_EQ(p.reflGlossConstant, c.reflConstant) << c.reflGlossAmount;
    }

    struct NormalCase {
        int faceted, bumpOn;
        int needed;
    };
    mtl->SetSubTexmap(sub_bump, new GlassTestMap);
    // Faceting alone and an active bump map alone each ask for the normal. Both settings are
    // written in every round, so nothing is left over from the round before.
    for (NormalCase c : {NormalCase{0, 0, 0}, NormalCase{1, 0, 1}, NormalCase{0, 1, 1}}) {
        Block(os_shader_base_params)->SetValue(faceted, 0, c.faceted);
        Block(miscellaneous_params)->SetValue(bump_map_on, 0, c.bumpOn);
        Update();
        EXPECT_EQ(mtl->params.normalNeeded, c.needed) << c.faceted << c.bumpOn;
    }
}

TEST_F(GlassFixture, TheValidityIsWhereEveryValueHolds) {
    AnimateOn();
    // Only time 100 gets the new value; the start keeps the default 1.56, and the index changes
    // evenly between them.
    Block(refraction_params)->SetValue(refract_ior, 100, 1.8f);
    AnimateOff();
    Interval at50 = Update(50);
    // One animated parameter is enough to limit the validity of the whole cache.
    EXPECT_FALSE(at50 == FOREVER);
    EXPECT_TRUE(at50.InInterval(50));
    EXPECT_TRUE(mtl->Validity(50) == mtl->ivalid);
    // Halfway to the key: 1.56 + 0.24 x 0.5 = 1.68.
    EXPECT_FLOAT_EQ(mtl->params.refractIOR, 1.56f + (1.8f - 1.56f) * 0.5f);
}

// Requirements from a table of settings: the engine's bits come from its requirement source.
TEST_F(GlassFixture, RequirementsFollowTheSettings) {
    // The cases show which of these bits depend on a setting: 0x400 goes with faceting, 0x2000000
    // without transparent shadows, and 0x1 when the material is one-sided. The other two stay in
    // every case.
    const ULONG kBase = 0x40000 | 0x400 | 0x800000 | 0x2000000 | 0x1; // a new material
    struct Case {
        const char* name;
        std::function<void(GlassFixture&)> set;
        ULONG bits;
    };
    // The helper captures nothing, so the cases can copy it. It takes the fixture as an argument
    // because mtl is replaced before each case, and it sets the switch after the map so that the
    // accessor does not have the last word.
    auto map = [](GlassFixture& f, int subMap, ULONG req, bool on) {
        auto* m = new GlassTestMap;
        m->requirements = req;
        f.mtl->SetSubTexmap(subMap, m);
        const GlassSlot& s = kGlassSlots[subMap];
        f.Block(s.block)->SetValue(s.on, 0, on ? 1 : 0);
    };
    // The absorption map is on and set but adds nothing, because the material's absorption switch
    // is off by default. The bump map adds a second bit that depends on its own: 0x100 beside
    // 0x10, and 0x20000 beside 0x10000.
    const Case cases[] = {
        {"new", [](GlassFixture&) {}, kBase},
        {"faceted", [](GlassFixture& f) { f.Block(os_shader_base_params)->SetValue(faceted, 0, 1); },
         (kBase & ~0x400u) | 0x1080000},
        {"no transparent shadows",
         [](GlassFixture& f) { f.Block(os_shader_base_params)->SetValue(transp_shadows, 0, 0); },
         kBase & ~0x2000000u},
        {"one-sided, face map",
         [](GlassFixture& f) {
             f.Block(os_shader_base_params)->SetValue(two_sided, 0, 0);
             f.Block(os_shader_base_params)->SetValue(facemap, 0, 1);
         },
         (kBase & ~0x1u) | 0x20},
        {"engine bits",
         [](GlassFixture&) {
             ostrel_testing::Settings().reflectionBits = 0x4000000;
             ostrel_testing::Settings().refractionBits = 0x8000000;
         },
         kBase | 0xC000000},
        {"no management", [](GlassFixture&) { ostrel_testing::Settings().hooksHaveManagement = 0; }, kBase},
        {"filter map on", [=](GlassFixture& f) { map(f, sub_refr_filter, 0x10, true); }, kBase | 0x10},
        {"filter map off", [=](GlassFixture& f) { map(f, sub_refr_filter, 0x10, false); }, kBase},
        {"reflection gloss map", [=](GlassFixture& f) { map(f, sub_refl_gloss, 0x4, true); }, kBase | 0x4},
        {"highlight level map", [=](GlassFixture& f) { map(f, sub_spec_level, 0x8, true); }, kBase | 0x8},
        {"absorption map", [=](GlassFixture& f) { map(f, sub_refr_absorb, 0x10, true); }, kBase},
        {"bump, channel 1", [=](GlassFixture& f) { map(f, sub_bump, 0x10, true); }, kBase | 0x10 | 0x100},
        {"bump, channel 2", [=](GlassFixture& f) { map(f, sub_bump, 0x10000, true); },
         kBase | 0x10000 | 0x20000},
        {"displacement", [=](GlassFixture& f) { map(f, sub_displace, 0x4, true); }, kBase | 0x4 | 0x100000},
    };
    for (const Case& c : cases) {
        // The order matters: the old material goes first, then the engine settings return to their
        // defaults, then a new material is made. A case changes settings only after that, or the
        // reset would wipe them.
        mtl->DeleteMe();
        ostrel_testing::ResetEngine();
        mtl = NewGlass();
        c.set(*this);
        EXPECT_EQ(mtl->Requirements(0), c.bits) << c.name << ": " << std::hex << mtl->Requirements(0);
    }
}

TEST_F(GlassFixture, MappingsComeFromTheMapsThatAreOnAndSet) {
    struct Use {
        int subMap;
        int channel;
        bool on;
    };
    const Use uses[] = {
        {sub_refr_filter, 1, true}, {sub_bump, 2, true}, {sub_spec_gloss, 3, true}, {sub_refl_env, 4, false}};
    for (const Use& u : uses) {
        auto* m = new GlassTestMap;
        m->channels = {u.channel};
        mtl->SetSubTexmap(u.subMap, m);
        const GlassSlot& s = kGlassSlots[u.subMap];
        Block(s.block)->SetValue(s.on, 0, u.on ? 1 : 0);
    }
    // Eight bits are enough for channels 1 to 4, and both sets start empty.
    BitArray mapreq(8), bumpreq(8);
    mtl->MappingsRequired(0, mapreq, bumpreq);
    EXPECT_TRUE(mapreq[1]);
    EXPECT_TRUE(mapreq[3]);
    EXPECT_FALSE(mapreq[2]) << "the bump map fills the bump set";
    EXPECT_TRUE(bumpreq[2]);
    EXPECT_FALSE(mapreq[4]) << "a map switched off is not asked";
    // The totals catch a stray channel that the single checks do not name.
    EXPECT_EQ(mapreq.NumberSet(), 2);
    EXPECT_EQ(bumpreq.NumberSet(), 1);
}

} // namespace
