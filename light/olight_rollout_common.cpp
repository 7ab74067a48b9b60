// The rollout procedures' shared helpers: the light of a map, undo holds, image lists, the
// projection list of the colour and photometry rollouts.
#include "olight_rollouts.h"

#include "host/interface.h"
#include "olight_dlgprocs.h"
#include "resource.h"
#include "rollout_ids.h"
#include "support/module.h"
#include "support/ocurvectl.h"

// Both class IDs are compared before the static_cast, since the cast itself checks nothing. A null
// map, a block without an owner or an owner of another class gives null, which callers must test.
OLight* RolloutLight(IParamMap2* map) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    ReferenceMaker* owner = pb ? pb->GetOwner() : nullptr;
    if (!owner || owner->ClassID() != OLIGHT_CLASS_ID || owner->SuperClassID() != LIGHT_CLASS_ID) return nullptr;
    return static_cast<OLight*>(owner);
}

// Opens a hold only if none is open. Inside an outer hold, the changes join that one and the
// destructor leaves accepting it to whoever began it.
RolloutHold::RolloutHold(int nameId) : nameId_(nameId), opened_(!theHold.Holding()) {
    if (opened_) theHold.Begin();
}

RolloutHold::~RolloutHold() {
    if (opened_) theHold.Accept(GetString(nameId_));
}

namespace {

LightRolloutImageLists theImages;

// ImageList_Add copies the pixels, so both bitmaps are deleted here whether or not the add took
// place. If either fails to load, the list comes back empty.
HIMAGELIST MakeList(int cx, int cy, int cells, int image, int mask) {
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, cells, 0);
    HBITMAP bm = LoadBitmapA(hInstance, MAKEINTRESOURCEA(image));
    HBITMAP mk = LoadBitmapA(hInstance, MAKEINTRESOURCEA(mask));
    if (list && bm && mk) ImageList_Add(list, bm, mk);
    if (bm) DeleteObject(bm);
    if (mk) DeleteObject(mk);
    return list;
}

} // namespace

// Counts the rollouts using the shared lists. Two openings take users from 0 to 2 but build the
// lists once; the first release leaves 1, and the second destroys them and resets the struct. A
// release at 0 does nothing, so each TRUE call should pair with one FALSE call.
const LightRolloutImageLists& LightRolloutImages(BOOL release) {
    if (release) {
        if (theImages.users > 0 && --theImages.users == 0) {
            ImageList_Destroy(theImages.tallBracket);
            ImageList_Destroy(theImages.shortBracket);
            ImageList_Destroy(theImages.icons);
            theImages = LightRolloutImageLists();
        }
        return theImages;
    }
    if (theImages.users++ == 0) {
        theImages.tallBracket = MakeList(16, 48, 4, IDB_BRACKET_TALL, IDB_BRACKET_TALL_MASK);
        theImages.shortBracket = MakeList(12, 28, 4, IDB_BRACKET_SHORT, IDB_BRACKET_SHORT_MASK);
        theImages.icons = MakeList(16, 16, 9, IDB_ICONS, IDB_ICONS_MASK);
    }
    return theImages;
}

// Takes no reference: the handles are usable only between a rollout's own acquire and release.
const LightRolloutImageLists& CurrentLightRolloutImages() { return theImages; }

// The return value tells whether the message was consumed, and answer holds what the dialog
// procedure should return. The images are acquired before UpdateUI because that call may already
// hand them to buttons.
bool ImageRolloutLifetime(OLight_DlgProcBase& proc, TimeValue t, IParamMap2* map, UINT msg, INT_PTR& answer) {
    if (msg == WM_INITDIALOG) {
        LightRolloutImages(FALSE);
        proc.UpdateUI(t, map, TRUE);
        answer = TRUE;
        return true;
    }
    if (msg == WM_DESTROY) {
        LightRolloutImages(TRUE);
        answer = FALSE;
        return true;
    }
    return false;
}

// Clearing first keeps a refill from doubling the rows, but it also drops the selection, so
// callers set it again afterwards.
void FillDropList(HWND list, const int* textIds, int count) {
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetString(textIds[i])));
}

// Turns a type into its row by walking entryOf until it goes negative. If the entries are 3, 5,
// -1, type 5 gives row 1 and type 2 gives -1. The function passed in must end with a negative
// entry, or an unmatched type would loop forever.
int RuleListPosition(int (*entryOf)(int, int), int lightType, int type) {
    for (int i = 0;; ++i) {
        int entry = entryOf(i, lightType);
        if (entry < 0) return -1;
        if (entry == type) return i;
    }
}

namespace {
// Indexed by projection type, not by list row; the rows shown depend on the light type.
const int kProjectionNames[] = {IDS_PT_CENTRAL_FLAT, IDS_PT_CENTRAL_CURVE, IDS_PT_SURFACE_FLAT,
                                IDS_PT_SURFACE_CURVE, IDS_PT_POSITION,     IDS_PT_CUBIC_MAP};
} // namespace

void FillProjectionList(HWND rollout, int lightType) {
    HWND list = GetDlgItem(rollout, IDC_PROJECTION_TYPE);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0, type; (type = OLight::DefaultProjectionTypeOf(i, lightType)) >= 0; ++i)
        if (type < int(std::size(kProjectionNames)))
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetString(kProjectionNames[type])));
}

void ShowProjectionList(HWND rollout, OLight* light, TimeValue t) {
    Interval valid = FOREVER;
    int position = RuleListPosition(&OLight::DefaultProjectionTypeOf, light->GetLightType(t),
                                    light->GetProjectionType(t, valid));
    // A type the light does not offer gives position -1, which clears the selection.
    SendDlgItemMessageA(rollout, IDC_PROJECTION_TYPE, CB_SETCURSEL, WPARAM(position), 0);
    BOOL projector = light->GetProjectorOn(t, valid);
    EnableControl(rollout, IDC_PROJECTION_LABEL, projector);
    EnableControl(rollout, IDC_PROJECTION_TYPE, projector);
}

void ChangeProjectionType(HWND list, OLight* light, TimeValue t) {
    int position = int(SendMessageA(list, CB_GETCURSEL, 0, 0));
    int type = OLight::DefaultProjectionTypeOf(position, light->GetLightType(t));
    // Checked before the hold opens, so an empty selection leaves no undo entry behind.
    if (position < 0 || type < 0) return;
    RolloutHold hold(IDS_PROJECTION_TYPE_CHANGE);
    light->SetProjectionType(type, t);
}

// Type 4 is the IDS_PT_POSITION entry of kProjectionNames; it rules the area factor out even on an
// area light with its projector on.
BOOL AreaFactorPossible(OLight* light, TimeValue t) {
    Interval valid = FOREVER;
    return light->GetProjectorOn(t, valid) && light->GetProjectionType(t, valid) != 4 && light->IsAreaLight(t);
}

void EnableControl(HWND rollout, int id, BOOL on) {
    if (HWND h = GetDlgItem(rollout, id)) EnableWindow(h, on);
}

namespace {
// The change notices of the host curve control.
constexpr UINT kCurveFirstNotice = 0x2F71;
constexpr UINT kCurveLastNotice = 0x2F74;
constexpr DWORD kPreviewFlags = OGRAD_MONO | OGRAD_TINT;

// The range test relies on the focus curve being the first curve reference and the shadow focus
// curve the last. An empty slot or a reference of another class gives null.
ICurveCtl* LightCurve(OLight* light, int ref) {
    if (!light || ref < ref_focus_curve || ref > ref_shadow_focus_curve) return nullptr;
    return dynamic_cast<ICurveCtl*>(light->GetReference(ref));
}
} // namespace

// Creates the curve on first use. The range is tested here too, because a null from LightCurve
// does not tell a bad index from a curve not yet made, and only the latter may go on to
// MakeCurveCtl.
ICurveCtl* OpenCurveEditor(OLight* light, int ref, HWND rollout, TimeValue t) {
    if (!light || ref < ref_focus_curve || ref > ref_shadow_focus_curve) return nullptr;
    ICurveCtl* curve = LightCurve(light, ref);
    if (!curve) curve = light->MakeCurveCtl(ref, t);
    if (!curve) return nullptr;
    OMonoCurveCtl wrapper(curve);
    wrapper.Show(rollout);
    return curve;
}

// Looks the curve up without creating it, so drawing a preview never changes the light.
void PaintCurvePreview(OLight* light, int ref, DRAWITEMSTRUCT& item) {
    OGradCtl gradient(LightCurve(light, ref));
    gradient.Paint(item, kPreviewFlags, Color(1.0f, 1.0f, 1.0f));
}

// Both ends count: 0x2F74 is a change notice, 0x2F75 is not.
bool IsCurveChangeMessage(UINT msg) { return msg >= kCurveFirstNotice && msg <= kCurveLastNotice; }

void RepaintCurvePreview(HWND rollout, int previewId) {
    // Only marks the preview as stale; the drawing follows in the WM_DRAWITEM that this triggers.
    if (HWND preview = GetDlgItem(rollout, previewId)) InvalidateRect(preview, nullptr, FALSE);
}

void HideCurveWindow(OLight* light, int ref) {
    if (ICurveCtl* curve = LightCurve(light, ref)) {
        OMonoCurveCtl wrapper(curve);
        wrapper.Hide();
    }
}

// Returns true once the message is dealt with, so the caller can stop there. On destruction the
// curve window is hidden, as it would otherwise outlast the rollout it was opened from.
bool CurveRolloutMessage(const RolloutCurve& curve, OLight* light, HWND rollout, UINT msg, LPARAM lParam) {
    switch (msg) {
    case WM_DRAWITEM:
        PaintCurvePreview(light, curve.ref, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return true;
    case WM_DESTROY:
        HideCurveWindow(light, curve.ref);
        return true;
    default:
        if (!IsCurveChangeMessage(msg)) return false;
        RepaintCurvePreview(rollout, curve.preview);
        return true;
    }
}

namespace {
// Matches the row of the custom entry in the focus list below and in the attenuation list.
constexpr int kCustomCurveType = 2;
const int kFocusTypeNames[] = {IDS_FT_LINEAR, IDS_FT_SPLINE, IDS_FT_CUSTOM};
} // namespace

void ShowCurveButtons(HWND rollout, const RolloutCurve& curve, int curveType) {
    BOOL custom = curveType == kCustomCurveType;
    ShowControl(rollout, curve.editButton, custom);
    ShowControl(rollout, curve.preview, custom);
}

void FillFocusTypeList(HWND rollout, int listId, int selected) {
    FillDropList(GetDlgItem(rollout, listId), kFocusTypeNames, int(std::size(kFocusTypeNames)));
    SendDlgItemMessageA(rollout, listId, CB_SETCURSEL, WPARAM(selected), 0);
}

void ShowFocusSwitch(HWND rollout, int switchId, BOOL forced, int forcedText, int ownText) {
    SetDlgItemTextA(rollout, switchId, GetString(forced ? forcedText : ownText));
    ShowControl(rollout, IDC_FORCED_FOCUS_HELP, forced);
}

// Three inputs act separately: active enables the settings, labels and edit button, curveType
// decides whether the curve controls are visible, and forced picks the switch's text and shows the
// help control. The map must not be null.
void ShowFocusGroup(IParamMap2* map, const FocusGroupControls& group, BOOL forced, BOOL active, int curveType) {
    HWND rollout = map->GetHWnd();
    for (ParamID id : group.settings) map->Enable(id, active);
    for (int id : {group.curve.editButton, group.labels[0], group.labels[1]}) EnableControl(rollout, id, active);
    ShowCurveButtons(rollout, group.curve, curveType);
    ShowFocusSwitch(rollout, group.switchId, forced, group.forcedText, group.ownText);
}

void ShowControl(HWND rollout, int id, BOOL on) {
    if (HWND h = GetDlgItem(rollout, id)) ShowWindow(h, on ? SW_SHOW : SW_HIDE);
}

void ShowForcedFocusExplanation(int textId) {
    MessageBoxA(GetCOREInterface()->GetMainWindow(), GetString(textId), "Forced Focus Explanation",
                MB_ICONINFORMATION | MB_OK);
}
