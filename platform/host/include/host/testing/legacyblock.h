// Test control: how many legacy parameter blocks exist, so that a test sees blocks go.
#pragma once

#include "host/iparamb.h"

HOSTAPI int LiveLegacyParamBlocks();
