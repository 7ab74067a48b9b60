// The core interface's render settings, its list of plug-in dialog windows and its time-change
// callbacks; the object-edit form of the interface.
#include <algorithm>
#include <vector>
#include "host/objparam.h"
#include "host/testing/dialogs.h"
#include "host/testing/rendersettings.h"
#include "timechange_internal.h"

// Keeps the state behind several Interface methods in function-local statics: the render output
// settings, the registered dialog windows and the time-change callbacks. All Interface objects
// share this state, and the free functions at the end set or inspect it. Both lists hold plain
// pointers or handles without owning them, so whoever registers an entry must also unregister it.
IObjParam::~IObjParam() = default;

namespace {

// A 35 mm film frame and the host's default output size.
struct RenderSettings {
    float apertureWidth = 36.0f;
    int width = 640;
    int height = 480;
};

// Built on the first call, so that static objects of other source files can use it during their
// own construction.
RenderSettings& Settings() {
    static RenderSettings settings;
    return settings;
}

std::vector<HWND>& DialogWindows() {
    static std::vector<HWND> windows;
    return windows;
}

std::vector<TimeChangeCallback*>& TimeCallbacks() {
    static std::vector<TimeChangeCallback*> callbacks;
    return callbacks;
}

} // namespace

float Interface::GetRendApertureWidth() { return Settings().apertureWidth; }
int Interface::GetRendWidth() { return Settings().width; }
int Interface::GetRendHeight() { return Settings().height; }

void Interface::RegisterDlgWnd(HWND hDlg) {
    std::vector<HWND>& w = DialogWindows();
    // Null and repeated windows are ignored, so one UnRegisterDlgWnd call undoes any number of
    // registrations.
    if (hDlg && std::find(w.begin(), w.end(), hDlg) == w.end()) w.push_back(hDlg);
}

int Interface::UnRegisterDlgWnd(HWND hDlg) {
    std::vector<HWND>& w = DialogWindows();
    auto it = std::find(w.begin(), w.end(), hDlg);
    if (it == w.end()) return 0;
    w.erase(it);
    return 1;
}

void Interface::RegisterTimeChangeCallback(TimeChangeCallback* tc) {
    std::vector<TimeChangeCallback*>& c = TimeCallbacks();
    if (tc && std::find(c.begin(), c.end(), tc) == c.end()) c.push_back(tc);
}

void Interface::UnRegisterTimeChangeCallback(TimeChangeCallback* tc) { std::erase(TimeCallbacks(), tc); }

namespace hostui {

void RunTimeChangeCallbacks(TimeValue t) {
    // A callback may unregister itself or others while the list is walked.
    std::vector<TimeChangeCallback*> pending = TimeCallbacks();
    for (TimeChangeCallback* tc : pending) {
        const std::vector<TimeChangeCallback*>& now = TimeCallbacks();
        // The copy may hold a callback that an earlier one has unregistered and deleted, so the
        // live list decides. A callback added during the walk waits for the next time change.
        if (std::find(now.begin(), now.end(), tc) != now.end()) tc->TimeChanged(t);
    }
}

} // namespace hostui

void SetRendApertureWidth(float millimetres) { Settings().apertureWidth = millimetres; }

void SetRendImageSize(int width, int height) {
    Settings().width = width;
    Settings().height = height;
}

BOOL IsRegisteredDlgWnd(HWND hDlg) {
    const std::vector<HWND>& w = DialogWindows();
    return std::find(w.begin(), w.end(), hDlg) != w.end() ? TRUE : FALSE;
}

int RegisteredTimeChangeCallbacks() { return int(TimeCallbacks().size()); }

// The downcast holds because GetCOREInterface returns the address of a static IObjParam.
IObjParam* CommandPanelInterface() { return static_cast<IObjParam*>(GetCOREInterface()); }
