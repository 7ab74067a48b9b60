// The host's debug output.
#pragma once

#include "host/hostapi.h"

// Formats like printf and sends the text to the debugger output (and to a test's capture).
HOSTAPI void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
