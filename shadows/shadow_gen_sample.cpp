// The shadow query and its samplers. Everything here runs on the engine's render threads at once:
// it writes only the stack (the packet, the estimator) and the caller's colour, and reads what
// Update and UpdateViewDepParams prepared.
#include "shadow_gen.h"

#include "shadow_type.h"
#include "support/osestimator.h"

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f);
const Color kBlack(0.0f, 0.0f, 0.0f);

// The client's two flags of each sampler.
struct RayFlags {
    int first, second;
};
constexpr RayFlags kSharpFlags{0, 0};
constexpr RayFlags kSoftFlags{1, 0};
constexpr RayFlags kAreaFlags{1, 1};

// x mod m as a value from 0 to m - 1, also for a negative x.
int FlooredMod(int x, int m) {
    const int r = x % m;
    return r < 0 ? r + m : r;
}

// Clears the packet's hits when the query ends, however it ends.
class HitsCleared {
public:
    explicit HitsCleared(ISectPacket& p) : packet(p) {}
    ~HitsCleared() { packet.hits.Init(); }
    HitsCleared(const HitsCleared&) = delete;
    HitsCleared& operator=(const HitsCleared&) = delete;

private:
    ISectPacket& packet;
};

// The light colour through the estimate c of what reaches the light: the caller's s x color is the
// light colour times c. A black estimate answers 0 and leaves the colour.
float FoldShadowColor(const Color& c, Color& color) {
    const float s = (c.r + c.g + c.b) / 3.0f;
    if (s == 0.0f) return 0.0f;
    color *= Color(c.r / s, c.g / s, c.b / s);
    return s;
}

// One query's view of the generator: the packet, the set it draws from and the sampler's flags.
class ShadowQuery {
public:
    ShadowQuery(OtRayShadowGen& g, OstrelSContext& c, ISectPacket& p, const Point3& p0)
        : gen(g), s(g.settings), sc(c), packet(p), origin(p0),
          set(FlooredMod(c.sampleSetIndex, kSampleSets)) {}

    float Sharp(Color& color);
    float SoftAdaptive(Color& color);
    float SoftFixed(Color& color);
    float AreaAdaptive(Color& color);
    float SphereAdaptive(Color& color);

private:
    // Writes a ray from o towards t into the packet. Along the light's axis for a directional
    // light in the modes aimed at the light's position.
    void Aim(const Point3& o, const Point3& t, bool alongLight) {
        packet.origin = o;
        packet.dir = alongLight ? gen.lightDir : Normalize(t - o);
        packet.maxDist = Length(t - o);
        packet.bias = s.bias;
    }
    // What reaches the light along the packet's ray: the filter colour with transparency on,
    // else black or white.
    Color Trace(RayFlags flags) {
        if (s.transparencyOn) {
            Color filter = kWhite;
            gen.rayClient->ShadowFilter(sc, packet, filter, flags.second);
            return filter;
        }
        return gen.rayClient->ShadowOccluded(packet, packet, sc, flags.first, flags.second) ? kBlack : kWhite;
    }
    // The shading point's foot in the light's plane for a directional light; else the origin.
    Point3 Foot() const {
        if (!gen.directional) return Point3(0.0f, 0.0f, 0.0f);
        Point3 q = origin * gen.camToLight;
        q.z = 0.0f;
        return q;
    }
    Point3 SoftOrigin(int k, const Point3& dPdx, const Point3& dPdy) const {
        return origin + dPdx * gen.setX[set][k] + dPdy * gen.setY[set][k];
    }
    void StartEstimate(OsEstimatorMinMaxColor& est) const {
        est.SetLimits(unsigned(s.initialSamples), unsigned(s.initialSamples), kEstimatorStep,
                      unsigned(s.maxSamples), s.maxError);
        est.Init();
    }
    // Traces the packet's ray into the estimate; true once the estimate has enough.
    bool AddTrace(OsEstimatorMinMaxColor& est, RayFlags flags) {
        Color sample = Trace(flags);
        return est.AddSample(&sample) != 0;
    }
    static float FoldEstimate(OsEstimatorMinMaxColor& est, Color& color) {
        Color estimate;
        est.GetLastValue(&estimate);
        return FoldShadowColor(estimate, color);
    }

    OtRayShadowGen& gen;
    const OtRayShadowGen::Settings& s;
    OstrelSContext& sc;
    ISectPacket& packet;
    Point3 origin;
    int set;
};

float ShadowQuery::Sharp(Color& color) {
    const Point3 target = gen.desc ? gen.desc->lightPos : Point3(0.0f, 0.0f, 0.0f);
    Aim(origin, target, gen.directional != 0);
    if (gen.desc) packet.maxDist = Length(gen.desc->LightPosition() - origin);
    if (s.transparencyOn) {
        Color filter = kWhite;
        if (!gen.rayClient->ShadowFilter(sc, packet, filter, kSharpFlags.second)) return 1.0f;
        const float attenuation = FoldShadowColor(filter, color);
        if (attenuation == 0.0f) color = kBlack;
        return attenuation;
    }
    if (!gen.rayClient->ShadowOccluded(packet, packet, sc, kSharpFlags.first, kSharpFlags.second))
        return 1.0f;
    color = kBlack;
    return 0.0f;
}

float ShadowQuery::SoftAdaptive(Color& color) {
    OsEstimatorMinMaxColor est;
    StartEstimate(est);
    Point3 dPdx, dPdy;
    sc.DPPhysical(dPdx, dPdy);
    const Point3 target = gen.desc ? gen.desc->lightPos : Point3(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < gen.setSize; ++k) {
        Aim(SoftOrigin(k, dPdx, dPdy), target, gen.directional != 0);
        if (AddTrace(est, kSoftFlags)) break;
    }
    return FoldEstimate(est, color);
}

float ShadowQuery::SoftFixed(Color& color) {
    const int n = gen.setSize, m = s.numPathSamples;
    const int first = FlooredMod(sc.ImageSampleID(), n);
    Point3 dPdx, dPdy;
    sc.DPPhysical(dPdx, dPdy);
    const Point3 target = gen.desc ? gen.desc->lightPos : Point3(0.0f, 0.0f, 0.0f);
    Color sum = kBlack;
    for (int i = 0; i < m; ++i) {
        const int k = int((long long)(first + (long long)i) % n);
        Aim(SoftOrigin(k, dPdx, dPdy), target, gen.directional != 0);
        sum += Trace(kSoftFlags);
    }
    return FoldShadowColor(sum / float(m), color);
}

float ShadowQuery::AreaAdaptive(Color& color) {
    OsEstimatorMinMaxColor est;
    StartEstimate(est);
    const Point3 foot = Foot();
    for (int k = 0; k < gen.setSize; ++k) {
        const Point3 local = Point3(gen.setX[set][k], gen.setY[set][k], gen.setZ[set][k]) + foot;
        Aim(origin, local * gen.lightToCam, false);
        if (AddTrace(est, kAreaFlags)) break;
    }
    return FoldEstimate(est, color);
}

float ShadowQuery::SphereAdaptive(Color& color) {
    OsEstimatorMinMaxColor est;
    StartEstimate(est);
    const float radius = s.halfXScale;
    const Point3 foot = Foot();
    for (int k = 0; k < gen.setSize; ++k) {
        const Point3 unit(gen.setX[set][k], gen.setY[set][k], gen.setZ[set][k]);
        const Point3 target = (unit * radius + foot) * gen.lightToCam;
        const Point3 dir = Normalize(target - origin);
        packet.dir = dir;
        // A point on the far side of the sphere is hidden behind the sphere itself.
        if (VectorTransform(unit, gen.lightToCam) % dir > 0.0f) continue;
        Aim(origin, target, false);
        if (AddTrace(est, kAreaFlags)) break;
    }
    return FoldEstimate(est, color);
}

} // namespace

float OtRayShadowGen::Sample(ShadeContext& hostContext, Point3&, Color& color) {
    if (hostContext.ClassID() != GetOstrelSContextClassID()) return 1.0f;
    if (settings.mode < shadow_sharp || settings.mode >= kShadowModes || !rayClient) return 1.0f;
    auto& sc = static_cast<OstrelSContext&>(hostContext);

    ISectPacket packet(sc.globContext);
    HitsCleared cleared(packet);
    packet.kind = kShadowPacketKind;
    packet.contextWord2 = sc.contextWord2;
    packet.faceNum = sc.FaceNumber();
    packet.contextWord1 = sc.contextWord1;
    packet.weight = kShadowPacketWeight;
    Point3 p0 = sc.P();
    if (bumpOffset) p0 = p0 + sc.OrigNormal() * sc.BumpDisplaceAmt();
    packet.origin = p0;

    ShadowQuery query(*this, sc, packet, p0);
    // Without sets (none could be had) the sampled modes answer as Sharp.
    const int mode = HaveSets() ? settings.mode : shadow_sharp;
    switch (mode) {
    case shadow_soft_edge:
        return sc.pathTracing ? query.SoftFixed(color) : query.SoftAdaptive(color);
    case shadow_rectangle:
    case shadow_disc:
        return query.AreaAdaptive(color);
    case shadow_sphere:
        return query.SphereAdaptive(color);
    default:
        return query.Sharp(color);
    }
}
