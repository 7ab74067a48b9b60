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

// The engine's requirement bits for mask, where every link to its requirement source is there;
// else none.
inline ULONG EngineRequirements(OstrelHook* hook, int mask) {
    OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
    OstrelRequirementSource* source = management ? management->GetRequirementSource() : nullptr;
    return source ? source->GetRequirements(mask) : 0;
}
