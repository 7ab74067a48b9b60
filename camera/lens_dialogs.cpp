// The lens plug-ins' floating settings dialogs: opening and closing them, where they appear, and
// the procedures of the fisheye and panorama dialog and of the environment mapper's.
#include "host/custcont.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "lens_plugins.h"
#include "resource.h"
#include "support/module.h"

namespace {

TimeValue Now() { return GetCOREInterface()->GetTime(); }

// Back where the last dialog of the class was closed; the first one of the class centred on the
// mouse, then pushed inside the desktop: its right and bottom edges first, then its left and top.
void PlaceDialog(HWND dlg, const LensDialogClass& dc) {
    if (dc.placed) {
        SetWindowPlacement(dlg, &dc.placement);
        return;
    }
    RECT r, desktop;
    GetWindowRect(dlg, &r);
    GetWindowRect(GetDesktopWindow(), &desktop);
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    const int width = r.right - r.left, height = r.bottom - r.top;
    int x = cursor.x - width / 2, y = cursor.y - height / 2;
    // Left and top are tested last so that a dialog larger than the desktop still shows its upper
    // left corner. A 300 by 200 dialog with the mouse at (1900, 50) on a 1920 by 1080 desktop
    // starts at (1750, -50) and ends at (1620, 0).
    if (x + width > desktop.right) x = desktop.right - width;
    if (y + height > desktop.bottom) y = desktop.bottom - height;
    if (x < desktop.left) x = desktop.left;
    if (y < desktop.top) y = desktop.top;
    SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepPlacement(HWND dlg, LensDialogClass& dc) {
    // GetWindowPlacement needs the length set first. If it fails, placed keeps its value, so a
    // class with nothing stored still centres its next dialog on the mouse.
    dc.placement.length = sizeof dc.placement;
    if (GetWindowPlacement(dlg, &dc.placement)) dc.placed = true;
}

// Null until WM_INITDIALOG has stored the pointer and again after WM_DESTROY, so a procedure must
// expect messages without a dialog.
LensDialog* DialogOf(HWND hwnd) {
    return reinterpret_cast<LensDialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// What every dialog does with its first and last messages; true when msg was one of them.
bool FrameMessage(HWND hwnd, UINT msg, LPARAM lParam, LensDialog*& dialog) {
    switch (msg) {
    case WM_INITDIALOG:
        // The caller looked the dialog up before this message stored it, so its pointer is filled
        // in through the reference as well.
        dialog = reinterpret_cast<LensDialog*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
        PlaceDialog(hwnd, dialog->Class());
        return false; // the procedure goes on to fill its controls
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return true;
    case WM_DESTROY:
        if (dialog) {
            // The placement is read while the window still exists.
            KeepPlacement(hwnd, dialog->Class());
            dialog->Gone();
        }
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return true;
    default:
        return false;
    }
}

// The aspect spinner: the block's aspect at t and whether it has a key there.
void ShowAspect(HWND hwnd, IParamBlock2* pb, TimeValue t) {
    ISpinnerControl* spin = GetISpinner(GetDlgItem(hwnd, IDC_ASPECT_SPIN));
    if (!spin) return;
    // FALSE keeps the spinner from sending CC_SPINNER_CHANGE, so following the time does not write
    // the value back to the block.
    spin->SetValue(pb->GetFloat(al_aspect, t), FALSE);
    spin->SetKeyBrackets(pb->KeyFrameAtTime(al_aspect, t));
    ReleaseISpinner(spin);
}

void WriteAspectFromSpinner(HWND hwnd, IParamBlock2* pb) {
    ISpinnerControl* spin = GetISpinner(GetDlgItem(hwnd, IDC_ASPECT_SPIN));
    if (!spin) return;
    // One time serves the write and the key test; the brackets come after the write so that a key
    // it creates shows at once.
    TimeValue t = Now();
    pb->SetValue(al_aspect, t, spin->GetFVal());
    spin->SetKeyBrackets(pb->KeyFrameAtTime(al_aspect, t));
    ReleaseISpinner(spin);
}

void InitAngularDialog(HWND hwnd, LensDialog& dialog) {
    IParamBlock2* pb = dialog.Block();
    TimeValue t = Now();
    // The limits repeat the range of al_aspect in the parameter blocks, so change them together;
    // 0.01 is the spinner's step.
    ISpinnerControl* spin = SetupFloatSpinner(hwnd, IDC_ASPECT_SPIN, IDC_ASPECT_EDIT, 0.001f, 1000.0f,
                                              pb->GetFloat(al_aspect, t), 0.01f);
    if (spin) {
        spin->SetKeyBrackets(pb->KeyFrameAtTime(al_aspect, t));
        ReleaseISpinner(spin);
    }
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(hwnd, IDC_ASPECT_EDIT))) {
        // Makes the edit send WM_CUSTEDIT_ENTER on return, the message by which the procedure
        // takes a typed aspect.
        edit->WantReturn(TRUE);
        ReleaseICustEdit(edit);
    }
    CheckDlgButton(hwnd, IDC_LOCK_ASPECT, pb->GetInt(al_lock_aspect_on, t) ? BST_CHECKED : BST_UNCHECKED);
    // The crop box has its own control id in each template; taking it from the class lets one
    // procedure serve both dialogs.
    CheckDlgButton(hwnd, dialog.Class().cropControlId,
                   pb->GetInt(al_crop_on, t) ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR CALLBACK AngularLensDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LensDialog* dialog = DialogOf(hwnd);
    if (FrameMessage(hwnd, msg, lParam, dialog)) return TRUE;
    // Fetched anew for each message, because the lens can be given another block while the window
    // is open.
    IParamBlock2* pb = dialog ? dialog->Block() : nullptr;
    if (!pb) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        InitAngularDialog(hwnd, *dialog);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        BOOL checked = IsDlgButtonChecked(hwnd, id) == BST_CHECKED;
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (id == IDC_LOCK_ASPECT) {
            pb->SetValue(al_lock_aspect_on, Now(), checked);
        } else if (id == dialog->Class().cropControlId) {
            pb->SetValue(al_crop_on, Now(), checked);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    case WM_CUSTEDIT_ENTER:
        if (LOWORD(wParam) != IDC_ASPECT_EDIT) return FALSE;
        WriteAspectFromSpinner(hwnd, pb);
        return TRUE;
    case CC_SPINNER_CHANGE:
        // While the mouse holds the spinner; a typed value arrives with the edit's return.
        if (LOWORD(wParam) != IDC_ASPECT_SPIN || !HIWORD(wParam)) return FALSE;
        WriteAspectFromSpinner(hwnd, pb);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK EnvMapperLensDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LensDialog* dialog = DialogOf(hwnd);
    if (FrameMessage(hwnd, msg, lParam, dialog)) return TRUE;
    IParamBlock2* pb = dialog ? dialog->Block() : nullptr;
    if (!pb) return FALSE;
    HWND combo = GetDlgItem(hwnd, IDC_MAP_TYPE);
    switch (msg) {
    case WM_INITDIALOG:
        // The order of the names matters: the list index is used as the stored map type, both here
        // and when the selection changes.
        for (int id : {IDS_MAP_SPHERICAL, IDS_MAP_SHRINK_WRAP}) {
            const char* name = GetString(id);
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
        }
        SendMessageA(combo, CB_SETCURSEL, WPARAM(pb->GetInt(eml_map_type, Now())), 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDC_MAP_TYPE || HIWORD(wParam) != CBN_SELCHANGE) return FALSE;
        // CB_ERR means nothing is selected, and the block then keeps its map type.
        if (LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0); sel != CB_ERR)
            pb->SetValue(eml_map_type, Now(), int(sel));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// One object per lens class, shared by its lenses, so a lens opens its dialog where another lens
// of the class left one.
LensDialogClass sphereDialogClass{IDD_SPHERE_LENS, IDC_CIRCULAR_CROP, AngularLensDlgProc, ShowAspect};
LensDialogClass panoDialogClass{IDD_PANO_LENS, IDC_CROP_TOP_BOTTOM, AngularLensDlgProc, ShowAspect};
// The map type is not animatable, so there is nothing to refresh and Open registers no time
// callback. No crop control either, hence the 0.
LensDialogClass envMapperDialogClass{IDD_ENV_MAPPER_LENS, 0, EnvMapperLensDlgProc, nullptr};

void LensDialog::Open(GenCamera* camera) {
    if (hwnd || !camera || !pblock) return;
    // Close runs the old dialog's WM_DESTROY before it returns, so its placement is stored before
    // the new dialog is placed.
    if (dialogClass.current) dialogClass.current->Close();
    IParamBlock2* cameraBlock = camera->GetParamBlock(0);
    IParamMap2* rollout = cameraBlock ? cameraBlock->GetMap() : nullptr;
    HWND parent = rollout && rollout->GetHWnd() ? rollout->GetHWnd() : GetCOREInterface()->GetMainWindow();
    dialogClass.current = this;
    // WM_INITDIALOG runs inside this call, before hwnd is assigned, so code handling it must use
    // the handle it is passed, not Window().
    hwnd = CreateDialogParamA(hInstance, MAKEINTRESOURCEA(dialogClass.dialogId), parent, dialogClass.proc,
                              reinterpret_cast<LPARAM>(this));
    if (!hwnd) {
        dialogClass.current = nullptr;
        return;
    }
    GetCOREInterface()->RegisterDlgWnd(hwnd);
    if (dialogClass.timeRefresh) GetCOREInterface()->RegisterTimeChangeCallback(this);
    ShowWindow(hwnd, SW_SHOW);
}

void LensDialog::Close() {
    // DestroyWindow sends WM_DESTROY before it returns, and FrameMessage then calls Gone, which
    // clears hwnd; a second Close does nothing. The destructor relies on this, as the window's
    // user data points to this object.
    if (hwnd) DestroyWindow(hwnd);
}

void LensDialog::Gone() {
    GetCOREInterface()->UnRegisterTimeChangeCallback(this);
    // Unregistering needs the handle, so it is cleared only afterwards.
    GetCOREInterface()->UnRegisterDlgWnd(hwnd);
    hwnd = nullptr;
    if (dialogClass.current == this) dialogClass.current = nullptr;
}

void LensDialog::TimeChanged(TimeValue t) {
    if (hwnd && pblock && dialogClass.timeRefresh) dialogClass.timeRefresh(hwnd, pblock, t);
}
