// A visible window holding the controls dialog of this folder's resources, with a record of
// every notice the host controls send to the dialog.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/custcont.h"
#include "host/testing/msgbox.h"
#include "host/testing/ui.h"
#include "resource.h"

struct Notice {
    UINT msg;
    WORD id;
    WORD hi;
    bool operator==(const Notice& o) const { return msg == o.msg && id == o.id && hi == o.hi; }
};

inline std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << "{" << n.msg << ", " << n.id << ", " << n.hi << "}";
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONTROLS), Frame(),
                                     &Proc, reinterpret_cast<LPARAM>(this));
        ASSERT_NE(dialog_, nullptr);
        UpdateWindow(Frame());
        PumpMessages();
    }
    void TearDown() override {
        DestroyWindow(dialog_);
        PumpMessages();
    }

    // One visible window for the whole program, on top and out of the way of the editor windows,
    // so that the screen point of a control finds the control. (Wine takes seconds to take a
    // visible top-level window down, so it stays.)
    static HWND Frame() {
        static HWND frame =
            CreateWindowExA(WS_EX_TOPMOST, "STATIC", "controls", WS_POPUP | WS_BORDER | WS_VISIBLE, 760, 80,
                            300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        return frame;
    }

    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    std::vector<Notice> Take() {
        std::vector<Notice> n;
        n.swap(notices_);
        return n;
    }
    // Puts text into an edit as typing would: all of it replaced, one character at a time.
    static void Type(HWND edit, const char* text) {
        SendMessageA(edit, EM_SETSEL, 0, -1);
        for (const char* c = text; *c; ++c)
            SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)*c), 1);
    }
    static void Return(HWND edit) { SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1); }
    static void Click(HWND hwnd, int x, int y) {
        SendMouse(hwnd, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        SendMouse(hwnd, WM_LBUTTONUP, x, y);
    }
    static POINT Centre(HWND hwnd) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        return {rc.right / 2, rc.bottom / 2};
    }

    HWND dialog_ = nullptr;
    std::vector<Notice> notices_;

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_INITDIALOG) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
            return TRUE;
        }
        auto* self = reinterpret_cast<DialogTest*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (!self) return FALSE;
        bool control = msg == CC_SPINNER_CHANGE || msg == CC_SPINNER_BUTTONDOWN ||
                       msg == CC_SPINNER_BUTTONUP || msg == CC_COLOR_CHANGE || msg == CC_COLOR_BUTTONDOWN ||
                       msg == CC_COLOR_BUTTONUP || msg == WM_CUSTEDIT_ENTER;
        // Edits tell of every text change; only the buttons' commands count here.
        char cls[64] = "";
        if (msg == WM_COMMAND && lParam) GetClassNameA(reinterpret_cast<HWND>(lParam), cls, sizeof cls);
        if (msg == WM_COMMAND && lParam && std::string(cls) != HOST_CUSTEDIT_CLASS) control = true;
        if (control) self->notices_.push_back({msg, LOWORD(wParam), HIWORD(wParam)});
        return control;
    }
};
