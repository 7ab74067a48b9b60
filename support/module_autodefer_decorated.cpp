// CanAutoDefer exported only under its decorated (C++) name.
#include "support/module.h"

__declspec(dllexport) ULONG CanAutoDefer() { return 0; }
