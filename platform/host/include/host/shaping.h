// The host's shaping functions for texture and shading code: bias and gain on values in [0, 1].
//
// bias(a, b) = a ^ (ln b / ln 0.5): bends a towards 0 (b below 0.5) or 1 (b above); bias(a, 0.5)
// is a, and bias keeps 0 at 0 and 1 at 1.
// gain(a, g) = bias(2a, 1 - g) / 2 below a = 0.5, else 1 - bias(2 - 2a, 1 - g) / 2: an S-curve
// through (0.5, 0.5) that is steeper in the middle for g above 0.5 and flatter for g below;
// gain(a, 0.5) is a.
//
// Both clamp every argument to [0, 1] first (a NaN counts as 0) and answer a finite value in
// [0, 1] for any input: a b of 0 maps every a below 1 to 0, a b of 1 maps every a above 0 to 1.
#pragma once

#include "host/hostapi.h"

HOSTAPI float bias(float a, float b);
HOSTAPI float gain(float a, float g);
