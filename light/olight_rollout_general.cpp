// "General Light Options": the light type, the target, the photometric switch, the exclude lock
// and the illumination and shadow include/exclude lists.
#include "host/custcont.h"
#include "host/uicolors.h"
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "rollout_ids.h"
#include "support/module.h"

namespace {
// Shows the light type, the exclude lock and the two include/exclude lists, and writes a newly
// chosen type back to the light. UpdateUI dresses the custom buttons and fills the type list only
// on init, then refreshes the rest from the light on each call. The type number is also the
// position in this table, both when it is selected and when it is read back, so the order must not
// change.
const int kLightTypeNames[] = {IDS_LT_OMNI, IDS_LT_SPOT, IDS_LT_DIRECTIONAL, IDS_LT_RECT_AREA, IDS_LT_DISC_AREA};

void DressExcludeLock(HWND hWnd, COLORREF highlight) {
    // The interface obtained here has to be given back with ReleaseICustButton, so no return may
    // be added between the two calls.
    ICustButton* lock = GetICustButton(GetDlgItem(hWnd, IDC_EXCLUDE_LOCK));
    if (!lock) return;
    lock->SetHighlightColor(highlight);
    lock->SetTooltip(TRUE, GetString(IDS_COMBINED_EXCLUDE_TIP));
    lock->SetImage(CurrentLightRolloutImages().shortBracket, 0, 1, 2, 3, 12, 28);
    ReleaseICustButton(lock);
}

void DressPhotometricButton(HWND hWnd, COLORREF highlight) {
    ICustButton* button = GetICustButton(GetDlgItem(hWnd, IDC_PHOTOMETRIC));
    if (!button) return;
    button->SetHighlightColor(highlight);
    // CBT_CHECK makes the button stay down when pressed, so it can show an on/off state.
    button->SetType(CBT_CHECK);
    ReleaseICustButton(button);
}
} // namespace

void DlgProc_BaseParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    if (!l || !hWnd) return;
    Interval valid = FOREVER;
    if (init) {
        COLORREF highlight = GetColorManager()->GetColor(4);
        DressExcludeLock(hWnd, highlight);
        DressPhotometricButton(hWnd, highlight);
        FillDropList(GetDlgItem(hWnd, IDC_LIGHT_TYPE), kLightTypeNames, int(std::size(kLightTypeNames)));
    }
    SendDlgItemMessageA(hWnd, IDC_LIGHT_TYPE, CB_SETCURSEL, WPARAM(l->GetLightType(t)), 0);

    BOOL locked = l->GetExcludeLockOn(t, valid);
    // Both lists are bound to the window on each refresh, and before their UpdateUI calls.
    l->illumList.InitUI(hWnd);
    l->shadowList.InitUI(hWnd);
    l->illumList.UpdateUI(TRUE);
    // With the lock on, the first list stands for both: the shadow list gets FALSE, its label is
    // greyed, and the other label changes to the combined text.
    l->shadowList.UpdateUI(!locked);

    EnableControl(hWnd, IDC_SHADOW_LABEL, !locked);
    SetDlgItemTextA(hWnd, IDC_ILLUM_LABEL, GetString(locked ? IDS_LIST_COMBINED : IDS_LIST_ILLUMINATION));

    map->Enable(bp_renderable_on, l->IsAreaLight(t));
    // The distance can be edited only while the light has no target.
    map->Enable(bp_target_distance, !l->GetTargetOn(t, valid));
}

INT_PTR DlgProc_BaseParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    OLight* l = RolloutLight(map);
    INT_PTR answer = FALSE;
    if (ImageRolloutLifetime(*this, t, map, msg, answer)) return answer;
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_LIGHT_TYPE && HIWORD(wParam) == CBN_SELCHANGE && l) {
            int type = int(SendDlgItemMessageA(hWnd, IDC_LIGHT_TYPE, CB_GETCURSEL, 0, 0));
            // CB_GETCURSEL gives -1 when nothing is selected, which must not reach SetLightType.
            if (type >= 0) {
                // The hold lasts until the closing brace, so the type change falls inside it.
                RolloutHold hold(IDS_LIGHT_TYPE_CHANGE);
                l->SetLightType(type, t);
            }
        } else if (LOWORD(wParam) == IDC_ILLUM_LIST && l) {
            l->illumList.ProcessButtonMessage(HIWORD(wParam));
        } else if (LOWORD(wParam) == IDC_SHADOW_LIST && l) {
            l->shadowList.ProcessButtonMessage(HIWORD(wParam));
        }
        return FALSE;
    default:
        return FALSE;
    }
}
