// The light module's plug-in protocol: one class, the light.
#include "olight.h"
#include "support/module.h"

const char* ModuleDescription() { return "OsLight.dlo"; }
int ModuleClassCount() { return 1; }
ClassDesc* ModuleClass(int) { return GetOLightDesc(); }
