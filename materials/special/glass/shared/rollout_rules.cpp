// The glass and chrome rollouts' shared enabling, list, curve and preview helpers.
#include "materials/special/glass/shared/rollout_rules.h"

#include "host/curvectl.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace {

// The curve controls' preset and reset type: a falling line on each channel.
constexpr int kCurvePreset = 4;

} // namespace

void ApplyEnableRules(HWND rollout, IParamMap2* map, const EnableRule* rules, int count, unsigned state) {
    for (int i = 0; i < count; ++i) {
        const EnableRule& rule = rules[i];
        // One shared bit is enough: when 0x6 with state 0x2 leaves 0x2, so on, while state 0x1
        // leaves 0, so off. A rule whose when is 0 stays off in every state.
        const BOOL on = (state & rule.when) != 0;
        if (rule.kind == EnableRule::kParam)
            map->Enable(ParamID(rule.id), on);
        else
            EnableWindow(GetDlgItem(rollout, rule.id), on);
    }
}

void FillCombo(HWND rollout, int id, const int* strings, int count) {
    HWND combo = GetDlgItem(rollout, id);
    // Emptying first lets the box be refilled without doubled items; it also drops the selection,
    // so SelectCombo has to come after the filling.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const char* text = GetString(strings[i]);
        // A string that can't be loaded still adds an empty item, so the box gets one item for
        // each entry of strings.
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    }
}

void SelectCombo(HWND rollout, int id, int selection) {
    SendMessageA(GetDlgItem(rollout, id), CB_SETCURSEL, WPARAM(selection), 0);
}

void ShowCurveButtons(HWND rollout, int curveButton, int preview, BOOL shown, BOOL enabled) {
    EnableWindow(GetDlgItem(rollout, curveButton), enabled);
    for (int id : {curveButton, preview})
        ShowWindow(GetDlgItem(rollout, id), shown ? SW_SHOW : SW_HIDE);
}

void InvalidatePreview(HWND rollout, int preview) {
    // The window test matters: InvalidateRect with a null handle would repaint every window on the
    // desktop.
    if (HWND window = GetDlgItem(rollout, preview)) InvalidateRect(window, nullptr, FALSE);
}

ICurveCtl* MakeCurve(ReferenceMaker& owner, int ref, int title) {
    ORGBCurveCtl wrapper;
    const char* text = GetString(title);
    char buffer[256];
    // Copies at most 255 characters and a closing null, so a longer title is cut.
    lstrcpynA(buffer, text ? text : "", sizeof buffer);
    wrapper.CreateICurveCtl(buffer);
    wrapper.Preset(kCurvePreset, -1);
    wrapper.SetResetType(kCurvePreset);
    ICurveCtl* curve = wrapper.GetICurveCtl();
    owner.ReplaceReference(ref, curve);
    return curve;
}

void ShowCurve(ICurveCtl* curve, HWND parent) {
    if (!curve) return;
    ORGBCurveCtl wrapper(curve);
    wrapper.Show(parent);
}

void HideCurve(ICurveCtl* curve) {
    if (!curve) return;
    ORGBCurveCtl wrapper(curve);
    wrapper.Hide();
}
