// Test access to the macro recorder: what the artist does, as lines, and what it kept.
#pragma once

#include <string>
#include <vector>
#include "host/macrorec.h"

// Records one line for something the artist did; the host's recorder drops it while disabled.
HOSTAPI void RecordMacroLine(const char* line);
// Every line recorded while the recorder was enabled, oldest first.
HOSTAPI const std::vector<std::string>& EmittedMacroLines();
HOSTAPI void ClearEmittedMacroLines();
