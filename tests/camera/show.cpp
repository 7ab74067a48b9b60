// Shows the camera's rollout in the command panel and the three lens dialogs until it is ended (or
// for the seconds given as its argument), so that tools/run-wine --screenshot can take a picture
// of them.
#include <cstdlib>
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/objparam.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/dialogs.h"
#include "lens_plugins.h"
#include "ocam.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

namespace {

// The dialog of a lens of the type on a camera of its own, moved to (x, y).
OCam* ShowLens(int type, LensDialogClass& dialogClass, int x, int y) {
    auto* cam = new OCam(ocam_free);
    cam->SetLensType(type);
    if (ILensBase* lens = cam->GetLens()) lens->OpenDialog();
    if (dialogClass.current)
        SetWindowPos(dialogClass.current->Window(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return cam;
}

} // namespace

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (ClassDesc* cd :
         {static_cast<ClassDesc*>(GetSphereLensDesc()), static_cast<ClassDesc*>(GetPanoLensDesc()),
          static_cast<ClassDesc*>(GetEnvMapperLensDesc())})
        dir.AddClass(cd);

    auto* cam = new OCam(ocam_target);
    cam->pblock->SetValue(cam_dof_on, 0, TRUE);
    cam->pblock->SetValue(cam_clip_on, 0, TRUE);
    cam->BeginEditParams(CommandPanelInterface(), 0);
    HWND panel = GetParent(CommandPanelRollup()->GetHWnd());
    MoveWindow(panel, 0, 0, 400, 1000, TRUE);
    ShowWindow(panel, SW_SHOW);

    OCam* lensCams[3] = {ShowLens(2, sphereDialogClass, 420, 20), ShowLens(4, panoDialogClass, 420, 160),
                         ShowLens(5, envMapperDialogClass, 420, 300)};
    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    for (OCam* c : lensCams)
        c->DeleteMe();
    cam->EndEditParams(CommandPanelInterface(), END_EDIT_REMOVEUI);
    cam->DeleteMe();
    return 0;
}
