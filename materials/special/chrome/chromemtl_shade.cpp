// The chrome material's shading: the entry for every context with the photon hit and the host's
// path, the renderer path, the photon path and the answers of the engine's shading interface.
// Everything here reads the cache and the clients and writes only the context, the packet and
// the stack.
#include "chromemtl.h"

#include "materials/basic/shared/cube_records.h"
#include "materials/special/glass/shared/surface.h"

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);
// The engine's photon and global-illumination rays begin above this class.
constexpr int kLastSurfaceRayClass = 5;

// faceted takes the geometric normal; the bump then bends n0 on the renderer's path (the normal
// from before) and the faceted normal on the others.
void BendNormal(const ChromeParams& p, ShadeContext& sc, const Point3* n0) {
    if (p.facetedOn) sc.SetNormal(sc.GNormal());
    if (const CachedMap& bump = p.maps[sub_bump]; bump.active)
        sc.SetNormal(Normalize((n0 ? *n0 : sc.Normal()) + BumpPerturbation(bump, sc)));
}

} // namespace

void ChromeMtl::Shade(ShadeContext& sc) {
    if (sc.ClassID() != GetOstrelSContextClassID()) {
        ShadeHost(sc);
        return;
    }
    auto& os = static_cast<OstrelSContext&>(sc);
    if (os.photonPass)
        ShadePhotonHit(os);
    else
        OsEvalBRDF(os);
}

// The photon is shaded and its flags handed on first; only then, unless the engine wants the
// flags alone, the photon's colours become the output.
void ChromeMtl::ShadePhotonHit(OstrelSContext& sc) {
    OtPhotonShadePacket& packet = sc.photonPacket;
    if (packet.result) packet.result->color = sc.photonColor;
    sc.photonFlags |= OsPhotonShade(packet);
    sc.photonShaded = 1;
    if (sc.photonFlagsOnly) return;
    sc.out.c = sc.photonReflectColor;
    if (packet.result) sc.photonColor2 = packet.result->color2;
    if (packet.clearOutput) sc.out.t = kBlack;
}

// The host's renderers trace no rays: the reflection is the environment map, the editor's cube or
// the scene's environment, filtered and blended, with the scanline highlight.
void ChromeMtl::ShadeHost(ShadeContext& sc) {
    const ChromeParams& p = params;
    const Point3 n0 = p.normalNeeded ? sc.Normal() : Point3(0.0f, 0.0f, 0.0f);
    BendNormal(p, sc, nullptr);
    const Color F = MappedColor(p.maps[sub_filter], sc, p.filterColor);

    Color reflected;
    const CachedMap& env = p.maps[sub_environment];
    if (env.active) {
        AColor e = sc.EvalEnvironMap(env.map, sc.ReflectVector());
        reflected = Color(e.r, e.g, e.b);
    } else if (sc.InMtlEditor()) {
        const Point3 v0 = sc.V();
        sc.SetView(sc.ReflectVector());
        LookupCubeMap(reflected, sc, reflectCubes);
        sc.SetView(v0);
    } else if (sc.globContext) {
        Ray ray{sc.P(), sc.ReflectVector()};
        AColor e = sc.globContext->EvalGlobalEnvironMap(sc, ray, TRUE);
        reflected = Color(e.r, e.g, e.b);
    }
    sc.out.c = reflected * F;
    if (p.environmentBlend) sc.out.c = sc.out.c * env.amount + p.environmentColor * (1.0f - env.amount);

    if (p.highlight.type == kHighlightPhong)
        ScreenAddHighlight(sc.out.c, ScanlinePhongHighlight(p.highlight, sc));
    else if (p.highlight.type == kHighlightBlinn)
        ScreenAddHighlight(sc.out.c, ScanlineBlinnHighlight(p.highlight, sc));
    if (p.normalNeeded) sc.SetNormal(n0);
}

void ChromeMtl::AddHighlight(OstrelSContext& sc) const {
    const ChromeParams& p = params;
    if (p.highlight.type == kHighlightPhong)
        ScreenAddHighlight(sc.out.c, PhongHighlight(p.highlight, lumaClient, sc));
    else if (p.highlight.type == kHighlightBlinn)
        ScreenAddHighlight(sc.out.c, BlinnHighlight(p.highlight, lumaClient, sc));
}

void ChromeMtl::OsEvalBRDF(OstrelSContext& sc) {
    const ChromeParams& p = params;
    // Without caustics the engine's photon and global-illumination rays see a black mirror with
    // its highlight.
    if (sc.rayClass > kLastSurfaceRayClass && noCaustics) {
        sc.out.c = kBlack;
        AddHighlight(sc);
        return;
    }
    // Chrome lets no shadow ray through.
    if (sc.mode == SCMODE_SHADOW) {
        sc.out.t = kBlack;
        return;
    }
    const Point3 n0 = p.normalNeeded ? sc.Normal() : Point3(0.0f, 0.0f, 0.0f);
    BendNormal(p, sc, &n0);

    const CachedMap& filter = p.maps[sub_filter];
    Color F = p.filterColor;
    if (filter.active) {
        AColor m = filter.map->EvalColor(sc);
        F = Color(m.r, m.g, m.b) * filter.amount + p.filterConstant;
    }
    // The weight the engine gets is the unmapped filter's mean.
    const float w = (p.filterColor.r + p.filterColor.g + p.filterColor.b) / 3.0f;
    sc.out.c = TraceReflection(sc, w) * F;
    sc.out.t = kBlack;

    AddHighlight(sc);
    if (p.normalNeeded) sc.SetNormal(n0);
}

// A client the engine did not give (or took back) traces black instead of failing the render.
Color ChromeMtl::TraceReflection(OstrelSContext& sc, float w) const {
    const ChromeParams& p = params;
    OstrelRayClient* c = reflectClient;
    if (!c) return kBlack;
    const CachedMap& gloss = p.maps[sub_gloss];
    if (p.glossOn && gloss.active)
        return c->TraceGlossyReflectionMap(sc, w, MappedGlossiness(gloss, sc, p.glossiness, p.glossConstant));
    if (p.glossOn) return c->TraceGlossyReflection(sc, w);
    return c->TraceReflection(sc, w, 0);
}

ULONG ChromeMtl::OsPhotonShade(OtPhotonShadePacket& packet) {
    // Without a photon shader (the engine made none) or a context the photon ends here.
    if (!photonShader || !packet.sc) return PHOTON_ABSORBED;
    if (photonShader->PhotonAbsorbed(packet)) return PHOTON_ABSORBED;
    const ChromeParams& p = params;
    OstrelSContext& sc = *packet.sc;
    // The photon path leaves the bent normal to the photon shader.
    BendNormal(p, sc, nullptr);

    OtPhotonSurface& s = packet.surface;
    if (p.glossOn) {
        const CachedMap& gloss = p.maps[sub_gloss];
        s.reflectGloss =
            gloss.active ? MappedGlossiness(gloss, sc, p.glossiness, p.glossConstant) : p.glossiness;
    }
    s.reflectFilter = MappedColor(p.maps[sub_filter], sc, p.filterColor);
    return photonShader->PhotonShade(packet);
}

void ChromeMtl::ReflectiveCoefficient(Color& out, OstrelSContext&) { out = params.filterColor; }

// One answer for the diffuse and the specular part: chrome has neither.
void ChromeMtl::OsEvalDiffuse(OstrelSContext& sc) { sc.out.c = kBlack; }

void ChromeMtl::OsEvalSpecular(OstrelSContext& sc) { sc.out.c = kBlack; }

void ChromeMtl::OsQuickShade(OstrelSContext& sc) {
    sc.out.c = kBlack;
    sc.out.t = kBlack;
}
