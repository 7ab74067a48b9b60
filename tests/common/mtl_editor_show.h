// For the programs that show a material's rollouts for a screenshot: one test material editor,
// moved and shown, with the material's dialog in it and only the given rollouts open.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <windows.h>
#include "host/iparamm2.h"
#include "host/mtl.h"
#include "host/testing/mtleditor.h"

// x: the editor's left edge; height: its height; open: the rollouts to open, by number.
inline void ShowInEditor(TestMtlEditor& editor, MtlBase* mtl, int x, int height,
                         std::initializer_list<int> open) {
    HWND frame = editor.GetHWnd();
    RECT r;
    GetWindowRect(frame, &r);
    MoveWindow(frame, x, 0, r.right - r.left, height, TRUE);
    ShowWindow(frame, SW_SHOW);
    ParamDlg* dlg = mtl->CreateParamDlg(frame, editor.Params());
    if (auto* autoDlg = dynamic_cast<IAutoMParamDlg*>(dlg))
        for (int i = 0; i < autoDlg->NumMaps(); ++i)
            editor.Params()->GetMtlEditorRollup()->SetPanelOpen(i, std::find(open.begin(), open.end(), i) !=
                                                                       open.end());
}
