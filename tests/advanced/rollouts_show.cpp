// Shows the "Texmap Manager" rollup of a material with the default shader and the Phong
// highlight, and the rollouts of its reflection and refraction generators, each in a material
// editor of its own beside the others, until it is ended (or for the seconds given as its second
// argument), so that tools/run-wine --screenshot can take a picture of them.
//
// Its first argument picks the generators' settings: "traced" (the default) traces rays with
// glossiness, a custom decay curve, absorption, a map and dispersion on; "env" leaves the
// defaults but maps the environment instead; "curve" traces with the custom absorption curve.
#include <cstdlib>
#include <cstring>
#include "host/testing/mtleditor.h"
#include "host/testing/texmap.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/ostrelmtl.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/refract_gen.h"
#include "materials/advanced/texmap_mgr.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

namespace {

void Settings(OstrelMtl* mtl, const char* mode) {
    IParamBlock2* refl = mtl->GetReflectGen()->pblock;
    IParamBlock2* refr = mtl->GetRefractGen()->pblock;
    if (std::strcmp(mode, "env") == 0) {
        refl->SetValue(reflection_source, 0, 0);
        refr->SetValue(refraction_source, 0, 0);
        return;
    }
    auto* wood = new TestTexmap(AColor(0.6f, 0.4f, 0.2f, 1.0f));
    wood->SetName(TSTR("Wood"));
    refl->SetValue(refl_gloss_on, 0, 1);
    refl->SetValue(refl_decay_on, 0, 1);
    refl->SetValue(refl_decay_type, 0, 2);
    refl->SetValue(refl_focus_map, 0, static_cast<Texmap*>(wood));
    refr->SetValue(refr_gloss_on, 0, 1);
    refr->SetValue(refr_absorption_on, 0, 1);
    refr->SetValue(refr_absorption_type, 0, std::strcmp(mode, "curve") == 0 ? 2 : 0);
    refr->SetValue(refr_absorption_color, 0, Color(0.2f, 0.6f, 0.9f));
    refr->SetValue(refr_disperse_on, 0, 1);
    refr->SetValue(refr_absorption_map, 0,
                   static_cast<Texmap*>(new TestTexmap(AColor(1.0f, 1.0f, 1.0f, 1.0f))));
    // The manager shows a map in its first row.
    mtl->GetTexmapMgr()->SetTexmap(0, static_cast<Texmap*>(wood));
}

// The editor's only page open, whatever the rollout's flags said.
void OpenPages(TestMtlEditor& editor) {
    IRollupWindow* rollup = editor.Params()->GetMtlEditorRollup();
    for (int i = 0; i < rollup->GetNumPanels(); ++i)
        rollup->SetPanelOpen(i, TRUE);
}

} // namespace

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    const char* mode = argc > 1 ? argv[1] : "traced";
    auto* mtl = static_cast<OstrelMtl*>(GetOstrelMtlDesc()->Create(FALSE));
    mtl->ReplaceReference(kBaseShaderRef,
                          static_cast<ReferenceTarget*>(GetDefaultShaderDesc()->Create(FALSE)));
    mtl->ReplaceReference(kHighlightShaderRef,
                          static_cast<ReferenceTarget*>(GetPhongHighlightDesc()->Create(FALSE)));
    mtl->ReplaceReference(kTexmapMgrRef, TexmapMgr::Create(mtl));
    mtl->ReplaceReference(kReflectGenRef, ReflectGen::Create());
    mtl->ReplaceReference(kRefractGenRef, RefractGen::Create());
    Settings(mtl, mode);

    TestMtlEditor editors[3];
    for (int i = 0; i < 3; ++i) {
        HWND frame = editors[i].GetHWnd();
        RECT r;
        GetWindowRect(frame, &r);
        // Wider than the editor opens, so that Wine's wider dialog font leaves the rollouts whole.
        MoveWindow(frame, 425 * i, 0, r.right - r.left + 50, r.bottom - r.top, TRUE);
        ShowWindow(frame, SW_SHOW);
    }
    mtl->GetTexmapMgr()->CreateDialog(editors[0].GetHWnd(), editors[0].Params());
    mtl->GetReflectGen()->CreateParamDlg(editors[1].GetHWnd(), editors[1].Params());
    mtl->GetRefractGen()->CreateParamDlg(editors[2].GetHWnd(), editors[2].Params());
    for (TestMtlEditor& e : editors)
        OpenPages(e);

    RunWindowsFor(argc > 2 ? atoi(argv[2]) : 3600);
    return 0;
}
