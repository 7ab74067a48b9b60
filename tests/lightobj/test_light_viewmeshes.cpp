// The meshes the light is drawn with in the viewports: the grid builder, the shared icons, the spot
// icon, the area shapes, the focus cones and the range surfaces.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include "common/mathconst.h"
#include "host/testing/animate.h"
#include "light/view_meshes.h"
#include "render_fixture.h"

namespace {

using EdgeSet = std::set<std::pair<int, int>>;

// The edges the faces mark visible, each as (lower, higher) vertex index.
EdgeSet VisibleEdges(const Mesh& mesh) {
    EdgeSet edges;
    for (const Face& face : mesh.faces)
        for (int e = 0; e < 3; ++e)
            if (face.getEdgeVis(e)) {
                int a = int(face.verts[e]), b = int(face.verts[(e + 1) % 3]);
                edges.insert({std::min(a, b), std::max(a, b)});
            }
    return edges;
}

// Every face has three different corners among the mesh's vertices.
void ExpectWellFormedFaces(const Mesh& mesh) {
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const Face& face = mesh.faces[f];
        for (DWORD v : face.verts)
            EXPECT_LT(v, DWORD(mesh.verts.size())) << f;
        EXPECT_TRUE(face.verts[0] != face.verts[1] && face.verts[1] != face.verts[2] &&
                    face.verts[0] != face.verts[2])
            << f;
    }
}

// ...and, where every vertex has its own place, a face of some area.
void ExpectNoDegenerateFace(Mesh& mesh) {
    ExpectWellFormedFaces(mesh);
    for (int f = 0; f < mesh.getNumFaces(); ++f)
        EXPECT_NEAR(Length(mesh.getFaceNormal(f)), 1.0f, 1e-5f) << f;
}

// The polar angle of a point about -Z, in degrees.
float AngleFromMinusZ(const Point3& p) {
    return RadToDeg(std::acos(std::clamp(-p.z / Length(p), -1.0f, 1.0f)));
}

TEST(GridFaces, FlagsShowTheirLinesAndTheDiagonalNeverShows) {
    // A 2 x 2 grid of quads: vertices 0 1 2 / 3 4 5 / 6 7 8 (after 5 that belong to someone else).
    struct Case {
        const char* name;
        int flags;
        EdgeSet visible; // in grid indices
    };
    const Case cases[] = {
        {"none", 0, {}},
        {"first row", grid_first_row, {{0, 1}, {1, 2}}},
        {"middle row", grid_middle_row, {{3, 4}, {4, 5}}},
        {"last row", grid_last_row, {{6, 7}, {7, 8}}},
        {"every row", grid_all_rows, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {6, 7}, {7, 8}}},
        {"first column", grid_first_column, {{0, 3}, {3, 6}}},
        {"middle column", grid_middle_column, {{1, 4}, {4, 7}}},
        {"last column", grid_last_column, {{2, 5}, {5, 8}}},
        {"every column", grid_all_columns, {{0, 3}, {3, 6}, {1, 4}, {4, 7}, {2, 5}, {5, 8}}},
        {"outline, flipped",
         grid_flip | grid_first_row | grid_last_row | grid_first_column | grid_last_column,
         {{0, 1}, {1, 2}, {6, 7}, {7, 8}, {0, 3}, {3, 6}, {2, 5}, {5, 8}}},
    };
    const int first = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        mesh.setNumVerts(first + 9);
        for (int i = 0; i < 9; ++i)
            mesh.setVert(first + i, Point3(float(i % 3), float(i / 3), 0.0f));
        mesh.setNumFaces(1); // an existing face stays in front
        mesh.faces[0].setVerts(0, 1, 2);
        AddGridFaces(mesh, first, 2, 2, c.flags);
        ASSERT_EQ(mesh.getNumFaces(), 1 + 8);
        EXPECT_EQ(mesh.faces[0].verts[2], 2u);
        EdgeSet expected;
        for (auto [a, b] : c.visible)
            expected.insert({first + a, first + b});
        EdgeSet shown = VisibleEdges(mesh);
        EXPECT_EQ(shown, expected);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col) {
                int a = first + 3 * r + col;
                EXPECT_EQ(shown.count({a, a + 4}), 0u); // the diagonal a-e
            }
        // Quad (0, 0) comes first: (a, e, d), (a, b, e), or (a, d, e), (a, e, b) flipped.
        bool flip = c.flags & grid_flip;
        const Face& f1 = mesh.faces[1];
        const Face& f2 = mesh.faces[2];
        EXPECT_EQ(f1.verts[1], DWORD(first + (flip ? 3 : 4)));
        EXPECT_EQ(f1.verts[2], DWORD(first + (flip ? 4 : 3)));
        EXPECT_EQ(f2.verts[1], DWORD(first + (flip ? 4 : 1)));
        EXPECT_EQ(f2.verts[2], DWORD(first + (flip ? 1 : 4)));
        for (size_t f = 1; f < mesh.faces.size(); ++f)
            EXPECT_EQ(mesh.faces[f].smGroup, 1u);
        // Both windings face the same way in their own grid: +Z unflipped, -Z flipped.
        mesh.buildNormals();
        for (int f = 1; f < mesh.getNumFaces(); ++f)
            EXPECT_EQ(mesh.getFaceNormal(f).z, flip ? -1.0f : 1.0f) << f;
    }
}

TEST(GridFaces, TheMiddleLinesOfAnOddGridAreAtTheTruncatedHalf) {
    Mesh mesh;
    mesh.setNumVerts(4 * 4);
    AddGridFaces(mesh, 0, 3, 3, grid_middle_row | grid_middle_column);
    // ny / 2 = 1 and nx / 2 = 1: the leading lines of row 1 and column 1.
    EXPECT_EQ(VisibleEdges(mesh), (EdgeSet{{4, 5}, {5, 6}, {6, 7}, {1, 5}, {5, 9}, {9, 13}}));
}

// The fixture makes a light, whose display cache builds the shared icons.
class LightViewMeshTest : public LightRenderTest {
protected:
    void Animate(OLightBlockID block, ParamID id, float at100) {
        AnimateOn();
        light->Block(block)->SetValue(id, 100, at100);
        AnimateOff();
    }
    static void ExpectNarrowed(const Interval& valid) {
        EXPECT_TRUE(valid.InInterval(0));
        EXPECT_FALSE(valid.InInterval(50));
    }
};

TEST_F(LightViewMeshTest, TheSharedIconsAreBuiltOnceWithTheirOutlines) {
    struct Case {
        const char* name;
        Mesh& mesh;
        int verts, faces, edges, visible;
        Box3 bounds;
    };
    const Case cases[] = {
        {"omni", OmniIconMesh, 6, 8, 12, 12, Box3(Point3(-8, -8, -8), Point3(8, 8, 8))},
        // The shaft's sides, its top and the arrow's base hide their diagonals.
        {"directional", DirectIconMesh, 13, 16, 26, 20, Box3(Point3(-8, -8, -24), Point3(8, 8, 0))},
        // Each arrow shows its outline of seven edges, nothing inside.
        {"area", AreaIconMesh, 13, 10, 22, 14, Box3(Point3(-6, -6, -24), Point3(6, 6, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.getNumVerts(), c.verts);
        EXPECT_EQ(c.mesh.getNumFaces(), c.faces);
        EXPECT_EQ(c.mesh.NumEdges(), c.edges);
        EXPECT_EQ(int(VisibleEdges(c.mesh).size()), c.visible);
        EXPECT_EQ(c.mesh.getBoundingBox().Min(), c.bounds.Min());
        EXPECT_EQ(c.mesh.getBoundingBox().Max(), c.bounds.Max());
        ExpectNoDegenerateFace(c.mesh);
        for (int f = 0; f < c.faces; ++f)
            EXPECT_EQ(c.mesh.faces[size_t(f)].smGroup, DWORD(f));
    }
    EXPECT_EQ(VisibleEdges(AreaIconMesh).count({0, 6}), 1u);
    EXPECT_EQ(VisibleEdges(AreaIconMesh).count({2, 6}), 0u);
    EXPECT_EQ(VisibleEdges(DirectIconMesh).count({8, 12}), 1u);
    EXPECT_EQ(VisibleEdges(DirectIconMesh).count({8, 10}), 0u);
    // Another light, or another call, builds nothing again.
    OmniIconMesh.setVert(0, Point3(0.0f, 0.0f, -9.0f));
    BuildIconMeshes();
    auto* other = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    EXPECT_EQ(OmniIconMesh.getVert(0), Point3(0.0f, 0.0f, -9.0f));
    other->DeleteMe();
    OmniIconMesh.setVert(0, Point3(0.0f, 0.0f, -8.0f));
}

TEST_F(LightViewMeshTest, TheSpotIconOpensToTheFalloff) {
    struct Case {
        float falloff;
        float radius, depth; // of the rim, at slant length 20
    };
    const Case cases[] = {
        {90.0f, 20.0f * std::sin(kPi / 4), -20.0f * std::cos(kPi / 4)},
        {60.0f, 10.0f, -20.0f * std::cos(kPi / 6)},
        {0.0f, 0.0f, -20.0f}, // every rim point on the axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.falloff);
        Interval valid = NEVER;
        light->displayCache.iconMesh = nullptr;
        light->BuildSpotIcon(valid, c.falloff);
        EXPECT_EQ(valid, FOREVER);
        Mesh& mesh = light->displayCache.spotIconMesh;
        EXPECT_EQ(light->displayCache.iconMesh, &mesh);
        ASSERT_EQ(mesh.getNumVerts(), 9);
        ASSERT_EQ(mesh.getNumFaces(), 8);
        EXPECT_EQ(mesh.getVert(0), Point3(0.0f, 0.0f, 0.0f));
        const float R = c.radius, R2 = c.radius * 0.70711f;
        const float z = c.depth, o = 0.0f;
        const Point3 rim[8] = {{-R, o, z}, {-R2, -R2, z}, {o, -R, z}, {R2, -R2, z},
                               {R, o, z},  {R2, R2, z},   {o, R, z},  {-R2, R2, z}};
        for (int i = 0; i < 8; ++i)
            ExpectNear(mesh.getVert(i + 1), rim[i], 1e-4f);
        ExpectWellFormedFaces(mesh);
        EXPECT_EQ(mesh.faces[7].verts[1], 8u);
        EXPECT_EQ(mesh.faces[7].verts[2], 1u);
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(mesh.faces[size_t(f)].flags, DWORD(EDGE_ALL));
            EXPECT_EQ(mesh.faces[size_t(f)].smGroup, DWORD(f));
        }
    }
    // A negative falloff builds nothing and leaves the choice of icon.
    Mesh before = light->displayCache.spotIconMesh;
    light->displayCache.iconMesh = &OmniIconMesh;
    Interval valid;
    light->BuildSpotIcon(valid, -1.0f);
    EXPECT_EQ(light->displayCache.iconMesh, &OmniIconMesh);
    EXPECT_EQ(light->displayCache.spotIconMesh.verts, before.verts);
}

TEST_F(LightViewMeshTest, TheAreaShapesSpanTheSizes) {
    Set(blk_area, ar_x_scale, 40.0f);
    Set(blk_area, ar_y_scale, 10.0f);
    struct Case {
        int type;
        int verts, faces, visible, hidden;
        Box3 bounds;
    };
    // The widest ring lies at 7 pi / 15; around it, y is widest at azimuth 0, x at 3 x 2 pi / 14.
    const float ring = 20.0f * std::sin(7.0f * kPi / 15.0f);
    const Point3 sphereMax(ring * std::sin(3.0f * kTwoPi / 14.0f), ring, 20.0f);
    const Case cases[] = {
        {light_rect_area, 4, 2, 4, 1, Box3(Point3(-20, -5, 0), Point3(20, 5, 0))},
        {light_disc_area, 29, 28, 28, 28, Box3(Point3(-20, -20, 0), Point3(20, 20, 0))},
        // 14 parallels and 15 meridian segments between the poles, the band diagonals hidden.
        {light_sphere, 198, 392, 14 * 14 + 15 * 14, 13 * 14, Box3(-sphereMax, sphereMax)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetType(c.type);
        Interval valid = NEVER;
        light->UpdateShapeMesh(valid, 0);
        EXPECT_EQ(valid, FOREVER);
        EXPECT_EQ(light->displayCache.iconMesh, &AreaIconMesh);
        Mesh& mesh = light->displayCache.shapeMesh;
        ASSERT_EQ(mesh.getNumVerts(), c.verts);
        ASSERT_EQ(mesh.getNumFaces(), c.faces);
        EXPECT_EQ(int(VisibleEdges(mesh).size()), c.visible);
        EXPECT_EQ(mesh.NumEdges() - c.visible, c.hidden);
        ExpectNear(mesh.getBoundingBox().Min(), c.bounds.Min(), 1e-2f);
        ExpectNear(mesh.getBoundingBox().Max(), c.bounds.Max(), 1e-2f);
        ExpectNoDegenerateFace(mesh);
    }
    // The disc: rim point k at k x 360 / 28 degrees, every face towards +Z.
    SetType(light_disc_area);
    Interval valid;
    light->UpdateShapeMesh(valid, 0);
    Mesh& disc = light->displayCache.shapeMesh;
    ExpectNear(disc.getVert(8),
               Point3(20.0f * std::cos(kTwoPi * 7 / 28), 20.0f * std::sin(kTwoPi * 7 / 28), 0.0f));
    for (int f = 0; f < 28; ++f)
        EXPECT_NEAR(disc.getFaceNormal(f).z, 1.0f, 1e-5f);
}

TEST_F(LightViewMeshTest, EveryFaceOfTheSphereWindsOutward) {
    Set(blk_area, ar_x_scale, 10.0f);
    SetType(light_sphere);
    Interval valid;
    light->UpdateShapeMesh(valid, 0);
    Mesh& mesh = light->displayCache.shapeMesh;
    ASSERT_EQ(mesh.getNumFaces(), 392);
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.faces[size_t(f)];
        Point3 centroid = (mesh.getVert(int(face.verts[0])) + mesh.getVert(int(face.verts[1])) +
                           mesh.getVert(int(face.verts[2]))) /
                          3.0f;
        EXPECT_GT(mesh.getFaceNormal(f) % centroid, 0.0f) << f;
    }
    // The top cap (every other face from 364) still shows its meridian to the pole, 197.
    for (int f = 364; f < 392; f += 2) {
        const Face& face = mesh.faces[size_t(f)];
        EXPECT_EQ(face.flags, DWORD(EDGE_C)) << f;
        EXPECT_TRUE(face.verts[2] == 197 || face.verts[0] == 197) << f;
        EXPECT_EQ(mesh.getVert(int(face.verts[face.verts[0] == 197 ? 0 : 2])), Point3(0.0f, 0.0f, 5.0f));
    }
}

TEST_F(LightViewMeshTest, TheShapeUpdateChoosesTheIconByType) {
    struct Case {
        int type;
        const Mesh* icon; // nullptr: the spot icon of this light
    };
    const Case cases[] = {
        {light_omni, &OmniIconMesh},          {light_spot, nullptr},
        {light_directional, &DirectIconMesh}, {light_rect_area, &AreaIconMesh},
        {light_disc_area, &AreaIconMesh},     {light_sphere, &AreaIconMesh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetType(c.type);
        Interval valid;
        light->UpdateShapeMesh(valid, 0);
        EXPECT_EQ(light->displayCache.iconMesh, c.icon ? c.icon : &light->displayCache.spotIconMesh);
    }
    // A type without an icon of its own keeps the one chosen before, and none stays none.
    SetType(5);
    Interval valid;
    light->UpdateShapeMesh(valid, 0);
    EXPECT_EQ(light->displayCache.iconMesh, &AreaIconMesh);
    light->displayCache.iconMesh = nullptr;
    light->UpdateShapeMesh(valid, 0);
    EXPECT_EQ(light->displayCache.iconMesh, nullptr);
}

TEST_F(LightViewMeshTest, WhatTheShapeUpdateReadsNarrowsItsValidity) {
    Animate(blk_focus, fo_focus_falloff, 120.0f);
    Animate(blk_area, ar_x_scale, 30.0f);
    for (int type : {light_spot, light_rect_area, light_disc_area, light_sphere}) {
        SCOPED_TRACE(type);
        SetType(type);
        Interval valid = NEVER;
        light->UpdateShapeMesh(valid, 0);
        ExpectNarrowed(valid);
    }
    for (int type : {light_omni, light_directional}) {
        SetType(type);
        Interval valid = NEVER;
        light->UpdateShapeMesh(valid, 0);
        EXPECT_EQ(valid, FOREVER) << type;
    }
}

TEST_F(LightViewMeshTest, TheRectanglesDepthCountsThoughNothingIsBuiltFromIt) {
    Animate(blk_area, ar_z_scale, 5.0f);
    SetType(light_rect_area);
    Interval valid;
    light->UpdateShapeMesh(valid, 0);
    ExpectNarrowed(valid);
}

// Focus cones -------------------------------------------------------------------------------------

TEST_F(LightViewMeshTest, ConesGrowFromTheEmitter) {
    Set(blk_area, ar_x_scale, 40.0f);
    Set(blk_area, ar_y_scale, 20.0f);
    const float d = 100.0f;
    struct Case {
        const char* name;
        int type;
        float angle;
        int verts, faces, visible;
        // One vertex: index and place.
        int probe;
        Point3 at;
    };
    const float s45 = std::sin(kPi / 4) * d, s30 = std::sin(kPi / 6) * d, c30 = std::cos(kPi / 6) * d;
    const Case cases[] = {
        {"point, no angle", light_spot, 0.0f, 0, 0, 0, -1, Point3()},
        // Four quarters of 6 x 1 quads: the far arc, and one line along each quarter.
        {"point", light_spot, 90.0f, 56, 48, 24 + 4, 14 * 1 + 7 + 0, Point3(s45, 0.0f, -s45)},
        // The sides only: the far outline and one line along each side.
        {"rectangle, no angle", light_rect_area, 0.0f, 36, 32, 8 + 8, 9 * 0 + 3 * 2 + 2,
         Point3(20.0f, 10.0f, -d)},
        {"rectangle", light_rect_area, 60.0f, 36 + 56, 32 + 48, 16 + 28, 36 + 14 * 2 + 7 + 0,
         Point3(20.0f + s30, 10.0f, -c30)},
        {"disc", light_disc_area, 60.0f, 56, 48, 28, 14 * 2 + 7 + 6, Point3(0.0f, 20.0f + s30, -c30)},
        {"sphere", light_sphere, 60.0f, 56, 48, 28, 14 * 0 + 0, Point3(-20.0f, 0.0f, 0.0f)},
        // A cylinder of the beam radius, with its near arc as well.
        {"directional", light_directional, 30.0f, 56, 48, 24 + 24 + 4, 14 * 3 + 7 + 6,
         Point3(0.0f, 30.0f, -d)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(c.type);
        Mesh mesh;
        mesh.setNumVerts(3); // the builder starts afresh
        Interval valid = NEVER;
        light->BuildConeMesh(valid, d, 0, mesh, c.angle);
        EXPECT_EQ(valid, FOREVER);
        ASSERT_EQ(mesh.getNumVerts(), c.verts);
        ASSERT_EQ(mesh.getNumFaces(), c.faces);
        EXPECT_EQ(int(VisibleEdges(mesh).size()), c.visible);
        if (c.probe >= 0) {
            ExpectNear(mesh.getVert(c.probe), c.at);
        }
        ExpectWellFormedFaces(mesh);
    }
}

TEST_F(LightViewMeshTest, TheFarEndOfAConeIsItsOutline) {
    // A point light's cone: the far arc at radius d sin h and depth d cos h.
    SetType(light_spot);
    Mesh mesh;
    Interval valid;
    light->BuildConeMesh(valid, 50.0f, 0, mesh, 90.0f);
    float h = kPi / 4;
    for (auto [a, b] : VisibleEdges(mesh)) {
        Point3 p = mesh.getVert(a), q = mesh.getVert(b);
        bool farArc = std::fabs(p.z + 50.0f * std::cos(h)) < 1e-3f && std::fabs(q.z - p.z) < 1e-3f;
        bool alongSide = Length(p) < 1e-3f || Length(q) < 1e-3f; // from the apex
        EXPECT_TRUE(farArc || alongSide) << a << "-" << b;
        if (farArc) {
            EXPECT_NEAR(std::hypot(p.x, p.y), 50.0f * std::sin(h), 1e-3f);
        }
    }
}

TEST_F(LightViewMeshTest, WhatTheConeReadsNarrowsItsValidity) {
    Animate(blk_area, ar_x_scale, 30.0f);
    for (int type : {light_rect_area, light_disc_area, light_sphere}) {
        SetType(type);
        Mesh mesh;
        Interval valid;
        light->BuildConeMesh(valid, 100.0f, 0, mesh, 45.0f);
        ExpectNarrowed(valid);
    }
    SetType(light_spot);
    Mesh mesh;
    Interval valid;
    light->BuildConeMesh(valid, 100.0f, 0, mesh, 45.0f);
    EXPECT_EQ(valid, FOREVER);
}

// Range surfaces ----------------------------------------------------------------------------------

class LightRangeTest : public LightViewMeshTest {
protected:
    Mesh Range(int type, float radius, float halfAngle, Interval* validOut = nullptr) {
        SetType(type);
        Mesh mesh;
        Interval valid = NEVER;
        light->BuildRangeMesh(valid, 0, mesh, radius, halfAngle);
        if (validOut) *validOut = valid;
        return mesh;
    }
    // Whether a visible edge runs along the parallel at polar angle `degrees` about -Z.
    static bool ShowsParallel(const Mesh& mesh, float degrees) {
        for (auto [a, b] : VisibleEdges(mesh)) {
            Point3 p = mesh.verts[size_t(a)], q = mesh.verts[size_t(b)];
            if (Length(p - q) > 1e-3f && std::fabs(AngleFromMinusZ(p) - degrees) < 0.01f &&
                std::fabs(AngleFromMinusZ(q) - degrees) < 0.01f)
                return true;
        }
        return false;
    }
};

TEST_F(LightRangeTest, RangesOfEveryType) {
    Set(blk_area, ar_x_scale, 40.0f);
    Set(blk_area, ar_y_scale, 20.0f);
    Set(blk_focus, fo_focus_falloff, 30.0f); // a directional light's beam radius
    const float r = 50.0f;
    struct Case {
        const char* name;
        int type;
        float halfAngle;
        int rows;       // m
        int flatVerts;  // of the flat cap or rectangle
        int stripVerts; // of the rectangle's strips, per row
        float opening;  // the largest polar angle reached, degrees
        float radius;   // of the sphere the curved part lies on
    };
    const Case cases[] = {
        // 180 / 12 = 15, made even.
        {"point, whole sphere", light_omni, kPi, 16, 0, 0, 180.0f, r},
        // 30 / 12 = 2.5, truncated.
        {"point, 30 degrees", light_spot, DegToRad(30.0f), 2, 0, 0, 30.0f, r},
        {"point, 100 degrees", light_spot, DegToRad(100.0f), 8, 0, 0, 100.0f, r},
        // Rectangles and discs never open beyond 90 degrees.
        {"rectangle", light_rect_area, kPi, 8, 9, 4 * 3, 90.0f, r},
        {"disc", light_disc_area, kPi, 8, 52, 0, 90.0f, r},
        // The whole sphere about the sphere light's own sphere.
        {"sphere, whole", light_sphere, kPi, 16, 0, 0, 180.0f, r + 20.0f},
        {"sphere, 100 degrees", light_sphere, DegToRad(100.0f), 8, 0, 0, 100.0f, r + 20.0f},
        {"directional", light_directional, kPi, 0, 52, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Range(c.type, r, c.halfAngle);
        int quarterVerts = c.rows ? 4 * 7 * (c.rows + 1) : 0;
        ASSERT_EQ(mesh.getNumVerts(), c.flatVerts + c.stripVerts * (c.rows + 1) + quarterVerts);
        ExpectWellFormedFaces(mesh);
        // The curved part: every vertex past the flat part on the sphere grown by the emitter, up
        // to the opening.
        float widest = 0.0f;
        for (int v = c.flatVerts; v < mesh.getNumVerts(); ++v)
            widest = std::max(widest, AngleFromMinusZ(mesh.verts[size_t(v)]));
        if (c.rows) {
            EXPECT_NEAR(widest, c.opening, 0.01f);
        }
        if (c.type == light_omni || c.type == light_spot || c.type == light_sphere) {
            for (const Point3& p : mesh.verts)
                EXPECT_NEAR(Length(p), c.radius, 1e-3f);
        }
        if (c.type == light_rect_area || c.type == light_disc_area) {
            for (const Point3& p : mesh.verts)
                EXPECT_LE(p.z, 1e-3f);
        }
    }
}

TEST_F(LightRangeTest, TheMiddleParallelShowsPastNinetyDegreesAndTheRimBelowAWholeSphere) {
    // The middle row lies at half the opening: the equator of a whole sphere.
    struct Case {
        const char* name;
        float degrees;
        bool middle, rim;
    };
    const Case cases[] = {
        {"whole sphere", 180.0f, true, false},
        {"30 degrees", 30.0f, false, true},
        {"100 degrees", 100.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Range(light_omni, 50.0f, c.degrees == 180.0f ? kPi : DegToRad(c.degrees));
        EXPECT_EQ(ShowsParallel(mesh, c.degrees / 2), c.middle);
        EXPECT_EQ(ShowsParallel(mesh, c.degrees), c.rim);
        // The lines at 0, 90, 180 and 270 degrees around the axis: from the front point out.
        int fromFront = 0;
        for (auto [a, b] : VisibleEdges(mesh))
            if (AngleFromMinusZ(mesh.verts[size_t(a)]) < 1e-3f ||
                AngleFromMinusZ(mesh.verts[size_t(b)]) < 1e-3f)
                ++fromFront;
        EXPECT_EQ(fromFront, 8); // two lines per quarter
    }
}

TEST_F(LightRangeTest, ASphereLightsRangeWithFocusOffIsAWholeSphere) {
    Set(blk_area, ar_x_scale, 20.0f);
    Mesh mesh = Range(light_sphere, 50.0f, kPi);
    ASSERT_EQ(mesh.getNumVerts(), 4 * 7 * 17);
    float widest = 0.0f;
    for (const Point3& p : mesh.verts) {
        EXPECT_NEAR(Length(p), 60.0f, 1e-3f);
        widest = std::max(widest, AngleFromMinusZ(p));
    }
    EXPECT_NEAR(widest, 180.0f, 0.01f);
    EXPECT_TRUE(ShowsParallel(mesh, 90.0f));
}

TEST_F(LightRangeTest, ASphereLightsConeOpensWhereItsSideMeetsTheRange) {
    // The cone of half-angle 30 degrees whose side leaves the sphere of radius 10 at its
    // silhouette meets the sphere of radius 60 at the polar angle whose cosine is
    // (-2 T R + sqrt((2 T R)^2 - 4 (1 + T^2)(R^2 - 60^2))) / (2 (1 + T^2)) / 60.
    Set(blk_area, ar_x_scale, 20.0f);
    const double T = std::tan(std::numbers::pi / 6), R = 10.0, big = 60.0;
    double qa = 1 + T * T, qb = 2 * T * R, qc = R * R - big * big;
    double expected =
        std::acos((-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa) / big) * 180.0 / std::numbers::pi;
    Mesh mesh = Range(light_sphere, 50.0f, DegToRad(30.0f));
    float widest = 0.0f;
    for (const Point3& p : mesh.verts)
        widest = std::max(widest, AngleFromMinusZ(p));
    EXPECT_NEAR(widest, float(expected), 0.01f);
    EXPECT_GT(expected, 30.0);
    EXPECT_EQ(mesh.getNumVerts(), 4 * 7 * (4 + 1)); // 38.3 / 12 = 3, made even
    EXPECT_TRUE(ShowsParallel(mesh, widest));
}

TEST_F(LightRangeTest, TheFlatPartsLieAtTheRange) {
    Set(blk_area, ar_x_scale, 40.0f);
    Set(blk_area, ar_y_scale, 20.0f);
    Set(blk_focus, fo_focus_falloff, 30.0f);
    struct Case {
        int type;
        int flatVerts;
        Point3 probe0, probeLast; // the first and last vertex of the flat part
        int visible;              // of the flat part alone (directional: the whole mesh)
    };
    const Case cases[] = {
        // Two half discs of the beam radius: the rim and the radii at 0, 90 and 180 degrees.
        {light_directional, 52, Point3(0.0f, 0.0f, -50.0f), Point3(-30.0f, 0.0f, -50.0f), 12 + 12 + 2 * 3},
        {light_rect_area, 9, Point3(-20.0f, -10.0f, -50.0f), Point3(20.0f, 10.0f, -50.0f), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Mesh mesh = Range(c.type, 50.0f, kPi);
        ExpectNear(mesh.getVert(0), c.probe0);
        ExpectNear(mesh.getVert(c.flatVerts - 1), c.probeLast);
        int flatVisible = 0;
        for (auto [a, b] : VisibleEdges(mesh))
            if (b < c.flatVerts && Length(mesh.getVert(a) - mesh.getVert(b)) > 1e-3f) ++flatVisible;
        EXPECT_EQ(flatVisible, c.visible);
    }
    EXPECT_EQ(Range(light_directional, 50.0f, kPi).getNumFaces(), 48);
}

TEST_F(LightRangeTest, WhatTheRangeReadsNarrowsItsValidity) {
    Animate(blk_focus, fo_focus_falloff, 10.0f);
    Interval valid;
    Range(light_directional, 50.0f, kPi, &valid);
    ExpectNarrowed(valid);
    Animate(blk_area, ar_x_scale, 30.0f);
    for (int type : {light_rect_area, light_disc_area, light_sphere}) {
        Range(type, 50.0f, kPi, &valid);
        ExpectNarrowed(valid);
    }
    Range(light_omni, 50.0f, kPi, &valid);
    EXPECT_EQ(valid, FOREVER);
}

} // namespace
