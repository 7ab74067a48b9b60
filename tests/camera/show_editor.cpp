// Shows the camera editor utility's rollup in the command panel until it is ended (or for the
// seconds given as its argument), so that tools/run-wine --screenshot can take a picture of it.
#include <cstdlib>
#include "host/testing/cmdpanel.h"
#include "host/testing/utilpanel.h"
#include "ocam_editor.h"
#include "resource.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    OpenUtility(TheOCamEditor());
    HWND panel = GetParent(CommandPanelRollup()->GetHWnd());
    MoveWindow(panel, 0, 0, 400, 300, TRUE);
    ShowWindow(panel, SW_SHOW);
    // The pick mode on, as after a press of the button.
    SendMessageA(TheOCamEditor()->hPanel, WM_COMMAND, MAKEWPARAM(IDC_PICK_MESH, BN_CLICKED), 0);
    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    CloseOpenUtility();
    return 0;
}
