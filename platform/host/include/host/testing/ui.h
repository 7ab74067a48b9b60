// Helpers for tests that drive real windows.
#pragma once

#include <windows.h>

// Handles every message waiting for this thread (posted messages, paints, timers due).
inline void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Handles messages as they come for the given seconds: the main loop of a program that shows
// windows until a screenshot is taken.
inline void PumpMessagesFor(DWORD seconds) {
    DWORD end = GetTickCount() + seconds * 1000;
    while (GetTickCount() < end) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

// Mouse messages as the system would send them to a window, the point in its client area.
inline void SendMouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0) {
    SendMessageA(hwnd, msg, keys, MAKELPARAM(x, y));
}
