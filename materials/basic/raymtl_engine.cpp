// The engine's entries: the full shading of a sample (OsEvalBRDF) with the engine's indirect
// light, caustics, lights, translucency and traced environments; the diffuse-only answer; photon
// shading; the bumped normal; and the host's displacement. A client the engine did not make
// counts as one that does nothing: a missing ray client traces nothing (the maps serve), a
// missing lighting client adds no engine light of any kind.
#include <algorithm>
#include <cmath>
#include "raymtl_sample.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rays of class 7 and above gather global illumination.
bool Beyond(const OstrelSContext& sc) { return sc.rayClass >= 7; }

// A null client counts as not tracing, so callers need no null test of their own before they fall
// back to a map.
bool Traces(OstrelRayClient* client) { return client && client->IsTracing(); }

// A trace of a gathering ray: tinted and weighted while the engine traces in GI, else black.
template <class Trace> Color TraceForClass(OstrelSContext& sc, OstrelLumaClient* luma, Trace trace) {
    // The trace comes as a callable, so a ray that is refused costs nothing. Classes below 7 get
    // the plain result without tint or weight.
    if (!Beyond(sc)) return trace();
    if (!luma || !luma->TraceInGI()) return Color(0.0f, 0.0f, 0.0f);
    return luma->GetGITraceTint() * trace() * luma->GetGITraceWeight();
}

// An object set on the context takes precedence over the material's own lighting client. Callers
// make sure that luma is not null, so the result can be used directly.
OstrelGIObject* IndirectSource(OstrelSContext& sc, OstrelLumaClient* luma) {
    return sc.giObject ? sc.giObject : static_cast<OstrelGIObject*>(luma);
}

} // namespace

// The slots must be evaluated first: the maps can change T, R and the index of refraction, which
// decide whether a ray is needed and where it goes.
void RayMtl::EvalEngineMaps(OstrelSContext& sc, RaySample& s, RayIllumParams& params) {
    EvalSlots(*this, sc, s, true);
    if (RefractionShows(s)) {
        if (Traces(refractClient)) {
            // The client's absorption record: nothing absorbed.
            Color data(1.0f, 1.0f, 1.0f);
            s.Renv = TraceForClass(sc, lumaClient, [&] {
                return refractClient->TraceRefraction(sc, s.ior, Intens(s.T), &data, 1e30f);
            });
        } else if (Texmap* map = RefractionMap(*this, sc)) {
            // The map stands in for a traced ray, so it is looked up along the bent direction. It
            // bypasses TraceForClass and therefore also shows on gathering rays.
            s.Renv = MapEnvironment(sc, map, sc.RefractVector(s.ior));
        }
    }
    if (ReflectionShows(s)) {
        if (Traces(reflectClient))
            s.Eref = TraceForClass(sc, lumaClient, [&] {
                return reflectClient->TraceReflection(sc, Intens(s.R), preventInternalReflections);
            });
        else
            s.Eref = RenderReflection(*this, sc);
    }
    // Comes last so that the lighting record is filled from the finished sample, environments
    // included.
    FillIllumParams(*this, s, params);
}

namespace {

// out = (indirect x D + direct) x D, D with the Diffuse map where the engine wants it in GI
void DiffuseOnlyAnswer(RayMtl& mtl, OstrelSContext& sc, OstrelLumaClient& luma) {
    Color D = mtl.cache.color[pb_diffuse];
    if (luma.UseDiffuseMapInGI())
        if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_diffuse)) slot->BlendColor(sc, D);
    // The caller wants only the surface colour, so no light is evaluated and D goes out unlit.
    if (sc.diffuseOnly) {
        sc.out.c = D;
        return;
    }
    Color direct;
    // Direct light has separate switches for depth 0 and for deeper levels; when the one for this
    // depth is off, direct adds nothing.
    if ((sc.giDepth == 0 && luma.DirectLightAtFirstLevel()) ||
        (luma.DirectLightAtDeeperLevels() && sc.giDepth > 0)) {
        for (int i = 0; i < sc.nLights; ++i) {
            LightDesc* light = sc.Light(i);
            if (!light || !light->affectDiffuse) continue;
            Color color;
            Point3 L, N = sc.Normal();
            float NL = 0.0f, d = 0.0f;
            if (light->Illuminate(sc, N, color, L, NL, d) && NL > 0.0f) direct += color * d;
        }
    }
    // The gather is weighted by how much it can matter. With Intens(D) = 0.4 and a = 0.5, w = 0.2
    // + 0.5 = 0.7; a direct share l of 0.25 then asks for 0.75 x 0.7 = 0.525. Strong direct light
    // brings l to 1 and the weight to 0.
    float a = luma.GetAlbedoWeight();
    float w = Intens(D) * a + (1.0f - a);
    float l = Clamp01(luma.GetDirectLightWeight() * Intens(direct));
    Color indirect = IndirectSource(sc, &luma)->GetIndirectIllum(sc, (1.0f - l) * w);
    sc.out.c = (indirect * D + direct) * D;
    sc.out.t.Black();
}

} // namespace

// Shades one sample in stages: the diffuse-only answer beyond the set depth, sample set-up and
// bump, the shadow answer, maps and environments, the material's shader, the engine's light, and
// the final composition. The early returns skip all later stages, so a new step must be placed
// with them in mind.
void RayMtl::OsEvalBRDF(OstrelSContext& sc) {
    OstrelLumaClient* luma = lumaClient;
    if (luma && luma->DiffuseOnlyBeyondDepth() && sc.giDepth >= luma->GetDiffuseOnlyDepth()) {
        DiffuseOnlyAnswer(*this, sc, *luma);
        return;
    }
    RaySample s;
    BeginSample(*this, sc, s);
    Point3 savedP = sc.P();
    float savedBump = sc.BumpDisplaceAmt();
    if (ApplyBump(*this, sc, s.N)) {
        s.normalChanged = true;
        OstrelManagement* management = reflectClient ? reflectClient->GetManagement() : nullptr;
        OstrelLumaServer* server = management ? management->GetLumaServer() : nullptr;
        if (lumaClient && server && server->UseBumpShadowOffset()) {
            // The slot is read without a test because ApplyBump returned true, which it does only
            // with a usable bump map. A map value of 0.75 adds (0.75 - 0.5) x 20 = 5 to the
            // offset, and values above 1 count as 1, so the most it can add is 10.
            float b = std::min(maps->slots[slot_bump].BlendMono(sc, 1.0f), 1.0f);
            sc.SetBumpDisplaceAmt((b - 0.5f) * 20.0f + savedBump);
        }
    }
    // A shadow ray needs only the transparency, so it is answered before any environment or light
    // is evaluated.
    if (sc.mode == SCMODE_SHADOW) {
        if (!transparentShadows)
            sc.out.t.Black();
        else
            AnswerShadow(*this, sc, s);
        return;
    }
    RayIllumParams p;
    EvalEngineMaps(sc, s, p);
    if (sc.diffuseOnly) {
        sc.out.c = s.D;
        return;
    }
    // With metal shading, the caustics estimate and the final specular product below take white
    // instead of the specular colour.
    if (shadingType == SHADE_METAL) s.S.White();
    shader->Illum(sc, p);
    Color I, Cs, engineDiffuse;
    if (luma) {
        // u estimates how much of the gathered light can show. With T = 0.5, R = 0.2, D = 0.5 and
        // k = 1 it is 0.5 x 0.8 x 0.5 = 0.2. A fully transparent or fully reflective surface gives
        // 0, and the gather is skipped.
        float k = luma->GetAlbedoWeight();
        float u =
            (1.0f - Clamp01(Intens(s.T))) * (1.0f - Clamp01(Intens(s.R))) * (k * Intens(s.D) + 1.0f - k);
        if (u > 1e-8f) {
            I = IndirectSource(sc, luma)->GetIndirectIllum(sc, u);
            I.ClampMin();
        }
        sc.SetDiffuseIndirectIllum(I);
        OstrelCausticsMap* caustics = luma->GetCausticsMap();
        // Caustics matter if either the diffuse part or a highlight can show, so a surface with u
        // = 0 still gets them when it has a specular level.
        if (caustics && (u > 1e-8f || s.specularLevel > 0.0f)) {
            Color Cd;
            caustics->Estimate(sc.causticsArea, Cd, Cs, sc.P(), sc.Normal(), sc.OrigNormal(), sc.V(),
                               s.specularLevel > 0.0f, s.exponent, s.S);
            p.diffuseLight += Cd;
            p.specularLight += Cs * s.specularLevel;
        }
        OstrelLightQuery query;
        query.zero = 0;
        if (s.specularLevel > 0.0f) {
            query.kind = 6;
            query.blinn = shadingType == SHADE_BLINN;
            // A Blinn highlight is wider than a Phong one of equal exponent, so the exponent is
            // multiplied by four to match: 10 becomes 40.
            query.exponent = query.blinn ? 4.0f * s.exponent : s.exponent;
        } else {
            query.kind = 2;
            query.blinn = 0;
            query.exponent = 0.0f;
        }
        luma->Illuminate(sc, query);
        p.specularLight += query.specular * s.specularLevel;
        engineDiffuse = query.diffuse;
    }
    Color DL = s.A * sc.ambientLight + p.diffuseLight + s.X + I + engineDiffuse;
    if (luma && Intens(s.Tr) >= 1e-5f && sc.rayClass != 6) {
        Color tint = s.Tr;
        DL += luma->GetTranslucency(sc, tint, tint, 1.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0, 10);
    }
    // The target is taken before grey self-illumination is added to DL, so fluorescence answers to
    // received light and not to the surface's own glow.
    float phi = FluorescenceTarget(DL, s.fb);
    GreySelfIllum(*this, s, DL);
    Color Q = ComposeTail(*this, s, s.D * DL, phi);
    // The highlight fills only what each channel has left below 1: Q.r = 0.7 leaves 0.3, and Q.r =
    // 1.4 leaves 0 rather than a negative amount that would darken the result.
    Color room(std::max(0.0f, 1.0f - Q.r), std::max(0.0f, 1.0f - Q.g), std::max(0.0f, 1.0f - Q.b));
    sc.out.c = Q + room * s.S * p.specularLight + Cs;
    // The bump step changed the context, so the normal, offset and point from before it are put
    // back for whoever uses the context next.
    if (s.normalChanged) {
        sc.SetNormal(s.entryNormal);
        sc.SetBumpDisplaceAmt(savedBump);
        sc.SetP(savedP);
    }
}

ULONG RayMtl::OsPhotonShade(OtPhotonShadePacket& packet) {
    // Without a photon shader the photon ends here and the packet stays as it came.
    if (!photonShader) return PHOTON_ABSORBED;
    if (photonShader->PhotonAbsorbed(packet)) return PHOTON_ABSORBED;
    // The flag is the inverse of the setting: 1 means internal reflections are allowed.
    packet.word1 = preventInternalReflections ? 0 : 1;
    packet.transmit = cache.color[pb_transparency];
    packet.reflect = cache.color[pb_reflect];
    packet.diffuse = cache.color[pb_diffuse];
    packet.ior = cache.value[pb_ior];
    // Without a context no map can be evaluated, and the photon is shaded with the plain cached
    // colours.
    if (OstrelSContext* sc = packet.sc) {
        Point3 N = sc->Normal();
        ApplyBump(*this, *sc, N);
        MapTransparency(*this, *sc, packet.transmit);
        if (RayMapSlot* slot = ActiveSlot(*this, *sc, slot_reflect)) slot->BlendColor(*sc, packet.reflect);
        if (RayMapSlot* slot = ActiveSlot(*this, *sc, slot_diffuse)) slot->BlendColor(*sc, packet.diffuse);
    }
    return photonShader->PhotonShade(packet);
}

void RayMtl::OsEvalBump(OstrelSContext& sc) {
    Point3 N = sc.Normal();
    // The flat normal is set before the bump, so the bump perturbs the facet and not the smoothed
    // surface.
    if (faceted) {
        N = sc.GNormal();
        sc.SetNormal(N);
    }
    ApplyBump(*this, sc, N);
}

float RayMtl::EvalDisplacement(ShadeContext& sc) {
    RayMapSlot* slot = ActiveSlot(*this, sc, slot_displacement);
    // No clamping: an amount of 0.5 and a map value of 0.8 give 0.4, and a negative amount
    // displaces the other way. Without an active slot the surface stays put.
    return slot ? slot->amount * slot->map->EvalMono(sc) : 0.0f;
}
