// Values a lens projection keeps between renders and per render, with the thin-lens maths that
// the sphere, panorama and environment-mapper projections share.
#pragma once

#include "common/mathconst.h"
#include "host/point.h"
#include "support/lens_shader.h"

class RenderGlobalContext;

// The render's screen mapping, copied from the render context at set-up: a camera-space point p
// lands on the screen at (xscale p.x / p.z + xc, yscale p.y / p.z + yc).
struct ScreenMapping {
    float xscale = 0.0f, yscale = 0.0f;
    float xc = 0.0f, yc = 0.0f;

    void CopyFrom(const RenderGlobalContext& rgc);
    Point2 Map(const Point3& p) const { return {xscale * p.x / p.z + xc, yscale * p.y / p.z + yc}; }
};

// The field of view of every lens until the camera sets its own.
constexpr float kDefaultFov = DegToRad(45.0f);

// Settings the camera pushes into a projection at each evaluation. A fresh projection holds the
// camera's own defaults until the first push.
struct CameraSettings {
    int dofOn = 0;
    float fov = kDefaultFov; // radians
    float focusDistance = 200.0f;
    float fstop = 0.0f;    // as clamped
    float aperture = 0.0f; // scene units

    CameraSettings() { SetFStop(7.0f); }
    // Stores the f-stop, held at most at kMaxFStop, and the aperture it opens.
    void SetFStop(float f);
};

// The stop beyond which the aperture is held: the curve below reaches 0 at f/22.
constexpr float kMaxFStop = 20.8f;

// Aperture diameter of an f-stop: 100 at f/1.2, falling steeply towards f/22.
//   aperture = 100 (1 - (f - 1.2) / 20.8)^10
float ApertureFromFStop(float f);

// The thin-lens ray: in's ray, moved to the aperture point (aperture lu, aperture lv) of the lens
// plane that in.apertureTM places, and aimed back at the point focusDistance along in's
// direction, so that every aperture sample meets there. Answers 1.
int ThinLensRay(const CameraSettings& cam, float lu, float lv, const OstrelCameraRay& in, Ray& out);
