/*
 * Copies the render's screen mapping and turns an f-stop into the aperture by which ThinLensRay
 * scales its lens samples.
 */
#include "lens_settings.h"

#include <algorithm>
#include <cmath>
#include "host/shadectx.h"

void ScreenMapping::CopyFrom(const RenderGlobalContext& rgc) {
    xscale = rgc.xscale;
    yscale = rgc.yscale;
    xc = rgc.xc;
    yc = rgc.yc;
}

void CameraSettings::SetFStop(float f) {
    // Past f/22 the curve's base turns negative and its even power would open the aperture again,
    // so the clamp comes first; f/7 gives 100 * 0.721^10, about 3.8.
    fstop = std::min(f, kMaxFStop);
    aperture = ApertureFromFStop(fstop);
}

float ApertureFromFStop(float f) {
    constexpr float kWidestStop = 1.2f, kStopSpan = 20.8f, kWidestAperture = 100.0f;
    return kWidestAperture * std::pow(1.0f - (f - kWidestStop) / kStopSpan, 10.0f);
}

int ThinLensRay(const CameraSettings& cam, float lu, float lv, const OstrelCameraRay& in, Ray& out) {
    Point3 focus = in.direction * cam.focusDistance;
    Point3 lens = in.apertureTM.PointTransform(Point3(cam.aperture * lu, cam.aperture * lv, 0.0f));
    out.p = in.origin + lens;
    out.dir = Normalize(focus - out.p);
    return 1;
}
