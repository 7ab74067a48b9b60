// How the utility material shades, bumps and scatters photons: its own colour, the receive and
// generate modifiers, the engine's BRDF and photon passes and the host's contexts. Everything here
// reads the cache and writes only the context, the packet and the stack.
#include "outilitymtl.h"

#include <cstdlib>

namespace {

// The roulette draws u = rand() / 32767 in [0, 1].
static_assert(RAND_MAX == 32767, "the roulette's draw divides by the runtime's largest rand()");

const Color kWhite(1.0f, 1.0f, 1.0f);
const Color kBlack(0.0f, 0.0f, 0.0f);

// v with an active map blended in at amount a: a x map, plus (1 - a) x v below a full amount.
// Above 100 % the map is scaled past its own values and v no longer counts.
Color Blend(const Color& v, Texmap* map, int active, float a, ShadeContext& sc) {
    if (!active || !map) return v;
    Color m(map->EvalColor(sc));
    return a < 1.0f ? m * a + v * (1.0f - a) : m * a;
}

float Blend(float v, Texmap* map, int active, float a, ShadeContext& sc) {
    if (!active || !map) return v;
    float m = map->EvalMono(sc);
    return a < 1.0f ? m * a + v * (1.0f - a) : m * a;
}

Color Clamp01(Color c) {
    c.ClampMinMax();
    return c;
}

bool IsEngineContext(ShadeContext& sc) { return sc.ClassID() == GetOstrelSContextClassID(); }

// A context field, put back as it was when the scope ends.
template <class T> class Restore {
public:
    explicit Restore(T& field) : field_(field), saved_(field) {}
    ~Restore() { field_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& field_;
    T saved_;
};

// The shading normal, put back when the scope ends.
class RestoreNormal {
public:
    explicit RestoreNormal(ShadeContext& sc) : sc_(sc), normal_(sc.Normal()) {}
    ~RestoreNormal() { sc_.SetNormal(normal_); }
    RestoreNormal(const RestoreNormal&) = delete;
    RestoreNormal& operator=(const RestoreNormal&) = delete;

private:
    ShadeContext& sc_;
    Point3 normal_;
};

} // namespace

// Modifiers.

void OUtilityMtl::ApplyGIReceive(Color& c, ShadeContext& sc) const {
    const OUtilityParams& p = params;
    c *= Blend(p.rcvFilterCol, p.rcvFilterMap, p.rcvFilterMapActive, p.rcvFilterMapAmt, sc);
    c *= Blend(p.rcvMult, p.rcvMultMap, p.rcvMultMapActive, p.rcvMultMapAmt, sc);
}

void OUtilityMtl::ApplyGIGenerate(Color& c, ShadeContext& sc) const {
    const OUtilityParams& p = params;
    c *= Blend(p.genFilterCol, p.genFilterMap, p.genFilterMapActive, p.genFilterMapAmt, sc);
    c *= Blend(p.genMult, p.genMultMap, p.genMultMapActive, p.genMultMapAmt, sc);
}

// Out = (1 - T) x colour, transparency T, with T clamped to 0..1.
void OUtilityMtl::OwnColor(ShadeContext& sc) const {
    const OUtilityParams& p = params;
    Color v = Blend(p.color, p.colorMap, p.colorMapActive, p.colorMapAmt, sc);
    Color T = Clamp01(Blend(p.transColor, p.transMap, p.transMapActive, p.transMapAmt, sc));
    sc.out.c = (kWhite - T) * v;
    sc.out.t = T;
}

// N' = normalize(N + d), d the bump map's perturbation times the amount, turned on back faces.
void OUtilityMtl::BumpNormal(ShadeContext& sc) const {
    const OUtilityParams& p = params;
    if (!p.bumpActive) return;
    Point3 d = p.bumpMap->EvalNormalPerturb(sc) * p.bumpMapAmt;
    if (sc.backFace) d = -d;
    sc.SetNormal(FNormalize(sc.Normal() + d));
}

void OUtilityMtl::FacetedAndBumped(ShadeContext& sc) const {
    if (params.faceted) sc.SetNormal(sc.GNormal());
    BumpNormal(sc);
}

// The shading interface.

void OUtilityMtl::ReflectiveCoefficient(Color& out, OstrelSContext&) { out = kBlack; }
void OUtilityMtl::RefractiveCoefficient(Color& out, OstrelSContext&) { out = kBlack; }
void OUtilityMtl::OsEvalDiffuse(OstrelSContext& sc) { sc.out.c = kBlack; }
void OUtilityMtl::OsEvalSpecular(OstrelSContext& sc) { sc.out.c = kBlack; }

void OUtilityMtl::OsQuickShade(OstrelSContext& sc) {
    sc.out.c = kBlack;
    sc.out.t = kBlack;
}

void OUtilityMtl::OsEvalBRDF(OstrelSContext& sc) {
    const OUtilityParams& p = params;
    const bool gi = sc.rayClass > 5;
    if (gi && !p.giGenerateOn) return;
    {
        Restore<int> receiveOff(sc.giReceiveOff);
        Restore<OstrelLumaClient*> client(sc.giLumaClient);
        if (!p.giReceiveOn) {
            sc.giReceiveOff = 1;
        } else {
            // The minimum shade rate stays as written: the engine reads it after the shade.
            if (p.minShadeOn) sc.giMinShadeRate = p.minShade;
            if (p.localRatesOn) sc.giLumaClient = lumaClient;
            ApplyGIReceive(sc.giReceiveFilter, sc);
        }
        RestoreNormal normal(sc);
        FacetedAndBumped(sc);
        if (p.bumpShadowsActive) sc.SetBumpDisplaceAmt(p.bumpMap->EvalMono(sc) * p.bumpShadowsAmt);
        if (gi && p.genMtlActive)
            p.genMtl->Shade(sc);
        else if (p.subMtlActive)
            p.subMtl->Shade(sc);
        else
            OwnColor(sc);
        if (gi) ApplyGIGenerate(sc.out.c, sc);
        sc.SetBumpDisplaceAmt(0.0f);
    }
    sc.giReceiveFilter = kWhite;
}

void OUtilityMtl::Shade(ShadeContext& host) {
    if (!IsEngineContext(host)) {
        // The host's own renderers: no GI modifier, no bump shadow offset.
        RestoreNormal normal(host);
        FacetedAndBumped(host);
        if (params.subMtlActive)
            params.subMtl->Shade(host);
        else
            OwnColor(host);
        return;
    }
    auto& sc = static_cast<OstrelSContext&>(host);
    if (sc.normalPass == 1) {
        RestoreNormal normal(sc);
        OsEvalBump(sc);
        Point3 N = sc.Normal();
        sc.out.c = Color(N.x + 1.0f, N.y + 1.0f, N.z + 1.0f) * 0.5f;
        return;
    }
    if (!sc.photonPass) {
        OsEvalBRDF(sc);
        return;
    }
    if (sc.photonProbQuery) {
        // Asked for its odds, the material reflects every photon.
        sc.out.c = Color(1.0f, 0.0f, 0.0f);
        return;
    }
    OtPhotonShadePacket& packet = sc.photonPacket;
    if (packet.result) packet.result->color = sc.photonColor;
    ULONG flags = OsPhotonShade(packet);
    sc.photonFlags |= flags;
    sc.photonShaded = 1;
    if (packet.result) {
        sc.out.c = packet.result->color;
        sc.photonColor2 = packet.result->color2;
    }
    sc.out.t = sc.photonColor;
}

void OUtilityMtl::OsEvalBump(OstrelSContext& sc) {
    const OUtilityParams& p = params;
    FacetedAndBumped(sc);
    if (!p.subMtlActive) return;
    if (p.subMtlIsEngine) {
        AsOstrelMtl(p.subMtl)->OsEvalBump(sc);
        return;
    }
    sc.bumpOnly = 1;
    p.subMtl->Shade(sc);
    if (sc.haveBumpedNormal) {
        sc.SetNormal(sc.bumpedNormal);
        sc.haveBumpedNormal = 0;
    }
    sc.bumpOnly = 0;
}

ULONG OUtilityMtl::OsPhotonShade(OtPhotonShadePacket& packet) {
    OstrelSContext* sc = packet.sc;
    if (!sc) return PHOTON_ABSORBED;
    RestoreNormal normal(*sc);
    BumpNormal(*sc);
    return PhotonFromDelegate(packet, *sc);
}

// The photon's answer through the generate material, else the sub-material, filtered by the
// modifiers; without either, or without "Generate GI On", the photon is absorbed where it hit.
ULONG OUtilityMtl::PhotonFromDelegate(OtPhotonShadePacket& packet, OstrelSContext& sc) {
    const OUtilityParams& p = params;
    const int split = photonSplit[packet.passKind == 0 ? 0 : 1];
    Mtl* delegate = p.genMtlActive ? p.genMtl : p.subMtlActive ? p.subMtl : nullptr;
    const bool engine = p.genMtlActive ? p.genMtlIsEngine : p.subMtlIsEngine;
    if (!delegate || !p.giGenerateOn) {
        if (packet.result) packet.result->position = sc.P();
        return PHOTON_ABSORBED;
    }
    if (engine) {
        ULONG flags = AsOstrelMtl(delegate)->OsPhotonShade(packet);
        if (flags & PHOTON_REFLECTED) ApplyGIGenerate(sc.photonReflectColor, sc);
        if (flags & PHOTON_REFRACTED) ApplyGIGenerate(sc.photonTransmitColor, sc);
        if (flags & PHOTON_DIFFUSE) ApplyGIGenerate(sc.photonDiffuseColor, sc);
        if ((flags & PHOTON_STORED) && packet.result) ApplyGIReceive(packet.result->color, sc);
        return flags;
    }

    delegate->Shade(sc);
    ULONG result = 0;
    if (sc.photonShaded) {
        result = sc.photonFlags;
        const bool reflects = result & PHOTON_REFLECTED, transmits = result & PHOTON_REFRACTED;
        if (reflects) {
            ApplyGIGenerate(sc.out.c, sc);
            sc.photonReflectColor = sc.out.c;
        }
        if (transmits) {
            ApplyGIGenerate(sc.out.t, sc);
            sc.photonTransmitColor = sc.out.t;
        }
        if (reflects && transmits) {
            if (split) {
                result |= PHOTON_SPLIT;
            } else {
                // Russian roulette between the two. The runtime keeps rand()'s state per thread
                // (as the host's does), so render threads never share the generator. The
                // chosen colour carries the generate modifier already.
                sc.photonProbQuery = 1;
                delegate->Shade(sc);
                sc.photonProbQuery = 0;
                const float pr = sc.out.c.r, pt = sc.out.c.g;
                const float u = float(rand()) / 32767.0f;
                if (u < pr) {
                    result = PHOTON_REFLECTED;
                } else if (u - pr < pt) {
                    result = PHOTON_REFRACTED;
                } else {
                    if (packet.result) packet.result->position = sc.P();
                    if (p.giReceiveOn) {
                        if (packet.result) ApplyGIReceive(packet.result->color, sc);
                        result = PHOTON_STORED;
                    } else {
                        result = PHOTON_ABSORBED;
                    }
                }
            }
        }
    }
    if (packet.passKind == 0) {
        sc.BeginCaptureDiffuse();
        delegate->Shade(sc);
        sc.EndCaptureDiffuse();
        packet.diffuse = sc.out.c;
        if (photonShader) {
            if (photonShader->PhotonAbsorbed(packet)) {
                result = PHOTON_ABSORBED;
            } else {
                result = photonShader->PhotonShade(packet);
                if (result & PHOTON_DIFFUSE) ApplyGIGenerate(sc.photonDiffuseColor, sc);
            }
        }
    }
    return result;
}
