// The host's side of the time-change callbacks: what SetTime calls.
#pragma once

#include "host/hostapi.h"

namespace hostui {
// Calls the registered time-change callbacks with the new time.
void RunTimeChangeCallbacks(TimeValue t);
} // namespace hostui
