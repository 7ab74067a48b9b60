// CanAutoDefer for modules that the host must load at once, never deferred.
#include "support/module.h"

extern "C" __declspec(dllexport) ULONG CanAutoDefer() { return 0; }
