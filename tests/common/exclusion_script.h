// A user at the host's include/exclude dialog (host/testing/excldlg.h): notes the dialog's
// title, moves the scene node of the given name into the list, chooses include and presses OK.
#pragma once

#include <windows.h>
#include <string>
#include "host/exclusion_ids.h"

struct IncludeNodeScript {
    explicit IncludeNodeScript(const char* node) : node(node) {}
    // An ExclusionDialogHook; self is the script.
    static void Run(HWND dialog, void* self) {
        auto* script = static_cast<IncludeNodeScript*>(self);
        char text[64] = "";
        GetWindowTextA(dialog, text, sizeof text);
        script->caption = text;
        HWND scene = GetDlgItem(dialog, IDC_EXCL_SCENE);
        LRESULT i = SendMessageA(scene, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(script->node));
        SendMessageA(scene, LB_SETSEL, TRUE, i);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_EXCL_ADD, BN_CLICKED), 0);
        CheckRadioButton(dialog, IDC_EXCL_INCLUDE, IDC_EXCL_EXCLUDE, IDC_EXCL_INCLUDE);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    const char* node;
    std::string caption; // the dialog's title
};
