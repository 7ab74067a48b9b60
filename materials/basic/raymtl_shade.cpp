// Shading one sample: the protocol's dispatch, the steps both paths share and the host path
// (scanline renderer and material editor) with its environments and composition.
#include <algorithm>
#include <cmath>
#include "host/shaping.h"
#include "materials/basic/shared/cube_records.h"
#include "raymtl_sample.h"

namespace {

// The automatic cube of the list along dir: the view points that way while the lookup runs.
Color CubeAlong(RayMtl& mtl, ShadeContext& sc, int list, Point3 dir) {
    // LookupCubeMap reads its direction from sc.V(), so the view is the only way to pass dir in.
    // It has to be put back, because the map lookups and vectors that follow on this sample use
    // the view too.
    Point3 V = sc.V();
    sc.SetView(dir);
    Color c(LookupCubeMap(sc, mtl.GetCubeMapList(list)));
    sc.SetView(V);
    return c;
}

} // namespace

// Returns nullptr when the context has maps switched off, the material has no map block or the
// slot is inactive. Callers then keep the plain parameter value.
RayMapSlot* ActiveSlot(RayMtl& mtl, ShadeContext& sc, int slot) {
    if (!sc.doMaps || !mtl.maps) return nullptr;
    RayMapSlot& s = mtl.maps->slots[slot];
    return s.IsActive() ? &s : nullptr;
}

// Copies the cached parameters into the sample, so the maps change per-sample values and leave the
// cache alone. The index goes into the context first because the Fresnel reflection colour below
// reads it back through GetIOR.
void BeginSample(RayMtl& mtl, ShadeContext& sc, RaySample& s) {
    const RayMtlCache& c = mtl.cache;
    sc.SetIOR(c.value[pb_ior]);
    if (mtl.GetGBufID()) sc.SetGBufferID(int(mtl.GetGBufID()));
    sc.out.t.Black();
    // entryNormal holds the normal from before faceting and bump, which Shade puts back at its
    // end.
    s.entryNormal = s.N = sc.Normal();
    if (mtl.GetFaceted()) {
        s.N = sc.GNormal();
        sc.SetNormal(s.N);
        s.normalChanged = true;
    }
    s.V = sc.V();
    s.T = c.color[pb_transparency];
    s.R = c.flag[pb_reflect_color_on] == 2 ? Grey(fresnel(sc, sc.GetIOR())) : c.color[pb_reflect];
    s.S = c.color[pb_specular];
    s.D = c.color[pb_diffuse];
    s.A = c.color[pb_ambient];
    s.L = c.color[pb_luminosity];
    s.X = c.color[pb_extra_lighting];
    s.Tr = c.color[pb_translucency];
    s.F = c.color[pb_fluorescence];
    s.glossiness = c.value[pb_glossiness];
    s.specularLevel = c.value[pb_specular_level];
    s.ior = c.value[pb_ior];
    s.fb = c.value[pb_fluorescence_bias];
    s.exponent = c.phongExp;
}

// Shared by the shadow answer and EvalSlots, so a map changes shadow and surface alike. With the
// colour flag off only the red channel of T feeds the map, and the result is grey.
void MapTransparency(RayMtl& mtl, ShadeContext& sc, Color& T) {
    RayMapSlot* slot = ActiveSlot(mtl, sc, slot_transparency);
    if (!slot) return;
    if (mtl.cache.flag[pb_transparency_color_on])
        slot->BlendColor(sc, T);
    else
        T = Grey(slot->BlendMono(sc, T.r));
}

// BeginSample has already set out.t to black, so returning early means a fully opaque shadow.
// Otherwise what is reflected does not pass through: T = 0.8 and R = 0.25 give 0.8 x 0.75 = 0.6.
void AnswerShadow(RayMtl& mtl, ShadeContext& sc, RaySample& s) {
    MapTransparency(mtl, sc, s.T);
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_reflect)) slot->BlendColor(sc, s.R);
    if (IsBlack(s.T) || IsWhite(s.R)) return;
    sc.out.t = s.T * (Color(1.0f, 1.0f, 1.0f) - s.R);
}

// The new normal goes into both N and the context, so later slots and the reflection and
// refraction vectors follow the bump. Returning true tells the caller that the context's normal
// has changed.
bool ApplyBump(RayMtl& mtl, ShadeContext& sc, Point3& N) {
    RayMapSlot* slot = ActiveSlot(mtl, sc, slot_bump);
    if (!slot) return false;
    Point3 d = slot->PerturbNormal(sc);
    if (sc.backFace) d = -d;
    N = FNormalize(N + d);
    sc.SetNormal(N);
    return true;
}

void EvalSlots(RayMtl& mtl, ShadeContext& sc, RaySample& s, bool engine) {
    const RayMtlCache& c = mtl.cache;
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_ior)) {
        float m = slot->BlendMono(sc, 0.0f);
        // The map moves the index between 1 and the material's own value, on whichever side of 1
        // that lies. With m = 0.5, an index of 1.5 gets the target 1.25 and an index of 0.8 gets
        // 0.9.
        float target = s.ior >= 1.0f ? m * (s.ior - 1.0f) + 1.0f : 1.0f - m * (1.0f - s.ior);
        s.ior += slot->GetAmount(sc.CurTime()) * (target - s.ior);
    }
    sc.SetIOR(s.ior);
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_diffuse)) slot->BlendColor(sc, s.D);
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_diffusion)) s.g = slot->BlendMono(sc, s.g);
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_reflect)) {
        switch (c.flag[pb_reflect_color_on]) {
        case 0:
            s.R = Grey(slot->BlendMono(sc, s.R.r));
            break;
        case 2: // the amount scales the map and then mixes it in
            // The map multiplies the Fresnel value instead of replacing it: R = 0.4, a scaled map
            // of 0.5 and an amount of 0.5 give 0.4 + (0.2 - 0.4) x 0.5 = 0.3.
            s.R = s.R + (s.R * slot->EvalColorScaled(sc) - s.R) * slot->amount;
            break;
        default:
            slot->BlendColor(sc, s.R);
            break;
        }
    }
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_translucency)) slot->BlendColor(sc, s.Tr);
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_extra_lighting)) {
        // On the engine path this map is looked up along the normal, not the eye's direction, so
        // the view is swapped just for the call.
        if (engine) {
            Point3 V = sc.V();
            sc.SetView(sc.Normal());
            slot->BlendColor(sc, s.X);
            sc.SetView(V);
        } else {
            slot->BlendColor(sc, s.X);
        }
    }
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_fluorescence)) slot->BlendColor(sc, s.F);
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_ambient)) {
        if (c.flag[pb_ambient_color_on])
            slot->BlendColor(sc, s.A);
        else
            s.A = Grey(slot->BlendMono(sc, s.A.r));
    }
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_spec_level))
        s.specularLevel = slot->BlendMono(sc, s.specularLevel);
    auto glossiness = [&] {
        if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_glossiness)) {
            s.glossiness = slot->BlendMono(sc, s.glossiness);
            // The exponent is derived from glossiness and must follow it: 0.5 gives 2^5 = 32.
            // Without this the Phong and Blinn highlights would keep the unmapped width.
            s.exponent = std::pow(2.0f, 10.0f * s.glossiness);
        }
    };
    auto specularColor = [&] {
        if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_spec_color)) slot->BlendColor(sc, s.S);
    };
    // The two slots write separate fields; just their evaluation order differs between the paths.
    if (engine) {
        specularColor();
        glossiness();
    } else {
        glossiness();
        specularColor();
    }
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_luminosity)) {
        if (c.flag[pb_luminosity_color_on])
            slot->BlendColor(sc, s.L);
        else
            s.L = Grey(slot->BlendMono(sc, s.L.r));
    }
    MapTransparency(mtl, sc, s.T);
}

// Call this after the bump and the slots, since it copies their results. The light sums start
// black because the models only add to them.
void FillIllumParams(RayMtl& mtl, const RaySample& s, RayIllumParams& p) {
    p.specularLevel = s.specularLevel;
    p.exponent = s.exponent;
    p.glossiness = s.glossiness;
    p.soften = mtl.cache.value[pb_soften];
    // The cached colour: the Diffuse map does not reach the metal's reflectance.
    p.baseColor = mtl.cache.color[pb_diffuse];
    p.normal = s.N;
    p.view = s.V;
    p.lightBias = s.g;
    p.diffuseLight.Black();
    p.specularLight.Black();
    p.totalLight.Black();
}

// The slot's own map wins; with the lock on, the reflection environment stands in. nullptr leaves
// the choice of a fallback to the caller.
Texmap* RefractionMap(RayMtl& mtl, ShadeContext& sc) {
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_trans_env)) return slot->map;
    if (mtl.GetEnvLock())
        if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_environment)) return slot->map;
    return nullptr;
}

Color MapEnvironment(ShadeContext& sc, Texmap* map, Point3 dir) {
    // Such a map bends the view itself, so dir is not used for it.
    if (map->HandleOwnViewPerturb()) return Color(map->EvalColor(sc));
    return Color(sc.EvalEnvironMap(map, dir));
}

// The material's own map comes first, then the scene's environment map, then the global
// environment asked with a ray from the point. Without a global context the reflection is black.
Color RenderReflection(RayMtl& mtl, ShadeContext& sc) {
    if (RayMapSlot* slot = ActiveSlot(mtl, sc, slot_environment))
        return Color(sc.EvalEnvironMap(slot->map, sc.ReflectVector()));
    RenderGlobalContext* gc = sc.globContext;
    if (!gc) return Color(0.0f, 0.0f, 0.0f);
    if (gc->envMap) return Color(sc.EvalEnvironMap(gc->envMap, sc.ReflectVector()));
    Ray ray{sc.P(), sc.ReflectVector()};
    return Color(gc->EvalGlobalEnvironMap(sc, ray, FALSE));
}

// A bias curve on the brightest channel: fb = 0.5 gives exponent 1 and leaves it alone, while fb =
// 0.25 gives exponent 2 and turns 0.5 into 0.25. The floor of 0.01 keeps the logarithm finite, and
// clamping top at 0 keeps a negative base out of pow.
float FluorescenceTarget(const Color& Y, float fb) {
    float top = std::max(MaxComponent(Y), 0.0f);
    return std::pow(top, std::log(std::max(fb, 0.01f)) / std::log(0.5f));
}

void GreySelfIllum(RayMtl& mtl, const RaySample& s, Color& Y) {
    if (mtl.cache.flag[pb_luminosity_color_on]) return;
    float v = s.L.r;
    if (v >= 1.0f)
        Y.White();
    else if (v > 0.0f)
        Y = Y * (1.0f - v) + v;
}

// Each layer is mixed over the result of the one before, so the order matters: fluorescence,
// coloured luminosity, refraction, then reflection on top.
Color ComposeTail(RayMtl& mtl, const RaySample& s, Color Q, float phi) {
    const RayMtlCache& c = mtl.cache;
    // A black fluorescence moves nothing (and phi x 0 must not become a NaN).
    if (!IsBlack(s.F)) Q = Q + s.F * (Grey(phi) - Q);
    if (c.flag[pb_luminosity_color_on]) Q = Q + s.L * (Color(1.0f, 1.0f, 1.0f) - Q);
    Q = Q + s.T * (s.Renv - Q);
    // Below 0.5 the diffusion value fades the reflection, so 0.25 halves it; at 0.5 the factor
    // reaches 1 without a jump.
    Color R = s.g < 0.5f ? s.R * (2.0f * s.g) : s.R;
    Color E = s.Eref;
    float gainValue = c.value[pb_reflection_gain];
    if (gainValue != 0.5f) E = Color(gain(E.r, gainValue), gain(E.g, gainValue), gain(E.b, gainValue));
    // Type 1 adds the reflection, the others mix it in. With Q = 0.5, R = 0.4 and E = 1 that is
    // 0.9 against 0.7.
    if (c.flag[pb_reflection_type] == 1) return Q + R * E;
    return Q + R * (E - Q);
}

// The bump runs first and the slots second, because the tests and direction vectors below work on
// the mapped sample and the bumped normal.
void RayMtl::EvalHostMaps(ShadeContext& sc, RaySample& s, RayIllumParams& params) {
    if (ApplyBump(*this, sc, s.N)) s.normalChanged = true;
    EvalSlots(*this, sc, s, false);
    bool editor = sc.InMtlEditor() != FALSE;
    if (RefractionShows(s)) {
        if (Texmap* map = RefractionMap(*this, sc))
            s.Renv = MapEnvironment(sc, map, sc.RefractVector(s.ior));
        else if (editor)
            s.Renv = CubeAlong(*this, sc, kRefractionCubes, sc.RefractVector(s.ior));
    }
    if (ReflectionShows(s)) {
        RayMapSlot* slot = ActiveSlot(*this, sc, slot_environment);
        if (editor && !slot)
            s.Eref = CubeAlong(*this, sc, kReflectionCubes, sc.ReflectVector());
        else
            s.Eref = RenderReflection(*this, sc);
    }
    FillIllumParams(*this, s, params);
}

void RayMtl::Shade(ShadeContext& sc) {
    if (sc.ClassID() == GetOstrelSContextClassID()) {
        auto& engine = static_cast<OstrelSContext&>(sc);
        if (engine.normalPass == 1) {
            Point3 saved = sc.Normal();
            OsEvalBump(engine);
            Point3 N = sc.Normal();
            // Packs components from -1 to 1 into colours from 0 to 1: the normal (0, 0, 1) becomes
            // (0.5, 0.5, 1).
            sc.out.c = Color((N.x + 1.0f) * 0.5f, (N.y + 1.0f) * 0.5f, (N.z + 1.0f) * 0.5f);
            sc.SetNormal(saved);
        } else if (engine.photonPass) {
            engine.photonFlags |= OsPhotonShade(engine.photonPacket);
            engine.photonShaded = 1;
        } else {
            OsEvalBRDF(engine);
        }
        return;
    }
    RaySample s;
    BeginSample(*this, sc, s);
    if (sc.mode == SCMODE_SHADOW) {
        AnswerShadow(*this, sc, s);
        return;
    }
    RayIllumParams p;
    EvalHostMaps(sc, s, p);
    // The metal model has already tinted its highlight with the base colour, so the specular
    // colour and its map must not tint it again. This has to come after the slots.
    if (shadingType == SHADE_METAL) s.S.White();
    shader->Illum(sc, p);
    Color Y = s.A * sc.ambientLight + p.diffuseLight + s.X;
    // Light counted in the total but not in Y shines through, less so where Y is bright: Tr = 0.5,
    // total 0.9 and Y = 0.4 give 0.5 x 0.5 x 0.6 = 0.15.
    Color translucent = s.Tr * (p.totalLight - Y) * (Color(1.0f, 1.0f, 1.0f) - Y);
    // Taken before grey self-illumination raises Y, so fluorescence responds to the received light
    // alone.
    float phi = FluorescenceTarget(Y, s.fb);
    GreySelfIllum(*this, s, Y);
    Color Q = ComposeTail(*this, s, s.D * Y + translucent, phi);
    // The highlight fills just the room left below white: Q = 0.7 and a highlight of 0.5 give
    // 0.85. The clamp stops a Q above 1 from turning the highlight negative.
    Color room(std::max(0.0f, 1.0f - Q.r), std::max(0.0f, 1.0f - Q.g), std::max(0.0f, 1.0f - Q.b));
    sc.out.c = Q + room * s.S * p.specularLight;
    if (s.normalChanged) sc.SetNormal(s.entryNormal);
}
