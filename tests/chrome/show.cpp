// Shows the chrome material's three rollouts in two material editors until it is ended (or for
// the seconds given as its argument), so that tools/run-wine --screenshot can take a picture of
// them: the first editor opens the chrome rollout of a glossy, decaying mirror with a custom decay
// curve, the second its base options and its Blinn highlight.
#include <cstdlib>
#include "host/testing/texmap.h"
#include "materials/special/chrome/chromemtl.h"
#include "support/module.h"
#include "tests/common/mtl_editor_show.h"
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    TestMtlEditor editors[2];
    auto* glossy = static_cast<ChromeMtl*>(GetChromeMtlDesc()->Create(FALSE));
    IParamBlock2* pb = glossy->GetParamBlockByID(chrome_params);
    pb->SetValue(filter_color, 0, Color(0.9f, 0.8f, 0.5f));
    pb->SetValue(gloss_on, 0, 1);
    pb->SetValue(decay_on, 0, 1);
    pb->SetValue(decay_type, 0, int(kDecayCurve));
    auto* smudges = new TestTexmap;
    smudges->SetName("Smudges");
    pb->SetValue(focus_map, 0, smudges);
    ShowInEditor(editors[0], glossy, 0, 1020, {0});

    // The rollout procedures serve one material at a time: the second editor shows the same one.
    IParamBlock2* hl = glossy->GetParamBlockByID(highlight_params);
    hl->SetValue(highlight_type, 0, int(kHighlightBlinn));
    hl->SetValue(glossiness_amt, 0, 30);
    ShowInEditor(editors[1], glossy, 440, 1020, {1, 2});

    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
