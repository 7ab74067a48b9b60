// The glass material's engine clients and its part in a render: the clients it makes and gives
// back through its hook, render begin and end, and the frame notifications.
#include "glassmtl.h"

#include "host/interface.h"
#include "host/notify.h"
#include "materials/special/glass/shared/engine_servers.h"
#include "materials/special/glass/shared/surface.h"

namespace {

// The absorption inside the glass, as the refraction client's falloff and the photon shader take
// it (the same setters on both): type + 1 (0 off), the absorptivities, start, end, the curves.
template <class Target> void SetAbsorption(Target& target, const GlassParams& p, ICurveCtl* curves) {
    target.SetAbsorptionType(p.refrAbsorptionOn ? p.refrAbsorptionType + 1 : 0);
    target.SetAbsorptivityRed(p.refrAbsorptivityRed);
    target.SetAbsorptivityGreen(p.refrAbsorptivityGreen);
    target.SetAbsorptivityBlue(p.refrAbsorptivityBlue);
    target.SetAbsorptionStart(p.refrAbsorptionStart);
    target.SetAbsorptionEnd(p.refrAbsorptionEnd);
    if (curves)
        target.SetAbsorptionCurves(curves->GetControlCurve(0), curves->GetControlCurve(1),
                                   curves->GetControlCurve(2));
}

} // namespace

void GlassMtl::PreFrameNotify(void* param, NotifyInfo*) {
    static_cast<GlassMtl*>(param)->OnRenderNotify(GetCOREInterface()->GetTime());
}

// Nothing is done after a frame; the registration pairs with the one before it.
void GlassMtl::PostFrameNotify(void*, NotifyInfo*) {}

// Only the missing clients are made: a client that one server refuses leaves the others alone.
void GlassMtl::FetchRayClients() {
    EngineServers s = ServersOf(hook);
    if (s.ray) {
        if (!refractClient) refractClient = s.ray->CreateRayClient(OSTREL_CLIENT_MATERIAL);
        if (!reflectClient) reflectClient = s.ray->CreateRayClient(OSTREL_CLIENT_MATERIAL);
    }
    if (s.luma && !lumaClient) lumaClient = s.luma->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
}

void GlassMtl::ReleaseClients() {
    EngineServers s = ServersOf(hook);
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

// Runs before each frame of a render; a notification outside a render changes nothing.
void GlassMtl::OnRenderNotify(TimeValue) {
    if (!rendering) return;
    EngineServers s = ServersOf(hook);
    noCaustics = !(s.luma && s.luma->CausticsOn() && params.genCaustics);
    ConfigureRefractionClient();
    ConfigureReflectionClient();
    SetupPhotonShader();
}

void GlassMtl::ConfigureRefractionClient() {
    if (!UsableClient(refractClient)) return;
    const GlassParams& p = params;
    RayClientSettings s;
    s.kind = OSTREL_RAY_REFRACTION;
    s.excludeList = &refractList;
    s.envMap = &p.maps[sub_refr_env];
    s.envOn = p.refrEnvOn;
    s.envColor = p.refrEnvColor;
    s.source = p.refractionSource;
    s.glossOn = p.refrGlossOn;
    s.glossType = p.refrGlossType;
    s.glossSamples = p.refrGlossSampleRate;
    s.glossAdaptive = p.refrGlossAdaptOn;
    s.glossMaxError = p.refrGlossMaxError;
    s.glossiness = p.refrGlossiness;
    s.glossMapOn = p.maps[sub_refr_gloss].active;
    ConfigureRayClient(*refractClient, s);
    refractClient->SetDispersion(p.refrDisperseOn, p.refrSpectralSteps, p.refrDisperseVariance);
    OstrelRayFalloff* f = refractClient->GetFalloff();
    if (!f) return;
    SetAbsorption(*f, p, AbsorptivityCurve());
}

void GlassMtl::ConfigureReflectionClient() {
    if (!UsableClient(reflectClient)) return;
    GlassParams& p = params;
    RayClientSettings s;
    s.kind = OSTREL_RAY_REFLECTION;
    s.excludeList = &reflectList;
    s.envMap = &p.maps[sub_refl_env];
    s.envOn = p.reflEnvOn;
    s.envColor = p.reflEnvColor;
    s.source = p.reflectionSource;
    s.glossOn = p.reflGlossOn;
    s.glossType = p.reflGlossType;
    s.glossSamples = p.reflGlossSampleRate;
    s.glossAdaptive = p.reflGlossAdaptOn;
    s.glossMaxError = p.reflGlossMaxError;
    s.glossiness = p.reflGlossiness;
    s.glossMapOn = p.maps[sub_refl_gloss].active;
    ConfigureRayClient(*reflectClient, s);
    OstrelRayFalloff* f = reflectClient->GetFalloff();
    if (!f) return;
    DecaySettings d;
    d.on = p.reflDecayOn;
    d.type = p.reflDecayType;
    d.fadeTo = p.reflDecayToType;
    d.start = p.reflDecayStart;
    d.end = p.reflDecayEnd;
    d.color = &p.reflDecayColor;
    d.envLevel = p.reflDecayEnvLevel;
    d.curves = DecayCurve();
    ConfigureDecay(*f, d);
}

// The photon shader is made once and kept until reset or destruction; every frame sets it anew.
void GlassMtl::SetupPhotonShader() {
    if (!photonShader) {
        OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
        photonShader = GetNewOsStdPhotonShader(3, management, reflectClient, refractClient, nullptr);
        if (!photonShader) return;
    }
    const GlassParams& p = params;
    IOsStdPhotonShader& ps = *photonShader;
    ps.SetReflectCaustics(p.reflOn && p.genCaustics);
    ps.SetFresnel(p.reflFresnelOn);
    ps.SetReflectGloss(p.reflGlossOn);
    ps.SetRefractCaustics(p.genCaustics);
    ps.SetRefractGloss(p.refrGlossOn);
    SetAbsorption(ps, p, AbsorptivityCurve());
    ps.SetDispersionOn(p.refrDisperseOn);
    ps.SetSpectralSteps(p.refrSpectralSteps);
    ps.Prepare();
}
