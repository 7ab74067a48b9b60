// The camera in scene files: the bytes of its mesh chunk, a save and load of a whole camera, and
// mesh chunks that lie about their counts or their faces.
#include <cstdint>
#include <vector>
#include "camera_fixture.h"
#include "chunks.h"
#include "host/ioapi.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A small mesh of its own: two faces over four vertices.
void SetTwoFaces(Mesh& mesh) {
    // The counts come first because setVert and faces[] index into arrays that these two calls
    // size.
    mesh.setNumVerts(4);
    mesh.setNumFaces(2);
    const Point3 verts[4] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 0.5f}};
    for (int i = 0; i < 4; ++i)
        mesh.setVert(i, verts[i]);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[0].setSmGroup(4);
    // The three flags become bits 0 to 2 of the face's flags, so 1, 1, 0 is stored as 3 and the
    // second face's 0, 1, 1 as 6.
    mesh.faces[0].setEdgeVisFlags(1, 1, 0);
    mesh.faces[1].setVerts(0, 2, 3);
    mesh.faces[1].setEdgeVisFlags(0, 1, 1);
}

// One face record is five 32-bit words, 20 bytes: three vertex indices, the smoothing group, then
// the edge flags.
Bytes FaceBytes(uint32_t a, uint32_t b, uint32_t c, uint32_t group, uint32_t flags) {
    return Concat({U32Bytes(a), U32Bytes(b), U32Bytes(c), U32Bytes(group), U32Bytes(flags)});
}

// The mesh of SetTwoFaces spelled out as a chunk payload: 8 bytes of counts, 4 * 12 of vertices
// and 2 * 20 of faces, 96 in all. The second face never sets a group, so its word is 0. A change
// to either function needs the same change in the other.
Bytes TwoFacePayload() {
    return Concat({U32Bytes(4), U32Bytes(2), F32Bytes(0), F32Bytes(0), F32Bytes(0), F32Bytes(1), F32Bytes(0),
                   F32Bytes(0), F32Bytes(1), F32Bytes(2), F32Bytes(0), F32Bytes(0), F32Bytes(2),
                   F32Bytes(0.5f), FaceBytes(0, 1, 2, 4, 3), FaceBytes(0, 2, 3, 0, 6)});
}

// What Load reads: the object's data record as the scene hands it over.
IOResult LoadFrom(OCam* cam, const Bytes& data) {
    ChunkReader reader(data.data(), data.size());
    return cam->Load(&reader);
}

TEST_F(CameraFixture, TheMeshChunkHoldsTheCountsVerticesAndFaces) {
    SetTwoFaces(cam->mesh);
    ChunkWriter w;
    ASSERT_EQ(cam->Save(&w), IO_OK);
    // Comparing with bytes built by hand catches a layout mistake that Save and Load share, which
    // a round trip would hide.
    EXPECT_EQ(w.Bytes(), ChunkBytes(OCAM_MESH_CHUNK, TwoFacePayload(), false));
}

TEST_F(CameraFixture, LoadReadsTheMeshAndSwitchesTheCameraOn) {
    // The camera starts switched off, so the 1 further down can be put down to Load.
    EXPECT_EQ(cam->enabled, 0);
    // An unknown chunk of three bytes stands first. Load has to step over it whole to find the
    // mesh chunk behind it.
    ASSERT_EQ(LoadFrom(cam, Concat({ChunkBytes(0x2222, {1, 2, 3}, false),
                                    ChunkBytes(OCAM_MESH_CHUNK, TwoFacePayload(), false)})),
              IO_OK);
    EXPECT_EQ(cam->enabled, 1);
    ASSERT_EQ(cam->mesh.getNumVerts(), 4);
    ASSERT_EQ(cam->mesh.getNumFaces(), 2);
    EXPECT_EQ(cam->mesh.getVert(3), Point3(0.0f, 2.0f, 0.5f));
    EXPECT_EQ(cam->mesh.faces[0].getSmGroup(), 4u);
    EXPECT_EQ(cam->mesh.faces[1].flags, 6u);
    // The maximum is taken per axis: x 1 from vertices 1 and 2, y 2 from vertices 2 and 3, z 0.5
    // from vertex 3.
    EXPECT_EQ(cam->mesh.getBoundingBox().pmax, Point3(1.0f, 2.0f, 0.5f)) << "ready for the viewports";
    EXPECT_GT(cam->mesh.NumEdges(), 0);
}

TEST_F(CameraFixture, ASavedCameraLoadsBackWithTheMeshOfItsChunk) {
    SetTwoFaces(cam->mesh);
    Block()->SetValue(cam_clip_far, 0, 640.0f);
    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {cam}), IO_OK);
    std::vector<ReferenceTarget*> roots;
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    TSTR error;
    ASSERT_EQ(LoadScene(r, roots, &error), IO_OK) << error.data();
    ASSERT_EQ(roots.size(), 1u);
    auto* loaded = dynamic_cast<OCam*>(roots[0]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mesh.getNumVerts(), 4) << "not the default mesh";
    EXPECT_EQ(loaded->mesh.getNumFaces(), 2);
    EXPECT_EQ(loaded->enabled, 1);
    EXPECT_FLOAT_EQ(loaded->pblock->GetFloat(cam_clip_far), 640.0f);
    ASSERT_NE(loaded->GetLens(), nullptr);
    // The lens has to point at the loaded camera, not at the one that was saved.
    EXPECT_EQ(static_cast<TestEngineLens*>(loaded->GetLens())->Camera(), loaded);
    ChunkWriter again;
    ASSERT_EQ(SaveScene(&again, roots), IO_OK);
    // Saving again and comparing all bytes also covers the values that no check above names.
    EXPECT_EQ(again.Bytes(), w.Bytes());
    loaded->DeleteMe();
}

TEST_F(CameraFixture, AMeshChunkThatDoesNotHoldWhatItSaysChangesNothing) {
    struct Case {
        const char* what;
        Bytes payload;
    };
    // A valid face over the three vertices below, so that a case built on both is wrong in just
    // the respect its name gives.
    const Bytes oneFace = FaceBytes(0, 1, 2, 0, 7);
    const Bytes threeVerts = Concat({F32Bytes(0), F32Bytes(0), F32Bytes(0), F32Bytes(1), F32Bytes(0),
                                     F32Bytes(0), F32Bytes(0), F32Bytes(1), F32Bytes(0)});
    // Read as signed, 0xffffffff is -1. The huge counts wrap in 32 bits: 0x7fffffff * 12 leaves
    // -12, which a plain size comparison would accept. In "vertices short" four vertices need 48
    // bytes and 56 follow the counts, so the shortage shows when the face is counted too.
    const Case cases[] = {
        {"no counts", {1, 0, 0}},
        {"a negative vertex count", Concat({U32Bytes(0xffffffff), U32Bytes(0)})},
        {"a negative face count", Concat({U32Bytes(3), U32Bytes(0x80000000), threeVerts})},
        {"a huge vertex count", Concat({U32Bytes(0x7fffffff), U32Bytes(1), threeVerts, oneFace})},
        {"a huge face count", Concat({U32Bytes(3), U32Bytes(0x7fffffff), threeVerts, oneFace})},
        {"vertices short", Concat({U32Bytes(4), U32Bytes(1), threeVerts, oneFace})},
        {"faces short", Concat({U32Bytes(3), U32Bytes(2), threeVerts, oneFace})},
        {"a face index at the vertex count",
         Concat({U32Bytes(3), U32Bytes(1), threeVerts, FaceBytes(0, 3, 1, 0, 7)})},
        {"a face index far beyond",
         Concat({U32Bytes(3), U32Bytes(1), threeVerts, FaceBytes(0xffffffff, 1, 2, 0, 7)})},
    };
    // One camera goes through all the cases, so a failed load that altered the mesh would also
    // upset the cases after it.
    const int verts = cam->mesh.getNumVerts(), faces = cam->mesh.getNumFaces();
    const Point3 first = cam->mesh.getVert(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadFrom(cam, ChunkBytes(OCAM_MESH_CHUNK, c.payload, false)), IO_ERROR);
        EXPECT_EQ(cam->mesh.getNumVerts(), verts);
        EXPECT_EQ(cam->mesh.getNumFaces(), faces);
        EXPECT_EQ(cam->mesh.getVert(0), first);
    }
    // The same counts, told truly, load.
    EXPECT_EQ(LoadFrom(cam, ChunkBytes(OCAM_MESH_CHUNK,
                                       Concat({U32Bytes(3), U32Bytes(1), threeVerts, oneFace}), false)),
              IO_OK);
    // The same vertices and face load here, which ties the errors above to the counts and indices.
    EXPECT_EQ(cam->mesh.getNumFaces(), 1);
}

} // namespace
