// "Photon Maps": the photon map type whose settings the child panel shows, and the photon focus,
// forced on for a directional light that emits photons without a region. The child panel: the
// emission settings of the global or the caustic map, by light type and switches.
#include "host/interface.h"
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "resource.h"
#include "rollout_ids.h"
#include "support/module.h"

namespace {
// Two dialog procedures share the work: the first selects the active photon map type and shows the
// photon focus, the second shows the emission settings of whichever block its map holds. The focus
// follows the same path as a forced or switched focus elsewhere, through one table and
// ShowFocusGroup. In the child panel, UpdateUI derives a few conditions from the light type and
// the switches and enables the controls by them. Mouse drags over the child panel are passed on to
// its parent.
const FocusGroupControls kPhotonFocus = {
    IDC_PHOTON_FOCUS_ON,
    IDS_PHOTON_FORCED_FOCUS,
    IDS_PHOTON_PRIVATE_FOCUS,
    {cp_photon_focus_type, cp_photon_focus_hotspot, cp_photon_focus_falloff, cp_photon_focus_show_on},
    {IDC_PHOTON_HOTSPOT_LABEL, IDC_PHOTON_FALLOFF_LABEL},
    {ref_photon_focus_curve, IDC_PHOTON_CURVE_EDIT, IDC_PHOTON_CURVE_PREVIEW}};
// The position is the value stored in cp_active_photon_type: 0 for Global, 1 for Caustic.
const char* const kPhotonMapNames[] = {"Global", "Caustic"};

void FillPhotonMapTypes(HWND list) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const char* name : kPhotonMapNames) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

const int kPatternNames[] = {IDS_PP_RANDOM, IDS_PP_REGULAR, IDS_PP_HALTON_XY, IDS_PP_HALTON_ZW, IDS_PP_HAMMERSLEY};
const int kDiscMapNames[] = {IDS_DM_CONCENTRIC, IDS_DM_POLAR, IDS_DM_REJECT};
const int kDirectionMapNames[] = {IDS_DIR_NORMAL};
// The position of IDS_PP_REGULAR in kPatternNames; the jitter switches depend on it.
constexpr int kRegularPattern = 1;

// The child panel's lists with their names and the parameter each shows.
struct ChildList {
    int id;
    const int* names;
    // Carried along because the pointer in names no longer knows the length of its table.
    int count;
    ParamID param;
};
// Each parameter's value is used as the position in its list, so the name tables must keep the
// order of the values. Both pattern lists share one table.
const ChildList kChildLists[] = {
    {IDC_PH_POS_PATTERN, kPatternNames, int(std::size(kPatternNames)), ph_pos_pattern},
    {IDC_PH_DIR_PATTERN, kPatternNames, int(std::size(kPatternNames)), ph_dir_pattern},
    {IDC_PH_DISC_MAP, kDiscMapNames, int(std::size(kDiscMapNames)), ph_pos_disc_map},
    {IDC_PH_DIR_MAP, kDirectionMapNames, int(std::size(kDirectionMapNames)), ph_dir_map},
};
} // namespace

void DlgProc_ComPhotonParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!l || !hWnd || !pb) return;
    int type = pb->GetInt(cp_active_photon_type, t);
    if (init) {
        FillPhotonMapTypes(GetDlgItem(hWnd, IDC_PHOTON_MAP_TYPES));
        SendDlgItemMessageA(hWnd, IDC_PHOTON_MAP_TYPES, LB_SETCURSEL, WPARAM(type), 0);
        FillFocusTypeList(hWnd, IDC_PHOTON_FOCUS_TYPE, pb->GetInt(cp_photon_focus_type, t));
        l->UpdateFocusLimits(t);
    } else if (SendDlgItemMessageA(hWnd, IDC_PHOTON_MAP_TYPES, LB_GETCURSEL, 0, 0) != type) {
        // Reached only when the list and the parameter differ, for instance after a change made
        // outside the list. LB_SETCURSEL sends no LBN_SELCHANGE, so this does not come back as a
        // user's choice.
        SendDlgItemMessageA(hWnd, IDC_PHOTON_MAP_TYPES, LB_SETCURSEL, WPARAM(type), 0);
    }
    BOOL forced = l->IsPhotonFocusForced(t);
    // Being forced overrides the switch for display only; the block keeps its own value.
    BOOL active = forced || pb->GetInt(cp_photon_focus_on, t);
    ShowFocusGroup(map, kPhotonFocus, forced, active, pb->GetInt(cp_photon_focus_type, t));
    Interval valid = FOREVER;
    // Fitting needs both an active focus and a projector that is switched on.
    map->Enable(cp_photon_fit_projector, active && l->GetProjectorOn(t, valid));
}

INT_PTR DlgProc_ComPhotonParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                          LPARAM lParam) {
    OLight* l = RolloutLight(map);
    if (CurveRolloutMessage(kPhotonFocus.curve, l, hWnd, msg, lParam)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        UpdateUI(t, map, TRUE);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_PHOTON_MAP_TYPES: {
            if (HIWORD(wParam) != LBN_SELCHANGE) return FALSE;
            IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
            int chosen = int(SendDlgItemMessageA(hWnd, IDC_PHOTON_MAP_TYPES, LB_GETCURSEL, 0, 0));
            // Rejects the -1 of an empty selection, and a click on the row already active, which
            // would otherwise open a hold for no change.
            if (l && pb && chosen >= 0 && chosen != pb->GetInt(cp_active_photon_type, t)) {
                RolloutHold hold(IDS_PARAMETER_CHANGE);
                pb->SetValue(cp_active_photon_type, t, chosen);
            }
            return TRUE;
        }
        case IDC_PHOTON_CURVE_EDIT:
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            OpenCurveEditor(l, ref_photon_focus_curve, hWnd, t);
            return TRUE;
        case IDC_FORCED_FOCUS_HELP:
            if (HIWORD(wParam) == BN_CLICKED) ShowForcedFocusExplanation(IDS_FORCED_PHOTON_FOCUS);
            return FALSE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Selects the entries from the block and works out which controls apply. Two kinds of condition
// are combined: what the light can do (position, disc, direction) and what the user has switched
// on (generate, tweak). The lists are filled only on init but selected on each call.
void DlgProc_PhotonParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!l || !hWnd || !pb) return;
    int type = l->GetLightType(t);
    BOOL position = l->HasPhotonPositionPattern(t);
    // The disc mapping needs a position pattern and also a disc area or directional light; a
    // rectangular area light leaves it disabled.
    BOOL disc = position && (type == light_disc_area || type == light_directional);
    BOOL direction = l->HasPhotonDirectionPattern(t);
    for (const ChildList& list : kChildLists) {
        if (init) FillDropList(GetDlgItem(hWnd, list.id), list.names, list.count);
        // The lists show the values of the block shown, which changes with the photon map type.
        SendDlgItemMessageA(hWnd, list.id, CB_SETCURSEL, WPARAM(pb->GetInt(list.param, t)), 0);
    }
    BOOL generate = pb->GetInt(ph_on, t);
    // Tweaking counts only while the map is generated: ph_on 0 with ph_tweak_params 1 gives 0, and
    // all the controls that depend on tweak are greyed.
    BOOL tweak = generate && pb->GetInt(ph_tweak_params, t);

    map->Enable(ph_pos_pattern, position && tweak);
    map->Enable(ph_pos_disc_map, disc && tweak);
    // Jitter applies to the regular pattern alone, so with pattern 0 the switch is greyed even
    // when tweaking is on. The direction jitter below follows the same rule with its own pattern.
    map->Enable(ph_pos_jitter_on, position && tweak && pb->GetInt(ph_pos_pattern, t) == kRegularPattern);
    map->Enable(ph_dir_pattern, direction && tweak);
    map->Enable(ph_dir_map, direction && tweak);
    map->Enable(ph_dir_jitter_on, direction && tweak && pb->GetInt(ph_dir_pattern, t) == kRegularPattern);
    // The falloff method depends on no pattern, so neither position nor direction is asked.
    map->Enable(ph_falloff_method, tweak);
    EnableControl(hWnd, IDC_PH_DIMINISH_GROUP, tweak);

    // The count and power labels follow the generate switch and stay enabled without tweaking.
    EnableControl(hWnd, IDC_PH_COUNT_LABEL, generate);
    EnableControl(hWnd, IDC_PH_POWER_LABEL, generate);
    EnableControl(hWnd, IDC_PH_POS_GROUP, position && tweak);
    EnableControl(hWnd, IDC_PH_POS_LABEL, position && tweak);
    EnableControl(hWnd, IDC_PH_DISC_LABEL, disc && tweak);
    for (int id : {IDC_PH_DIR_GROUP, IDC_PH_DIR_LABEL, IDC_PH_DIR_MAP_LABEL}) EnableControl(hWnd, id, direction && tweak);
}

INT_PTR DlgProc_PhotonParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                       LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        UpdateUI(t, map, TRUE);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        // The panel is part of the photon maps rollout: a drag over it scrolls the command panel.
        HWND parent = GetParent(hWnd);
        // The casts to short keep the sign. A captured drag can leave the panel to the left or
        // above, where a low word of 0xFFF6 means -10 and not 65526.
        POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        // The point is relative to this panel, but the message is handed on in the parent's name,
        // so it must be converted to the parent's coordinates first.
        MapWindowPoints(hWnd, parent, &p, 1);
        GetCOREInterface()->RollupMouseMessage(parent, msg, wParam, MAKELPARAM(p.x, p.y));
        return TRUE;
    }
    default:
        return FALSE;
    }
}
