// The module's description and class table.
#include "glassmtl.h"
#include "support/module.h"

const char* ModuleDescription() { return "Ostrel Glass Mtl"; }

int ModuleClassCount() { return 1; }

ClassDesc* ModuleClass(int) { return GetGlassMtlDesc(); }
