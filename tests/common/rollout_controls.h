// What rollout tests read off the controls of a real dialog: a window's text, a colour swatch's
// colour and its caption (the title of the colour picker it opens).
#pragma once

#include <windows.h>
#include <string>
#include "host/custcont.h"
#include "host/testing/custcont.h"
#include "host/testing/ui.h"

inline std::string TextOf(HWND hwnd) {
    char text[512] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

inline COLORREF SwatchColor(HWND swatch) {
    IColorSwatch* s = GetIColorSwatch(swatch);
    COLORREF c = s ? s->GetColor() : 0;
    ReleaseIColorSwatch(s);
    return c;
}

// Opens the swatch's picker as a click does, reads its title and cancels it.
inline std::string SwatchCaption(HWND swatch) {
    SendMouse(swatch, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON);
    SendMouse(swatch, WM_LBUTTONUP, 2, 2);
    HWND picker = ColorPickerOf(swatch);
    std::string caption = picker ? TextOf(picker) : "(no picker)";
    if (picker) SendMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    PumpMessages();
    return caption;
}
