// Registration of the host's window classes and the helpers they share.
#include "ui_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include "host/custcont.h"

// Constructing the static registrar registers every window class family as the module loads. The
// other functions tie objects to windows, pass notices to parents, and read text, round numbers
// and handle check boxes.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace hostui {

// The address of __ImageBase is the handle of the module this code is linked into, whereas
// GetModuleHandle(nullptr) would give the executable.
HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

ATOM RegisterHostClass(const char* name, WNDPROC proc, int baseExtra, UINT style, HCURSOR cursor,
                       bool dialogBackground) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = baseExtra + int(sizeof(void*));
    wc.hInstance = Module();
    wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
    // Windows takes a system colour index plus one in place of a brush.
    if (dialogBackground) wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return RegisterClassExA(&wc);
}

void* ObjectOf(HWND hwnd, ATOM atom, int offset) {
    // The class check comes first because another class may keep something else in its extra
    // bytes, or have none.
    if (!hwnd || !IsWindow(hwnd) || GetClassWord(hwnd, GCW_ATOM) != atom) return nullptr;
    return reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, offset));
}

void SetObject(HWND hwnd, void* object, int offset) {
    SetWindowLongPtrA(hwnd, offset, reinterpret_cast<LONG_PTR>(object));
}

LRESULT NotifyParent(HWND control, UINT msg, WORD hiWord) {
    HWND parent = GetParent(control);
    if (!parent) return 0;
    WORD id = WORD(GetDlgCtrlID(control));
    return SendMessageA(parent, msg, MAKEWPARAM(id, hiWord), reinterpret_cast<LPARAM>(control));
}

std::string WindowText(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    std::string text(size_t(n) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), n + 1);
    // The reported length can exceed the text actually copied, so the string is cut at the
    // terminator.
    text.resize(strlen(text.c_str()));
    return text;
}

double RoundHalfAway(double v) { return v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Clamped before the cast, which is undefined outside int's range: 3e9 gives 2147483647.
int RoundToInt(double v) { return int(std::clamp(RoundHalfAway(v), double(INT_MIN), double(INT_MAX))); }

namespace {
// Registered while host.dll loads, before any module can create a dialog that names them.
struct Registrar {
    Registrar() {
        RegisterSpinnerClass();
        RegisterCustEditClass();
        RegisterCustButtonClass();
        RegisterColorSwatchClass();
        RegisterRollupClasses();
        RegisterEditorClasses();
    }
} registrar;
} // namespace

} // namespace hostui

void SetCheckBox(HWND dialog, int id, BOOL checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// The indeterminate state of a three-state box reads as FALSE.
BOOL GetCheckBox(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
