// The Basic Parameters rollout: shading, flags, the four colour switches with their swatches or
// amounts, the highlight's spinners and graph, the environment and bump slots and the padlock.
#include "host/gport.h"
#include "materials/basic/shared/dialog_values.h"
#include "materials/basic/shared/lock_buttons.h"
#include "raymtl_dlg_tables.h"

// clang-format off
const SpinnerRow kBasicSpinners[kNumBasicSpinners] = {
    // spinner               edit                     type           min   max         step   init  index                   scale   source             setter
    {IDC_BP_AMBIENT_SPIN,      IDC_BP_AMBIENT_EDIT,      EDITTYPE_INT,   0.0,  100.0,        1.0f,  0.0f, pb_ambient_amount,      100.0f, kFromBlock,        &RayMtl::SetAmbientAmount,      FALSE},
    {IDC_BP_REFLECT_SPIN,      IDC_BP_REFLECT_EDIT,      EDITTYPE_INT,   0.0,  100.0,        1.0f,  0.0f, pb_reflect_amount,      100.0f, kFromBlock,        &RayMtl::SetReflectAmount,      FALSE},
    {IDC_BP_LUMINOSITY_SPIN,   IDC_BP_LUMINOSITY_EDIT,   EDITTYPE_INT,   0.0,  100.0,        1.0f,  0.0f, pb_self_illum_amount,   100.0f, kFromBlock,        &RayMtl::SetSelfIllumAmount,    FALSE},
    {IDC_BP_TRANSPARENCY_SPIN, IDC_BP_TRANSPARENCY_EDIT, EDITTYPE_INT,   0.0,  100.0,        1.0f,  0.0f, pb_transparency_amount, 100.0f, kFromBlock,        &RayMtl::SetTransparencyAmount, FALSE},
    {IDC_BP_IOR_SPIN,          IDC_BP_IOR_EDIT,          EDITTYPE_FLOAT, 0.0,  100.0,        0.01f, 0.0f, pb_ior,                 1.0f,   kFromCache,        &RayMtl::SetIOR,                FALSE},
    {IDC_BP_LEVEL_SPIN,        IDC_BP_LEVEL_EDIT,        EDITTYPE_INT,   0.0,  2147483647.0, 1.0f,  0.0f, pb_specular_level,      100.0f, kFromCacheRounded, &RayMtl::SetSpecularLevel,      FALSE},
    {IDC_BP_GLOSS_SPIN,        IDC_BP_GLOSS_EDIT,        EDITTYPE_INT,  -200.0, 200.0,       1.0f,  0.0f, pb_glossiness,          100.0f, kFromCacheRounded, &RayMtl::SetShininess,          FALSE},
    {IDC_BP_SOFTEN_SPIN,       IDC_BP_SOFTEN_EDIT,       EDITTYPE_FLOAT, 0.0,  10.0,         0.01f, 0.0f, pb_soften,              1.0f,   kFromCache,        &RayMtl::SetSoften,             FALSE},
};
// clang-format on

namespace {

// Row of IDC_BP_SOFTEN_SPIN in kBasicSpinners, counted from 0, and so also its index in basicSpin.
// It has to move with that row if rows are added or reordered.
enum : int { kSoftenRow = 7 };

// The shading list's entries in order.
const int kShadingEntries[] = {IDS_SHADE_PHONG, IDS_SHADE_BLINN, IDS_SHADE_METAL, IDS_SHADE_OREN_NAYAR_BLINN,
                               IDS_SHADE_ANISOTROPIC};

// Check boxes of flags of the material's flags word.
struct FlagBox {
    // LoadBasic reads each box through GetFlag and BasicCommand writes it back through SetFlag, so
    // a new row in kFlagBoxes needs no other code. The Faceted box is kept out because it goes
    // through GetFaceted and SetFaceted instead.
    int control;
    ULONG bit;
};
const FlagBox kFlagBoxes[] = {
    {IDC_BP_2SIDED, RAYMTL_2SIDE},
    {IDC_BP_WIRE, RAYMTL_WIRE},
    {IDC_BP_FACEMAP, RAYMTL_FACEMAP},
};

void Show(HWND dialog, int id, bool shown) { ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE); }

} // namespace

// Turns a position in the shading list into a shading type; the cases rely on the order of
// kShadingEntries, where Phong is 0, Blinn 1 and Metal 2. CB_GETCURSEL gives -1 when nothing is
// selected, which lands in the default and gives Phong.
int ShadingTypeFromIndex(int entry) {
    switch (entry) {
    case 1:
        return SHADE_BLINN;
    case 2:
        return SHADE_METAL;
    default:
        return SHADE_PHONG;
    }
}

// The reverse mapping, used by LoadBasic to select the list entry. Both switches must change
// together, or the list would show another type than the one BasicCommand sets.
int IndexFromShadingType(int type) {
    switch (type) {
    case SHADE_METAL:
        return 2;
    case SHADE_BLINN:
        return 1;
    default:
        return 0;
    }
}

// Fetches the rollout's custom controls and keeps their pointers for the load, update and command
// methods, which test most of them for null before use. Values are mostly filled in later by
// LoadBasic.
void RayMtlDlg::InitBasic(HWND hwnd) {
    // The DC is needed only to plug the host's palette into it and must be released again; the
    // palette that was selected before is kept in hOldPal.
    HDC dc = GetDC(hwnd);
    hOldPal = GetGPort()->PlugPalette(dc);
    ReleaseDC(hwnd, dc);
    // The swatch array is shared by the rollouts and indexed like kSwatches, so each Init method
    // fills just its own rollout's entries and leaves the rest alone.
    for (int i = 0; i < kNumSwatches; ++i)
        if (kSwatches[i].rollout == kRollBasic)
            swatch[i] = GetIColorSwatch(GetDlgItem(hwnd, kSwatches[i].control), ColorToCOLORREF(SwatchColor(i)),
                                        SwatchTitle(i).data());
    // This works on hRollout[kRollBasic] rather than on hwnd, so it returns without effect while
    // that entry is still null.
    UpdateColorSwitches();
    for (int k = 0; k < kNumBasicSpinners; ++k)
        basicSpin[k] = SetupSpinner(hwnd, kBasicSpinners[k]);
    // Bump is a map amount, not a row of kBasicSpinners, so it has its own spinner, in whole
    // percent, and its own branch in BasicSpinner.
    bumpSpin = SetupIntSpinner(hwnd, IDC_BP_BUMP_SPIN, IDC_BP_BUMP_EDIT, -999, 999, 0);
    for (int b = 0; b < kNumSmallMapButtons; ++b) {
        // A row with control 0 has no button in the dialog, so there is nothing to fetch.
        if (kSmallMapButtons[b].rollout != kRollBasic || !kSmallMapButtons[b].control) continue;
        smallMap[b] = GetICustButton(GetDlgItem(hwnd, kSmallMapButtons[b].control));
        if (!smallMap[b]) continue;
        smallMap[b]->SetDADMgr(&dadMgr);
        // Without this the button would send no BN_RIGHTCLICK, which BasicCommand treats like a
        // click for the small map buttons.
        smallMap[b]->SetRightClickNotify(TRUE);
    }
    for (auto [button, id] : {std::pair{&bumpMap, IDC_BP_BUMP_MAP}, std::pair{&envMap, IDC_BP_ENV_MAP}}) {
        *button = GetICustButton(GetDlgItem(hwnd, id));
        if (*button) (*button)->SetDADMgr(&dadMgr);
    }
    // The graph control's own procedure is not kept: the graph paints all of it.
    hGraph = GetDlgItem(hwnd, IDC_BP_GRAPH);
    if (hGraph) SetWindowLongPtrA(hGraph, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RayMtlGraphWndProc));
    HWND list = GetDlgItem(hwnd, IDC_BP_SHADING);
    // Emptying the list first keeps the positions equal to those in kShadingEntries even if the
    // list already had entries.
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int entry : kShadingEntries)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RayText(entry).data()));
    InitLockButton(hwnd, IDC_BP_ENV_LOCK, TRUE);
}

// Copies the material's state into the rollout's controls. It uses theMtl without a test, so a
// material must be set before the call.
void RayMtlDlg::LoadBasic() {
    HWND h = hRollout[kRollBasic];
    // CB_SETCURSEL sends no CBN_SELCHANGE, so loading does not come back through BasicCommand as a
    // change of shading type.
    SendDlgItemMessageA(h, IDC_BP_SHADING, CB_SETCURSEL, WPARAM(IndexFromShadingType(theMtl->GetShadingType())), 0);
    for (const FlagBox& f : kFlagBoxes)
        SetCheckBox(h, f.control, theMtl->GetFlag(f.bit));
    SetCheckBox(h, IDC_BP_FACETED, theMtl->GetFaceted());
    // The highlight's spinners first, the amounts after the colour switches.
    for (int k = 0; k < kNumBasicSpinners; ++k)
        if (kBasicSpinners[k].source != kFromBlock) LoadSpinner(basicSpin[k], kBasicSpinners[k]);
    UpdateColorSwitches();
    for (int k = 0; k < kNumBasicSpinners; ++k)
        if (kBasicSpinners[k].source == kFromBlock) LoadSpinner(basicSpin[k], kBasicSpinners[k]);
    UpdateAmbientMapLock();
    UpdateShadingControls();
    UpdateSwatches();
    DrawHighlight();
}

// Carries a spinner's new value to the material at the current time. The table row supplies the
// value's type, its scale and the setter, so most spinners need no code of their own.
void RayMtlDlg::BasicSpinner(int id) {
    if (id == IDC_BP_BUMP_SPIN) {
        // The spinner counts percent: 30 is stored as 0.3, and the limit of -999 as -9.99.
        if (bumpSpin) theMtl->SetMapAmount(slot_bump, float(bumpSpin->GetIVal()) / 100.0f, curTime);
        return;
    }
    int k = FindSpinner(kBasicSpinners, kNumBasicSpinners, id);
    if (k < 0 || !basicSpin[k]) return;
    const SpinnerRow& row = kBasicSpinners[k];
    // An integer row is read with GetIVal and then divided by its scale: Reflect at 35 with scale
    // 100 passes 0.35 to SetReflectAmount. The index of refraction has scale 1, so 1.5 is passed
    // on as 1.5.
    float value = row.type == EDITTYPE_INT ? float(basicSpin[k]->GetIVal()) : basicSpin[k]->GetFVal();
    (theMtl->*row.set)(value / row.scale, curTime);
    // The highlight graph is redrawn here for level and glossiness; the other rows leave it as it
    // is.
    if (id == IDC_BP_LEVEL_SPIN || id == IDC_BP_GLOSS_SPIN) DrawHighlight();
}

// Handles the rollout's notifications in a fixed order: the shading list, which has its own codes,
// then the small map buttons, which also accept a right click, and after that nothing but
// BN_CLICKED.
void RayMtlDlg::BasicCommand(int id, int code) {
    HWND h = hRollout[kRollBasic];
    if (id == IDC_BP_SHADING) {
        if (code != CBN_SELCHANGE) return;
        int type = ShadingTypeFromIndex(int(SendDlgItemMessageA(h, IDC_BP_SHADING, CB_GETCURSEL, 0, 0)));
        // Picking the entry that is already active changes nothing, so neither the material nor
        // the host hears of it.
        if (type == theMtl->GetShadingType()) return;
        theMtl->ChangeShadingType(type);
        if (basicSpin[kSoftenRow]) basicSpin[kSoftenRow]->Enable(type != SHADE_METAL);
        ip->MtlChanged();
        return;
    }
    // The test of id keeps an id of 0 from matching table rows whose control is 0 because they
    // have no button.
    for (int b = 0; b < kNumSmallMapButtons; ++b)
        if (kSmallMapButtons[b].rollout == kRollBasic && kSmallMapButtons[b].control == id && id) {
            if (code == BN_CLICKED || code == BN_RIGHTCLICK) PostMapButton(kSmallMapButtons[b].slot);
            return;
        }
    if (code != BN_CLICKED) return;
    for (const FlagBox& f : kFlagBoxes)
        if (f.control == id) {
            // Both notices follow the write, so whoever responds to them finds the new flag in the
            // material.
            theMtl->SetFlag(f.bit, GetCheckBox(h, id));
            theMtl->NotifyChanged();
            ip->MtlChanged();
            return;
        }
    switch (id) {
    case IDC_BP_FACETED:
        theMtl->SetFaceted(GetCheckBox(h, id));
        theMtl->NotifyChanged();
        ip->MtlChanged();
        break;
    case IDC_BP_AMBIENT_ON:
        // The setter comes first because UpdateAmbientControls reads the switch back from the
        // parameter block to decide what to show; the other colour switches work the same way.
        theMtl->SetAmbientColorOn(GetCheckBox(h, id), curTime);
        UpdateAmbientControls();
        break;
    case IDC_BP_REFLECT_ON: {
        // The box has already moved on (unchecked, checked, indeterminate, unchecked ...): so
        // each click takes the mode from the grey amount to Fresnel to the colour and back.
        UINT state = IsDlgButtonChecked(h, id);
        // From mode 0 the box is unchecked; a click checks it, giving mode 2, and
        // UpdateReflectControls then makes it indeterminate. The next click unchecks it, giving
        // mode 1, shown as checked. The click after that makes it indeterminate, giving mode 0,
        // shown as unchecked. The cycle depends on that reset after every click.
        int mode = state == BST_CHECKED ? 2 : state == BST_INDETERMINATE ? 0 : 1;
        theMtl->SetReflectColorOn(mode, curTime);
        UpdateReflectControls();
        break;
    }
    case IDC_BP_LUMINOSITY_ON:
        theMtl->SetLuminosityColorOn(GetCheckBox(h, id), curTime);
        UpdateLuminosityControls();
        break;
    case IDC_BP_TRANSPARENCY_ON:
        theMtl->SetTransparencyColorOn(GetCheckBox(h, id), curTime);
        UpdateTransparencyControls();
        break;
    case IDC_BP_ENV_ON:
        theMtl->SetMapOn(slot_environment, GetCheckBox(h, id));
        // The environment and bump switches also appear in the Maps rollout, so all controls are
        // reloaded rather than this box alone.
        LoadControls();
        break;
    case IDC_BP_BUMP_ON:
        theMtl->SetMapOn(slot_bump, GetCheckBox(h, id));
        LoadControls();
        break;
    case IDC_BP_ENV_MAP:
        PostMapButton(slot_environment);
        break;
    case IDC_BP_BUMP_MAP:
        PostMapButton(slot_bump);
        break;
    case IDC_BP_ENV_LOCK:
        // The padlock has already toggled when the click arrives, so its new state is read and
        // passed on; the reload then brings the other controls into line with it.
        SetLockState(IsLockButtonOn(IDC_BP_ENV_LOCK, h));
        LoadControls();
        break;
    default:
        break;
    }
}

// The colour switches and what each shows.

void RayMtlDlg::UpdateColorSwitches() {
    // Brings the four colour switches and the padlocks in line with the material. The Reflect box
    // is not set here with the other three because it has three states; UpdateReflectControls sets
    // it.
    HWND h = hRollout[kRollBasic];
    if (!h || !theMtl) return;
    SetCheckBox(h, IDC_BP_AMBIENT_ON, BlockInt(pb_ambient_color_on));
    SetCheckBox(h, IDC_BP_LUMINOSITY_ON, BlockInt(pb_luminosity_color_on));
    SetCheckBox(h, IDC_BP_TRANSPARENCY_ON, BlockInt(pb_transparency_color_on));
    UpdateAmbientControls();
    UpdateReflectControls();
    UpdateLuminosityControls();
    UpdateTransparencyControls();
    UpdateLockButtons(theMtl->GetEnvLock());
}

// Shows either the swatch or the amount's edit field and spinner, never both, according to the
// switch in the block.
void RayMtlDlg::UpdateAmbientControls() {
    HWND h = hRollout[kRollBasic];
    if (!h) return;
    bool on = BlockInt(pb_ambient_color_on) != 0;
    Show(h, IDC_BP_AMBIENT_SWATCH, on);
    Show(h, IDC_BP_AMBIENT_EDIT, !on);
    Show(h, IDC_BP_AMBIENT_SPIN, !on);
}

// Mode 1 shows the swatch, mode 2 the Fresnel control, and 0 or any other value the amount's edit
// field and spinner.
void RayMtlDlg::UpdateReflectControls() {
    HWND h = hRollout[kRollBasic];
    if (!h) return;
    int mode = BlockInt(pb_reflect_color_on);
    Show(h, IDC_BP_REFLECT_SWATCH, mode == 1);
    Show(h, IDC_BP_REFLECT_EDIT, mode != 1 && mode != 2);
    Show(h, IDC_BP_REFLECT_SPIN, mode != 1 && mode != 2);
    Show(h, IDC_BP_FRESNEL, mode == 2);
    CheckDlgButton(h, IDC_BP_REFLECT_ON, mode == 1 ? BST_CHECKED : mode == 2 ? BST_INDETERMINATE : BST_UNCHECKED);
}

void RayMtlDlg::UpdateLuminosityControls() {
    HWND h = hRollout[kRollBasic];
    if (!h) return;
    bool on = BlockInt(pb_luminosity_color_on) != 0;
    Show(h, IDC_BP_LUMINOSITY_SWATCH, on);
    Show(h, IDC_BP_LUMINOSITY_EDIT, !on);
    Show(h, IDC_BP_LUMINOSITY_SPIN, !on);
    // The switch also changes what the parameter is called, so the check box text follows it.
    SetDlgItemTextA(h, IDC_BP_LUMINOSITY_ON, RayText(on ? IDS_LUMINOSITY_LABEL : IDS_SELF_ILLUM_LABEL).data());
}

void RayMtlDlg::UpdateTransparencyControls() {
    HWND h = hRollout[kRollBasic];
    if (!h) return;
    bool on = BlockInt(pb_transparency_color_on) != 0;
    Show(h, IDC_BP_TRANSPARENCY_SWATCH, on);
    Show(h, IDC_BP_TRANSPARENCY_EDIT, !on);
    Show(h, IDC_BP_TRANSPARENCY_SPIN, !on);
}

// Turns the specular colour and Soften controls off for Metal and on for the other types. The
// controls lie in two rollouts, each tested separately, so one that has no window is passed over.
void RayMtlDlg::UpdateShadingControls() {
    if (!theMtl) return;
    BOOL enabled = theMtl->GetShadingType() != SHADE_METAL;
    if (HWND h = hRollout[kRollBasic]) {
        EnableCustButton(h, IDC_BP_SPECULAR_MAP, enabled);
        EnableWindow(GetDlgItem(h, IDC_BP_SPECULAR_LABEL), enabled);
        EnableWindow(GetDlgItem(h, IDC_BP_SOFTEN_LABEL), enabled);
        if (basicSpin[kSoftenRow]) basicSpin[kSoftenRow]->Enable(enabled);
    }
    if (HWND h = hRollout[kRollMaps]) {
        EnableWindow(GetDlgItem(h, IDC_MP_SPEC_COLOR_ON), enabled);
        EnableWindow(GetDlgItem(h, IDC_MP_SPEC_COLOR_EDIT), enabled);
        if (mapSpin[slot_spec_color]) mapSpin[slot_spec_color]->Enable(enabled);
        EnableCustButton(h, IDC_MP_SPEC_COLOR_MAP, enabled);
    }
    if (swatch[2]) swatch[2]->Enable(enabled);
}

// While ambient is locked its map button is hidden in the Basic rollout but merely disabled in the
// Maps rollout, where the rest of the row stays visible.
void RayMtlDlg::UpdateAmbientMapLock() {
    if (!theMtl) return;
    bool locked = theMtl->GetAmbientMapLock();
    if (HWND h = hRollout[kRollBasic]) Show(h, IDC_BP_AMBIENT_MAP, !locked);
    if (HWND h = hRollout[kRollMaps]) EnableCustButton(h, IDC_MP_AMBIENT_MAP, !locked);
}
