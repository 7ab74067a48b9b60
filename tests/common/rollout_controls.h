// What rollout tests read off the controls of a real dialog: a window's text, a colour swatch's
// colour and its caption (the title of the colour picker it opens), what any control shows and
// whether it takes input; and a click on a control as the mouse makes it.
#pragma once

#include <windows.h>
#include <cstdio>
#include <cstring>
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

// What a control shows: an edit's text; a host button's text with " in" while pressed in; a
// swatch's colour as RRGGBB; "sel n" for a list; "checked", "unchecked" or "indeterminate" for a
// check box or radio button; any other window's text.
inline std::string ControlState(HWND w) {
    char cls[64] = "";
    GetClassNameA(w, cls, sizeof cls);
    std::string c = cls, text = TextOf(w);
    if (c == HOST_CUSTEDIT_CLASS) return text;
    if (c == HOST_CUSTBUTTON_CLASS) {
        ICustButton* b = GetICustButton(w);
        if (b && b->IsChecked()) text += " in";
        ReleaseICustButton(b);
        return text;
    }
    if (c == HOST_COLORSWATCH_CLASS) {
        COLORREF rgb = SwatchColor(w);
        char hex[8];
        snprintf(hex, sizeof hex, "%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
        return hex;
    }
    if (_stricmp(cls, "ComboBox") == 0) return "sel " + std::to_string(SendMessageA(w, CB_GETCURSEL, 0, 0));
    if (_stricmp(cls, "ListBox") == 0) return "sel " + std::to_string(SendMessageA(w, LB_GETCURSEL, 0, 0));
    if (_stricmp(cls, "Button") == 0 && (GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX) {
        switch (SendMessageA(w, BM_GETCHECK, 0, 0)) {
        case BST_CHECKED:
            return "checked";
        case BST_INDETERMINATE:
            return "indeterminate";
        default:
            return "unchecked";
        }
    }
    return text;
}

// Whether a control takes input: the host's custom controls by their own state.
inline bool ControlEnabled(HWND control) {
    BOOL on = FALSE;
    if (ISpinnerControl* s = GetISpinner(control)) {
        on = s->IsEnabled();
        ReleaseISpinner(s);
    } else if (ICustEdit* e = GetICustEdit(control)) {
        on = e->IsEnabled();
        ReleaseICustEdit(e);
    } else if (ICustButton* b = GetICustButton(control)) {
        on = b->IsEnabled();
        ReleaseICustButton(b);
    } else if (IColorSwatch* w = GetIColorSwatch(control)) {
        on = w->IsEnabled();
        ReleaseIColorSwatch(w);
    } else {
        on = IsWindowEnabled(control);
    }
    return on != FALSE;
}

// A left click in the middle of the control.
inline void ClickControl(HWND control) {
    RECT rc;
    GetClientRect(control, &rc);
    SendMouse(control, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
    SendMouse(control, WM_LBUTTONUP, rc.right / 2, rc.bottom / 2);
}
