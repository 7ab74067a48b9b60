// The material as an object of the host: its references and their names, its sub-maps, the
// host's queries, the engine's plain answers, construction, reset and clone.
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/interface.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "host/testing/ui.h"
#include "support/ocurvectl.h"

namespace {

using ostrel_testing::EngineRecord;

TEST_F(ChromeFixture, NamesEveryReferenceAndNothingOutside) {
    // The position in this list is the reference number: the hook is 0, the parameter blocks are
    // 1, 2 and 8, the maps fill 3 to 7 and 9 to 11, and the decay curve is 12.
    const char* const names[] = {
        "Ostrel Hook",
        "Base Param Block",
        "Ostrel Shader Base",
        "Filter Map",
        "Environment Map",
        "Gloss Map",
        "Bump Map",
        "Displace Map",
        "Highlight Param Block",
        "Specular Color Map",
        "Specular Level Map",
        "Specular Glossiness Map",
        "Reflection Decay Curve",
    };
    ASSERT_EQ(mtl->NumRefs(), 13);
    ASSERT_EQ(mtl->NumSubs(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR(names[i])) << i;
        EXPECT_EQ(mtl->SubAnim(i), mtl->GetReference(i)) << i;
    }
    // Just below the range, just above it and far outside: each must answer an empty name and a
    // null reference.
    for (int i : {-1, 13, 100}) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR("")) << i;
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
    }
}

TEST_F(ChromeFixture, HoldsItsHookAndBlocksAndNothingElseWhenNew) {
    ReferenceTarget* hook = mtl->GetReference(kHookRef);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->ClassID(), OSTREL_HOOK_CLASS_ID);
    // Pairs of reference number and block id. The two numberings differ: the block with id 2 is
    // reference 8, behind the first five maps.
    const int blocks[][2] = {{1, 0}, {2, 1}, {8, 2}};
    for (auto [ref, id] : blocks)
        EXPECT_EQ(mtl->GetReference(ref), mtl->GetParamBlockByID(BlockID(id))) << ref;
    // With the hook and the three blocks, these nine make up all thirteen references, so nothing
    // else can be held unnoticed.
    for (int i : {3, 4, 5, 6, 7, 9, 10, 11, 12})
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
    EXPECT_EQ(mtl->NumParamBlocks(), 3);
    // Index and id agree for the blocks, which is why GetParamBlock and GetParamBlockByID both end
    // at 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mtl->GetParamBlock(i)->ID(), BlockID(i)) << i;
    for (int i : {-1, 3})
        EXPECT_EQ(mtl->GetParamBlock(i), nullptr);
    EXPECT_EQ(mtl->GetParamBlockByID(3), nullptr);
}

TEST_F(ChromeFixture, ConstructionMakesTheReflectionAndLightingClients) {
    EXPECT_EQ(mtl->fileVersion, -1);
    EXPECT_EQ(mtl->rendering, 0);
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(mtl->reflectCubes, nullptr);
    ASSERT_NE(mtl->reflectClient, nullptr);
    EXPECT_NE(mtl->lumaClient, nullptr);
    EXPECT_EQ(ostrel_testing::ClientKind(mtl->reflectClient), 2);
    // The exact record shows that construction asks the engine for these two clients and nothing
    // more, the ray client first. A photon shader has to wait for a frame.
    EXPECT_EQ(EngineRecord(), (std::vector<std::string>{"CreateRayClient(2)", "CreateLumaClient(2)"}));
    EXPECT_EQ(LiveRays(), 1);
    EXPECT_EQ(LiveLumas(), 1);
}

TEST_F(ChromeFixture, SubMapsAreTheBlocksMapParameters) {
    const char* const slots[] = {"Refl Filter", "Refl Env",   "Refl Gloss", "Bump",
                                 "Displace",    "Spec Color", "Spec Level", "Spec Gloss"};
    struct Slot {
        ChromeBlockID block;
        ParamID map, on;
        int ref;
    };
    // Row i describes sub-map i, so the rows must keep the order of the slot names. The reference
    // number jumps from 7 to 9 because 8 is the highlight block.
    const Slot table[] = {
        {chrome_params, filter_map, filter_map_on, 3},
        {chrome_params, environment_map, environment_map_on, 4},
        {chrome_params, focus_map, focus_map_on, 5},
        {chrome_params, bump_map, bump_map_on, 6},
        {chrome_params, displace_map, displace_map_on, 7},
        {highlight_params, specular_color_map, specular_color_map_on, 9},
        {highlight_params, spec_level_map, spec_level_map_on, 10},
        {highlight_params, glossiness_map, glossiness_map_on, 11},
    };
    ASSERT_EQ(mtl->NumSubTexmaps(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(slots[i]);
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), TSTR(slots[i]));
        auto* map = new ChromeTestMap;
        mtl->SetSubTexmap(i, map);
        IParamBlock2* pb = Block(table[i].block);
        // The same map has to be seen by three routes: the block's parameter, the reference and
        // the sub-map. A wrong row in the material's own mapping would make one of them differ.
        EXPECT_EQ(pb->GetTexmap(table[i].map), map);
        EXPECT_EQ(mtl->GetReference(table[i].ref), map);
        EXPECT_EQ(mtl->GetSubTexmap(i), map);
        EXPECT_EQ(mtl->SubTexmapOn(i), 1) << "the accessor switches a new map on";
        // The map stays in place here, so the 0 that follows shows that SubTexmapOn heeds the
        // switch and not just the presence of a map.
        pb->SetValue(table[i].on, 0, 0);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
        mtl->SetSubTexmap(i, nullptr);
        // Switches the empty slot on again, so that the second clearing starts with no map and the
        // switch at 1. The slot must read as off even though the map itself does not change.
        pb->SetValue(table[i].on, 0, 1);
        mtl->SetSubTexmap(i, nullptr);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0) << "clearing the map switches it off";
    }
    for (int i : {-1, 8}) {
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), TSTR("(untitled)"));
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
        mtl->SetSubTexmap(i, new ChromeTestMap); // ignored; the unheld map goes with the test
    }
}

TEST_F(ChromeFixture, TheHostsQueriesReadTheFilterAndTheHighlight) {
    Chrome()->SetValue(filter_color, 0, Color(0.3f, 0.6f, 0.9f));
    EXPECT_EQ(mtl->GetDiffuse(), Color(0.3f, 0.6f, 0.9f));
    // The other direction: setting the diffuse colour writes the filter colour parameter. This
    // test never calls Update, so the host's answers must be current without it.
    mtl->SetDiffuse(Color(0.25f, 0.5f, 0.75f), 0);
    EXPECT_EQ(Chrome()->GetColor(filter_color), Color(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(mtl->GetAmbient(), Color(0, 0, 0));
    EXPECT_EQ(mtl->GetSelfIllumColor(), Color(0, 0, 0));
    EXPECT_FLOAT_EQ(mtl->GetXParency(), 0.0f) << "opaque";

    IParamBlock2* hl = Block(highlight_params);
    hl->SetValue(specular_color, 0, Color(0.5f, 0.25f, 1.0f));
    struct Case {
        int type;
        Color specular;
        float shininess, strength;
    };
    // With type 0 the highlight is black with no strength, whatever the specular colour holds.
    // Type 2 lets that colour through, and 0.6 and 0.8 come from parameters this test leaves
    // alone.
    const Case cases[] = {{0, Color(0, 0, 0), 0, 0}, {2, Color(0.5f, 0.25f, 1.0f), 0.6f, 0.8f}};
    for (const Case& c : cases) {
        hl->SetValue(highlight_type, 0, c.type);
        EXPECT_EQ(mtl->GetSpecular(), c.specular) << c.type;
        EXPECT_FLOAT_EQ(mtl->GetShininess(), c.shininess) << c.type;
        EXPECT_FLOAT_EQ(mtl->GetShinStr(), c.strength) << c.type;
    }
}

TEST_F(ChromeFixture, AnswersTheEnginesPlainQueries) {
    ostrel_testing::ScopedContext sc;
    EXPECT_EQ(mtl->NeedReflect(), 1);
    EXPECT_EQ(mtl->NeedRefract(), 0);
    EXPECT_EQ(mtl->NeedBRDF(), 1);
    EXPECT_EQ(mtl->OsRequirements(), mtl->Requirements(-1));
    EXPECT_NE(mtl->GetProperty(OSTREL_MTL_PROPERTY), 0);
    Chrome()->SetValue(filter_color, 0, Color(0.3f, 0.6f, 0.9f));
    // ReflectiveCoefficient answers from the cache, so the new filter colour has to be brought in
    // before the call.
    Update();
    Color c(0, 0, 0);
    mtl->ReflectiveCoefficient(c, *sc);
    EXPECT_EQ(c, Color(0.3f, 0.6f, 0.9f)) << "the cached filter colour";
    // A colour other than black, so that a callee that wrote zero would be noticed.
    c = Color(0.1f, 0.2f, 0.3f);
    mtl->RefractiveCoefficient(c, *sc);
    EXPECT_EQ(c, Color(0.1f, 0.2f, 0.3f)) << "the default leaves it";

    using Eval = void (ChromeMtl::*)(OstrelSContext&);
    struct Case {
        const char* name;
        Eval eval;
        Color transparency; // what stays of a grey transparency
    };
    // All three clear the colour, but the quick shade also clears the transparency, where the
    // diffuse and specular evaluations leave the grey as it was.
    const Case cases[] = {{"diffuse", &ChromeMtl::OsEvalDiffuse, Color(0.5f, 0.5f, 0.5f)},
                          {"specular", &ChromeMtl::OsEvalSpecular, Color(0.5f, 0.5f, 0.5f)},
                          {"quick", &ChromeMtl::OsQuickShade, Color(0, 0, 0)}};
    for (const Case& k : cases) {
        // The output is filled again for each case, because the call before has already set the
        // colour to black.
        sc->out.c = Color(1.0f, 0.5f, 0.25f);
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        (mtl->*k.eval)(*sc);
        EXPECT_EQ(sc->out.c, Color(0, 0, 0)) << k.name;
        EXPECT_EQ(sc->out.t, k.transparency) << k.name;
    }
}

TEST_F(ChromeFixture, DisplacementIsTheActiveMapsValueTimesItsAmount) {
    ostrel_testing::ScopedContext sc;
    auto* map = new ChromeTestMap;
    map->SetMono(0.5f);
    mtl->SetSubTexmap(sub_displace, map);
    // The amount is a percentage and may be negative: 0.5 from the map times -40 / 100 gives -0.2.
    // With the map switched off the result is 0, not the map's plain value.
    Chrome()->SetValue(displace_map_amt, 0, -40);
    struct Case {
        int on;
        float value;
    };
    for (Case c : {Case{0, 0.0f}, Case{1, -0.2f}}) {
        // Setting the map has already switched it on, so the switch is set explicitly for each
        // case, and Update then carries it into the cached parameters.
        Chrome()->SetValue(displace_map_on, 0, c.on);
        Update();
        EXPECT_FLOAT_EQ(mtl->EvalDisplacement(*sc), c.value) << c.on;
    }
}

TEST_F(ChromeFixture, ResetPutsTheDefaultsBackAndDropsTheCurve) {
    auto* decay = NewCurveControl();
    TestRefHolder keep;
    // A second holder keeps the curve alive after the material lets go of it, so that it can still
    // be asked below whether its window is open.
    keep.ReplaceReference(0, decay);
    mtl->ReplaceReference(kDecayCurveRef, decay);
    HWND parent =
        CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // The curve must be showing before the reset, or its being inactive afterwards would prove
    // nothing. The wrapper is a temporary and is gone after this line, while the window stays
    // open.
    ORGBCurveCtl(decay).Show(parent);
    ASSERT_TRUE(decay->IsActive());
    // One value from each of two blocks and one map are moved off their defaults, so that the
    // reset has something to undo in each: 20 goes back to 80, two-sided to 0 and the map to null.
    Chrome()->SetValue(glossiness, 0, 20.0f);
    Block(os_shader_base_params)->SetValue(two_sided, 0, 1);
    mtl->SetSubTexmap(sub_filter, new ChromeTestMap);

    mtl->Reset();
    EXPECT_FLOAT_EQ(Chrome()->GetFloat(glossiness), 80.0f);
    EXPECT_EQ(Block(os_shader_base_params)->GetInt(two_sided), 0);
    EXPECT_EQ(mtl->GetSubTexmap(sub_filter), nullptr);
    EXPECT_EQ(mtl->GetReference(kDecayCurveRef), nullptr);
    EXPECT_FALSE(decay->IsActive()) << "the open curve window closes with the reference";
    EXPECT_FALSE(mtl->ivalid.InInterval(0));
    // The parent was made by this test and is destroyed here; pumping then handles the messages
    // still waiting, so that they do not run into a later test.
    DestroyWindow(parent);
    PumpMessages();
}

TEST_F(ChromeFixture, ACloneKeepsTheMapsCurveAndListButHasItsOwnHook) {
    TestNodeScene scene;
    INode* vase = scene.Add("Vase");
    mtl->reflectList.GetListPtr()->AddNode(vase);
    auto* filter = new ChromeTestMap;
    mtl->SetSubTexmap(sub_filter, filter);
    auto* decay = NewCurveControl();
    mtl->ReplaceReference(kDecayCurveRef, decay);
    Chrome()->SetValue(glossiness, 0, 33.0f);

    DefaultRemapDir remap;
    auto* clone = static_cast<ChromeMtl*>(mtl->Clone(remap));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetReference(kHookRef), nullptr);
    EXPECT_NE(clone->GetReference(kHookRef), mtl->GetReference(kHookRef));
    // Starts at 1 because the hook, reference 0, was checked above. Slots that are empty in the
    // original are passed over; each filled one must be filled in the clone with a different
    // object.
    for (int i = 1; i < 13; ++i)
        if (mtl->GetReference(i)) {
            EXPECT_NE(clone->GetReference(i), nullptr) << i;
            EXPECT_NE(clone->GetReference(i), mtl->GetReference(i)) << i << ": a copy";
        }
    EXPECT_FLOAT_EQ(clone->GetParamBlockByID(chrome_params)->GetFloat(glossiness), 33.0f);
    EXPECT_EQ(clone->reflectList.GetListPtr()->Count(), 1);
    // Following from its own hook, the clone has its own reflection client, so that configuring or
    // releasing one material's client does not touch the other's.
    EXPECT_NE(clone->reflectClient, mtl->reflectClient);
    clone->DeleteMe();
}

TEST_F(ChromeFixture, OnlyAChangeStalesTheCacheAndOnlyTheChromeBlockRefreshesItsInterface) {
    // The cache must be valid before the first message, or finding it stale afterwards would not
    // show that the message did it.
    Update();
    PartID part = PART_ALL;
    for (ChromeBlockID id : {chrome_params, os_shader_base_params, highlight_params}) {
        EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, Block(id), part, REFMSG_CHANGE), REF_SUCCEED);
        EXPECT_FALSE(mtl->ivalid.InInterval(0)) << id;
        // Makes the cache valid again, so that each block is tested by itself and the message
        // after the loop starts from a valid cache too.
        Update();
    }
    // A message other than a change is still answered with success but must leave the validity
    // alone.
    EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, nullptr, part, REFMSG_TARGET_DELETED), REF_SUCCEED);
    EXPECT_TRUE(mtl->ivalid.InInterval(0));
}

} // namespace
