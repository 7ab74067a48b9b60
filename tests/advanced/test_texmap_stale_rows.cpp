// The texture-map manager's rows after a shader reference of its material was set directly,
// past the material's shader change: the rows of that shader no longer read or write the old
// shader's blocks, whether the old shader lives on elsewhere or is gone, and the manager's
// rollup opens on them.
#include "host/testing/animate.h"
#include "host/testing/refholder.h"
#include "manager_fixture.h"
#include "rollout_fixture.h"

namespace {

class StaleRowsTest : public ManagerTest {};

// Base A: Alpha (float), Beta (colour), Gamma (percentage); the separator; High A: Shine
// (colour), Level (percentage), Soft (float).
TEST_F(StaleRowsTest, RowsOfAShaderSetPastTheMaterialReadAndWriteNothing) {
    struct Case {
        const char* what;
        int which;
        bool toOther; // another shader, else none
        bool keepOld; // something else still holds the old shader
    };
    const Case cases[] = {
        {"base to none, old deleted", kBaseShader, false, false},
        {"base to another, old deleted", kBaseShader, true, false},
        {"base to none, old held", kBaseShader, false, true},
        {"highlight to another, old held", kHighlightShader, true, true},
        {"highlight to none, old deleted", kHighlightShader, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(MakeNamed(baseADesc), MakeNamed(highADesc));
        const int first = c.which == kBaseShader ? 0 : 4;
        OMaxShaderBase* old = mtl->GetShader(c.which);
        IParamBlock2* oldBlock = old->GetParamBlock(0);
        // A key on the old shader's float (Alpha, Soft).
        AnimateOn();
        oldBlock->SetValue(c.which == kBaseShader ? 0 : 2, 100, 0.9f);
        AnimateOff();
        TestRefHolder holder;
        if (c.keepOld) holder.ReplaceReference(0, old);
        ASSERT_EQ(old->NumDependents(), c.keepOld ? 2 : 1);
        const int ref = c.which == kBaseShader ? kBaseShaderRef : kHighlightShaderRef;
        OMaxShaderBase* next = c.toOther ? MakeNamed(c.which == kBaseShader ? baseBDesc : highBDesc) : nullptr;
        ASSERT_EQ(mtl->ReplaceReference(ref, next), REF_SUCCEED);
        EXPECT_EQ(holder.ref != nullptr, c.keepOld);

        for (int r = first; r < first + 3; ++r) {
            SCOPED_TRACE(r);
            EXPECT_FLOAT_EQ(mgr->GetFloatValue(r, 0), 0.0f);
            EXPECT_EQ(mgr->GetColorValue(r, 0), Color(0.0f, 0.0f, 0.0f));
            EXPECT_FALSE(mgr->ValueKeyAtTime(r, 100));
            EXPECT_EQ(mgr->GetValueValidity(r, 50), FOREVER);
            mgr->SetFloatValue(r, 7.0f, 0);
            mgr->SetColorValue(r, Color(0.7f, 0.7f, 0.7f), 0);
        }
        if (c.keepOld) {
            // The old shader is another's now: the rows' edits do not reach it.
            const bool base = c.which == kBaseShader;
            EXPECT_FLOAT_EQ(oldBlock->GetFloat(base ? 2 : 1, 0, 0), base ? 0.25f : 0.5f);
            EXPECT_EQ(oldBlock->GetColor(base ? 1 : 0, 0, 0),
                      base ? Color(0.1f, 0.2f, 0.3f) : Color(1.0f, 1.0f, 1.0f));
        }
        // The other shader's rows still read and write their own block.
        IParamBlock2* live = mtl->GetShader(1 - c.which)->GetParamBlock(0);
        const int floatRow = c.which == kBaseShader ? 6 : 0; // Soft, Alpha
        const ParamID floatId = c.which == kBaseShader ? 2 : 0;
        mgr->SetFloatValue(floatRow, 0.75f, 0);
        EXPECT_FLOAT_EQ(live->GetFloat(floatId, 0, 0), 0.75f);
        EXPECT_FLOAT_EQ(mgr->GetFloatValue(floatRow, 0), 0.75f);

        // Once rebuilt, the rows read the shader the material has now.
        mgr->Rebuild(c.which, nullptr, REBUILD_REREAD);
        if (c.toOther) {
            IParamBlock2* now = next->GetParamBlock(0);
            for (int r = 0; r < mgr->NumRows(); ++r) {
                if (mgr->GetShaderIndex(r) != c.which || mgr->GetRowType(r) != ROW_FLOAT) continue;
                EXPECT_FLOAT_EQ(mgr->GetFloatValue(r, 0), now->GetFloat(ParamID(mgr->GetParamID(r)), 0, 0))
                    << "row " << r;
            }
        }
        if (c.keepOld) holder.DeleteAllRefs();
        mtl->ReplaceReference(kTexmapMgrRef, nullptr);
        mgr = nullptr;
        KeepOnlyBlocks(mtl);
    }
}

class StaleRowsRollupTest : public EditorRolloutTest {};

// The rollup made, reloaded and moved in time over rows whose base shader was deleted.
TEST_F(StaleRowsRollupTest, TheManagerRollupOpensOverRowsOfADeletedShader) {
    ASSERT_NE(mgr, nullptr);
    const float highlightLevel = mgr->GetFloatValue(10, 0);
    ASSERT_EQ(mtl->ReplaceReference(kBaseShaderRef, nullptr), REF_SUCCEED);
    auto* dlg = static_cast<TexmapMgrDlg*>(mgr->CreateDialog(Editor().GetHWnd(), Editor().Params()));
    ASSERT_NE(dlg, nullptr);
    PumpMessages();
    dlg->ReloadDialog();
    dlg->SetTime(160);
    PumpMessages();
    EXPECT_FLOAT_EQ(mgr->GetFloatValue(2, 0), 0.0f) << "Ka of the deleted shader";
    EXPECT_FLOAT_EQ(mgr->GetFloatValue(10, 0), highlightLevel) << "the highlight's Spec. Level";
    Interval valid = FOREVER;
    mgr->Update(0, valid);
    dlg->DeleteThis();
    PumpMessages();
}

} // namespace
