// The glass material in the host's material editor, whose renderer traces no rays: refraction and
// reflection come from the automatic cube maps of the node, built before the editor's render.
#include "glassmtl.h"

#include <algorithm>
#include "materials/special/glass/shared/surface.h"

namespace {

float Clamp01(float f) { return std::min(std::max(f, 0.0f), 1.0f); }

} // namespace

void GlassMtl::SetCubeMapRecord(CubeMapRecord* record, int kind) {
    if (kind == kReflectionCubes || kind == kRefractionCubes) cubeRecords[kind] = record;
}

// Builds the reflection cube, then the refraction cube; a failed reflection build stops there and
// says so.
int GlassMtl::BuildMaps(TimeValue t, RenderMapsContext& rmc) {
    if (!rmc.GetGlobalContext()) return 1;
    if (!RenderCubeFaces(t, rmc, cubeRecords[kReflectionCubes], kReflectionCubes, *this)) return 0;
    return RenderCubeFaces(t, rmc, cubeRecords[kRefractionCubes], kRefractionCubes, *this);
}

// The colour of the cube of kind along direction dir; the view is left as it was.
Color GlassMtl::CubeColor(ShadeContext& sc, const Point3& dir, int kind) const {
    const Point3 view = sc.V();
    sc.SetView(dir);
    Color c;
    LookupCubeMap(c, sc, cubeRecords[kind]);
    sc.SetView(view);
    return c;
}

void GlassMtl::EditorShade(ShadeContext& sc) {
    const GlassParams& p = params;
    const Point3 n0 = p.normalNeeded ? sc.Normal() : Point3(0.0f, 0.0f, 0.0f);
    // Here the bump bends the normal the faceted step left.
    if (p.facetedOn) sc.SetNormal(sc.GNormal());
    if (const CachedMap& bump = p.maps[sub_bump]; bump.active)
        sc.SetNormal(Normalize(sc.Normal() + BumpPerturbation(bump, sc)));

    const float r = MappedIOR(p.maps[sub_refl_ior], sc, p.reflectIOR);
    const float i = MappedIOR(p.maps[sub_refr_ior], sc, p.refractIOR);
    const Color F = MappedColor(p.maps[sub_refr_filter], sc, p.refrFilterColor);
    Color R = MappedColor(p.maps[sub_refl_filter], sc, p.reflFilterColor);
    if (!sc.backFace && p.reflFresnelOn) R *= Clamp01(fresnel(sc, r));

    const Color T = CubeColor(sc, sc.RefractVector(i), kRefractionCubes);
    Color Q;
    if (p.reflOn && !sc.backFace) {
        Q = RefractionUnderReflection(T * F, R, p.reflectionCompositor);
        // The mirror direction of the view the sample came with.
        Q += CubeColor(sc, sc.ReflectVector(), kReflectionCubes) * R;
    } else {
        Q = T * F;
    }
    sc.out.c = Q;
    sc.out.t = Color(0.0f, 0.0f, 0.0f);

    if (p.highlight.type == kHighlightPhong)
        ScreenAddHighlight(sc.out.c, ScanlinePhongHighlight(p.highlight, sc));
    else if (p.highlight.type == kHighlightBlinn)
        ScreenAddHighlight(sc.out.c, ScanlineBlinnHighlight(p.highlight, sc));
    if (p.normalNeeded) sc.SetNormal(n0);
}
