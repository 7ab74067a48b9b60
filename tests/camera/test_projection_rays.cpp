// Rays of the four projections for screen samples: the image centre, edges and corners, positions
// outside the crop, field rendering and the lock and aspect settings.
#include "lens_fixtures.h"

namespace {

// Directions in the tables below; all zero means no ray.
struct Dir {
    float x, y, z;
    // The comparison is exact, which works because rows without a ray use literal zeros; a real
    // direction has length 1 and cannot match.
    bool None() const { return x == 0 && y == 0 && z == 0; }
    // Lets a table entry be passed wherever a Point3 is expected.
    operator Point3() const { return Point3(x, y, z); }
};
constexpr Dir kNoRay{0, 0, 0};
// The table directions are rounded to five decimals, so the tolerance has to leave room for that
// rounding as well as for float error.
constexpr float kTol = 2e-5f;

// The angle off the axis grows in proportion to the distance from the image centre: half the FOV
// at 320 pixels. Position (0.25, 0.75) is 160 left and 120 up, so 200 pixels or 56.25 degrees. Its
// sine 0.83147, split 0.8 to 0.6, gives x -0.66518 and y 0.49888.
struct FisheyeCase {
    const char* what;
    float fov;
    int lock, crop;
    float lensAspect, pixelAspect;
    BOOL field;
    float u, v;
    Dir dir;
};

// 640 by 480: with lock off and lens aspect 1 the FOV fills a circle of radius 320 pixels.
const FisheyeCase kFisheyeCases[] = {
    {"centre", kPi, 0, 0, 1, 1, 0, 0.5f, 0.5f, {0, 0, -1}},
    {"centre with crop and field", kPi, 1, 1, 3, 2, 1, 0.5f, 0.5f, {0, 0, -1}},
    {"right edge at 90 degrees", kPi, 0, 0, 1, 1, 0, 1, 0.5f, {1, 0, 0}},
    {"left edge at 90 degrees", kPi, 0, 0, 1, 1, 0, 0, 0.5f, {-1, 0, 0}},
    {"right edge, FOV 90", kHalfPi, 0, 0, 1, 1, 0, 1, 0.5f, {0.70711f, 0, -0.70711f}},
    {"top edge, 240 of 320 pixels", kPi, 0, 0, 1, 1, 0, 0.5f, 1, {0, 0.92388f, -0.38268f}},
    {"upper left quadrant", kPi, 0, 0, 1, 1, 0, 0.25f, 0.75f, {-0.66518f, 0.49888f, -0.55557f}},
    {"corner beyond 90 degrees", kPi, 0, 0, 1, 1, 0, 1, 1, {0.73910f, 0.55433f, 0.38268f}},
    {"corner outside the crop", kPi, 0, 1, 1, 1, 0, 1, 1, kNoRay},
    {"other corner outside the crop", kPi, 0, 1, 1, 1, 0, 0, 0, kNoRay},
    {"top edge inside the crop", kPi, 0, 1, 1, 1, 0, 0.8f, 1, {0.62349f, 0.77936f, -0.06206f}},
    {"right edge inside the crop", kPi, 0, 1, 1, 1, 0, 1, 0.5f, {1, 0, 0}},
    {"lock: top edge at the full angle", kPi, 1, 0, 1, 1, 0, 0.5f, 1, {0, 1, 0}},
    {"lock ignores the lens aspect", kPi, 1, 0, 4, 1, 0, 0.5f, 1, {0, 1, 0}},
    {"lens aspect 2 halves the height", kPi, 0, 0, 2, 1, 0, 0.5f, 1, {0, 0.55557f, -0.83147f}},
    {"tall pixels stretch the height", kPi, 0, 0, 1, 0.5f, 0, 0.5f, 1, {0, 0.70711f, 0.70711f}},
    {"tall pixels cropped", kPi, 0, 1, 1, 0.5f, 0, 0.5f, 1, kNoRay},
    {"fields: four times the height", kPi, 0, 0, 1, 1, 1, 0.5f, 0.5625f, {0, 0.55557f, -0.83147f}},
    {"field rendering: crop on the frame", kPi, 0, 1, 1, 1, 1, 0.5f, 0.5625f, {0, 0.55557f, -0.83147f}},
};

// The height is adjusted before the angle is taken. At the top edge, 240 pixels become 120 with
// lens aspect 2, giving 33.75 degrees, and 480 with pixel aspect 0.5, giving 135 degrees, which
// looks backwards. In field rendering 30 pixels count as 120.
TEST(FisheyeRays, ScreenPositions) {
    for (const FisheyeCase& c : kFisheyeCases) {
        SCOPED_TRACE(c.what);
        LensShadeContext sc;
        sc.global.devAspect = c.pixelAspect;
        sc.global.fieldRender = c.field;
        SphereProjectionLens lens;
        lens.SetFOV(c.fov);
        lens.SetLockAspectON(c.lock);
        lens.SetCropON(c.crop);
        lens.SetLensAspect(c.lensAspect);
        LensRay r = RayAt(lens, sc, c.u, c.v);
        ASSERT_EQ(c.dir.None() ? 0 : 1, r.made);
        // Without a ray the contents of r.ray mean nothing, so they are not compared.
        if (c.dir.None()) continue;
        ExpectNearPoint(Point3::Origin, r.ray.p, 0.0f);
        ExpectNearPoint(c.dir, r.ray.dir, kTol);
    }
}

// Every pixel centre inside the 320-pixel circle gets a ray, every one outside none.
TEST(FisheyeRays, CropKeepsTheCircleOfHalfTheWidth) {
    LensShadeContext sc;
    SphereProjectionLens lens;
    lens.SetFOV(kPi);
    lens.SetCropON(1);
    // Counts the samples expected to get no ray, so the test cannot pass on a grid that never
    // leaves the circle.
    int outside = 0;
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4) {
            // Samples lie at pixel centres, half a pixel in. The first one, (0.5, 0.5), is 319.5
            // and 239.5 pixels from the middle, about 399 in all, and so outside. Straight up or
            // down the image ends before the circle does, so only the corners are cropped.
            float px = x + 0.5f, py = y + 0.5f;
            bool inside = (px - 320) * (px - 320) + (py - 240) * (py - 240) <= 320.0f * 320.0f;
            outside += inside ? 0 : 1;
            ASSERT_EQ(inside ? 1 : 0, RayAt(lens, sc, px / 640, py / 480).made) << x << ", " << y;
        }
    EXPECT_GT(outside, 0);
}

// Shared by the panorama and the cylinder. The image size is part of the case because the
// elevation depends on the shape of the image and not only on the FOV.
struct CylinderCase {
    const char* what;
    int width, height;
    float fov;
    int lock, crop;
    float lensAspect, pixelAspect;
    float u, v;
    Dir dir;
};

const CylinderCase kPanoramaCases[] = {
    // FOV 360 degrees, lens aspect 2 on a 2:1 image: +-90 degrees vertically.
    {"centre", 640, 320, kTwoPi, 0, 1, 2, 1, 0.5f, 0.5f, {0, 0, -1}},
    {"quarter right", 640, 320, kTwoPi, 0, 1, 2, 1, 0.75f, 0.5f, {1, 0, 0}},
    {"quarter left", 640, 320, kTwoPi, 0, 1, 2, 1, 0.25f, 0.5f, {-1, 0, 0}},
    {"right edge looks back", 640, 320, kTwoPi, 0, 1, 2, 1, 1, 0.5f, {0, 0, 1}},
    {"45 degrees up", 640, 320, kTwoPi, 0, 1, 2, 1, 0.5f, 0.75f, {0, 0.70711f, -0.70711f}},
    {"near the top row", 640, 320, kTwoPi, 0, 1, 2, 1, 0.5f, 0.99f, {0, 0.99951f, -0.03141f}},
    {"near the bottom row", 640, 320, kTwoPi, 0, 1, 2, 1, 0.5f, 0.01f, {0, -0.99951f, -0.03141f}},
    // Lens aspect 1: the top and bottom quarters lie beyond 90 degrees.
    {"top quarter cropped", 640, 320, kTwoPi, 0, 1, 1, 1, 0.5f, 0.8f, kNoRay},
    {"bottom quarter cropped", 640, 320, kTwoPi, 0, 1, 1, 1, 0.3f, 0.2f, kNoRay},
    {"inside the middle half", 640, 320, kTwoPi, 0, 1, 1, 1, 0.5f, 0.7f, {0, 0.95106f, -0.30902f}},
    {"uncropped, the tangent wraps", 640, 320, kTwoPi, 0, 0, 1, 1, 0.5f, 0.8f, {0, -0.95106f, -0.30902f}},
    {"wide pixels: less height", 640, 320, kTwoPi, 0, 1, 1, 2, 0.5f, 0.75f, {0, 0.70711f, -0.70711f}},
    // Locked, the elevation is the sample itself in radians, whatever the FOV and lens aspect.
    {"lock: half a radian up", 640, 320, 1, 1, 1, 5, 1, 0.5f, 0.75f, {0, 0.47943f, -0.87758f}},
    {"lock: off centre", 640, 480, kTwoPi, 1, 0, 1, 3, 0.6f, 0.75f, {0.51583f, 0.47943f, -0.70998f}},
};

// Expects a lens whose FOV and switches are already set: lock, crop and lens aspect of the case
// are not read here. A failed ASSERT leaves only this function, so the caller's loop goes on to
// the next case.
void CheckCylinderCase(OstrelLensShader& lens, const CylinderCase& c) {
    LensShadeContext sc(c.width, c.height);
    sc.global.devAspect = c.pixelAspect;
    LensRay r = RayAt(lens, sc, c.u, c.v);
    ASSERT_EQ(c.dir.None() ? 0 : 1, r.made);
    if (c.dir.None()) return;
    ExpectNearPoint(Point3::Origin, r.ray.p, 0.0f);
    ExpectNearPoint(c.dir, r.ray.dir, kTol);
}

TEST(PanoramaRays, ScreenPositions) {
    for (const CylinderCase& c : kPanoramaCases) {
        SCOPED_TRACE(c.what);
        PanoProjectionLens lens;
        lens.SetFOV(c.fov);
        // Lock and crop are on in a fresh panorama, so both are written for each case, zeros
        // included.
        lens.SetLockAspectON(c.lock);
        lens.SetCropON(c.crop);
        lens.SetLensAspect(c.lensAspect);
        CheckCylinderCase(lens, c);
    }
}

// Field rendering does not change the panorama.
TEST(PanoramaRays, FieldRenderingLeavesTheRays) {
    PanoProjectionLens lens;
    lens.SetFOV(kTwoPi);
    lens.SetLockAspectON(0);
    lens.SetLensAspect(2.0f);
    // The two contexts differ in nothing but the field flag, so any difference between the rays
    // comes from it.
    LensShadeContext frame(640, 320), field(640, 320);
    field.global.fieldRender = TRUE;
    LensRay a = RayAt(lens, frame, 0.6f, 0.7f), b = RayAt(lens, field, 0.6f, 0.7f);
    ASSERT_EQ(1, b.made);
    // No tolerance: the flag must not enter the calculation at all, and equal inputs then give
    // identical floats.
    ExpectNearPoint(a.ray.dir, b.ray.dir, 0.0f);
}

// The cylinder has no lock, crop or lens aspect; beyond 90 degrees vertically it sees nothing.
const CylinderCase kCylinderCases[] = {
    {"centre", 640, 480, kHalfPi, 0, 0, 1, 1, 0.5f, 0.5f, {0, 0, -1}},
    {"right edge at half the FOV", 640, 480, kHalfPi, 0, 0, 1, 1, 1, 0.5f, {0.70711f, 0, -0.70711f}},
    {"top edge", 640, 480, kHalfPi, 0, 0, 1, 1, 0.5f, 1, {0, 0.55557f, -0.83147f}},
    {"corner", 640, 480, kHalfPi, 0, 0, 1, 1, 1, 1, {0.58794f, 0.55557f, -0.58794f}},
    {"pixel aspect is not read", 640, 480, kHalfPi, 0, 0, 1, 3, 0.5f, 1, {0, 0.55557f, -0.83147f}},
    {"full circle: right edge looks back", 640, 480, kTwoPi, 0, 0, 1, 1, 1, 0.5f, {0, 0, 1}},
    {"full circle: 81 degrees up", 640, 480, kTwoPi, 0, 0, 1, 1, 0.5f, 0.8f, {0, 0.98769f, -0.15643f}},
    {"full circle: top edge beyond 90", 640, 480, kTwoPi, 0, 0, 1, 1, 0.5f, 1, kNoRay},
    {"full circle: bottom edge beyond 90", 640, 480, kTwoPi, 0, 0, 1, 1, 0.5f, 0, kNoRay},
};

// One angle per pixel serves both axes. At FOV 90 over 640 pixels, the 240 up to the top edge make
// 33.75 degrees, with sine 0.55557. At FOV 360 they make 135, past the limit of 90, so there is no
// ray; v 0.8 is 144 pixels and 81 degrees.
TEST(CylinderRays, ScreenPositions) {
    for (const CylinderCase& c : kCylinderCases) {
        SCOPED_TRACE(c.what);
        CylinProjectionLens lens;
        // The lock, crop and lens aspect columns have no counterpart in this lens and are left
        // unused.
        lens.fov = c.fov;
        CheckCylinderCase(lens, c);
    }
}

// The lens plug-in writes the cylinder's FOV; the camera's setter does not reach it.
TEST(CylinderRays, FovSetterIsIgnored) {
    CylinProjectionLens lens;
    lens.fov = kHalfPi;
    // If this call took effect, the right edge would look straight back along +Z and not 45
    // degrees to the right.
    lens.SetFOV(kTwoPi);
    LensShadeContext sc;
    ExpectNearPoint({0.70711f, 0.0f, -0.70711f}, RayAt(lens, sc, 1.0f, 0.5f).ray.dir, kTol);
}

// Unlike the other tables, this one has no FOV column: the mapping alone decides which part of the
// surroundings a position sees.
struct EnvMapperCase {
    const char* what;
    int mapType;
    BOOL field;
    float u, v;
    Dir dir; // in world space
};

// Spherical: u turns from -Y towards +X by (u - 0.5) * 360 degrees and v lifts by (v - 0.5) * 180.
// Shrink wrap: the distance from the centre, 1 at the rim, times 180 degrees is the angle from +Z.
// So v 0.5625 is 0.125 out and 22.5 degrees away, while (0.9, 0.9) is 1.13 out and gets no ray.
const EnvMapperCase kEnvMapperCases[] = {
    {"spherical: bottom row is world -Z", ENVMAP_SPHERICAL, 0, 0.3f, 0, {0, 0, -1}},
    {"spherical: top row is world +Z", ENVMAP_SPHERICAL, 0, 0.8f, 1, {0, 0, 1}},
    {"spherical: centre is world -Y", ENVMAP_SPHERICAL, 0, 0.5f, 0.5f, {0, -1, 0}},
    {"spherical: three quarters is +X", ENVMAP_SPHERICAL, 0, 0.75f, 0.5f, {1, 0, 0}},
    {"spherical: one quarter is -X", ENVMAP_SPHERICAL, 0, 0.25f, 0.5f, {-1, 0, 0}},
    {"spherical: both edges are +Y", ENVMAP_SPHERICAL, 0, 1, 0.5f, {0, 1, 0}},
    {"spherical: left edge", ENVMAP_SPHERICAL, 0, 0, 0.5f, {0, 1, 0}},
    {"spherical: 45 degrees up", ENVMAP_SPHERICAL, 0, 0.5f, 0.75f, {0, -0.70711f, 0.70711f}},
    {"spherical ignores field rendering", ENVMAP_SPHERICAL, 1, 0.5f, 0.75f, {0, -0.70711f, 0.70711f}},
    {"shrink wrap: rim is world -Z", ENVMAP_SHRINK_WRAP, 0, 1, 0.5f, {0, 0, -1}},
    {"shrink wrap: half right is -Y", ENVMAP_SHRINK_WRAP, 0, 0.75f, 0.5f, {0, -1, 0}},
    {"shrink wrap: half left is +Y", ENVMAP_SHRINK_WRAP, 0, 0.25f, 0.5f, {0, 1, 0}},
    {"shrink wrap: half up is +X", ENVMAP_SHRINK_WRAP, 0, 0.5f, 0.75f, {1, 0, 0}},
    {"shrink wrap: next to the centre is +Z", ENVMAP_SHRINK_WRAP, 0, 0.5001f, 0.5f, {0, -0.00063f, 1}},
    {"shrink wrap: an eighth up", ENVMAP_SHRINK_WRAP, 0, 0.5f, 0.5625f, {0.38268f, 0, 0.92388f}},
    {"shrink wrap: field rendering, four times", ENVMAP_SHRINK_WRAP, 1, 0.5f, 0.5625f, {1, 0, 0}},
    {"shrink wrap: corner outside the disc", ENVMAP_SHRINK_WRAP, 0, 1, 1, kNoRay},
    {"shrink wrap: just outside the disc", ENVMAP_SHRINK_WRAP, 0, 0.9f, 0.9f, kNoRay},
    {"shrink wrap: disc tested unscaled in fields", ENVMAP_SHRINK_WRAP, 1, 0.9f, 0.9f, kNoRay},
    {"map type 2 has no mapping", 2, 0, 0.75f, 0.5f, kNoRay},
    {"map type 2 at the centre", 2, 0, 0.5f, 0.5f, kNoRay},
};

// The directions are fixed in the world: each case holds for a turned camera too.
TEST(EnvMapperRays, WorldAlignedWhateverTheCameraTurn) {
    // The first camera is aligned with the world, where a missing conversion would go unnoticed;
    // the second is turned about two axes, so it would show.
    const Matrix3 turns[] = {Matrix3(), RotateXMatrix(0.7f) * RotateZMatrix(-1.9f)};
    for (const Matrix3& worldToCamera : turns)
        for (const EnvMapperCase& c : kEnvMapperCases) {
            SCOPED_TRACE(c.what);
            LensShadeContext sc;
            sc.worldToCamera = worldToCamera;
            sc.global.fieldRender = c.field;
            EnvMapperProjectionLens lens;
            lens.SetMapType(c.mapType);
            LensRay r = RayAt(lens, sc, c.u, c.v);
            ASSERT_EQ(c.dir.None() ? 0 : 1, r.made);
            if (c.dir.None()) continue;
            ExpectNearPoint(Point3::Origin, r.ray.p, 0.0f);
            // Rays are returned in camera space while the table is in world space, so the expected
            // direction is converted. VectorTransform applies no translation, as a direction
            // requires.
            ExpectNearPoint(worldToCamera.VectorTransform(c.dir), r.ray.dir, 1e-4f);
        }
}

// The exact centre of the shrink wrap is camera +Y, with no world conversion.
TEST(EnvMapperRays, ShrinkWrapCentreIsCameraUp) {
    LensShadeContext sc;
    // With an unturned camera a world conversion would change nothing, so the turn is what makes
    // the check meaningful.
    sc.worldToCamera = RotateXMatrix(0.7f);
    EnvMapperProjectionLens lens;
    lens.SetMapType(ENVMAP_SHRINK_WRAP);
    LensRay r = RayAt(lens, sc, 0.5f, 0.5f);
    ASSERT_EQ(1, r.made);
    // At radius 0 there is no direction around the centre to work from, and the answer is a fixed
    // vector, compared exactly. A position slightly beside the centre gives world +Z instead, as
    // the table's row for u 0.5001 shows.
    ExpectNearPoint({0.0f, 1.0f, 0.0f}, r.ray.dir, 0.0f);
}

} // namespace
