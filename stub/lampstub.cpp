// The light stub: a module that answers the plug-in protocol and offers no classes.
#include "support/module.h"

const char* ModuleDescription() { return ""; }
int ModuleClassCount() { return 0; }
ClassDesc* ModuleClass(int) { return nullptr; }
