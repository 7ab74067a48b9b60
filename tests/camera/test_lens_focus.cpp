// Depth of field: the f-stop to aperture curve and the thin-lens rays of the sphere, panorama and
// environment mapper.
#include <memory>
#include "lens_fixtures.h"

namespace {

using FocusedLens = std::unique_ptr<OstrelLensShader>;

struct FocusedKind {
    const char* name;
    FocusedLens (*make)();
};

template <class Lens> FocusedLens MakeFocused() { return std::make_unique<Lens>(); }

const FocusedKind kFocused[] = {
    {"sphere", MakeFocused<SphereProjectionLens>},
    {"panorama", MakeFocused<PanoProjectionLens>},
    {"environment mapper", MakeFocused<EnvMapperProjectionLens>},
};

TEST(LensFocus, FStopToAperture) {
    struct Case {
        float fstop, stored, aperture, tolerance;
    };
    // aperture = 100 (1 - (f - 1.2) / 20.8)^10, the stop held at 20.8.
    const Case cases[] = {
        {1.2f, 1.2f, 100.0f, 1e-4f},
        {11.6f, 11.6f, 100.0f / 1024, 1e-6f},    // half way: 100 / 2^10
        {16.8f, 16.8f, 100.0f / 1048576, 1e-9f}, // a quarter left: 100 / 4^10
        {20.8f, 20.8f, 4.0849e-11f, 1e-14f},
        {22.8f, 20.8f, 4.0849e-11f, 1e-14f}, // the camera's upper limit is held
        {1000.0f, 20.8f, 4.0849e-11f, 1e-14f},
    };
    for (const FocusedKind& k : kFocused)
        for (const Case& c : cases) {
            SCOPED_TRACE(k.name);
            FocusedLens lens = k.make();
            lens->SetFStop(c.fstop);
            EXPECT_FLOAT_EQ(c.stored, lens->GetFStop()) << c.fstop;
            EXPECT_NEAR(c.aperture, ApertureOf(*lens), c.tolerance) << c.fstop;
        }
}

TEST(LensFocus, SettingsAreStored) {
    for (const FocusedKind& k : kFocused) {
        SCOPED_TRACE(k.name);
        FocusedLens lens = k.make();
        lens->SetDOF(1);
        lens->SetFocusDistance(123.5f);
        lens->SetFOV(0.9f);
        EXPECT_EQ(1, lens->GetDOF());
        EXPECT_EQ(123.5f, lens->GetFocusDistance());
        EXPECT_EQ(0.9f, lens->GetFOV());
        lens->SetDOF(0);
        EXPECT_EQ(0, lens->GetDOF());
    }
}

// An aperture frame across the ray: x and y axes perpendicular to dir, placed at origin.
Matrix3 ApertureFrame(const Point3& dir, const Point3& origin) {
    Point3 x = Normalize(CrossProd(Point3(0.3f, 1.0f, 0.1f), dir));
    Point3 y = CrossProd(dir, x);
    return Matrix3(x, y, dir, origin);
}

// Every aperture sample's ray starts on the aperture disc and passes through the point at the
// focus distance along the camera ray.
TEST(LensFocus, DepthOfFieldRaysMeetAtTheFocusPoint) {
    struct Case {
        float u, v, focus, fstop;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 200.0f, 1.2f},
        {0.7f, 0.4f, 50.0f, 4.0f},
        {0.1f, 0.95f, 1000.0f, 2.0f},
    };
    for (const FocusedKind& k : kFocused)
        for (const Case& c : cases) {
            SCOPED_TRACE(k.name);
            LensShadeContext sc;
            FocusedLens lens = k.make();
            lens->SetFOV(kPi);
            lens->SetDOF(1);
            lens->SetFocusDistance(c.focus);
            lens->SetFStop(c.fstop);
            LensRay camera = RayAt(*lens, sc, c.u, c.v);
            ASSERT_EQ(1, camera.made);

            OstrelCameraRay in;
            in.origin = camera.ray.p;
            in.direction = camera.ray.dir;
            in.apertureTM = ApertureFrame(in.direction, in.origin);
            const Point3 focus = in.direction * c.focus;
            const float aperture = ApertureOf(*lens);
            for (float lu = -1.0f; lu <= 1.0f; lu += 0.5f)
                for (float lv = -1.0f; lv <= 1.0f; lv += 0.5f) {
                    Ray out;
                    ASSERT_EQ(1, lens->GenerateDOFRay(lu, lv, in, out));
                    Point3 offset = out.p - in.origin;
                    EXPECT_NEAR(aperture * std::sqrt(lu * lu + lv * lv), Length(offset), 1e-3f * aperture);
                    EXPECT_NEAR(0.0f, DotProd(offset, in.direction), 1e-4f * aperture);
                    EXPECT_NEAR(1.0f, Length(out.dir), 1e-5f);
                    Point3 toFocus = focus - out.p;
                    EXPECT_GT(DotProd(toFocus, out.dir), 0.0f);
                    EXPECT_NEAR(0.0f, Length(CrossProd(toFocus, out.dir)), 1e-4f * Length(toFocus));
                }
        }
}

// The centre of the aperture keeps the camera ray.
TEST(LensFocus, ApertureCentreKeepsTheRay) {
    for (const FocusedKind& k : kFocused) {
        SCOPED_TRACE(k.name);
        FocusedLens lens = k.make();
        lens->SetFStop(1.2f);
        OstrelCameraRay in;
        in.direction = Normalize(Point3(0.2f, -0.3f, -1.0f));
        Ray out;
        ASSERT_EQ(1, lens->GenerateDOFRay(0.0f, 0.0f, in, out));
        ExpectNearPoint(Point3::Origin, out.p, 0.0f);
        ExpectNearPoint(in.direction, out.dir, 1e-6f);
    }
}

// The cylinder has no aperture: the ray it is handed stays as it is.
TEST(LensFocus, CylinderLeavesTheRay) {
    CylinProjectionLens lens;
    OstrelCameraRay in;
    in.direction = Point3(0.0f, 0.0f, -1.0f);
    Ray out;
    out.p = Point3(1.0f, 2.0f, 3.0f);
    out.dir = Point3(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(1, lens.GenerateDOFRay(0.5f, -0.5f, in, out));
    EXPECT_EQ(Point3(1.0f, 2.0f, 3.0f), out.p);
    EXPECT_EQ(Point3(0.0f, 1.0f, 0.0f), out.dir);
}

} // namespace
