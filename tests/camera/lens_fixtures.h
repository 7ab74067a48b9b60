// A shade context as the engine hands it to a lens: a render context of a chosen image, the pixel
// being shaded and the camera's orientation for world-space conversions.
#pragma once

#include <gtest/gtest.h>

#include "common/mathconst.h"
#include "host/testing/scene.h"
#include "projections.h"

class LensShadeContext : public TestShadeContext {
public:
    LensShadeContext(int width = 640, int height = 480) {
        global.devWidth = width;
        global.devHeight = height;
        global.devAspect = 1.0f;
        global.fieldRender = FALSE;
    }
    IPoint2 ScreenCoord() override { return pixel; }
    Point3 VectorFrom(const Point3& v, RefFrame from) override {
        return from == REF_WORLD ? worldToCamera.VectorTransform(v) : v;
    }

    IPoint2 pixel;
    Matrix3 worldToCamera;
};

// The ray of a lens at sample (u, v); the answer of GenerateRay in made.
struct LensRay {
    int made = 0;
    Ray ray;
};

inline LensRay RayAt(OstrelLensShader& lens, ShadeContext& sc, float u, float v) {
    LensRay r;
    r.ray.p = Point3(9.0f, 9.0f, 9.0f);
    const float uv[2] = {u, v};
    r.made = lens.GenerateRay(sc, uv, nullptr, r.ray);
    return r;
}

inline void ExpectNearPoint(const Point3& expected, const Point3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The lens's aperture in scene units, as its depth-of-field rays show it: the rim sample of an
// unplaced aperture starts that far from the camera ray's origin.
inline float ApertureOf(OstrelLensShader& lens) {
    OstrelCameraRay in;
    in.direction = Point3(0.0f, 0.0f, -1.0f);
    Ray out;
    lens.GenerateDOFRay(1.0f, 0.0f, in, out);
    return out.p.x;
}
