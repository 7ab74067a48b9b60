// The active pick mode of the core interface and the user's clicks in it.
#include "host/interface.h"
#include "host/node.h"
#include "host/pickmode.h"
#include "host/testing/dialogs.h"
#include "host/testing/pick.h"
#include "host/viewexp.h"

namespace {
// At most one mode is active, and this pointer holds it. Clicks go to that mode, which ends when
// its handler returns TRUE.
PickModeCallback* g_active = nullptr;
} // namespace

// Sets a view's closest hit for the pick it hands on.
class PickModeHost {
public:
    static void SetClosestHit(ViewExp* view, INode* node) { view->closestHit_ = node; }
};

void Interface::SetPickMode(PickModeCallback* mode) {
    if (mode == g_active) return;
    ClearPickMode();
    if (!mode) return;
    g_active = mode;
    mode->EnterMode(CommandPanelInterface());
}

void Interface::ClearPickMode() {
    PickModeCallback* mode = g_active;
    if (!mode) return;
    // Cleared before ExitMode, so a nested ClearPickMode finds nothing and cannot exit the mode
    // twice.
    g_active = nullptr;
    mode->ExitMode(CommandPanelInterface());
}

PickModeCallback* ActivePickMode() { return g_active; }

BOOL PickNodeInView(ViewExp* view, INode* node) {
    PickModeCallback* mode = g_active;
    if (!mode || !view || !node) return FALSE;
    PickNodeCallback* filter = mode->GetFilter();
    if (filter && !filter->Filter(node)) return FALSE;
    PickModeHost::SetClosestHit(view, node);
    BOOL done = mode->Pick(CommandPanelInterface(), view);
    // The hit is valid only while Pick runs.
    PickModeHost::SetClosestHit(view, nullptr);
    // Pick may itself switch modes: if it activates B and returns TRUE, g_active no longer equals
    // mode and B stays active.
    if (done && g_active == mode) GetCOREInterface()->ClearPickMode();
    return done;
}

BOOL RightClickInView(ViewExp* view) {
    PickModeCallback* mode = g_active;
    if (!mode) return FALSE;
    BOOL done = mode->RightClick(CommandPanelInterface(), view);
    if (done && g_active == mode) GetCOREInterface()->ClearPickMode();
    return done;
}
