// The shadows module's plug-in protocol: one class, the ray-traced shadow type.
#include "shadow_type.h"
#include "support/module.h"

const char* ModuleDescription() { return "Ostrel Ray Shadows"; }
int ModuleClassCount() { return 1; }
ClassDesc* ModuleClass(int) { return GetOtRayShadowsDesc(); }
