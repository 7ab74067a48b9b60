// Shows the rollouts of the module's shaders, "Plastic", "Ostrel Default" and "Phong Highlight",
// each in a material editor of its own beside the others, until it is ended (or for the seconds
// given as its argument), so that tools/run-wine --screenshot can take a picture of them.
#include <cstdlib>
#include "host/testing/mtleditor.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/ostrelmtl.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/plastic_shader.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    struct Shown {
        ClassDesc2* desc;
        int ref;
        int x;
    };
    const Shown shown[] = {{GetPlasticShaderDesc(), kBaseShaderRef, 0},
                           {GetDefaultShaderDesc(), kBaseShaderRef, 420},
                           {GetPhongHighlightDesc(), kHighlightShaderRef, 840}};
    TestMtlEditor editors[3];
    for (int i = 0; i < 3; ++i) {
        auto* mtl = static_cast<OstrelMtl*>(GetOstrelMtlDesc()->Create(FALSE));
        auto* shader = static_cast<OMaxShaderBase*>(shown[i].desc->Create(FALSE));
        mtl->ReplaceReference(shown[i].ref, shader);
        mtl->SetCsColor(Color(0.8f, 0.35f, 0.1f), 0);
        mtl->SetOsColor(Color(0.6f, 0.8f, 1.0f), 0);
        if (shown[i].desc == GetPhongHighlightDesc())
            shader->GetParamBlock(0)->SetValue(hl_glossiness, 0, 0.3f);
        HWND frame = editors[i].GetHWnd();
        RECT r;
        GetWindowRect(frame, &r);
        MoveWindow(frame, shown[i].x, 0, r.right - r.left, r.bottom - r.top, TRUE);
        ShowWindow(frame, SW_SHOW);
        shader->CreateParamDlgs(frame, editors[i].Params());
    }

    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
