// Test access to what the core interface keeps for plug-in windows: the registered dialog
// windows and time-change callbacks, and the interface as the command panel hands it to the
// objects it edits.
#pragma once

#include "host/objparam.h"

HOSTAPI BOOL IsRegisteredDlgWnd(HWND hDlg);
HOSTAPI int RegisteredTimeChangeCallbacks();
// What BaseObject::BeginEditParams and EndEditParams receive.
HOSTAPI IObjParam* CommandPanelInterface();
