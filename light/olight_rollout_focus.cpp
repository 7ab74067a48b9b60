// "Hotspot / Falloff / Focus": the emissive focus of the light, forced on for a directional
// light whose projector needs a region, and its custom falloff curve.
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "resource.h"
#include "rollout_ids.h"

namespace {
// Drives the focus controls from one table that ties their control ids, texts, parameters and
// curve together. UpdateUI combines the light's forced state with the stored switch and hands both
// to ShowFocusGroup. The dialog procedure offers each message to the curve helper first and
// handles only what that leaves.
const FocusGroupControls kFocus = {IDC_FOCUS_ON,
                                   IDS_FOCUS_FORCED,
                                   IDS_FOCUS_ON,
                                   {fo_focus_type, fo_focus_hotspot, fo_focus_falloff, fo_focus_show_on},
                                   {IDC_FOCUS_HOTSPOT_LABEL, IDC_FOCUS_FALLOFF_LABEL},
                                   {ref_focus_curve, IDC_FOCUS_CURVE_EDIT, IDC_FOCUS_CURVE_PREVIEW}};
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
    // A forced focus counts as active even with the switch off: forced 1 and fo_focus_on 0 give
    // active 1. The stored switch is not written here, so the user's own choice survives the
    // forced state.
    BOOL active = forced || pb->GetInt(fo_focus_on, t);
    ShowFocusGroup(map, kFocus, forced, active, pb->GetInt(fo_focus_type, t));
}

INT_PTR DlgProc_FocusParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    OLight* l = RolloutLight(map);
    // TRUE from the helper ends the handling, so a message it takes never reaches the switch
    // below.
    if (CurveRolloutMessage(kFocus.curve, l, hWnd, msg, lParam)) return TRUE;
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
