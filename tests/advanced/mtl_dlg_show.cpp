// Shows new advanced materials as the material editor opens them, each in an editor of its own
// beside the others, until it is ended (or for the seconds given as its second argument), so
// that tools/run-wine --screenshot can take a picture of them. The first argument picks what the
// editors show: "new" (the default) the rollups as a new material opens them, at the top, in the
// middle and at the bottom of the panel; "open" every rollup open, the Base Shader and Highlight
// Shader rollups at the top, the Basic Surface Properties further down and the manager with the
// About rollup at the bottom.
#include <cstdlib>
#include <cstring>
#include "host/interface.h"
#include "host/testing/mtleditor.h"
#include "host/testing/texmap.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/none_shader.h"
#include "materials/advanced/ostrelmtl.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/plastic_shader.h"
#include "materials/advanced/refract_gen.h"
#include "materials/advanced/texmap_mgr.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

namespace {

// The module's classes where the host finds them: the material's default shaders and the lists.
void RegisterClasses() {
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (ClassDesc2* d : {GetOstrelMtlDesc(), GetTexmapMgrDesc(), GetPlasticShaderDesc(),
                          GetDefaultShaderDesc(), GetPhongHighlightDesc(), GetNoneHighlightDesc(),
                          GetTexmapSlotDesc(), GetReflectGenDesc(), GetRefractGenDesc()})
        dir.AddClass(d, 1);
}

// The editor's pages all open, then the panel scrolled so that page `top` comes first; -1 for
// the bottom.
void Scroll(IMtlParams* imp, int top) {
    IRollupWindow* rollup = imp->GetMtlEditorRollup();
    if (top < 0 || top >= rollup->GetNumPanels()) {
        imp->SetRollupScrollPos(1 << 20);
        return;
    }
    RECT page, panel;
    GetWindowRect(GetParent(rollup->GetPanelDlg(top)), &page);
    GetWindowRect(rollup->GetHWnd(), &panel);
    imp->SetRollupScrollPos(rollup->GetScrollPos() + page.top - panel.top);
}

} // namespace

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    RegisterClasses();
    const bool open = argc > 1 && std::strcmp(argv[1], "open") == 0;
    // new: the top, the Basic Surface Properties rollup (page 6) and the bottom; open: the top,
    // the Highlight Shader rollup (page 5) and the bottom.
    const int tops[3] = {0, open ? 5 : 6, -1};
    TestMtlEditor editors[3];
    for (int i = 0; i < 3; ++i) {
        auto* mtl = static_cast<OstrelMtl*>(GetOstrelMtlDesc()->Create(FALSE));
        mtl->SetCsColor(Color(0.8f, 0.35f, 0.1f), 0);
        auto* wood = new TestTexmap(AColor(0.6f, 0.4f, 0.2f, 1.0f));
        wood->SetName(TSTR("Wood"));
        mtl->SetSubTexmap(map_bump, wood);
        if (open) mtl->rollupClosed[0] = mtl->rollupClosed[1] = 0;
        HWND frame = editors[i].GetHWnd();
        RECT r;
        GetWindowRect(frame, &r);
        // Wider and taller than the editor opens, so that Wine's wider dialog font leaves the
        // rollouts whole.
        MoveWindow(frame, 425 * i, 0, r.right - r.left + 50, 1000, TRUE);
        ShowWindow(frame, SW_SHOW);
        mtl->CreateParamDlg(frame, editors[i].Params());
        if (open) {
            IRollupWindow* rollup = editors[i].Params()->GetMtlEditorRollup();
            for (int k = 0; k < rollup->GetNumPanels(); ++k)
                rollup->SetPanelOpen(k, TRUE);
        }
        Scroll(editors[i].Params(), tops[i]);
    }
    RunWindowsFor(argc > 2 ? atoi(argv[2]) : 3600);
    return 0;
}
