// "Display Parameters": the viewport item whose settings the rollout edits, and its colour swatch
// for a custom colour only.
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "rollout_ids.h"

namespace {
// Keeps the item list and the colour swatch in step with the parameter block. WM_INITDIALOG calls
// UpdateUI with init set, which fills the list before an entry is selected. Later calls with init
// zero only select the entry again and show or hide the swatch.
const int kItemNames[] = {IDS_DI_FOCUS, IDS_DI_NEAR, IDS_DI_FAR, IDS_DI_DECAY, IDS_DI_PHOTON_FOCUS, IDS_DI_SHADOW_FOCUS};
constexpr int kCustomColorSource = 2;
} // namespace

void DlgProc_DisplayParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!RolloutLight(map) || !hWnd || !pb) return;
    int item = pb->GetInt(dp_active_item, 0);
    if (init) {
        FillDropList(GetDlgItem(hWnd, IDC_DISPLAY_ITEM), kItemNames, int(std::size(kItemNames)));
        pb->GetDesc()->InvalidateUI(dp_active_item);
    }
    // The parameter value is used directly as the list position, so kItemNames must keep the order
    // of those values: item 2 selects IDS_DI_FAR.
    SendDlgItemMessageA(hWnd, IDC_DISPLAY_ITEM, CB_SETCURSEL, WPARAM(item), 0);
    ShowControl(hWnd, IDC_DISPLAY_SWATCH, pb->GetInt(dp_active_color_source, t) == kCustomColorSource);
}

INT_PTR DlgProc_DisplayParams::DlgProc(TimeValue t, IParamMap2* map, HWND, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    UpdateUI(t, map, TRUE);
    return TRUE;
}
