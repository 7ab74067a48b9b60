// The module's one global: its handle.
#include "support/module.h"

HINSTANCE hInstance = nullptr;
