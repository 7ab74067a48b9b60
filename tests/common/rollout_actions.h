// The user's actions on the controls of a real dialog, as the window messages the system sends,
// besides the click of rollout_controls.h: typing into an edit and pressing return, picking a list
// entry, a colour picker's OK, a spinner's upper arrow and a drag from one host button onto
// another.
#pragma once

#include <windows.h>
#include "host/custcont.h"
#include "host/testing/ui.h"
#include "tests/common/rollout_controls.h"

// Typing text over an edit's whole text, then return.
inline void TypeInto(HWND edit, const char* text) {
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char* c = text; *c; ++c)
        SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)*c), 1);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
}

// What a drop-down list does when the user picks an entry: the selection, then the notice to
// its dialog.
inline void ChooseEntry(HWND list, int entry) {
    SendMessageA(list, CB_SETCURSEL, WPARAM(entry), 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

// The picker's OK on a swatch: its final colour change.
inline void PickSwatchColor(HWND swatch, COLORREF c) {
    if (IColorSwatch* s = GetIColorSwatch(swatch)) {
        s->SetColor(c, TRUE);
        ReleaseIColorSwatch(s);
    }
}

// The upper arrow of a spinner, pressed and let go.
inline void SpinnerArrowUp(HWND spinner) {
    SendMouse(spinner, WM_LBUTTONDOWN, 3, 1, MK_LBUTTON);
    SendMouse(spinner, WM_LBUTTONUP, 3, 1);
}

// A drag with the mouse from one host button to the middle of another, as the user does it. The
// target must be on screen where the system looks for it.
inline void DragButton(HWND from, HWND to) {
    RECT target;
    GetClientRect(to, &target);
    POINT over = {target.right / 2, target.bottom / 2};
    MapWindowPoints(to, from, &over, 1);
    SendMouse(from, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON);
    SendMouse(from, WM_MOUSEMOVE, over.x, over.y, MK_LBUTTON);
    SendMouse(from, WM_LBUTTONUP, over.x, over.y);
}
