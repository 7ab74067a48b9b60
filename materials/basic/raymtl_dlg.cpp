// The editor dialog: construction, the host's ParamDlg calls, adding and closing the rollouts,
// the rollouts' common handling of paints, spinners and swatches, the swatches with their colour
// locks, the lock state, and the map slots' rows and buttons.
#include "raymtl_dlg.h"

#include "host/gport.h"
#include "host/hold.h"
#include "materials/basic/shared/dialog_values.h"
#include "materials/basic/shared/lock_buttons.h"
#include "raymtl_dlg_tables.h"
#include "support/module.h"

// clang-format off
const SwatchRow kSwatches[kNumSwatches] = {
    // rollout       control                      picker title               index               setter
    {kRollBasic,    IDC_BP_AMBIENT_SWATCH,      IDS_SLOT_AMBIENT,          pb_ambient,         &RayMtl::SetAmbient},
    {kRollBasic,    IDC_BP_DIFFUSE_SWATCH,      IDS_SLOT_DIFFUSE,          pb_diffuse,         &RayMtl::SetDiffuse},
    {kRollBasic,    IDC_BP_SPECULAR_SWATCH,     IDS_SLOT_SPEC_COLOR,       pb_specular,        &RayMtl::SetSpecular},
    {kRollBasic,    IDC_BP_TRANSPARENCY_SWATCH, IDS_SLOT_TRANSPARENCY,     pb_transparency,    &RayMtl::SetTransparency},
    {kRollBasic,    IDC_BP_REFLECT_SWATCH,      IDS_SWATCH_REFLECT,        pb_reflect,         &RayMtl::SetReflect},
    {kRollBasic,    IDC_BP_LUMINOSITY_SWATCH,   IDS_SLOT_LUMINOSITY,       pb_luminosity,      &RayMtl::SetLuminosity},
    {kRollExtended, IDC_EP_TRANSLUCENCY_SWATCH, IDS_SWATCH_TRANSLUCENCY,   pb_translucency,    &RayMtl::SetTranslucency},
    {kRollExtended, IDC_EP_EXTRA_SWATCH,        IDS_SWATCH_EXTRA_LIGHTING, pb_extra_lighting,  &RayMtl::SetExtraLighting},
    {kRollExtended, IDC_EP_FLUOR_SWATCH,        IDS_SWATCH_FLUORESCENCE,   pb_fluorescence,    &RayMtl::SetFluorescence},
    {kRollExtended, IDC_EP_DENSITY_SWATCH,      IDS_SWATCH_COLOR_DENSITY,  pb_density_color,   &RayMtl::SetDensityColor},
    {kRollExtended, IDC_EP_FOG_SWATCH,          IDS_SWATCH_FOG_COLOR,      pb_fog_color,       &RayMtl::SetFogColor},
};

// The ids stand in the same order as the rows of kSwatches, because the position SwatchChanged
// gets from this array indexes both swatch and kSwatches. IDC_BP_REFLECT_SWATCH, for instance, is
// entry 4 here and row 4 there; a swatch added or moved in one table has to be added or moved in
// the other.
const int kSwatchControls[kNumSwatches] = {
    IDC_BP_AMBIENT_SWATCH, IDC_BP_DIFFUSE_SWATCH, IDC_BP_SPECULAR_SWATCH, IDC_BP_TRANSPARENCY_SWATCH,
    IDC_BP_REFLECT_SWATCH, IDC_BP_LUMINOSITY_SWATCH, IDC_EP_TRANSLUCENCY_SWATCH, IDC_EP_EXTRA_SWATCH,
    IDC_EP_FLUOR_SWATCH, IDC_EP_DENSITY_SWATCH, IDC_EP_FOG_SWATCH,
};

// A row's number is also its index in smallMap, so FindSubTexFromHWND can turn a matching button
// into its slot and UpdateMapButtonLabel a slot into its buttons. Rows with control 0 keep the
// numbering unbroken.
const SmallMapButtonRow kSmallMapButtons[kNumSmallMapButtons] = {
    {kRollBasic,    IDC_BP_AMBIENT_MAP,      slot_ambient},        // 0
    {kRollBasic,    IDC_BP_DIFFUSE_MAP,      slot_diffuse},        // 1
    {kRollBasic,    IDC_BP_SPECULAR_MAP,     slot_spec_color},     // 2
    {kRollBasic,    IDC_BP_TRANSPARENCY_MAP, slot_transparency},   // 3
    {kRollBasic,    IDC_BP_GLOSS_MAP,        slot_glossiness},     // 4
    {kRollBasic,    IDC_BP_LEVEL_MAP,        slot_spec_level},     // 5
    {kRollBasic,    IDC_BP_LUMINOSITY_MAP,   slot_luminosity},     // 6
    {kRollBasic,    0,                       slot_environment},    // 7: the large button stands for it
    {kRollBasic,    0,                       slot_trans_env},      // 8: likewise
    {kRollBasic,    IDC_BP_REFLECT_MAP,      slot_reflect},        // 9
    {kRollExtended, IDC_EP_TRANSLUCENCY_MAP, slot_translucency},   // 10
    {kRollExtended, IDC_EP_EXTRA_MAP,        slot_extra_lighting}, // 11
    {kRollExtended, IDC_EP_FLUOR_MAP,        slot_fluorescence},   // 12
    {kRollExtended, IDC_EP_DENSITY_MAP,      slot_color_density},  // 13
    {kRollExtended, IDC_EP_FOG_MAP,          slot_fog_color},      // 14
    {kRollBasic,    IDC_BP_IOR_MAP,          slot_ior},            // 15
};
// clang-format on

namespace {

// The rollouts in the order they are added: template, title, the open bit in the material's
// flags, and the procedure.
struct RolloutRow {
    int dialog;
    int title;
    // Read by CreateRollups to choose whether the page starts open, and written back by DeleteThis
    // from the page's last state.
    ULONG openBit;
    DLGPROC proc;
};
// Row r must describe the rollout whose RayRollout value is r: DeleteThis pairs
// kRollouts[r].openBit with hRollout[r], and a swapped row would save one rollout's open state
// under another's flag.
const RolloutRow kRollouts[kNumRollouts] = {
    {IDD_RAY_BASIC, IDS_ROLLOUT_BASIC, RAYMTL_ROLLUP_BASIC_OPEN, BasicDlgProc},
    {IDD_RAY_EXTENDED, IDS_ROLLOUT_EXTENDED, RAYMTL_ROLLUP_EXTENDED_OPEN, ExtendedDlgProc},
    {IDD_RAY_RAYTRACE, IDS_ROLLOUT_RAYTRACE, RAYMTL_ROLLUP_RAYTRACER_OPEN, RaytraceDlgProc},
    {IDD_RAY_MAPS, IDS_ROLLOUT_MAPS, RAYMTL_ROLLUP_MAPS_OPEN, MapsDlgProc},
    {IDD_RAY_DYNAMICS, IDS_ROLLOUT_DYNAMICS, RAYMTL_ROLLUP_DYNAMICS_OPEN, DynamicsDlgProc},
};

// One body serves all five procedures; the template argument tells the dialog which rollout is
// speaking. The dialog pointer arrives once, as the lParam of WM_INITDIALOG, and is found in the
// window's user data from then on.
template <RayRollout R> INT_PTR RolloutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    RayMtlDlg* dlg;
    if (msg == WM_INITDIALOG) {
        dlg = reinterpret_cast<RayMtlDlg*>(lParam);
        if (!dlg) return FALSE;
        // Stored before the message is passed on, so that anything run during set-up that asks for
        // this rollout's window through hRollout or Item already finds it.
        dlg->hRollout[R] = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
    } else {
        dlg = reinterpret_cast<RayMtlDlg*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // Windows sends a dialog some messages, WM_SETFONT among them, before WM_INITDIALOG, when
        // the user data is still zero. It is zero again after DeleteThis.
        if (!dlg) return 0;
    }
    return dlg->RolloutMessage(R, hwnd, msg, wParam, lParam);
}

// Gives a control handle back to the host and forgets it.
template <class Handle> void Free(Handle*& h, void (*release)(Handle*)) {
    // The handle is passed on without a null test, so a release function used here has to accept
    // null: controls of a rollout that was never set up are still null.
    release(h);
    h = nullptr;
}

// Taking the array by reference lets the compiler deduce N, so every element is released whatever
// the size constants in the header become.
template <class Handle, size_t N> void FreeAll(Handle* (&handles)[N], void (*release)(Handle*)) {
    for (Handle*& h : handles)
        Free(h, release);
}

} // namespace

INT_PTR CALLBACK BasicDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) { return RolloutProc<kRollBasic>(h, m, w, l); }
INT_PTR CALLBACK ExtendedDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return RolloutProc<kRollExtended>(h, m, w, l);
}
INT_PTR CALLBACK RaytraceDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return RolloutProc<kRollRaytrace>(h, m, w, l);
}
INT_PTR CALLBACK MapsDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) { return RolloutProc<kRollMaps>(h, m, w, l); }
INT_PTR CALLBACK DynamicsDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return RolloutProc<kRollDynamics>(h, m, w, l);
}

TSTR ParamChangeName() { return RayText(IDS_PARAM_CHANGE); }

// The row's limits and start value are cast to what the chosen spinner type takes, which drops any
// fraction for an integer spinner. Only the float spinner is given the row's step.
ISpinnerControl* SetupSpinner(HWND rollout, const SpinnerRow& row) {
    ISpinnerControl* s =
        row.type == EDITTYPE_INT
            ? SetupIntSpinner(rollout, row.spin, row.edit, int(row.min), int(row.max), int(row.initial))
            : SetupFloatSpinner(rollout, row.spin, row.edit, float(row.min), float(row.max), row.initial, row.step);
    if (s && row.autoScale) s->SetAutoScale(TRUE);
    return s;
}

// Returns the row whose spinner has this id, which is a position in the given table and not a
// control id; -1 when no row matches.
int FindSpinner(const SpinnerRow* rows, int count, int id) {
    for (int i = 0; i < count; ++i)
        if (rows[i].spin == id) return i;
    return -1;
}

// Only stores its arguments: the windows come later, with CreateRollups. Without host parameters
// the time starts at 0.
RayMtlDlg::RayMtlDlg(HWND hwMtlEdit, IMtlParams* imp, RayMtl* mtl)
    : theMtl(mtl), hwmEdit(hwMtlEdit), ip(imp), curTime(imp ? imp->GetTime() : 0), dadMgr(this) {}

// The host's calls.

void RayMtlDlg::SetThing(ReferenceTarget* m) {
    // A null pointer or a material of another class fails the cast and leaves the dialog on its
    // present material.
    auto* mtl = dynamic_cast<RayMtl*>(m);
    if (!mtl) return;
    // The old material's pointer is cleared only while it still names this dialog, so a link to
    // another dialog survives. This has to come before theMtl is replaced.
    if (theMtl && theMtl->paramDlg == this) theMtl->paramDlg = nullptr;
    theMtl = mtl;
    theMtl->paramDlg = this;
    LoadControls();
    if (hRollout[kRollBasic])
        for (int i = 0; i <= 3; ++i)
            ShowSwatch(i);
}

void RayMtlDlg::SetTime(TimeValue t) {
    if (t == curTime) return;
    // Set before the reload, because BlockInt, BlockFloat, KeyAt and MapKeyAt all read at curTime.
    curTime = t;
    ReloadDialog();
}

void RayMtlDlg::ReloadDialog() {
    if (theMtl) {
        // Update narrows the interval it is given, but only its side effect is wanted here: the
        // material's cache brought up to the current time, before LoadControls reads from it.
        Interval scratch; // NEVER
        theMtl->Update(ip->GetTime(), scratch);
    }
    LoadControls();
}

void RayMtlDlg::ActivateDlg(BOOL onOff) {
    for (IColorSwatch* s : swatch)
        if (s) s->Activate(onOff);
}

int RayMtlDlg::FindSubTexFromHWND(HWND hwnd) {
    if (!hwnd) return -1;
    // The null test on b matters, since buttons of rollouts that are not set up have no window to
    // ask for.
    auto is = [hwnd](ICustButton* b) { return b && b->GetHwnd() == hwnd; };
    for (int i = 0; i < kNumMapSlots; ++i)
        if (is(mapButton[i])) return i;
    if (is(bumpMap)) return slot_bump;
    if (is(envMap)) return slot_environment;
    if (is(transEnvMap)) return slot_trans_env;
    for (int b = 0; b < kNumSmallMapButtons; ++b)
        if (is(smallMap[b])) return kSmallMapButtons[b].slot;
    return -1;
}

// Takes the dialog apart in a fixed order: whatever needs the rollout windows, the host or the
// material comes first, then the window links are cut, and the object deletes itself last.
void RayMtlDlg::DeleteThis() {
    FreeAll(swatch, ReleaseIColorSwatch);
    Free(bumpMap, ReleaseICustButton);
    Free(envMap, ReleaseICustButton);
    Free(transEnvMap, ReleaseICustButton);
    Free(bumpSpin, ReleaseISpinner);
    // The palette in hOldPal goes back through a device context of the Basic rollout, so this must
    // run while hRollout still holds that window.
    if (HWND basic = hRollout[kRollBasic]) {
        HDC dc = GetDC(basic);
        GetGPort()->RestorePalette(dc, hOldPal);
        ReleaseDC(basic, dc);
    }
    // A material destroyed while its dialog stays has cleared theMtl: nothing to keep then.
    if (theMtl) {
        // The open bits and the scroll position are kept in the material, where the next dialog's
        // CreateRollups reads them. The panel is asked by window handle, hence before hRollout is
        // cleared.
        for (int r = 0; r < kNumRollouts; ++r)
            theMtl->SetFlag(kRollouts[r].openBit, ip->IsRollupPanelOpen(hRollout[r]));
        theMtl->SetRolloutScroll(ip->GetRollupScrollPos());
        if (theMtl->paramDlg == this) theMtl->paramDlg = nullptr;
    }
    FreeAll(basicSpin, ReleaseISpinner);
    FreeAll(extendedSpin, ReleaseISpinner);
    FreeAll(raytraceSpin, ReleaseISpinner);
    FreeAll(mapSpin, ReleaseISpinner);
    FreeAll(dynamicsSpin, ReleaseISpinner);
    FreeAll(mapButton, ReleaseICustButton);
    FreeAll(smallMap, ReleaseICustButton);
    for (HWND& h : hRollout) {
        // The windows are not destroyed here. With their user data zeroed, a message that still
        // reaches one is answered 0 by RolloutProc instead of being sent to a deleted dialog.
        if (h) SetWindowLongPtrA(h, GWLP_USERDATA, 0);
        h = nullptr;
    }
    hGraph = nullptr;
    // The destructor is private, so the dialog has to live on the heap and end here; no member may
    // be touched after this line.
    delete this;
}

// The dialog's own members.

void RayMtlDlg::CreateRollups() {
    LoadLockImages();
    for (const RolloutRow& r : kRollouts) {
        TSTR title = RayText(r.title);
        // A rollout opens only if there is a material and its flag is set; with no material all
        // five start closed.
        DWORD flags = theMtl && theMtl->GetRolloutOpen(r.openBit) ? 0 : DWORD(APPENDROLL_CLOSED);
        // The dialog travels as the page's parameter and comes back as the lParam of
        // WM_INITDIALOG, where RolloutProc stores it.
        ip->AddRollupPage(hInstance, MAKEINTRESOURCEA(r.dialog), r.proc, title.data(), LPARAM(this), flags,
                          ROLLUP_CAT_STANDARD);
    }
    // Comes after the loop because the scroll position refers to the height of all the pages
    // together.
    ip->SetRollupScrollPos(theMtl ? theMtl->GetRolloutScroll() : 0);
}

// Fills only rollouts that exist, so it can be called while pages are still being added. Extended,
// Dynamics and Maps are loaded only once Basic exists too; Raytracer Controls depends on no other.
void RayMtlDlg::LoadControls() {
    if (!theMtl) return;
    if (hRollout[kRollBasic]) {
        LoadBasic();
        if (hRollout[kRollExtended]) LoadExtended();
        if (hRollout[kRollDynamics]) LoadDynamics();
    }
    if (hRollout[kRollRaytrace]) LoadRaytrace();
    if (hRollout[kRollBasic] && hRollout[kRollMaps]) {
        for (int i = 0; i < kNumMapSlots; ++i)
            UpdateMapRow(i);
        UpdateMapsLockControls();
    }
}

void RayMtlDlg::RedrawRollups() {
    // Clearing the flag only marks the contents as stale. The reload waits for the next WM_PAINT,
    // so several changes in a row cost one reload and not one each.
    valid = 0;
    for (HWND h : hRollout)
        if (h) InvalidateRect(h, nullptr, FALSE);
}

// Sorts a rollout's messages to its own handlers and keeps the undo bracket: a button press begins
// a hold, changes write into it, and the release or Enter accepts or cancels it in SpinnerDone.
INT_PTR RayMtlDlg::RolloutMessage(RayRollout rollout, HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        switch (rollout) {
        case kRollBasic:
            InitBasic(hwnd);
            break;
        case kRollExtended:
            InitExtended(hwnd);
            break;
        case kRollRaytrace:
            InitRaytrace(hwnd);
            break;
        case kRollMaps:
            InitMaps(hwnd);
            break;
        default:
            InitDynamics(hwnd);
            break;
        }
        return TRUE;
    case WM_PAINT:
        // A change message invalidated the rollouts: the first of them to paint reloads all.
        if (rollout != kRollDynamics && !valid) {
            // Set before the reload, so that a paint arriving while the controls are being filled
            // does not start a second one.
            valid = 1;
            ReloadDialog();
        }
        return 0;
    case CC_SPINNER_BUTTONDOWN:
        theHold.Begin();
        return 0;
    case CC_SPINNER_CHANGE:
        // A change can come without a button press, as when a value is typed; the hold is then
        // opened here and closed by WM_CUSTEDIT_ENTER.
        if (!theHold.Holding()) theHold.Begin();
        if (!theMtl) return 0;
        switch (rollout) {
        case kRollBasic:
            BasicSpinner(LOWORD(wParam));
            break;
        case kRollExtended:
            ExtendedSpinner(LOWORD(wParam));
            break;
        case kRollRaytrace:
            RaytraceSpinner(LOWORD(wParam));
            break;
        case kRollMaps:
            MapsSpinner(LOWORD(wParam));
            break;
        default:
            DynamicsSpinner(LOWORD(wParam));
            break;
        }
        return 0;
    case CC_SPINNER_BUTTONUP:
    case WM_CUSTEDIT_ENTER:
        // Enter in the edit field counts as completed. For a button release the high word decides:
        // nonzero keeps the change, zero takes it back.
        SpinnerDone(rollout, msg == WM_CUSTEDIT_ENTER || HIWORD(wParam) != 0);
        return 0;
    case CC_COLOR_CHANGE:
        if ((rollout == kRollBasic || rollout == kRollExtended) && theMtl)
            SwatchChanged(LOWORD(wParam), HIWORD(wParam) != 0);
        return 0;
    case CC_COLOR_BUTTONDOWN:
        if (rollout == kRollBasic || rollout == kRollExtended) theHold.Begin();
        return 0;
    case CC_COLOR_BUTTONUP:
        if (rollout == kRollBasic || rollout == kRollExtended) {
            if (HIWORD(wParam))
                theHold.Accept(ParamChangeName());
            else
                theHold.Cancel();
        }
        return 0;
    case WM_COMMAND:
        if (!theMtl) return 0;
        switch (rollout) {
        case kRollBasic:
            BasicCommand(LOWORD(wParam), HIWORD(wParam));
            break;
        case kRollExtended:
            // Extended's handler gets no notification code, so other notifications are filtered
            // out here; the other handlers receive the code and decide for themselves.
            if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_RIGHTCLICK) ExtendedCommand(LOWORD(wParam));
            break;
        case kRollRaytrace:
            RaytraceCommand(LOWORD(wParam), HIWORD(wParam));
            break;
        case kRollMaps:
            MapsCommand(LOWORD(wParam), HIWORD(wParam));
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

void RayMtlDlg::SpinnerDone(RayRollout rollout, bool completed) {
    if (completed)
        theHold.Accept(rollout == kRollRaytrace ? RayText(IDS_PARAM_CHANGE_RAYTRACE) : ParamChangeName());
    else
        theHold.Cancel();
    // Dynamics values end with the undo step: neither the dependents nor the editor are told from
    // here.
    if (rollout == kRollDynamics) return;
    if (rollout == kRollRaytrace && theMtl) theMtl->NotifyChanged();
    ip->MtlChanged();
}

void RayMtlDlg::SwatchChanged(int control, bool final) {
    int i = SwatchIndexFromControl(control, kSwatchControls, kNumSwatches);
    // The final change makes an undo step of its own, so the hold must be open before
    // SetSwatchColor writes and accepted only after it. Changes before the final one write and
    // notify without touching the hold.
    if (final) theHold.Begin();
    COLORREF shown = swatch[i] ? swatch[i]->GetColor() : 0;
    SetSwatchColor(i, Color(shown));
    theMtl->NotifyChanged();
    if (final) {
        theHold.Accept(ParamChangeName());
        ip->MtlChanged();
    }
}

// Swatches and their colour locks.

Color RayMtlDlg::SwatchColor(int i) {
    if (!theMtl || i < 0 || i >= kNumSwatches) return Color(0.0f, 0.0f, 0.0f);
    switch (i) {
    case 0:
        return theMtl->GetAmbient();
    case 1:
        return theMtl->GetDiffuse();
    case 2:
        return theMtl->GetSpecular();
    default:
        // The cache holds effective colours, so transparency, reflect and luminosity show as grey
        // when their colour switch is off: a reflect amount of 0.5 gives a swatch of (0.5, 0.5,
        // 0.5).
        return theMtl->cache.color[kSwatches[i].index];
    }
}

TSTR RayMtlDlg::SwatchTitle(int i) {
    return RayText(i >= 0 && i < kNumSwatches ? kSwatches[i].title : IDS_NO_SWATCH);
}

void RayMtlDlg::ShowSwatch(int i) {
    // FALSE asks the swatch not to report the change; otherwise merely showing a colour would come
    // back as an edit of the material.
    if (i >= 0 && i < kNumSwatches && swatch[i]) swatch[i]->SetColor(ColorToCOLORREF(SwatchColor(i)), FALSE);
}

void RayMtlDlg::UpdateSwatches() {
    for (int i = 0; i < kNumSwatches; ++i) {
        if (!swatch[i]) continue;
        swatch[i]->SetKeyBrackets(KeyAt(kSwatches[i].index));
        ShowSwatch(i);
    }
}

// Diffuse is the link between the two locks. With both on, an edit of any of the three colours
// reaches all three; with only the diffuse-specular lock on, an edit of ambient stays with
// ambient. Only the swatches of colours that followed are redrawn here, not swatch i itself.
void RayMtlDlg::SetSwatchColor(int i, Color c) {
    if (!theMtl) return;
    const bool ambientDiffuse = theMtl->GetAmbientDiffuseLock(), diffuseSpecular = theMtl->GetDiffuseSpecularLock();
    switch (i) {
    case 0:
        theMtl->SetAmbient(c, curTime);
        // Without this lock the chain from ambient ends here, even if diffuse and specular are
        // locked to each other.
        if (!ambientDiffuse) break;
        theMtl->SetDiffuse(c, curTime);
        ShowSwatch(1);
        if (diffuseSpecular) {
            theMtl->SetSpecular(c, curTime);
            ShowSwatch(2);
        }
        break;
    case 1:
        theMtl->SetDiffuse(c, curTime);
        if (ambientDiffuse) {
            theMtl->SetAmbient(c, curTime);
            ShowSwatch(0);
        }
        if (diffuseSpecular) {
            theMtl->SetSpecular(c, curTime);
            ShowSwatch(2);
        }
        break;
    case 2:
        theMtl->SetSpecular(c, curTime);
        if (!diffuseSpecular) break;
        theMtl->SetDiffuse(c, curTime);
        ShowSwatch(1);
        if (ambientDiffuse) {
            theMtl->SetAmbient(c, curTime);
            ShowSwatch(0);
        }
        break;
    default:
        // The lower bound is needed because a negative index also lands in the default case.
        if (i > 2 && i < kNumSwatches) (theMtl->*kSwatches[i].set)(c, curTime);
        break;
    }
}

// The lock state, which the three padlocks show.

void RayMtlDlg::SetLockState(BOOL on) {
    if (!theMtl) return;
    theMtl->SetEnvLock(on);
    UpdateLockButtons(on);
    theMtl->NotifyChanged();
    ip->MtlChanged();
}

// The same lock appears on three rollouts, so all of them are set together; a rollout that does
// not exist is passed over.
void RayMtlDlg::UpdateLockButtons(BOOL on) {
    if (HWND h = hRollout[kRollBasic]) SetLockButton(IDC_BP_ENV_LOCK, h, on);
    if (HWND h = hRollout[kRollExtended]) SetLockButton(IDC_EP_ENV_LOCK, h, on);
    if (HWND h = hRollout[kRollMaps]) SetLockButton(IDC_MP_ENV_LOCK, h, on);
}

// Map slots.

TSTR RayMtlDlg::MapName(int slot) {
    Texmap* map = theMtl ? theMtl->GetSubTexmap(slot) : nullptr;
    return map ? map->GetFullName() : RayText(IDS_NO_MAP);
}

void RayMtlDlg::PostMapButton(int slot) {
    // Posted rather than sent, so the editor acts on it only after the dialog has finished with
    // the current message.
    PostMessageA(hwmEdit, WM_TEXMAP_BUTTON, WPARAM(slot), reinterpret_cast<LPARAM>(theMtl));
}

void RayMtlDlg::UpdateMapRow(int i) {
    if (!theMtl || !theMtl->maps || !IsMapSlot(i)) return;
    // These three slots are left out altogether: neither a row nor a small button is refreshed for
    // them.
    if (i == slot_opacity || i == slot_blurring || i == slot_defocusing) return;
    const RayMapSlot& slot = theMtl->maps->slots[i];
    HWND basic = hRollout[kRollBasic], extended = hRollout[kRollExtended], maps = hRollout[kRollMaps];
    // Bump, environment and transparency environment have a second set of controls outside the
    // Maps rollout. Both sets are refreshed from the same slot, so they agree whichever one was
    // used.
    if (i == slot_bump && basic) {
        if (bumpSpin) {
            bumpSpin->SetValue(RoundPercent(slot.amount), FALSE);
            bumpSpin->SetKeyBrackets(MapKeyAt(i));
        }
        SetCheckBox(basic, IDC_BP_BUMP_ON, slot.on);
        if (bumpMap) bumpMap->SetText(MapName(i));
    } else if (i == slot_environment && basic) {
        SetCheckBox(basic, IDC_BP_ENV_ON, slot.on);
        if (envMap) envMap->SetText(MapName(i));
    } else if (i == slot_trans_env && extended) {
        SetCheckBox(extended, IDC_EP_TRANS_ENV_ON, slot.on);
        if (transEnvMap) transEnvMap->SetText(MapName(i));
    }
    if (maps) {
        if (mapSpin[i]) {
            mapSpin[i]->SetValue(RoundPercent(slot.amount), FALSE);
            mapSpin[i]->SetKeyBrackets(MapKeyAt(i));
        }
        SetCheckBox(maps, kMapRows[i].check, slot.on);
        if (mapButton[i]) mapButton[i]->SetText(MapName(i));
    }
    UpdateMapButtonLabel(i);
    // This label depends on the luminosity colour switch and not on slot i, so it is renewed with
    // whichever row is updated.
    if (maps)
        SetDlgItemTextA(maps, IDC_MP_LUMINOSITY_ON,
                        RayText(BlockInt(pb_luminosity_color_on) ? IDS_LUMINOSITY_ROW : IDS_SELF_ILLUM_ROW));
}

void RayMtlDlg::UpdateMapButtonLabel(int i) {
    if (!theMtl || !IsMapSlot(i)) return;
    for (int b = 0; b < kNumSmallMapButtons; ++b) {
        if (kSmallMapButtons[b].slot != i || !smallMap[b]) continue;
        Texmap* map = theMtl->GetSubTexmap(i);
        // A blank means no map, a capital M a map that is switched on, and a small m a map that is
        // present but switched off.
        smallMap[b]->SetText(!map ? " " : theMtl->maps->slots[i].on ? "M" : "m");
        smallMap[b]->SetTooltip(TRUE, MapName(i));
    }
}

// Reading the block.

int RayMtlDlg::BlockInt(RayParam index) {
    // The 0 is what the caller gets when there is no material or no block.
    int v = 0;
    // A throwaway for GetValue to narrow; it hides the member of the same name, which must not
    // change here.
    Interval valid = FOREVER;
    if (theMtl && theMtl->pblock) theMtl->pblock->GetValue(index, curTime, v, valid);
    return v;
}

float RayMtlDlg::BlockFloat(RayParam index) {
    float v = 0.0f;
    Interval valid = FOREVER;
    if (theMtl && theMtl->pblock) theMtl->pblock->GetValue(index, curTime, v, valid);
    return v;
}

BOOL RayMtlDlg::KeyAt(RayParam index) {
    return theMtl && theMtl->pblock && theMtl->pblock->KeyFrameAtTime(index, curTime);
}

BOOL RayMtlDlg::MapKeyAt(int slot) {
    // The slot is used as an index unchecked, so callers must pass a valid one. A slot without an
    // amount controller has no keys.
    Control* c = theMtl && theMtl->maps ? theMtl->maps->slots[slot].amtCtrl : nullptr;
    return c && c->IsKeyAtTime(curTime);
}

// Gives null while the rollout does not exist, so callers can ask before its page has been set up.
HWND RayMtlDlg::Item(RayRollout rollout, int id) const {
    return hRollout[rollout] ? GetDlgItem(hRollout[rollout], id) : nullptr;
}

void RayMtlDlg::LoadSpinner(ISpinnerControl* s, const SpinnerRow& row) {
    if (!s || !theMtl) return;
    // A block row reads the parameter itself at curTime; the other rows read the cache, which is
    // as fresh as the material's last Update.
    float v = row.source == kFromBlock ? BlockFloat(row.index) : theMtl->cache.value[row.index];
    if (row.source == kFromCacheRounded)
        s->SetValue(RoundPercent(v), FALSE);
    else
        s->SetValue(v * row.scale, FALSE);
    // Key brackets come from the block at curTime whatever the source of the value, since the
    // cache knows nothing of keys.
    s->SetKeyBrackets(KeyAt(row.index));
}
