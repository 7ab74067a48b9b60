// What the tests of the light's rollouts share: reading and driving the controls of a rollout as
// the user does, and a fixture that edits the light in the host's command panel.
#pragma once

#include <windows.h>
#include <string>
#include <vector>
#include "host/objparam.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/dialogs.h"
#include "light_fixture.h"
#include "ostrelcore/testing.h"

// The entries of a drop-down list.
inline std::vector<std::string> Items(HWND dlg, int id) {
    std::vector<std::string> items;
    HWND list = GetDlgItem(dlg, id);
    int n = int(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[2048] = "";
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

inline int Selected(HWND dlg, int id) { return int(SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0)); }

// Chooses entry i of a drop-down list as the user does: selection, then the change notice.
inline void Choose(HWND dlg, int id, int i) {
    SendDlgItemMessageA(dlg, id, CB_SETCURSEL, WPARAM(i), 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Clicks a button as the user does: an automatic check box changes its state first.
inline void Click(HWND dlg, int id) {
    HWND button = GetDlgItem(dlg, id);
    LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX)
        CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

inline bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

// Shown by its own style, whether or not its rollout is open.
inline bool Shown(HWND dlg, int id) { return (GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0; }

inline std::string Text(HWND dlg, int id) {
    char text[256] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// The light edited in the command panel from the host's point of view: Begin and End are the
// host's edit calls, Dlg the rollout window of one of the light's blocks.
class LightRolloutEditTest : public LightTest {
protected:
    void SetUp() override {
        LightTest::SetUp();
        ip = CommandPanelInterface();
        SetCommandPanelEditFlags(0);
        ostrel_testing::ResetEngine();
    }
    void TearDown() override {
        if (light && light->editing) End(light);
        LightTest::TearDown();
    }
    void Begin(OLight* l, ULONG flags = BEGIN_EDIT_CREATE) { l->BeginEditParams(ip, flags, nullptr); }
    void End(OLight* l, ULONG flags = END_EDIT_REMOVEUI) { l->EndEditParams(ip, flags, nullptr); }
    HWND Dlg(OLightBlockID block, OLight* l = nullptr) {
        IParamBlock2* pb = (l ? l : light)->Block(block);
        IParamMap2* map = pb ? pb->GetMap(0) : nullptr;
        return map ? map->GetHWnd() : nullptr;
    }
    IParamMap2* Map(OLightBlockID block) { return light->Block(block)->GetMap(0); }

    IObjParam* ip = nullptr;
};
