// The rollouts of the five shaded shaders made from the module's templates in a material editor,
// the shader hosted by the test material, driven by the messages their controls send: the
// material's Cs swatch and (Oren-Nayar, Velvet) its opacity/transparency swatch with their
// captions, label and key brackets, colour changes from them and from the block's own swatches,
// a spinner edit, and the rollout closing before and after its shader goes.
#include "fixtures.h"
#include "host/custcont.h"
#include "host/testing/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/lib_shader.h"
#include "shaders/oren_nayar.h"
#include "shaders/shader_dlg.h"
#include "shaders/velvet.h"
#include "tests/shaders/expect_color.h"
#include "tests/common/rollout_controls.h"

namespace {

// The colour the user picks in the swatch's picker: the swatch tells its rollout.
void Pick(HWND swatch, COLORREF c) {
    IColorSwatch* s = GetIColorSwatch(swatch);
    ASSERT_NE(s, nullptr);
    s->SetColor(c, TRUE);
    ReleaseIColorSwatch(s);
}

struct RolloutCase {
    const char* name;
    ClassDesc2* (*desc)();
    ParamMap2UserDlgProc* proc;
    int cs, os, osLabel; // the material's swatches (0: none)
    int blockSwatch;     // a swatch of the block's own ...
    ParamID blockColor;  // ... parameter
    int spinner;         // a spinner of the block's ...
    ParamID blockFloat;  // ... parameter
};

const RolloutCase kRollouts[] = {
    {"Lambert", GetLambertDesc, GetShdDlgProc(), 1046, 0, 0, 1041, lmb_ambient_color, 1045, lmb_Kd},
    {"Glow Worm", GetGlowWormDesc, GetGlowWormShdDlgProc(), 1054, 0, 0, 1038, gw_incandescence_color, 1040,
     gw_glow_level},
    {"Ghost", GetGhostDesc, GetGhostShdDlgProc(), 1056, 0, 0, 1020, gh_ambient_color, 1005, gh_illum_effect},
    {"Oren-Nayar", GetOrenNayarDesc, GetONBShdDlgProc(), 1053, 1027, 1015, 1020, on_reflect_color, 1052,
     on_roughness},
    {"Velvet", GetVelvetDesc, GetVelvetShdDlgProc(), 1055, 1141, 1026, 1007, vel_sheen_color, 1018, vel_Ks},
};

// A shader's rollout in a material editor, the shader belonging to the test material. One editor
// on screen serves every test (Wine takes seconds to take a visible window down).
class RolloutTest : public ShaderLibTest {
protected:
    static TestMtlEditor& Editor() {
        static TestMtlEditor* editor = [] {
            auto* e = new TestMtlEditor;
            ShowWindow(e->GetHWnd(), SW_SHOWNA);
            return e;
        }();
        return *editor;
    }
    void Open(const RolloutCase& c) {
        Close();
        mtl = new ShaderTestMtl;
        mtl->cs = Color(0.8f, 0.4f, 0.2f);
        mtl->os = Color(0.2f, 0.6f, 1.0f);
        mtl->csKeys = {0};
        mtl->editor = Editor().GetHWnd();
        shader = Make<LibBaseShader>(c.desc());
        mtl->SetBaseShader(shader);
        dlg = shader->CreateParamDlgs(Editor().GetHWnd(), Editor().Params());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 1);
        rollout = dlg->GetMap(0)->GetHWnd();
        ASSERT_NE(rollout, nullptr);
        PumpMessages();
    }
    void Close() {
        if (dlg) dlg->DeleteThis();
        if (mtl) mtl->DeleteMe();
        dlg = nullptr;
        mtl = nullptr;
        shader = nullptr;
        PumpMessages();
    }
    void TearDown() override {
        Close();
        ShaderLibTest::TearDown();
    }
    HWND Item(int id) const { return GetDlgItem(rollout, id); }

    ShaderTestMtl* mtl = nullptr;
    LibBaseShader* shader = nullptr;
    IAutoMParamDlg* dlg = nullptr;
    HWND rollout = nullptr;
};

TEST_F(RolloutTest, EachRolloutShowsTheMaterialsSwatches) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        EXPECT_EQ(dlg->GetMap(0)->GetUserDlgProc(), c.proc);
        EXPECT_EQ(shader->rolloutWindow, rollout);
        EXPECT_EQ(SwatchColor(Item(c.cs)), RGB(204, 102, 51));
        EXPECT_EQ(SwatchCaption(Item(c.cs)), "Diffuse (Cs)");
        EXPECT_TRUE(SwatchKeyBrackets(Item(c.cs))) << "Cs has a key at time 0";
        if (c.os) {
            EXPECT_EQ(SwatchColor(Item(c.os)), RGB(51, 153, 255));
            EXPECT_EQ(SwatchCaption(Item(c.os)), "Opacity (Os)");
            EXPECT_EQ(TextOf(Item(c.osLabel)), "Opacity");
            EXPECT_FALSE(SwatchKeyBrackets(Item(c.os)));
        }
    }
}

TEST_F(RolloutTest, AColourPickedInTheMaterialsSwatchesIsTheMaterials) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        mtl->osKeys = {0};
        mtl->setTimes.clear();
        Pick(Item(c.cs), RGB(255, 0, 153));
        ExpectColor(Color(1.0f, 0.0f, 153 / 255.0f), mtl->cs, "the material's Cs");
        if (c.os) {
            Pick(Item(c.os), RGB(51, 102, 0));
            ExpectColor(Color(0.2f, 0.4f, 0.0f), mtl->os, "the material's Os");
            EXPECT_TRUE(SwatchKeyBrackets(Item(c.os))) << "refreshed after the change";
        }
        EXPECT_EQ(mtl->setTimes, std::vector<TimeValue>(c.os ? 2 : 1, 0)) << "at the rollout's time";
    }
}

TEST_F(RolloutTest, AColourChangeOfAnyOtherControlLeavesTheMaterialAlone) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        mtl->setTimes.clear();
        Pick(Item(c.blockSwatch), RGB(0, 255, 0));
        ExpectColor(Color(0.0f, 1.0f, 0.0f), shader->GetParamBlock(0)->GetColor(c.blockColor), "the block's");
        // The same message again, sent straight to the rollout as from that control.
        SendMessageA(rollout, CC_COLOR_CHANGE, MAKEWPARAM(c.blockSwatch, TRUE), LPARAM(Item(c.blockSwatch)));
        EXPECT_TRUE(mtl->setTimes.empty());
        ExpectColor(Color(0.8f, 0.4f, 0.2f), mtl->cs, "Cs unchanged");
        ExpectColor(Color(0.2f, 0.6f, 1.0f), mtl->os, "Os unchanged");
    }
}

TEST_F(RolloutTest, ASpinnerEditReachesTheBlock) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        ISpinnerControl* spin = GetISpinner(Item(c.spinner));
        ASSERT_NE(spin, nullptr);
        spin->SetValue(0.75f, TRUE);
        ReleaseISpinner(spin);
        EXPECT_FLOAT_EQ(shader->GetParamBlock(0)->GetFloat(c.blockFloat), 0.75f);
    }
}

TEST_F(RolloutTest, TheOpacitySwatchFollowsUseOsAsTransparency) {
    for (const RolloutCase& c : kRollouts) {
        if (!c.os) continue;
        SCOPED_TRACE(c.name);
        Open(c);
        struct Case {
            int useOsAsTx;
            const char* label;
            const char* caption;
        };
        for (const Case& u :
             {Case{1, "Transparency", "Transparency (Tx)"}, Case{0, "Opacity", "Opacity (Os)"}}) {
            mtl->useOsAsTx = u.useOsAsTx;
            mtl->os = Color(0.2f, 0.4f, 0.6f);
            shader->UpdateOsSwatch();
            EXPECT_EQ(TextOf(Item(c.osLabel)), u.label);
            EXPECT_EQ(SwatchCaption(Item(c.os)), u.caption);
            EXPECT_EQ(SwatchColor(Item(c.os)), RGB(51, 102, 153));
        }
        mtl->cs = Color(1.0f, 0.0f, 0.0f);
        shader->UpdateCsSwatch();
        EXPECT_EQ(SwatchColor(Item(c.cs)), RGB(255, 0, 0));
    }
}

TEST_F(RolloutTest, AnUpdateRedrawsAtTheEditorsTime) {
    Open(kRollouts[0]);
    mtl->cs = Color(0.0f, 0.0f, 1.0f);
    dlg->SetTime(1600);
    EXPECT_EQ(shader->dialogTime, 1600);
    EXPECT_EQ(SwatchColor(Item(kRollouts[0].cs)), RGB(0, 0, 255));
    EXPECT_FALSE(SwatchKeyBrackets(Item(kRollouts[0].cs))) << "no key at 1600";
    dlg->SetTime(0);
}

TEST_F(RolloutTest, AClosedRolloutLeavesTheShaderWithoutWindow) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        dlg->DeleteThis();
        dlg = nullptr;
        EXPECT_EQ(shader->rolloutWindow, nullptr);
        shader->UpdateCsSwatch(); // nothing to draw into
        shader->UpdateOsSwatch();
    }
}

// The shader goes while its rollout is open; the rollout's refresh and closing reach no shader.
TEST_F(RolloutTest, AShaderDeletedWhileItsRolloutIsOpenIsNotTouched) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        mtl->SetBaseShader(nullptr); // the last reference: the shader and its block go
        shader = nullptr;
        auto* proc = static_cast<LibShaderDlgProc*>(c.proc);
        dlg->SetTime(1600); // another time: the procedure's update runs
        EXPECT_EQ(proc->shader, nullptr);
        dlg->SetTime(0);
        dlg->DeleteThis();
        dlg = nullptr;
        EXPECT_EQ(proc->rollout, nullptr);
    }
}

} // namespace
