// The material's engine clients: made through the hook's management object, released through
// their servers.
#include "raymtl.h"

OstrelManagement* RayMtl::Management() { return hook ? hook->GetManagement() : nullptr; }

void RayMtl::CreateRayClients() {
    OstrelManagement* management = Management();
    OstrelRayServer* rays = management ? management->GetRayServer() : nullptr;
    OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr;
    if (!rays || !luma) return;
    // Only what is missing, so that no client is made twice and lost.
    if (!reflectClient) reflectClient = rays->CreateRayClient(OSTREL_CLIENT_MATERIAL);
    if (!refractClient) refractClient = rays->CreateRayClient(OSTREL_CLIENT_MATERIAL);
    if (!lumaClient) lumaClient = luma->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
}

void RayMtl::ReleaseClients() {
    OstrelManagement* management = Management();
    OstrelRayServer* rays = management ? management->GetRayServer() : nullptr;
    OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr;
    if (rays) {
        if (reflectClient) rays->ReleaseRayClient(reflectClient);
        if (refractClient) rays->ReleaseRayClient(refractClient);
    }
    if (luma && lumaClient) luma->ReleaseLumaClient(lumaClient);
    reflectClient = refractClient = nullptr;
    lumaClient = nullptr;
    requirementSource = nullptr;
}
