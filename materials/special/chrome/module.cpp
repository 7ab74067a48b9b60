// The module's description and class table.
#include "chromemtl.h"
#include "support/module.h"

const char* ModuleDescription() { return "Ostrel Chrome Mtl"; }

int ModuleClassCount() { return 1; }

ClassDesc* ModuleClass(int) { return GetChromeMtlDesc(); }
