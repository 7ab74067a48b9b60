// Triangle meshes: faces, map channels, normals, edges and bounds.
#include <gtest/gtest.h>

#include "host/mesh.h"
#include "square_mesh.h"

namespace {

// The tests below rely on its layout: face 0 is wound 0, 1, 2 and face 1 is wound 0, 2, 3, so the
// two share the diagonal 0-2.
Mesh Square() { return SquareMesh(); }

TEST(Meshes, FacesKeepVerticesSmoothingGroupsAndEdgeVisibility) {
    Mesh m = Square();
    EXPECT_EQ(m.getNumVerts(), 4);
    EXPECT_EQ(m.getNumFaces(), 2);
    EXPECT_EQ(m.faces[1].getVert(2), 3u);
    EXPECT_EQ(m.faces[1].getSmGroup(), 2u);
    // The third edge of face 0 is the diagonal and stays hidden. Face 1 meets the same diagonal as
    // its edge 0, which is why that edge is hidden there.
    EXPECT_EQ(m.faces[0].flags, DWORD(EDGE_A | EDGE_B));
    EXPECT_EQ(m.faces[1].getEdgeVis(0), 0);
    EXPECT_EQ(m.faces[1].getEdgeVis(2), 1);
    // Resizing clears unless asked to keep.
    m.setNumVerts(5, TRUE);
    EXPECT_EQ(m.getVert(2), Point3(1.0f, 1.0f, 0.0f));
    m.setNumVerts(5);
    EXPECT_EQ(m.getVert(2), Point3(0.0f, 0.0f, 0.0f));
    // A negative count is refused through the return value.
    EXPECT_FALSE(m.setNumFaces(-1));
}

TEST(Meshes, OnlySupportedChannelsHoldCoordinates) {
    Mesh m = Square();
    m.setNumMaps(4);
    m.setMapSupport(3);
    EXPECT_FALSE(m.mapSupport(1));
    EXPECT_TRUE(m.mapSupport(3));
    EXPECT_FALSE(m.mapSupport(4)); // past the maps
    // With four maps, channel 7 is out of range. The call must not grow the map count to reach it.
    m.setMapSupport(7);            // ignored
    EXPECT_EQ(m.getNumMaps(), 4);
    EXPECT_EQ(m.mapFaces(1), nullptr);
    ASSERT_NE(m.mapFaces(3), nullptr);
    EXPECT_EQ(m.getNumMapFaces(3), 2);
    m.setNumMapVerts(3, 4);
    // Channel 1 exists but is not supported, so giving it vertices has no effect and its count
    // stays 0.
    m.setNumMapVerts(1, 4);
    EXPECT_EQ(m.getNumMapVerts(1), 0);
    m.setMapVert(3, 2, UVVert(1.0f, 1.0f, 0.0f));
    m.setMapVert(3, 9, UVVert(5.0f, 5.0f, 5.0f)); // outside the channel's vertices
    EXPECT_EQ(m.getMapVert(3, 2), UVVert(1.0f, 1.0f, 0.0f));
    m.mapFaces(3)[1].setTVerts(0, 2, 3);
    EXPECT_EQ(m.mapFaces(3)[1].getTVert(1), 2u);
    // New faces get texture faces in every supported channel.
    m.setNumFaces(3, TRUE);
    EXPECT_EQ(m.getNumMapFaces(3), 3);
    EXPECT_EQ(m.mapFaces(3)[1].getTVert(2), 3u);
    // Dropping support discards the channel's vertices and faces, not just its flag.
    m.setMapSupport(3, FALSE);
    EXPECT_EQ(m.getNumMapVerts(3), 0);
    EXPECT_EQ(m.mapFaces(3), nullptr);
}

TEST(Meshes, NormalsFollowTheWinding) {
    Mesh m = Square();
    m.faces[1].setVerts(0, 3, 2); // wound the other way
    m.buildNormals();
    EXPECT_EQ(m.getFaceNormal(0), Point3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.getFaceNormal(1), Point3(0.0f, 0.0f, -1.0f));
    // Vertex 1 belongs only to face 0 and vertex 3 only to face 1, so each takes the normal of its
    // single face.
    EXPECT_EQ(m.getNormal(1), Point3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.getNormal(3), Point3(0.0f, 0.0f, -1.0f));
    // Vertex 0 lies in both: the two normals cancel.
    EXPECT_EQ(m.getNormal(0), Point3(0.0f, 0.0f, 0.0f));
    // A face index past the end yields a zero vector.
    EXPECT_EQ(m.getFaceNormal(5), Point3(0.0f, 0.0f, 0.0f));
}

TEST(Meshes, TheEdgeListHoldsEachEdgeOnceVisibleWhenAnyFaceShowsIt) {
    Mesh m = Square();
    m.EnableEdgeList(1);
    // Two triangles have six sides, and the shared diagonal is listed once, which leaves five.
    ASSERT_EQ(m.NumEdges(), 5);
    int visible = 0;
    for (int i = 0; i < m.NumEdges(); ++i) {
        const MeshEdge& e = m.GetEdge(i);
        // The lower vertex index comes first, so the diagonal can only appear as 0-2 and needs no
        // check for 2-0.
        EXPECT_LT(e.verts[0], e.verts[1]);
        bool diagonal = e.verts[0] == 0 && e.verts[1] == 2;
        EXPECT_EQ(e.visible, diagonal ? FALSE : TRUE) << e.verts[0] << "-" << e.verts[1];
        visible += e.visible;
    }
    EXPECT_EQ(visible, 4);
    // Only face 1 now shows the diagonal; face 0 still hides it. One showing face is enough once
    // the list is built again.
    m.faces[1].setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_VIS);
    m.EnableEdgeList(1);
    for (int i = 0; i < m.NumEdges(); ++i)
        EXPECT_TRUE(m.GetEdge(i).visible);
    m.EnableEdgeList(0);
    EXPECT_EQ(m.NumEdges(), 0);
}

TEST(Meshes, TheBoundingBoxSpansTheVertices) {
    Mesh m = Square();
    m.setVert(3, Point3(-2.0f, 4.0f, 3.0f));
    // Moving a vertex does not compute the box. It stays empty until buildBoundingBox runs.
    EXPECT_TRUE(m.getBoundingBox().IsEmpty());
    m.buildBoundingBox();
    // The moved vertex supplies the smallest x and the largest y and z; the untouched corners
    // supply the other limits.
    EXPECT_EQ(m.getBoundingBox().Min(), Point3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(m.getBoundingBox().Max(), Point3(1.0f, 4.0f, 3.0f));
    Mesh empty;
    empty.buildBoundingBox();
    EXPECT_TRUE(empty.getBoundingBox().IsEmpty());
    // An empty box reports zero width, so callers get no negative size from it.
    EXPECT_EQ(empty.getBoundingBox().Width(), Point3(0.0f, 0.0f, 0.0f));
}

} // namespace
