// Test control: what the host's script interpreter does around primitives: calling them by name
// and collecting the script heap between top-level calls (host/script.h).
#pragma once

#include "host/script.h"

// Frees every value of the script heap.
HOSTAPI void ScriptCollect();
// Number of values on the script heap.
HOSTAPI int ScriptHeapCount();

// The primitive registered under name (exact compare), or nullptr.
HOSTAPI Primitive* FindPrimitive(const char* name);
// Calls the primitive by name; RuntimeError "No function named <name>" when there is none.
HOSTAPI Value* CallPrimitive(const char* name, Value** args, int count);
