// What the light's rollout procedures share: the light behind a map, undo holds around their own
// changes, and the image lists of the image buttons.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include "host/iparamm2.h"
#include "olight.h"

class OLight_DlgProcBase;

// The owner of the map's block when it is an OLight; nullptr otherwise (and for no map).
OLight* RolloutLight(IParamMap2* map);

// An undo step around a procedure's own change: opened when none is open and accepted under the
// name when it goes; inside the caller's hold the change joins that one.
class RolloutHold {
public:
    explicit RolloutHold(int nameId);
    ~RolloutHold();
    RolloutHold(const RolloutHold&) = delete;
    RolloutHold& operator=(const RolloutHold&) = delete;

private:
    int nameId_;
    bool opened_;
};

// The three image lists, shared by every rollout and made on the first acquire.
struct LightRolloutImageLists {
    HIMAGELIST tallBracket = nullptr;  // 16 x 48, the area rollout's scale lock
    HIMAGELIST shortBracket = nullptr; // 12 x 28, the general rollout's exclude lock
    HIMAGELIST icons = nullptr;        // 16 x 16, the photometry rollout's load button
    int users = 0;
};
// Acquires (release false) or releases (true) the lists; the last release frees them. A release
// without an acquire changes nothing.
const LightRolloutImageLists& LightRolloutImages(BOOL release);
// The lists as they are, for a rollout that holds them.
const LightRolloutImageLists& CurrentLightRolloutImages();

// WM_INITDIALOG and WM_DESTROY of a rollout whose buttons show images: the lists are acquired and
// the controls set up (answer TRUE), or released (answer FALSE). False for any other message.
bool ImageRolloutLifetime(OLight_DlgProcBase& proc, TimeValue t, IParamMap2* map, UINT msg, INT_PTR& answer);

// Fills a drop-down list with the string texts, in order.
void FillDropList(HWND list, const int* textIds, int count);
// The entries of a light type's rule list (projection or distribution types) and the position of a
// type in it (-1 when absent).
int RuleListPosition(int (*entryOf)(int, int), int lightType, int type);
// The projection list (control 1001) of the colour and photometry rollouts: filled with the types
// the light type allows, or only selected; the label and list enabled with the projector.
void FillProjectionList(HWND rollout, int lightType);
void ShowProjectionList(HWND rollout, OLight* light, TimeValue t);
// Sets projection_type to the rule's type of the list's selection, as one undo step.
void ChangeProjectionType(HWND list, OLight* light, TimeValue t);
// The area factor is open to area lights with the projector on and a projection other than
// "Position".
BOOL AreaFactorPossible(OLight* light, TimeValue t);
// Enables a control of the rollout by id.
void EnableControl(HWND rollout, int id, BOOL on);

// Curve editors of the rollouts (references 31 to 35 of the light).
// "...": the light's curve, made with its title, preset and colour when it has none yet, shown
// in its window with the rollout as parent. nullptr without a light or for another reference.
ICurveCtl* OpenCurveEditor(OLight* light, int ref, HWND rollout, TimeValue t);
// The gradient preview of the curve in an owner-drawn button (white, mono and tinted); a curve
// not made yet paints as an empty one.
void PaintCurvePreview(OLight* light, int ref, DRAWITEMSTRUCT& item);
// The host curve control's change notices, after which the preview is painted again.
bool IsCurveChangeMessage(UINT msg);
void RepaintCurvePreview(HWND rollout, int previewId);
// Closes the curve's window when the rollout goes; nothing without the curve.
void HideCurveWindow(OLight* light, int ref);

// A rollout's curve editor: the light's curve reference, the "..." button and the preview.
struct RolloutCurve {
    int ref;
    int editButton;
    int preview;
};
// The messages every curve rollout answers alike: WM_DRAWITEM paints the preview, the curve's
// change notices paint it again, WM_DESTROY hides the curve window. True for those.
bool CurveRolloutMessage(const RolloutCurve& curve, OLight* light, HWND rollout, UINT msg, LPARAM lParam);
// The "..." and the preview are shown only for the custom curve type, the lists' third entry.
void ShowCurveButtons(HWND rollout, const RolloutCurve& curve, int curveType);
// The curve types of the focus lists ("Linear", "Cubic Spline", "Custom"), one selected.
void FillFocusTypeList(HWND rollout, int listId, int selected);
// A focus switch reads the forced text while the focus is forced and its own text otherwise; the
// "?" beside it is shown only while forced.
void ShowFocusSwitch(HWND rollout, int switchId, BOOL forced, int forcedText, int ownText);
// The controls of one of the three focus groups (the emissive, the shadow and the photon focus):
// the switch with its forced and own texts, the settings it makes usable, the curve.
struct FocusGroupControls {
    int switchId, forcedText, ownText;
    ParamID settings[4]; // type, hotspot, falloff and always-show switch
    int labels[2];       // hotspot and falloff
    RolloutCurve curve;
};
// The group's settings, curve button and labels usable while active, its curve buttons shown for
// the custom type, its switch's text and "?" by forced.
void ShowFocusGroup(IParamMap2* map, const FocusGroupControls& group, BOOL forced, BOOL active, int curveType);
// Shows or hides a control of the rollout by id.
void ShowControl(HWND rollout, int id, BOOL on);

// The "?" button of a forced focus: the explanation (a string of the module) in a box owned by
// the host's main window.
void ShowForcedFocusExplanation(int textId);
