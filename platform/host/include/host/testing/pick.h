// Test control: the user's clicks while a pick mode is active.
#pragma once

#include "host/hostapi.h"
#include "host/pickmode.h"

// The active pick mode, or nullptr.
HOSTAPI PickModeCallback* ActivePickMode();
// The user clicks node in view: FALSE, changing nothing, without an active mode or when the mode's
// filter refuses the node; otherwise the mode's Pick runs with node as the view's closest hit and
// its answer is returned (TRUE ends the mode).
HOSTAPI BOOL PickNodeInView(ViewExp* view, INode* node);
// A right click in view: the mode's RightClick, whose TRUE ends the mode; FALSE without a mode.
HOSTAPI BOOL RightClickInView(ViewExp* view);
