// The walk from a material's engine hook to the servers that make and take back its clients,
// shared by the glass and chrome materials. Each link may be missing: a missing one leaves the
// servers behind it null.
#pragma once

#include "support/ostrelengine.h"

struct EngineServers {
    OstrelRayServer* ray = nullptr;
    OstrelLumaServer* luma = nullptr;
};

inline EngineServers ServersOf(OstrelHook* hook) {
    EngineServers s;
    OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
    if (management) {
        s.ray = management->GetRayServer();
        s.luma = management->GetLumaServer();
    }
    return s;
}
