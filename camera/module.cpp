// The camera module's plug-in protocol: the camera, its editor utility and the four lenses.
#include "lens_plugins.h"
#include "ocam.h"
#include "ocam_editor.h"
#include "support/module.h"

const char* ModuleDescription() { return "Ostrel Camera"; }
int ModuleClassCount() { return 6; }

ClassDesc* ModuleClass(int i) {
    ClassDesc* const classes[] = {GetOCamDesc(),       GetOCamEditorDesc(), GetCylinLensDesc(),
                                  GetSphereLensDesc(), GetPanoLensDesc(),   GetEnvMapperLensDesc()};
    return classes[i];
}
