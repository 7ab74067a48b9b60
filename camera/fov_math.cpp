// The camera's field-of-view conversions.
#include "fov_math.h"

#include <cmath>
#include "ocam.h"

namespace {

// tan(displayed / 2) = tan(horizontal / 2) x ratio.
float DisplayedRatio(int fovType, float filmGate, float aspect) {
    if (fovType == fov_vertical) return 1.0f / aspect;
    // The gate cancels out, leaving sqrt(1 + 1 / a^2): W = 36 and a = 1.5 give a height of 24, a
    // diagonal of 43.27 and a ratio of 1.202.
    float height = filmGate / aspect;
    return std::sqrt(filmGate * filmGate + height * height) / filmGate;
}

// 2 atan(tan(fov' / 2) x ratio), with fov' the part below half a turn.
float ScaledFov(float fov, float ratio) {
    // At ratio 0.5, 90 degrees gives 53.13, and 270 has its upper 90 converted the same way,
    // giving 233.13.
    float turn = fov >= kPi ? kPi : 0.0f;
    return 2.0f * std::atan(std::tan((fov - turn) * 0.5f) * ratio) + turn;
}

} // namespace

float FovFromFocalLength(float focalLength, float filmGate) {
    return 2.0f * std::atan(filmGate * 0.5f / focalLength);
}

float FocalLengthFromFov(float fov, float filmGate) { return filmGate * 0.5f / std::tan(fov * 0.5f); }

float HorizontalFovToDisplayed(float fov, int fovType, float filmGate, float aspect) {
    if (fovType != fov_vertical && fovType != fov_diagonal) return fov;
    return ScaledFov(fov, DisplayedRatio(fovType, filmGate, aspect));
}

float DisplayedFovToHorizontal(float fov, int fovType, float filmGate, float aspect) {
    if (fovType != fov_vertical && fovType != fov_diagonal) return fov;
    // The reciprocal undoes the scaling; neither direction moves an angle across half a turn, so
    // both split it alike.
    return ScaledFov(fov, 1.0f / DisplayedRatio(fovType, filmGate, aspect));
}
