// The module's description and class table.
#include "ostreltoon.h"
#include "support/module.h"

const char* ModuleDescription() { return "IDS_LIBDESCRIPTION"; }

int ModuleClassCount() { return 1; }

ClassDesc* ModuleClass(int) { return GetOstrelToonDesc(); }
