// What the sample slot hands a material: a host shade context per sub-sample whose point,
// normals, view, UVW, back-face flag, lights, background and environment are the slot's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "common/mathconst.h"
#include "shade_fixture.h"

namespace {

// Renders materials built from lambdas through a SampleSlot and checks the ShadeContext that each
// shade call is given. The geometric tests copy context values into a list of Records during the
// render and compare them afterwards with rays and points worked out here from the camera's
// position. The tests of spaces, host settings and lights do their comparing inside the lambda and
// gather the failures as strings, which are asserted once the render is over. The environment test
// stores the colours it looks up and compares them after the render. At 65 pixels a side, pixel 32
// has its centre at 32.5 / 65 = 0.5, on the camera's axis.
constexpr int kSize = 65;
// The camera sits on the negative Y axis and looks along +Y, with X to the right and Z up in the
// slot.
const Point3 kCamera(0.0f, -SampleSlot::kCameraDistance, 0.0f);

struct Record {
    IPoint2 pixel;
    Point2 uv;
    Point3 p, pObj, n, gn, v, uvw;
    BOOL back;
    int face;
};

// Records every call; answers the colour and transparency the test chooses.
struct Recorder {
    // The colour is left as the context has it; only the transparency matters, because it decides
    // whether the slot goes on to shade the far side.
    explicit Recorder(Color t = Color(0.0f, 0.0f, 0.0f)) : transparency(t) {}
    void operator()(ShadeContext& sc) {
        Record r;
        Point2 duv;
        sc.ScreenUV(r.uv, duv);
        r.pixel = sc.ScreenCoord();
        r.p = sc.P();
        r.pObj = sc.PObj();
        r.n = sc.Normal();
        r.gn = sc.GNormal();
        r.v = sc.V();
        r.uvw = sc.UVW(1);
        r.back = sc.backFace;
        r.face = sc.FaceNumber();
        records->push_back(r);
        sc.out.t = transparency;
    }
    Color transparency;
    // FnMtl keeps the recorder in a std::function, which holds a copy. The shared pointer makes
    // that copy and the caller's recorder append to and read the same list.
    std::shared_ptr<std::vector<Record>> records = std::make_shared<std::vector<Record>>();
};

// Compares component by component, so the tolerance bounds each axis and not the distance. A
// tolerance of 0 asks for equal values.
void ExpectNear(const Point3& want, const Point3& got, float tolerance, const char* what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(want[k], got[k], tolerance) << what << ", component " << k;
}

// The camera's ray through a slot position given as a fraction of the slot.
Point3 RayThrough(const Point2& uv) {
    // The fraction 0..1 is spread over -half..half at distance 1 from the camera. The vertical
    // term is reversed because slot rows count downwards while Z points up: (0.5, 0.5) gives (0,
    // 1, 0), and (0, 0) gives the upper left corner, (-half, 1, half) before normalizing.
    float half = SampleSlot::kHalfWidth;
    return Normalize(Point3((2.0f * uv.x - 1.0f) * half, 1.0f, (1.0f - 2.0f * uv.y) * half));
}

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
// function that returns one. After a failed render the caller still gets whatever was recorded.
std::vector<Record> RenderRecords(SampleGeometry geometry, Color transparency = Color(0.0f, 0.0f, 0.0f)) {
    Recorder recorder(transparency);
    FnMtl mtl(recorder);
    SampleSlot slot(kSize);
    slot.SetGeometry(geometry);
    EXPECT_TRUE(slot.Render(&mtl).rendered);
    return *recorder.records;
}

// Every sample: the view runs along the camera's ray through the sample's slot position, the
// point lies on that ray, and the normals face the viewer.
void ExpectOnTheirRays(const std::vector<Record>& records) {
    for (const Record& r : records) {
        ExpectNear(RayThrough(r.uv), r.v, 1e-5f, "view along the sample's ray");
        ExpectNear(r.v, Normalize(r.p - kCamera), 1e-4f, "point on the ray");
        // The % operator is the dot product. The view runs from the camera to the point, so a
        // normal turned towards the viewer gives a negative value; this holds for back faces too,
        // as their normals are flipped.
        EXPECT_LT(r.n % r.v, 0.0f) << "normal towards the viewer";
        ExpectNear(r.n, r.gn, 1e-6f, "geometric normal");
        // The pixel is the slot position scaled and cut to an integer: 0.5 x 65 = 32.5 falls in
        // pixel 32.
        EXPECT_EQ(int(r.uv.x * kSize), r.pixel.x);
        EXPECT_EQ(int(r.uv.y * kSize), r.pixel.y);
    }
}

TEST(SampleSlotContext, SpherePointsNormalsViewsAndUVW) {
    std::vector<Record> records = RenderRecords(SampleGeometry::Sphere);
    // The loops below check nothing when the list is empty, so an empty list has to fail here.
    ASSERT_FALSE(records.empty());
    ExpectOnTheirRays(records);
    for (const Record& r : records) {
        EXPECT_NEAR(1.0f, r.p.Length(), 1e-4f);
        // The sphere has radius 1 and its centre at the origin, so a point on it is also its
        // outward unit normal.
        ExpectNear(r.p, r.n, 1e-4f, "outward normal");
        ExpectNear(r.p, r.pObj, 0.0f, "object space");
        EXPECT_FALSE(r.back);
    }
    // At pixel centres, from the sphere seen from (0, -4, 0): u goes round from 0.5 facing the
    // camera, v = 0.5 + asin(z) / pi. The four sub-samples lie within 0.02 of the centre's point.
    struct Case {
        const char* what;
        int x, y;
        Point3 p, uvw;
    };
    // Worked for "left": pixel 8 has its centre at 8.5 / 65 = 0.131, which is -0.738 of the half
    // width 0.3, so the ray is (-0.221, 1, 0) before normalizing. From (0, -4, 0) it meets the
    // unit sphere first at (-0.736, -0.677, 0). That is 47.4 degrees to the left, and u = 0.5 -
    // 47.4 / 360 = 0.368.
    const Case cases[] = {
        {"centre", 32, 32, {0.0f, -1.0f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        {"top", 32, 8, {0.0f, -0.677f, 0.736f}, {0.5f, 0.763f, 0.0f}},
        {"left", 8, 32, {-0.736f, -0.677f, 0.0f}, {0.368f, 0.5f, 0.0f}},
        {"right", 56, 32, {0.736f, -0.677f, 0.0f}, {0.632f, 0.5f, 0.0f}},
        {"upper right", 44, 20, {0.347f, -0.872f, 0.347f}, {0.56f, 0.613f, 0.0f}},
    };
    for (const Case& c : cases) {
        int seen = 0;
        for (const Record& r : records) {
            if (r.pixel != IPoint2(c.x, c.y)) continue;
            ++seen;
            ExpectNear(c.p, r.p, 0.02f, c.what);
            ExpectNear(c.uvw, r.uvw, 0.01f, c.what);
        }
        // The count also catches a table pixel that no sample reached, which the loop above would
        // pass over in silence.
        EXPECT_EQ(SampleSlot::kSubSamples, seen) << c.what;
    }
}

TEST(SampleSlotContext, CubeFacesAndTheirSpace) {
    std::vector<Record> records = RenderRecords(SampleGeometry::Cube);
    ASSERT_FALSE(records.empty());
    ExpectOnTheirRays(records);
    const float half = SampleSlot::kCubeHalfSize;
    bool faces[6] = {};
    for (const Record& r : records) {
        ASSERT_GE(r.face, 0);
        ASSERT_LT(r.face, 6);
        faces[r.face] = true;
        // Face 2 axis + (1 on the positive side): the object point lies on that face.
        int axis = r.face / 2;
        // Face 3, for example, has axis 3 / 2 = 1 and remainder 1, so its points have y = +half;
        // face 4 has axis 2 and remainder 0, so z = -half.
        float side = r.face % 2 ? half : -half;
        EXPECT_NEAR(side, r.pObj[axis], 1e-4f) << "face " << r.face;
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::fabs(r.pObj[k]), half + 1e-4f);
        EXPECT_NEAR(1.0f, r.n.Length(), 1e-5f);
        // UVW spans 0 to 1 across a face; the small margin allows for rounding at the edges.
        EXPECT_GE(r.uvw.x, -1e-5f);
        EXPECT_LE(r.uvw.x, 1.0f + 1e-5f);
        EXPECT_GE(r.uvw.y, -1e-5f);
        EXPECT_LE(r.uvw.y, 1.0f + 1e-5f);
        EXPECT_FALSE(r.back);
    }
    // Turned and tilted, the cube shows three faces.
    EXPECT_EQ(3, int(std::count(std::begin(faces), std::end(faces), true)));
}

// The object space and the camera space of the context agree with its world points.
TEST(SampleSlotContext, SpacesConvertBothWays) {
    // Failures are gathered here rather than reported from the lambda, which runs once per shaded
    // sample, so one broken conversion gives one message with a count.
    std::vector<std::string> faults;
    FnMtl mtl([&](ShadeContext& sc) {
        Point3 p = sc.P(), n = sc.Normal();
        if (Length(sc.PointTo(p, REF_OBJECT) - sc.PObj()) > 1e-5f) faults.push_back("object point");
        if (Length(sc.PointFrom(sc.PointTo(p, REF_CAMERA), REF_CAMERA) - p) > 1e-5f)
            faults.push_back("camera round");
        // A normal is a direction, so it goes through the vector conversions, which leave out the
        // translation that the point conversions apply.
        if (Length(sc.VectorFrom(sc.VectorTo(n, REF_OBJECT), REF_OBJECT) - n) > 1e-5f)
            faults.push_back("vector round");
        // The camera looks along its own -Z.
        Point3 v = sc.VectorTo(sc.V(), REF_CAMERA);
        if (v.z >= 0.0f) faults.push_back("camera looks along -Z");
        if (Length(sc.PointTo(sc.CamPos(), REF_CAMERA)) > 1e-5f) faults.push_back("camera at its origin");
    });
    SampleSlot slot(17);
    slot.SetGeometry(SampleGeometry::Cube);
    ASSERT_TRUE(slot.Render(&mtl).rendered);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

// Where the near side lets light through, the far side is shaded too, as a back face whose
// normal is turned towards the viewer.
TEST(SampleSlotContext, FarSidesAreShadedAsBackFacesBehindTransparency) {
    std::vector<Record> opaque = RenderRecords(SampleGeometry::Sphere);
    EXPECT_EQ(0, std::count_if(opaque.begin(), opaque.end(), [](const Record& r) { return r.back; }))
        << "nothing shows through an opaque near side";
    // A single channel above zero, here green at 0.5, is enough for the far side to be shaded.
    for (SampleGeometry geometry : {SampleGeometry::Sphere, SampleGeometry::Cube}) {
        std::vector<Record> records = RenderRecords(geometry, Color(0.0f, 0.5f, 0.0f));
        ExpectOnTheirRays(records);
        size_t backs = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            if (!records[i].back) continue;
            ++backs;
            // The far side follows the near side of the same sub-sample.
            ASSERT_GT(i, 0u);
            const Record& front = records[i - 1];
            EXPECT_FALSE(front.back);
            EXPECT_EQ(front.uv, records[i].uv);
            EXPECT_GT(Length(records[i].p - kCamera), Length(front.p - kCamera));
            // The far side's outward normal points away from the camera; turned round, it points
            // at the centre. At the far point (0, 1, 0) it is (0, -1, 0).
            if (geometry == SampleGeometry::Sphere) ExpectNear(-records[i].p, records[i].n, 1e-4f, "inward");
        }
        // Near and far records alternate, one far side for each near side. The far side answers
        // the same transparency, yet nothing is shaded behind it.
        EXPECT_EQ(records.size(), 2 * backs);
    }
}

TEST(SampleSlotContext, HostContextOfTheMaterialEditor) {
    int calls = 0;
    std::vector<std::string> faults;
    auto check = [&](bool ok, const char* what) {
        if (!ok) faults.push_back(what);
    };
    // The checks run at the start of each call and the writes at its end, so a write that leaked
    // into the next sample shows up there as a fault: nLights left at 0, for instance, would break
    // the "two lights" check.
    FnMtl mtl([&](ShadeContext& sc) {
        ++calls;
        check(sc.ClassID() == Class_ID(0, 0), "the host's own class id");
        check(sc.InMtlEditor(), "in the material editor");
        check(sc.globContext && sc.globContext->inMtlEdit, "a material-editor render");
        check(sc.CurTime() == 320, "the render's time");
        check(sc.mode == SCMODE_NORMAL && sc.doMaps && sc.shadow, "a normal sample with maps");
        check(sc.ambientLight == Color(0.1f, 0.1f, 0.1f), "the editor's ambient light");
        check(sc.nLights == 2 && sc.Light(2) == nullptr && sc.Light(-1) == nullptr, "two lights");
        for (int i = 0; i < 2 && sc.Light(0); ++i) {
            const float* at = SampleSlot::kEditorLights[i].position;
            check(sc.Light(i)->LightPosition() == Point3(at[0], at[1], at[2]), "light position");
        }
        check(sc.GetIOR() == 1.0f, "index of refraction 1");
        Color bg, transp;
        sc.GetBGColor(bg, transp);
        IPoint2 px = sc.ScreenCoord();
        check(bg == SampleSlot::Background(kSize, px.x, px.y), "the check behind the pixel");
        check(transp == Color(0.0f, 0.0f, 0.0f), "an opaque background");
        // What one sample changes, the next one does not see.
        sc.SetNormal(Point3(0.0f, 0.0f, 0.0f));
        sc.SetView(Point3(0.0f, 0.0f, 0.0f));
        sc.SetIOR(2.0f);
        sc.mode = SCMODE_SHADOW;
        sc.doMaps = FALSE;
        sc.shadow = FALSE;
        sc.ambientLight = Color(1.0f, 1.0f, 1.0f);
        sc.nLights = 0;
    });
    SampleSlot slot(kSize);
    ASSERT_TRUE(slot.Render(&mtl, 320).rendered);
    // Without a single call the list of faults would be empty too, and the test would pass having
    // checked nothing.
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
    EXPECT_EQ(320, mtl.updateTime);
}

TEST(SampleSlotContext, EditorLightsReachOnlyFacingPoints) {
    struct Case {
        const char* what;
        int light;
        Point3 normal;
        BOOL lit;
        float dot; // N.L from the centre point (0, -1, 0)
    };
    // The dots are the components of the unit direction to the light. For the key light they give
    // (-0.577, -0.577, 0.577): the squares for -Y and +Z leave a third for X, which is negative
    // since a normal facing right is unlit. The fill light likewise gives (0.816, -0.408, -0.408),
    // so it misses a normal facing up.
    const Case cases[] = {
        {"key light, facing the camera", 0, {0.0f, -1.0f, 0.0f}, TRUE, 0.57735f},
        {"key light, facing up", 0, {0.0f, 0.0f, 1.0f}, TRUE, 0.57735f},
        {"key light, facing right", 0, {1.0f, 0.0f, 0.0f}, FALSE, 0.0f},
        {"fill light, facing the camera", 1, {0.0f, -1.0f, 0.0f}, TRUE, 0.40825f},
        {"fill light, facing up", 1, {0.0f, 0.0f, 1.0f}, FALSE, 0.0f},
        {"fill light, facing right", 1, {1.0f, 0.0f, 0.0f}, TRUE, 0.81650f},
    };
    std::vector<std::string> faults;
    bool done = false;
    FnMtl mtl([&](ShadeContext& sc) {
        // The table needs the point nearest the camera, so only the first sub-sample of the centre
        // pixel runs it; done turns the others away.
        if (done || sc.ScreenCoord() != IPoint2(32, 32)) return;
        done = true;
        for (const Case& c : cases) {
            Point3 n = c.normal, p = sc.P(), dir;
            Color color;
            float dot = 0.0f, coef = 0.0f;
            BOOL lit = sc.Light(c.light)->Illuminate(sc, n, color, dir, dot, coef);
            if (lit != c.lit) faults.push_back(std::string(c.what) + ": reach");
            if (!lit) continue;
            const float* at = SampleSlot::kEditorLights[c.light].position;
            const float* col = SampleSlot::kEditorLights[c.light].color;
            if (Length(dir - Normalize(Point3(at[0], at[1], at[2]) - p)) > 1e-5f)
                faults.push_back(std::string(c.what) + ": direction");
            // The sub-sample lies slightly off (0, -1, 0), hence the wider tolerance on N.L. The
            // coefficient has to equal the dot exactly.
            if (std::fabs(dot - c.dot) > 2e-3f || coef != dot)
                faults.push_back(std::string(c.what) + ": N.L");
            if (color != Color(col[0], col[1], col[2])) faults.push_back(std::string(c.what) + ": colour");
        }
    });
    SampleSlot slot(kSize);
    ASSERT_TRUE(slot.Render(&mtl).rendered);
    EXPECT_TRUE(done);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

// Without an environment map the environment is the checker round the scene, in squares of
// 22.5 degrees of longitude round Z (0 towards the camera) and of latitude.
TEST(SampleSlotContext, EnvironmentIsTheCheckerRoundTheScene) {
    const float light = SampleSlot::kCheckLight, dark = SampleSlot::kCheckDark;
    const float c30 = std::cos(DegToRad(30.0f)), s30 = std::sin(DegToRad(30.0f));
    struct Case {
        const char* what;
        Point3 dir;
        float grey;
    };
    // Number the squares by floor(angle / 22.5) in longitude and latitude; an even sum is light.
    // 30 degrees right gives 1 + 0, dark; 30 degrees left gives -2 + 0, light; up and right gives
    // 1 + 1, light.
    const Case cases[] = {
        {"towards the camera", {0.0f, -1.0f, 0.0f}, light},
        {"away from the camera", {0.0f, 1.0f, 0.0f}, light},
        {"30 degrees right", {s30, -c30, 0.0f}, dark},
        {"30 degrees left", {-s30, -c30, 0.0f}, light},
        {"30 degrees up", {0.0f, -c30, s30}, dark},
        {"30 degrees up and right", {s30 * c30, -c30 * c30, s30}, light},
    };
    std::vector<AColor> seen;
    FnMtl mtl([&](ShadeContext& sc) {
        // The lookups depend on the direction alone in this table, so the first sample does them
        // all and later ones return.
        if (!seen.empty()) return;
        for (const Case& c : cases) {
            Ray ray{sc.P(), Normalize(c.dir)};
            seen.push_back(sc.globContext->EvalGlobalEnvironMap(sc, ray, FALSE));
        }
    });
    SampleSlot slot(9);
    ASSERT_TRUE(slot.Render(&mtl).rendered);
    // Has to stop the test on a mismatch, because the loop below indexes cases by the size of
    // seen.
    ASSERT_EQ(std::size(cases), seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(AColor(cases[i].grey, cases[i].grey, cases[i].grey, 1.0f), seen[i]) << cases[i].what;
}

} // namespace
