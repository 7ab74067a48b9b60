// Test control: the system unit that Interface::GetMasterScale converts (one unit is one inch
// until a test sets another).
#pragma once

#include "host/hostapi.h"
#include "host/units.h"

// One system unit is `scale` units of `type` (host/units.h); a type the host does not know, or a
// scale that is not positive and finite, changes nothing.
HOSTAPI void SetSystemUnit(int type, double scale);
HOSTAPI void ResetSystemUnit();
