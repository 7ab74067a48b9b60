// The camera rollout's procedure.
#include "ocam_rollout.h"

#include <commctrl.h>
#include <iterator>
#include "camera_mesh.h"
#include "host/control.h"
#include "host/custcont.h"
#include "host/interface.h"
#include "host/macrorec.h"
#include "lens_registry.h"
#include "ocam.h"
#include "ocam_file.h"
#include "resource.h"
#include "support/module.h"

// Connects the camera rollout's controls with the camera that owns the parameter block. DlgProc
// first finds the camera through RolloutCamera and ignores messages when there is none. At
// WM_INITDIALOG it dresses the buttons and fills the lists, and then Refresh selects the current
// entries, which must exist by then. Commands change the camera or its block, and type and lens
// changes end in another Refresh, so that the controls show what the camera really holds. Update
// and SetParamBlock take the same path when the host reports a change.
OCamDlgProc theOCamDlgProc;

namespace {

constexpr int kFovTypeImageSize = 14;
constexpr int kFovTypes = 3;
// How long the FOV-type button is held before its fly-off opens, in milliseconds.
constexpr int kFlyOffDelay = 150;
// The face of the pressed-in "Preserve View" button.
constexpr COLORREF kPreserveViewHighlight = 0xFFFF;

// The position in this array is the list entry, and the entry is passed to SetType and compared
// with Type() as it stands, so the order must follow the camera's type numbers.
const int kCameraTypeNames[] = {IDS_FREE_OCAM, IDS_TARGET_OCAM};

// The images of the FOV types, made at the first rollout and kept for the module's life.
HIMAGELIST FovTypeImages() {
    static HIMAGELIST images = nullptr;
    if (images) return images;
    images = ImageList_Create(kFovTypeImageSize, kFovTypeImageSize, ILC_COLOR24 | ILC_MASK, kFovTypes, 0);
    HBITMAP strip = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_FOV_TYPES));
    HBITMAP mask = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_FOV_TYPES_MASK));
    // The image list copies the pixels, so both bitmaps can be deleted straight after. It cuts the
    // strip into cells 14 pixels wide; three types need 42 pixels.
    if (images && strip && mask) ImageList_Add(images, strip, mask);
    if (strip) DeleteObject(strip);
    if (mask) DeleteObject(mask);
    return images;
}

void EnableButton(HWND hWnd, int id, bool on) {
    if (ICustButton* b = GetICustButton(GetDlgItem(hWnd, id))) {
        b->Enable(on ? TRUE : FALSE);
        // Every GetICustButton needs its release, which lets go of the interface and not of the
        // control.
        ReleaseICustButton(b);
    }
}

void DressFovTypeButton(HWND hWnd, int fovType) {
    ICustButton* b = GetICustButton(GetDlgItem(hWnd, IDC_FOV_TYPE));
    if (!b) return;
    FlyOffData entries[kFovTypes];
    // The four numbers are the images for released and pressed, enabled and disabled; one picture
    // serves all four states of a type.
    for (int i = 0; i < kFovTypes; ++i)
        entries[i] = {i, i, i, i};
    b->SetImage(FovTypeImages(), 0, 0, 0, 0, kFovTypeImageSize, kFovTypeImageSize);
    b->SetFlyOff(kFovTypes, entries, kFlyOffDelay, fovType, FLY_DOWN);
    ReleaseICustButton(b);
}

void DressPreserveView(HWND hWnd) {
    ICustButton* b = GetICustButton(GetDlgItem(hWnd, IDC_PRESERVE_VIEW));
    if (!b) return;
    b->SetType(CBT_CHECK);
    b->SetHighlightColor(kPreserveViewHighlight);
    ReleaseICustButton(b);
}

void FillLists(HWND hWnd) {
    HWND types = GetDlgItem(hWnd, IDC_CAM_TYPE);
    SendMessageA(types, CB_RESETCONTENT, 0, 0);
    for (int id : kCameraTypeNames) {
        // A missing name is still added, as an empty string. Skipping it would move the later
        // entries up, and the entry number would no longer match the type, or in the lens list the
        // registry's index.
        const char* name = GetString(id);
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
    HWND lenses = GetDlgItem(hWnd, IDC_LENS_TYPE);
    SendMessageA(lenses, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < LensRegistry::Count(); ++i) {
        const char* name = LensRegistry::NameAt(i);
        SendMessageA(lenses, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
    }
}

// The FOV type chosen on the fly-off, and "fov" written again as the FOV shows in it. The write
// goes through the accessor, which derives the stored FOV from it; it sets no key and records
// nothing.
void ChangeFovType(OCam* cam, IParamMap2* map, TimeValue t, int fovType) {
    IParamBlock2* pb = cam->pblock;
    pb->SetValue(cam_fov_type, t, fovType);
    MacroRecorder* macro = GetCOREInterface()->GetMacroRecorder();
    // Animate and the recorder are suspended for the rewrite only; the type change above stays
    // outside. Both must be restored before returning, so no early return belongs in between.
    SuspendAnimate();
    macro->Disable();
    // The read has to follow the type change, because it fetches the angle as the new type
    // expresses it.
    pb->SetValue(cam_fov, t, pb->GetFloat(cam_fov, t));
    macro->Enable();
    ResumeAnimate();
    map->Invalidate(cam_fov);
}

void ChangeLens(OCam* cam, IParamMap2* map, int entry) {
    int type = LensRegistry::TypeAt(entry);
    // Choosing the current lens again leaves here, so that SetLensType is not called for a lens
    // the camera already has.
    if (type < 0 || type == cam->pblock->GetInt(cam_lens_type, map->GetTime())) return;
    cam->SetLensType(type);
    // Fetched only after SetLensType, so that the orthographic flag comes from the new lens; with
    // no lens the camera is not orthographic.
    ILensBase* lens = cam->GetLens();
    cam->SetOrtho(lens && lens->IsOrthographic());
    theOCamDlgProc.Refresh(map);
}

void ResetMesh(OCam* cam) {
    BuildDefaultCameraMesh(cam);
    cam->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

} // namespace

OCam* RolloutCamera(IParamMap2* map) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    auto* cam = pb ? dynamic_cast<OCam*>(pb->GetOwner()) : nullptr;
    // The block must also be the one the camera holds now. A map that still shows another block
    // yields null, and the callers then do nothing.
    return cam && cam->pblock == pb ? cam : nullptr;
}

void OCamDlgProc::Refresh(IParamMap2* map) {
    OCam* cam = RolloutCamera(map);
    HWND hWnd = map ? map->GetHWnd() : nullptr;
    if (!cam || !hWnd) return;
    TimeValue t = map->GetTime();
    if (ICustButton* b = GetICustButton(GetDlgItem(hWnd, IDC_FOV_TYPE))) {
        b->SetCurFlyOff(cam->pblock->GetInt(cam_fov_type, t), FALSE);
        ReleaseICustButton(b);
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so a Refresh made from inside the selection handlers
    // does not call them again.
    SendDlgItemMessageA(hWnd, IDC_CAM_TYPE, CB_SETCURSEL, WPARAM(cam->Type()), 0);
    SendDlgItemMessageA(hWnd, IDC_LENS_TYPE, CB_SETCURSEL,
                        WPARAM(LensRegistry::IndexOfType(cam->pblock->GetInt(cam_lens_type, t))), 0);
    bool creating = OCam::EditingInCreateMode();
    EnableWindow(GetDlgItem(hWnd, IDC_LENS_TYPE), !creating);
    ILensBase* lens = cam->GetLens();
    // Lens settings need a lens that has a dialog, and stay off while the camera is being created,
    // as does the lens list.
    EnableButton(hWnd, IDC_LENS_SETTINGS, !creating && lens && lens->HasDialog());
}

void OCamDlgProc::Update(TimeValue, Interval&, IParamMap2* map) { Refresh(map); }

void OCamDlgProc::SetParamBlock(IParamBlock2* pb) {
    if (pb) Refresh(pb->GetMap());
}

INT_PTR OCamDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    OCam* cam = RolloutCamera(map);
    if (!cam) return FALSE;
    switch (msg) {
    case WM_INITDIALOG: {
        DressFovTypeButton(hWnd, cam->pblock->GetInt(cam_fov_type, t));
        DressPreserveView(hWnd);
        FillLists(hWnd);
        bool creating = OCam::EditingInCreateMode();
        EnableWindow(GetDlgItem(hWnd, IDC_CAM_TYPE), !creating);
        EnableButton(hWnd, IDC_FOCAL_SCRIPT, !creating);
        Refresh(map);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        switch (id) {
        case IDC_CAM_TYPE:
            if (code == CBN_SELCHANGE) {
                int type = int(SendDlgItemMessageA(hWnd, IDC_CAM_TYPE, CB_GETCURSEL, 0, 0));
                // CB_GETCURSEL gives -1 when nothing is selected, which the first test drops. The
                // Refresh after it runs in any case and brings the list back to the camera's
                // actual type.
                if (type >= 0 && type != cam->Type()) cam->SetType(type);
                Refresh(map);
            }
            return TRUE;
        case IDC_LENS_TYPE:
            if (code == CBN_SELCHANGE) {
                int entry = int(SendDlgItemMessageA(hWnd, IDC_LENS_TYPE, CB_GETCURSEL, 0, 0));
                if (entry >= 0) ChangeLens(cam, map, entry);
            }
            return TRUE;
        case IDC_LENS_SETTINGS:
            if (code == BN_CLICKED && cam->GetLens()) cam->GetLens()->OpenDialog();
            return TRUE;
        case IDC_FOCAL_SCRIPT:
            if (code == BN_CLICKED) RunScriptLine("OTS_cw.ShowInterface()");
            return TRUE;
        case IDC_LOAD_MESH:
            // The result is not needed here: a cancel changes nothing, and a failure has already
            // been reported on the debug output with the mesh unchanged.
            if (code == BN_CLICKED) OCamFileLoad(cam, false);
            return TRUE;
        case IDC_RESET_MESH:
            if (code == BN_CLICKED) ResetMesh(cam);
            return TRUE;
        case IDC_FOV_TYPE:
            if (code == BN_FLYOFF) {
                ICustButton* b = GetICustButton(GetDlgItem(hWnd, IDC_FOV_TYPE));
                if (!b) return TRUE;
                // The choice is read and the button released before the parameters change, so no
                // control interface is held while the block's change reaches the rollout.
                int fovType = b->GetCurFlyOff();
                ReleaseICustButton(b);
                ChangeFovType(cam, map, t, fovType);
            }
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}
