// The emitting shapes the engine renders: rectangle, disc and sphere meshes, their winding and the
// texture channels of a projector map.
#include <cmath>
#include <memory>
#include "common/mathconst.h"
#include "host/mesh.h"
#include "host/testing/animate.h"
#include "host/testing/texmap.h"
#include "render_fixture.h"

namespace {

// Checks the meshes the light hands to the renderer for its area types, and that the other types
// get none. A test first writes sizes or a projector map to the light, then calls MeshOf, which
// switches the type and fetches a mesh at time 0, so values set after that call are not in the
// mesh. The checks then read vertex positions, face indices, edge flags and map channels from that
// mesh, and ExpectNoDegenerateFace and Centroid serve the tests that look at winding.
class LightMeshTest : public LightRenderTest {
protected:
    // The caller owns the result, as the light must report needDelete for it. The flag is expected
    // even when the light returns null, as it does for an omni. The check is an EXPECT because a
    // gtest ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Mesh> MeshOf(int type, Interval* validOut = nullptr) {
        SetType(type);
        // Starts as NEVER so that a test can tell a validity the light wrote from one it left
        // alone.
        Interval valid = NEVER;
        BOOL needDelete = FALSE;
        Mesh* mesh = light->GetRenderMesh(0, valid, needDelete);
        EXPECT_TRUE(needDelete);
        if (validOut) *validOut = valid;
        return std::unique_ptr<Mesh>(mesh);
    }
    // The mean of a face's corners.
    static Point3 Centroid(Mesh& m, int f) {
        const Face& face = m.faces[size_t(f)];
        return (m.getVert(int(face.verts[0])) + m.getVert(int(face.verts[1])) +
                m.getVert(int(face.verts[2]))) /
               3.0f;
    }
    static void ExpectNoDegenerateFace(Mesh& m) {
        for (int f = 0; f < m.getNumFaces(); ++f) {
            const Face& face = m.faces[size_t(f)];
            // Compares indices only; two different vertices at the same position pass here and are
            // caught by the normal below.
            EXPECT_TRUE(face.verts[0] != face.verts[1] && face.verts[1] != face.verts[2] &&
                        face.verts[0] != face.verts[2])
                << f;
            EXPECT_NEAR(Length(m.getFaceNormal(f)), 1.0f, 1e-5f) << f; // a zero area has no normal
        }
    }
};

TEST_F(LightMeshTest, OnlyAreaLightsHaveAMesh) {
    for (int type : {light_omni, light_spot, light_directional}) {
        Interval valid = NEVER;
        EXPECT_EQ(MeshOf(type, &valid), nullptr) << type;
        // MeshOf overwrites the caller's interval, so the NEVER seen here is the one MeshOf passed
        // to the light.
        EXPECT_EQ(valid, NEVER) << type; // untouched
    }
}

TEST_F(LightMeshTest, TheRectangleSpansTheSizesAndFacesMinusZ) {
    Set(blk_area, ar_x_scale, 40.0f);
    Set(blk_area, ar_y_scale, 10.0f);
    Interval valid;
    auto mesh = MeshOf(light_rect_area, &valid);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(valid, FOREVER);
    ASSERT_EQ(mesh->getNumVerts(), 4);
    ASSERT_EQ(mesh->getNumFaces(), 2);
    // The sizes are full widths, so 40 by 10 gives x from -20 to 20 and y from -5 to 5. The
    // corners run counterclockwise seen from +Z, so the faces have to take them in the opposite
    // order to face -Z.
    const Point3 corners[] = {
        {-20.0f, -5.0f, 0.0f}, {20.0f, -5.0f, 0.0f}, {20.0f, 5.0f, 0.0f}, {-20.0f, 5.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mesh->getVert(i), corners[i]) << i;
    EXPECT_EQ(mesh->faces[0].verts[0], 2u);
    // Each triangle hides one edge: the third in this face, the second in the other.
    EXPECT_EQ(mesh->faces[0].flags, DWORD(EDGE_A | EDGE_B));
    EXPECT_EQ(mesh->faces[0].smGroup, 0u);
    EXPECT_EQ(mesh->faces[1].verts[0], 3u);
    EXPECT_EQ(mesh->faces[1].flags, DWORD(EDGE_A | EDGE_C));
    EXPECT_EQ(mesh->faces[1].smGroup, 1u);
    ExpectNoDegenerateFace(*mesh);
    for (int f = 0; f < 2; ++f)
        EXPECT_EQ(mesh->getFaceNormal(f), Point3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(mesh->getBoundingBox().Min(), Point3(-20.0f, -5.0f, 0.0f));
    EXPECT_EQ(mesh->getBoundingBox().Max(), Point3(20.0f, 5.0f, 0.0f));
    // Two triangles have six sides, and sharing one leaves five edges.
    EXPECT_EQ(mesh->NumEdges(), 5);
    EXPECT_EQ(mesh->getNumMaps(), 0);
}

TEST_F(LightMeshTest, TheDiscIsAFanOfWholeTrianglesFacingMinusZ) {
    Set(blk_area, ar_x_scale, 40.0f);
    Set(blk_area, ar_y_scale, 4.0f); // not read
    auto mesh = MeshOf(light_disc_area);
    ASSERT_NE(mesh, nullptr);
    // One centre vertex and 120 rim vertices, with one face for each rim step.
    ASSERT_EQ(mesh->getNumVerts(), 121);
    ASSERT_EQ(mesh->getNumFaces(), 120);
    EXPECT_EQ(mesh->getVert(0), Point3(0.0f, 0.0f, 0.0f));
    // Rim vertex i is stored at i + 1 because the centre takes index 0. For i = 30 the angle is a
    // quarter turn, so vertex 31 lies at about (0, 20, 0), which also shows that the y size of 4
    // has no effect.
    for (int i : {0, 30, 59, 119}) {
        float a = float(i) * kTwoPi / 120.0f;
        Point3 p = mesh->getVert(i + 1);
        EXPECT_NEAR(p.x, 20.0f * std::cos(a), 1e-4f) << i;
        EXPECT_NEAR(p.y, 20.0f * std::sin(a), 1e-4f) << i;
        EXPECT_EQ(p.z, 0.0f);
    }
    ExpectNoDegenerateFace(*mesh);
    for (int f = 0; f < 120; ++f) {
        EXPECT_EQ(mesh->faces[size_t(f)].verts[0], 0u);
        EXPECT_EQ(mesh->faces[size_t(f)].smGroup, 1u);
        EXPECT_NEAR(mesh->getFaceNormal(f).z, -1.0f, 1e-5f) << f;
    }
    // The last face closes the fan on the first rim vertex.
    EXPECT_EQ(mesh->faces[119].verts[1], 1u);
    // Going from rim vertex 1 back to 120 keeps the clockwise order, seen from +Z, that makes the
    // normal point to -Z.
    EXPECT_EQ(mesh->faces[119].verts[2], 120u);
    // Every spoke and the whole rim are edges; the fan covers the disc once.
    EXPECT_EQ(mesh->NumEdges(), 240);
    EXPECT_NEAR(mesh->getBoundingBox().Max().x, 20.0f, 1e-4f);
}

TEST_F(LightMeshTest, TheSphereWindsEveryFaceOutward) {
    Set(blk_area, ar_x_scale, 10.0f);
    auto mesh = MeshOf(light_sphere);
    ASSERT_NE(mesh, nullptr);
    // 14 rings of 14 vertices make 196, and the two poles bring it to 198. The 13 bands between
    // rings give 13 * 14 * 2 = 364 faces, and the two caps add 14 each, for 392.
    ASSERT_EQ(mesh->getNumVerts(), 198);
    ASSERT_EQ(mesh->getNumFaces(), 392);
    EXPECT_EQ(mesh->getVert(196), Point3(0.0f, 0.0f, -5.0f));
    EXPECT_EQ(mesh->getVert(197), Point3(0.0f, 0.0f, 5.0f));
    // Ring k, vertex j at polar angle k pi / 15 and azimuth j 2 pi / 14.
    for (int k : {1, 7, 14}) {
        for (int j : {0, 3, 13}) {
            // Azimuth starts at +Y, not +X, so sine goes with x and cosine with y.
            float p = float(k) * kPi / 15.0f, a = float(j) * kTwoPi / 14.0f;
            // Rings are stored from the +Z end. The last one checked, k = 14 and j = 13, gives 13
            // * 14 + 13 = 195, right before the poles.
            Point3 v = mesh->getVert((k - 1) * 14 + j);
            EXPECT_NEAR(v.x, 5.0f * std::sin(p) * std::sin(a), 1e-4f);
            EXPECT_NEAR(v.y, 5.0f * std::sin(p) * std::cos(a), 1e-4f);
            EXPECT_NEAR(v.z, 5.0f * std::cos(p), 1e-4f);
            EXPECT_NEAR(Length(v), 5.0f, 1e-4f);
        }
    }
    ExpectNoDegenerateFace(*mesh);
    for (int f = 0; f < mesh->getNumFaces(); ++f) {
        // The sphere is centred on the origin, so the vector to a face's centroid points outward
        // and a positive dot product means the face does too.
        EXPECT_GT(mesh->getFaceNormal(f) % Centroid(*mesh, f), 0.0f) << f;
        EXPECT_EQ(mesh->faces[size_t(f)].smGroup, 1u);
    }
    for (int v = 0; v < mesh->getNumVerts(); ++v)
        EXPECT_GT(mesh->getNormal(v) % mesh->getVert(v), 0.0f) << v;
    // Each cap face shows its edge to the pole.
    for (int f = 364; f < 392; ++f) {
        const Face& face = mesh->faces[size_t(f)];
        int visible = 0;
        for (int e = 0; e < 3; ++e) {
            if (!face.getEdgeVis(e)) continue;
            ++visible;
            // Edge e runs from corner e to the next one, wrapping from 2 to 0.
            DWORD a = face.verts[e], b = face.verts[(e + 1) % 3];
            EXPECT_TRUE(a >= 196 || b >= 196) << f;
        }
        // Two sides of a cap triangle reach the pole, but just one may be visible.
        EXPECT_EQ(visible, 1) << f;
    }
}

TEST_F(LightMeshTest, TheSizesNarrowTheValidity) {
    // Animate mode has to be on while the value is set at time 100, so that it becomes a key and
    // not a constant.
    AnimateOn();
    light->Block(blk_area)->SetValue(ar_x_scale, 100, 30.0f);
    AnimateOff();
    Interval valid;
    auto mesh = MeshOf(light_disc_area, &valid);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(valid.InInterval(0));
    EXPECT_FALSE(valid.InInterval(50)); // the size changes on the way to its key
}

TEST_F(LightMeshTest, AProjectorMapGetsTheChannelsItNeedsAndNoMore) {
    auto* map = new TestTexmap;
    map->channels = {1, 3};
    light->SetProjectorMap(map, 0);
    light->SetProjectorOn(TRUE, 0);
    struct Case {
        int type;
        int verts;
    };
    for (const Case& c : {Case{light_rect_area, 4}, Case{light_disc_area, 121}}) {
        SCOPED_TRACE(c.type);
        auto mesh = MeshOf(c.type);
        ASSERT_NE(mesh, nullptr);
        // The highest channel wanted is 3, so the mesh holds four slots, of which 0 and 2 must
        // stay unsupported.
        ASSERT_EQ(mesh->getNumMaps(), 4);
        for (int channel = 0; channel < 4; ++channel) {
            bool wanted = channel == 1 || channel == 3;
            ASSERT_EQ(bool(mesh->mapSupport(channel)), wanted) << channel;
            if (!wanted) continue;
            ASSERT_EQ(mesh->getNumMapVerts(channel), c.verts);
            ASSERT_EQ(mesh->getNumMapFaces(channel), mesh->getNumFaces());
            TVFace* faces = mesh->mapFaces(channel);
            for (int f = 0; f < mesh->getNumFaces(); ++f)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(faces[f].tverts[k], mesh->faces[size_t(f)].verts[k]);
            // The coordinates lie on the unit square as the shape lies on the light.
            for (int v = 0; v < c.verts; ++v) {
                Point3 uv = mesh->getMapVert(channel, v);
                Point3 p = mesh->getVert(v);
                Box3 box = mesh->getBoundingBox();
                // The bounding box is scaled to 0..1 on both axes: the disc's centre maps to (0.5,
                // 0.5) and the rectangle's vertex 2 to (1, 1).
                EXPECT_NEAR(uv.x, (p.x - box.pmin.x) / (box.pmax.x - box.pmin.x), 1e-5f) << v;
                EXPECT_NEAR(uv.y, (p.y - box.pmin.y) / (box.pmax.y - box.pmin.y), 1e-5f) << v;
            }
        }
    }
    // Switched off, or on a sphere: no channels.
    auto sphere = MeshOf(light_sphere);
    EXPECT_EQ(sphere->getNumMaps(), 0);
    light->SetProjectorOn(FALSE, 0);
    EXPECT_EQ(MeshOf(light_rect_area)->getNumMaps(), 0);
}

} // namespace
