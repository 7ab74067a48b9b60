// What the programs that show the library's rollouts for a screenshot share: a shader of a class
// on a test material, its rollouts opened in a material editor placed on the screen.
#pragma once

#include "host/testing/mtleditor.h"
#include "tests/shaders/shader_test_mtl.h"

// A new shader of desc becomes mtl's base shader (the material's colours set to show), and its
// rollouts open in editor, moved to (x, y) with the given height (0: as the editor is).
inline OMaxShaderBase* ShowShaderRollouts(TestMtlEditor& editor, ShaderTestMtl& mtl, ClassDesc2* desc, int x, int y,
                                          int height, int useOsAsTx) {
    auto* shader = static_cast<OMaxShaderBase*>(desc->Create(FALSE));
    mtl.SetBaseShader(shader);
    mtl.cs = Color(0.8f, 0.35f, 0.1f);
    mtl.os = Color(0.6f, 0.8f, 1.0f);
    mtl.useOsAsTx = useOsAsTx;
    HWND frame = editor.GetHWnd();
    RECT r;
    GetWindowRect(frame, &r);
    MoveWindow(frame, x, y, r.right - r.left, height ? height : r.bottom - r.top, TRUE);
    ShowWindow(frame, SW_SHOW);
    shader->CreateParamDlgs(frame, editor.Params());
    return shader;
}
