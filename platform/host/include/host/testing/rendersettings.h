// Test control: the render settings the core interface answers (host/interface.h). They start
// at a 36 mm aperture and a 640 by 480 image.
#pragma once

#include "host/hostapi.h"

HOSTAPI void SetRendApertureWidth(float millimetres);
HOSTAPI void SetRendImageSize(int width, int height);
