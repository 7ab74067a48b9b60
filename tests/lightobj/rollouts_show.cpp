// Shows the light's rollouts in the command panel until it is ended (or for the seconds given as
// the second argument), so that tools/run-wine --screenshot can take a picture of them.
//   lightobj_rollouts_show.exe [type [photometric [seconds [ies file [scroll [look]]]]]]
// With a file (not "-") the light loads it and uses the file distribution; with scroll every
// rollout is open and the panel shows them from that many pixels down. A look sets the light up
// for one of the rollouts' states: "custom" (custom curves, tweaked photons, a custom display
// colour), "photons" (photons without a focus), "projector" (a projector without a focus).
#include <cstdlib>
#include <string>
#include "host/objparam.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/dialogs.h"
#include "light/olight.h"
#include "light/olight_dlgprocs.h"
#include "support/module.h"
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    auto* light = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    light->SetLightType(argc > 1 ? atoi(argv[1]) : light_spot, 0);
    light->Block(blk_base)->SetValue(bp_cast_shadows_on, 0, TRUE);
    const BOOL photometric = argc > 2 && atoi(argv[2]) != 0;
    light->Block(blk_base)->SetValue(bp_photometric_on, 0, photometric);
    if (argc > 4 && std::string(argv[4]) != "-") {
        CStr path(argv[4]);
        light->LoadPhotometryFile(path);
        light->SetPowerDistriType(3, 0);
    }
    const std::string look = argc > 6 ? argv[6] : "";
    if (look == "custom") {
        light->Block(blk_focus)->SetValue(fo_focus_type, 0, 2);
        light->Block(blk_atten)->SetValue(at_atten_on, 0, TRUE);
        light->Block(blk_atten)->SetValue(at_atten_type, 0, 2);
        light->Block(blk_atten)->SetValue(at_decay_mode, 0, 1);
        light->Block(blk_surfaces)->SetValue(sf_diffuse_contrast_on, 0, TRUE);
        light->Block(blk_surfaces)->SetValue(sf_diffuse_contrast_level, 0, 60.0f);
        light->Block(blk_surfaces)->SetValue(sf_diffuse_softness_on, 0, TRUE);
        light->Block(blk_common_photon)->SetValue(cp_photon_focus_on, 0, TRUE);
        light->Block(blk_common_photon)->SetValue(cp_photon_focus_type, 0, 2);
        light->Block(blk_global_photon)->SetValue(ph_on, 0, TRUE);
        light->Block(blk_global_photon)->SetValue(ph_tweak_params, 0, TRUE);
        light->Block(blk_global_photon)->SetValue(ph_dir_pattern, 0, 1);
        light->Block(blk_shadow)->SetValue(sh_focus_on, 0, TRUE);
        light->Block(blk_shadow)->SetValue(sh_focus_type, 0, 2);
        light->Block(blk_display)->SetValue(dp_active_color_source, 0, 2);
    } else if (look == "photons") {
        light->Block(blk_focus)->SetValue(fo_focus_on, 0, FALSE);
        light->Block(blk_global_photon)->SetValue(ph_on, 0, TRUE);
        light->Block(blk_global_photon)->SetValue(ph_tweak_params, 0, TRUE);
    } else if (look == "projector") {
        light->Block(blk_focus)->SetValue(fo_focus_on, 0, FALSE);
        light->Block(blk_common_color)->SetValue(cc_projector_on, 0, TRUE);
    }
    HWND panel = GetParent(CommandPanelRollup()->GetHWnd());
    MoveWindow(panel, 0, 0, 300, 1000, TRUE);
    light->BeginEditParams(CommandPanelInterface(), BEGIN_EDIT_CREATE, nullptr);
    ShowWindow(panel, SW_SHOW);
    if (argc > 5) {
        CommandPanelRollup()->OpenAll();
        CommandPanelRollup()->SetScrollPos(atoi(argv[5]));
    }

    RunWindowsFor(argc > 3 ? atoi(argv[3]) : 3600);
    light->EndEditParams(CommandPanelInterface(), END_EDIT_REMOVEUI, nullptr);
    light->DeleteMe();
    return 0;
}
