// The camera's built-in body mesh and the module-wide cache that new cameras copy.
#include <cmath>
#include "camera_fixture.h"
#include "camera_mesh.h"

namespace {

// Each caller gets its own mesh by value, built and then finished in that order, so a change to it
// in one test can't reach another.
Mesh BuiltIn() {
    Mesh m;
    BuildBuiltInCameraMesh(m);
    FinishCameraMesh(m);
    return m;
}

TEST(CameraMesh, SixtyVerticesAndSixtyFacesThatNameThem) {
    Mesh m = BuiltIn();
    ASSERT_EQ(m.getNumVerts(), 60);
    ASSERT_EQ(m.getNumFaces(), 60);
    for (const Face& f : m.faces)
        for (DWORD v : f.verts)
            EXPECT_LT(v, 60u);
    // A face with two equal corners or three in a line has no direction, so its normal can't come
    // out with length 1.
    for (int i = 0; i < m.getNumFaces(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Length(m.getFaceNormal(i)), 1.0f, 1e-5f) << "no face is degenerate";
    }
    EXPECT_GT(m.NumEdges(), 0);
}

TEST(CameraMesh, TheBoxReelsAndLensSpanTheirBounds) {
    Mesh m = BuiltIn();
    // The parts set different sides of the box: the body gives x (400 / 25.4 / 2 = 7.874016) and
    // the lowest y, the lens front the lowest z, and the reels the highest y and z.
    Box3 box = m.getBoundingBox();
    EXPECT_NEAR(box.pmin.x, -7.874016f, 1e-5f);
    EXPECT_NEAR(box.pmax.x, 7.874016f, 1e-5f);
    EXPECT_NEAR(box.pmin.y, -9.842525f, 1e-5f);
    EXPECT_NEAR(box.pmax.y, 26.758104f, 1e-4f);
    EXPECT_NEAR(box.pmin.z, -13.2166f, 1e-5f);
    EXPECT_NEAR(box.pmax.z, 33.210815f, 1e-4f);
    // The body: 400 by 500 by 800 millimetres in inches.
    EXPECT_NEAR(m.getVert(6).x - m.getVert(0).x, 400.0f / 25.4f, 1e-4f);
    EXPECT_NEAR(m.getVert(6).y - m.getVert(0).y, 500.0f / 25.4f, 1e-4f);
    EXPECT_NEAR(m.getVert(6).z - m.getVert(0).z, 800.0f / 25.4f, 1e-4f);
    // Each lens ring is six vertices in a row at one distance from the z axis and on one z plane:
    // 8 to 13, then 14 to 19.
    struct Span {
        const char* what;
        int first, count;
        float radius, z;
    };
    for (const Span& s :
         {Span{"lens mount", 8, 6, 3.46f, 0.0f}, Span{"lens front", 14, 6, 7.7281f, -13.2166f}})
        for (int i = s.first; i < s.first + s.count; ++i) {
            SCOPED_TRACE(s.what);
            Point3 p = m.getVert(i);
            EXPECT_NEAR(std::hypot(p.x, p.y), s.radius, 1e-4f);
            EXPECT_FLOAT_EQ(p.z, s.z);
        }
    Box3 reels[2];
    // Integer division sorts the last 40 vertices into two reels: 20 to 39 give index 0, 40 to 59
    // give index 1. The reels meet at z = 15.748.
    for (int i = 20; i < 60; ++i) {
        reels[(i - 20) / 20] += m.getVert(i);
        EXPECT_NEAR(std::fabs(m.getVert(i).x), 3.917378f, 1e-6f);
    }
    EXPECT_NEAR(reels[0].pmin.y, 10.150015f, 1e-4f);
    EXPECT_NEAR(reels[0].pmax.y, 26.758104f, 1e-4f);
    EXPECT_NEAR(reels[0].pmin.z, -1.7147f, 1e-4f);
    EXPECT_NEAR(reels[0].pmax.z, 15.748f, 1e-4f);
    EXPECT_NEAR(reels[1].pmin.z, 15.748f, 1e-4f);
    EXPECT_NEAR(reels[1].pmax.z, 33.210815f, 1e-4f);
    EXPECT_NEAR(reels[1].pmin.y, reels[0].pmin.y, 1e-5f) << "reels of one size";
}

TEST(CameraMesh, TheFaceGroupsShowTheirQuadsOutlines) {
    Mesh m = BuiltIn();
    // Groups: 7 singles, 5 quad pairs, 2 singles, 9 quad pairs, 2, 9 quad pairs, 3 closing faces.
    struct Pairs {
        int first, count;
    };
    // Counting the groups gives the first faces: 7 singles put the first pair at 7, then 7 + 10 +
    // 2 = 19 and 19 + 18 + 2 = 39. In each pair the one edge left unflagged, C and then A, is the
    // quad's diagonal.
    for (Pairs p : {Pairs{7, 5}, Pairs{19, 9}, Pairs{39, 9}})
        for (int q = 0; q < p.count; ++q) {
            SCOPED_TRACE(p.first + 2 * q);
            EXPECT_EQ(m.faces[size_t(p.first + 2 * q)].flags, DWORD(EDGE_A | EDGE_B));
            EXPECT_EQ(m.faces[size_t(p.first + 2 * q + 1)].flags, DWORD(EDGE_B | EDGE_C));
        }
}

TEST_F(CameraTest, NewCamerasShareTheCachedMeshUntilTheClassIsReset) {
    EXPECT_FALSE(CameraMeshCached());
    OCam* first = NewCamera();
    EXPECT_TRUE(CameraMeshCached());
    EXPECT_EQ(first->mesh.getNumVerts(), 60);
    EXPECT_EQ(CachedCameraMesh().getNumFaces(), 60);
    EXPECT_EQ(CachedCameraMesh().getBoundingBox().pmax, first->mesh.getBoundingBox().pmax);
    // The reset comes while the first camera is still alive, and the next camera has to fill the
    // cache again.
    GetOCamDesc()->ResetClassParams(TRUE);
    EXPECT_FALSE(CameraMeshCached());
    OCam* second = NewCamera();
    EXPECT_TRUE(CameraMeshCached());
    EXPECT_EQ(second->mesh.getNumFaces(), 60);
    first->DeleteMe();
    second->DeleteMe();
}

} // namespace
