// The common shading tail and shadow opacity.
#include "shading.h"

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f);

} // namespace

void AddLuminosity(OtShadePacket& p, const Color& luminosity, float Kl) {
    // With Ci 0.75, luminosity 1 and Kl 0.5 a channel gains 0.25 * 0.5 and ends at 0.875. The
    // clamp matters for channels already above 1, which a negative headroom would darken.
    p.Ci += luminosity * ClampMin(kWhite - p.Ci) * Kl;
}

void AddRefraction(OtShadePacket& p, float ior) {
    if (Mean(p.Tx) <= 0.0f) return;
    Color r = p.refracted_col(-p.I, p.N, ior, 1.0f, 1e30f);
    p.Ci += (r - p.Ci) * p.Tx;
}

void CompositeReflection(OtShadePacket& p, const Color& rc, int compMode) {
    Color r = p.reflected_col(p.I, p.N, kWhite, 0);
    if (compMode == 1)
        p.Ci += r * rc;
    else
        p.Ci += (r - p.Ci) * rc;
}

void AddReflection(OtShadePacket& p, const Color& rc, int compMode) {
    if (Mean(rc) > 0.0f) CompositeReflection(p, rc, compMode);
}

void ShadowOpacity(OtShadePacket& p, const Color& reflection) {
    if (Mean(p.Tx) <= 0.0f) {
        p.Oi = kWhite;
        return;
    }
    // A reflection of 0.25 and an absorption of 0.8 let 0.75 * 0.8 = 0.6 through, so Oi becomes
    // 0.4.
    Color t = ClampMin((kWhite - Clamp01(reflection)) * p.absorption(p.Tx));
    p.Oi = kWhite - t;
}
