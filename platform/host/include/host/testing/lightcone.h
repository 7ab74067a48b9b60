// Test control: the light-cone constraint that Interface::GetLightConeConstraint answers (0.5
// degrees until a test sets another).
#pragma once

#include "host/hostapi.h"

HOSTAPI void SetLightConeConstraint(float degrees);
HOSTAPI void ResetLightConeConstraint();
