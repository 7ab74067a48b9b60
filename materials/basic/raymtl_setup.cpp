// The material's part in a render: what the host must prepare for it (requirements and
// mappings), render begin and end with the frame notifications, and the settings it pushes into
// its engine clients and photon shader before every frame.
#include "host/bitarray.h"
#include "host/mtlreq.h"
#include "host/notify.h"
#include "host/shadectx.h"
#include "raymtl.h"

namespace {

// The requirement source's mask.
enum : int { WANTS_REFLECTION = 1, WANTS_REFRACTION = 2 };
// The engine's environment modes and the photon shader's mode.
enum : int { ENV_NONE = 0, ENV_MAP = 2, PHOTON_ALL = 4 };

// Flag bits of the material and what each asks of the host.
struct FlagRequirement {
    ULONG flag, requirement;
};
const FlagRequirement kFlagRequirements[] = {
    {RAYMTL_WIRE, MTLREQ_WIRE},
    {RAYMTL_2SIDE, MTLREQ_2SIDE},
    {RAYMTL_WIRE_UNITS, MTLREQ_WIRE_ABS},
    {RAYMTL_FACEMAP, MTLREQ_FACEMAP},
    {RAYMTL_ADDITIVE_TRANSP, MTLREQ_ADDITIVE_TRANSP},
};

// The tracing switches both ray clients get, in the order the engine takes them; the refraction
// switch follows them.
struct TracingSwitch {
    RayParam param;
    void (OstrelRayClient::*set)(BOOL);
};
const TracingSwitch kTracingSwitches[] = {
    {pb_opt_antialias, &OstrelRayClient::SetAntialiasOn},
    {pb_opt_self_reflect, &OstrelRayClient::SetSelfTraceOn},
    {pb_opt_atmospherics, &OstrelRayClient::SetAtmosphericsOn},
    {pb_opt_mtl_ids, &OstrelRayClient::SetMaterialIDsOn},
    {pb_opt_objects_in_glass, &OstrelRayClient::SetInsideObjectsOn},
    {pb_opt_atmos_in_glass, &OstrelRayClient::SetInsideAtmosphericsOn},
};

bool AnyAboveZero(const Color& c) { return c.r > 0.0f || c.g > 0.0f || c.b > 0.0f; }

void PreFrame(void* param, NotifyInfo* info) {
    auto* mtl = static_cast<RayMtl*>(param);
    if (!mtl->rendering) return;
    auto* g = static_cast<RenderGlobalContext*>(info ? info->callParam : nullptr);
    TimeValue t = g ? g->time : 0;
    mtl->SetupReflectionClient(t);
    mtl->SetupRefractionClient(t);
    mtl->SetupPhotonShader(t);
}

// Registered with the pre-frame handler; nothing happens after a frame.
void PostFrame(void*, NotifyInfo*) {}

} // namespace

ULONG RayMtl::LocalRequirements(int) {
    const RayMapSlot* slots = maps ? maps->slots : nullptr;
    auto active = [slots](int slot) { return slots && slots[slot].IsActive(); };
    int wants = 0;
    if (cache.flag[pb_reflect_color_on] == 2 || active(slot_reflect) || AnyAboveZero(cache.color[pb_reflect]))
        wants |= WANTS_REFLECTION;
    if (active(slot_transparency) || AnyAboveZero(cache.color[pb_transparency])) wants |= WANTS_REFRACTION;
    // The host may ask before any Update fetched the source; with no engine behind the hook there
    // is none to ask.
    if (!requirementSource) {
        OstrelManagement* management = Management();
        requirementSource = management ? management->GetRequirementSource() : nullptr;
    }
    ULONG engineBits = requirementSource ? requirementSource->GetRequirements(wants) : 0;
    return engineBits | MTLREQ_ENGINE_LOCAL;
}

ULONG RayMtl::Requirements(int mtlNum) {
    ULONG req = LocalRequirements(mtlNum);
    if (shadingType >= 1 && shadingType <= 4) req |= MTLREQ_PHONG;
    if (faceted) req |= MTLREQ_FACETED_DONTMERGE_FRAGMENTS;
    const Color& transp = cache.color[pb_transparency];
    bool transpMap = maps && maps->slots[slot_transparency].IsActive();
    if (transp.r + transp.g + transp.b != 0.0f || transpMap) {
        req |= MTLREQ_TRANSP_IN_VP;
        if (transparentShadows) req |= MTLREQ_TRANSP_SHADOWS;
    }
    if (maps) {
        for (RayMapSlot& slot : maps->slots)
            if (slot.IsActive()) req |= slot.map->Requirements(mtlNum);
        RayMapSlot& bump = maps->slots[slot_bump];
        if (bump.IsActive()) {
            ULONG b = bump.map->Requirements(mtlNum);
            if (b & MTLREQ_UV) req |= MTLREQ_BUMPUV;
            if (b & MTLREQ_UV2) req |= MTLREQ_BUMPUV2;
        }
        if (maps->slots[slot_displacement].IsActive()) req |= MTLREQ_DISPLACEMAP;
    }
    for (const FlagRequirement& f : kFlagRequirements)
        if (flags & f.flag) req |= f.requirement;
    return req;
}

void RayMtl::MappingsRequired(int mtlNum, BitArray& mapreq, BitArray& bumpreq) {
    if (!maps) return;
    for (int i = 0; i < kNumMapSlots; ++i) {
        RayMapSlot& slot = maps->slots[i];
        if (!slot.IsActive()) continue;
        // The bump map's channels are bump channels.
        slot.map->MappingsRequired(mtlNum, i == slot_bump ? bumpreq : mapreq, bumpreq);
    }
}

int RayMtl::RenderBegin(TimeValue, ULONG) {
    if (!reflectClient) CreateRayClients();
    RegisterNotification(PreFrame, this, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(PostFrame, this, NOTIFY_POST_RENDERFRAME);
    if (reflectClient) reflectClient->BeginRender(1);
    if (refractClient) refractClient->BeginRender(1);
    if (lumaClient) lumaClient->BeginRender(1);
    rendering = 1;
    return 1;
}

int RayMtl::RenderEnd(TimeValue) {
    UnRegisterNotification(PreFrame, this, NOTIFY_PRE_RENDERFRAME);
    UnRegisterNotification(PostFrame, this, NOTIFY_POST_RENDERFRAME);
    rendering = 0;
    return 1;
}

void RayMtl::PushTracingSettings(OstrelRayClient* client, BOOL refraction) {
    for (const TracingSwitch& s : kTracingSwitches)
        (client->*s.set)(cache.flag[s.param]);
    client->SetRefractMode(refraction);
    client->SetEnvColor(0.0f, 0.0f, 0.0f);
    client->SetRayFactor(cache.value[pb_bump_map_effect]);
}

Texmap* RayMtl::ActiveMap(int slot) const {
    return maps && maps->slots[slot].IsActive() ? maps->slots[slot].map : nullptr;
}

void RayMtl::SetupReflectionClient(TimeValue) {
    // Clients belong to the engine behind the hook; without it they are not to be touched.
    if (!Management() || !reflectClient || !reflectClient->IsActive()) return;
    reflectClient->BeginRender(1);
    reflectClient->SetRayKind(OSTREL_RAY_REFLECTION);
    Texmap* env = ActiveMap(slot_environment);
    reflectClient->SetEnvMode(env ? ENV_MAP : ENV_NONE);
    reflectClient->SetEnvMap(env);
    reflectClient->SetExcludeList(&reflectList);
    reflectClient->SetTraceOn(cache.flag[pb_raytracer_on] && cache.flag[pb_raytrace_reflections]);
    PushTracingSettings(reflectClient, FALSE);
    if (OstrelRayFalloff* falloff = reflectClient->GetFalloff()) {
        falloff->SetDecayStart(cache.value[pb_atten_start]);
        falloff->SetDecayEnd(cache.value[pb_reflect_falloff_end]);
        // Every falloff mode is the engine's first decay type.
        falloff->SetDecayType(cache.flag[pb_reflect_falloff_mode] ? 1 : 0);
    }
}

void RayMtl::SetupRefractionClient(TimeValue) {
    if (!Management() || !refractClient || !refractClient->IsActive()) return;
    refractClient->SetRayKind(OSTREL_RAY_REFRACTION);
    Texmap* env = ActiveMap(slot_trans_env);
    if (!env && envLock) env = ActiveMap(slot_environment);
    refractClient->SetEnvMode(env ? ENV_MAP : ENV_NONE);
    refractClient->SetEnvMap(env);
    refractClient->SetExcludeList(&refractList);
    refractClient->SetTraceOn(cache.flag[pb_raytracer_on] && cache.flag[pb_raytrace_refractions]);
    PushTracingSettings(refractClient, TRUE);
}

void RayMtl::SetupPhotonShader(TimeValue) {
    OstrelManagement* management = Management();
    if (!management) return;
    if (!photonShader) {
        photonShader =
            GetNewOsStdPhotonShader(PHOTON_ALL, management, reflectClient, refractClient, lumaClient);
        // Asked again at the next frame.
        if (!photonShader) return;
    }
    BOOL caustics = cache.flag[pb_raytracer_on] && cache.flag[pb_raytrace_reflections];
    photonShader->SetReflectCaustics(caustics);
    photonShader->SetRefractCaustics(caustics);
    photonShader->Prepare();
}
