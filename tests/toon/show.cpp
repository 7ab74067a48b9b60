// Shows the toon material's four rollouts in two material editors until it is ended (or for the
// seconds given as its first argument), so that tools/run-wine --screenshot can take a picture of
// them: the left editor a new material in Gooch paint, the right one a multilevel paint with its
// lock off, specular colour on, ink toggles on and a width map, with the controls those switches
// enable. With "advanced" as the second argument only the advanced rollouts are open, so that
// they fit on the screen.
#include <cstdlib>
#include <cstring>
#include "host/iparamm2.h"
#include "host/testing/mtleditor.h"
#include "host/testing/texmap.h"
#include "materials/special/toon/ostreltoon.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

namespace {

void Show(TestMtlEditor& editor, OstrelToon* mtl, int x, bool advancedOnly) {
    HWND frame = editor.GetHWnd();
    RECT r;
    GetWindowRect(frame, &r);
    MoveWindow(frame, x, 0, r.right - r.left, 1000, TRUE);
    ShowWindow(frame, SW_SHOW);
    ParamDlg* dlg = mtl->CreateParamDlg(frame, editor.Params());
    if (auto* autoDlg = dynamic_cast<IAutoMParamDlg*>(dlg))
        for (int i = 0; i < autoDlg->NumMaps(); ++i)
            editor.Params()->GetMtlEditorRollup()->SetPanelOpen(i, !advancedOnly || i == 3);
}

} // namespace

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    const bool advancedOnly = argc > 2 && strcmp(argv[2], "advanced") == 0;
    TestMtlEditor editors[2];
    auto* plain = static_cast<OstrelToon*>(GetOstrelToonDesc()->Create(FALSE));
    Show(editors[0], plain, 0, advancedOnly);

    auto* busy = static_cast<OstrelToon*>(GetOstrelToonDesc()->Create(FALSE));
    IParamBlock2* paint = busy->GetParamBlockByID(paint_params);
    paint->SetValue(otoon_paint_type, 0, int(kPaintMultilevel));
    paint->SetValue(otoon_paint_lock_on, 0, 0);
    paint->SetValue(otoon_paint_spec_color_on, 0, 1);
    paint->SetValue(otoon_paint_lit_color, 0, Color(0.9f, 0.5f, 0.1f));
    paint->SetValue(otoon_paint_shad_color, 0, Color(0.5f, 0.2f, 0.05f));
    auto* width = new TestTexmap;
    width->SetName("Pressure");
    busy->SetSubTexmap(sub_ink_width, width);
    busy->GetParamBlockByID(ink_params)->SetValue(otoon_ink_quality, 0, 4);
    IParamBlock2* advanced = busy->GetParamBlockByID(advanced_params);
    advanced->SetValue(otoon_adv_ink_toggles_on, 0, 1);
    advanced->SetValue(otoon_adv_bias_overload_on, 0, 1);
    advanced->SetValue(otoon_adv_foreign2_underlap_on, 0, 1);
    busy->GetParamBlockByID(shader_params)->SetValue(otoon_bump_mapon, 0, 1);
    Show(editors[1], busy, 440, advancedOnly);

    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
