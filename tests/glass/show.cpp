// Shows the glass material's five rollouts in two material editors until it is ended (or for the
// seconds given as its argument), so that tools/run-wine --screenshot can take a picture of them:
// the first editor opens the base options and the refraction (glossy, with a custom absorption
// curve), the second the reflection (custom decay curve, no Fresnel), the
// surface deformation and the highlight of a material with Blinn, a glossiness map and a level
// that the graph clips.
#include <cstdlib>
#include "host/testing/texmap.h"
#include "materials/special/glass/glassmtl.h"
#include "support/module.h"
#include "tests/common/mtl_editor_show.h"
#include "tests/common/show_loop.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    TestMtlEditor editors[2];
    auto* plain = static_cast<GlassMtl*>(GetGlassMtlDesc()->Create(FALSE));
    IParamBlock2* refr = plain->GetParamBlockByID(refraction_params);
    refr->SetValue(refr_filter_color, 0, Color(0.7f, 0.9f, 1.0f));
    refr->SetValue(refr_gloss_on, 0, 1);
    refr->SetValue(refr_absorption_on, 0, 1);
    refr->SetValue(refr_absorption_type, 0, int(kAbsorbCurve));
    ShowInEditor(editors[0], plain, 0, 1020, {0, 1});

    auto* blinn = static_cast<GlassMtl*>(GetGlassMtlDesc()->Create(FALSE));
    IParamBlock2* refl = blinn->GetParamBlockByID(reflection_params);
    refl->SetValue(refl_decay_on, 0, 1);
    refl->SetValue(refl_decay_type, 0, 2);
    refl->SetValue(refl_fresnel_on, 0, 0);
    IParamBlock2* hl = blinn->GetParamBlockByID(highlight_params);
    hl->SetValue(highlight_type, 0, int(kHighlightBlinn));
    hl->SetValue(spec_level_amt, 0, 300);
    hl->SetValue(glossiness_amt, 0, 25);
    hl->SetValue(specular_color, 0, Color(1.0f, 0.8f, 0.4f));
    auto* gloss = new TestTexmap;
    gloss->SetName("Smudges");
    hl->SetValue(glossiness_map, 0, gloss);
    ShowInEditor(editors[1], blinn, 440, 1020, {2, 3, 4});

    RunWindowsFor(argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
