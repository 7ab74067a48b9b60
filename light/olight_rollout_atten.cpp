// "Attenuation / Decay": the lists, the custom curve's editor and preview, and the near, far and
// decay controls by their switches.
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "rollout_ids.h"
#include "support/module.h"

namespace {
// The stored attenuation type is used as the row number, and row 2, the custom one, is the value
// ShowCurveButtons compares with.
const int kAttenNames[] = {IDS_AT_LINEAR, IDS_AT_SPLINE, IDS_AT_CUSTOM};
const int kDecayNames[] = {IDS_DT_INVERSE, IDS_DT_INVERSE_SQUARE};
constexpr int kDecayOn = 1;
// Binds one curve reference to its two controls, so that CurveRolloutMessage can paint, refresh
// and hide the right curve for this rollout.
const RolloutCurve kAttenCurve = {ref_atten_curve, IDC_ATTEN_CURVE_EDIT, IDC_ATTEN_CURVE_PREVIEW};
} // namespace

void DlgProc_AttenParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!RolloutLight(map) || !hWnd || !pb) return;
    if (init) {
        FillDropList(GetDlgItem(hWnd, IDC_ATTEN_TYPE), kAttenNames, int(std::size(kAttenNames)));
        SendDlgItemMessageA(hWnd, IDC_ATTEN_TYPE, CB_SETCURSEL, WPARAM(pb->GetInt(at_atten_type, t)), 0);
        FillDropList(GetDlgItem(hWnd, IDC_DECAY_TYPE), kDecayNames, int(std::size(kDecayNames)));
        SendDlgItemMessageA(hWnd, IDC_DECAY_TYPE, CB_SETCURSEL, WPARAM(pb->GetInt(at_decay_type, t)), 0);
    }
    BOOL on = pb->GetInt(at_atten_on, t);
    EnableControl(hWnd, IDC_ATTEN_CURVE_EDIT, on);
    // Visibility follows the type alone, while the line above greys the edit button by the switch.
    // With type 2 and attenuation off, the button is therefore visible but disabled.
    ShowCurveButtons(hWnd, kAttenCurve, pb->GetInt(at_atten_type, t));

    EnableControl(hWnd, IDC_NEAR_GROUP, on);
    EnableControl(hWnd, IDC_FAR_GROUP, on);
    // Near and far each need the master switch as well as their own, so turning attenuation off
    // greys their labels without touching the stored switches.
    BOOL nearOn = on && pb->GetInt(at_near_on, t);
    BOOL farOn = on && pb->GetInt(at_far_on, t);
    EnableControl(hWnd, IDC_NEAR_START_LABEL, nearOn);
    EnableControl(hWnd, IDC_NEAR_END_LABEL, nearOn);
    EnableControl(hWnd, IDC_FAR_START_LABEL, farOn);
    EnableControl(hWnd, IDC_FAR_END_LABEL, farOn);

    // Decay is independent of the attenuation switch. Only mode 1 enables its controls; any other
    // value, not just 0, disables them.
    BOOL decay = pb->GetInt(at_decay_mode, t) == kDecayOn;
    EnableControl(hWnd, IDC_DECAY_START_LABEL, decay);
    EnableControl(hWnd, IDC_DECAY_SCALE_LABEL, decay);
    for (ParamID id : {at_decay_show_on, at_decay_type, at_decay_start, at_decay_scale}) map->Enable(id, decay);
}

// Curve messages go first: drawing, destruction and change notices are consumed by
// CurveRolloutMessage and never reach the switch. The light may be null here, which both that
// helper and OpenCurveEditor check for.
INT_PTR DlgProc_AttenParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    OLight* l = RolloutLight(map);
    if (CurveRolloutMessage(kAttenCurve, l, hWnd, msg, lParam)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        UpdateUI(t, map, TRUE);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDC_ATTEN_CURVE_EDIT) return FALSE;
        OpenCurveEditor(l, ref_atten_curve, hWnd, t);
        return TRUE;
    default:
        return FALSE;
    }
}
