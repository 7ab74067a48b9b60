// The end of the programs that show dialogs for a screenshot: they handle their windows' messages
// until the seconds given as the program's first argument have passed (an hour without one), so
// that tools/run-wine --screenshot can take the picture and end them.
#pragma once

#include <windows.h>
#include <cstdlib>

inline int ShowUntilEnd(int argc, char** argv) {
    DWORD end = GetTickCount() + DWORD(argc > 1 ? atoi(argv[1]) : 3600) * 1000;
    MSG msg;
    while (GetTickCount() < end) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return 0;
}
