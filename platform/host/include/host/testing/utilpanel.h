// Test control: the utility panel. OpenUtility shows a utility as the panel's button does
// (BeginEditParams with the core interface and the panel), CloseUtility closes it again
// (EndEditParams, then DeleteThis); the panel shows one utility at a time.
#pragma once

#include "host/hostapi.h"
#include "host/utilobj.h"

HOSTAPI void OpenUtility(UtilityObj* util);
// Closes the open utility, if any.
HOSTAPI void CloseOpenUtility();
// The utility the panel shows, or nullptr.
HOSTAPI UtilityObj* OpenedUtility();
