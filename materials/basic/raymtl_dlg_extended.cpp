// The Extended Parameters rollout: wire size and units, translucency, extra lighting and
// fluorescence, the transparency environment with its padlock, the Advanced Transparency group
// (shown, but disabled: raytraced refractions do not use it), reflection type and gain, and the
// options for what renders inside raytraced objects.
#include "materials/basic/shared/dialog_values.h"
#include "materials/basic/shared/lock_buttons.h"
#include "raymtl_dlg_tables.h"

// clang-format off
const SpinnerRow kExtendedSpinners[kNumExtendedSpinners] = {
    // spinner                 edit                        type            min      max     step   init  index                 scale source      setter
    {IDC_EP_WIRE_SPIN,           IDC_EP_WIRE_EDIT,           EDITTYPE_FLOAT, 0.0,     10000.0, 0.1f,  1.0f, pb_wire_size,         1.0f, kFromCache, &RayMtl::SetWireSize,         TRUE},
    {IDC_EP_FLUOR_BIAS_SPIN,     IDC_EP_FLUOR_BIAS_EDIT,     EDITTYPE_FLOAT, 0.01,    1.0,     0.01f, 0.7f, pb_fluorescence_bias, 1.0f, kFromCache, &RayMtl::SetFluorescenceBias, FALSE},
    {IDC_EP_DENSITY_START_SPIN,  IDC_EP_DENSITY_START_EDIT,  EDITTYPE_FLOAT, -1.0e30, 1.0e30,  0.1f,  0.0f, pb_density_start,     1.0f, kFromCache, nullptr,                      FALSE},
    {IDC_EP_DENSITY_END_SPIN,    IDC_EP_DENSITY_END_EDIT,    EDITTYPE_FLOAT, -1.0e30, 1.0e30,  0.1f,  0.0f, pb_density_end,       1.0f, kFromCache, nullptr,                      FALSE},
    {IDC_EP_DENSITY_AMOUNT_SPIN, IDC_EP_DENSITY_AMOUNT_EDIT, EDITTYPE_FLOAT, 0.0,     1000.0,  0.01f, 0.0f, pb_density_amount,    1.0f, kFromCache, &RayMtl::SetDensityAmount,    FALSE},
    {IDC_EP_FOG_START_SPIN,      IDC_EP_FOG_START_EDIT,      EDITTYPE_FLOAT, -1.0e30, 1.0e30,  0.1f,  0.0f, pb_fog_start,         1.0f, kFromCache, nullptr,                      FALSE},
    {IDC_EP_FOG_END_SPIN,        IDC_EP_FOG_END_EDIT,        EDITTYPE_FLOAT, -1.0e30, 1.0e30,  0.1f,  0.0f, pb_fog_end,           1.0f, kFromCache, nullptr,                      FALSE},
    {IDC_EP_FOG_AMOUNT_SPIN,     IDC_EP_FOG_AMOUNT_EDIT,     EDITTYPE_FLOAT, 0.0,     1000.0,  0.01f, 0.0f, pb_fog_amount,        1.0f, kFromCache, &RayMtl::SetFogAmount,        FALSE},
    {IDC_EP_GAIN_SPIN,           IDC_EP_GAIN_EDIT,           EDITTYPE_FLOAT, 0.0,     1.0,     0.01f, 0.0f, pb_reflection_gain,   1.0f, kFromCache, &RayMtl::SetReflectionGain,   FALSE},
};
// clang-format on

namespace {

// The start, end and amount spinners of colour density and of fog (rows of kExtendedSpinners);
// start and end keep start <= end.
struct StartEnd {
    // The three numbers index both kExtendedSpinners and extendedSpin. The setters are held here
    // because the start and end rows of that table have none, which is how ExtendedSpinner knows
    // to hand them to SetStartEnd.
    int start, end, amount;
    void (RayMtl::*setStart)(float, TimeValue);
    void (RayMtl::*setEnd)(float, TimeValue);
};
// The numbers follow the order of kExtendedSpinners: rows 2 to 4 are density start, end and
// amount, rows 5 to 7 the same for fog. Inserting a row above them means renumbering here.
const StartEnd kStartEnds[] = {
    {2, 3, 4, &RayMtl::SetDensityStart, &RayMtl::SetDensityEnd},
    {5, 6, 7, &RayMtl::SetFogStart, &RayMtl::SetFogEnd},
};

// What the Advanced Transparency group disables besides its spinners, swatches and map buttons.
const int kAdvancedGroupControls[] = {
    IDC_EP_DENSITY_LABEL,      IDC_EP_START_LABEL,      IDC_EP_END_LABEL,        IDC_EP_AMOUNT_LABEL,
    IDC_EP_DENSITY_COLOR_LABEL, IDC_EP_FOG_LABEL,       IDC_EP_DENSITY_ON,       IDC_EP_FOG_ON,
    IDC_EP_DENSITY_START_EDIT, IDC_EP_DENSITY_END_EDIT, IDC_EP_DENSITY_AMOUNT_EDIT, IDC_EP_FOG_START_EDIT,
    IDC_EP_FOG_END_EDIT,       IDC_EP_FOG_AMOUNT_EDIT,
};
// Kept apart from the list above because UpdateExtendedControls disables these twice, as windows
// and as custom buttons.
const int kAdvancedGroupMapButtons[] = {IDC_EP_DENSITY_MAP, IDC_EP_FOG_MAP};
// Positions in kSwatches and in the swatch array, which share their numbering.
enum : int { kDensitySwatch = 9, kFogSwatch = 10 };

// Check boxes of the rollout that write a switch of the block.
struct SwitchBox {
    // The index is used to read the switch from the material's cache in LoadExtended, and the
    // setter to write it in ExtendedCommand. Both must name the same parameter, or the box would
    // show a different switch from the one it sets.
    int control;
    void (RayMtl::*set)(int, TimeValue);
    RayParam index;
};
const SwitchBox kSwitchBoxes[] = {
    {IDC_EP_DENSITY_ON, &RayMtl::SetDensityOn, pb_density_on},
    {IDC_EP_FOG_ON, &RayMtl::SetFogOn, pb_fog_on},
    {IDC_EP_OBJECTS_IN_GLASS, &RayMtl::SetOptObjectsInGlass, pb_opt_objects_in_glass},
    {IDC_EP_ATMOS_IN_GLASS, &RayMtl::SetOptAtmosInGlass, pb_opt_atmos_in_glass},
};

} // namespace

// Fetches the rollout's swatches, spinners and map buttons into the arrays shared with the other
// rollouts, filling just the entries that belong to this one.
void RayMtlDlg::InitExtended(HWND hwnd) {
    for (int i = 0; i < kNumSwatches; ++i)
        if (kSwatches[i].rollout == kRollExtended)
            swatch[i] = GetIColorSwatch(GetDlgItem(hwnd, kSwatches[i].control), ColorToCOLORREF(SwatchColor(i)),
                                        SwatchTitle(i).data());
    for (int k = 0; k < kNumExtendedSpinners; ++k)
        extendedSpin[k] = SetupSpinner(hwnd, kExtendedSpinners[k]);
    for (int b = 0; b < kNumSmallMapButtons; ++b) {
        if (kSmallMapButtons[b].rollout != kRollExtended) continue;
        smallMap[b] = GetICustButton(GetDlgItem(hwnd, kSmallMapButtons[b].control));
        if (!smallMap[b]) continue;
        smallMap[b]->SetDADMgr(&dadMgr);
        smallMap[b]->SetRightClickNotify(TRUE);
    }
    transEnvMap = GetICustButton(GetDlgItem(hwnd, IDC_EP_TRANS_ENV_MAP));
    if (transEnvMap) transEnvMap->SetDADMgr(&dadMgr);
    // Has to follow the steps above, since it disables spinners and swatches through the pointers
    // they have just stored.
    UpdateExtendedControls();
    InitLockButton(hwnd, IDC_EP_ENV_LOCK, TRUE);
}

// Fills the rollout from the material, mostly from its cache, so theMtl must be set and its cache
// should be current for curTime before the call.
void RayMtlDlg::LoadExtended() {
    HWND h = hRollout[kRollExtended];
    // CheckRadioButton clears every button whose id lies from the first to the last one given, so
    // the two ids must stay next to each other in the resources.
    CheckRadioButton(h, IDC_EP_PIXELS, IDC_EP_UNITS, theMtl->GetWireUnits() ? IDC_EP_UNITS : IDC_EP_PIXELS);
    for (int k = 0; k < kNumExtendedSpinners; ++k)
        LoadSpinner(extendedSpin[k], kExtendedSpinners[k]);
    for (const SwitchBox& s : kSwitchBoxes)
        SetCheckBox(h, s.control, theMtl->cache.flag[s.index]);
    CheckRadioButton(h, IDC_EP_REFLECT_DEFAULT, IDC_EP_REFLECT_ADDITIVE,
                     theMtl->cache.flag[pb_reflection_type] ? IDC_EP_REFLECT_ADDITIVE : IDC_EP_REFLECT_DEFAULT);
    // Comes last, so the disabled state of the Advanced Transparency group and the padlock's
    // effect are applied after the values are in.
    UpdateExtendedControls();
}

// Reads with GetFVal and applies no scale, which fits because every row of kExtendedSpinners is a
// float with scale 1. An integer or scaled row would need the handling found in BasicSpinner.
void RayMtlDlg::ExtendedSpinner(int id) {
    int k = FindSpinner(kExtendedSpinners, kNumExtendedSpinners, id);
    if (k < 0 || !extendedSpin[k]) return;
    const SpinnerRow& row = kExtendedSpinners[k];
    // Rows without a setter are the start and end distances, which cannot be written alone because
    // each may push the other.
    if (row.set)
        (theMtl->*row.set)(extendedSpin[k]->GetFVal(), curTime);
    else
        SetStartEnd(id);
}

// Writes a start or end distance and keeps start <= end by moving the other one along. With start
// 10 and end 20, raising start to 25 sets both to 25; lowering end to 5 instead sets both to 5.
// Equal values are allowed and push nothing.
void RayMtlDlg::SetStartEnd(int id) {
    for (const StartEnd& p : kStartEnds) {
        ISpinnerControl* start = extendedSpin[p.start];
        ISpinnerControl* end = extendedSpin[p.end];
        // The pair can be compared only if both spinners exist; otherwise nothing is written for
        // it.
        if (!start || !end) continue;
        const SpinnerRow &startRow = kExtendedSpinners[p.start], &endRow = kExtendedSpinners[p.end];
        if (id == startRow.spin) {
            float s = start->GetFVal();
            if (end->GetFVal() < s) {
                // FALSE stops the spinner from sending a change notice, which would call this
                // method again for the other end. The end is also written before the start, so the
                // material does not pass through a state with start above end.
                end->SetValue(s, FALSE);
                (theMtl->*p.setEnd)(s, curTime);
                end->SetKeyBrackets(KeyAt(endRow.index));
            }
            (theMtl->*p.setStart)(s, curTime);
            // Writing at the current time can create a key there, so the brackets are refreshed
            // for each spinner whose value was written.
            start->SetKeyBrackets(KeyAt(startRow.index));
        } else if (id == endRow.spin) {
            float e = end->GetFVal();
            if (e < start->GetFVal()) {
                // The mirror case: start is pulled down to the new end, and again written first so
                // the order holds throughout.
                start->SetValue(e, FALSE);
                (theMtl->*p.setStart)(e, curTime);
                start->SetKeyBrackets(KeyAt(startRow.index));
            }
            (theMtl->*p.setEnd)(e, curTime);
            end->SetKeyBrackets(KeyAt(endRow.index));
        }
    }
}

// Unlike BasicCommand this receives no notification code, so whatever reaches it is treated as a
// click; the caller has to filter out other notices.
void RayMtlDlg::ExtendedCommand(int id) {
    HWND h = hRollout[kRollExtended];
    for (int b = 0; b < kNumSmallMapButtons; ++b)
        if (kSmallMapButtons[b].rollout == kRollExtended && kSmallMapButtons[b].control == id) {
            PostMapButton(kSmallMapButtons[b].slot);
            return;
        }
    // These switches are block parameters and are set at the current time, unlike the wire units
    // below, which are a bit of the flags word.
    for (const SwitchBox& s : kSwitchBoxes)
        if (s.control == id) {
            (theMtl->*s.set)(GetCheckBox(h, id), curTime);
            return;
        }
    switch (id) {
    case IDC_EP_PIXELS:
    case IDC_EP_UNITS:
        theMtl->SetFlag(RAYMTL_WIRE_UNITS, id == IDC_EP_UNITS);
        // The units change nothing the sample shows unless it is drawn as wire.
        if (theMtl->GetWire()) {
            ip->MtlChanged();
            theMtl->NotifyChanged();
        }
        break;
    case IDC_EP_REFLECT_DEFAULT:
    case IDC_EP_REFLECT_ADDITIVE:
        theMtl->SetReflectionType(id == IDC_EP_REFLECT_ADDITIVE, curTime);
        break;
    case IDC_EP_TRANS_ENV_ON:
        theMtl->SetMapOn(slot_trans_env, GetCheckBox(h, id));
        // The same switch is shown in the Maps rollout, so a full reload keeps the two boxes
        // equal.
        LoadControls();
        break;
    case IDC_EP_TRANS_ENV_MAP:
        PostMapButton(slot_trans_env);
        break;
    case IDC_EP_ENV_LOCK:
        SetLockState(IsLockButtonOn(IDC_EP_ENV_LOCK, h));
        LoadControls();
        break;
    default:
        break;
    }
}

// Applies the enabled states: the Advanced Transparency group is always off, and the transparency
// environment depends on the padlock. It runs both when the rollout is created and after each
// load, and does nothing without a window or a material.
void RayMtlDlg::UpdateExtendedControls() {
    HWND h = hRollout[kRollExtended];
    if (!h || !theMtl) return;
    SetDlgItemTextA(h, IDC_EP_ADVANCED_GROUP, RayText(IDS_REFRACTIONS_DISABLED).data());
    for (int id : kAdvancedGroupControls)
        EnableWindow(GetDlgItem(h, id), FALSE);
    // The custom spinners are disabled through their own interface; their edit fields were already
    // covered by kAdvancedGroupControls.
    for (const StartEnd& p : kStartEnds)
        for (int k : {p.start, p.end, p.amount})
            if (extendedSpin[k]) extendedSpin[k]->Disable();
    for (int i : {kDensitySwatch, kFogSwatch}) {
        EnableWindow(GetDlgItem(h, kSwatches[i].control), FALSE);
        if (swatch[i]) swatch[i]->Disable();
    }
    for (int id : kAdvancedGroupMapButtons) {
        EnableWindow(GetDlgItem(h, id), FALSE);
        EnableCustButton(h, id, FALSE);
    }
    // With the padlock closed the transparency environment has no setting of its own to change, so
    // its switch and map button are off. The Maps rollout applies the same rule in
    // UpdateMapsLockControls.
    BOOL unlocked = !theMtl->GetEnvLock();
    EnableWindow(GetDlgItem(h, IDC_EP_TRANS_ENV_ON), unlocked);
    EnableWindow(GetDlgItem(h, IDC_EP_TRANS_ENV_MAP), unlocked);
    EnableCustButton(h, IDC_EP_TRANS_ENV_MAP, unlocked);
    UpdateLockButtons(theMtl->GetEnvLock());
}
