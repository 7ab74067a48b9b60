// Test control: the faults found in parameter-block descriptors while they were built.
#pragma once

#include <string>
#include <vector>
#include "host/iparamb2.h"

// One text per malformed descriptor, naming the block and the fault, in the order of building;
// the same texts went to DebugPrint.
HOSTAPI std::vector<std::string> ParamBlockDescErrors();
// Forgets the texts from index from on: a test that builds malformed descriptors on purpose
// forgets their faults, and only theirs.
HOSTAPI void ClearParamBlockDescErrors(size_t from = 0);
