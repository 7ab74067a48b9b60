// The material as an object of the host: its references and their names, its blocks, the
// sub-texmap tables and their switches, the sub-material, the host's queries with and without a
// passed-through sub-material, change messages and the editor dialog.
#include "fixtures.h"
#include "host/iparamm2.h"
#include "host/testing/mtleditor.h"
#include "materials/basic/shared/lock_buttons.h"
#include "host/testing/refholder.h"
#include "tests/common/block_probes.h"

namespace {

using ostrel_testing::EngineRecord;

// Drives the material through the calls a host makes and checks that its numberings agree:
// reference numbers, block ids, sub-texmap indices and parameter ids all lead to the same objects.
// Values take a fixed path: a setter writes to a parameter block, the change makes the cache
// stale, and Update copies the blocks into the cache that the switches and colour queries read.
// That is why most tests call Update between a change and the check of its effect. The current
// time, the padlock images and the engine record live outside the material.
TEST_F(ToonFixture, NamesEveryReferenceAndNothingOutside) {
    // The position in this list is the reference number: the hook is 0, the sub-material 3 and the
    // advanced block 12.
    const char* const names[] = {"OstrelHook",         "Paint Parameters",      "Ink Parameters",
                                 "SubMtl1",            "Ink Width Map",         "Ink Color Map",
                                 "Shader Parameters",  "Bump Map",              "Displacement Map",
                                 "Lit Side Color Map", "Shaded Side Color Map", "Specular Color Map",
                                 "Advanced Parameters"};
    ASSERT_EQ(mtl->NumRefs(), 13);
    ASSERT_EQ(mtl->NumSubs(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR(names[i])) << i;
        // Holds for empty slots too, where both calls give null.
        EXPECT_EQ(mtl->SubAnim(i), mtl->GetReference(i)) << i;
    }
    // 13 is the first number past the end. A name asked for there is an empty string, while the
    // object calls give null.
    for (int i : {-1, 13, 100}) {
        EXPECT_EQ(mtl->SubAnimName(i), TSTR("")) << i;
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
        EXPECT_EQ(mtl->SubAnim(i), nullptr) << i;
    }
    mtl->ReplaceReference(13, new ToonTestMap); // refused: nothing outside the thirteen
    EXPECT_EQ(mtl->GetReference(13), nullptr);
}

TEST_F(ToonFixture, HoldsItsHookAndBlocksAndNothingElseWhenNew) {
    ReferenceTarget* hook = mtl->GetReference(kHookRef);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->ClassID(), OSTREL_HOOK_CLASS_ID);
    // Pairs of reference number and block id. The references are not contiguous because maps and
    // the sub-material lie between the blocks, but a block's index equals its id.
    const int blocks[][2] = {{1, 0}, {2, 1}, {6, 2}, {12, 3}};
    for (auto [ref, id] : blocks) {
        EXPECT_EQ(mtl->GetReference(ref), mtl->GetParamBlockByID(BlockID(id))) << ref;
        EXPECT_EQ(mtl->GetParamBlock(id), mtl->GetParamBlockByID(BlockID(id))) << "index " << id;
        EXPECT_EQ(mtl->GetParamBlock(id)->ID(), id);
    }
    // The sub-material and the seven maps: with the hook at 0 and the four blocks these make up
    // all thirteen references.
    for (int i : {3, 4, 5, 7, 8, 9, 10, 11})
        EXPECT_EQ(mtl->GetReference(i), nullptr) << i;
    EXPECT_EQ(mtl->NumParamBlocks(), 4);
    for (int i : {-1, 4})
        EXPECT_EQ(mtl->GetParamBlock(i), nullptr) << i;
    EXPECT_EQ(mtl->GetParamBlockByID(4), nullptr);
    EXPECT_EQ(mtl->rendering, 0);
    EXPECT_FALSE(mtl->ivalid.InInterval(0)) << "the cache starts stale";
}

TEST_F(ToonFixture, TheTablesTranslateEachSubTexmap) {
    struct Slot {
        const char* name;
        int ref;
        ToonBlockID block;
        ParamID map, on, amount;
    };
    // The ids are written out as numbers so that a change in the tables cannot change the
    // expectation with it. The switch is not at a fixed distance from the map: it is map + 1 for
    // the ink width, which has no amount (-1), and map + 2 for the others, with the amount
    // between, as in 14, 15, 16.
    const Slot slots[] = {
        {"ink_width_map", 4, ink_params, 104, 105, -1},     {"ink_color_map", 5, ink_params, 108, 110, 109},
        {"bump_map", 7, shader_params, 204, 206, 205},      {"dsp_map", 8, shader_params, 207, 209, 208},
        {"lit_color_map", 9, paint_params, 14, 16, 15},     {"shad_color_map", 10, paint_params, 18, 20, 19},
        {"spec_color_map", 11, paint_params, 25, 27, 26},
    };
    ASSERT_EQ(mtl->NumSubTexmaps(), 7);
    for (int i = 0; i < 7; ++i) {
        const Slot& s = slots[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), TSTR(s.name));
        EXPECT_EQ(ToonMapRef(i), s.ref);
        // The two tables must be inverses: index 2 gives reference 7, and reference 7 gives index
        // 2.
        EXPECT_EQ(ToonRefMap(s.ref), i);
        EXPECT_EQ(ToonMapParam(i), s.map);
        EXPECT_EQ(ToonMapOnParam(i), s.on);
        EXPECT_EQ(ToonMapAmountParam(i), s.amount);

        // Assigned, the map is the reference and the parameter, and its switch goes on at time 0
        // only; the cached switch follows at the next update. Cleared, the switch goes off.
        auto* map = new ToonTestMap;
        // Moves the current time away from 0 during the assignment. Otherwise a switch written at
        // the current time could not be told from one written at time 0.
        GetCOREInterface()->SetTime(160);
        mtl->SetSubTexmap(i, map);
        GetCOREInterface()->SetTime(0);
        IParamBlock2* pb = Block(s.block);
        EXPECT_EQ(mtl->GetReference(s.ref), map);
        EXPECT_EQ(mtl->GetSubTexmap(i), map);
        EXPECT_EQ(pb->GetTexmap(s.map), map);
        EXPECT_EQ(pb->GetInt(s.on, 0), 1);
        EXPECT_EQ(pb->GetController(s.on), nullptr) << "a plain value, not a key";
        EXPECT_EQ(mtl->SubTexmapOn(i), 0) << "not updated yet";
        Update();
        EXPECT_EQ(mtl->SubTexmapOn(i), 1);
        mtl->SetSubTexmap(i, nullptr);
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr);
        EXPECT_EQ(pb->GetInt(s.on, 0), 0);
        Update();
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
    }
    // One below and one past the seven valid indices.
    for (int i : {-1, 7}) {
        EXPECT_EQ(mtl->GetSubTexmapSlotName(i), TSTR(""));
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr);
        EXPECT_EQ(mtl->SubTexmapOn(i), 0);
        EXPECT_EQ(ToonMapRef(i), -1);
        EXPECT_EQ(ToonMapParam(i), -1);
        auto* stray = new ToonTestMap;
        mtl->SetSubTexmap(i, stray); // ignored
        // The material took no reference to this map, so the test still owns it and deletes it.
        stray->DeleteThis();
    }
    // The hook, the four blocks and the sub-material are references without a sub-texmap index,
    // and 13 and -1 are no references at all.
    for (int ref : {0, 1, 3, 6, 12, 13, -1})
        EXPECT_EQ(ToonRefMap(ref), -1) << ref;
}

TEST_F(ToonFixture, TheSubMaterialIsReferenceThreeAndTheOpenRolloutShowsIt) {
    EXPECT_EQ(mtl->NumSubMtls(), 1);
    EXPECT_EQ(mtl->GetSubMtlSlotName(0), TSTR(""));
    // Stands in for the open rollout and must exist before the assignment to record it. The check
    // below wants exactly one invalidation, for the sub-material parameter.
    InvalidationMap rollout(Paint());
    auto* sub = new ToonSubMtl;
    mtl->SetSubMtl(0, sub);
    EXPECT_EQ(mtl->GetReference(ToonSubMtlRef), sub);
    EXPECT_EQ(mtl->GetSubMtl(0), sub);
    EXPECT_EQ(Paint()->GetMtl(otoon_mtl), sub);
    EXPECT_EQ(rollout.invalidated, std::vector<ParamID>{otoon_mtl});
    mtl->SetSubMtl(1, new ToonSubMtl); // ignored, and the unheld material goes with the test
    EXPECT_EQ(mtl->GetSubMtl(1), nullptr);
    EXPECT_EQ(mtl->GetSubMtl(0), sub);
    mtl->SetSubMtl(0, nullptr);
    EXPECT_EQ(mtl->GetReference(ToonSubMtlRef), nullptr);
}

// The host's queries: the passed-through sub-material's answers, else the cached paint.
TEST_F(ToonFixture, TheHostQueriesFollowMaterialPassThrough) {
    Paint()->SetValue(otoon_paint_lit_color, 0, Color(0.2f, 0.4f, 0.6f));
    Paint()->SetValue(otoon_paint_spec_color, 0, Color(0.9f, 0.8f, 0.7f));
    Paint()->SetValue(otoon_paint_spec_gloss, 0, 40.0f);
    auto* sub = new ToonSubMtl;
    TestRefHolder keep; // the sub-material lives on while the toon lets go of it
    keep.ReplaceReference(0, sub);
    struct Case {
        const char* name;
        int paintType;
        bool withSub;
        bool sub; // the answers are the sub-material's
    };
    // The third case has a sub-material but another paint type, so its presence alone must not
    // redirect the queries.
    const Case cases[] = {{"pass-through with a sub-material", 1, true, true},
                          {"pass-through without one", 1, false, false},
                          {"Gooch with a sub-material", 2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint()->SetValue(otoon_paint_type, 0, c.paintType);
        mtl->SetSubMtl(0, c.withSub ? sub : nullptr);
        // The queries answer from the cache, so without this they would still follow the previous
        // case's paint type.
        Update();
        // Without pass-through, diffuse is the lit colour, specular is the specular colour and
        // shininess is the gloss over 100, so 40 gives 0.4. The others are constants: strength 1,
        // and 0 for ambient, transparency and wire size.
        EXPECT_EQ(mtl->GetAmbient(), c.sub ? Color(0.1f, 0.2f, 0.3f) : Color(0, 0, 0));
        EXPECT_EQ(mtl->GetDiffuse(), c.sub ? Color(0.4f, 0.5f, 0.6f) : Color(0.2f, 0.4f, 0.6f));
        EXPECT_EQ(mtl->GetSpecular(), c.sub ? Color(0.7f, 0.8f, 0.9f) : Color(0.9f, 0.8f, 0.7f));
        EXPECT_FLOAT_EQ(mtl->GetShininess(), c.sub ? 0.25f : 0.4f);
        EXPECT_FLOAT_EQ(mtl->GetShinStr(), c.sub ? 0.75f : 1.0f);
        EXPECT_FLOAT_EQ(mtl->GetXParency(), c.sub ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(mtl->WireSize(), c.sub ? 3.0f : 0.0f);
    }
}

TEST_F(ToonFixture, SetDiffuseSetsTheLitColourOrThePassedThroughMaterials) {
    mtl->SetDiffuse(Color(0.5f, 0.25f, 1.0f), 0);
    EXPECT_EQ(Paint()->GetColor(otoon_paint_lit_color), Color(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(mtl->params.litColor, Color(0.5f, 0.25f, 1.0f)) << "the cache at once";
    // Each channel is 0.7 of the lit colour: 0.5 gives 0.35, 0.25 gives 0.175 and 1 gives 0.7.
    EXPECT_TRUE(Near(Color(0.35f, 0.175f, 0.7f), Paint()->GetColor(otoon_paint_shad_color)))
        << "the lock moves the shade colour with it";

    auto* sub = new ToonSubMtl;
    mtl->SetSubMtl(0, sub);
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintPassThrough));
    // SetDiffuse has to see the new paint type, which reaches the cache only here. The colour then
    // goes to the sub-material and the toon's own lit colour stays as set above.
    Update();
    mtl->SetDiffuse(Color(0, 1, 0), 0);
    EXPECT_EQ(sub->diffuseSet, std::vector<Color>{Color(0, 1, 0)});
    EXPECT_EQ(Paint()->GetColor(otoon_paint_lit_color), Color(0.5f, 0.25f, 1.0f));

    // The host's other setters change nothing.
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintGooch));
    Update();
    mtl->SetAmbient(Color(1, 0, 0), 0);
    mtl->SetSpecular(Color(1, 0, 0), 0);
    mtl->SetShininess(0.9f, 0);
    // This test never sets the specular colour or gloss, so these are the values a new material
    // starts with.
    EXPECT_EQ(Paint()->GetColor(otoon_paint_spec_color), Color(1, 1, 1));
    EXPECT_FLOAT_EQ(Paint()->GetFloat(otoon_paint_spec_gloss), 50.0f);
}

TEST_F(ToonFixture, AChangeStalesTheCacheAndEveryMessageSucceeds) {
    Update();
    // The checks below prove something only if the cache is valid to begin with.
    ASSERT_TRUE(mtl->ivalid.InInterval(0));
    PartID part = PART_ALL;
    EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, nullptr, part, REFMSG_TARGET_DELETED), REF_SUCCEED);
    EXPECT_TRUE(mtl->ivalid.InInterval(0)) << "only a change stales the cache";
    for (ToonBlockID b : {paint_params, ink_params, shader_params, advanced_params}) {
        // Makes the cache valid again for each block; otherwise the first message would leave it
        // stale and the remaining blocks would pass without being tested.
        Update();
        EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, Block(b), part, REFMSG_CHANGE), REF_SUCCEED);
        EXPECT_FALSE(mtl->ivalid.InInterval(0)) << b;
    }
    Update();
    // Unlike the direct calls above, this change has to reach the material through the block's own
    // notification.
    Ink()->SetValue(otoon_ink_quality, 0, 4);
    EXPECT_FALSE(mtl->ivalid.InInterval(0)) << "a parameter change";
    Update();
    EXPECT_EQ(mtl->params.inkQuality, 4);
}

TEST_F(ToonFixture, TheEditorDialogHasTheFourRolloutsAndTheAbout) {
    TestMtlEditor editor;
    ParamDlg* dlg = mtl->CreateParamDlg(editor.GetHWnd(), editor.Params());
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(hLockImages, nullptr) << "the padlock images are loaded first";
    auto* autoDlg = dynamic_cast<IAutoMParamDlg*>(dlg);
    ASSERT_NE(autoDlg, nullptr);
    ASSERT_EQ(autoDlg->NumMaps(), 4);
    // The order of the rollouts on the panel, which differs from the block ids: shader has id 2
    // but comes first. Paint and ink start open, the other two closed.
    const ToonBlockID order[] = {shader_params, paint_params, ink_params, advanced_params};
    IRollupWindow* rollup = editor.Params()->GetMtlEditorRollup();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(autoDlg->GetMap(i)->GetParamBlock(), Block(order[i])) << i;
        EXPECT_EQ(rollup->IsPanelOpen(i) != 0, order[i] == paint_params || order[i] == ink_params) << i;
    }
    std::vector<std::string> record = EngineRecord();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded. The about entry must be the last one.
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(),
              "AddMeditAbout(Ostrel Toon 1.1, Nov 17 2006, host 0x23281500, Ostrel t/q toon material)");
    // Goes before the end of the test, while the editor and the window the dialog was created in
    // still exist.
    dlg->DeleteThis();
}

} // namespace
