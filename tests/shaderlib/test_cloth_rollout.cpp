// Cloth's rollouts made from the module's templates in a material editor, driven by the messages
// their controls send: the material's Cs swatch, the five switches as highlighted check buttons,
// and the controls each switch enables, after clicks on the buttons and after a refresh.
#include "fixtures.h"
#include "host/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "host/uicolors.h"
#include "shaders/cloth.h"
#include "shaders/resource.h"
#include "tests/common/rollout_controls.h"
#include "tests/shaders/expect_color.h"

namespace {

// A switch's check button and the controls (one window of each parameter) that it enables.
struct SwitchRow {
    // Printed in failure messages and traces only; no lookup depends on it.
    const char* name;
    ParamID sw;
    // Each switch's own button is also listed in kFree, so it must keep taking input while the
    // switch is off; otherwise the user could not turn it on again.
    int button;
    std::vector<int> controls;
};

// ExpectEnabling and the click test both walk this table, so a control added to a switch's group
// is covered by adding its id here.
const SwitchRow kSwitches[] = {
    {"sheen", cloth_sheen_on, IDC_CLOTH_SHEEN_ON,
     {IDC_CLOTH_SHEEN, IDC_CLOTH_BACKSCATTER_SPIN, IDC_CLOTH_EDGINESS_SPIN, IDC_CLOTH_SHEEN_ROUGHNESS_SPIN,
      IDC_CLOTH_SHEEN_LEVEL_SPIN}},
    {"scattering", cloth_illum_scatter_on, IDC_CLOTH_SCATTER_ON,
     {IDC_CLOTH_SCATTER_BAKE, IDC_CLOTH_FABRIC_SPIN, IDC_CLOTH_SCATTER_SPIN, IDC_CLOTH_RADIUS_SPIN,
      IDC_CLOTH_MIN_SPIN, IDC_CLOTH_MAX_SPIN, IDC_CLOTH_ERROR_SPIN, IDC_CLOTH_SKYLIGHT_SPIN,
      IDC_CLOTH_PROBES_SPIN}},
    {"translucency", cloth_translucency_on, IDC_CLOTH_TRANS_ON,
     {IDC_CLOTH_TRANS_BAKE, IDC_CLOTH_TRANS_INTENSITY_SPIN, IDC_CLOTH_TRANS_DEPTH_SPIN,
      IDC_CLOTH_TRANS_MIN_SPIN, IDC_CLOTH_TRANS_MAX_SPIN, IDC_CLOTH_TRANS_ERROR_SPIN}},
};
// Controls no switch governs.
const int kFree[] = {IDC_CLOTH_CS, IDC_CLOTH_AMBIENT, IDC_CLOTH_KD_SPIN, IDC_CLOTH_KA_SPIN,
                     IDC_CLOTH_ROUGHNESS_SPIN, IDC_CLOTH_BLEED, IDC_CLOTH_SHEEN_ON, IDC_CLOTH_SCATTER_ON,
                     IDC_CLOTH_TRANS_ON};

// Whether a host control of the rollout takes input.
bool Enabled(HWND control) {
    // The custom control getters return null for a window of another class, so they are tried in
    // turn. The state is copied to a local because each interface obtained must be released before
    // returning.
    if (ISpinnerControl* s = GetISpinner(control)) {
        bool on = s->IsEnabled() != FALSE;
        ReleaseISpinner(s);
        return on;
    }
    if (IColorSwatch* s = GetIColorSwatch(control)) {
        bool on = s->IsEnabled() != FALSE;
        ReleaseIColorSwatch(s);
        return on;
    }
    if (ICustButton* b = GetICustButton(control)) {
        bool on = b->IsEnabled() != FALSE;
        ReleaseICustButton(b);
        return on;
    }
    // Reached by plain windows, which have no custom interface and carry their state in the window
    // itself.
    return IsWindowEnabled(control) != FALSE;
}

// Sends press and release at the same point inside the button, which makes a full click, then
// pumps messages so that the checks that follow see the rollout's response.
void Click(HWND button) {
    SendMouse(button, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, 3, 3);
    PumpMessages();
}

class ClothRolloutTest : public ShaderLibTest {
protected:
    void SetUp() override {
        ShaderLibTest::SetUp();
        mtl = new ShaderTestMtl;
        // Set before the dialogs are created, so the swatch has this colour to show when the
        // rollout opens.
        mtl->cs = Color(0.8f, 0.4f, 0.2f);
        mtl->editor = SharedMtlEditor().GetHWnd();
        cloth = Make<OtCloth>(GetOtClothDesc());
        mtl->SetBaseShader(cloth);
        dlg = cloth->CreateParamDlgs(SharedMtlEditor().GetHWnd(), SharedMtlEditor().Params());
        // A failed assertion here skips the test body but TearDown still runs, which is why it
        // checks dlg for null.
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 2);
        rollout = dlg->GetMap(0)->GetHWnd();
        PumpMessages();
    }
    void TearDown() override {
        // The dialogs go first, while the material and shader they show still exist.
        if (dlg) dlg->DeleteThis();
        mtl->DeleteMe();
        PumpMessages();
        ShaderLibTest::TearDown();
    }
    // Searches only the main rollout, map 0; controls of the pattern rollout are not found through
    // it.
    HWND Item(int id) const { return GetDlgItem(rollout, id); }
    IParamBlock2* Block() { return cloth->GetParamBlock(cloth_pb1); }
    // Every switch's controls follow its value in the block.
    void ExpectEnabling(const char* when) {
        SCOPED_TRACE(when);
        for (const SwitchRow& s : kSwitches) {
            // The expected state is read from the block, not fixed in the test, so the same check
            // serves any combination of switches. An off switch must have its whole group
            // disabled, not just part of it.
            bool on = Block()->GetInt(s.sw) != 0;
            for (int id : s.controls)
                EXPECT_EQ(on, Enabled(Item(id))) << s.name << ": control " << id;
        }
        for (int id : kFree)
            EXPECT_TRUE(Enabled(Item(id))) << "control " << id;
    }

    ShaderTestMtl* mtl = nullptr;
    // Not deleted by the fixture: the material holds it as its base shader.
    OtCloth* cloth = nullptr;
    IAutoMParamDlg* dlg = nullptr;
    HWND rollout = nullptr;
};

TEST_F(ClothRolloutTest, TheMainRolloutHasTheProcedureAndTheMaterialsSwatch) {
    EXPECT_EQ(dlg->GetMap(0)->GetUserDlgProc(), GetClothShdDlgProc());
    EXPECT_EQ(dlg->GetMap(1)->GetUserDlgProc(), nullptr) << "the pattern rollout has none";
    EXPECT_NE(dlg->GetMap(1)->GetHWnd(), nullptr);
    EXPECT_EQ(cloth->rolloutWindow, rollout);
    // Components scale by 255: 0.8 gives 204, 0.4 gives 102 and 0.2 gives 51.
    EXPECT_EQ(SwatchColor(Item(IDC_CLOTH_CS)), RGB(204, 102, 51));
    EXPECT_EQ(SwatchCaption(Item(IDC_CLOTH_CS)), "Diffuse (Cs)");
    IColorSwatch* swatch = GetIColorSwatch(Item(IDC_CLOTH_CS));
    ASSERT_NE(swatch, nullptr);
    // TRUE makes the swatch notify its rollout, as a user's pick would; the colour reaches the
    // material by that route. Here 51 / 255 comes back as 0.2.
    swatch->SetColor(RGB(0, 51, 255), TRUE);
    ReleaseIColorSwatch(swatch);
    ExpectColor(Color(0.0f, 0.2f, 1.0f), mtl->cs, "the material's Cs");
}

TEST_F(ClothRolloutTest, TheSwitchesAreHighlightedCheckButtons) {
    const COLORREF highlight = GetColorManager()->GetColor(38);
    for (int id : {IDC_CLOTH_SHEEN_ON, IDC_CLOTH_SCATTER_ON, IDC_CLOTH_SCATTER_BAKE, IDC_CLOTH_TRANS_ON,
                   IDC_CLOTH_TRANS_BAKE}) {
        ICustButton* b = GetICustButton(Item(id));
        // Stops the test before a null button is used below.
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(highlight, b->GetHighlightColor()) << id;
        ReleaseICustButton(b);
    }
    ICustButton* bake = GetICustButton(Item(IDC_CLOTH_SCATTER_BAKE));
    EXPECT_TRUE(bake->IsChecked()) << "illum_bake_on is on";
    // The click can work only because scattering is on as opened; this button belongs to that
    // switch's group.
    Click(Item(IDC_CLOTH_SCATTER_BAKE));
    EXPECT_FALSE(bake->IsChecked());
    EXPECT_EQ(0, Block()->GetInt(cloth_illum_bake_on));
    ReleaseICustButton(bake);
}

TEST_F(ClothRolloutTest, EachSwitchEnablesItsControls) {
    ExpectEnabling("as opened: sheen and scattering on, translucency off");
    for (const SwitchRow& s : kSwitches) {
        SCOPED_TRACE(s.name);
        int before = Block()->GetInt(s.sw);
        Click(Item(s.button));
        // Compared with the earlier value, not a constant, since translucency starts off and the
        // other two start on.
        EXPECT_NE(before, Block()->GetInt(s.sw)) << "the click toggles the switch";
        ExpectEnabling("after a click");
        // Toggles the switch back, so the next row starts from the state the rollout opened in.
        Click(Item(s.button));
        ExpectEnabling("after a second click");
    }
}

TEST_F(ClothRolloutTest, ARefreshEnablesFromTheSwitchesAtTheRolloutsTime) {
    // The second argument is the time, the third the value. Writing to the block bypasses the
    // buttons, so after the reload sheen's five controls must be disabled and translucency's six
    // enabled, with scattering's nine unchanged.
    Block()->SetValue(cloth_sheen_on, 0, FALSE);
    Block()->SetValue(cloth_translucency_on, 0, TRUE);
    dlg->ReloadDialog();
    ExpectEnabling("after a reload");
    Block()->SetValue(cloth_illum_scatter_on, 0, FALSE);
    // Moving to a different time makes the rollout update, this time without a reload, and it must
    // pick up scattering being off.
    dlg->SetTime(160);
    ExpectEnabling("at another time");
    dlg->SetTime(0);
}

} // namespace
