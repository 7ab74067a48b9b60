// Test control: the record of the views drawn again (Interface::RedrawViews), oldest first.
#pragma once

#include <vector>
#include "host/interface.h"

struct ViewRedraw {
    TimeValue t;
    DWORD flags;
};

HOSTAPI const std::vector<ViewRedraw>& ViewRedraws();
HOSTAPI void ClearViewRedraws();
