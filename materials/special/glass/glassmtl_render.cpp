// The glass material's engine clients and its part in a render: the clients it makes and gives
// back through its hook, render begin and end, and the frame notifications.
#include "glassmtl.h"

#include "host/interface.h"
#include "host/notify.h"

namespace {

// The links from a hook to its servers; each may be missing.
struct Servers {
    OstrelRayServer* ray = nullptr;
    OstrelLumaServer* luma = nullptr;
};
Servers ServersOf(OstrelHook* hook) {
    Servers s;
    OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
    if (management) {
        s.ray = management->GetRayServer();
        s.luma = management->GetLumaServer();
    }
    return s;
}

} // namespace

void GlassMtl::PreFrameNotify(void* param, NotifyInfo*) {
    static_cast<GlassMtl*>(param)->OnRenderNotify(GetCOREInterface()->GetTime());
}

// Nothing is done after a frame; the registration pairs with the one before it.
void GlassMtl::PostFrameNotify(void*, NotifyInfo*) {}

// Only the missing clients are made: a client that one server refuses leaves the others alone.
void GlassMtl::FetchRayClients() {
    Servers s = ServersOf(hook);
    if (s.ray) {
        if (!refractClient) refractClient = s.ray->CreateRayClient(OSTREL_CLIENT_MATERIAL);
        if (!reflectClient) reflectClient = s.ray->CreateRayClient(OSTREL_CLIENT_MATERIAL);
    }
    if (s.luma && !lumaClient) lumaClient = s.luma->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
}

void GlassMtl::ReleaseClients() {
    Servers s = ServersOf(hook);
    if (s.ray) {
        if (refractClient) s.ray->ReleaseRayClient(refractClient);
        if (reflectClient) s.ray->ReleaseRayClient(reflectClient);
    }
    if (s.luma && lumaClient) s.luma->ReleaseLumaClient(lumaClient);
    refractClient = reflectClient = nullptr;
    lumaClient = nullptr;
}

void GlassMtl::RenewHook() {
    if (hook) {
        ReleaseClients();
        DeleteReference(kHookRef);
    }
    ReplaceReference(kHookRef, NewOstrelHook());
    FetchRayClients();
}

int GlassMtl::RenderBegin(TimeValue, ULONG) {
    if (!reflectClient) FetchRayClients();
    RegisterNotification(PreFrameNotify, this, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(PostFrameNotify, this, NOTIFY_POST_RENDERFRAME);
    if (reflectClient) reflectClient->BeginRender(1);
    if (refractClient) refractClient->BeginRender(1);
    if (lumaClient) lumaClient->BeginRender(1);
    rendering = 1;
    return 1;
}

int GlassMtl::RenderEnd(TimeValue) {
    UnRegisterNotification(PreFrameNotify, this, NOTIFY_PRE_RENDERFRAME);
    UnRegisterNotification(PostFrameNotify, this, NOTIFY_POST_RENDERFRAME);
    rendering = 0;
    return 1;
}

// Runs before each frame of a render; a notification outside a render changes nothing. The
// clients' and the photon shader's settings for the frame are not made here yet.
void GlassMtl::OnRenderNotify(TimeValue) {
    if (!rendering) return;
}
