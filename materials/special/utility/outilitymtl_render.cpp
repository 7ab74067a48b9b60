// The utility material's render set-up: its lighting client for the render, and at each frame
// the client's sample rates, the photon split switches and the standard photon shader.
#include "outilitymtl.h"

#include "host/notify.h"

namespace {

void OnPreFrame(void* param, NotifyInfo*) { static_cast<OUtilityMtl*>(param)->SetupPhotonShader(); }

// Nothing is done after a frame; the registration pairs with the one before it.
void OnPostFrame(void*, NotifyInfo*) {}

} // namespace

int OUtilityMtl::RenderBegin(TimeValue, ULONG) {
    rendering = 1;
    if (!lumaClient) FetchLumaClient();
    RegisterNotification(OnPreFrame, this, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(OnPostFrame, this, NOTIFY_POST_RENDERFRAME);
    if (lumaClient) lumaClient->BeginRender(1);
    return 1;
}

// Every link from the hook to the render options is checked: a missing client skips its rates,
// missing render options leave the split switches and the photon shader as they are.
void OUtilityMtl::SetupPhotonShader() {
    if (!rendering) return;
    if (lumaClient) {
        lumaClient->SetLocalRatesOn(params.localRatesOn);
        if (params.localRatesOn) {
            lumaClient->SetViewRate(params.viewRate);
            lumaClient->SetSecondaryRate(params.secRate);
        }
    }
    OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
    OstrelRenderOptions* options = management ? management->GetRenderOptions() : nullptr;
    if (!options) return;
    photonSplit[0] = options->GetPhotonSplit(0);
    photonSplit[1] = options->GetPhotonSplit(1);
    if (!options->PhotonShadingOn()) {
        delete photonShader;
        photonShader = nullptr;
    } else if (!photonShader) {
        // Mode 0: lighting only.
        photonShader = GetNewOsStdPhotonShader(0, management, nullptr, nullptr, lumaClient);
    }
}

int OUtilityMtl::RenderEnd(TimeValue) {
    rendering = 0;
    UnRegisterNotification(OnPreFrame, this, NOTIFY_PRE_RENDERFRAME);
    UnRegisterNotification(OnPostFrame, this, NOTIFY_POST_RENDERFRAME);
    delete photonShader;
    photonShader = nullptr;
    return 1;
}
