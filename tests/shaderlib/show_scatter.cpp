// Shows the rollouts of the two private shaders, "Cloth" and "Volume", every one opened, each
// shader in a material editor of its own, until it is ended (or for the seconds given as
// its argument), so that tools/run-wine --screenshot can take a picture of them.
#include <cstdlib>
#include "host/rollup.h"
#include "host/testing/mtleditor.h"
#include "shaders/cloth.h"
#include "shaders/volume.h"
#include "support/module.h"
#include "show_rollouts.h"
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    struct Shown {
        ClassDesc2* desc;
        int x;
    };
    const Shown shown[] = {{GetOtClothDesc(), 0}, {GetVolumeDesc(), 420}};
    constexpr int kShown = int(sizeof shown / sizeof shown[0]);
    static TestMtlEditor editors[kShown];
    static ShaderTestMtl mtls[kShown];
    for (int i = 0; i < kShown; ++i) {
        ShowShaderRollouts(editors[i], mtls[i], shown[i].desc, shown[i].x, 0, 1000, 0);
        // Every rollout open, also those that start closed.
        IRollupWindow* rollup = editors[i].Params()->GetMtlEditorRollup();
        for (int k = 0; rollup && k < rollup->GetNumPanels(); ++k)
            rollup->SetPanelOpen(k, TRUE);
    }

    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
