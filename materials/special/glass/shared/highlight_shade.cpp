// The highlight's shading: the inputs a sample blends from the cache and its maps, the Phong and
// Blinn lobes over the engine's and the host's lights, and the screen composition.
#include "materials/special/glass/shared/highlight.h"

#include <algorithm>
#include <cmath>

namespace {

// Blends towards a map's value by the map's amount: v + (map - v) x amount.
Color MapColor(const CachedMap& m, ShadeContext& sc, const Color& v) {
    if (!m.active) return v;
    AColor c = m.map->EvalColor(sc);
    return v + (Color(c.r, c.g, c.b) - v) * m.amount;
}
float MapMono(const CachedMap& m, ShadeContext& sc, float v) {
    return m.active ? v + (m.map->EvalMono(sc) - v) * m.amount : v;
}

// The lobe's inputs at the sample.
struct Lobe {
    Color K; // colour
    float L; // level
    float E; // exponent
};

Lobe ReadLobe(const HighlightCache& h, ShadeContext& sc, bool blinn) {
    Lobe lobe;
    lobe.K = MapColor(h.maps[kSpecColorMap], sc, h.specular);
    lobe.L = MapMono(h.maps[kSpecLevelMap], sc, h.level);
    float G = MapMono(h.maps[kGlossinessMap], sc, h.glossiness);
    // E = 2^(10 G) for Phong, 4 x 2^(10 G) for Blinn.
    lobe.E = float(std::pow(2.0, 10.0 * double(G)));
    if (blinn) lobe.E *= 4.0f;
    return lobe;
}

// Soften: below the soften amount s the lobe fades with the diffuse coefficient d,
// x' = x e (2 - e) with e = d / s; a negative coefficient fades it out entirely.
float Soften(float x, float s, float d) {
    if (s == 0.0f || !(s > d)) return x;
    float e = std::max(d / s, 0.0f);
    return x * e * (2.0f - e);
}

// x^E for the lobe; x is above 0.
float Power(float x, float E) { return float(std::pow(double(x), double(E))); }

// One light's Phong term x^E, or false when the light adds nothing.
template <class Light>
bool PhongTerm(Light& light, ShadeContext& sc, Point3 N, const Point3& R, float s, float E, Color& c,
               float& term) {
    Point3 L;
    float dotNL, d;
    if (!light.Illuminate(sc, N, c, L, dotNL, d)) return false;
    float x = R % L;
    if (!(x > 0.0f)) return false;
    term = Power(Soften(x, s, d), E);
    return true;
}

// One light's Blinn term (N.H)^E with H = normalize(L - V); engine lights also need N.L above 0.
template <class Light>
bool BlinnTerm(Light& light, ShadeContext& sc, Point3 N, float E, bool needLit, Color& c, float& term) {
    Point3 L;
    float dotNL, d;
    if (!light.Illuminate(sc, N, c, L, dotNL, d)) return false;
    if (needLit && !(dotNL > 0.0f)) return false;
    float x = N % Normalize(L - sc.V());
    if (!(x > 0.0f)) return false;
    term = Power(x, E);
    return true;
}

// The engine's light entry i when it takes part in highlights.
OstrelLightEntry* HighlightEntry(OstrelSContext& sc, int i) {
    OstrelLightEntry* e = sc.lightList ? sc.lightList->Entry(i) : nullptr;
    if (!e || (e->Flags() & OSLIGHT_SKIP) || !(e->Flags() & OSLIGHT_HIGHLIGHTS)) return nullptr;
    return e;
}

// The lighting client's area-light specular for the lobe (model 0 Phong, 1 Blinn).
Color AreaSpecular(OstrelLumaClient* luma, OstrelSContext& sc, int model, float E) {
    OstrelSpecularQuery q;
    q.kind = 4;
    q.model = model;
    q.exponent = E;
    q.zero16 = 0;
    for (int j = 0; j < 3; ++j)
        q.in[j] = q.result[j] = q.out2[j] = 0.0f;
    luma->GatherSpecular(sc, q);
    return Color(q.result[0], q.result[1], q.result[2]);
}

Color EngineHighlight(const HighlightCache& h, OstrelLumaClient* luma, OstrelSContext& sc, bool blinn) {
    const Lobe lobe = ReadLobe(h, sc, blinn);
    const Point3 N = sc.Normal(), R = sc.ReflectVector();
    Color S(0.0f, 0.0f, 0.0f), c;
    float term = 0.0f;
    for (int i = 0; i < sc.nLights; ++i) {
        OstrelLightEntry* e = HighlightEntry(sc, i);
        if (!e) continue;
        bool lit = blinn ? BlinnTerm(*e, sc, N, lobe.E, true, c, term)
                         : PhongTerm(*e, sc, N, R, h.soften, lobe.E, c, term);
        if (lit) S += c * (term * lobe.L * sc.specularLightScale);
    }
    if (sc.areaLights && luma) S += AreaSpecular(luma, sc, blinn ? 1 : 0, lobe.E) * lobe.L;
    return S * lobe.K;
}

Color HostHighlight(const HighlightCache& h, ShadeContext& sc, bool blinn) {
    const Lobe lobe = ReadLobe(h, sc, blinn);
    const Point3 N = sc.Normal(), R = sc.ReflectVector();
    Color S(0.0f, 0.0f, 0.0f), c;
    float term = 0.0f;
    for (int i = 0; i < sc.nLights; ++i) {
        LightDesc* light = sc.Light(i);
        if (!light || !light->affectSpecular) continue;
        bool lit = blinn ? BlinnTerm(*light, sc, N, lobe.E, false, c, term)
                         : PhongTerm(*light, sc, N, R, h.soften, lobe.E, c, term);
        if (lit) S += c * (term * lobe.L);
    }
    return S * lobe.K;
}

} // namespace

Color PhongHighlight(const HighlightCache& cache, OstrelLumaClient* luma, OstrelSContext& sc) {
    return EngineHighlight(cache, luma, sc, false);
}

Color BlinnHighlight(const HighlightCache& cache, OstrelLumaClient* luma, OstrelSContext& sc) {
    return EngineHighlight(cache, luma, sc, true);
}

Color ScanlinePhongHighlight(const HighlightCache& cache, ShadeContext& sc) {
    return HostHighlight(cache, sc, false);
}

Color ScanlineBlinnHighlight(const HighlightCache& cache, ShadeContext& sc) {
    return HostHighlight(cache, sc, true);
}

void ScreenAddHighlight(Color& c, const Color& h) {
    c.r += h.r * std::max(0.0f, 1.0f - c.r);
    c.g += h.g * std::max(0.0f, 1.0f - c.g);
    c.b += h.b * std::max(0.0f, 1.0f - c.b);
}
