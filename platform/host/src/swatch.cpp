// The host's colour swatch: shows a colour and, when clicked, opens a modeless colour picker
// captioned with the swatch's caption. The parent hears CC_COLOR_CHANGE for every change the
// picker makes (high word FALSE) and for the final one when the picker is closed with OK (high
// word TRUE); a drag in the picker is framed by CC_COLOR_BUTTONDOWN and CC_COLOR_BUTTONUP.
// Cancel puts the colour from before the picker opened back.
#include <string>
#include "host/custcont.h"
#include "host/testing/custcont.h"
#include "ui_internal.h"

namespace hostui {
namespace {

// Each swatch window keeps a ColorSwatch in its extra bytes and each picker window a Picker; they
// reach each other through window handles checked against the class atoms. A click runs
// OpenPicker, and the picker's spinners then report to PickerProc, which writes the mixed colour
// into the swatch and notifies the swatch's parent. OK, Cancel and the close box end in
// Picker::End, and the picker's WM_NCDESTROY unlinks it from the swatch and deletes the Picker.
// RegisterColorSwatchClass must run first, as both atoms are 0 until then.
ATOM g_atom = 0;
ATOM g_pickerAtom = 0;
constexpr const char* kPickerClass = "HostColorPicker";

// The object can outlive its window while a handle is held; hwnd_ is null from then on, hence the
// tests of hwnd_ before the window is touched.
class ColorSwatch final : public IColorSwatch, public WindowObject {
public:
    explicit ColorSwatch(HWND hwnd) : WindowObject(hwnd) {}

    HWND GetHwnd() override { return hwnd_; }
    void Enable(BOOL onOff) override {
        if (!hwnd_) return;
        EnableWindow(hwnd_, onOff);
        // This bypasses Picker::End: the swatch keeps the colour last picked and the parent gets
        // no closing CC_COLOR_CHANGE.
        if (!onOff) ClosePicker();
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return hwnd_ && IsWindowEnabled(hwnd_); }

    COLORREF SetColor(COLORREF color, int notify) override {
        COLORREF old = color_;
        Show(color);
        ShowInPicker();
        if (notify && hwnd_) NotifyParent(hwnd_, CC_COLOR_CHANGE, TRUE);
        return old;
    }
    COLORREF GetColor() override { return color_; }
    void SetKeyBrackets(BOOL onOff) override {
        brackets_ = onOff;
        if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    }
    void Activate(int onOff) override {
        // Hiding keeps the picker and its original colour alive; a later click shows the same
        // window again. SW_SHOWNOACTIVATE leaves the focus where it is.
        if (picker_) ShowWindow(picker_, onOff ? SW_SHOWNOACTIVATE : SW_HIDE);
    }

    void SetCaption(const char* caption) {
        caption_ = caption ? caption : "";
        if (picker_) SetWindowTextA(picker_, caption_.c_str());
    }
    void Show(COLORREF color) {
        // Drops the top byte, so 0x02102030 is kept as 0x102030 and compares equal to a value made
        // by RGB.
        color_ = color & 0xFFFFFF;
        if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    }
    HWND PickerWindow() const { return picker_; }
    BOOL KeyBrackets() const { return brackets_; }
    void PickerGone() { picker_ = nullptr; }
    void OpenPicker();
    void ClosePicker() {
        // DestroyWindow runs the picker's WM_NCDESTROY before it returns, which deletes the Picker
        // and normally clears picker_ through PickerGone.
        if (picker_) DestroyWindow(picker_);
        picker_ = nullptr;
    }
    void ShowInPicker();

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    void Paint(HDC dc) {
        RECT rc;
        GetClientRect(hwnd_, &rc);
        RECT inner = rc;
        // BF_ADJUST shrinks inner to the area within the edge, so the fill leaves the edge
        // visible; rc stays whole for the brackets.
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        HBRUSH fill = CreateSolidBrush(color_);
        FillRect(dc, &inner, fill);
        DeleteObject(fill);
        if (!IsWindowEnabled(hwnd_)) {
            // A disabled swatch still shows its colour, under a grey hatch.
            HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, GetSysColor(COLOR_BTNSHADOW));
            // With an opaque background the gaps of the hatch would be painted over and hide the
            // colour.
            int oldMode = SetBkMode(dc, TRANSPARENT);
            FillRect(dc, &inner, hatch);
            SetBkMode(dc, oldMode);
            DeleteObject(hatch);
        }
        if (brackets_) {
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FrameRect(dc, &rc, red);
            DeleteObject(red);
        }
    }

private:
    COLORREF color_ = 0;
    std::string caption_;
    BOOL brackets_ = FALSE;
    HWND picker_ = nullptr;
    // True from a press on the enabled swatch until the button is released or the capture is lost.
    bool pressed_ = false;
};

ColorSwatch* SwatchOf(HWND hwnd) { return static_cast<ColorSwatch*>(ObjectOf(hwnd, g_atom)); }

// The picker: red, green and blue spinners of 0 to 255, OK and Cancel.
struct Picker {
    HWND hwnd = nullptr;
    HWND swatch = nullptr;
    // The swatch's colour when the picker was created; showing a hidden picker again does not
    // renew it.
    COLORREF original = 0;

    COLORREF Color() const {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            // The spinner ids lie two apart, so i = 0, 1, 2 reaches red, green and blue. A spinner
            // that cannot be found counts as 0.
            ISpinnerControl* s = GetISpinner(GetDlgItem(hwnd, kPickerRedSpin + 2 * i));
            c[i] = s ? s->GetIVal() : 0;
            ReleaseISpinner(s);
        }
        return RGB(c[0], c[1], c[2]);
    }
    void Show(COLORREF color) {
        BYTE c[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
        for (int i = 0; i < 3; ++i) {
            ISpinnerControl* s = GetISpinner(GetDlgItem(hwnd, kPickerRedSpin + 2 * i));
            if (s) s->SetValue(int(c[i]), FALSE);
            ReleaseISpinner(s);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    // Ends the picker; with keep the swatch's parent hears the final change, otherwise the
    // colour from before is put back.
    void End(bool keep) {
        // Copied out first because DestroyWindow deletes this Picker in WM_NCDESTROY; no member
        // may be read after it.
        HWND sw = swatch;
        COLORREF back = original;
        DestroyWindow(hwnd);
        ColorSwatch* s = SwatchOf(sw);
        if (!s) return;
        if (keep) {
            NotifyParent(sw, CC_COLOR_CHANGE, TRUE);
        } else if (s->GetColor() != back) {
            // Reached only when the colour differs from the original, so cancelling an unchanged
            // picker sends nothing.
            s->Show(back);
            NotifyParent(sw, CC_COLOR_CHANGE, FALSE);
        }
    }
};

void ColorSwatch::OpenPicker() {
    if (picker_) {
        ShowWindow(picker_, SW_SHOW);
        return;
    }
    HWND owner = GetAncestor(hwnd_, GA_ROOT);
    RECT rc;
    GetWindowRect(hwnd_, &rc);
    // The window takes ownership: WM_NCCREATE stores the pointer and WM_NCDESTROY deletes it.
    auto* p = new Picker{nullptr, hwnd_, color_};
    picker_ =
        CreateWindowExA(WS_EX_TOOLWINDOW, kPickerClass, caption_.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        rc.left, rc.bottom + 2, 200, 140, owner, nullptr, Module(), p);
    if (!picker_) return;
    // The spinners are set up at 0 and take the swatch's colour here. It must follow the
    // assignment of picker_, without which ShowInPicker returns at once.
    ShowInPicker();
    ShowWindow(picker_, SW_SHOW);
}

void ColorSwatch::ShowInPicker() {
    if (!picker_) return;
    if (auto* p = static_cast<Picker*>(ObjectOf(picker_, g_pickerAtom))) p->Show(color_);
}

LRESULT CALLBACK ColorSwatch::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ColorSwatch* self = static_cast<ColorSwatch*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
    LRESULT result;
    // WM_NCDESTROY may delete self in here; it is reported as handled, so the code below does not
    // touch the object again.
    if (DrawnControlMessage(hwnd, msg, self, &result)) return result;
    switch (msg) {
    case WM_DESTROY:
        // The swatch is still linked to its window at WM_DESTROY, so the closing picker can find
        // it and call PickerGone.
        if (self) self->ClosePicker();
        break;
    case WM_LBUTTONDOWN:
        if (self && IsWindowEnabled(hwnd)) {
            self->pressed_ = true;
            // Capture brings the button-up here even when the mouse is released outside the
            // swatch.
            SetCapture(hwnd);
        }
        return 0;
    case WM_LBUTTONUP:
        if (self && self->pressed_) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
            // procedure.
            self->pressed_ = false;
            ReleaseCapture();
            RECT rc;
            GetClientRect(hwnd, &rc);
            // The casts keep the sign: with capture the mouse may be left of or above the window,
            // and 0xFFFB has to read as -5, not 65531.
            POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
            if (PtInRect(&rc, p)) self->OpenPicker();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (self) self->pressed_ = false;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(INT_PTR(id)), Module(), nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return c;
}

void BuildPicker(HWND hwnd) {
    const char* labels[3] = {"Red:", "Green:", "Blue:"};
    for (int i = 0; i < 3; ++i) {
        // The rows start at y = 8, 32 and 56, which leaves the buttons at 84 clear.
        int y = 8 + 24 * i;
        Child(hwnd, "STATIC", labels[i], 0, 8, y + 2, 40, 16, -1);
        Child(hwnd, HOST_CUSTEDIT_CLASS, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, y, 44, 18,
              kPickerRedEdit + 2 * i);
        Child(hwnd, HOST_SPINNER_CLASS, "", 0, 94, y, 10, 18, kPickerRedSpin + 2 * i);
        // The handle that SetupIntSpinner returns is not needed here and is released at once.
        ReleaseISpinner(SetupIntSpinner(hwnd, kPickerRedSpin + 2 * i, kPickerRedEdit + 2 * i, 0, 255, 0));
    }
    Child(hwnd, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 84, 60, 22, IDOK);
    Child(hwnd, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 76, 84, 60, 22, IDCANCEL);
}

LRESULT CALLBACK PickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* p = static_cast<Picker*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
    switch (msg) {
    case WM_NCCREATE:
        p = static_cast<Picker*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Set before WM_CREATE builds the children, since Color and Show look the spinners up
        // through hwnd.
        p->hwnd = hwnd;
        SetObject(hwnd, p);
        break;
    case WM_CREATE:
        BuildPicker(hwnd);
        return 0;
    case WM_NCDESTROY:
        if (p) {
            if (ColorSwatch* s = SwatchOf(p->swatch)) s->PickerGone();
            delete p;
        }
        SetObject(hwnd, nullptr);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT sample = {120, 8, 184, 72};
        HBRUSH fill = CreateSolidBrush(p ? p->Color() : 0);
        FillRect(dc, &sample, fill);
        DeleteObject(fill);
        DrawEdge(dc, &sample, EDGE_SUNKEN, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case CC_SPINNER_BUTTONDOWN:
        if (p) NotifyParent(p->swatch, CC_COLOR_BUTTONDOWN, 0);
        return 0;
    case CC_SPINNER_BUTTONUP:
        if (p) NotifyParent(p->swatch, CC_COLOR_BUTTONUP, HIWORD(wParam));
        return 0;
    case CC_SPINNER_CHANGE:
        if (p) {
            // No erase is needed, as WM_PAINT covers the whole sample; this avoids flicker.
            InvalidateRect(hwnd, nullptr, FALSE);
            if (ColorSwatch* s = SwatchOf(p->swatch)) {
                s->Show(p->Color());
                NotifyParent(p->swatch, CC_COLOR_CHANGE, FALSE);
            }
        }
        return 0;
    case WM_COMMAND:
        // End deletes p, so nothing may use it afterwards.
        if (p && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) p->End(LOWORD(wParam) == IDOK);
        return 0;
    case WM_CLOSE:
        if (p) p->End(false);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterColorSwatchClass() {
    g_atom = RegisterHostClass(HOST_COLORSWATCH_CLASS, ColorSwatch::Proc);
    g_pickerAtom = RegisterHostClass(kPickerClass, PickerProc, 0, 0, nullptr, true);
}

} // namespace hostui

using namespace hostui;

IColorSwatch* GetIColorSwatch(HWND hwnd) { return Acquire<ColorSwatch>(hwnd, g_atom); }

// Also loads the colour and caption, into an open picker too, without notifying the parent. The
// caller owes one ReleaseIColorSwatch for a non-null result.
IColorSwatch* GetIColorSwatch(HWND hwnd, COLORREF color, const char* caption) {
    ColorSwatch* s = Acquire<ColorSwatch>(hwnd, g_atom);
    if (!s) return nullptr;
    s->Show(color);
    s->ShowInPicker();
    s->SetCaption(caption);
    return s;
}

void ReleaseIColorSwatch(IColorSwatch* swatch) {
    if (swatch) static_cast<ColorSwatch*>(swatch)->ReleaseUse();
}

// Takes no use of the swatch, so there is nothing to release; nullptr means no picker or no
// swatch.
HWND ColorPickerOf(HWND swatch) {
    ColorSwatch* s = SwatchOf(swatch);
    return s ? s->PickerWindow() : nullptr;
}

BOOL SwatchKeyBrackets(HWND swatch) {
    ColorSwatch* s = SwatchOf(swatch);
    return s ? s->KeyBrackets() : FALSE;
}
