// The camera's field-of-view conversions. The camera keeps its FOV as the horizontal angle in
// radians; the user sees it as the horizontal, vertical or diagonal angle of the image and as a
// focal length on the film gate W (the aperture width, in millimetres like the focal length).
// a is the image aspect, width over height.
#pragma once

#include "common/mathconst.h"

// The limits of the stored FOV: 0.000025 degrees to a full turn.
constexpr float kMinFov = 4.363323e-7f;
constexpr float kMaxFov = kTwoPi;

// FOV = 2 atan(W / 2 / f)
float FovFromFocalLength(float focalLength, float filmGate);
// f = (W / 2) / tan(FOV / 2)
float FocalLengthFromFov(float fov, float filmGate);
// The FOV that a new film gate g gives with the focal length kept: 2 atan(g / 2 / f).
inline float FovFromFilmGate(float filmGate, float focalLength) {
    return FovFromFocalLength(focalLength, filmGate);
}

// The horizontal FOV as the angle of fovType (OCamFovType): the vertical one through 1 / a, the
// diagonal one through D / W with D = sqrt(W^2 + (W / a)^2). Angles of half a turn and more are
// converted above half a turn, so that the tangent stays finite. The horizontal type is the
// angle itself.
float HorizontalFovToDisplayed(float fov, int fovType, float filmGate, float aspect);
// The inverse.
float DisplayedFovToHorizontal(float fov, int fovType, float filmGate, float aspect);
