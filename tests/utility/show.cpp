// Shows the utility material's two rollouts in a material editor, the GI rollout opened, until it
// is ended (or for the seconds given as its argument), so that tools/run-wine --screenshot can
// take a picture of them. A second editor beside it shows a material with its sub-material on,
// bump set and generation off, with the controls those switches disable.
#include <cstdlib>
#include "host/iparamm2.h"
#include "host/testing/mtl.h"
#include "host/testing/mtleditor.h"
#include "host/testing/texmap.h"
#include "materials/special/utility/outilitymtl.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

namespace {

void Show(TestMtlEditor& editor, OUtilityMtl* mtl, int x) {
    HWND frame = editor.GetHWnd();
    RECT r;
    GetWindowRect(frame, &r);
    MoveWindow(frame, x, 0, r.right - r.left, 720, TRUE);
    ShowWindow(frame, SW_SHOW);
    ParamDlg* dlg = mtl->CreateParamDlg(frame, editor.Params());
    if (auto* autoDlg = dynamic_cast<IAutoMParamDlg*>(dlg))
        for (int i = 0; i < autoDlg->NumMaps(); ++i)
            editor.Params()->GetMtlEditorRollup()->SetPanelOpen(i, TRUE);
}

} // namespace

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    TestMtlEditor editors[2];
    auto* plain = static_cast<OUtilityMtl*>(GetOUtilityMtlDesc()->Create(FALSE));
    plain->SetColor(Color(0.8f, 0.35f, 0.1f), 0);
    plain->pblock->SetValue(ou_trans_color, 0, Color(0.2f, 0.2f, 0.2f));
    Show(editors[0], plain, 0);

    auto* wrapped = static_cast<OUtilityMtl*>(GetOUtilityMtlDesc()->Create(FALSE));
    auto* sub = new TestMtlOf<Mtl>;
    sub->SetName("Wood Surface");
    wrapped->SetSubMaterial(sub, 0);
    auto* bump = new TestTexmap;
    bump->SetName("Noise");
    wrapped->SetBumpMap(bump, 0);
    wrapped->giBlock->SetValue(gi_generate_on, 0, 0);
    wrapped->giBlock->SetValue(gi_rcv_local_rates_on, 0, 1);
    Show(editors[1], wrapped, 440);

    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
