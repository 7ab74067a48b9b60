// Shows the shadow type's rollout in the command panel until it is ended (or for the seconds
// given as its second argument), in the mode given as its first argument (Rectangle Area with the
// lock pressed in by default), so that tools/run-wine --screenshot can take a picture of it.
#include <cstdlib>
#include "host/interface.h"
#include "host/testing/cmdpanel.h"
#include "shadows/shadow_type.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    auto* type = static_cast<OtRayShadowType*>(GetOtRayShadowsDesc()->Create(FALSE));
    const int mode = argc > 1 ? atoi(argv[1]) : shadow_rectangle;
    type->pblock->SetValue(sp_mode, 0, mode);
    type->pblock->SetValue(sp_x_scale, 0, 10.0f);
    type->pblock->SetValue(sp_y_scale, 0, 4.0f);
    type->pblock->SetValue(sp_scale_lock_on, 0, mode == shadow_rectangle ? TRUE : FALSE);
    ShadowParamDlg* dlg = type->CreateShadowParamDlg(GetCOREInterface());
    HWND panel = GetParent(CommandPanelRollup()->GetHWnd());
    MoveWindow(panel, 0, 0, 400, 640, TRUE);
    ShowWindow(panel, SW_SHOW);

    RunWindowsFor(argc > 2 ? atoi(argv[2]) : 3600);
    if (dlg) dlg->DeleteThis();
    type->DeleteMe();
    return 0;
}
