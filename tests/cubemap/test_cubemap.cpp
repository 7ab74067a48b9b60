/*
 * Tests a cube map of six rendered 100 x 100 faces, from choosing the face and pixel of a
 * direction up to building the cube and looking colours up in it. The lower tests fill the faces
 * with pixels that name their own face and position, so a sample shows where it was read. The
 * build tests log the parameters of each face render in a test context, which can be told to fail
 * at one. Refusing a bitmap request is a setting that outlives a test, so the fixtures clear it
 * and compare the live bitmaps before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "common/mathconst.h"
#include "host/testing/bitmap.h"
#include "host/testing/rendermaps.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/basic/shared/cubemap.h"
#include "tests/common/descriptor_errors.h"
#include "pixels.h"

namespace {

TEST(CubeMapBlocks, NoDescriptorErrors) { EXPECT_TRUE(NoDescriptorErrors()); }

// Six faces of 100 x 100; face f holds at (x, y) the pixel (f + 1, x, y, 7).
struct MarkedFaces {
    // Starts as null because AllocateCubeFaces keeps a set that is already there; stray pointers
    // would pass for bitmaps.
    Bitmap* faces[kCubeFaceCount] = {};
    MarkedFaces() {
        // EXPECT, since googletest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(AllocateCubeFaces(faces, kCubeFaceSize), 1);
        for (int f = 0; f < kCubeFaceCount; ++f)
            for (int y = 0; y < kCubeFaceSize; ++y)
                for (int x = 0; x < kCubeFaceSize; ++x) {
                    // Red is the face plus one, so that even face 0 at (0, 0) differs from the
                    // zero pixel a failed lookup answers.
                    BMM_Color_64 p = Pixel(WORD(f + 1), WORD(x), WORD(y), 7);
                    faces[f]->PutPixels(x, y, 1, &p);
                }
    }
    ~MarkedFaces() { FreeCubeFaces(faces); }
};

// The third argument is the dominant component and divides the other two with its sign: in the
// last case u = (0.5 / -1 + 1) / 2 = 0.25, where dividing by the magnitude would give 0.75.
TEST(CubeFaceUV, MapsTheDominantComponentToTheFaceSquare) {
    Point2 c = CubeFaceUV(0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    Point2 e = CubeFaceUV(1.0f, -1.0f, 1.0f);
    EXPECT_FLOAT_EQ(e.x, 1.0f);
    EXPECT_FLOAT_EQ(e.y, 0.0f);
    Point2 n = CubeFaceUV(0.5f, 0.5f, -1.0f);
    EXPECT_FLOAT_EQ(n.x, 0.25f);
    EXPECT_FLOAT_EQ(n.y, 0.25f);
}

TEST(SampleCubeMap, PicksTheFaceAndPixelOfADirection) {
    MarkedFaces m;
    struct Case {
        Point3 d;
        // Positions before wrapping: column 100 * u and row 100 * (1 - v). The value 100 is one
        // past the last pixel, and the checks below take it modulo 100, giving 0.
        int face, x, y;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, 3, 50, 50},   // centre of face 3
        {{1.0f, 1.0f, 0.0f}, 3, 0, 50},    // tie x = y goes to x
        {{1.0f, -1.0f, 0.0f}, 3, 100, 50}, // tie again; u = 1 wraps to column 0
        {{-1.0f, 0.0f, 0.0f}, 2, 50, 50},
        {{0.0f, 1.0f, 1.0f}, 5, 50, 100},  // tie y = z goes to y; v = 0 gives row 0
        {{0.0f, -1.0f, 0.0f}, 4, 50, 50},
        {{0.0f, 0.0f, -1.0f}, 1, 50, 50},
        {{0.0f, 0.0f, 1.0f}, 0, 50, 50},
        {{1.0f, 1.0f, 1.0f}, 3, 100, 0},   // three-way tie: x; v = 1 gives row 0 as well
        {{1.0f, 0.5f, 0.0f}, 3, 25, 50},   // u = (0.5 / -1 + 1) / 2
        {{0.0f, 0.0f, -2.0f}, 1, 50, 50},
        {{0.2f, 0.0f, -1.0f}, 1, 60, 50},
    };
    for (const Case& c : cases) {
        BMM_Color_64 p = SampleCubeMap(m.faces, c.d);
        SCOPED_TRACE(testing::Message() << c.d.x << " " << c.d.y << " " << c.d.z);
        EXPECT_EQ(p.r, c.face + 1);
        EXPECT_EQ(p.g, c.x % kCubeFaceSize);
        EXPECT_EQ(p.b, c.y % kCubeFaceSize);
        EXPECT_EQ(p.a, 7);
    }
}

TEST(SampleCubeMap, AnswersTheZeroPixelWhereNoFaceIsRead) {
    MarkedFaces m;
    float nan = std::numeric_limits<float>::quiet_NaN();
    float inf = std::numeric_limits<float>::infinity();
    // The infinite direction is a case of its own: 0 / inf leaves both coordinates at a valid 0.5,
    // so a range check on u and v alone would not turn it away.
    for (Point3 d : {Point3(0.0f, 0.0f, 0.0f), Point3(nan, 0.0f, 0.0f), Point3(0.0f, nan, 1.0f),
                     Point3(inf, 0.0f, 0.0f)})
        EXPECT_TRUE(Same(SampleCubeMap(m.faces, d), Pixel(0))) << d.x << " " << d.y << " " << d.z;

    Bitmap* none[kCubeFaceCount] = {};
    EXPECT_TRUE(Same(SampleCubeMap(none, Point3(1.0f, 0.0f, 0.0f)), Pixel(0)));

    // The pointer of face 3 stays non-null but its pixels are gone. Face 2 must still answer its
    // mark, 3.
    BitmapTesting::DropStorage(*m.faces[3]);
    EXPECT_TRUE(Same(SampleCubeMap(m.faces, Point3(1.0f, 0.0f, 0.0f)), Pixel(0)));
    EXPECT_EQ(SampleCubeMap(m.faces, Point3(-1.0f, 0.0f, 0.0f)).r, 3);
}

TEST(CubeFaceMatrix, OrientsEachFaceAsTheTableGives) {
    struct Case {
        int face;
        Point3 forward; // where the view's -z axis points in world space
    } cases[] = {
        {0, {0.0f, 0.0f, 1.0f}},  {1, {0.0f, 0.0f, -1.0f}}, {2, {-1.0f, 0.0f, 0.0f}},
        {3, {1.0f, 0.0f, 0.0f}},  {4, {0.0f, -1.0f, 0.0f}}, {5, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The matrix takes world to view: the world direction it sends to -z is the face's view.
        Point3 v = CubeFaceMatrix(c.face).VectorTransform(c.forward);
        EXPECT_NEAR(v.x, 0.0f, 1e-6f) << c.face;
        EXPECT_NEAR(v.y, 0.0f, 1e-6f) << c.face;
        EXPECT_NEAR(v.z, -1.0f, 1e-6f) << c.face;
    }
    // The forward direction says nothing about the roll around it, so face 4 is also compared
    // whole, with the turn about X before the one about Y. Face 1 looks along world -z just as the
    // view does, hence the identity.
    Matrix3 m4;
    m4.RotateX(-kHalfPi);
    m4.RotateY(kPi);
    EXPECT_EQ(CubeFaceMatrix(4), m4);
    EXPECT_TRUE(CubeFaceMatrix(1).IsIdentity());
}

// The count is taken before a derived fixture's members and body run, and checked after its
// destructor has finished. A derived fixture must therefore free its bitmaps in its own
// destructor.
struct BitmapCount : testing::Test {
    int before = LiveBitmaps();
    ~BitmapCount() override {
        RefuseBitmapAt(0);
        EXPECT_EQ(LiveBitmaps(), before);
    }
};

using AllocateCubeFacesTest = BitmapCount;

TEST_F(AllocateCubeFacesTest, MakesSixFacesOfTheSizeOnce) {
    Bitmap* faces[kCubeFaceCount] = {};
    // Requests are counted from this call: six for the first allocation and none for the second,
    // which finds the set whole.
    RefuseBitmapAt(0);
    ASSERT_EQ(AllocateCubeFaces(faces, 100), 1);
    for (Bitmap* b : faces) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Width(), 100);
        EXPECT_EQ(b->Height(), 100);
        EXPECT_EQ(b->Type(), BMM_TRUE_64);
    }
    Bitmap* first = faces[0];
    EXPECT_EQ(AllocateCubeFaces(faces, 100), 1);
    EXPECT_EQ(faces[0], first);
    EXPECT_EQ(BitmapRequests(), 6);
    FreeCubeFaces(faces);
    for (Bitmap* b : faces)
        EXPECT_EQ(b, nullptr);
}

TEST_F(AllocateCubeFacesTest, ARefusedBitmapLeavesNoPartialSet) {
    // The first, a middle and the last request. With 4, three bitmaps already exist and must be
    // freed again and their slots cleared.
    for (int refused : {1, 4, 6}) {
        Bitmap* faces[kCubeFaceCount] = {};
        RefuseBitmapAt(refused);
        EXPECT_EQ(AllocateCubeFaces(faces, 100), 0) << refused;
        for (Bitmap* b : faces)
            EXPECT_EQ(b, nullptr) << refused;
        EXPECT_EQ(LiveBitmaps(), before) << refused;
    }
    // A set with a hole is made whole again rather than taken as allocated.
    RefuseBitmapAt(0);
    Bitmap* faces[kCubeFaceCount] = {};
    ASSERT_EQ(AllocateCubeFaces(faces, 100), 1);
    faces[2]->DeleteThis();
    // Cleared by hand, because a dangling pointer here would make the set look whole.
    faces[2] = nullptr;
    EXPECT_EQ(AllocateCubeFaces(faces, 100), 1);
    for (Bitmap* b : faces)
        EXPECT_NE(b, nullptr);
    FreeCubeFaces(faces);
}

// An editor render of a node at (10, 20, 30) with an environment map.
struct CubeBuild : BitmapCount {
    TestNodeScene scene;
    RenderGlobalContext global;
    TestTexmap env, otherEnv;
    TestRenderMapsContext rmc;
    CubeMap* cube = nullptr;

    CubeBuild() {
        RefuseBitmapAt(0);
        global.inMtlEdit = TRUE;
        global.envMap = &env;
        rmc.node = scene.Add("ball", Point3(10.0f, 20.0f, 30.0f));
        rmc.nodeRenderId = 42;
        rmc.global = &global;
        // Values that differ from what a face render needs, so that a build passing them on
        // unchanged is noticed, for example by a width of 640 instead of 100.
        rmc.subRend.rendType = 3;
        rmc.subRend.fieldRender = TRUE;
        rmc.subRend.evenLines = TRUE;
        rmc.subRend.doingMirror = TRUE;
        rmc.subRend.devWidth = 640;
        rmc.subRend.xorg = 5;
        rmc.subRend.ymax = 480;
        for (int i = 0; i < kCubeFaceCount; ++i)
            rmc.fill[i] = Pixel(WORD(1000 * (i + 1)), 65535, 0, 65535);
    }
    // Frees the faces before the base destructor counts the live bitmaps.
    ~CubeBuild() override { delete cube; }
};

TEST_F(CubeBuild, RendersSixFacesFromTheNodeWithTheFaceViews) {
    ASSERT_EQ(CubeMap::Build(0, rmc, cube), 1);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->nodeId, 42);
    EXPECT_EQ(cube->builtEnv, &env);
    EXPECT_EQ(cube->faceSize, 100);
    ASSERT_EQ(rmc.calls.size(), 6u);
    for (int i = 0; i < kCubeFaceCount; ++i) {
        const auto& c = rmc.calls[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.bm, cube->faces[i]);
        Matrix3 expected = CubeFaceMatrix(i);
        // The move comes before the turn: the node's position goes to the origin first, and the
        // rotation then leaves it there.
        expected.PreTranslate(Point3(-10.0f, -20.0f, -30.0f));
        EXPECT_EQ(c.vp.affineTM, expected);
        // The node's position is the view's eye.
        Point3 eye = c.vp.affineTM.PointTransform(Point3(10.0f, 20.0f, 30.0f));
        EXPECT_NEAR(eye.Length(), 0.0f, 1e-3f);
        EXPECT_EQ(c.vp.projType, PROJ_PERSPECTIVE);
        EXPECT_EQ(c.vp.hither, 0.001f);
        EXPECT_EQ(c.vp.yon, 1e30f);
        // 90 degrees in radians, so that six square views from one point meet at their edges and
        // cover every direction.
        EXPECT_EQ(c.vp.fov, 1.5707964f);
        EXPECT_EQ(c.vp.nearRange, 0.0f);
        EXPECT_EQ(c.vp.farRange, 500.0f);
        EXPECT_EQ(c.srp.rendType, RENDTYPE_NORMAL);
        EXPECT_FALSE(c.srp.fieldRender);
        EXPECT_TRUE(c.srp.evenLines); // kept from the render's own parameters
        EXPECT_FALSE(c.srp.doingMirror);
        EXPECT_TRUE(c.srp.doEnvMap);
        EXPECT_EQ(c.srp.devWidth, 100);
        EXPECT_EQ(c.srp.devHeight, 100);
        EXPECT_EQ(c.srp.devAspect, 1.0f);
        EXPECT_EQ(c.srp.xorg, 0);
        EXPECT_EQ(c.srp.yorg, 0);
        EXPECT_EQ(c.srp.xmin, 0);
        EXPECT_EQ(c.srp.xmax, 100);
        EXPECT_EQ(c.srp.ymin, 0);
        EXPECT_EQ(c.srp.ymax, 100);
    }
}

TEST_F(CubeBuild, RendersAgainOnlyForANewEnvironment) {
    ASSERT_EQ(CubeMap::Build(0, rmc, cube), 1);
    CubeMap* first = cube;
    EXPECT_EQ(CubeMap::Build(0, rmc, cube), 1);
    EXPECT_EQ(rmc.calls.size(), 6u);
    EXPECT_EQ(cube, first);

    // The environment's address decides whether to render: the repeated build above added no call,
    // this one adds six into the same cube. The render id changes with it to show that the stored
    // one stays.
    global.envMap = &otherEnv;
    rmc.nodeRenderId = 7;
    EXPECT_EQ(CubeMap::Build(0, rmc, cube), 1);
    ASSERT_EQ(rmc.calls.size(), 12u);
    for (int i = 0; i < kCubeFaceCount; ++i)
        EXPECT_EQ(rmc.calls[size_t(6 + i)].vp.affineTM.GetRow(0), rmc.calls[size_t(i)].vp.affineTM.GetRow(0));
    EXPECT_EQ(cube, first);
    EXPECT_EQ(cube->nodeId, 42); // the node of the first build
    EXPECT_EQ(cube->builtEnv, &otherEnv);
}

TEST_F(CubeBuild, LooksUpTheRenderedFaceAlongTheView) {
    ASSERT_EQ(CubeMap::Build(0, rmc, cube), 1);
    TestShadeContext sc;
    sc.global.envMap = &env;
    sc.view = Point3(0.0f, 0.0f, -1.0f); // face 1
    // The fill's red is 1000 * (face + 1), so face 1 gives 2000 and face 5 gives 6000, each scaled
    // by 65535.
    Color c = CubeMap::Lookup(sc, cube);
    EXPECT_FLOAT_EQ(c.r, 2000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    sc.view = Point3(0.0f, 1.0f, 0.0f); // face 5
    EXPECT_FLOAT_EQ(CubeMap::Lookup(sc, cube).r, 6000.0f / 65535.0f);

    Color none = CubeMap::Lookup(sc, nullptr);
    EXPECT_EQ(none, Color(0.0f, 0.0f, 0.0f));
}

TEST_F(CubeBuild, AnEditorRenderWithoutEnvironmentFreesTheCubeAndLooksUpGrey) {
    ASSERT_EQ(CubeMap::Build(0, rmc, cube), 1);
    global.envMap = nullptr;
    EXPECT_EQ(CubeMap::Build(0, rmc, cube), 1);
    EXPECT_EQ(rmc.calls.size(), 6u);
    ASSERT_NE(cube, nullptr);
    for (Bitmap* b : cube->faces)
        EXPECT_EQ(b, nullptr);
    EXPECT_EQ(cube->builtEnv, nullptr);
    EXPECT_EQ(LiveBitmaps(), before);

    TestShadeContext sc;
    sc.global.inMtlEdit = TRUE;
    sc.view = Point3(0.0f, 0.0f, -1.0f);
    // Grey is decided before the cube is looked at: a null cube gives grey here, but black in a
    // render that has an environment.
    for (CubeMap* c : {cube, static_cast<CubeMap*>(nullptr)})
        EXPECT_EQ(CubeMap::Lookup(sc, c), Color(0.2f, 0.2f, 0.2f));

    // Without a cube nothing is made either.
    delete cube;
    cube = nullptr;
    EXPECT_EQ(CubeMap::Build(0, rmc, cube), 1);
    EXPECT_EQ(cube, nullptr);
}

TEST_F(CubeBuild, AFailingFaceFreesTheCubeAndAnswersZero) {
    // Counted from zero: calls 0 to 3 are made and the fourth fails. The cleared environment then
    // makes the next build render all six faces, 4 + 6 = 10 calls.
    rmc.failAt = 3;
    EXPECT_EQ(CubeMap::Build(0, rmc, cube), 0);
    EXPECT_EQ(rmc.calls.size(), 4u); // faces after the failing one are not rendered
    ASSERT_NE(cube, nullptr);
    for (Bitmap* b : cube->faces)
        EXPECT_EQ(b, nullptr);
    EXPECT_EQ(cube->builtEnv, nullptr);
    EXPECT_EQ(LiveBitmaps(), before);

    // The next build renders again.
    rmc.failAt = -1;
    EXPECT_EQ(CubeMap::Build(0, rmc, cube), 1);
    EXPECT_EQ(rmc.calls.size(), 10u);
}

TEST_F(CubeBuild, ARefusedBitmapRecordsTheEnvironmentWithoutRendering) {
    RefuseBitmapAt(5);
    // A refused bitmap is not reported as a failure: the answer is 1, but with no faces the lookup
    // reads the zero pixel and gives black.
    EXPECT_EQ(CubeMap::Build(0, rmc, cube), 1);
    EXPECT_TRUE(rmc.calls.empty());
    ASSERT_NE(cube, nullptr);
    for (Bitmap* b : cube->faces)
        EXPECT_EQ(b, nullptr);
    EXPECT_EQ(cube->builtEnv, &env);
    TestShadeContext sc;
    sc.global.envMap = &env;
    sc.view = Point3(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(CubeMap::Lookup(sc, cube), Color(0.0f, 0.0f, 0.0f));
}

} // namespace
