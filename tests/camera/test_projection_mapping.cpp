// Set-up of the projections, their screen mapping, footprints, constant answers and copies.
#include <cmath>
#include <memory>
#include "tests/common/failing_alloc.h"
#include "lens_fixtures.h"

namespace {

// One row per projection. The make function lets a test create a fresh lens for each row, so
// settings from one case cannot leak into the next.
struct LensKind {
    const char* name;
    int typeId;
    std::unique_ptr<OstrelLensShader> (*make)();
};

// Gives the lenses one factory signature that returns the base class, so plain function pointers
// fit in the table.
template <class Lens> std::unique_ptr<OstrelLensShader> Make() { return std::make_unique<Lens>(); }

// The ids are written as numbers and not taken from the lenses, so a renumbered type fails the
// test. The set-up cases below also find their lens by this id.
const LensKind kLenses[] = {
    {"sphere", 2, Make<SphereProjectionLens>},
    {"cylinder", 3, Make<CylinProjectionLens>},
    {"panorama", 4, Make<PanoProjectionLens>},
    {"environment mapper", 5, Make<EnvMapperProjectionLens>},
};

TEST(LensProjections, TypeIdsAndConstantAnswers) {
    for (const LensKind& k : kLenses) {
        SCOPED_TRACE(k.name);
        auto lens = k.make();
        EXPECT_EQ(k.typeId, lens->GetTypeID());
        EXPECT_EQ(1, lens->QueryA(0));
        // The argument has no influence on the answer, hence two unrelated values.
        EXPECT_EQ(1, lens->QueryA(7));
        EXPECT_EQ(0, lens->QueryB());
        EXPECT_EQ(0, lens->QueryC());
        EXPECT_EQ(0, lens->QueryD());
    }
}

// A lens that keeps every default of the interface.
class BareLens : public OstrelLensShader {
public:
    // None of these stubs is called by the test below. What matters is what is left out: QueryB
    // and the accessors for DOF, focus distance, f-stop and FOV come from the interface.
    OstrelLensShader* Clone() override { return nullptr; }
    int GetTypeID() override { return 0; }
    void SetupProjection(int, int, float, float&, float&) override {}
    void InitFromContext(RenderGlobalContext*) override {}
    int GenerateRay(ShadeContext&, const float[2], const float*, Ray&) override { return 0; }
    int GenerateDOFRay(float, float, const OstrelCameraRay&, Ray&) override { return 0; }
    int QueryA(int) override { return 0; }
    Point2 MapToScreen(Point3&) override { return {}; }
    void RayDifferentials(ShadeContext&, float[4], Point3&, Point3[3]) override {}
    int QueryC() override { return 0; }
    int QueryD() override { return 0; }
    float GetRayDiameter(Point3&) override { return 0.0f; }
    float GetRayConeAngle(Point3&) override { return 0.0f; }
};

// The cylinder keeps the interface's answers for the camera's settings, whatever is pushed.
TEST(LensProjections, InterfaceDefaultsAndTheCylinder) {
    BareLens bare;
    CylinProjectionLens cylinder;
    // The casts give both pointers one type, which the braced list needs to be deduced.
    for (OstrelLensShader* lens :
         {static_cast<OstrelLensShader*>(&bare), static_cast<OstrelLensShader*>(&cylinder)}) {
        lens->SetDOF(1);
        lens->SetFocusDistance(55.0f);
        lens->SetFStop(2.0f);
        lens->SetFOV(1.0f);
        // The values pushed above all differ from the ones expected here, so a setter that stored
        // anything would be caught.
        EXPECT_EQ(0, lens->GetDOF());
        EXPECT_EQ(200.0f, lens->GetFocusDistance());
        EXPECT_EQ(22.0f, lens->GetFStop());
        EXPECT_EQ(40.0f, lens->GetFOV());
    }
    // The four projections answer 0 to this, so each of them departs from the interface's default.
    EXPECT_EQ(1, bare.QueryB());
}

// Inputs and results of one set-up. The scales are in pixels: the cylinder has 320 / tan(45
// degrees) = 320, the sphere 320 / pi = 101.86. The Y scale is the X scale without its sign, times
// the pixel aspect: 320 * 1.5 = 480.
struct SetupCase {
    const char* name;
    int typeId;
    float fov;
    int width;
    float aspect;
    float xscale, yscale;
    float coneAngle;    // at any point, after the render context took the scales
    float diameterAt10; // of the point (0, 6, -8)
};

const SetupCase kSetupCases[] = {
    // Cylinder: a perspective scale, the edge at tan(FOV / 2); footprints grow with depth.
    {"cylinder FOV 90", 3, kHalfPi, 640, 1.0f, -320.0f, 320.0f, 1.0f / 320, 8.0f / 320},
    {"cylinder, wide pixels", 3, kHalfPi, 640, 1.5f, -320.0f, 480.0f, 1.0f / 320, 8.0f / 320},
    // Sphere and panorama: the scale is half the width per FOV; the pixel angle FOV / (2 width).
    {"sphere FOV 180", 2, kPi, 640, 1.0f, -101.85916f, 101.85916f, kPi / 1280, 10 * kPi / 2560},
    {"panorama FOV 360", 4, kTwoPi, 800, 2.0f, -63.66198f, 127.32395f, kPi / 800, 10 * kPi / 1600},
    {"environment mapper", 5, kPi, 640, 1.0f, -101.85916f, 101.85916f, 0.0f, 0.0f},
};

TEST(LensProjections, SetupScalesAndFootprints) {
    for (const SetupCase& c : kSetupCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OstrelLensShader> lens;
        for (const LensKind& k : kLenses)
            if (k.typeId == c.typeId) lens = k.make();
        // The cylinder ignores SetFOV, so its member is written directly; going through the setter
        // would leave the case's FOV unused.
        if (auto* cylinder = dynamic_cast<CylinProjectionLens*>(lens.get()))
            cylinder->fov = c.fov;
        else
            lens->SetFOV(c.fov);
        float xscale = 0.0f, yscale = 0.0f;
        // The height is passed as 1 although no such image is meant: the expected scales follow
        // from width, FOV and pixel aspect alone.
        lens->SetupProjection(c.width, 1, c.aspect, xscale, yscale);
        EXPECT_NEAR(c.xscale, xscale, 1e-3f);
        EXPECT_NEAR(c.yscale, yscale, 1e-3f);

        RenderGlobalContext rgc;
        // The scales travel by way of the render context. Footprints depend on them, so
        // InitFromContext has to come after this and before the two questions below.
        rgc.xscale = xscale;
        rgc.yscale = yscale;
        lens->InitFromContext(&rgc);
        // A 6-8-10 triangle that keeps depth and distance apart. The cylinder's diameter uses the
        // depth, 8 / 320 = 0.025. The sphere's uses the distance and half its cone angle, 10 * pi
        // / 2560 = 0.01227. The environment mapper answers 0 to both.
        Point3 p(0.0f, 6.0f, -8.0f);
        EXPECT_NEAR(c.coneAngle, lens->GetRayConeAngle(p), 1e-7f);
        EXPECT_NEAR(c.diameterAt10, lens->GetRayDiameter(p), 1e-6f);
    }
}

// Sphere, panorama and environment mapper put a camera-space point where the render context's
// perspective mapping puts it: every point seen through a screen position maps back to it.
TEST(LensProjections, MapToScreenRoundTripsTheRenderMapping) {
    // The two scales differ in size and sign and the centre is not square, so swapped axes or a
    // lost sign cannot cancel out.
    RenderGlobalContext rgc;
    rgc.xscale = -101.86f;
    rgc.yscale = 135.8f;
    rgc.xc = 320.0f;
    rgc.yc = 240.0f;
    for (const LensKind& k : kLenses) {
        // The cylinder does not follow the context's mapping and has a test of its own below.
        if (k.typeId == LENS_TYPE_CYLINDER) continue;
        SCOPED_TRACE(k.name);
        auto lens = k.make();
        lens->InitFromContext(&rgc);
        for (float sy = 0.5f; sy < 480.0f; sy += 47.0f)
            for (float sx = 0.5f; sx < 640.0f; sx += 53.0f)
                for (float depth : {-0.5f, -10.0f, -3000.0f, 2.0f}) {
                    // Inverts screen = centre + scale * coordinate / depth. For sx 0.5 at depth
                    // -10, x is -10 * -319.5 / -101.86 = -31.37, and mapping it back gives 320 -
                    // 319.5 = 0.5. The depth of 2 lies behind the camera and must obey the same
                    // formula.
                    Point3 p(depth * (sx - rgc.xc) / rgc.xscale, depth * (sy - rgc.yc) / rgc.yscale, depth);
                    Point2 s = lens->MapToScreen(p);
                    ASSERT_NEAR(sx, s.x, 2e-3f) << depth;
                    ASSERT_NEAR(sy, s.y, 2e-3f) << depth;
                }
    }
}

// The cylinder maps into a fixed 640 by 480 frame whatever the render's mapping; straight back
// lies at the centre.
TEST(LensProjections, CylinderMapsIntoAFixedFrame) {
    struct Case {
        Point3 p;
        float fov;
        Point2 screen;
    };
    // The horizontal angle counts from straight back, +Z, and half the FOV reaches from the centre
    // to an edge. At FOV 180, +X is 90 degrees away and lands on 320 + 320 = 640. At FOV 360,
    // straight ahead is 180 degrees away and lands on 640 too.
    const Case cases[] = {
        {{0.0f, 0.0f, 5.0f}, kPi, {320.0f, 240.0f}},     {{3.0f, 0.0f, 0.0f}, kPi, {640.0f, 240.0f}},
        {{-3.0f, 0.0f, 0.0f}, kPi, {0.0f, 240.0f}},      {{0.0f, 0.0f, -1.0f}, kTwoPi, {640.0f, 240.0f}},
        {{0.0f, 2.0f, 0.0f}, kPi, {320.0f, 428.49556f}}, {{0.0f, -2.0f, 2.0f}, kPi, {320.0f, 92.285f}},
    };
    RenderGlobalContext rgc;
    // Values far from the fixed frame, which would shift every expected position if the lens read
    // them.
    rgc.xscale = -50.0f;
    rgc.xc = 17.0f;
    for (const Case& c : cases) {
        CylinProjectionLens lens;
        lens.fov = c.fov;
        lens.InitFromContext(&rgc);
        // MapToScreen takes a non-const reference, so the table's constant point needs a copy.
        Point3 p = c.p;
        Point2 s = lens.MapToScreen(p);
        EXPECT_NEAR(c.screen.x, s.x, 1e-3f) << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_NEAR(c.screen.y, s.y, 1e-2f) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

// A copy keeps the lens's settings and the camera's, but starts without render set-up.
TEST(LensProjections, ClonesCopySettingsButNotTheRender) {
    RenderGlobalContext rgc;
    rgc.xscale = -100.0f;
    rgc.yscale = 100.0f;
    rgc.xc = 320.0f;
    rgc.yc = 240.0f;
    Point3 p(1.0f, 1.0f, -10.0f);
    float xs, ys;

    for (bool panorama : {false, true}) {
        std::unique_ptr<AngularProjection> lens;
        if (panorama)
            lens = std::make_unique<PanoProjectionLens>();
        else
            lens = std::make_unique<SphereProjectionLens>();
        // A fresh sphere has both switches off and a fresh panorama has both on. Each gets the
        // opposite here, because a clone that was merely constructed anew would otherwise pass.
        lens->SetLockAspectON(panorama ? 0 : 1);
        lens->SetCropON(panorama ? 0 : 1);
        lens->SetLensAspect(3.5f);
        lens->SetDOF(1);
        lens->SetFOV(1.25f);
        lens->SetFocusDistance(77.0f);
        lens->SetFStop(4.0f);
        lens->SetupProjection(640, 480, 1.0f, xs, ys);
        // Gives the original its render state, so that there is something the copy can be seen not
        // to take over.
        lens->InitFromContext(&rgc);

        // Clone hands over a raw pointer that the caller owns.
        std::unique_ptr<OstrelLensShader> copy(lens->Clone());
        auto* same = dynamic_cast<AngularProjection*>(copy.get());
        ASSERT_NE(nullptr, same);
        EXPECT_EQ(lens->GetTypeID(), same->GetTypeID());
        EXPECT_EQ(panorama ? 0 : 1, same->LockAspectON());
        EXPECT_EQ(panorama ? 0 : 1, same->CropON());
        EXPECT_EQ(3.5f, same->LensAspect());
        EXPECT_EQ(1, same->GetDOF());
        EXPECT_EQ(1.25f, same->GetFOV());
        EXPECT_EQ(77.0f, same->GetFocusDistance());
        EXPECT_EQ(4.0f, same->GetFStop());
        EXPECT_EQ(ApertureOf(*lens), ApertureOf(*same));
        // Shows first that the original has a footprint; without this the 0 expected of the copy
        // could just mean that set-up never worked.
        EXPECT_GT(lens->GetRayConeAngle(p), 0.0f);
        EXPECT_EQ(0.0f, same->GetRayConeAngle(p));
        // Scale and centre are still 0 in the copy. With this context the mapping would put the
        // point at (330, 230).
        EXPECT_EQ(Point2(0.0f, 0.0f), same->MapToScreen(p));
    }

    EnvMapperProjectionLens env;
    env.SetMapType(ENVMAP_SHRINK_WRAP);
    env.SetDOF(1);
    env.SetFOV(2.0f);
    env.SetFocusDistance(12.0f);
    env.SetFStop(30.0f);
    env.InitFromContext(&rgc);
    std::unique_ptr<OstrelLensShader> envCopy(env.Clone());
    auto* sameEnv = dynamic_cast<EnvMapperProjectionLens*>(envCopy.get());
    ASSERT_NE(nullptr, sameEnv);
    EXPECT_EQ(ENVMAP_SHRINK_WRAP, sameEnv->MapType());
    EXPECT_EQ(1, sameEnv->GetDOF());
    EXPECT_EQ(2.0f, sameEnv->GetFOV());
    EXPECT_EQ(12.0f, sameEnv->GetFocusDistance());
    // A pushed f-stop of 30 is answered as 20.8, so the copy has to agree with the limited value
    // and not with the number passed in.
    EXPECT_EQ(20.8f, sameEnv->GetFStop());
    EXPECT_EQ(ApertureOf(env), ApertureOf(*sameEnv));
    EXPECT_EQ(Point2(0.0f, 0.0f), sameEnv->MapToScreen(p));

    CylinProjectionLens cylinder;
    cylinder.fov = 0.3f;
    cylinder.InitFromContext(&rgc);
    std::unique_ptr<OstrelLensShader> cylCopy(cylinder.Clone());
    auto* sameCyl = dynamic_cast<CylinProjectionLens*>(cylCopy.get());
    ASSERT_NE(nullptr, sameCyl);
    EXPECT_EQ(0.3f, sameCyl->fov);
    // The cylinder's cone angle is one over its scale, so a copy without a scale has no 0 to
    // compare with as the other lenses do. Only a difference is required.
    EXPECT_NE(cylinder.GetRayConeAngle(p), sameCyl->GetRayConeAngle(p));
}

TEST(LensProjections, CloneWithoutMemoryGivesNull) {
    for (const LensKind& k : kLenses) {
        SCOPED_TRACE(k.name);
        auto lens = k.make();
        // Fails a single allocation, so it has to stand after the lens is made and directly before
        // the Clone it is meant for.
        failing_alloc::FailNextNothrow();
        EXPECT_EQ(nullptr, lens->Clone());
        // The failure is used up by now. A second try must succeed, which shows that the failed
        // one left the lens usable.
        std::unique_ptr<OstrelLensShader> copy(lens->Clone());
        EXPECT_NE(nullptr, copy);
    }
}

// Fresh projections before their lens plug-in's first update.
TEST(LensProjections, FreshSettings) {
    // The two angular projections start with opposite switches, so tests that need a certain lock
    // or crop set it themselves.
    SphereProjectionLens sphere;
    PanoProjectionLens panorama;
    EXPECT_EQ(0, sphere.LockAspectON());
    EXPECT_EQ(0, sphere.CropON());
    EXPECT_EQ(1.0f, sphere.LensAspect());
    EXPECT_EQ(1, panorama.LockAspectON());
    EXPECT_EQ(1, panorama.CropON());
    EXPECT_EQ(1.0f, panorama.LensAspect());
    EXPECT_EQ(ENVMAP_SPHERICAL, EnvMapperProjectionLens().MapType());
}

} // namespace
