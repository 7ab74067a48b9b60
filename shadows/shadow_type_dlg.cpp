// The shadow type's rollout: the dialog object the light keeps while it is open, and the rollout
// procedure with the controls that each mode uses.
#include "materials/advanced/shared/lock_bracket.h"
#include "resource.h"
#include "shadow_type.h"
#include "support/module.h"

// Opens the rollout on the type's block and keeps its controls in step with the shadow mode. The
// rollout object makes the parameter map and gives it the shared procedure, which fills the mode
// list and applies the mode at set-up, then applies it again on each command from the list. What a
// mode enables or renames is held in tables indexed by the mode number, so a new mode needs an
// entry in each of them. The mode is read from the block for every message, so the procedure
// itself stores nothing.
ShadowDlgProc theShadowDlgProc;

namespace {

// The position in the list is the mode number, so the order must follow ShadowMode: entry 2 is
// Rectangle.
const int kModeNames[kShadowModes] = {IDS_MODE_SHARP, IDS_MODE_SOFT_EDGE, IDS_MODE_RECTANGLE, IDS_MODE_DISC,
                                      IDS_MODE_SPHERE};

// Which modes use a control, by mode: Sharp, Soft Edge, Rectangle, Disc, Sphere.
typedef bool ModeUse[kShadowModes];
const ModeUse kSoftEdgeOnly = {false, true, false, false, false};
const ModeUse kSampled = {false, true, true, true, true};
const ModeUse kAreas = {false, false, true, true, true};
// Disc and Sphere take their one diameter from the x scale, which leaves y and the lock to
// Rectangle.
const ModeUse kRectangleOnly = {false, false, true, false, false};
const ModeUse kNoMode = {false, false, false, false, false};

// A label's text by mode; 0 leaves the text it has.
typedef int ModeText[kShadowModes];
const ModeText kKeepText = {0, 0, 0, 0, 0};
// A 0 keeps the previous label: going from Disc to Sharp greys the label but leaves it reading as
// the diameter.
const ModeText kXScaleText = {0, 0, IDS_X_SCALE, IDS_DIAMETER, IDS_DIAMETER};
const ModeText kYScaleText = {0, 0, IDS_Y_SCALE, IDS_NOT_APPLICABLE, IDS_NOT_APPLICABLE};
const ModeText kZScaleText = {0, 0, IDS_NOT_APPLICABLE, IDS_NOT_APPLICABLE, IDS_NOT_APPLICABLE};

// One control of the rollout (a window, or a parameter's controls through the map) and the modes
// that use it.
struct EnableRow {
    int control; // window id, 0 for a parameter row
    int param;   // parameter id, -1 for a window row
    // Points to one of the static tables above, indexed by mode.
    const bool* use;
    // Read for window rows only; parameter rows carry kKeepText as filler.
    const int* text;
};

// Labels and group frames need rows of their own beside the parameter rows. Mode, transparency and
// bias have no row and so are never switched here.
const EnableRow kEnableRows[] = {
    {IDC_BLUR_LABEL, -1, kSoftEdgeOnly, kKeepText},
    {0, sp_blur, kSoftEdgeOnly, kKeepText},
    {IDC_ADAPTIVE_GROUP, -1, kSampled, kKeepText},
    {IDC_INITIAL_LABEL, -1, kSampled, kKeepText},
    {IDC_MAX_LABEL, -1, kSampled, kKeepText},
    {IDC_ERROR_LABEL, -1, kSampled, kKeepText},
    {0, sp_initial_samples, kSampled, kKeepText},
    {0, sp_max_samples, kSampled, kKeepText},
    {0, sp_max_error, kSampled, kKeepText},
    {IDC_AREA_GROUP, -1, kAreas, kKeepText},
    {IDC_X_SCALE_LABEL, -1, kAreas, kXScaleText},
    {0, sp_x_scale, kAreas, kKeepText},
    {IDC_Y_SCALE_LABEL, -1, kRectangleOnly, kYScaleText},
    {0, sp_y_scale, kRectangleOnly, kKeepText},
    {IDC_Z_SCALE_LABEL, -1, kNoMode, kZScaleText},
    {0, sp_z_scale, kNoMode, kKeepText},
    {0, sp_scale_lock_on, kRectangleOnly, kKeepText},
    {IDC_PATH_LABEL, -1, kSampled, kKeepText},
    {IDC_PATH_GROUP, -1, kSampled, kKeepText},
    {0, sp_num_path_samples, kSampled, kKeepText},
};

void FillModeList(HWND combo, int mode) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int id : kModeNames) {
        const char* name = GetString(id);
        // A missing string still adds an empty entry, because skipping it would shift the later
        // modes to wrong numbers.
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
    // Selecting by message sends no change notification, so the caller has to enable the controls
    // itself.
    SendMessageA(combo, CB_SETCURSEL, WPARAM(mode), 0);
}

} // namespace

void EnableShadowControls(IParamMap2* map, HWND hWnd, int mode) {
    // A mode outside 0 to 4 would read past the tables; the controls then stay as they are.
    if (mode < 0 || mode >= kShadowModes) return;
    for (const EnableRow& row : kEnableRows) {
        const BOOL on = row.use[mode] ? TRUE : FALSE;
        if (row.param >= 0) {
            if (map) map->Enable(ParamID(row.param), on);
            continue;
        }
        HWND control = GetDlgItem(hWnd, row.control);
        EnableWindow(control, on);
        if (row.text[mode])
            if (const char* text = GetString(row.text[mode])) SetWindowTextA(control, text);
    }
}

INT_PTR ShadowDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    // Without a map or a block the rollout is treated as Sharp.
    const int mode = pb ? pb->GetInt(sp_mode, t) : shadow_sharp;
    switch (msg) {
    case WM_INITDIALOG:
        FillModeList(GetDlgItem(hWnd, IDC_MODE), mode);
        LockBracketImages(FALSE);
        DressLockBracket(GetDlgItem(hWnd, IDC_SCALE_LOCK), GetString(IDS_PRESERVE_ASPECT));
        EnableShadowControls(map, hWnd, mode);
        return TRUE;
    case WM_COMMAND:
        // Any notification from the list gets here, not just a new selection; applying the same
        // mode twice does no harm.
        if (LOWORD(wParam) == IDC_MODE) EnableShadowControls(map, hWnd, mode);
        return FALSE;
    case WM_DESTROY:
        // Matches the FALSE call made at WM_INITDIALOG, so the two must stay paired.
        LockBracketImages(TRUE);
        return FALSE;
    default:
        return FALSE;
    }
}

OtRayShadowParamDlg::OtRayShadowParamDlg(OtRayShadowType* type, Interface* interfacePtr)
    : shadowType(type), ip(interfacePtr) {
    const char* title = GetString(IDS_RAY_SHADOWS);
    pmap =
        CreateCPParamMap2(0, type ? type->pblock : nullptr, ip, hInstance, MAKEINTRESOURCEA(IDD_RAY_SHADOWS),
                          title ? title : "", 0, nullptr, nullptr, ROLLUP_CAT_STANDARD);
    // pmap stays nullptr when the map could not be made, and the creator has to check for that.
    if (pmap) pmap->SetUserDlgProc(&theShadowDlgProc);
}

OtRayShadowParamDlg::~OtRayShadowParamDlg() {
    // The type's pointer is cleared only if it still names this rollout, so that a newer one is
    // not forgotten. This comes before the map is destroyed, so nothing reaches a half-destroyed
    // rollout through the type.
    if (shadowType && shadowType->paramDlg == this) shadowType->paramDlg = nullptr;
    if (pmap) DestroyCPParamMap2(pmap);
}
