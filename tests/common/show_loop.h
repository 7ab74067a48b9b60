// The message loop of the programs that show windows for a screenshot: it handles the windows'
// messages for the given seconds, so that tools/run-wine --screenshot can take its picture.
#pragma once

#include <windows.h>

inline void RunWindowsFor(int seconds) {
    DWORD end = GetTickCount() + DWORD(seconds) * 1000;
    MSG msg;
    while (GetTickCount() < end) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}
