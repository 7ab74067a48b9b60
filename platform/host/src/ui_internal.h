// What the host's window classes share inside host.dll: the module handle, the link from a
// control window to its object, and the notices controls send to their parent.
#pragma once

#include <windows.h>
#include <string>

namespace hostui {

HINSTANCE Module();

// The object behind a host window, kept in the window's extra bytes at `offset`. The window holds
// one use; every handle given out holds another. When the window goes, the object forgets it
// and lives on until the last handle is released.
class WindowObject {
public:
    HWND Hwnd() const { return hwnd_; }
    void AddUse() { ++uses_; }
    void ReleaseUse() {
        if (--uses_ == 0) delete this;
    }

    // Called from WM_NCDESTROY: drops the window's use.
    void WindowGone() {
        hwnd_ = nullptr;
        ReleaseUse();
    }

protected:
    explicit WindowObject(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~WindowObject() = default;
    HWND hwnd_;

private:
    int uses_ = 1;
};

// Registers a global class (usable from every module's dialogs) with room for one object pointer
// after baseExtra bytes; answers the class atom. A class with a dialog background has its
// background erased in the button-face colour.
ATOM RegisterHostClass(const char* name, WNDPROC proc, int baseExtra = 0, UINT style = CS_DBLCLKS,
                       HCURSOR cursor = nullptr, bool dialogBackground = false);
// The object stored at offset in a window of class `atom`; nullptr for any other window.
void* ObjectOf(HWND hwnd, ATOM atom, int offset = 0);
void SetObject(HWND hwnd, void* object, int offset = 0);

// A new handle on the object of a window of class atom: nullptr for any other window.
template <class T> T* Acquire(HWND hwnd, ATOM atom, int offset = 0) {
    T* object = static_cast<T*>(ObjectOf(hwnd, atom, offset));
    if (object) object->AddUse();
    return object;
}

// What the window procedures of the drawn controls share: the object T (made from the window)
// lives from WM_NCCREATE to WM_NCDESTROY, WM_PAINT draws through T::Paint over no erased
// background, and enabling or disabling redraws. True when the message was handled, its answer
// in *result.
template <class T> bool DrawnControlMessage(HWND hwnd, UINT msg, T* self, LRESULT* result) {
    *result = 0;
    switch (msg) {
    case WM_NCCREATE:
        SetObject(hwnd, new T(hwnd));
        return false;
    case WM_NCDESTROY:
        SetObject(hwnd, nullptr);
        if (self) self->WindowGone();
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (self) self->Paint(dc);
        EndPaint(hwnd, &ps);
        return true;
    }
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    }
    return false;
}

// Sends msg to the control's parent with the control id in the low word of wParam, hiWord in the
// high word and the control window as lParam.
LRESULT NotifyParent(HWND control, UINT msg, WORD hiWord);

std::string WindowText(HWND hwnd);
// Rounds half away from zero.
double RoundHalfAway(double v);
// Rounds half away from zero into the range of int.
int RoundToInt(double v);

// Class registration of each window family, run once when host.dll loads.
void RegisterSpinnerClass();
void RegisterCustEditClass();
void RegisterCustButtonClass();
void RegisterColorSwatchClass();
void RegisterRollupClasses();
void RegisterEditorClasses();

} // namespace hostui
