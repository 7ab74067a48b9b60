// "Indirect Illumination": the light's indirect switch (of the general block) with the level and
// tint it enables.
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "rollout_ids.h"

// Shows the light's indirect switch and enables the level, the tint and the group frame by it. The
// check box is set and read by hand through the light, while the level and tint switches belong to
// this rollout's own map. A click goes through DlgProc to SetIndirectIllumOn inside a hold;
// UpdateUI carries the state the other way and can be repeated freely.
void DlgProc_IndirectParams::UpdateUI(TimeValue t, IParamMap2* map, int) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    if (!l || !hWnd) return;
    Interval valid = FOREVER;
    BOOL on = l->GetIndirectIllumOn(t, valid);
    CheckDlgButton(hWnd, IDC_INDIRECT_ON, on ? BST_CHECKED : BST_UNCHECKED);
    map->Enable(in_level_on, on);
    map->Enable(in_tint_on, on);
    EnableControl(hWnd, IDC_INDIRECT_GROUP, on);
}

INT_PTR DlgProc_IndirectParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        UpdateUI(t, map, TRUE);
        return TRUE;
    case WM_COMMAND: {
        if (LOWORD(wParam) != IDC_INDIRECT_ON) return FALSE;
        if (OLight* l = RolloutLight(map)) {
            RolloutHold hold(IDS_PARAMETER_CHANGE);
            l->SetIndirectIllumOn(IsDlgButtonChecked(hWnd, IDC_INDIRECT_ON) == BST_CHECKED, t);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}
