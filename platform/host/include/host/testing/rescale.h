// Test control: the user's rescale of world units over a scene.
#pragma once

#include "host/ref.h"

// One rescale pass: clears A_WORK1 on root and everything it refers to, then asks root to
// rescale by f.
HOSTAPI void RescaleWorldUnits(ReferenceTarget* root, float f);
