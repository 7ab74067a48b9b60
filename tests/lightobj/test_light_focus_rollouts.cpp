// The focus and surface rollouts of the light while it is edited in the command panel: their
// enabling, labels and lists by light state, the spinner limits of the three focus pairs, the
// curve editors of the five curve rollouts and the explanations of a forced focus.
#include <cmath>
#include "host/custcont.h"
#include "host/testing/lightcone.h"
#include "host/testing/msgbox.h"
#include "host/testing/shadowtype.h"
#include "light/olight_dlgprocs.h"
#include "light/resource.h"
#include "light/rollout_ids.h"
#include "light_edit_fixture.h"
#include "tests/light/canvas.h"

namespace {

class FocusRolloutTest : public LightRolloutEditTest {};

// One open rollout is carried through all the states without reopening, so each row sets type,
// projector, focus and curve type again and inherits nothing from the row before. The controls are
// active when focus is on or forced. Of these rows only the directional light with a projector and
// focus off is forced; the omni with a projector is not.
TEST_F(FocusRolloutTest, TheFocusRolloutFollowsTypeProjectorSwitchAndCurveType) {
    struct Case {
        const char* what;
        int type;
        BOOL projector, focus;
        int curveType;
        bool active, custom, forced;
    };
    const Case cases[] = {
        {"spot, focus off", light_spot, FALSE, FALSE, 1, false, false, false},
        {"spot, focus on, custom", light_spot, TRUE, TRUE, 2, true, true, false},
        {"omni with projector: never forced", light_omni, TRUE, FALSE, 0, false, false, false},
        {"directional, projector, focus off", light_directional, TRUE, FALSE, 1, true, false, true},
        {"directional, projector, focus on", light_directional, TRUE, TRUE, 2, true, true, false},
        {"directional, no projector, focus off", light_directional, FALSE, FALSE, 2, false, true, false},
    };
    // Set before Begin so that the selection checked below, before the loop changes it, has a
    // known value of 0.
    Set(blk_focus, fo_focus_type, 0);
    Begin(light);
    HWND dlg = Dlg(blk_focus);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Items(dlg, IDC_FOCUS_TYPE), std::vector<std::string>({"Linear", "Cubic Spline", "Custom"}));
    EXPECT_EQ(Selected(dlg, IDC_FOCUS_TYPE), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        light->SetLightType(c.type, 0);
        Set(blk_common_color, cc_projector_on, c.projector);
        Set(blk_focus, fo_focus_on, c.focus);
        Set(blk_focus, fo_focus_type, c.curveType);
        // These controls follow the active state alone. The curve button is in this list for its
        // enabling, while its visibility is checked apart: in the last row curve type 2 keeps it
        // shown though it is disabled.
        for (int id : {IDC_FOCUS_TYPE, 1073, 1024, 1026, IDC_FOCUS_CURVE_EDIT, IDC_FOCUS_HOTSPOT_LABEL,
                       IDC_FOCUS_FALLOFF_LABEL})
            EXPECT_EQ(Enabled(dlg, id), c.active) << id;
        EXPECT_EQ(Shown(dlg, IDC_FOCUS_CURVE_EDIT), c.custom);
        EXPECT_EQ(Shown(dlg, IDC_FOCUS_CURVE_PREVIEW), c.custom);
        // A forced focus shows in the label of the switch and in the question mark button. The
        // stored focus parameter is still FALSE in that row, so the label cannot be derived from
        // it alone.
        EXPECT_EQ(Text(dlg, IDC_FOCUS_ON), c.forced ? "<Forced Focus>" : "Focus ON");
        EXPECT_EQ(Shown(dlg, IDC_FORCED_FOCUS_HELP), c.forced);
        // The focus switch stays the user's in every state.
        EXPECT_TRUE(Enabled(dlg, IDC_FOCUS_ON));
    }
}

// A spinner's limits, found by asking it for values beyond them.
float Clamped(HWND dlg, int spinner, float value) {
    ISpinnerControl* spin = GetISpinner(GetDlgItem(dlg, spinner));
    // NaN compares unequal to every number, so a missing spinner fails the caller's EXPECT_EQ
    // instead of crashing here or passing as some limit.
    if (!spin) return NAN;
    // FALSE suppresses the change notice, so probing the spinner does not write the absurd value
    // into the light's parameters. The value read back is what the limits left of it.
    spin->SetValue(value, FALSE);
    float got = spin->GetFVal();
    ReleaseISpinner(spin);
    return got;
}

// The constraint of 2 is the gap the focus pair must keep. For a spot the first spinner ends at
// 180 - 2 = 178 and the second starts at 0 + 2 = 2. The photon and shadow pairs keep the full
// range of 0 to 180 on both spinners.
TEST_F(FocusRolloutTest, SpinnerLimitsFollowTheLightConeConstraintAndTheType) {
    SetLightConeConstraint(2.0f);
    light->SetLightType(light_spot, 0);
    Begin(light);
    HWND focus = Dlg(blk_focus), shadow = Dlg(blk_shadow), photon = Dlg(blk_common_photon);
    ASSERT_TRUE(focus && shadow && photon);
    struct Limit {
        HWND dlg;
        int spinner;
        float low, high;
    };
    // Each spinner is probed from both sides. The argument has to exceed every upper limit in the
    // list, and -5 lies below every lower one; a value inside the range would come back unchanged
    // and prove nothing.
    auto Check = [](const std::vector<Limit>& limits, float beyond) {
        for (const Limit& l : limits) {
            SCOPED_TRACE(l.spinner);
            EXPECT_EQ(Clamped(l.dlg, l.spinner, beyond), l.high);
            EXPECT_EQ(Clamped(l.dlg, l.spinner, -5.0f), l.low);
        }
    };
    Check({{focus, 1025, 0.0f, 178.0f},
           {focus, 1027, 2.0f, 180.0f},
           {photon, 1143, 0.0f, 180.0f},
           {photon, 1144, 0.0f, 180.0f},
           {shadow, 1167, 0.0f, 180.0f},
           {shadow, 1168, 0.0f, 180.0f}},
          1000.0f);
    // The type change sets the limits of the open rollouts again.
    light->SetLightType(light_directional, 0);
    // A directional light's upper limit is 1e14 instead of an angle, so the probe grows to 1e20.
    // The lower limit of 2 on the second focus spinner remains, and the first spinner's upper
    // limit is no longer reduced by the gap.
    Check({{focus, 1025, 0.0f, 1e14f},
           {focus, 1027, 2.0f, 1e14f},
           {photon, 1143, 0.0f, 1e14f},
           {photon, 1144, 0.0f, 1e14f},
           {shadow, 1167, 0.0f, 1e14f},
           {shadow, 1168, 0.0f, 1e14f}},
          1e20f);
}

// Each row goes through the same life cycle: no curve at first, one made by the first click, the
// same one kept by the second. All five editors stay open until End, which has to close them
// together.
TEST_F(FocusRolloutTest, EachCurveEditorMakesItsCurveOnceRepaintsItsPreviewAndClosesWithItsRollout) {
    struct Case {
        OLightBlockID block;
        OLight_DlgProcBase* proc;
        int button, preview, ref;
        const char* title;
    };
    const Case cases[] = {
        {blk_atten, &theAttenParamsDlgProc, IDC_ATTEN_CURVE_EDIT, IDC_ATTEN_CURVE_PREVIEW, ref_atten_curve,
         "Attenuation Curve"},
        {blk_focus, &theFocusParamsDlgProc, IDC_FOCUS_CURVE_EDIT, IDC_FOCUS_CURVE_PREVIEW, ref_focus_curve,
         "Focus Falloff Curve"},
        {blk_surfaces, &theSurfaceParamsDlgProc, IDC_DIFFUSE_CURVE_EDIT, IDC_DIFFUSE_CURVE_PREVIEW,
         ref_diffuse_curve, "Diffuse Curve"},
        {blk_common_photon, &theComPhotonParamsDlgProc, IDC_PHOTON_CURVE_EDIT, IDC_PHOTON_CURVE_PREVIEW,
         ref_photon_focus_curve, "Photon Focus Curve"},
        {blk_shadow, &theShadowParamsDlgProc, IDC_SHADOW_CURVE_EDIT, IDC_SHADOW_CURVE_PREVIEW,
         ref_shadow_focus_curve, "Shadow Focus Curve"},
    };
    Begin(light);
    // Collected so that the windows can be checked after End, when the dialogs are gone. The
    // curves are references of the light, so closing the rollouts must not remove them.
    std::vector<ICurveCtl*> curves;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        HWND dlg = Dlg(c.block);
        ASSERT_TRUE(dlg);
        // The reference has to be empty here, or the click below would not show that the button
        // makes the curve.
        EXPECT_FALSE(light->GetReference(c.ref));
        Click(dlg, c.button);
        // The cast gives null both for an empty reference and for an object of another class, and
        // the assertion then stops before the pointer is used.
        auto* curve = dynamic_cast<ICurveCtl*>(light->GetReference(c.ref));
        ASSERT_TRUE(curve);
        EXPECT_STREQ(curve->GetTitle(), c.title);
        ASSERT_TRUE(curve->GetHWND());
        EXPECT_TRUE(IsWindowVisible(curve->GetHWND()));
        // The second click comes while the editor exists. The same pointer afterwards means that
        // the user's curve is not replaced by a fresh one.
        Click(dlg, c.button);
        EXPECT_EQ(light->GetReference(c.ref), curve);
        // The curve's change notices are answered: they repaint the preview.
        for (UINT notice : {0x2F71u, 0x2F74u}) EXPECT_EQ(c.proc->DlgProc(0, Map(c.block), dlg, notice, 0, 0), TRUE);
        // The next message number must stay unanswered, which shows that the procedure does not
        // simply return TRUE for whatever it gets.
        EXPECT_EQ(c.proc->DlgProc(0, Map(c.block), dlg, 0x2F75, 0, 0), FALSE);
        curves.push_back(curve);
    }
    End(light);
    // IsWindowVisible is false for a hidden window as well as for a destroyed one, so either way
    // of closing the editor satisfies this.
    for (ICurveCtl* curve : curves) EXPECT_FALSE(IsWindowVisible(curve->GetHWND()));
}

// The light is not put into a forced state first: the text must depend on the button clicked and
// not on the current settings. The strings are compared whole, including their blank lines.
TEST_F(FocusRolloutTest, EachQuestionMarkExplainsItsForcedFocusInABoxOfTheMainWindow) {
    struct Case {
        OLightBlockID block;
        const char* start;
    };
    const Case cases[] = {
        {blk_focus, "You've activated the projector map but the light has no focus region to determine the "
                    "projector map size. Therefore the focus is turned on forcefully to let you define the "
                    "projector map size. \n\nIllumination will not be restricted to this area (i.e. light will "
                    "overshoot)"},
        {blk_shadow, "You've activated the shadow maps but the light has no focus region to determine the area "
                     "for which the shadow map will be calculated. \n\nTherefore the private focusing is turned "
                     "on forcefully to let you define the shadowed region."},
        {blk_common_photon, "You've activated the photon maps but the light has no focus region to determine "
                            "that the photon emitting area. \n\nTherefore the private focusing is turned on "
                            "forcefully to let you define the the area on which the photons will be emitted."},
    };
    Begin(light);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // A new hook for each row keeps the call count at one per click. It has to be in place
        // with its answer before the click, since a real message box would wait for a user.
        MessageBoxHook boxes;
        boxes.Expect(IDOK);
        Click(Dlg(c.block), IDC_FORCED_FOCUS_HELP);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        const MessageBoxCall& box = boxes.Calls()[0];
        EXPECT_EQ(box.owner, GetCOREInterface()->GetMainWindow());
        EXPECT_EQ(box.caption, "Forced Focus Explanation");
        EXPECT_EQ(box.text, c.start);
        // The mask leaves only the icon bits, so the choice of buttons is not tested here.
        EXPECT_EQ(box.flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    }
}

// The surface rollout.
TEST_F(FocusRolloutTest, TheSurfaceRolloutEnablesTheTransitionStepByStep) {
    // The first five flags are settings and the other seven are the expected enabling. Ambient
    // only disables everything listed, even with all settings on. Otherwise the group needs
    // diffuse, the two steps also need the curve to be off, and each level needs its own step. The
    // curve button needs the group and the curve switch.
    struct Case {
        const char* what;
        BOOL ambient, diffuse, curve, contrast, soft;
        bool switches, group, steps, contrastLevel, softLevel, curveSwitch, curveButton;
    };
    const Case cases[] = {
        {"ambient only", TRUE, TRUE, TRUE, TRUE, TRUE, false, false, false, false, false, false, false},
        {"diffuse off", FALSE, FALSE, FALSE, TRUE, TRUE, true, false, false, false, false, false, false},
        {"diffuse, both steps", FALSE, TRUE, FALSE, TRUE, TRUE, true, true, true, true, true, true, false},
        {"diffuse, contrast only", FALSE, TRUE, FALSE, TRUE, FALSE, true, true, true, true, false, true, false},
        {"diffuse with curve", FALSE, TRUE, TRUE, TRUE, TRUE, true, true, false, false, false, true, true},
    };
    Begin(light);
    HWND dlg = Dlg(blk_surfaces);
    ASSERT_TRUE(dlg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All five settings are written for every row, because the rollout stays open and would
        // otherwise keep values from the row before.
        Set(blk_surfaces, sf_ambient_only_on, c.ambient);
        Set(blk_surfaces, sf_affect_diffuse_on, c.diffuse);
        Set(blk_surfaces, sf_diffuse_curve_on, c.curve);
        Set(blk_surfaces, sf_diffuse_contrast_on, c.contrast);
        Set(blk_surfaces, sf_diffuse_softness_on, c.soft);
        EXPECT_EQ(Enabled(dlg, 1041), c.switches);
        EXPECT_EQ(Enabled(dlg, 1044), c.switches);
        EXPECT_EQ(Enabled(dlg, IDC_DIFFUSE_TRANSITION), c.group);
        EXPECT_EQ(Enabled(dlg, 1153), c.steps);
        EXPECT_EQ(Enabled(dlg, 1154), c.steps);
        EXPECT_EQ(Enabled(dlg, 1191), c.contrastLevel);
        EXPECT_EQ(Enabled(dlg, 1072), c.softLevel);
        EXPECT_EQ(Enabled(dlg, 1155), c.curveSwitch);
        EXPECT_EQ(Enabled(dlg, IDC_DIFFUSE_CURVE_EDIT), c.curveButton);
        EXPECT_TRUE(Enabled(dlg, 1182));
    }
}

TEST(DiffuseTransitionPreview, ShapesTheTransitionByItsSwitches) {
    struct Case {
        const char* what;
        BOOL curve, soft, contrast;
        float softness, contrastLevel, x, expected, tolerance;
    };
    // Full softness at 0.5 gives 0.25 * 1.5 = 0.375, and half softness lies midway between that
    // and 0.5, at 0.4375. Full contrast lifts the midpoint to g, about 0.990. With the curve on,
    // both steps are ignored and x comes back exactly, hence the zero tolerance.
    const Case cases[] = {
        {"both off", FALSE, FALSE, FALSE, 100.0f, 100.0f, 0.3f, 0.3f, 1e-6f},
        {"contrast 0 is the identity", FALSE, FALSE, TRUE, 0.0f, 0.0f, 0.3f, 0.3f, 1e-6f},
        {"softness 100: x^2 (2 - x)", FALSE, TRUE, FALSE, 100.0f, 0.0f, 0.5f, 0.375f, 1e-6f},
        {"softness 100 at 0.8", FALSE, TRUE, FALSE, 100.0f, 0.0f, 0.8f, 0.768f, 1e-6f},
        {"softness 50 mixes half", FALSE, TRUE, FALSE, 50.0f, 0.0f, 0.5f, 0.4375f, 1e-6f},
        {"contrast 100 at 0.5", FALSE, FALSE, TRUE, 0.0f, 100.0f, 0.5f, 0.990f, 1e-3f},
        {"the curve is used instead", TRUE, TRUE, TRUE, 100.0f, 100.0f, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiffuseTransitionSettings s;
        s.curveOn = c.curve;
        s.softnessOn = c.soft;
        s.contrastOn = c.contrast;
        s.k = c.softness * 0.01f;
        // Contrast 0 to 100 maps to g from 0.5 to about 0.990, so the division by g below is
        // defined. At contrast 0, g = 0.5 gives a = 0 and b = 1, the values for which the
        // transition must be the identity.
        s.g = c.contrastLevel / 204.0f + 0.5f;
        s.a = 2.0f - 1.0f / s.g;
        s.b = 1.0f - s.a;
        EXPECT_NEAR(DiffuseTransitionPreview(c.x, reinterpret_cast<long>(&s)), c.expected, c.tolerance);
    }
    // Without settings the input passes through unchanged.
    EXPECT_EQ(DiffuseTransitionPreview(0.25f, 0), 0.25f);
}

// The levels are converted even where their step is off: contrast 51 gives g = 51 / 204 + 0.5 =
// 0.75, a = 2/3 and b = 1/3 while contrastOn is false.
TEST_F(FocusRolloutTest, TheTransitionSettingsComeFromTheBlockAtEachPaint) {
    Set(blk_surfaces, sf_diffuse_softness_on, TRUE);
    Set(blk_surfaces, sf_diffuse_softness_level, 25.0f);
    Set(blk_surfaces, sf_diffuse_contrast_level, 51.0f);
    DiffuseTransitionSettings s = DiffuseTransitionSettings::FromBlock(light->Block(blk_surfaces), 0);
    EXPECT_TRUE(s.softnessOn);
    EXPECT_FALSE(s.contrastOn);
    EXPECT_FALSE(s.curveOn);
    EXPECT_FLOAT_EQ(s.k, 0.25f);
    EXPECT_FLOAT_EQ(s.g, 0.75f);
    EXPECT_FLOAT_EQ(s.a, 2.0f - 1.0f / 0.75f);
    EXPECT_FLOAT_EQ(s.b, 1.0f / 0.75f - 1.0f);

    // The preview paints the computed transition: with a steep contrast its middle is nearly white,
    // without any step it is mid grey.
    Begin(light);
    HWND dlg = Dlg(blk_surfaces);
    // The paint message goes straight to the dialog procedure, with a small canvas in place of the
    // control. Column 32 of 64 stands for x = 0.5, and one colour channel is enough because the
    // picture is grey.
    auto Middle = [&]() {
        Canvas canvas(64, 8);
        theSurfaceParamsDlgProc.DlgProc(0, Map(blk_surfaces), dlg, WM_DRAWITEM, 0,
                                        reinterpret_cast<LPARAM>(&canvas.item));
        return canvas.Pixel(32, 4) & 0xff;
    };
    // Softness was switched on above and would darken the middle, so it goes off before the plain
    // picture is taken.
    Set(blk_surfaces, sf_diffuse_softness_on, FALSE);
    uint32_t plain = Middle();
    Set(blk_surfaces, sf_diffuse_contrast_on, TRUE);
    Set(blk_surfaces, sf_diffuse_contrast_level, 100.0f);
    uint32_t steep = Middle();
    // An unchanged 0.5 is about 128 of 255, with some room for rounding. Full contrast gives about
    // 0.990 * 255 = 252, well above 240.
    EXPECT_NEAR(double(plain), 128.0, 6.0);
    EXPECT_GT(steep, 240u);
    // Painting must not create the curve as a side effect; that is left to the curve button.
    EXPECT_FALSE(light->GetReference(ref_diffuse_curve));
}

} // namespace
