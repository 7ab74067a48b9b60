// Test control: animation as the user makes it: the animate button, which switches animate mode
// (host/control.h) on and off, and the host's default controllers for a newly animated point or
// colour.
#pragma once

#include "host/control.h"

HOSTAPI void AnimateOn();
HOSTAPI void AnimateOff();

// The host's default controllers for a newly animated point or colour (the float one is in
// host/control.h): keys at times, linear between them and held before the first and after the
// last; without keys a constant.
HOSTAPI Control* NewDefaultPoint3Controller();
HOSTAPI Control* NewDefaultColorController();
