// Test control: the folders Interface::GetDir answers.
#pragma once

#include "host/hostapi.h"
#include "host/interface.h"

// Interface::GetDir(which) answers path from now on (a kind the host does not know is ignored);
// a path longer than the host keeps is cut to fit.
HOSTAPI void SetHostDir(int which, const char* path);
// Every folder as the host starts with it: the plug-in configuration folder is "plugcfg" beside
// the host's own module.
HOSTAPI void ResetHostDirs();
