// The host's main window. The program shows no window of its own here, so the window is a hidden
// top-level one, made the first time someone asks (again when it was destroyed); it is what
// plug-in dialogs and message boxes name as their owner.
#include "host/interface.h"

#include "ui_internal.h"

namespace {

constexpr char kMainWindowClass[] = "OstrelHostMainWindow";

HWND CreateMainWindow() {
    static const ATOM atom = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = hostui::Module();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kMainWindowClass;
        return RegisterClassExA(&wc);
    }();
    if (!atom) return nullptr;
    return CreateWindowExA(0, kMainWindowClass, "Ostrel host", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, 640, 480, nullptr, nullptr, hostui::Module(), nullptr);
}

} // namespace

HWND Interface::GetMainWindow() {
    static HWND window = nullptr;
    if (!window || !IsWindow(window)) window = CreateMainWindow();
    return window;
}
