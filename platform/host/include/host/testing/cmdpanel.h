// Test access to the host's command panel: the rollup window that stacks the pages of
// Interface::AddRollupPage and of the command-panel parameter maps.
#pragma once

#include "host/rollup.h"

HOSTAPI IRollupWindow* CommandPanelRollup();

class IObjParam;
// The interface the host hands to edit entry points: the core interface itself.
HOSTAPI IObjParam* CommandPanelObjParam();
// The edit flags that IObjParam::GetEditFlags reports from now on.
HOSTAPI void SetCommandPanelEditFlags(ULONG flags);
