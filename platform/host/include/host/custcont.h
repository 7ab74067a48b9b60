// The host's custom controls: spinner, custom edit, custom button and colour swatch. Each is a
// real window class (host/custclass.h) that dialog templates of any module can name; a dialog
// reaches the control's operations through a handle from GetISpinner, GetICustEdit,
// GetICustButton or GetIColorSwatch, which it gives back with the matching Release function.
// A handle stays safe to call after its window is gone: it then touches no window.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include "host/custclass.h"
#include "host/hostapi.h"
#include "host/spintypes.h"

class DADMgr;

// Messages the controls send to their parent window; the low word of wParam is the control id,
// lParam the control's window.
enum : UINT {
    CC_SPINNER_CHANGE = WM_USER + 600,     // the value changed; high word TRUE while the mouse holds it
    CC_SPINNER_BUTTONDOWN = WM_USER + 601, // an arrow was pressed
    CC_SPINNER_BUTTONUP = WM_USER + 602,   // released; high word TRUE when kept, FALSE when cancelled
    CC_COLOR_CHANGE = WM_USER + 603,       // the colour changed; high word TRUE for the final change
    CC_COLOR_BUTTONDOWN = WM_USER + 606,   // a drag in the colour picker began
    CC_COLOR_BUTTONUP = WM_USER + 607,     // it ended; high word TRUE when kept, FALSE when cancelled
    WM_CUSTEDIT_ENTER = WM_USER + 685,     // return was pressed in a custom edit
};

// WM_COMMAND notification codes of the custom button besides BN_CLICKED.
enum : WORD {
    BN_RIGHTCLICK = 0x0800, // right click, with SetRightClickNotify on
    BN_FLYOFF = 0x0801,     // a fly-off entry was chosen
};

class ICustomControl {
public:
    virtual HWND GetHwnd() = 0;
    virtual void Enable(BOOL onOff = TRUE) = 0;
    virtual void Disable() = 0;
    virtual BOOL IsEnabled() = 0;

protected:
    virtual ~ICustomControl() = default;
};

class ISpinnerControl : public ICustomControl {
public:
    virtual float GetFVal() = 0;
    virtual int GetIVal() = 0;
    // Sets the value, kept inside the limits; with notify the parent gets CC_SPINNER_CHANGE.
    virtual void SetValue(float v, int notify) = 0;
    virtual void SetValue(int v, int notify) = 0;
    // With limitCurValue the current value is brought inside the new limits (without notice).
    virtual void SetLimits(float min, float max, int limitCurValue = TRUE) = 0;
    virtual void SetLimits(int min, int max, int limitCurValue = TRUE) = 0;
    // The change of one arrow click and of one pixel of drag; SPIN_AUTOSCALE or another
    // non-positive scale picks a step from the value.
    virtual void SetScale(float s) = 0;
    virtual void SetAutoScale(BOOL on = TRUE) = 0;
    // Shows the value in a custom edit, which then edits it; the type sets how it is shown.
    virtual void LinkToEdit(HWND edit, EditSpinnerType type) = 0;
    // Red brackets that show the value has a key at the current time.
    virtual void SetKeyBrackets(BOOL onOff) = 0;
};

class ICustEdit : public ICustomControl {
public:
    virtual void GetText(char* buffer, int size) = 0;
    virtual void SetText(const char* text) = 0;
    virtual void SetText(int value) = 0;
    virtual void SetText(float value, int precision = 3) = 0;
    // The text as a number; *valid (when given) tells whether the whole text was one.
    virtual int GetInt(BOOL* valid = nullptr) = 0;
    virtual float GetFloat(BOOL* valid = nullptr) = 0;
    // Lets the edit take the return key from its dialog.
    virtual void WantReturn(BOOL yes) = 0;
    // Whether return was pressed since the last call.
    virtual BOOL GotReturn() = 0;
};

enum CustButType : int { CBT_PUSH = 0, CBT_CHECK = 1 };

// Image indices of one fly-off entry: out and in, enabled and disabled.
struct FlyOffData {
    int iOutEn, iInEn, iOutDis, iInDis;
};

// Where a fly-off opens from its button.
enum : int { FLY_DOWN = 0, FLY_UP = 1, FLY_RIGHT = 2, FLY_LEFT = 3 };

class ICustButton : public ICustomControl {
public:
    virtual void SetText(const char* text) = 0;
    virtual void GetText(char* buffer, int size) = 0;
    // Draws images of the list in place of the text: out/in for a released/pressed or
    // unchecked/checked button, enabled and disabled; w and h are the cell size.
    virtual void SetImage(HIMAGELIST images, int outEnabled, int inEnabled, int outDisabled, int inDisabled,
                          int w, int h) = 0;
    virtual void SetType(CustButType type) = 0;
    // A check button's state; changing it from code sends nothing.
    virtual void SetCheck(BOOL checked) = 0;
    virtual BOOL IsChecked() = 0;
    virtual void SetTooltip(BOOL onOff, const char* text) = 0;
    // The face colour of a pressed-in check button.
    virtual void SetHighlightColor(COLORREF color) = 0;
    virtual COLORREF GetHighlightColor() = 0;
    virtual void SetRightClickNotify(BOOL notify) = 0;
    // Holding the button for timeOut milliseconds opens a strip of count entries in direction
    // dir; the chosen entry becomes the button's image and sends BN_FLYOFF.
    virtual void SetFlyOff(int count, const FlyOffData* data, int timeOut, int init, int dir = FLY_DOWN) = 0;
    virtual void SetCurFlyOff(int entry, BOOL notify = FALSE) = 0;
    virtual int GetCurFlyOff() = 0;
    virtual void SetDADMgr(DADMgr* mgr) = 0;
    virtual DADMgr* GetDADMgr() = 0;
};

class IColorSwatch : public ICustomControl {
public:
    // Answers the previous colour; with notify the parent gets a final CC_COLOR_CHANGE.
    virtual COLORREF SetColor(COLORREF color, int notify = FALSE) = 0;
    virtual COLORREF GetColor() = 0;
    virtual void SetKeyBrackets(BOOL onOff) = 0;
    // Follows its dialog's activation: an open colour picker hides while the dialog is inactive.
    virtual void Activate(int onOff) = 0;
};

// Handles; nullptr for a window that is not a control of the kind.
HOSTAPI ISpinnerControl* GetISpinner(HWND hwnd);
HOSTAPI void ReleaseISpinner(ISpinnerControl* spinner);
HOSTAPI ICustEdit* GetICustEdit(HWND hwnd);
HOSTAPI void ReleaseICustEdit(ICustEdit* edit);
HOSTAPI ICustButton* GetICustButton(HWND hwnd);
HOSTAPI void ReleaseICustButton(ICustButton* button);
HOSTAPI IColorSwatch* GetIColorSwatch(HWND hwnd);
// Also gives the swatch its colour and the caption of its colour picker.
HOSTAPI IColorSwatch* GetIColorSwatch(HWND hwnd, COLORREF color, const char* caption);
HOSTAPI void ReleaseIColorSwatch(IColorSwatch* swatch);

// A spinner of the dialog linked to its edit, with limits, value and scale; release it.
HOSTAPI ISpinnerControl* SetupFloatSpinner(HWND dialog, int spinId, int editId, float min, float max,
                                           float value, float scale = 0.1f);
HOSTAPI ISpinnerControl* SetupIntSpinner(HWND dialog, int spinId, int editId, int min, int max, int value);

// Plain check boxes of a dialog.
HOSTAPI void SetCheckBox(HWND dialog, int id, BOOL checked);
HOSTAPI BOOL GetCheckBox(HWND dialog, int id);
