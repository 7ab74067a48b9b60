// The material's part in a render: what the host must prepare for it (requirements and
// mappings), render begin and end with the frame notifications, and the settings it pushes into
// its engine clients and photon shader before every frame.
#include "host/bitarray.h"
#include "host/notify.h"
#include "host/shadectx.h"
#include "raymtl.h"

namespace {

// Host requirement bits the material answers.
enum : ULONG {
    REQ_2SIDED = 0x1,
    REQ_WIRE = 0x2,
    REQ_WIRE_ABS = 0x4,
    REQ_FACEMAP = 0x20,
    REQ_BUMP_UV = 0x100,
    REQ_SHADING = 0x400,
    REQ_ADDITIVE_TRANSP = 0x4000,
    REQ_BUMP_UV_EXTRA = 0x20000,
    REQ_OSTREL = 0x40000,
    REQ_FACETED = 0x1080000,
    REQ_DISPLACEMENT = 0x100000,
    REQ_TRANSP = 0x800000,
    REQ_TRANSP_SHADOWS = 0x2000000,
};
// Bits of a bump map's own requirements that ask for more of the material.
enum : ULONG { MAPREQ_UV_BUMP = 0x10, MAPREQ_UV_BUMP_EXTRA = 0x10000 };
// The requirement source's mask.
enum : int { WANTS_REFLECTION = 1, WANTS_REFRACTION = 2 };
// The engine's environment modes and the photon shader's mode.
enum : int { ENV_NONE = 0, ENV_MAP = 2, PHOTON_ALL = 4 };

// Flag bits of the material and what each asks of the host.
struct FlagRequirement {
    ULONG flag, requirement;
};
const FlagRequirement kFlagRequirements[] = {
    {RAYMTL_WIRE, REQ_WIRE},       {RAYMTL_2SIDE, REQ_2SIDED},          {RAYMTL_WIRE_UNITS, REQ_WIRE_ABS},
    {RAYMTL_FACEMAP, REQ_FACEMAP}, {RAYMTL_ADDITIVE_TRANSP, REQ_ADDITIVE_TRANSP},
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
    return engineBits | REQ_OSTREL;
}

ULONG RayMtl::Requirements(int mtlNum) {
    ULONG req = LocalRequirements(mtlNum);
    if (shadingType >= 1 && shadingType <= 4) req |= REQ_SHADING;
    if (faceted) req |= REQ_FACETED;
    const Color& transp = cache.color[pb_transparency];
    bool transpMap = maps && maps->slots[slot_transparency].IsActive();
    if (transp.r + transp.g + transp.b != 0.0f || transpMap) {
        req |= REQ_TRANSP;
        if (transparentShadows) req |= REQ_TRANSP_SHADOWS;
    }
    if (maps) {
        for (RayMapSlot& slot : maps->slots)
            if (slot.IsActive()) req |= slot.map->Requirements(mtlNum);
        RayMapSlot& bump = maps->slots[slot_bump];
        if (bump.IsActive()) {
            ULONG b = bump.map->Requirements(mtlNum);
            if (b & MAPREQ_UV_BUMP) req |= REQ_BUMP_UV;
            if (b & MAPREQ_UV_BUMP_EXTRA) req |= REQ_BUMP_UV_EXTRA;
        }
        if (maps->slots[slot_displacement].IsActive()) req |= REQ_DISPLACEMENT;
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

Texmap* RayMtl::ActiveMap(int slot) const { return maps && maps->slots[slot].IsActive() ? maps->slots[slot].map : nullptr; }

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
        photonShader = GetNewOsStdPhotonShader(PHOTON_ALL, management, reflectClient, refractClient, lumaClient);
        // Asked again at the next frame.
        if (!photonShader) return;
    }
    BOOL caustics = cache.flag[pb_raytracer_on] && cache.flag[pb_raytrace_reflections];
    photonShader->SetReflectCaustics(caustics);
    photonShader->SetRefractCaustics(caustics);
    photonShader->Prepare();
}
