// The Maps rollout, one row per map slot (amount, switch and map), with the padlock between the
// environment rows; and the Dynamics Properties rollout.
#include "materials/basic/shared/lock_buttons.h"
#include "raymtl_dlg_tables.h"

// clang-format off
const MapRow kMapRows[kNumMapSlots] = {
    // check box                 edit                        spinner                     map button                 amount x 100
    {IDC_MP_AMBIENT_ON,        IDC_MP_AMBIENT_EDIT,        IDC_MP_AMBIENT_SPIN,        IDC_MP_AMBIENT_MAP,        0,    100},   // 0
    {IDC_MP_DIFFUSE_ON,        IDC_MP_DIFFUSE_EDIT,        IDC_MP_DIFFUSE_SPIN,        IDC_MP_DIFFUSE_MAP,        0,    100},   // 1
    {IDC_MP_SPEC_COLOR_ON,     IDC_MP_SPEC_COLOR_EDIT,     IDC_MP_SPEC_COLOR_SPIN,     IDC_MP_SPEC_COLOR_MAP,     0,    100},   // 2
    {IDC_MP_GLOSSINESS_ON,     IDC_MP_GLOSSINESS_EDIT,     IDC_MP_GLOSSINESS_SPIN,     IDC_MP_GLOSSINESS_MAP,     0,    100},   // 3
    {IDC_MP_SPEC_LEVEL_ON,     IDC_MP_SPEC_LEVEL_EDIT,     IDC_MP_SPEC_LEVEL_SPIN,     IDC_MP_SPEC_LEVEL_MAP,     0,    10000}, // 4
    {IDC_MP_LUMINOSITY_ON,     IDC_MP_LUMINOSITY_EDIT,     IDC_MP_LUMINOSITY_SPIN,     IDC_MP_LUMINOSITY_MAP,     0,    100},   // 5
    {0,                        0,                          0,                          0,                         0,    0},     // 6 Opacity: no row
    {IDC_MP_TRANSPARENCY_ON,   IDC_MP_TRANSPARENCY_EDIT,   IDC_MP_TRANSPARENCY_SPIN,   IDC_MP_TRANSPARENCY_MAP,   0,    100},   // 7
    {IDC_MP_BUMP_ON,           IDC_MP_BUMP_EDIT,           IDC_MP_BUMP_SPIN,           IDC_MP_BUMP_MAP,           -999, 999},   // 8
    {IDC_MP_ENVIRONMENT_ON,    IDC_MP_ENVIRONMENT_EDIT,    IDC_MP_ENVIRONMENT_SPIN,    IDC_MP_ENVIRONMENT_MAP,    100,  100},   // 9
    {IDC_MP_TRANS_ENV_ON,      IDC_MP_TRANS_ENV_EDIT,      IDC_MP_TRANS_ENV_SPIN,      IDC_MP_TRANS_ENV_MAP,      100,  100},   // 10
    {IDC_MP_IOR_ON,            IDC_MP_IOR_EDIT,            IDC_MP_IOR_SPIN,            IDC_MP_IOR_MAP,            0,    100},   // 11
    {IDC_MP_REFLECT_ON,        IDC_MP_REFLECT_EDIT,        IDC_MP_REFLECT_SPIN,        IDC_MP_REFLECT_MAP,        0,    100},   // 12
    {IDC_MP_TRANSLUCENCY_ON,   IDC_MP_TRANSLUCENCY_EDIT,   IDC_MP_TRANSLUCENCY_SPIN,   IDC_MP_TRANSLUCENCY_MAP,   0,    100},   // 13
    {IDC_MP_EXTRA_LIGHTING_ON, IDC_MP_EXTRA_LIGHTING_EDIT, IDC_MP_EXTRA_LIGHTING_SPIN, IDC_MP_EXTRA_LIGHTING_MAP, 0,    100},   // 14
    {IDC_MP_FLUORESCENCE_ON,   IDC_MP_FLUORESCENCE_EDIT,   IDC_MP_FLUORESCENCE_SPIN,   IDC_MP_FLUORESCENCE_MAP,   0,    100},   // 15
    {IDC_MP_COLOR_DENSITY_ON,  IDC_MP_COLOR_DENSITY_EDIT,  IDC_MP_COLOR_DENSITY_SPIN,  IDC_MP_COLOR_DENSITY_MAP,  0,    100},   // 16
    {IDC_MP_FOG_COLOR_ON,      IDC_MP_FOG_COLOR_EDIT,      IDC_MP_FOG_COLOR_SPIN,      IDC_MP_FOG_COLOR_MAP,      0,    100},   // 17
    {0,                        0,                          0,                          0,                         0,    0},     // 18 Blurring: no row
    {0,                        0,                          0,                          0,                         0,    0},     // 19 Defocusing: no row
    {IDC_MP_DISPLACEMENT_ON,   IDC_MP_DISPLACEMENT_EDIT,   IDC_MP_DISPLACEMENT_SPIN,   IDC_MP_DISPLACEMENT_MAP,   -999, 999},   // 20
    {IDC_MP_DIFFUSION_ON,      IDC_MP_DIFFUSION_EDIT,      IDC_MP_DIFFUSION_SPIN,      IDC_MP_DIFFUSION_MAP,      0,    100},   // 21
};

// The rows have no setter because DynamicsSpinner writes through SetDynamicsProperty. LoadDynamics
// likewise reads through the material and takes nothing but the parameter index from here, for the
// key brackets.
const SpinnerRow kDynamicsSpinners[kNumDynamicsSpinners] = {
    // spinner           edit                 type            min  max  step   init  index                scale source      setter
    {IDC_DP_BOUNCE_SPIN,  IDC_DP_BOUNCE_EDIT,  EDITTYPE_FLOAT, 0.0, 1.0, 0.01f, 1.0f, pb_bounce,           1.0f, kFromBlock, nullptr, FALSE},
    {IDC_DP_STATIC_SPIN,  IDC_DP_STATIC_EDIT,  EDITTYPE_FLOAT, 0.0, 1.0, 0.01f, 0.0f, pb_static_friction,  1.0f, kFromBlock, nullptr, FALSE},
    {IDC_DP_SLIDING_SPIN, IDC_DP_SLIDING_EDIT, EDITTYPE_FLOAT, 0.0, 1.0, 0.01f, 0.0f, pb_sliding_friction, 1.0f, kFromBlock, nullptr, FALSE},
};
// clang-format on

namespace {

// The material's dynamics properties, in the order of kDynamicsSpinners.
const int kDynamicsProperties[kNumDynamicsSpinners] = {DYN_BOUNCE, DYN_STATIC_FRICTION, DYN_SLIDING_FRICTION};

// The environment amounts are fixed: the maps replace what they reflect and refract.
bool FixedAmount(int slot) { return slot == slot_environment || slot == slot_trans_env; }

// The slots the Basic and Extended rollouts show switches of too.
bool SharedSwitch(int slot) { return slot == slot_bump || slot == slot_environment || slot == slot_trans_env; }

} // namespace

// Creates a spinner and a map button for each slot that has a row. Both arrays are indexed by
// slot, so slots without a row leave gaps that later code has to skip.
void RayMtlDlg::InitMaps(HWND hwnd) {
    for (int i = 0; i < kNumMapSlots; ++i) {
        const MapRow& row = kMapRows[i];
        // A check box id of 0 marks a slot without a row, such as 6, 18 and 19; the other methods
        // use the same test.
        if (!row.check) continue;
        // The limits are the amount times 100: 0 to 100 stands for 0 to 1, and the specular
        // level's 10000 for 100.
        mapSpin[i] = SetupIntSpinner(hwnd, row.spin, row.edit, row.min, row.max, 0);
        // The two environment rows have 100 as both minimum and maximum, an amount of 1 that
        // cannot be changed, so their spinners are disabled as well.
        if (mapSpin[i] && FixedAmount(i)) mapSpin[i]->Disable();
        mapButton[i] = GetICustButton(GetDlgItem(hwnd, row.button));
        if (mapButton[i]) mapButton[i]->SetDADMgr(&dadMgr);
    }
    InitLockButton(hwnd, IDC_MP_ENV_LOCK, TRUE);
}

// Finds the slot by its spinner and stores the amount as a fraction: 45 becomes 0.45, and -999 for
// bump or displacement becomes -9.99. The test of the check box id keeps slots without a row from
// matching.
void RayMtlDlg::MapsSpinner(int id) {
    for (int i = 0; i < kNumMapSlots; ++i)
        if (kMapRows[i].check && kMapRows[i].spin == id && mapSpin[i]) {
            theMtl->SetMapAmount(i, float(mapSpin[i]->GetIVal()) / 100.0f, curTime);
            return;
        }
}

// Handles clicks on the padlock, the switches and the map buttons. The loop counter is the slot
// number itself, so it goes straight to SetMapOn and PostMapButton.
void RayMtlDlg::MapsCommand(int id, int code) {
    HWND h = hRollout[kRollMaps];
    if (code != BN_CLICKED) return;
    if (id == IDC_MP_ENV_LOCK) {
        // The button has toggled by the time the click arrives, so its state is already the new
        // one. The whole dialog is reloaded because the lock affects controls in several rollouts.
        SetLockState(IsLockButtonOn(IDC_MP_ENV_LOCK, h));
        ReloadDialog();
        return;
    }
    for (int i = 0; i < kNumMapSlots; ++i) {
        const MapRow& row = kMapRows[i];
        if (!row.check) continue;
        if (id == row.check) {
            theMtl->SetMapOn(i, GetCheckBox(h, id));
            // Bump and the two environment slots have a second switch in another rollout, which
            // would keep its old state without this reload. The other slots need just their own
            // button's label renewed.
            if (SharedSwitch(i)) LoadControls();
            UpdateMapButtonLabel(i);
            return;
        }
        if (id == row.button) {
            PostMapButton(i);
            return;
        }
    }
}

// Matches the padlocks and the transparency environment row to the material's lock. That row's
// spinner needs no handling, since InitMaps has already disabled it for good.
void RayMtlDlg::UpdateMapsLockControls() {
    HWND h = hRollout[kRollMaps];
    if (!h || !theMtl) return;
    UpdateLockButtons(theMtl->GetEnvLock());
    BOOL unlocked = !theMtl->GetEnvLock();
    EnableWindow(GetDlgItem(h, IDC_MP_TRANS_ENV_ON), unlocked);
    EnableWindow(GetDlgItem(h, IDC_MP_TRANS_ENV_MAP), unlocked);
    EnableCustButton(h, IDC_MP_TRANS_ENV_MAP, unlocked);
}

// Dynamics Properties.

void RayMtlDlg::InitDynamics(HWND hwnd) {
    // One index serves the spinner array, kDynamicsSpinners and kDynamicsProperties, so all three
    // must keep the same order: bounce, static friction, sliding friction.
    for (int k = 0; k < kNumDynamicsSpinners; ++k)
        dynamicsSpin[k] = SetupSpinner(hwnd, kDynamicsSpinners[k]);
}

// Shows the values the material reports for the current time, asked for with 0 as the sub-material
// number. Spinners that could not be created are skipped.
void RayMtlDlg::LoadDynamics() {
    for (int k = 0; k < kNumDynamicsSpinners; ++k) {
        if (!dynamicsSpin[k]) continue;
        // FALSE keeps the spinner from announcing the new value, so loading does not write it back
        // through DynamicsSpinner.
        dynamicsSpin[k]->SetValue(theMtl->GetDynamicsProperty(curTime, 0, kDynamicsProperties[k]), FALSE);
        dynamicsSpin[k]->SetKeyBrackets(KeyAt(kDynamicsSpinners[k].index));
    }
}

// Writes the changed value back for the same time and sub-material number that LoadDynamics reads.
// The spinners run from 0 to 1 and hold the property itself, so no scaling is needed: 0.25 is
// stored as 0.25.
void RayMtlDlg::DynamicsSpinner(int id) {
    int k = FindSpinner(kDynamicsSpinners, kNumDynamicsSpinners, id);
    // A negative index means the id belongs to none of these spinners, and the test also protects
    // the array access after it.
    if (k < 0 || !dynamicsSpin[k]) return;
    theMtl->SetDynamicsProperty(curTime, 0, kDynamicsProperties[k], dynamicsSpin[k]->GetFVal());
}
