// The shading packet: sample set-up, parameter lookup, the light loop and the ray services.
#include <cmath>
#include "common/mathconst.h"
#include "internal.h"
#include "ostrelcore/shadepacket.h"
#include "support/ioshaderbasemtl.h"

using namespace ostrel_engine;

// What Illum reports for one light. It counts only when Illum returns true, since a rejected light
// may already have overwritten the direction, colour and cosine. Callers hold it locally, so
// trying a light leaves the packet's own L, Cl and NdotL alone.
struct OtShadePacket::LightSample {
    Point3 L;
    Color Cl;
    float dot = 0.0f;
    float diffuseWeight = 1.0f, specularWeight = 1.0f;
};

namespace {

const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);

// The half angle of diffuse() and specular(): every light in front of the surface. In double, as
// the shaders' own light loops pass it.
constexpr double kHemisphereHalfAngle = DegToRad(90.0);

// The constructor's downcast to OstrelSContext rests on this class ID test; any other context is
// used through the ShadeContext interface alone.
bool IsEngine(ShadeContext& sc) { return sc.ClassID() == GetOstrelSContextClassID(); }

} // namespace

OtShadePacket::OtShadePacket() {
    for (int i = 0; i < kRows; ++i) {
        colorValues[i] = kBlack;
        floatValues[i] = 0.0f;
        // -1 marks a parameter without a row, which c() and f() answer with black and 0.
        rowIndex[i] = -1;
    }
}

// Keeps pointers to both arguments, so they must outlive the packet's use of them. The material
// may be null.
OtShadePacket::OtShadePacket(ShadeContext& sc, IOShaderBaseMtl* m) : OtShadePacket() {
    mtl = m;
    hostContext = &sc;
    engineContext = IsEngine(sc) ? static_cast<OstrelSContext*>(&sc) : nullptr;
    Prepare(sc);
}

OtShadePacket::~OtShadePacket() = default;

// Resets the per-sample state from the context. Both context pointers must be set before the call,
// because the indirect light is read through engineContext and not through sc.
void OtShadePacket::Prepare(ShadeContext& sc) {
    P = sc.P();
    N = sc.Normal();
    I = sc.V();
    lightLoopP = P;
    lightCount = sc.nLights;
    shadowPass = sc.mode == SCMODE_SHADOW;
    Ci = kBlack;
    // Full opacity is the starting point: if no shader changes it, EndOtShade writes a
    // transparency of 1 - 1 = 0.
    Oi = kWhite;
    L = Point3(0.0f, 0.0f, 0.0f);
    Cl = kBlack;
    NdotL = NdotLRaw = lightDiffuseWeight = lightSpecularWeight = 0.0f;
    photonPacket = nullptr;
    extraDiffuse = engineContext && engineContext->HaveDiffuseIndirectIllum()
                       ? engineContext->GetDiffuseIndirectIllum()
                       : kBlack;
    absorbColor = kWhite;
    // Without a material Cs, Os and Tx keep their earlier values, while absorption stays white and
    // so leaves colours unchanged.
    if (!mtl) return;
    Cs = mtl->EvalCs(sc);
    Os = mtl->EvalOs(sc);
    Tx = kWhite - Os;
    absorbColor = mtl->GetAbsorptionColor(sc);
    // Added to the indirect light set above, so this must come after that assignment.
    extraDiffuse += mtl->EvalExtraLight(sc);
}

void OtShadePacket::BeginOtShade(OstrelSContext& sc) {
    engineContext = &sc;
    hostContext = &sc;
    Prepare(sc);
}

// Must follow BeginOtShade, whose Prepare clears photonPacket.
void OtShadePacket::BeginOtPhotonShade(OtPhotonShadePacket& photon) { photonPacket = &photon; }

void OtShadePacket::EndOtShade() {
    if (!hostContext) return;
    hostContext->out.c = Ci;
    hostContext->out.t = kWhite - Oi;
}

// Looks up a colour in two steps: rowIndex turns the parameter number into a row, and both tables
// are offset by the current pass. In pass 1, parameter 3 mapped to row 5 reads
// colorValues[kShaderRows + 5]. Bad parameters, passes and rows give black.
Color OtShadePacket::c(int i) {
    if (i < 0 || i >= kShaderRows || (pass != 0 && pass != 1)) return kBlack;
    int row = rowIndex[pass * kShaderRows + i];
    return row >= 0 && row < kShaderRows ? colorValues[pass * kShaderRows + row] : kBlack;
}

float OtShadePacket::f(int i) {
    if (i < 0 || i >= kShaderRows || (pass != 0 && pass != 1)) return 0.0f;
    int row = rowIndex[pass * kShaderRows + i];
    return row >= 0 && row < kShaderRows ? floatValues[pass * kShaderRows + row] : 0.0f;
}

// Evaluates light i at a point for a surface normal and accepts it only inside the cone of
// halfAngle around that normal. An engine context is first moved to the point; a host context
// evaluates at its own.
bool OtShadePacket::Illum(int i, const Point3& at, const Point3& normal, double halfAngle, LightSample& out) {
    if (!hostContext || i < 0 || i >= lightCount) return false;
    ShadeContext& sc = *hostContext;
    Point3 p = at, n = normal;
    if (engineContext) engineContext->SetP(p);
    // An entry of the engine's light list is preferred because it carries diffuse and specular
    // weights. Without one the context's plain light is asked and both weights are 1.
    OstrelLightEntry* entry =
        engineContext && engineContext->lightList ? engineContext->lightList->Entry(i) : nullptr;
    float coef;
    BOOL lit = FALSE;
    if (entry)
        lit = entry->Illuminate(sc, n, out.Cl, out.L, out.dot, coef);
    else if (LightDesc* light = sc.Light(i))
        lit = light->Illuminate(sc, n, out.Cl, out.L, out.dot, coef);
    // The small margin absorbs rounding at the cone's edge. For 90 degrees the double cosine is
    // about 6e-17, not 0, so without the margin a light exactly on the horizon (dot = 0) would be
    // rejected.
    if (!lit || double(out.dot) < std::cos(halfAngle) - 1e-7) return false;
    out.diffuseWeight = entry ? entry->diffuseWeight : 1.0f;
    out.specularWeight = entry ? entry->specularWeight : 1.0f;
    return true;
}

int OtShadePacket::sl_illum(int i, const Point3& at, const Point3& normal, double halfAngle) {
    LightSample s;
    // A light that does not reach the point leaves the record of the last one that did.
    if (!Illum(i, at, normal, halfAngle, s)) return 0;
    L = s.L;
    Cl = s.Cl;
    // The raw cosine keeps its sign, which matters for half angles above 90 degrees; NdotL is the
    // same value held at 0 or above.
    NdotLRaw = s.dot;
    NdotL = s.dot > 0.0f ? s.dot : 0.0f;
    lightDiffuseWeight = s.diffuseWeight;
    lightSpecularWeight = s.specularWeight;
    return 1;
}

Color OtShadePacket::ambient() { return hostContext ? hostContext->ambientLight : kBlack; }

// d = sum of Cl (N.L) w_d
Color OtShadePacket::diffuse(const Point3& normal) {
    Color d;
    LightSample s;
    for (int i = 0; i < lightCount; ++i)
        if (Illum(i, P, normal, kHemisphereHalfAngle, s))
            d += s.Cl * ((s.dot > 0.0f ? s.dot : 0.0f) * s.diffuseWeight);
    return d;
}

// s = sum of Cl (R.L)^(1/roughness) w_s, R = 2 (N.V) N - V
Color OtShadePacket::specular(const Point3& normal, const Point3& V, double roughness) {
    Color sum;
    // The exponent is 1 / roughness, so 0 would divide by zero and a negative value would invert
    // the falloff.
    if (roughness <= 0.0) return sum;
    Point3 R = Normalize(normal * (2.0f * (normal % V)) - V);
    LightSample s;
    for (int i = 0; i < lightCount; ++i) {
        if (!Illum(i, P, normal, kHemisphereHalfAngle, s)) continue;
        float x = R % s.L;
        // A roughness of 0.1 gives the exponent 10, so R.L = 0.9 contributes about 0.35 of the
        // light's colour before its weight.
        if (x > 0.0f) sum += s.Cl * float(std::pow(double(x), 1.0 / roughness) * s.specularWeight);
    }
    return sum;
}

Color OtShadePacket::reflected_col(const Point3& In, const Point3& normal, const Color&, int) {
    if (!hostContext) return kBlack;
    OstrelRayClient* client = mtl ? mtl->GetReflectRayClient() : nullptr;
    // Callers may pass a bumped normal that is not unit length.
    return TraceColor(client, *hostContext, P, Mirror(In, Normalize(normal)), OSTREL_RAY_REFLECTION, 1e30f);
}

Color OtShadePacket::refracted_col(const Point3& V, const Point3& normal, float ior, float, float maxDist) {
    if (!hostContext) return kBlack;
    bool leaving = hostContext->backFace != 0;
    // Bend takes the index ratio from the ray's side to the far side. With ior 1.5 that is 0.667
    // on entering and 1.5 on leaving; an ior of 0 on entering counts as 1, so the ray goes
    // straight on.
    float eta = leaving ? ior : (ior != 0.0f ? 1.0f / ior : 1.0f);
    // Callers pass the view ray either way round (I, or -I towards the eye): bend the one that
    // travels with I.
    Point3 v = Normalize(V);
    if ((v % I) < 0.0f) v = -v;
    // Bend needs a normal that faces the ray, so one pointing along v is turned round.
    Point3 n = (v % normal) > 0.0f ? -normal : normal;
    OstrelRayClient* client = mtl ? mtl->GetRefractRayClient() : nullptr;
    return TraceColor(client, *hostContext, P, Bend(v, n, eta), OSTREL_RAY_REFRACTION, maxDist);
}

Color OtShadePacket::absorption(const Color& col) {
    float d = 1.0f;
    // The distance travelled is the hit distance less where the ray started; without an
    // intersection one unit is assumed.
    if (engineContext && engineContext->isect) d = engineContext->isect->dist - engineContext->rayStartDist;
    return absorption(col, d);
}

// T = c A^d
Color OtShadePacket::absorption(const Color& col, float dist) {
    // A negative distance would turn the power into a gain for absorption colours below 1, so the
    // colour passes unchanged.
    if (dist <= 0.0f) return col;
    Color out;
    for (int j = 0; j < 3; ++j)
        out[j] = col[j] * (absorbColor[j] > 0.0f ? std::pow(absorbColor[j], dist) : 0.0f);
    return out;
}

// Finds a hit between minDist and maxDist, both inclusive. The three outputs are written only when
// it returns 1, so a caller must not read them after a 0.
int OtShadePacket::ray_probe(const Point3& origin, const Point3& dir, float minDist, float maxDist,
                             Point3& hitPoint, float& dist, ULONG& id, int) {
    TestRay ray{origin, dir, OSTREL_RAY_PROBE, minDist, maxDist, nullptr, hostContext};
    TestHit hit;
    if (!TraceScene(ray, hit) || hit.dist < minDist || hit.dist > maxDist) return 0;
    hitPoint = hit.point;
    dist = hit.dist;
    id = hit.id;
    return 1;
}

float OtShadePacket::fresnel(float ior) {
    bool leaving = hostContext && hostContext->backFace;
    float cosI = I % N;
    // The indices swap on a back face, where the ray goes from the material into a medium of index
    // 1.
    return leaving ? Dielectric(cosI, ior, 1.0f) : Dielectric(cosI, 1.0f, ior);
}

float OtShadePacket::eval_texmap_mono(Texmap* map, const Point3& point, const Point3& In) {
    if (!map || !hostContext) return 0.0f;
    // A host context evaluates the map at its own point and view; the point and In passed here are
    // not used.
    if (!engineContext) return map->EvalMono(*hostContext);
    Point3 savedP = engineContext->P(), savedV = engineContext->V(), p = point;
    engineContext->SetP(p);
    engineContext->SetView(In);
    float v = map->EvalMono(*engineContext);
    // Point and view go back to their saved values so that later shading does not continue at the
    // map's lookup position.
    engineContext->SetP(savedP);
    engineContext->SetView(savedV);
    return v;
}

// (shallow (1 - blend bias) + deep blend bias) amount, unless a test answers.
Color OtShadePacket::subsurface_scatter(const Point3& In, const Point3& normal, const Color& deep,
                                        const Color& shallow, float thickness, float amount,
                                        float shallowPoint, float deepPoint, float blendBias,
                                        int useLocalSettings, int localSampleRate) {
    if (const ostrel_testing::SubsurfaceFn& fn = State().subsurface)
        return fn({In, normal, deep, shallow, thickness, amount, shallowPoint, deepPoint, blendBias,
                   useLocalSettings, localSampleRate, hostContext});
    // With shallow 1, deep 0, a bias of 0.25 and an amount of 2, a channel becomes 0.75 x 2 = 1.5.
    return (shallow * (1.0f - blendBias) + deep * blendBias) * amount;
}
