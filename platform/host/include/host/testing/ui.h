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

// Mouse messages as the system would send them to a window, the point in its client area.
inline void SendMouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0) {
    SendMessageA(hwnd, msg, keys, MAKELPARAM(x, y));
}
