// Test access to what the macro recorder was asked to record.
#pragma once

#include <string>
#include <vector>
#include "host/macrorec.h"

// Every line recorded while the recorder was enabled, oldest first.
HOSTAPI const std::vector<std::string>& EmittedMacroLines();
HOSTAPI void ClearEmittedMacroLines();
