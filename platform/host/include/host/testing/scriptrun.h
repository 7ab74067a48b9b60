// Test access to the host's script engine (host/scriptrun.h): the script interpreter is not part
// of the stand-in, so the engine keeps every line it is handed, oldest first, and takes each.
#pragma once

#include <string>
#include <vector>
#include "host/scriptrun.h"

HOSTAPI const std::vector<std::string>& ScriptLinesRun();
HOSTAPI void ClearScriptLinesRun();
