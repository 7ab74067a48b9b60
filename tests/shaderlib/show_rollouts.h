// What the programs that show the library's rollouts for a screenshot share: each shader's
// rollouts, all opened, in a material editor of its own at the given place, on a test material
// with colours to show, until the seconds are over.
#pragma once

#include "host/rollup.h"
#include "host/testing/mtleditor.h"
#include "tests/common/show_loop.h"
#include "tests/shaders/shader_test_mtl.h"

struct ShownRollout {
    ClassDesc2* desc;
    int x, y;
    int useOsAsTx;
    int height = 0; // the editor's height; 0: as it is made
};

template <int N> void ShowRollouts(const ShownRollout (&shown)[N], int seconds) {
    static TestMtlEditor editors[N];
    static ShaderTestMtl mtls[N];
    for (int i = 0; i < N; ++i) {
        auto* shader = static_cast<OMaxShaderBase*>(shown[i].desc->Create(FALSE));
        mtls[i].SetBaseShader(shader);
        mtls[i].cs = Color(0.8f, 0.35f, 0.1f);
        mtls[i].os = Color(0.6f, 0.8f, 1.0f);
        mtls[i].useOsAsTx = shown[i].useOsAsTx;
        HWND frame = editors[i].GetHWnd();
        RECT r;
        GetWindowRect(frame, &r);
        MoveWindow(frame, shown[i].x, shown[i].y, r.right - r.left,
                   shown[i].height ? shown[i].height : r.bottom - r.top, TRUE);
        ShowWindow(frame, SW_SHOW);
        shader->CreateParamDlgs(frame, editors[i].Params());
        // Every rollout open, also those that start closed.
        IRollupWindow* rollup = editors[i].Params()->GetMtlEditorRollup();
        for (int k = 0; rollup && k < rollup->GetNumPanels(); ++k)
            rollup->SetPanelOpen(k, TRUE);
    }
    RunWindowsFor(seconds);
}
