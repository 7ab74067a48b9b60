// The shading pieces the library's shaders share: colour helpers, the light loop, the light
// bias, the common shading tail (luminosity, refraction, reflection) and the common shadow
// opacity. All of them read only their arguments and write only the packet, so any render thread
// may run them.
#pragma once

#include "common/mathconst.h"
#include "materials/advanced/shared/light_bias.h"
#include "host/iparamb2.h"
#include "support/otshadepacket.h"

// (r + g + b) / 3
inline float Mean(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// Each channel at least 0.
inline Color ClampMin(const Color& c) {
    return Color(c.r > 0.0f ? c.r : 0.0f, c.g > 0.0f ? c.g : 0.0f, c.b > 0.0f ? c.b : 0.0f);
}

// Each channel in [0, 1].
inline Color Clamp01(Color c) {
    c.ClampMinMax();
    return c;
}

// A cosine that rounding took past +-1 brought back, so that acos and sqrt(1 - c^2) stay real.
inline float ClampCosine(float c) { return c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c; }

// The half angle of the light loops: every light in front of the surface.
inline constexpr double kLightLoopHalfAngle = DegToRad(90.0);

// Copies P into the light-loop position, then runs lobe() for each light that sl_illum reaches
// at P about N; the packet's L, Cl, N.L and light weights describe that light meanwhile.
template <class Lobe> void ForEachLight(OtShadePacket& p, Lobe lobe) {
    p.lightLoopP = p.P;
    for (int i = 0; i < p.lightCount; ++i)
        if (p.sl_illum(i, p.P, p.N, kLightLoopHalfAngle)) lobe();
}

// The engine's ray class of global-illumination gathering: shaders leave their highlights,
// reflections and fine detail out of what such a ray sees.
inline constexpr int kGatherRayClass = 6;
// Whether the sample is seen by such a ray.
inline bool GatherRay(const OtShadePacket& p) {
    return p.engineContext && p.engineContext->rayClass == kGatherRayClass;
}

// A cosine in [0, 1] bent by the packet's light bias.
inline float Bias(const OtShadePacket& p, float x) { return LightBias(p.lightBias, x); }

// Luminosity fills the headroom below white: Ci += luminosity clamp-min(1 - Ci) Kl
void AddLuminosity(OtShadePacket& p, const Color& luminosity, float Kl);
// What shows through: with mean(Tx) > 0, r = refracted_col(-I, N, ior, 1, 1e30) and
// Ci += (r - Ci) Tx.
void AddRefraction(OtShadePacket& p, float ior);
// The traced reflection r = reflected_col(I, N, white, 0) composited with rc, additively
// (Ci += r rc, mode 1) or by blend (Ci += (r - Ci) rc, mode 0). No test: callers decide.
void CompositeReflection(OtShadePacket& p, const Color& rc, int compMode);
// The tail's reflection step: nothing is traced unless mean(rc) > 0.
void AddReflection(OtShadePacket& p, const Color& rc, int compMode);
// The shadow pass: opaque (Oi white) while mean(Tx) <= 0; else what the absorption lets through
// less what the surface reflects: Oi = 1 - clamp-min((1 - clamp01(reflection)) absorption(Tx)).
void ShadowOpacity(OtShadePacket& p, const Color& reflection);

// The mirror of the view about the normal: the host context's reflection vector, or I mirrored
// about N for a packet without one.
inline Point3 ReflectVector(OtShadePacket& p) {
    if (p.hostContext) return p.hostContext->ReflectVector();
    return Normalize(p.I - p.N * (2.0f * (p.I % p.N)));
}

// The host context's back-face flag; off without a context.
inline bool BackFace(const OtShadePacket& p) { return p.hostContext && p.hostContext->backFace; }

// The photon packet of a surface with the common shading tail: diffuse Kd Cs, reflection
// Kr reflect_color, transmission Tx, the index of refraction; 0 photon flags.
struct TailSurfaceIds {
    ParamID Kd, Kr, reflectColor, ior;
};
inline ULONG TailSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon, const TailSurfaceIds& ids) {
    photon.diffuse = p.f(ids.Kd) * p.Cs;
    photon.reflect = p.f(ids.Kr) * p.c(ids.reflectColor);
    photon.transmit = p.Tx;
    photon.ior = p.f(ids.ior);
    return 0;
}

// The photon packet's diffuse colour Kd Cs, nothing else; 0 photon flags.
inline ULONG DiffuseSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon, ParamID Kd) {
    photon.diffuse = p.f(Kd) * p.Cs;
    return 0;
}
