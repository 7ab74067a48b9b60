// "Color / Projector": the colour, the multiplier and the projector with its projection type and
// area factor.
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "rollout_ids.h"

// The multiplier's value is dropped; the call is made for the validity interval passed along with
// it. The controls are then refreshed without refilling the list.
void DlgProc_ComColorParams::Update(TimeValue t, Interval& valid, IParamMap2* map) {
    if (OLight* l = RolloutLight(map)) l->GetMultiplier(t, valid);
    UpdateUI(t, map, FALSE);
}

void DlgProc_ComColorParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    if (!l || !hWnd) return;
    // Filling comes before ShowProjectionList, which selects a row and so needs the rows to exist.
    if (init) FillProjectionList(hWnd, l->GetLightType(t));
    ShowProjectionList(hWnd, l, t);
    Interval valid = FOREVER;
    BOOL possible = AreaFactorPossible(l, t);
    map->Enable(cc_projector_area_on, possible);
    // The amount needs the area switch on top of the conditions for the switch itself.
    map->Enable(cc_projector_area_amt, possible && l->GetProjectorAreaOn(t, valid));
}

INT_PTR DlgProc_ComColorParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                        LPARAM) {
    INT_PTR answer = FALSE;
    if (ImageRolloutLifetime(*this, t, map, msg, answer)) return answer;
    switch (msg) {
    case WM_COMMAND:
        // Only a choice by the user arrives as CBN_SELCHANGE; the CB_SETCURSEL sent by
        // ShowProjectionList does not raise it, so a refresh cannot write back to the light.
        if (LOWORD(wParam) == IDC_PROJECTION_TYPE && HIWORD(wParam) == CBN_SELCHANGE)
            if (OLight* l = RolloutLight(map)) ChangeProjectionType(GetDlgItem(hWnd, IDC_PROJECTION_TYPE), l, t);
        return FALSE;
    default:
        return FALSE;
    }
}
