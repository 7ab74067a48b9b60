// The glass and chrome materials' shared map rules, bump, ray-client set-up and accessor helpers.
#include "materials/special/glass/shared/surface.h"

#include "host/curvectl.h"
#include "host/uvgen.h"

Color MappedColor(const CachedMap& m, ShadeContext& sc, const Color& c) {
    if (!m.active) return c;
    AColor mc = m.map->EvalColor(sc);
    // With amount 0.25, a map value of 0.8 and c of 0.4 this gives 0.2 + 0.3 = 0.5. Above 1 the
    // share of c would turn negative, so c drops out and the map is only scaled: amount 1.5 gives
    // 1.2.
    Color out = Color(mc.r, mc.g, mc.b) * m.amount;
    if (m.amount < 1.0f) out += c * (1.0f - m.amount);
    return out;
}

float BlendIOR(float ior, float m, float amount) {
    // m scales the distance from 1: ior 1.5 with m 0.5 gives n = 1.25, and amount 0.5 then returns
    // 1.375; ior 0.8 with the same m gives n = 0.9. At m = 1 the index is unchanged.
    float n = ior >= 1.0f ? (ior - 1.0f) * m + 1.0f : 1.0f - (1.0f - ior) * m;
    return ior + (n - ior) * amount;
}

float MappedIOR(const CachedMap& m, ShadeContext& sc, float ior) {
    return m.active ? BlendIOR(ior, m.map->EvalMono(sc), m.amount) : ior;
}

float MappedGlossiness(const CachedMap& m, ShadeContext& sc, float glossiness, float constant) {
    // The map is read without testing active, so the caller has to make sure there is one.
    return m.map->EvalMono(sc) * glossiness * m.amount + constant;
}

Point3 BumpPerturbation(const CachedMap& bump, ShadeContext& sc) {
    Point3 d = bump.map->EvalNormalPerturb(sc) * bump.amount;
    return sc.backFace ? -d : d;
}

void BendShadingNormal(ShadeContext& sc, const Point3& n0, int faceted, const CachedMap& bump) {
    if (faceted) sc.SetNormal(sc.GNormal());
    // The map is evaluated after the faceted step, so it sees the geometric normal in sc, but the
    // result is built on n0 and replaces that normal.
    if (bump.active) sc.SetNormal(Normalize(n0 + BumpPerturbation(bump, sc)));
}

bool UsableClient(OstrelRayClient* client) { return client && client->IsActive(); }

void ConfigureRayClient(OstrelRayClient& c, const RayClientSettings& s) {
    c.SetExcludeList(s.excludeList);
    c.SetRayKind(s.kind);
    // Environment: the map, the local colour, or the scene's.
    const Color& e = s.envColor;
    if (s.envMap && s.envMap->active) {
        c.SetEnvMode(2);
        c.SetEnvMap(s.envMap->map);
    } else {
        // Clears a map left from an earlier configuration of the same client.
        c.SetEnvMap(nullptr);
        if (s.envOn) {
            c.SetEnvColor(e.r, e.g, e.b);
            c.SetEnvMode(2);
        } else {
            c.SetEnvMode(0);
        }
    }
    c.SetEnvColor(e.r, e.g, e.b);
    c.SetEnvMapAmount(s.envMap ? s.envMap->amount : 0.0f);
    c.SetTraceOn(s.source > 0);
    c.SetAntialiasOn(1);
    c.SetSelfTraceOn(1);
    c.SetAtmosphericsOn(1);
    c.SetMaterialIDsOn(1);
    c.SetInsideObjectsOn(1);
    c.SetInsideAtmosphericsOn(1);
    c.SetRefractMode(1);
    c.SetRayFactor(1.0f);
    c.SetGlossOn(s.glossOn);
    c.SetGlossType(s.glossType);
    c.SetGlossSamples(s.glossSamples);
    c.SetGlossAdaptive(s.glossAdaptive);
    c.SetGlossMaxError(s.glossMaxError);
    c.SetGlossiness(s.glossiness);
    c.SetGlossMapOn(s.glossMapOn);
}

void ConfigureDecay(OstrelRayFalloff& f, const DecaySettings& d) {
    // 0 stands for no decay, so the types are passed shifted by one: type 0 goes in as 1.
    f.SetDecayType(d.on ? d.type + 1 : 0);
    f.SetDecayFadeTo(d.fadeTo);
    f.SetDecayStart(d.start);
    f.SetDecayEnd(d.end);
    f.SetDecayColor(d.color);
    f.SetDecayEnvLevel(d.envLevel);
    if (d.curves)
        f.SetDecayCurves(d.curves->GetControlCurve(0), d.curves->GetControlCurve(1),
                         d.curves->GetControlCurve(2));
}

void UseAsEnvironment(Texmap* map) {
    UVGen* uv = map ? map->GetTheUVGen() : nullptr;
    if (!uv || uv->ClassID() != STDUVGEN_CLASS_ID) return;
    uv->SetCoordMapping(UVMAP_SPHERE_ENV);
    uv->SetSlotType(MAPSLOT_ENVIRON);
}

void FollowMap(IParamBlock2* pb, ParamID on, ReferenceTarget* map, TimeValue t) {
    pb->SetValue(on, t, map ? 1 : 0);
}

void KeepStartBeforeEnd(IParamBlock2* pb, ParamID id, ParamID start, ParamID end, float v, TimeValue t) {
    // Start 10 and end 50 with start set to 80 raise the end to 80. Both tests are strict, so
    // equal values write nothing and a call made for the raised end stops there.
    if (id == start && pb->GetFloat(end, t) < v) pb->SetValue(end, t, v);
    if (id == end && pb->GetFloat(start, t) > v) pb->SetValue(start, t, v);
}
