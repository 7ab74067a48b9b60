// "Hotspot / Falloff / Focus": the emissive focus of the light, forced on for a directional
// light whose projector needs a region, and its custom falloff curve.
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "resource.h"
#include "rollout_ids.h"

namespace {
const RolloutCurve kFocusCurve = {ref_focus_curve, IDC_FOCUS_CURVE_EDIT, IDC_FOCUS_CURVE_PREVIEW};
} // namespace

void DlgProc_FocusParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!l || !hWnd || !pb) return;
    if (init) {
        FillFocusTypeList(hWnd, IDC_FOCUS_TYPE, pb->GetInt(fo_focus_type, t));
        l->UpdateFocusLimits(t);
    }
    BOOL forced = l->IsProjectorFocusForced(t);
    BOOL active = forced || pb->GetInt(fo_focus_on, t);
    for (ParamID id : {fo_focus_type, fo_focus_show_on, fo_focus_hotspot, fo_focus_falloff}) map->Enable(id, active);
    for (int id : {IDC_FOCUS_CURVE_EDIT, IDC_FOCUS_HOTSPOT_LABEL, IDC_FOCUS_FALLOFF_LABEL})
        EnableControl(hWnd, id, active);
    ShowCurveButtons(hWnd, kFocusCurve, pb->GetInt(fo_focus_type, t));
    ShowFocusSwitch(hWnd, IDC_FOCUS_ON, forced, IDS_FOCUS_FORCED, IDS_FOCUS_ON);
}

INT_PTR DlgProc_FocusParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    OLight* l = RolloutLight(map);
    if (CurveRolloutMessage(kFocusCurve, l, hWnd, msg, lParam)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        UpdateUI(t, map, TRUE);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == IDC_FOCUS_CURVE_EDIT) {
            OpenCurveEditor(l, ref_focus_curve, hWnd, t);
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_FORCED_FOCUS_HELP) ShowForcedFocusExplanation(IDS_FORCED_PROJECTOR_FOCUS);
        return FALSE;
    default:
        return FALSE;
    }
}
