// What the glass and chrome materials' shading, render set-up and accessors share: the map rules
// a sample applies to its colours, indices and glossinesses, the bump of the shading normal, the
// configuration of a ray client and its decay, and the environment map's coordinate set-up.
//
// The sample functions read the cache and the maps and write nothing but their result; they run
// on any render thread. The configuration and the accessor helpers belong to the host's thread.
#pragma once

#include "materials/special/glass/shared/highlight.h"
#include "support/ostrelengine.h"

class ICurveCtl;

// The map rule: an active map gives its colour x amount, plus (1 - amount) x c below a full
// amount; otherwise c.
Color MappedColor(const CachedMap& m, ShadeContext& sc, const Color& c);

// An index of refraction moved towards a map value m in [0, 1]: n = (ior - 1) m + 1 for an index
// of 1 or more, else n = 1 - (1 - ior) m; the result is ior + (n - ior) x amount.
float BlendIOR(float ior, float m, float amount);
// ior under its IOR map when the map is active (one EvalMono), else ior.
float MappedIOR(const CachedMap& m, ShadeContext& sc, float ior);

// The glossiness under an active gloss map: map value x glossiness x amount + constant.
float MappedGlossiness(const CachedMap& m, ShadeContext& sc, float glossiness, float constant);

// The bump map's perturbation: EvalNormalPerturb x amount (signed), negated on a back face.
Point3 BumpPerturbation(const CachedMap& bump, ShadeContext& sc);

// The shading normal of the engine's paths: faceted takes the geometric normal, an active bump
// then bends n0 (the normal from before the faceted step) by its perturbation.
void BendShadingNormal(ShadeContext& sc, const Point3& n0, int faceted, const CachedMap& bump);

// What a ray client is configured with before a frame (one material's reflection or refraction
// half). excludeList is the OsExcludeList of the half; envMap the cached environment map.
struct RayClientSettings {
    int kind = OSTREL_RAY_REFLECTION;
    void* excludeList = nullptr;
    const CachedMap* envMap = nullptr;
    int envOn = 0;
    Color envColor;
    int source = 0; // 0 environment mapped, 1 ray traced
    int glossOn = 0, glossType = 0, glossSamples = 0, glossAdaptive = 0;
    float glossMaxError = 0.0f, glossiness = 0.0f;
    int glossMapOn = 0;
};
// A client the set-up may configure: present and active.
bool UsableClient(OstrelRayClient* client);
// The exclude list and ray kind, the environment, tracing, the fixed switches and the gloss.
void ConfigureRayClient(OstrelRayClient& client, const RayClientSettings& s);

// A reflection half's decay; color is the material's cached colour, which the engine keeps.
struct DecaySettings {
    int on = 0, type = 0, fadeTo = 0;
    float start = 0.0f, end = 0.0f, envLevel = 0.0f;
    Color* color = nullptr;
    ICurveCtl* curves = nullptr; // three channels, or none
};
void ConfigureDecay(OstrelRayFalloff& falloff, const DecaySettings& d);

// An environment map just assigned: its standard coordinate generator, when it has one, maps
// the environment (mapping 1, slot type 1).
void UseAsEnvironment(Texmap* map);

// A map parameter that was set or cleared: the switch that follows it goes on or off at t.
void FollowMap(IParamBlock2* pb, ParamID on, ReferenceTarget* map, TimeValue t);
// Keeps start <= end when one of them was set to v at t: a start above the end raises the end,
// an end below the start lowers the start.
void KeepStartBeforeEnd(IParamBlock2* pb, ParamID id, ParamID start, ParamID end, float v, TimeValue t);
