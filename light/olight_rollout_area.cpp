// "Area Light Options": the sizes and the scale lock by the area shape, the sampling controls by
// the method.
#include "host/custcont.h"
#include "host/uicolors.h"
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "rollout_ids.h"
#include "support/module.h"

namespace {
// Row order is the stored value: UpdateUI passes ar_sampling_method straight to CB_SETCURSEL, and
// its later tests against 0 and 1 mean the regular and the Halton row. Reordering the names would
// break both.
const int kSamplingNames[] = {IDS_SM_REGULAR, IDS_SM_HALTON};
const int kErrorNames[] = {IDS_EM_MONO, IDS_EM_RGB, IDS_EM_HDR};

// Reads the bracket images without taking a reference, so the rollout must already hold one;
// ImageRolloutLifetime takes it before it calls UpdateUI. The button interface is released on the
// way out because GetICustButton hands out a reference.
void DressScaleLock(HWND hWnd) {
    ICustButton* lock = GetICustButton(GetDlgItem(hWnd, IDC_SCALE_LOCK));
    if (!lock) return;
    lock->SetHighlightColor(GetColorManager()->GetColor(4));
    lock->SetTooltip(TRUE, GetString(IDS_SCALE_LOCK_TIP));
    lock->SetImage(CurrentLightRolloutImages().tallBracket, 0, 1, 2, 3, 16, 48);
    ReleaseICustButton(lock);
}
} // namespace

void DlgProc_AreaParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!l || !hWnd || !pb) return;
    if (init) {
        DressScaleLock(hWnd);
        FillDropList(GetDlgItem(hWnd, IDC_SAMPLING_METHOD), kSamplingNames, int(std::size(kSamplingNames)));
        SendDlgItemMessageA(hWnd, IDC_SAMPLING_METHOD, CB_SETCURSEL, WPARAM(pb->GetInt(ar_sampling_method, 0)), 0);
        FillDropList(GetDlgItem(hWnd, IDC_ERROR_METHOD), kErrorNames, int(std::size(kErrorNames)));
        SendDlgItemMessageA(hWnd, IDC_ERROR_METHOD, CB_SETCURSEL, WPARAM(pb->GetInt(ar_adaptive_error_method, 0)), 0);
    }
    // The depth of an area light is not the user's to edit here.
    EnableControl(hWnd, IDC_AREA_Z_LABEL, FALSE);
    map->Enable(ar_z_scale, FALSE);

    BOOL area = l->IsAreaLight(t);
    int type = l->GetLightType(t);
    // Disc and sphere areas have a single size, so Y is switched off for them and the X label
    // reads as a diameter.
    BOOL rectangular = type != light_disc_area && type != light_sphere;
    Interval valid = FOREVER;
    BOOL lock = l->GetScaleLockOn(0, valid);
    Point3 aspect = l->GetScaleAspect(0, valid);

    EnableControl(hWnd, IDC_AREA_DIMENSIONS, area);
    // Under the lock, an axis stays editable only if its aspect is positive. With the lock on and
    // aspect (0, 1, 0), a rectangular area gets X greyed and Y enabled; with the lock off both are
    // enabled.
    BOOL x = area && (!lock || aspect.x > 0.0f);
    BOOL y = area && rectangular && (!lock || aspect.y > 0.0f);
    EnableControl(hWnd, IDC_AREA_X_LABEL, x);
    map->Enable(ar_x_scale, x);
    EnableControl(hWnd, IDC_AREA_Y_LABEL, y);
    map->Enable(ar_y_scale, y);
    map->Enable(ar_scale_lock_on, area && rectangular);

    map->Enable(ar_sampling_method, area);
    EnableControl(hWnd, IDC_AREA_SAMPLING, area);
    EnableControl(hWnd, IDC_STRAT_LABEL, area);
    map->Enable(ar_strat_initial, area);

    int method = pb->GetInt(ar_sampling_method, 0);
    map->Enable(ar_strat_jitter_on, area && method == 0);
    BOOL adaptive = area && method == 1;
    map->Enable(ar_adaptive_on, adaptive);
    // The four labels need three things at once: an area light, method 1 and the adaptive switch.
    // The switch itself, enabled above, needs only the first two, so it can still be turned back
    // on.
    BOOL labels = adaptive && pb->GetInt(ar_adaptive_on, t);
    for (int id : {IDC_ERROR_METHOD_LABEL, IDC_MAX_SAMPLES_LABEL, IDC_ESTIMATE_LABEL, IDC_MAX_ERROR_LABEL})
        EnableControl(hWnd, id, labels);

    SetDlgItemTextA(hWnd, IDC_AREA_X_LABEL, GetString(rectangular ? IDS_AREA_X_SCALE : IDS_AREA_DIAMETER));
}

// Only creation and destruction are handled, both through ImageRolloutLifetime; every other
// message returns FALSE and is left to the dialog's default handling.
INT_PTR DlgProc_AreaParams::DlgProc(TimeValue t, IParamMap2* map, HWND, UINT msg, WPARAM, LPARAM) {
    INT_PTR answer = FALSE;
    if (ImageRolloutLifetime(*this, t, map, msg, answer)) return answer;
    return FALSE;
}
