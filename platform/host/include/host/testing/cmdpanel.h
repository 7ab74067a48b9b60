// Test access to the host's command panel: the rollup window that stacks the pages of
// Interface::AddRollupPage and of the command-panel parameter maps.
#pragma once

#include "host/rollup.h"

HOSTAPI IRollupWindow* CommandPanelRollup();

// The edit flags that IObjParam::GetEditFlags reports from now on.
HOSTAPI void SetCommandPanelEditFlags(ULONG flags);
