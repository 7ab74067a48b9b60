// Ray differentials against finite differences: the barycentric position of the hit point on a
// triangle, for rays through neighbouring screen positions of the render's mapping.
#include <cmath>
#include <memory>
#include "lens_fixtures.h"
#include "ray_differentials.h"

namespace {

// Checks the lens shaders' ray differentials against values worked out here in double precision.
// For a triangle and a pixel, HitPoint finds where the pixel's ray meets the plane, Barycentric
// turns that point into weights, and FiniteDifferences repeats this at four nearby screen
// positions. The fixture holds one mapping twice, as doubles for this arithmetic and as floats in
// the shade context the lens reads, so both sides describe the same camera. The remaining tests
// cover planes through the eye, the cylinder lens, and the axis and plane helpers.
struct D3 {
    double x, y, z;
};
D3 ToD3(const Point3& p) { return {p.x, p.y, p.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Scale(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The render's perspective mapping.
struct Mapping {
    double xscale, yscale, xc, yc;
};

// Where the ray through screen position (sx, sy) meets the triangle's plane.
D3 HitPoint(const Mapping& m, const Point3 tri[3], double sx, double sy) {
    D3 t0 = ToD3(tri[0]);
    // The normal is left unnormalised: its length appears in both dot products of the return value
    // and cancels out.
    D3 n = Cross(Sub(ToD3(tri[1]), t0), Sub(ToD3(tri[2]), t0));
    // MapToScreen(p) = (xscale p.x / p.z + xc, ...): the points of a screen position are z q.
    D3 q = {(sx - m.xc) / m.xscale, (sy - m.yc) / m.yscale, 1.0};
    // Solves n.(s q) = n.t0 for s. For the first triangle at (331.5, 250), n is (10, 1, 25), n.t0
    // is -271 and n.q about 24.74, so s, which is also the hit's z, is about -10.95. The ray must
    // not run parallel to the plane, or n.q is 0.
    return Scale(q, Dot(n, t0) / Dot(n, q));
}

// Barycentric weights of tri[1] and tri[2] at p.
void Barycentric(const Point3 tri[3], D3 p, double& b1, double& b2) {
    D3 t0 = ToD3(tri[0]), e1 = Sub(ToD3(tri[1]), t0), e2 = Sub(ToD3(tri[2]), t0), w = Sub(p, t0);
    D3 n = Cross(e1, e2);
    // With w = b1 e1 + b2 e2, the cross product w x e2 leaves b1 n, because e2 x e2 vanishes.
    // Projecting on n and dividing by n.n gives b1, and e1 x w gives b2 likewise. The triangle
    // needs a nonzero area.
    b1 = Dot(Cross(w, e2), n) / Dot(n, n);
    b2 = Dot(Cross(e1, w), n) / Dot(n, n);
}

// Half the barycentric change per pixel at (sx, sy), by central differences.
void FiniteDifferences(const Mapping& m, const Point3 tri[3], double sx, double sy, double expected[4]) {
    // A quarter pixel to each side makes the two samples half a pixel apart.
    const double h = 0.25;
    double b1[4], b2[4];
    // The order matters below: samples 0 and 1 differ in x, samples 2 and 3 in y.
    const double offsets[4][2] = {{h, 0}, {-h, 0}, {0, h}, {0, -h}};
    for (int i = 0; i < 4; ++i)
        Barycentric(tri, HitPoint(m, tri, sx + offsets[i][0], sy + offsets[i][1]), b1[i], b2[i]);
    // Dividing by 2h gives the change per pixel, and the last 2 halves it. The layout is b1 by x,
    // b1 by y, b2 by x, b2 by y, the same as the lens's four floats.
    expected[0] = (b1[0] - b1[1]) / (2 * h) / 2;
    expected[1] = (b1[2] - b1[3]) / (2 * h) / 2;
    expected[2] = (b2[0] - b2[1]) / (2 * h) / 2;
    expected[3] = (b2[2] - b2[3]) / (2 * h) / 2;
}

struct LensKind {
    const char* name;
    std::unique_ptr<OstrelLensShader> (*make)();
};
template <class Lens> std::unique_ptr<OstrelLensShader> Make() { return std::make_unique<Lens>(); }
const LensKind kLenses[] = {
    {"sphere", Make<SphereProjectionLens>},
    {"panorama", Make<PanoProjectionLens>},
    {"environment mapper", Make<EnvMapperProjectionLens>},
};

class RayDifferentialsTest : public ::testing::Test {
protected:
    RayDifferentialsTest() {
        // The four mapping values are whole numbers that a float holds exactly, so this conversion
        // adds no difference between lens and reference.
        sc.global.xscale = float(map.xscale);
        sc.global.yscale = float(map.yscale);
        sc.global.xc = float(map.xc);
        sc.global.yc = float(map.yc);
    }
    // The lens's four floats at pixel (px, py), v being the hit point there.
    void Differentials(OstrelLensShader& lens, const Point3 tri[3], int px, int py, float out[4]) {
        // The lens takes its setup from the context, so a change to sc.global, such as
        // fieldRender, has to come before this call.
        lens.InitFromContext(&sc.global);
        sc.pixel = IPoint2(px, py);
        // The sample lies half a pixel along in x but on the whole row in y. The reference must be
        // taken at the same position.
        D3 p = HitPoint(map, tri, px + 0.5, py);
        Point3 v(float(p.x), float(p.y), float(p.z));
        Point3 corners[3] = {tri[0], tri[1], tri[2]};
        // A marker value, so that a lens which writes nothing can be told from one which writes
        // zeros.
        out[0] = out[1] = out[2] = out[3] = 99.0f;
        lens.RayDifferentials(sc, out, v, corners);
    }

    // The camera looks along -z. A point (1, 1, -10) lands at x = 360 and y = 204, so x grows to
    // the right and y downwards.
    Mapping map{-400.0, 360.0, 320.0, 240.0};
    LensShadeContext sc;
};

struct Triangle {
    const char* what;
    Point3 tri[3];
    int px, py; // a pixel whose ray meets the plane in front, within 45 degrees of the axis
};

// The reversed winding row is the first row with its last two corners swapped, at the same pixel.
// The normal flips there, and the two weights change places.
const Triangle kTriangles[] = {
    {"facing the camera", {{-2.0f, -1.0f, -10.0f}, {3.0f, -1.0f, -12.0f}, {0.0f, 4.0f, -11.0f}}, 331, 250},
    {"tilted, seen from the side",
     {{-2.0f, -1.0f, -10.0f}, {1.0f, 1.0f, -25.0f}, {-1.0f, 4.0f, -9.0f}},
     200,
     300},
    {"reversed winding", {{-2.0f, -1.0f, -10.0f}, {0.0f, 4.0f, -11.0f}, {3.0f, -1.0f, -12.0f}}, 331, 250},
    {"floor, normal along y", {{-5.0f, -2.0f, -5.0f}, {5.0f, -2.5f, -8.0f}, {0.0f, -1.5f, -20.0f}}, 300, 310},
    {"wall, normal along x", {{3.0f, -3.0f, -5.0f}, {4.0f, 3.0f, -10.0f}, {2.5f, 2.0f, -20.0f}}, 420, 250},
};

TEST_F(RayDifferentialsTest, MatchFiniteDifferences) {
    for (BOOL field : {FALSE, TRUE})
        for (const LensKind& k : kLenses)
            for (const Triangle& t : kTriangles) {
                SCOPED_TRACE(std::string(k.name) + ": " + t.what + (field ? ", fields" : ""));
                sc.global.fieldRender = field;
                D3 p = HitPoint(map, t.tri, t.px + 0.5, t.py);
                // These two checks guard the table itself: the hit must lie in front of the eye,
                // with z as its largest component.
                ASSERT_LT(p.z, 0.0);
                ASSERT_EQ(2, DominantAxis(Point3(float(p.x), float(p.y), float(p.z))));

                auto lens = k.make();
                float out[4];
                Differentials(*lens, t.tri, t.px, t.py, out);
                double expected[4];
                FiniteDifferences(map, t.tri, t.px + 0.5, t.py, expected);
                // With fields on, a lens is expected to return half the y differentials, while
                // those along x stay as they are.
                if (field) {
                    expected[1] /= 2;
                    expected[3] /= 2;
                }
                // The tolerance is relative to the largest of the four values, so an entry near 0
                // is not held to its own tiny size.
                double scale = 0.0;
                for (double e : expected)
                    scale = std::max(scale, std::fabs(e));
                // Without a minimum size, a row whose differentials are all nearly 0 would pass
                // without testing much.
                ASSERT_GT(scale, 1e-5);
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(expected[i], out[i], 2e-3 * scale) << "out[" << i << "]";
            }
}

// A plane through the eye is seen edge-on: no differential, and nothing divides by zero.
TEST_F(RayDifferentialsTest, PlaneThroughTheEyeGivesNone) {
    // The first three planes contain the origin, so their offset is 0. The last two rows have no
    // area, so their normal is 0.
    const Triangle cases[] = {
        {"plane y = 0", {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -2.0f}, {-1.0f, 0.0f, -3.0f}}, 320, 240},
        {"plane x = z", {{-1.0f, 0.0f, -1.0f}, {-2.0f, 1.0f, -2.0f}, {-3.0f, -1.0f, -3.0f}}, 100, 20},
        {"plane z = 0", {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}}, 320, 240},
        {"degenerate triangle", {{0.0f, 0.0f, -5.0f}, {1.0f, 1.0f, -6.0f}, {2.0f, 2.0f, -7.0f}}, 320, 240},
        {"all corners at one point", {{1.0f, 2.0f, -5.0f}, {1.0f, 2.0f, -5.0f}, {1.0f, 2.0f, -5.0f}}, 0, 0},
    };
    for (const LensKind& k : kLenses)
        for (const Triangle& t : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + t.what);
            auto lens = k.make();
            lens->InitFromContext(&sc.global);
            sc.pixel = IPoint2(t.px, t.py);
            // A fixed point is used because HitPoint would return the eye itself or 0 / 0 for
            // these triangles.
            Point3 v(0.3f, -0.2f, -4.0f);
            Point3 corners[3] = {t.tri[0], t.tri[1], t.tri[2]};
            float out[4] = {99.0f, 99.0f, 99.0f, 99.0f};
            lens->RayDifferentials(sc, out, v, corners);
            for (float o : out)
                EXPECT_EQ(0.0f, o);
        }
}

// The markers written by Differentials must survive: this lens leaves the output alone, whereas
// the others write zeros when there is no differential.
TEST_F(RayDifferentialsTest, CylinderHasNone) {
    CylinProjectionLens lens;
    float out[4];
    Differentials(lens, kTriangles[0].tri, 331, 250, out);
    for (float o : out)
        EXPECT_EQ(99.0f, o);
}

TEST(DominantAxis, TiesGoToZThenY) {
    struct Case {
        Point3 v;
        int axis;
    };
    // Components compare by magnitude, so -4 beats 2. In (2, -2, 1) x ties with y and y wins; in
    // (-2, 1, 2) x ties with z and z wins, as it does for the zero vector.
    const Case cases[] = {
        {{3.0f, 1.0f, 2.0f}, 0}, {{-3.0f, 1.0f, 2.0f}, 0}, {{1.0f, -4.0f, 2.0f}, 1}, {{1.0f, 2.0f, -4.0f}, 2},
        {{1.0f, 1.0f, 1.0f}, 2}, {{2.0f, -2.0f, 1.0f}, 1}, {{-2.0f, 1.0f, 2.0f}, 2}, {{0.0f, 0.0f, 0.0f}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.axis, DominantAxis(c.v)) << c.v.x << " " << c.v.y << " " << c.v.z;
}

TEST(PlaneFromTriangle, UnitNormalAndOffset) {
    const Point3 tri[3] = {{0.0f, 0.0f, -4.0f}, {2.0f, 0.0f, -4.0f}, {0.0f, 3.0f, -4.0f}};
    TrianglePlane plane = PlaneFromTriangle(tri);
    // The edges (2, 0, 0) and (0, 3, 0) give a cross product of (0, 0, 6), which is scaled to unit
    // length. The offset follows n.p + d = 0, so z = -4 gives d = 4.
    ExpectNearPoint({0.0f, 0.0f, 1.0f}, plane.n, 1e-6f);
    EXPECT_NEAR(4.0f, plane.d, 1e-6f);
    // Three points on one line have no normal, and the result must be the zero vector rather than
    // a division by a zero length.
    const Point3 flat[3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 3.0f}};
    EXPECT_EQ(Point3::Origin, PlaneFromTriangle(flat).n);
}

} // namespace
