// The host's spinner: two arrows that step a value, or drag it up and down, kept inside limits
// and shown in a linked custom edit. The parent hears CC_SPINNER_BUTTONDOWN when an arrow is
// pressed, CC_SPINNER_CHANGE for every change and CC_SPINNER_BUTTONUP on release; a right click
// during a drag puts the value back and ends it as cancelled.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "host/custcont.h"
#include "host/testing/custcont.h"
#include "spinedit_internal.h"
#include "ui_internal.h"

namespace hostui {
namespace {

// Turns mouse and timer messages into steps of a value held as a double. Proc maps them to Press,
// Drag, Repeat and Finish, which, like SetValue and text committed in the edit, change the value
// through Set; that fits it to the limits, refreshes the edit and tells the parent. The parent may
// destroy the window while it is told, so the handlers hold a use on the object and hwnd_ is
// tested again afterwards. Window lookups depend on g_atom, which is 0 until RegisterSpinnerClass
// has run.
ATOM g_atom = 0;

enum : UINT_PTR { kRepeatTimer = 1 };
constexpr UINT kFirstRepeatMs = 400, kRepeatMs = 60;
constexpr int kDragThreshold = 2; // pixels of motion before a press becomes a drag

class Spinner final : public ISpinnerControl, public WindowObject {
public:
    explicit Spinner(HWND hwnd) : WindowObject(hwnd) {}

    HWND GetHwnd() override { return hwnd_; }
    void Enable(BOOL onOff) override {
        if (!hwnd_) return;
        EnableWindow(hwnd_, onOff);
        if (edit_) EnableWindow(edit_, onOff);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return hwnd_ && IsWindowEnabled(hwnd_); }

    float GetFVal() override { return float(value_); }
    int GetIVal() override { return RoundToInt(value_); }
    void SetValue(float v, int notify) override { Set(v, notify, FALSE); }
    void SetValue(int v, int notify) override { Set(v, notify, FALSE); }
    void SetLimits(float min, float max, int limitCurValue) override { Limits(min, max, limitCurValue); }
    void SetLimits(int min, int max, int limitCurValue) override { Limits(min, max, limitCurValue); }
    void SetScale(float s) override { scale_ = s; }
    void SetAutoScale(BOOL on) override { autoScale_ = on; }
    // The type is stored before Kept runs, so linking as EDITTYPE_INT rounds the present value at
    // once. The parent is not notified.
    void LinkToEdit(HWND edit, EditSpinnerType type) override {
        type_ = type;
        edit_ = edit;
        EditLinkSpinner(edit, hwnd_);
        value_ = Kept(value_);
        ShowValue();
    }
    void SetKeyBrackets(BOOL onOff) override {
        if (brackets_ == onOff) return;
        brackets_ = onOff;
        if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    }
    BOOL KeyBrackets() const { return brackets_; }

    void TakeText(const std::string& text) {
        char* end = nullptr;
        double v = strtod(text.c_str(), &end);
        // Blanks after the number are allowed: "12 " is taken, while "12x" and empty text bring
        // the current value back.
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        if (end == text.c_str() || !end || *end != '\0') {
            ShowValue();
            return;
        }
        Set(v, TRUE, FALSE);
        ShowValue(); // the kept value, as the spinner shows it
    }

    void Paint(HDC dc);
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    bool IsInt() const { return type_ == EDITTYPE_INT; }
    // Rounds first and limits second, so with a maximum of 10 a whole-number spinner turns 10.6
    // into 11 and then 10. std::clamp needs min_ <= max_, which Limits ensures by swapping.
    double Kept(double v) const {
        if (IsInt()) v = RoundHalfAway(v);
        return std::clamp(v, min_, max_);
    }
    // The change per pixel of drag; the value is rounded afterwards for whole-number spinners.
    double Step() const {
        // One percent of the value's size per pixel: 250 moves by 2.5. The floor of 1.0 gives 0.01
        // near zero, so a value of 0 can still move. A scale of 0 or less also selects this.
        if (autoScale_ || scale_ <= 0.0) return std::max(std::fabs(value_), 1.0) * 0.01;
        return scale_;
    }
    // The change of one arrow click: at least 1 for whole-number spinners.
    double ClickStep() const { return IsInt() ? std::max(1.0, RoundHalfAway(Step())) : Step(); }
    // Without limitCurValue the value may stay outside the new limits until it is next set or
    // linked. No notification is sent either way.
    void Limits(double min, double max, int limitCurValue) {
        if (min > max) std::swap(min, max);
        min_ = min;
        max_ = max;
        if (limitCurValue) {
            value_ = Kept(value_);
            ShowValue();
        }
    }
    void Set(double v, int notify, WORD dragging) {
        v = Kept(v);
        // Compared after limiting, so stepping up at the maximum sends no CC_SPINNER_CHANGE. The
        // value is stored before the parent is told, so the parent reads the new one.
        bool changed = v != value_;
        value_ = v;
        ShowValue();
        if (notify && changed && hwnd_) NotifyParent(hwnd_, CC_SPINNER_CHANGE, dragging);
    }
    std::string Format() const {
        char text[64];
        if (IsInt()) {
            snprintf(text, sizeof text, "%.0f", value_);
        } else if (std::fabs(value_) >= 1.0e7) {
            // Six significant digits: 12345678 shows as "1.23457e+07".
            snprintf(text, sizeof text, "%g", value_);
        } else {
            // Three decimals at most, one at least: 1.55 shows "1.55", 100 shows "100.0".
            snprintf(text, sizeof text, "%.3f", value_);
            std::string s = text;
            while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.')
                s.pop_back();
            // A small negative such as -0.0004 prints as "-0.000" and is cut to "-0.0"; the sign
            // is dropped here.
            if (s == "-0.0") s = "0.0";
            return s;
        }
        return text;
    }
    void ShowValue() {
        if (edit_) EditShowText(edit_, Format());
    }

    void Press(int y) {
        RECT rc;
        GetClientRect(hwnd_, &rc);
        direction_ = y < (rc.bottom - rc.top) / 2 ? 1 : -1;
        pressY_ = y;
        // Saved before the first step, because a drag measures from this value and a cancel
        // returns to it.
        pressValue_ = value_;
        pressed_ = true;
        dragging_ = false;
        SetCapture(hwnd_);
        InvalidateRect(hwnd_, nullptr, FALSE);
        NotifyParent(hwnd_, CC_SPINNER_BUTTONDOWN, 0);
        // While being told, the parent may have destroyed the window or caused the press to end.
        if (!hwnd_ || !pressed_) return;
        Set(value_ + direction_ * ClickStep(), TRUE, TRUE);
        if (hwnd_ && pressed_) SetTimer(hwnd_, kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    void Drag(int y) {
        // Two pixels of motion are ignored and the third starts the drag. After that the threshold
        // no longer applies, so the pointer can come back to the starting value.
        if (!dragging_ && std::abs(y - pressY_) <= kDragThreshold) return;
        if (!dragging_) {
            dragging_ = true;
            KillTimer(hwnd_, kRepeatTimer);
        }
        // Upward motion raises the value: with a scale of 0.1, going from y 50 to y 40 adds 1.0 to
        // pressValue_. The click step made by Press is not included.
        Set(pressValue_ + (pressY_ - y) * Step(), TRUE, TRUE);
    }
    void Repeat() {
        // Setting the same timer id again replaces the 400 ms first delay with 60 ms. It comes
        // before Set, whose notification may end the press; started afterwards, the timer would
        // outlive it.
        SetTimer(hwnd_, kRepeatTimer, kRepeatMs, nullptr);
        Set(value_ + direction_ * ClickStep(), TRUE, TRUE);
    }
    // Ends a press; a cancelled one first puts the value from before the press back.
    void Finish(bool keep) {
        if (!pressed_) return;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to Proc; the
        // nested message then finds no press to finish.
        pressed_ = false;
        dragging_ = false;
        KillTimer(hwnd_, kRepeatTimer);
        if (GetCapture() == hwnd_) ReleaseCapture();
        InvalidateRect(hwnd_, nullptr, FALSE);
        // A restored value that differs sends its own CC_SPINNER_CHANGE before the button-up, and
        // the parent may destroy the window in response.
        if (!keep) Set(pressValue_, TRUE, TRUE);
        if (hwnd_) NotifyParent(hwnd_, CC_SPINNER_BUTTONUP, keep ? TRUE : FALSE);
    }
    HWND edit_ = nullptr;
    EditSpinnerType type_ = EDITTYPE_FLOAT;
    double value_ = 0.0;
    // The float range, so that GetFVal can convert the double without overflow.
    double min_ = -FLT_MAX, max_ = FLT_MAX;
    double scale_ = 0.1;
    BOOL autoScale_ = FALSE;
    BOOL brackets_ = FALSE;
    bool pressed_ = false, dragging_ = false;
    int direction_ = 1, pressY_ = 0;
    double pressValue_ = 0.0;
};

void Spinner::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    RECT inner = rc;
    // The arrows move in by one pixel so that the red frame drawn last does not cover them.
    if (brackets_) InflateRect(&inner, -1, -1);
    int mid = (inner.top + inner.bottom) / 2;
    UINT state = IsWindowEnabled(hwnd_) ? 0 : DFCS_INACTIVE;
    RECT up = {inner.left, inner.top, inner.right, mid};
    RECT down = {inner.left, mid, inner.right, inner.bottom};
    DrawFrameControl(dc, &up, DFC_SCROLL,
                     DFCS_SCROLLUP | state | (pressed_ && direction_ > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     DFCS_SCROLLDOWN | state | (pressed_ && direction_ < 0 ? DFCS_PUSHED : 0));
    if (brackets_) {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FrameRect(dc, &rc, red);
        DeleteObject(red);
    }
}

Spinner* SpinnerOf(HWND hwnd) { return static_cast<Spinner*>(ObjectOf(hwnd, g_atom)); }

LRESULT CALLBACK Spinner::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Spinner* self = static_cast<Spinner*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
    LRESULT result;
    if (DrawnControlMessage(hwnd, msg, self, &result)) return result;
    switch (msg) {
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as this message and must
    // count as a press too.
    case WM_LBUTTONDBLCLK:
        if (self && IsWindowEnabled(hwnd) && !self->pressed_) {
            self->AddUse(); // the parent may destroy the spinner while it is told
            self->Press(short(HIWORD(lParam)));
            self->ReleaseUse();
        }
        return 0;
    case WM_MOUSEMOVE:
        if (self && self->pressed_) {
            self->AddUse();
            // With the mouse captured, y can be negative above the window. HIWORD is unsigned and
            // gives 65531 for -5; the cast to short restores the sign.
            self->Drag(short(HIWORD(lParam)));
            self->ReleaseUse();
        }
        return 0;
    case WM_TIMER:
        // KillTimer does not remove a WM_TIMER already queued, so a late one is filtered out here.
        if (self && wParam == kRepeatTimer && self->pressed_ && !self->dragging_) {
            self->AddUse();
            self->Repeat();
            self->ReleaseUse();
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_CAPTURECHANGED:
        if (self && self->pressed_) {
            self->AddUse();
            // Losing the capture keeps the value, just as releasing the button does; only the
            // right button cancels.
            self->Finish(msg != WM_RBUTTONDOWN);
            self->ReleaseUse();
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void SpinnerTakeEditText(HWND spinner, const std::string& text) {
    if (Spinner* s = SpinnerOf(spinner)) {
        s->AddUse();
        s->TakeText(text);
        s->ReleaseUse();
    }
}

void RegisterSpinnerClass() {
    g_atom =
        RegisterHostClass(HOST_SPINNER_CLASS, Spinner::Proc, 0, CS_DBLCLKS, LoadCursor(nullptr, IDC_SIZENS));
}

} // namespace hostui

using namespace hostui;

ISpinnerControl* GetISpinner(HWND hwnd) { return Acquire<Spinner>(hwnd, g_atom); }

BOOL SpinnerKeyBrackets(HWND spinner) {
    Spinner* s = SpinnerOf(spinner);
    return s ? s->KeyBrackets() : FALSE;
}

// The cast is unchecked, so the pointer must be one that GetISpinner returned.
void ReleaseISpinner(ISpinnerControl* spinner) {
    if (spinner) static_cast<Spinner*>(spinner)->ReleaseUse();
}

ISpinnerControl* SetupFloatSpinner(HWND dialog, int spinId, int editId, float min, float max, float value,
                                   float scale) {
    ISpinnerControl* s = GetISpinner(GetDlgItem(dialog, spinId));
    if (!s) return nullptr;
    s->SetLimits(min, max, FALSE);
    s->SetScale(scale);
    s->LinkToEdit(GetDlgItem(dialog, editId), EDITTYPE_FLOAT);
    // Set last, so the limits already apply, and without notifying the parent. The caller gives
    // the returned spinner back through ReleaseISpinner.
    s->SetValue(value, FALSE);
    return s;
}

ISpinnerControl* SetupIntSpinner(HWND dialog, int spinId, int editId, int min, int max, int value) {
    ISpinnerControl* s = GetISpinner(GetDlgItem(dialog, spinId));
    if (!s) return nullptr;
    s->SetLimits(min, max, FALSE);
    // One unit per pixel of drag, and one per click.
    s->SetScale(1.0f);
    s->LinkToEdit(GetDlgItem(dialog, editId), EDITTYPE_INT);
    s->SetValue(value, FALSE);
    return s;
}
