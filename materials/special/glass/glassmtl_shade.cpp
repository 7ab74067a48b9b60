// The glass material's shading: the entry for every context, the renderer path with its
// refraction and Fresnel-weighted reflection, the shadow rays with absorption inside the medium,
// the photon path and the answers of the engine's shading interface. Everything here reads the
// cache and the clients and writes only the context, the packet and the stack.
#include "glassmtl.h"

#include <algorithm>
#include <cmath>
#include "materials/special/glass/shared/surface.h"

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);
// What the engine may expect the glass to reflect and to let through.
const Color kCoefficient(0.6f, 0.6f, 0.65f);
// The engine's photon and global-illumination rays.
constexpr int kFirstPhotonRayClass = 5;
// The refraction trace's fixed weight and reach.
constexpr float kRefractWeight = 1.0f;
constexpr float kRefractReach = 1e30f;

float Clamp01(float f) { return std::min(std::max(f, 0.0f), 1.0f); }

} // namespace

// Blend (compositor 0): the reflection covers the refraction by its filter, which is clamped for
// the reflection too. Additive (1, and 2 as a script may set): both add up.
Color RefractionUnderReflection(const Color& refraction, Color& R, int compositor) {
    if (compositor != 0) return refraction;
    R.ClampMinMax();
    return refraction * (Color(1.0f, 1.0f, 1.0f) - R);
}

void GlassMtl::Shade(ShadeContext& sc) {
    if (sc.ClassID() == GetOstrelSContextClassID()) {
        auto& os = static_cast<OstrelSContext&>(sc);
        if (os.shadeSkip) return;
        if (!os.photonPass) {
            OsEvalBRDF(os);
            return;
        }
        ShadePhotonHit(os);
        return;
    }
    // The host's renderers trace no rays: only its material editor gets the cube-map picture.
    if (sc.InMtlEditor()) EditorShade(sc);
}

void GlassMtl::ShadePhotonHit(OstrelSContext& sc) {
    OtPhotonShadePacket& packet = sc.photonPacket;
    if (packet.result) packet.result->color = sc.photonColor;
    const ULONG answer = OsPhotonShade(packet);
    sc.photonFlags |= answer;
    sc.photonShaded = 1;
    if (sc.photonFlagsOnly) return;
    if (answer & PHOTON_REFLECTED)
        sc.out.c = sc.photonReflectColor;
    else if (packet.clearOutput)
        sc.out.c = kBlack;
    if (answer & PHOTON_REFRACTED)
        sc.out.t = sc.photonTransmitColor;
    else if (packet.clearOutput)
        sc.out.t = kBlack;
}

// faceted takes the geometric normal; the bump then bends n0, the normal from before.
void GlassMtl::BendNormal(ShadeContext& sc, const Point3& n0) const {
    BendShadingNormal(sc, n0, params.facetedOn, params.maps[sub_bump]);
}

void GlassMtl::OsEvalBRDF(OstrelSContext& sc) {
    const GlassParams& p = params;
    if (sc.rayClass >= kFirstPhotonRayClass && noCaustics) {
        sc.out.c = kBlack;
        sc.out.t = kBlack;
        return;
    }
    const float savedIOR = sc.GetIOR();
    const Point3 n0 = p.normalNeeded ? sc.Normal() : Point3(0.0f, 0.0f, 0.0f);
    if (p.normalNeeded) BendNormal(sc, n0);

    const float r = MappedIOR(p.maps[sub_refl_ior], sc, p.reflectIOR);
    if (sc.mode == SCMODE_SHADOW) {
        ShadowShade(sc, r);
        if (p.normalNeeded) sc.SetNormal(n0);
        return;
    }

    // The IOR map sees the unmapped index on the context while it is evaluated.
    float i = p.refractIOR;
    if (const CachedMap& m = p.maps[sub_refr_ior]; m.active) {
        sc.SetIOR(i);
        i = BlendIOR(i, m.map->EvalMono(sc), m.amount);
        sc.SetIOR(savedIOR);
    }
    sc.SetIOR(i);

    const Color F = MappedColor(p.maps[sub_refr_filter], sc, p.refrFilterColor);
    Color A = MappedColor(p.maps[sub_refr_absorb], sc, p.refrAbsorptionColor);
    Color R = MappedColor(p.maps[sub_refl_filter], sc, p.reflFilterColor);

    float w = 0.0f;
    if (!sc.backFace) {
        if (p.reflFresnelOn) {
            const float f = Clamp01(fresnel(sc, r));
            R *= f;
            w = f;
        } else {
            w = Intens(R);
        }
    }

    const Color T = TraceRefraction(sc, i, A);
    Color Q;
    if (p.reflOn && !sc.backFace) {
        Q = RefractionUnderReflection(T * F, R, p.reflectionCompositor);
        Q += TraceReflection(sc, w) * R;
    } else {
        Q = T * F;
    }
    sc.out.c = Q;

    if (p.highlight.type == kHighlightPhong)
        ScreenAddHighlight(sc.out.c, PhongHighlight(p.highlight, lumaClient, sc));
    else if (p.highlight.type == kHighlightBlinn)
        ScreenAddHighlight(sc.out.c, BlinnHighlight(p.highlight, lumaClient, sc));

    sc.out.t = p.opaqueAlpha ? kBlack : F;
    sc.SetIOR(savedIOR);
    if (p.normalNeeded) sc.SetNormal(n0);
}

// A client the engine did not give (or took back) traces black instead of failing the render.
Color GlassMtl::TraceRefraction(OstrelSContext& sc, float i, Color& A) const {
    const GlassParams& p = params;
    OstrelRayClient* c = refractClient;
    if (!c) return kBlack;
    const CachedMap& gloss = p.maps[sub_refr_gloss];
    if (!p.refrGlossOn)
        return p.refrDisperseOn ? c->TraceDispersedRefraction(sc, i, kRefractWeight, &A)
                                : c->TraceRefraction(sc, i, kRefractWeight, &A, kRefractReach);
    if (!gloss.active)
        return p.refrDisperseOn ? c->TraceDispersedGlossyRefraction(sc, i, kRefractWeight, &A)
                                : c->TraceGlossyRefraction(sc, i, kRefractWeight, &A);
    const float g = MappedGlossiness(gloss, sc, p.refrGlossiness, p.refrGlossConstant);
    return p.refrDisperseOn ? c->TraceDispersedGlossyRefractionMap(sc, i, kRefractWeight, g, &A)
                            : c->TraceGlossyRefractionMap(sc, i, kRefractWeight, g, &A);
}

Color GlassMtl::TraceReflection(OstrelSContext& sc, float w) const {
    const GlassParams& p = params;
    OstrelRayClient* c = reflectClient;
    if (!c) return kBlack;
    const CachedMap& gloss = p.maps[sub_refl_gloss];
    if (p.reflGlossOn && gloss.active)
        return c->TraceGlossyReflectionMap(
            sc, w, MappedGlossiness(gloss, sc, p.reflGlossiness, p.reflGlossConstant));
    if (p.reflGlossOn) return c->TraceGlossyReflection(sc, w);
    return c->TraceReflection(sc, w, 1);
}

// A shadow ray is let through by the refraction filter less what the surface reflects, and
// absorbed on its way out of the glass.
void GlassMtl::ShadowShade(OstrelSContext& sc, float r) const {
    const GlassParams& p = params;
    sc.out.t = kBlack;
    Color transmission = p.refrFilterColor;
    if (p.reflOn) {
        Color R = MappedColor(p.maps[sub_refl_filter], sc, p.reflFilterColor);
        if (p.reflFresnelOn) R *= Clamp01(fresnel(sc, r));
        R.ClampMinMax();
        transmission = p.refrFilterColor * (kWhite - R);
    }
    sc.out.t = transmission;
    if (p.refrAbsorptionOn && sc.backFace && sc.isect) {
        const Color A = MappedColor(p.maps[sub_refr_absorb], sc, p.refrAbsorptionColor);
        const float d = sc.isect->dist - sc.rayStartDist;
        if (d > p.refrAbsorptionStart) ApplyAbsorption(d - p.refrAbsorptionStart, A, sc.out.t, sc.out.t);
    }
}

// Per channel out = (a + (1 - a) A) in, with a what is left after x past the start: linear
// a = (1 - x / (e - s))^k up to the end and 0 beyond, exponential a = exp(-x k), or the curve at
// 1 - x / (e - s). An end at the start absorbs everything beyond it without dividing by zero.
void GlassMtl::ApplyAbsorption(float x, const Color& A, const Color& in, Color& out) const {
    const GlassParams& p = params;
    const float s = p.refrAbsorptionStart, e = p.refrAbsorptionEnd;
    const float d = x + s;
    const float k[3] = {p.refrAbsorptivityRed, p.refrAbsorptivityGreen, p.refrAbsorptivityBlue};
    float a[3];
    switch (p.refrAbsorptionType) {
    case kAbsorbLinear:
        for (int j = 0; j < 3; ++j)
            a[j] = d > e ? 0.0f : float(std::pow(double(1.0f - x / (e - s)), double(k[j])));
        break;
    case kAbsorbExponential:
        for (int j = 0; j < 3; ++j)
            a[j] = float(std::exp(-double(x) * double(k[j])));
        break;
    case kAbsorbCurve: {
        ICurveCtl* curves = dynamic_cast<ICurveCtl*>(mapRefs[kAbsorptivityCurveRef]);
        if (!curves) return;
        const float pos = d <= e ? 1.0f - x / (e - s) : 0.0f;
        for (int j = 0; j < 3; ++j) {
            Interval valid = FOREVER;
            ICurve* curve = curves->GetControlCurve(j);
            a[j] = curve ? curve->GetValue(0, pos, valid) : 1.0f;
        }
        break;
    }
    default:
        return;
    }
    const Color absorbed = in;
    for (int j = 0; j < 3; ++j)
        out[j] = (a[j] + (1.0f - a[j]) * A[j]) * absorbed[j];
}

ULONG GlassMtl::OsPhotonShade(OtPhotonShadePacket& packet) {
    // Without a photon shader (the engine made none) or a context the photon ends here.
    if (!photonShader || !packet.sc) return PHOTON_ABSORBED;
    if (photonShader->PhotonAbsorbed(packet)) return PHOTON_ABSORBED;
    const GlassParams& p = params;
    OstrelSContext& sc = *packet.sc;
    if (p.normalNeeded) BendNormal(sc, sc.Normal());

    OtPhotonSurface& s = packet.surface;
    s.switchField = 0;
    s.refractFilter = MappedColor(p.maps[sub_refr_filter], sc, p.refrFilterColor);
    s.absorption =
        sc.backFace ? MappedColor(p.maps[sub_refr_absorb], sc, p.refrAbsorptionColor) : p.refrAbsorptionColor;
    s.reflectIOR = MappedIOR(p.maps[sub_refl_ior], sc, p.reflectIOR);
    s.reflectFilter = MappedColor(p.maps[sub_refl_filter], sc, p.reflFilterColor);
    if (p.reflGlossOn) {
        const CachedMap& gloss = p.maps[sub_refl_gloss];
        s.reflectGloss = gloss.active ? MappedGlossiness(gloss, sc, p.reflGlossiness, p.reflGlossConstant)
                                      : p.reflGlossiness;
    }
    s.refractIOR = MappedIOR(p.maps[sub_refr_ior], sc, p.refractIOR);
    if (p.refrGlossOn) {
        const CachedMap& gloss = p.maps[sub_refr_gloss];
        s.refractGloss = gloss.active ? MappedGlossiness(gloss, sc, p.refrGlossiness, p.refrGlossConstant)
                                      : p.refrGlossiness;
    }
    s.absorptivity = p.refrAbsorptivityRed;
    return photonShader->PhotonShade(packet);
}

void GlassMtl::ReflectiveCoefficient(Color& out, OstrelSContext&) { out = kCoefficient; }

void GlassMtl::RefractiveCoefficient(Color& out, OstrelSContext&) { out = kCoefficient; }

// One answer for the diffuse and the specular part: the glass has neither.
void GlassMtl::OsEvalDiffuse(OstrelSContext& sc) { sc.out.c = kBlack; }

void GlassMtl::OsEvalSpecular(OstrelSContext& sc) { sc.out.c = kBlack; }

void GlassMtl::OsQuickShade(OstrelSContext& sc) {
    sc.out.c = kBlack;
    sc.out.t = kBlack;
}
