// The chrome material's engine clients and its part in a render: the clients it makes and gives
// back through its hook, render begin and end, the frame notifications, and the pre-frame set-up
// of the reflection client and the photon shader.
#include "chromemtl.h"

#include "host/interface.h"
#include "host/notify.h"
#include "materials/special/glass/shared/engine_servers.h"
#include "materials/special/glass/shared/surface.h"

void ChromeMtl::PreFrameNotify(void* param, NotifyInfo*) {
    static_cast<ChromeMtl*>(param)->OnRenderNotify(GetCOREInterface()->GetTime());
}

// Nothing is done after a frame; the registration pairs with the one before it.
void ChromeMtl::PostFrameNotify(void*, NotifyInfo*) {}

// Only the missing clients are made: a client that one server refuses leaves the other alone.
void ChromeMtl::FetchRayClients() {
    EngineServers s = ServersOf(hook);
    if (s.ray && !reflectClient) reflectClient = s.ray->CreateRayClient(OSTREL_CLIENT_MATERIAL);
    if (s.luma && !lumaClient) lumaClient = s.luma->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
}

void ChromeMtl::ReleaseClients() {
    EngineServers s = ServersOf(hook);
    if (s.ray && reflectClient) s.ray->ReleaseRayClient(reflectClient);
    if (s.luma && lumaClient) s.luma->ReleaseLumaClient(lumaClient);
    reflectClient = nullptr;
    lumaClient = nullptr;
}

void ChromeMtl::RenewHook() {
    if (hook) {
        ReleaseClients();
        DeleteReference(kHookRef);
    }
    ReplaceReference(kHookRef, NewOstrelHook());
    FetchRayClients();
}

int ChromeMtl::RenderBegin(TimeValue, ULONG) {
    RegisterNotification(PreFrameNotify, this, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(PostFrameNotify, this, NOTIFY_POST_RENDERFRAME);
    if (reflectClient) reflectClient->BeginRender(1);
    if (lumaClient) lumaClient->BeginRender(1);
    rendering = 1;
    return 1;
}

int ChromeMtl::RenderEnd(TimeValue) {
    UnRegisterNotification(PreFrameNotify, this, NOTIFY_PRE_RENDERFRAME);
    UnRegisterNotification(PostFrameNotify, this, NOTIFY_POST_RENDERFRAME);
    rendering = 0;
    return 1;
}

// Runs before each frame of a render; a notification outside a render changes nothing.
void ChromeMtl::OnRenderNotify(TimeValue) {
    if (!rendering) return;
    if (!reflectClient) FetchRayClients();
    EngineServers s = ServersOf(hook);
    noCaustics = !(params.genCaustics && s.luma && s.luma->CausticsOn());
    ConfigureReflectionClient();
    SetupPhotonShader();
}

void ChromeMtl::ConfigureReflectionClient() {
    if (!UsableClient(reflectClient)) return;
    ChromeParams& p = params;
    RayClientSettings s;
    s.kind = OSTREL_RAY_REFLECTION;
    s.excludeList = &reflectList;
    s.envMap = &p.maps[sub_environment];
    s.envOn = p.localEnvironmentOn;
    s.envColor = p.environmentColor;
    s.source = p.reflectionType;
    s.glossOn = p.glossOn;
    s.glossType = p.glossType;
    s.glossSamples = p.glossSampleRate;
    s.glossAdaptive = p.glossAdaptOn;
    s.glossMaxError = p.glossMaxError;
    s.glossiness = p.glossiness;
    s.glossMapOn = p.maps[sub_gloss].active;
    ConfigureRayClient(*reflectClient, s);
    OstrelRayFalloff* f = reflectClient->GetFalloff();
    if (!f) return;
    DecaySettings d;
    d.on = p.decayOn;
    d.type = p.decayType;
    d.fadeTo = p.decayToType;
    d.start = p.decayStart;
    d.end = p.decayEnd;
    d.color = &p.decayColor;
    d.envLevel = p.decayEnvLevel;
    d.curves = DecayCurve();
    ConfigureDecay(*f, d);
}

// The photon shader is made once and kept until reset or destruction; every frame sets it anew.
// It traces reflections only: no refraction and no lighting client.
void ChromeMtl::SetupPhotonShader() {
    if (!photonShader) {
        OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
        photonShader = GetNewOsStdPhotonShader(1, management, reflectClient, nullptr, nullptr);
        if (!photonShader) return;
    }
    photonShader->SetReflectCaustics(params.genCaustics);
    photonShader->SetReflectGloss(params.glossOn);
    photonShader->Prepare();
}
