// The utility panel: one utility shown at a time, closed by its own request or by the panel.
#include "host/interface.h"
#include "host/testing/utilpanel.h"

namespace {

class UtilityPanel : public IUtil {
public:
    void CloseUtility() override { CloseOpenUtility(); }
    UtilityObj* open = nullptr;
};

UtilityPanel& Panel() {
    static UtilityPanel panel;
    return panel;
}

} // namespace

void OpenUtility(UtilityObj* util) {
    CloseOpenUtility();
    if (!util) return;
    Panel().open = util;
    util->BeginEditParams(GetCOREInterface(), &Panel());
}

void CloseOpenUtility() {
    UtilityObj* util = Panel().open;
    if (!util) return;
    Panel().open = nullptr;
    util->EndEditParams(GetCOREInterface(), &Panel());
    util->DeleteThis();
}

UtilityObj* OpenedUtility() { return Panel().open; }
