// A window of another process for the host-control tests: a topmost popup over the screen
// rectangle X Y W H of its command line, shown for SECONDS and then gone. Not a test.
#include <windows.h>

#include <cstdlib>
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    if (argc < 6) return 2;
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "cover", WS_POPUP | WS_VISIBLE,
                                 atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (!cover) return 1;
    RunWindowsFor(atoi(argv[5]));
    return 0;
}
