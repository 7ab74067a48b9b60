// Registration and broadcast of host notifications.
#include "host/notify.h"

#include <algorithm>
#include <vector>
#include "host/testing/notify.h"

namespace {
// The three fields together are the identity: the same proc may be registered for several codes or
// with several params.
struct Registration {
    NOTIFYPROC proc;
    void* param;
    int code;
    bool operator==(const Registration& r) const {
        return proc == r.proc && param == r.param && code == r.code;
    }
};

// Built on first use, so a registration from a static initialiser works.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> regs;
    return regs;
}
} // namespace

int RegisterNotification(NOTIFYPROC proc, void* param, int code) {
    if (!proc) return FALSE;
    auto& regs = Registrations();
    Registration r{proc, param, code};
    // A repeated registration is still answered with TRUE but is kept once, so a single
    // unregistration removes it.
    if (std::find(regs.begin(), regs.end(), r) == regs.end()) regs.push_back(r);
    return TRUE;
}

int UnRegisterNotification(NOTIFYPROC proc, void* param, int code) {
    auto& regs = Registrations();
    auto it = std::find(regs.begin(), regs.end(), Registration{proc, param, code});
    if (it == regs.end()) return FALSE;
    regs.erase(it);
    return TRUE;
}

// Takes the pair out for every code; the sizes before and after tell whether there was one.
int UnRegisterNotification(NOTIFYPROC proc, void* param) {
    auto& regs = Registrations();
    auto before = regs.size();
    regs.erase(std::remove_if(regs.begin(), regs.end(),
                              [&](const Registration& r) { return r.proc == proc && r.param == param; }),
               regs.end());
    return regs.size() != before;
}

void BroadcastNotification(int code, void* callParam) {
    // Procs may register or unregister while they are called, so the loop runs over a copy. One
    // registered during the broadcast waits for the next.
    std::vector<Registration> now = Registrations();
    for (const Registration& r : now) {
        if (r.code != code) continue;
        auto& regs = Registrations();
        // Looked up again in the live list, so a proc that an earlier one unregistered is not
        // called.
        if (std::find(regs.begin(), regs.end(), r) == regs.end()) continue;
        // Made anew for each proc, so what one writes into it does not reach the next.
        NotifyInfo info{code, callParam};
        r.proc(r.param, &info);
    }
}

int NotificationRegistrations(void* param, int code) {
    const auto& regs = Registrations();
    return int(std::count_if(regs.begin(), regs.end(),
                             [&](const Registration& r) { return r.param == param && r.code == code; }));
}
