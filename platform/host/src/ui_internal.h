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

protected:
    explicit WindowObject(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~WindowObject() = default;
    // Called from WM_NCDESTROY: drops the window's use.
    void WindowGone() {
        hwnd_ = nullptr;
        ReleaseUse();
    }
    HWND hwnd_;

private:
    int uses_ = 1;
};

// Registers a global class (usable from every module's dialogs) with room for one object pointer
// after baseExtra bytes; answers the class atom.
ATOM RegisterHostClass(const char* name, WNDPROC proc, int baseExtra = 0, UINT style = CS_DBLCLKS,
                       HCURSOR cursor = nullptr);
// The object stored at offset in a window of class `atom`; nullptr for any other window.
void* ObjectOf(HWND hwnd, ATOM atom, int offset = 0);
void SetObject(HWND hwnd, void* object, int offset = 0);

// Sends msg to the control's parent with the control id in the low word of wParam, hiWord in the
// high word and the control window as lParam.
LRESULT NotifyParent(HWND control, UINT msg, WORD hiWord);

std::string WindowText(HWND hwnd);
// Rounds half away from zero.
double RoundHalfAway(double v);

// Class registration of each window family, run once when host.dll loads.
void RegisterSpinnerClass();
void RegisterCustEditClass();
void RegisterCustButtonClass();
void RegisterColorSwatchClass();
void RegisterRollupClasses();
void RegisterEditorClasses();

}  // namespace hostui
