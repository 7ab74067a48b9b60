// The chrome rollout made from its template in a material editor and driven by messages: the
// lists, the enabling rules, the decay curve with its button and preview, the include/exclude
// button and the material's reset; the highlight rollout's SetThing; and the block's accessor.
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/iparamm2.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "host/testing/uvgen.h"
#include "host/uvgen.h"
#include "materials/special/chrome/chromemtl_dlg.h"
#include "materials/special/chrome/resource.h"

namespace {

typedef std::vector<std::string> Lines;

// A map with the host's standard coordinate generator.
class UVGenMap : public ChromeTestMap {
public:
    // The generator is a member of the map, so the returned pointer is good for as long as the map
    // lives.
    UVGen* GetTheUVGen() override { return &uv; }
    StdUVGen uv;
};

// Tests set block values first, call Open, then work the controls through Pick and Click, which
// send what a user's action would send. Only tests that call Open have a dialog; the handles below
// are null until then.
class ChromeRollouts : public ChromeFixture {
protected:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    // The ASSERT macros return from Open alone, so a failed opening is recorded as a failure but
    // does not by itself end the calling test. The queue is pumped last so that posted refreshes
    // are done before a test looks at a control.
    void Open() {
        dlg = dynamic_cast<IAutoMParamDlg*>(mtl->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 3);
        map = dlg->GetMap(0);
        rollout = map->GetHWnd();
        ASSERT_NE(rollout, nullptr);
        PumpMessages();
    }
    // The dialog was made by the material, so it goes before the base fixture's teardown. The
    // pointer is null when the test never opened a rollout or has already deleted it.
    void TearDown() override {
        if (dlg) dlg->DeleteThis();
        PumpMessages();
        ChromeFixture::TearDown();
    }
    Lines Items(int id) {
        Lines items;
        HWND combo = GetDlgItem(rollout, id);
        for (int i = 0; i < int(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
            // CB_GETLBTEXT takes no buffer size, so a list entry must fit in 63 characters and its
            // terminator.
            char text[64] = "";
            SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    int Selected(int id) { return int(SendMessageA(GetDlgItem(rollout, id), CB_GETCURSEL, 0, 0)); }
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // cause is sent by hand after the selection is in place.
    void Pick(int id, int i) {
        HWND combo = GetDlgItem(rollout, id);
        SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
        SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        PumpMessages();
    }
    // BM_SETCHECK sends no notification either. The check state is flipped first, because at
    // BN_CLICKED the button must already show its new state; a second Click on the same button
    // therefore undoes the first.
    void Click(int id) {
        HWND button = GetDlgItem(rollout, id);
        SendMessageA(button, BM_SETCHECK,
                     SendMessageA(button, BM_GETCHECK, 0, 0) ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        PumpMessages();
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(rollout, id)) != FALSE; }
    // The style bit is read instead of calling IsWindowVisible, which would also answer no
    // whenever a parent window is hidden.
    bool Shown(int id) { return (GetWindowLongA(GetDlgItem(rollout, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    // Held by the test until DeleteThis; null means there is nothing to delete.
    IAutoMParamDlg* dlg = nullptr;
    IParamMap2* map = nullptr;
    HWND rollout = nullptr;
};

// Controls that need both ray tracing and the gloss switch. IDC_GLOSS_ON is not among them, as it
// has to stay usable while gloss is off, and the error edit is tested apart because it also
// depends on adaptive sampling.
const int kGlossControls[] = {IDC_GLOSS_TYPE,        IDC_GLOSSINESS_EDIT,  IDC_GLOSS_RATE_EDIT,
                              IDC_FOCUS_MAP_ON,      IDC_FOCUS_AMT_EDIT,   IDC_FOCUS_MAP,
                              IDC_GLOSS_ADAPT_ON,    IDC_GLOSSINESS_LABEL, IDC_FOCUS_MAP_LABEL,
                              IDC_SAMPLE_RATE_LABEL, IDC_ADAPTIVE_LABEL};
// Controls that follow the decay switch. The curve button and its preview are left out, since the
// decay type decides whether they are shown.
const int kDecayControls[] = {IDC_DECAY_TYPE,       IDC_DECAY_TO_COLOR,    IDC_DECAY_START_EDIT,
                              IDC_DECAY_END_EDIT,   IDC_DECAY_COLOR,       IDC_DECAY_LEVEL_EDIT,
                              IDC_DECAY_TYPE_LABEL, IDC_DECAY_START_LABEL, IDC_DECAY_END_LABEL,
                              IDC_DECAY_FADE_LABEL};

TEST_F(ChromeRollouts, ListsComeFromTheStringTableAndShowTheBlocksChoices) {
    // The choices are stored before Open, so the selections checked below can only come from the
    // block being loaded into the lists.
    Chrome()->SetValue(gloss_type, 0, 0);
    Chrome()->SetValue(decay_type, 0, 1);
    Open();
    EXPECT_EQ(Items(IDC_REFLECTION_TYPE), (Lines{"Environment Mapped", "Ray Traced"}));
    EXPECT_EQ(Items(IDC_GLOSS_TYPE), (Lines{"Phong (0..Infinite)", "Angular (0...100)"}));
    EXPECT_EQ(Items(IDC_DECAY_TYPE), (Lines{"Linear", "Cubic", "Custom Curve"}));
    EXPECT_EQ(Selected(IDC_REFLECTION_TYPE), 1);
    EXPECT_EQ(Selected(IDC_GLOSS_TYPE), 0);
    EXPECT_EQ(Selected(IDC_DECAY_TYPE), 1);
    EXPECT_EQ(GetChromeParamsDlgProc()->mtl, mtl);
}

TEST_F(ChromeRollouts, EnvironmentMappingDisablesTheGlossControlsAndTheListButton) {
    // Gloss and decay are both switched on, so the reflection type alone can account for the
    // controls that go grey later.
    Chrome()->SetValue(gloss_on, 0, 1);
    Chrome()->SetValue(decay_on, 0, 1);
    Open();
    for (int id : kGlossControls)
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {IDC_GLOSS_ON, IDC_GLOSS_GROUP, IDC_EXCLUDE, IDC_DECAY_START_EDIT})
        EXPECT_TRUE(Enabled(id)) << id;
    Pick(IDC_REFLECTION_TYPE, 0);
    EXPECT_EQ(Chrome()->GetInt(reflection_type, 0), 0);
    for (int id : kGlossControls)
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {IDC_GLOSS_ON, IDC_GLOSS_GROUP, IDC_EXCLUDE, IDC_DECAY_START_EDIT, IDC_GLOSS_ERROR_EDIT})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(IDC_FILTER_AMT_EDIT)) << "the filter stays";
}

TEST_F(ChromeRollouts, SwitchesEnableTheirControls) {
    Open();
    for (int id : {IDC_ENV_COLOR, IDC_ENV_MAP, IDC_ENV_MAP_ON, IDC_ENV_AMT_EDIT})
        EXPECT_FALSE(Enabled(id)) << id;
    Click(IDC_LOCAL_ENV_ON);
    for (int id : {IDC_ENV_COLOR, IDC_ENV_MAP, IDC_ENV_MAP_ON, IDC_ENV_AMT_EDIT})
        EXPECT_TRUE(Enabled(id)) << id;

    for (int id : kGlossControls)
        EXPECT_FALSE(Enabled(id)) << id;
    Click(IDC_GLOSS_ON);
    for (int id : kGlossControls)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(IDC_GLOSS_ERROR_EDIT));
    EXPECT_TRUE(Enabled(IDC_MAX_ERROR_LABEL));
    // Adaptive sampling starts switched on, so this click turns it off, and the error controls go
    // grey although gloss itself is still on.
    Click(IDC_GLOSS_ADAPT_ON);
    EXPECT_FALSE(Enabled(IDC_GLOSS_ERROR_EDIT)) << "the error needs adaptive sampling";
    EXPECT_FALSE(Enabled(IDC_MAX_ERROR_LABEL));

    for (int id : kDecayControls)
        EXPECT_FALSE(Enabled(id)) << id;
    Click(IDC_DECAY_ON);
    for (int id : kDecayControls)
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(ChromeRollouts, TheCurveButtonAndPreviewShowOnlyForACustomCurve) {
    Chrome()->SetValue(decay_on, 0, 1);
    Open();
    EXPECT_FALSE(Shown(IDC_DECAY_CURVE_BUTTON));
    EXPECT_FALSE(Shown(IDC_DECAY_GRADIENT));
    // No curve exists while the type is another one; picking the custom curve below makes it
    // during the refresh.
    EXPECT_EQ(mtl->DecayCurve(), nullptr);
    Pick(IDC_DECAY_TYPE, kDecayCurve);
    EXPECT_TRUE(Shown(IDC_DECAY_CURVE_BUTTON));
    EXPECT_TRUE(Shown(IDC_DECAY_GRADIENT));
    EXPECT_TRUE(Enabled(IDC_DECAY_CURVE_BUTTON));
    ICurveCtl* curve = mtl->DecayCurve();
    ASSERT_NE(curve, nullptr) << "the refresh makes the custom curve";
    EXPECT_EQ(std::string(curve->GetTitle()), "Reflection Decay Curve");
    EXPECT_EQ(curve->GetResetType(), 4);
    EXPECT_EQ(mtl->GetReference(kDecayCurveRef), curve);
    // Decay was switched on before opening, so this click turns it off. Visibility follows the
    // type and enabling follows the switch, which gives a button that is shown but grey.
    Click(IDC_DECAY_ON);
    EXPECT_TRUE(Shown(IDC_DECAY_CURVE_BUTTON)) << "shown by the type";
    EXPECT_FALSE(Enabled(IDC_DECAY_CURVE_BUTTON)) << "enabled by the decay";
    Pick(IDC_DECAY_TYPE, kDecayCubic);
    EXPECT_FALSE(Shown(IDC_DECAY_CURVE_BUTTON));
    EXPECT_FALSE(Shown(IDC_DECAY_GRADIENT));
}

TEST_F(ChromeRollouts, TheCurveButtonMakesAndShowsTheCurveOnce) {
    Open();
    // The decay type is not the custom curve here and the button is hidden, but the command is
    // sent straight to the rollout, so the handler has to make the curve itself.
    SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(IDC_DECAY_CURVE_BUTTON, BN_CLICKED), 0);
    ICurveCtl* curve = mtl->DecayCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(IsWindowVisible(curve->GetHWND()));
    SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(IDC_DECAY_CURVE_BUTTON, BN_CLICKED), 0);
    EXPECT_EQ(mtl->DecayCurve(), curve) << "made once";
    // The curve control's own messages must be answered with TRUE, meaning handled.
    for (UINT msg :
         {WM_CURVE_SELECT, WM_CURVE_POINT_CHANGED, WM_CURVE_TANGENT_CHANGED, WM_CURVE_POINT_DELETED})
        EXPECT_EQ(GetChromeParamsDlgProc()->DlgProc(0, map, rollout, msg, 0, 0), TRUE) << msg;
    // An unknown control id must come back as FALSE, so that the command counts as not handled.
    EXPECT_EQ(GetChromeParamsDlgProc()->DlgProc(0, map, rollout, WM_COMMAND, 4242, 0), FALSE);
    dlg->DeleteThis();
    // Cleared so that TearDown does not delete the dialog a second time.
    dlg = nullptr;
    PumpMessages();
    // The curve is still used after the dialog is gone: closing the rollout hides its window but
    // leaves the object, which the material holds as a reference.
    EXPECT_FALSE(IsWindowVisible(curve->GetHWND())) << "hidden with the rollout";
}

TEST_F(ChromeRollouts, ThePreviewPaintsTheDecayCurve) {
    Chrome()->SetValue(decay_type, 0, kDecayCurve);
    Chrome()->SetValue(decay_on, 0, 1);
    Open();
    HWND preview = GetDlgItem(rollout, IDC_DECAY_GRADIENT);
    RECT r;
    GetClientRect(preview, &r);
    HDC dc = GetDC(preview);
    // The draw request is built by hand and painted into the preview's own device context, so the
    // pixels can be read back from that context before it is released.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = IDC_DECAY_GRADIENT;
    dis.hwndItem = preview;
    dis.hDC = dc;
    dis.rcItem = r;
    EXPECT_EQ(GetChromeParamsDlgProc()->DlgProc(0, map, rollout, WM_DRAWITEM, IDC_DECAY_GRADIENT,
                                                reinterpret_cast<LPARAM>(&dis)),
              TRUE);
    // The falling curve inside the frame: nearly white near its start, nearly black near its end.
    const int width = r.right - r.left, middle = (r.top + r.bottom) / 2;
    // Samples lie a tenth of the width in from each side: for a width of 100 they are 10 pixels
    // from the left and right edges, on the middle row, clear of the frame.
    const COLORREF start = GetPixel(dc, r.left + width / 10, middle);
    const COLORREF end = GetPixel(dc, r.right - width / 10, middle);
    ReleaseDC(preview, dc);
    EXPECT_GT(GetRValue(start), 200);
    // GetPixel answers CLR_INVALID for a point it cannot read, and its red byte is 255, so an
    // unreadable pixel fails this check.
    EXPECT_LT(GetRValue(end), 60);
}

TEST_F(ChromeRollouts, TheListButtonOpensTheIncludeExcludeDialog) {
    Open();
    // The notification code is 0xFFFF and not BN_CLICKED, so the Click helper cannot send it and
    // the procedure is called directly.
    EXPECT_EQ(
        GetChromeParamsDlgProc()->DlgProc(0, map, rollout, WM_COMMAND, MAKEWPARAM(IDC_EXCLUDE, 0xFFFF), 0),
        TRUE);
    EXPECT_NE(GetDlgItem(rollout, IDC_EXCLUDE_INDICATOR), nullptr);
}

TEST_F(ChromeRollouts, ResetRefreshesTheOpenRollout) {
    Open();
    Pick(IDC_REFLECTION_TYPE, 0);
    ASSERT_FALSE(Enabled(IDC_GLOSS_ON));
    // The reset happens with the rollout still open, so the block, the enabling and the list
    // selection must all return to ray tracing without a reopening.
    mtl->Reset();
    PumpMessages();
    EXPECT_EQ(Chrome()->GetInt(reflection_type, 0), 1);
    EXPECT_TRUE(Enabled(IDC_GLOSS_ON));
    EXPECT_EQ(Selected(IDC_REFLECTION_TYPE), 1);
}

TEST_F(ChromeRollouts, TheHighlightsSetThingReselectsTheTypeForTheMaterialShown) {
    Open();
    HWND highlight = dlg->GetMap(2)->GetHWnd();
    ASSERT_NE(highlight, nullptr);
    Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightBlinn));
    // The list is set to entry 0 without a notification, so the block keeps Blinn and the two
    // disagree. SetThing then has to read the block again to arrive at entry 2.
    SendDlgItemMessageA(highlight, IDC_HL_TYPE, CB_SETCURSEL, 0, 0);
    GetChromePhongDlgProc()->SetThing(mtl);
    EXPECT_EQ(SendDlgItemMessageA(highlight, IDC_HL_TYPE, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ChromeFixture, TheBaseProcedureAcceptsItsDialogOnly) {
    OsShdBaseParamsDlgProc* proc = GetOsShdBaseParamsDlgProc();
    // Neither message needs a parameter map or a window, so null is passed for both.
    EXPECT_EQ(proc->DlgProc(0, nullptr, nullptr, WM_INITDIALOG, 0, 0), TRUE);
    EXPECT_EQ(proc->DlgProc(0, nullptr, nullptr, WM_COMMAND, 0, 0), FALSE);
}

TEST_F(ChromeFixture, MapsSwitchTheirSwitches) {
    const ParamID cases[][2] = {{filter_map, filter_map_on},
                                {environment_map, environment_map_on},
                                {focus_map, focus_map_on},
                                {bump_map, bump_map_on},
                                {displace_map, displace_map_on}};
    for (auto [mapId, on] : cases) {
        // The cast picks the SetValue overload that takes a reference; the null below needs it for
        // the same reason.
        Chrome()->SetValue(mapId, 0, static_cast<ReferenceTarget*>(new ChromeTestMap));
        EXPECT_EQ(Chrome()->GetInt(on, 0), 1) << mapId;
        // Clearing the map must turn its switch off again, so the switch follows both changes.
        Chrome()->SetValue(mapId, 0, static_cast<ReferenceTarget*>(nullptr));
        EXPECT_EQ(Chrome()->GetInt(on, 0), 0) << mapId;
    }
}

TEST_F(ChromeFixture, TheEnvironmentMapTakesEnvironmentCoordinates) {
    auto* env = new UVGenMap;
    Chrome()->SetValue(environment_map, 0, static_cast<ReferenceTarget*>(env));
    EXPECT_EQ(env->GetTheUVGen()->GetCoordMapping(), UVMAP_SPHERE_ENV);
    EXPECT_EQ(env->GetTheUVGen()->GetSlotType(), MAPSLOT_ENVIRON);
    auto* filter = new UVGenMap;
    Chrome()->SetValue(filter_map, 0, static_cast<ReferenceTarget*>(filter));
    EXPECT_EQ(filter->GetTheUVGen()->GetCoordMapping(), UVMAP_EXPLICIT) << "other maps keep theirs";
}

TEST_F(ChromeFixture, TheDecayStartStaysBeforeItsEnd) {
    // The value just set wins and the other one gives way. Start 150 pushes the end up to 150, end
    // 40 pulls the start down to 40, and start 10 already lies before 40, so nothing else moves.
    Chrome()->SetValue(decay_start, 0, 150.0f);
    EXPECT_FLOAT_EQ(Chrome()->GetFloat(decay_end, 0), 150.0f) << "the end is raised";
    Chrome()->SetValue(decay_end, 0, 40.0f);
    EXPECT_FLOAT_EQ(Chrome()->GetFloat(decay_start, 0), 40.0f) << "the start is lowered";
    Chrome()->SetValue(decay_start, 0, 10.0f);
    EXPECT_FLOAT_EQ(Chrome()->GetFloat(decay_end, 0), 40.0f) << "an earlier start leaves the end";
}

} // namespace
