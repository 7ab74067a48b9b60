// The Raytracer Controls rollout: raytraced reflections and refractions with their
// include/exclude lists, the raytracer's options, the bump effect on rays and the falloff end
// distances.
#include "raymtl_dlg_tables.h"

// clang-format off
const SpinnerRow kRaytraceSpinners[kNumRaytraceSpinners] = {
    // spinner                edit                       type            min         max       step  init  index                   scale source      setter
    {IDC_RT_BUMP_SPIN,          IDC_RT_BUMP_EDIT,          EDITTYPE_FLOAT, -9000000.0, 900000.0, 0.1f, 0.0f, pb_bump_map_effect,     1.0f, kFromCache, &RayMtl::SetBumpMapEffect,     FALSE},
    {IDC_RT_REFLECT_END_SPIN,   IDC_RT_REFLECT_END_EDIT,   EDITTYPE_FLOAT, 0.0,        900000.0, 0.1f, 0.0f, pb_reflect_falloff_end, 1.0f, kFromCache, &RayMtl::SetReflectFalloffEnd, FALSE},
    {IDC_RT_REFRACT_END_SPIN,   IDC_RT_REFRACT_END_EDIT,   EDITTYPE_FLOAT, 0.0,        900000.0, 0.1f, 0.0f, pb_refract_falloff_end, 1.0f, kFromCache, &RayMtl::SetRefractFalloffEnd, FALSE},
};
// clang-format on

namespace {

// These positions must match the row order of kRaytraceSpinners, because UpdateRaytraceControls
// picks spinners out of raytraceSpin by them. Reordering the table without this enum would enable
// and disable the wrong spinners.
enum : int { kBumpRow = 0, kReflectEndRow = 1, kRefractEndRow = 2 };

// The falloff modes a checked box writes: the end distance is used.
constexpr int kFalloffAtEnd = 3;

// Check boxes that write a switch of the block.
struct SwitchBox {
    int control;
    void (RayMtl::*set)(int, TimeValue);
};
// RaytraceCommand searches this table before its switch statement. A box belongs here only if its
// setter takes the plain 0 or 1 and a time; boxes that write another value or have a setter
// without a time are handled as cases there.
const SwitchBox kSwitchBoxes[] = {
    {IDC_RT_SELF_REFLECT, &RayMtl::SetOptSelfReflect},   {IDC_RT_ATMOSPHERICS, &RayMtl::SetOptAtmospherics},
    {IDC_RT_MTL_IDS, &RayMtl::SetOptMtlIDs},             {IDC_RT_REFLECTIONS, &RayMtl::SetRaytraceReflections},
    {IDC_RT_REFRACTIONS, &RayMtl::SetRaytraceRefractions},
};

} // namespace

// Fills the new rollout from the material's cache. A spinner that could not be made stays null in
// raytraceSpin, and the later code tests for that before each use.
void RayMtlDlg::InitRaytrace(HWND hwnd) {
    SetCheckBox(hwnd, IDC_RT_REFLECT_FALLOFF, theMtl->cache.flag[pb_reflect_falloff_mode] != 0);
    SetCheckBox(hwnd, IDC_RT_REFRACT_FALLOFF, theMtl->cache.flag[pb_refract_falloff_mode] != 0);
    for (int k = 0; k < kNumRaytraceSpinners; ++k) {
        raytraceSpin[k] = SetupSpinner(hwnd, kRaytraceSpinners[k]);
        // FALSE stops the spinner from sending a change notice, so filling the rollout is not
        // taken for an edit by the user.
        if (raytraceSpin[k]) raytraceSpin[k]->SetValue(theMtl->cache.value[kRaytraceSpinners[k].index], FALSE);
    }
    // This works on hRollout[kRollRaytrace], not on hwnd, and returns at once while that entry is
    // still null.
    UpdateRaytraceControls();
}

// Shows the current values again in a rollout that already exists. The two ray switches come from
// the block, the falloff boxes from the cached modes, and the last two boxes from plain material
// settings that have no time.
void RayMtlDlg::LoadRaytrace() {
    HWND h = hRollout[kRollRaytrace];
    SetCheckBox(h, IDC_RT_REFLECTIONS, BlockInt(pb_raytrace_reflections));
    SetCheckBox(h, IDC_RT_REFRACTIONS, BlockInt(pb_raytrace_refractions));
    SetCheckBox(h, IDC_RT_REFLECT_FALLOFF, theMtl->cache.flag[pb_reflect_falloff_mode] != 0);
    SetCheckBox(h, IDC_RT_REFRACT_FALLOFF, theMtl->cache.flag[pb_refract_falloff_mode] != 0);
    SetCheckBox(h, IDC_RT_TRANSPARENT_SHADOWS, theMtl->GetTransparentShadows());
    SetCheckBox(h, IDC_RT_PREVENT_INTERNAL, theMtl->GetPreventInternalReflections());
    for (int k = 0; k < kNumRaytraceSpinners; ++k)
        LoadSpinner(raytraceSpin[k], kRaytraceSpinners[k]);
    UpdateRaytraceControls();
}

// Passes the spinner's value to the material without dividing by the row's scale, which works
// because all three rows have scale 1. A row with another scale would need the division here.
void RayMtlDlg::RaytraceSpinner(int id) {
    int k = FindSpinner(kRaytraceSpinners, kNumRaytraceSpinners, id);
    // An id that is not in this table gives -1 and is ignored.
    if (k < 0 || !raytraceSpin[k]) return;
    (theMtl->*kRaytraceSpinners[k].set)(raytraceSpin[k]->GetFVal(), curTime);
    // Done after the setter, since the edit itself may have made a key at the current time.
    raytraceSpin[k]->SetKeyBrackets(KeyAt(kRaytraceSpinners[k].index));
}

void RayMtlDlg::RaytraceCommand(int id, int code) {
    HWND h = hRollout[kRollRaytrace];
    // The list buttons get every notification code, so they must be handled before the filter
    // below drops all but clicks.
    if (id == IDC_REFLECT_LIST) {
        theMtl->reflectList.ProcessButtonMessage(code);
        return;
    }
    if (id == IDC_REFRACT_LIST) {
        theMtl->refractList.ProcessButtonMessage(code);
        return;
    }
    if (code != BN_CLICKED) return;
    for (const SwitchBox& s : kSwitchBoxes)
        if (s.control == id) {
            (theMtl->*s.set)(GetCheckBox(h, id), curTime);
            return;
        }
    switch (id) {
    case IDC_RT_ENABLE: {
        // Both on or both off: a box that stepped to indeterminate goes on to unchecked.
        if (IsDlgButtonChecked(h, id) == BST_INDETERMINATE) CheckDlgButton(h, id, BST_UNCHECKED);
        // Read after the correction above, so a box that was indeterminate gives 0 and switches
        // both kinds of ray off.
        int on = IsDlgButtonChecked(h, id) == BST_CHECKED;
        theMtl->SetRaytraceReflections(on, curTime);
        theMtl->SetRaytraceRefractions(on, curTime);
        break;
    }
    case IDC_RT_TRANSPARENT_SHADOWS:
        theMtl->SetTransparentShadows(GetCheckBox(h, id));
        break;
    case IDC_RT_PREVENT_INTERNAL:
        theMtl->SetPreventInternalReflections(GetCheckBox(h, id));
        break;
    case IDC_RT_REFLECT_FALLOFF:
        // A checked box writes 3 and a cleared one 0. Since any nonzero mode is shown as checked,
        // clearing and checking the box again turns a different nonzero mode into 3.
        theMtl->SetReflectFalloffMode(GetCheckBox(h, id) ? kFalloffAtEnd : 0, curTime);
        break;
    case IDC_RT_REFRACT_FALLOFF:
        theMtl->SetRefractFalloffMode(GetCheckBox(h, id) ? kFalloffAtEnd : 0, curTime);
        break;
    default:
        break;
    }
}

// Brings the dependent controls in line with the material. It needs both the rollout and a
// material, and does nothing when either is absent.
void RayMtlDlg::UpdateRaytraceControls() {
    HWND h = hRollout[kRollRaytrace];
    if (!h || !theMtl) return;
    int reflect = theMtl->GetRaytraceReflections(), refract = theMtl->GetRaytraceRefractions();
    // The master box sums up the two switches: with reflections on and refractions off it is
    // indeterminate, and it is checked or cleared only when both agree.
    CheckDlgButton(h, IDC_RT_ENABLE,
                   reflect && refract     ? BST_CHECKED
                   : !reflect && !refract ? BST_UNCHECKED
                                          : BST_INDETERMINATE);
    SetCheckBox(h, IDC_RT_SELF_REFLECT, theMtl->GetOptSelfReflect());
    SetCheckBox(h, IDC_RT_ATMOSPHERICS, theMtl->GetOptAtmospherics());
    SetCheckBox(h, IDC_RT_MTL_IDS, theMtl->GetOptMtlIDs());
    SetDlgItemTextA(h, IDC_RT_GROUP, RayText(IDS_RAYTRACER_ENABLE).data());
    // These two boxes stay enabled even when off, as they are the way to switch a single kind of
    // ray back on.
    EnableWindow(GetDlgItem(h, IDC_RT_REFLECTIONS), TRUE);
    EnableWindow(GetDlgItem(h, IDC_RT_REFRACTIONS), TRUE);
    EnableWindow(GetDlgItem(h, IDC_RT_REFLECT_FALLOFF), reflect != 0);
    EnableWindow(GetDlgItem(h, IDC_RT_REFRACT_FALLOFF), refract != 0);
    // A spinner enables its edit with it.
    if (raytraceSpin[kReflectEndRow]) raytraceSpin[kReflectEndRow]->Enable(reflect != 0);
    if (raytraceSpin[kRefractEndRow]) raytraceSpin[kRefractEndRow]->Enable(refract != 0);
    theMtl->reflectList.InitUI(h);
    theMtl->reflectList.UpdateUI(reflect);
    theMtl->refractList.InitUI(h);
    theMtl->refractList.UpdateUI(refract);
    // Bump acts on both kinds of ray, so one is enough: with reflections off and refractions on,
    // its label and spinner stay enabled.
    BOOL bump = reflect || refract;
    EnableWindow(GetDlgItem(h, IDC_RT_BUMP_LABEL), bump);
    if (raytraceSpin[kBumpRow]) raytraceSpin[kBumpRow]->Enable(bump);
}
