// "Basic Shadow Params": the shadows switch (of the general block), the choice of the shadow
// type, the light's own ray-traced shadow bias, object and atmospheric shadows and the shadow
// focus, forced on for a directional light whose shadow type needs a region.
#include "host/interface.h"
#include "olight_dlgprocs.h"
#include "olight_rollouts.h"
#include "resource.h"
#include "rollout_ids.h"
#include "support/module.h"

namespace {
const FocusGroupControls kShadowFocus = {IDC_SHADOW_FOCUS_ON,
                                         IDS_SHADOW_FORCED_FOCUS,
                                         IDS_SHADOW_PRIVATE_FOCUS,
                                         {sh_focus_type, sh_focus_hotspot, sh_focus_falloff, sh_focus_show_on},
                                         {IDC_SHADOW_HOTSPOT_LABEL, IDC_SHADOW_FALLOFF_LABEL},
                                         {ref_shadow_focus_curve, IDC_SHADOW_CURVE_EDIT, IDC_SHADOW_CURVE_PREVIEW}};

void FillShadowTypeList(HWND list, const Tab<ShadowTypeEntry>& classes) {
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetString(IDS_OSTREL_SHADOWS)));
    for (int i = 0; i < classes.Count(); ++i)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(classes[i].name));
}

// The entry of the shadow type: 0 for none, and for a class the list does not offer.
int ShadowTypeEntryOf(ShadowType* type, const Tab<ShadowTypeEntry>& classes) {
    if (!type) return 0;
    Class_ID id = type->ClassID();
    for (int i = 0; i < classes.Count(); ++i)
        if (classes[i].id == id) return i + 1;
    return 0;
}
} // namespace

void DlgProc_ShadowParams::UpdateUI(TimeValue t, IParamMap2* map, int init) {
    if (!map) return;
    OLight* l = RolloutLight(map);
    HWND hWnd = map->GetHWnd();
    IParamBlock2* pb = map->GetParamBlock();
    if (!l || !hWnd || !pb) return;
    ShadowType* type = l->GetShadowGenerator();
    const Tab<ShadowTypeEntry> classes = l->shadowTypes;
    if (init) {
        FillShadowTypeList(GetDlgItem(hWnd, IDC_SHADOW_TYPE), classes);
        FillFocusTypeList(hWnd, IDC_SHADOW_FOCUS_TYPE, pb->GetInt(sh_focus_type, t));
        l->UpdateFocusLimits(t);
    }
    SendDlgItemMessageA(hWnd, IDC_SHADOW_TYPE, CB_SETCURSEL, WPARAM(ShadowTypeEntryOf(type, classes)), 0);

    Interval valid = FOREVER;
    BOOL cast = l->GetCastShadowsOn(t, valid);
    BOOL area = l->IsAreaLight(t);
    // The light's own ray-traced shadows serve area lights and lights without a shadow type.
    BOOL plugin = type && !area;
    BOOL object = cast && pb->GetInt(sh_object_on, t);
    BOOL atmosphere = cast && pb->GetInt(sh_atmosphere_on, t);
    BOOL forced = l->IsShadowFocusForced(t);
    BOOL focus = cast && (object || atmosphere) && pb->GetInt(sh_focus_on, t);

    CheckDlgButton(hWnd, IDC_CAST_SHADOWS, cast ? BST_CHECKED : BST_UNCHECKED);
    EnableControl(hWnd, IDC_SHADOW_TYPE, cast && !area);

    BOOL own = cast && !plugin;
    EnableControl(hWnd, IDC_RAY_SHADOW_GROUP, own);
    EnableControl(hWnd, IDC_SHADOW_BIAS_LABEL, own);
    map->Enable(sh_area_light_bias, own);

    EnableControl(hWnd, IDC_OBJECT_SHADOW_GROUP, cast);
    map->Enable(sh_object_on, cast);
    map->Enable(sh_level_on, object);
    map->Enable(sh_tint_on, object);

    EnableControl(hWnd, IDC_ATMOS_SHADOW_GROUP, cast);
    map->Enable(sh_atmosphere_on, cast);
    map->Enable(sh_atmosphere_opacity_on, atmosphere);
    map->Enable(sh_atmosphere_color_on, atmosphere);

    EnableControl(hWnd, IDC_SHADOW_FOCUS_GROUP, object || atmosphere);
    map->Enable(sh_focus_on, object || atmosphere);

    ShowFocusGroup(map, kShadowFocus, forced, forced || focus, pb->GetInt(sh_focus_type, t));
}

void DlgProc_ShadowParams::ChooseShadowType(OLight* l, int entry, TimeValue t) {
    // Entries are resolved against this light's own class list: the list box may have been filled
    // for another light, and an entry beyond the list makes no shadow type, as entry 0 does.
    ShadowType* type = nullptr;
    int index = entry - 1;
    if (index >= 0 && index < l->shadowTypes.Count())
        type = static_cast<ShadowType*>(
            GetCOREInterface()->CreateInstance(SHADOW_TYPE_CLASS_ID, l->shadowTypes[index].id));
    l->ChangeShadowType(type ? entry : 0, type, TRUE, t);
}

INT_PTR DlgProc_ShadowParams::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                       LPARAM lParam) {
    OLight* l = RolloutLight(map);
    if (CurveRolloutMessage(kShadowFocus.curve, l, hWnd, msg, lParam)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        UpdateUI(t, map, TRUE);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_SHADOW_TYPE:
            if (HIWORD(wParam) == CBN_SELCHANGE && l)
                ChooseShadowType(l, int(SendDlgItemMessageA(hWnd, IDC_SHADOW_TYPE, CB_GETCURSEL, 0, 0)), t);
            break;
        case IDC_CAST_SHADOWS:
            if (l) {
                RolloutHold hold(IDS_PARAMETER_CHANGE);
                l->SetCastShadowsOn(IsDlgButtonChecked(hWnd, IDC_CAST_SHADOWS) == BST_CHECKED, t);
            }
            break;
        case IDC_SHADOW_CURVE_EDIT:
            if (HIWORD(wParam) == BN_CLICKED) OpenCurveEditor(l, ref_shadow_focus_curve, hWnd, t);
            break;
        case IDC_FORCED_FOCUS_HELP:
            if (HIWORD(wParam) == BN_CLICKED) ShowForcedFocusExplanation(IDS_FORCED_SHADOW_FOCUS);
            break;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
