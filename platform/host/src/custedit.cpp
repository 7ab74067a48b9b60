// The host's custom edit: a single-line edit (a superclass of the system EDIT) that reports the
// return key to its parent with WM_CUSTEDIT_ENTER and hands committed text to a linked spinner.
#include <cstdio>
#include <cstdlib>
#include "host/custcont.h"
#include "spinedit_internal.h"
#include "ui_internal.h"

namespace hostui {
namespace {

ATOM g_atom = 0;
WNDPROC g_editProc = nullptr;
int g_offset = 0; // our pointer sits after the system edit's own extra bytes

class CustEdit final : public ICustEdit, public WindowObject {
public:
    explicit CustEdit(HWND hwnd) : WindowObject(hwnd) {}

    HWND GetHwnd() override { return hwnd_; }
    void Enable(BOOL onOff) override {
        if (hwnd_) EnableWindow(hwnd_, onOff);
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return hwnd_ && IsWindowEnabled(hwnd_); }

    void GetText(char* buffer, int size) override {
        if (!buffer || size <= 0) return;
        buffer[0] = '\0';
        if (hwnd_) GetWindowTextA(hwnd_, buffer, size);
    }
    void SetText(const char* text) override { Show(text ? text : ""); }
    void SetText(int value) override { Show(std::to_string(value)); }
    void SetText(float value, int precision) override {
        char text[64];
        snprintf(text, sizeof text, "%.*f", precision < 0 ? 0 : precision, double(value));
        Show(text);
    }
    int GetInt(BOOL* valid) override { return RoundToInt(Number(valid)); }
    float GetFloat(BOOL* valid) override { return float(Number(valid)); }
    void WantReturn(BOOL yes) override { wantReturn_ = yes; }
    BOOL GotReturn() override {
        BOOL got = gotReturn_;
        gotReturn_ = FALSE;
        return got;
    }

    void Show(const std::string& text) {
        shown_ = text;
        if (hwnd_) SetWindowTextA(hwnd_, text.c_str());
    }
    void Link(HWND spinner) { spinner_ = spinner; }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    double Number(BOOL* valid) {
        std::string text = hwnd_ ? WindowText(hwnd_) : std::string();
        char* end = nullptr;
        double v = strtod(text.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t'))
            ++end;
        bool ok = end != text.c_str() && end && *end == '\0';
        if (valid) *valid = ok;
        return ok ? v : 0.0;
    }
    // The user is done with the text: a linked spinner takes it, then the parent hears of it.
    // The parent may destroy the edit on either notice; the held use keeps this object alive.
    void Commit() {
        AddUse();
        std::string text = WindowText(hwnd_);
        if (spinner_)
            SpinnerTakeEditText(spinner_, text);
        else
            shown_ = text;
        if (hwnd_) NotifyParent(hwnd_, WM_CUSTEDIT_ENTER, 0);
        ReleaseUse();
    }
    bool WantsReturn() const { return wantReturn_ || spinner_; }

    std::string shown_;
    HWND spinner_ = nullptr;
    BOOL wantReturn_ = FALSE;
    BOOL gotReturn_ = FALSE;
};

CustEdit* EditOf(HWND hwnd) { return static_cast<CustEdit*>(ObjectOf(hwnd, g_atom, g_offset)); }

LRESULT CALLBACK CustEdit::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CustEdit* self = static_cast<CustEdit*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, g_offset)));
    switch (msg) {
    case WM_NCCREATE:
        SetObject(hwnd, new CustEdit(hwnd), g_offset);
        // The edit draws its own thin sunken frame; templates name it without a border.
        SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        break;
    case WM_NCDESTROY: {
        LRESULT r = CallWindowProcA(g_editProc, hwnd, msg, wParam, lParam);
        SetObject(hwnd, nullptr, g_offset);
        if (self) self->WindowGone();
        return r;
    }
    case WM_GETDLGCODE:
        if (self && self->WantsReturn())
            return CallWindowProcA(g_editProc, hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
        if (self && wParam == VK_RETURN) {
            self->gotReturn_ = TRUE;
            self->Commit();
            return 0;
        }
        break;
    case WM_CHAR:
        // A single-line edit only beeps at these; return is handled at WM_KEYDOWN.
        if (wParam == '\r' || wParam == '\n') return 0;
        break;
    case WM_KILLFOCUS:
        if (self && self->spinner_ && WindowText(hwnd) != self->shown_) self->Commit();
        break;
    }
    return CallWindowProcA(g_editProc, hwnd, msg, wParam, lParam);
}

} // namespace

void EditShowText(HWND edit, const std::string& text) {
    if (CustEdit* e = EditOf(edit))
        e->Show(text);
    else if (edit)
        SetWindowTextA(edit, text.c_str());
}

void EditLinkSpinner(HWND edit, HWND spinner) {
    if (CustEdit* e = EditOf(edit)) e->Link(spinner);
}

void RegisterCustEditClass() {
    WNDCLASSEXA base = {};
    base.cbSize = sizeof base;
    if (!GetClassInfoExA(nullptr, "EDIT", &base)) return;
    g_editProc = base.lpfnWndProc;
    g_offset = base.cbWndExtra;
    WNDCLASSEXA wc = base;
    wc.cbSize = sizeof wc;
    wc.style = base.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = CustEdit::Proc;
    wc.cbWndExtra = base.cbWndExtra + int(sizeof(void*));
    wc.hInstance = Module();
    wc.lpszClassName = HOST_CUSTEDIT_CLASS;
    g_atom = RegisterClassExA(&wc);
}

} // namespace hostui

using namespace hostui;

ICustEdit* GetICustEdit(HWND hwnd) { return Acquire<CustEdit>(hwnd, g_atom, g_offset); }

void ReleaseICustEdit(ICustEdit* edit) {
    if (edit) static_cast<CustEdit*>(edit)->ReleaseUse();
}
