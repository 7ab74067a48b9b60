// Test control: the host's animate button, which switches animate mode (host/control.h) on and off.
#pragma once

#include "host/control.h"

HOSTAPI void AnimateOn();
HOSTAPI void AnimateOff();
