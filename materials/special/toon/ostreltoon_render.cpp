// The toon material's engine clients and its part in a render: the clients it makes and gives back
// through its hook, render begin and end, and the pre-frame set-up of the ink client.
#include "ostreltoon.h"

namespace {

OstrelManagement* ManagementOf(OstrelHook* hook) { return hook ? hook->GetManagement() : nullptr; }

OstrelRayServer* RayServerOf(OstrelHook* hook) {
    OstrelManagement* management = ManagementOf(hook);
    return management ? management->GetRayServer() : nullptr;
}

OstrelLumaServer* LumaServerOf(OstrelHook* hook) {
    OstrelManagement* management = ManagementOf(hook);
    return management ? management->GetLumaServer() : nullptr;
}

} // namespace

void OstrelToon::PreFrameNotify(void* param, NotifyInfo*) { static_cast<OstrelToon*>(param)->OnRenderNotify(); }

// Nothing is done after a frame; the registration pairs with the one before it.
void OstrelToon::PostFrameNotify(void*, NotifyInfo*) {}

// Only the missing clients are made: a refused ink client leaves the lighting client alone.
void OstrelToon::FetchRayClients() {
    if (!inkClient)
        if (OstrelRayServer* ray = RayServerOf(hook)) inkClient = ray->CreateRayClient(OSTREL_CLIENT_MATERIAL);
    if (!lumaClient)
        if (OstrelLumaServer* luma = LumaServerOf(hook)) lumaClient = luma->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
}

void OstrelToon::ReleaseClients() {
    if (inkClient)
        if (OstrelRayServer* ray = RayServerOf(hook)) ray->ReleaseRayClient(inkClient);
    if (lumaClient)
        if (OstrelLumaServer* luma = LumaServerOf(hook)) luma->ReleaseLumaClient(lumaClient);
    inkClient = nullptr;
    lumaClient = nullptr;
}

void OstrelToon::ResetHook() {
    if (hook) {
        ReleaseClients();
        DeleteReference(kHookRef);
    }
    ReplaceReference(kHookRef, NewOstrelHook());
    FetchRayClients();
    ivalid = NEVER;
}

int OstrelToon::RenderBegin(TimeValue, ULONG) {
    RegisterNotification(PreFrameNotify, this, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(PostFrameNotify, this, NOTIFY_POST_RENDERFRAME);
    if (!inkClient) FetchRayClients();
    if (inkClient) inkClient->BeginRender(1);
    if (lumaClient) lumaClient->BeginRender(1);
    rendering = 1;
    return 1;
}

int OstrelToon::RenderEnd(TimeValue) {
    UnRegisterNotification(PreFrameNotify, this, NOTIFY_PRE_RENDERFRAME);
    UnRegisterNotification(PostFrameNotify, this, NOTIFY_POST_RENDERFRAME);
    rendering = 0;
    return 1;
}

// Without a lighting server the engine cannot say it skips GI rays: the toon shades them.
void OstrelToon::OnRenderNotify() {
    if (!rendering) return;
    ConfigureInkClient();
    OstrelLumaServer* luma = LumaServerOf(hook);
    skipGIRays = luma ? !luma->ShadeGIRays() : 0;
}

// Ink rays see everything plainly: no list, no environment, no gloss.
void OstrelToon::ConfigureInkClient() {
    OstrelRayClient* c = inkClient;
    if (!c || !c->IsActive()) return;
    c->SetExcludeList(nullptr);
    c->SetEnvMode(0);
    c->SetEnvMap(nullptr);
    c->SetEnvMapAmount(1.0f);
    c->SetEnvColor(0.0f, 0.0f, 0.0f);
    c->SetTraceOn(1);
    c->SetAntialiasOn(1);
    c->SetSelfTraceOn(1);
    c->SetAtmosphericsOn(1);
    c->SetMaterialIDsOn(1);
    c->SetInsideObjectsOn(1);
    c->SetInsideAtmosphericsOn(1);
    c->SetRefractMode(1);
    c->SetRayFactor(1.0f);
    c->SetGlossOn(0);
    c->SetGlossSamples(4);
    c->SetGlossiness(0.0f);
}
