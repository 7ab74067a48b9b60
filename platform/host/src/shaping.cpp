// The shaping functions bias and gain.
#include "host/shaping.h"

#include <cmath>

namespace {

// [0, 1], with NaN as 0.
float Clamp01(float v) { return !(v > 0.0f) ? 0.0f : v > 1.0f ? 1.0f : v; }

} // namespace

// a ^ (ln b / ln 0.5)
float bias(float a, float b) {
    a = Clamp01(a);
    b = Clamp01(b);
    // The ends stay where they are; b at 0 or 1 is the limit of the power (an exponent of
    // infinity or 0), taken here rather than computed.
    if (a <= 0.0f) return 0.0f;
    if (a >= 1.0f) return 1.0f;
    if (b <= 0.0f) return 0.0f;
    if (b >= 1.0f) return 1.0f;
    return float(std::pow(double(a), std::log(double(b)) / std::log(0.5)));
}

float gain(float a, float g) {
    a = Clamp01(a);
    g = Clamp01(g);
    if (a < 0.5f) return bias(2.0f * a, 1.0f - g) * 0.5f;
    return 1.0f - bias(2.0f - 2.0f * a, 1.0f - g) * 0.5f;
}
