// The material as an object of the host: its references and their names, its sub-maps, the
// host's queries, the engine's plain answers, construction, reset and clone.
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/interface.h"
#include "host/testing/refholder.h"
#include "host/testing/ui.h"
#include "support/ocurvectl.h"

namespace {

using ostrel_testing::EngineRecord;
using ostrel_testing::LiveLumaClients;
using ostrel_testing::LiveRayClients;

TEST_F(GlassFixture, NamesEveryReferenceAndNothingOutside) {
    // The position in this table is the reference number. The order is therefore part of the
    // contract: moving a reference without its name, or the other way round, fails here.
    const char* const names[] = {
        "ostrel_hook",           "shd_base_pblock",        "refraction_pblock",  "reflection_pblock",
        "miscellaneous_pblock",  "refr_filter_map",        "refr_env_map",       "refr_ior_map",
        "refr_focus_map",        "refr_absorption_map",    "refl_filter_map",    "refl_env_map",
        "refl_ior_map",          "refl_focus_map",         "bump_map",           "displace_map",
        "Highlight Param Block", "Specular Color Map",     "Specular Level Map", "Specular Glossiness Map",
        "Absorptivity Curve",    "Reflection Decay Curve",
    };
    ASSERT_EQ(mtl->NumRefs(), 22);
    ASSERT_EQ(mtl->NumSubs(), 22);
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR(names[i])) << i;
        // Sub-anims and references share one numbering, so both calls must give the same object,
        // or null for both where the reference is empty.
        EXPECT_EQ(mtl->SubAnim(i), mtl->GetReference(i)) << i;
    }
    // The values are one below the range, the first one past it and one far beyond. Names answer
    // with an empty string and objects with null.
    for (int i : {-1, 22, 100}) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR("")) << i;
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
        EXPECT_EQ(mtl->SubAnim(i), nullptr) << i;
    }
}

TEST_F(GlassFixture, HoldsItsHookAndBlocksAndNothingElseWhenNew) {
    ReferenceTarget* hook = mtl->GetReference(kHookRef);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->ClassID(), OSTREL_HOOK_CLASS_ID);
    // Pairs of reference number and block id. The first four blocks follow the hook at references
    // 1 to 4, but block 4 sits at 16, behind the eleven maps at 5 to 15, so a reference number
    // cannot be turned into a block id by subtracting one throughout.
    const int blocks[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {16, 4}};
    for (auto [ref, id] : blocks)
        EXPECT_EQ(mtl->GetReference(ref), mtl->GetParamBlockByID(BlockID(id))) << ref;
    // Everything from 5 up is a map or a curve and starts empty, except for the block at 16.
    for (int i = 5; i < 22; ++i) {
        if (i != 16) EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
    }
    EXPECT_EQ(mtl->NumParamBlocks(), 5);
    for (int i : {-1, 5})
        EXPECT_EQ(mtl->GetParamBlock(i), nullptr);
    EXPECT_EQ(mtl->GetParamBlockByID(5), nullptr);
    EXPECT_EQ(mtl->GetParamBlockByID(-1), nullptr);
}

TEST_F(GlassFixture, ConstructionSetsTheFlagAndMakesTheThreeClients) {
    EXPECT_TRUE(mtl->TestMtlFlag(kGlassMtlFlag));
    // The version stays at -1 until a version chunk has been loaded, and the upgrade after loading
    // takes -1 for a file without one.
    EXPECT_EQ(mtl->fileVersion, -1);
    EXPECT_EQ(mtl->rendering, 0);
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_NE(mtl->refractClient, nullptr);
    EXPECT_NE(mtl->reflectClient, nullptr);
    EXPECT_NE(mtl->lumaClient, nullptr);
    EXPECT_NE(mtl->refractClient, mtl->reflectClient);
    EXPECT_EQ(ostrel_testing::ClientKind(mtl->refractClient), 2);
    EXPECT_EQ(ostrel_testing::ClientKind(mtl->reflectClient), 2);
    // The record is compared whole, so one more engine call during construction, or another order,
    // fails the test. Refraction and reflection both ask for a ray client of kind 2.
    EXPECT_EQ(EngineRecord(),
              (std::vector<std::string>{"CreateRayClient(2)", "CreateRayClient(2)", "CreateLumaClient(2)"}));
    // The counts are for the entire engine, so they also show that no other material is alive
    // while the fixture's is.
    EXPECT_EQ(LiveRays(), 2);
    EXPECT_EQ(LiveLumas(), 1);
}

TEST_F(GlassFixture, SubMapsAreTheBlocksMapParameters) {
    // The slot names stand in the order of the sub-map numbers, which is also the order of the
    // table below.
    const char* const slots[] = {"Refr Filter", "Refr Env",   "Refr IOR",   "Refr Gloss", "Refr Absorb",
                                 "Refl Filter", "Refl Env",   "Refl IOR",   "Refl Gloss", "Bump",
                                 "Displace",    "Spec Color", "Spec Level", "Spec Gloss"};
    // Per sub-map: its block, map parameter, switch and the reference it is kept in.
    struct Slot {
        GlassBlockID block;
        ParamID map, on;
        int ref;
    };
    // Sub-maps 0 to 10 are at reference number plus 5, but from 11 on it is plus 6, because
    // reference 16 is the highlight block. Spec Color, number 11, is therefore at 17.
    const Slot table[] = {
        {refraction_params, refr_filter_map, refr_filter_map_on, 5},
        {refraction_params, refr_env_map, refr_env_map_on, 6},
        {refraction_params, refr_ior_map, refr_ior_map_on, 7},
        {refraction_params, refr_focus_map, refr_focus_map_on, 8},
        {refraction_params, refr_absorption_map, refr_absorption_map_on, 9},
        {reflection_params, refl_filter_map, refl_filter_map_on, 10},
        {reflection_params, refl_env_map, refl_env_map_on, 11},
        {reflection_params, refl_ior_map, refl_ior_map_on, 12},
        {reflection_params, refl_focus_map, refl_focus_map_on, 13},
        {miscellaneous_params, bump_map, bump_map_on, 14},
        {miscellaneous_params, displace_map, displace_map_on, 15},
        {highlight_params, specular_color_map, specular_color_map_on, 17},
        {highlight_params, spec_level_map, spec_level_map_on, 18},
        {highlight_params, glossiness_map, glossiness_map_on, 19},
    };
    ASSERT_EQ(mtl->NumSubTexmaps(), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(slots[i]);
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), TSTR(slots[i]));
        auto* map = new GlassTestMap;
        // The map is set through the material and then looked up in three ways: in the block, as a
        // reference and as a sub-map. All three must be the same object, so the material keeps no
        // separate copy of its own.
        mtl->SetSubTexmap(i, map);
        IParamBlock2* pb = Block(table[i].block);
        EXPECT_EQ(pb->GetTexmap(table[i].map), map);
        EXPECT_EQ(mtl->GetReference(table[i].ref), map);
        EXPECT_EQ(mtl->GetSubTexmap(i), map);
        // The switch is set both ways explicitly, since giving a block a map can turn the switch
        // on by itself. SubTexmapOn has to follow the parameter and not the presence of a map.
        pb->SetValue(table[i].on, 0, 1);
        EXPECT_EQ(mtl->SubTexmapOn(i), 1);
        pb->SetValue(table[i].on, 0, 0);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
    }
    // An index outside the range is answered with neutral values rather than an error.
    for (int i : {-1, 14}) {
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), TSTR("(untitled)"));
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
        mtl->SetSubTexmap(i, new GlassTestMap); // ignored; the unheld map goes with the test
    }
}

TEST_F(GlassFixture, ASubMapChangeMakesTheCacheStale) {
    Update();
    // The cache has to be valid at this point, or the check after the map change would pass
    // without any change at all.
    ASSERT_TRUE(mtl->ivalid.InInterval(0));
    mtl->SetSubTexmap(sub_bump, new GlassTestMap);
    EXPECT_FALSE(mtl->ivalid.InInterval(0));
    // A second update makes the cache valid again, so the parameter change is judged apart from
    // the map change before it.
    Update();
    Block(refraction_params)->SetValue(refract_ior, 0, 1.3f);
    EXPECT_FALSE(mtl->ivalid.InInterval(0)) << "a parameter change";
}

TEST_F(GlassFixture, TransparencyIsTheFilterMeanAtMostNineTenths) {
    struct Case {
        Color filter;
        float transparency;
    };
    // White has a mean of 1 and is cut to 0.9, grey 0.3 stays as it is, and (0.9 + 0.6 + 0) / 3
    // gives 0.5. The last case shows that the mean counts, not the largest or the first channel.
    const Case cases[] = {
        {Color(1, 1, 1), 0.9f}, {Color(0.3f, 0.3f, 0.3f), 0.3f}, {Color(0.9f, 0.6f, 0.0f), 0.5f}};
    for (const Case& c : cases) {
        Block(refraction_params)->SetValue(refr_filter_color, 0, c.filter);
        EXPECT_FLOAT_EQ(mtl->GetXParency(), c.transparency) << Text(c.filter);
        EXPECT_EQ(mtl->GetDiffuse(), c.filter);
    }
    // The diffuse colour is the refraction filter under another name: the query above reads that
    // parameter and this setter writes it. Ambient and self-illumination have nothing behind them
    // and answer black.
    mtl->SetDiffuse(Color(0.25f, 0.5f, 0.75f), 0);
    EXPECT_EQ(Block(refraction_params)->GetColor(refr_filter_color), Color(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(mtl->GetAmbient(), Color(0, 0, 0));
    EXPECT_EQ(mtl->GetSelfIllumColor(), Color(0, 0, 0));
}

TEST_F(GlassFixture, TheHighlightQueriesFollowTheHighlightType) {
    IParamBlock2* hl = Block(highlight_params);
    hl->SetValue(specular_color, 0, Color(0.5f, 0.25f, 1.0f));
    struct Case {
        int type;
        Color specular;
        float shininess, strength;
    };
    // Type 0 turns all three answers to zero whatever the parameters hold, while types 1 and 2
    // answer alike. The shininess of 0.6 is the default glossiness amount of 60 as a fraction.
    const Case cases[] = {{0, Color(0, 0, 0), 0, 0},
                          {1, Color(0.5f, 0.25f, 1.0f), 0.6f, 0.8f},
                          {2, Color(0.5f, 0.25f, 1.0f), 0.6f, 0.8f}};
    for (const Case& c : cases) {
        hl->SetValue(highlight_type, 0, c.type);
        EXPECT_EQ(mtl->GetSpecular(), c.specular) << c.type;
        EXPECT_FLOAT_EQ(mtl->GetShininess(), c.shininess) << c.type;
        EXPECT_FLOAT_EQ(mtl->GetShinStr(), c.strength) << c.type;
    }
    // The host's own setters leave the material alone.
    mtl->SetSpecular(Color(0, 1, 0), 0);
    mtl->SetShininess(0.1f, 0);
    mtl->SetAmbient(Color(0, 1, 0), 0);
    EXPECT_EQ(hl->GetColor(specular_color), Color(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(hl->GetInt(glossiness_amt), 60);
}

TEST_F(GlassFixture, AnswersTheEnginesPlainQueries) {
    ostrel_testing::ScopedContext sc;
    EXPECT_EQ(mtl->NeedReflect(), 1);
    EXPECT_EQ(mtl->NeedRefract(), 1);
    EXPECT_EQ(mtl->NeedBRDF(), 1);
    // The engine's question has to give the same answer as the host's question for all
    // sub-materials, which is what -1 asks for.
    EXPECT_EQ(mtl->OsRequirements(), mtl->Requirements(-1));
    EXPECT_EQ(mtl->LocalRequirements(0), 0x40000u);
    Color c(1, 1, 1);
    mtl->ReflectiveCoefficient(c, *sc);
    EXPECT_EQ(c, Color(0.6f, 0.6f, 0.65f));
    // The colour is put back to white so that the second answer cannot be left over from the
    // first.
    c = Color(1, 1, 1);
    mtl->RefractiveCoefficient(c, *sc);
    EXPECT_EQ(c, Color(0.6f, 0.6f, 0.65f));
    EXPECT_NE(mtl->GetProperty(OSTREL_MTL_PROPERTY), 0);

    using Eval = void (GlassMtl::*)(OstrelSContext&);
    struct Case {
        const char* name;
        Eval eval;
        Color transparency; // what stays of a grey transparency
    };
    const Case cases[] = {{"diffuse", &GlassMtl::OsEvalDiffuse, Color(0.5f, 0.5f, 0.5f)},
                          {"specular", &GlassMtl::OsEvalSpecular, Color(0.5f, 0.5f, 0.5f)},
                          {"quick", &GlassMtl::OsQuickShade, Color(0, 0, 0)}};
    for (const Case& k : cases) {
        // Colour and transparency both start away from black, so a zero afterwards must have been
        // written. The diffuse and specular passes clear only the colour, while the quick shade
        // clears the transparency too.
        sc->out.c = Color(1.0f, 0.5f, 0.25f);
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        (mtl->*k.eval)(*sc);
        EXPECT_EQ(sc->out.c, Color(0, 0, 0)) << k.name;
        EXPECT_EQ(sc->out.t, k.transparency) << k.name;
    }
}

TEST_F(GlassFixture, DisplacementIsTheActiveMapsValueTimesItsAmount) {
    ostrel_testing::ScopedContext sc;
    auto* map = new GlassTestMap;
    map->SetMono(0.5f);
    mtl->SetSubTexmap(sub_displace, map);
    IParamBlock2* misc = Block(miscellaneous_params);
    // The amount is a percentage and may be negative: 0.5 times -0.40 gives the -0.2 expected
    // below.
    misc->SetValue(displace_map_amt, 0, -40);
    struct Case {
        int on;
        float value;
    };
    for (Case c : {Case{0, 0.0f}, Case{1, -0.2f}}) {
        misc->SetValue(displace_map_on, 0, c.on);
        // The displacement is worked out from the settings taken at the last update, so a changed
        // switch needs an update before it counts.
        Update();
        EXPECT_FLOAT_EQ(mtl->EvalDisplacement(*sc), c.value) << c.on;
        EXPECT_TRUE(mtl->DisplacementValidity(0) == FOREVER);
    }
    // The loop ends with the switch on, so the map is active here. The count is taken first
    // because the updates in the loop may already have raised it.
    int updates = map->updates;
    mtl->DisplacementValidity(10);
    EXPECT_EQ(map->updates, updates + 1) << "the active map reports its validity";
}

TEST_F(GlassFixture, ResetPutsTheDefaultsBackAndDropsTheCurves) {
    auto* absorptivity = NewCurveControl();
    auto* decay = NewCurveControl();
    // The holders keep both curves alive through the reset. Without them the material would hold
    // the last reference, and the later question to the absorptivity curve would go to a deleted
    // object.
    TestRefHolder keep[2];
    keep[0].ReplaceReference(0, absorptivity);
    keep[1].ReplaceReference(0, decay);
    mtl->ReplaceReference(kAbsorptivityCurveRef, absorptivity);
    mtl->ReplaceReference(kDecayCurveRef, decay);
    HWND parent =
        CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ORGBCurveCtl(absorptivity).Show(parent);
    // The window must really be open before the reset, otherwise finding it closed afterwards
    // would say nothing.
    ASSERT_TRUE(absorptivity->IsActive());
    // An index of refraction, a switch and a map are moved off their defaults, so the reset is
    // seen on a number, a flag and a reference.
    Block(refraction_params)->SetValue(refract_ior, 0, 2.0f);
    Block(refraction_params)->SetValue(refr_absorptivity_lock, 0, 0);
    mtl->SetSubTexmap(sub_refr_filter, new GlassTestMap);

    mtl->Reset();
    EXPECT_FLOAT_EQ(Block(refraction_params)->GetFloat(refract_ior), 1.56f);
    EXPECT_EQ(Block(refraction_params)->GetInt(refr_absorptivity_lock), 1);
    EXPECT_EQ(mtl->GetSubTexmap(sub_refr_filter), nullptr);
    EXPECT_EQ(mtl->GetReference(kAbsorptivityCurveRef), nullptr);
    EXPECT_EQ(mtl->GetReference(kDecayCurveRef), nullptr);
    EXPECT_FALSE(absorptivity->IsActive()) << "the open curve window closes with the reference";
    EXPECT_FALSE(mtl->ivalid.InInterval(0));
    // The parent window belongs to the test. The messages left by its end are handled here, so
    // that none of them reaches the next test.
    DestroyWindow(parent);
    PumpMessages();
}

TEST_F(GlassFixture, AReferenceChangeNotifiesAndStales) {
    Update();
    PartID part = PART_ALL;
    EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, Block(highlight_params), part, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_FALSE(mtl->ivalid.InInterval(0));
    // The cache was made stale by the first message. It is refreshed here, so that staying valid
    // can be told from never having been valid.
    Update();
    EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, nullptr, part, REFMSG_TARGET_DELETED), REF_SUCCEED);
    EXPECT_TRUE(mtl->ivalid.InInterval(0)) << "only a change stales the cache";
}

} // namespace
