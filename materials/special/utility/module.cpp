// The module's description and class table.
#include "outilitymtl.h"
#include "support/module.h"

const char* ModuleDescription() { return "Ostrel Utility Mtl"; }

int ModuleClassCount() { return 1; }

ClassDesc* ModuleClass(int) { return GetOUtilityMtlDesc(); }
