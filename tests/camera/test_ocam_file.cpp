// Reading camera body-mesh files: a sound file replaces the camera's mesh and the cache; any other
// leaves both as they were, tells nobody, and names the file and the reason on the debug output.
#include <windows.h>
#include <commdlg.h>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include "camera_fixture.h"
#include "camera_mesh.h"
#include "host/testing/debug.h"
#include "host/testing/dirs.h"
#include "host/testing/filedlg.h"
#include "host/testing/refholder.h"
#include "host/testing/units.h"
#include "ocam_file.h"

namespace {

// Five 32-bit words without padding, 20 bytes, which is how a face lies in the file, so a whole
// array can be copied at once. The words are three corner indices, the smoothing group and the
// edge flags.
struct FileFace {
    uint32_t a, b, c, group, flags;
};

// A file's bytes: the header, then the vertices (in millimetres) and faces given.
std::string FileBytes(OCamFileHeader h, const std::vector<Point3>& verts, const std::vector<FileFace>& faces) {
    // The counts in the header are not taken from the lists. That lets a test build a file whose
    // counts disagree with what follows them.
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(verts.data()), verts.size() * sizeof(Point3));
    bytes.append(reinterpret_cast<const char*>(faces.data()), faces.size() * sizeof(FileFace));
    return bytes;
}

// A triangle of 254 millimetre sides along the axes (ten inches), its edges a-b and c-a shown.
const std::vector<Point3> kVerts = {{0, 0, 0}, {254, 0, 0}, {0, 254, -254}};
const std::vector<FileFace> kFaces = {{0, 1, 2, 4, EDGE_A | EDGE_C}};

// Starts from the standard header and sets the counts. The defaults, 3 and 1, agree with kVerts
// and kFaces.
OCamFileHeader Header(int nv = 3, int nf = 1) {
    OCamFileHeader h = kOCamFileHeader;
    h.numVerts = nv;
    h.numFaces = nf;
    return h;
}

// Each test gets its own folder as the plug-in settings folder, and a holder that references the
// camera and records the messages it sends.
class OCamFileTest : public CameraFixture {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        dir = std::string(temp) + "ocam_file_test_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        // The folder has to be in place before the base sets up, since the camera made there looks
        // in it for a default file. It is still empty, so that camera gets the built-in mesh of 60
        // vertices.
        SetHostDir(APP_PLUGCFG_DIR, dir.c_str());
        CameraFixture::SetUp();
        holder.ReplaceReference(0, cam);
    }
    void TearDown() override {
        holder.DeleteAllRefsFromMe(); // the camera's last dependent: it goes with it
        // The pointer would dangle once the last reference is dropped, so it is cleared before the
        // base teardown runs.
        cam = nullptr;
        CameraFixture::TearDown();
        // The files go first because a folder can be removed only when it is empty.
        for (const std::string& f : written)
            DeleteFileA(f.c_str());
        RemoveDirectoryA(dir.c_str());
        ResetHostDirs();
        ResetSystemUnit();
    }
    // The stream is a temporary, closed at the end of its statement, so the bytes are on disk when
    // the path is returned. The path is also noted for deletion in TearDown.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir + "\\" + name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        written.push_back(path);
        return path;
    }

    std::string dir;
    std::vector<std::string> written;
    TestRefHolder holder;
};

TEST_F(OCamFileTest, ASoundFileBecomesTheMeshInSceneUnitsAndTheCache) {
    // Any version and name are taken.
    OCamFileHeader h = Header();
    h.version = 7;
    std::memset(h.name, 'x', sizeof h.name);
    // Only the reserved field's first byte is checked.
    h.reserved = 0x0100;
    std::string path = Write("sound.ocam", FileBytes(h, kVerts, kFaces));
    // The file is in millimetres: 254 / 25.4 = 10 scene units in inches.
    SetSystemUnit(UNITS_INCHES, 1.0);
    DebugCapture debug;
    ASSERT_EQ(OCamFileLoadPath(cam, path.c_str()), 1);
    EXPECT_EQ(debug.All(), "");
    ASSERT_EQ(cam->mesh.getNumVerts(), 3);
    ASSERT_EQ(cam->mesh.getNumFaces(), 1);
    EXPECT_EQ(cam->mesh.getVert(1), Point3(10, 0, 0));
    EXPECT_EQ(cam->mesh.getVert(2), Point3(0, 10, -10));
    const Face& f = cam->mesh.faces[0];
    EXPECT_EQ(f.verts[2], 2u);
    EXPECT_EQ(f.smGroup, 4u);
    EXPECT_EQ(f.flags, DWORD(EDGE_A | EDGE_C));
    // The maximum is taken per axis. The third vertex has z = -10, so the largest z is 0, and the
    // box belongs to the new mesh.
    EXPECT_EQ(cam->mesh.getBoundingBox().pmax, Point3(10, 10, 0));
    EXPECT_GT(cam->mesh.NumEdges(), 0);
    EXPECT_EQ(CachedCameraMesh().getNumVerts(), 3);
    // The change message is how dependents learn that the mesh was replaced.
    EXPECT_TRUE(holder.Heard(REFMSG_CHANGE));

    // Millimetres follow the scene's unit.
    SetSystemUnit(UNITS_CENTIMETERS, 1.0);
    // The same file gives 254 mm = 25.4 units now, so the factor is worked out at each load.
    ASSERT_EQ(OCamFileLoadPath(cam, path.c_str()), 1);
    EXPECT_EQ(cam->mesh.getVert(1), Point3(25.4f, 0.0f, 0.0f));
}

// With both counts zero the file is the header alone. The load succeeds and the empty mesh
// replaces the built-in one.
TEST_F(OCamFileTest, AFileWithoutVerticesIsSound) {
    std::string path = Write("empty.ocam", FileBytes(Header(0, 0), {}, {}));
    ASSERT_EQ(OCamFileLoadPath(cam, path.c_str()), 1);
    EXPECT_EQ(cam->mesh.getNumVerts(), 0);
    EXPECT_EQ(cam->mesh.getNumFaces(), 0);
}

TEST_F(OCamFileTest, AnUnsoundFileChangesNothingAndSaysWhy) {
    // Applies one change to a sound header, so each case built with it has a single defect and its
    // reason is unambiguous.
    auto with = [](auto change) {
        OCamFileHeader h = Header();
        change(h);
        return h;
    };
    std::string sound = FileBytes(Header(), kVerts, kFaces);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Count 4 needs 88 + 48 + 20 = 156 bytes, but the file has 144. INT_MAX vertices of 12 bytes
    // come to about 25.8 thousand million, beyond 32 bits, so the size has to be reckoned in a
    // wider type. With three vertices the highest index is 2, so index 3 is the first one refused.
    const Case cases[] = {
        {"byte8.ocam", FileBytes(with([](OCamFileHeader& h) { h.reserved = 1; }), kVerts, kFaces),
         "it is not a camera mesh file"},
        {"magic.ocam", FileBytes(with([](OCamFileHeader& h) { h.magic[7] = 'B'; }), kVerts, kFaces),
         "it is not a camera mesh file"},
        {"short_header.ocam", sound.substr(0, 40), "the header is short"},
        {"negative_verts.ocam", FileBytes(Header(-1, 1), kVerts, kFaces), "the counts are negative"},
        {"negative_faces.ocam", FileBytes(Header(3, -1), kVerts, kFaces), "the counts are negative"},
        {"beyond.ocam", FileBytes(Header(4, 1), kVerts, kFaces), "the counts reach beyond the end of the file"},
        {"cut_faces.ocam", sound.substr(0, sound.size() - 1), "the counts reach beyond the end of the file"},
        {"huge.ocam", FileBytes(Header(INT_MAX, INT_MAX), kVerts, kFaces),
         "the counts reach beyond the end of the file"},
        {"vertex_nv.ocam", FileBytes(Header(), kVerts, {{0, 1, 3, 0, 0}}), "a face names a missing vertex"},
    };
    // All cases use the same camera, so a case that altered its mesh would show up in the
    // following ones too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Write(c.name, c.bytes);
        // Cleared so that the silence checked below is that of this case.
        holder.messages.clear();
        DebugCapture debug;
        EXPECT_EQ(OCamFileLoadPath(cam, path.c_str()), 0);
        EXPECT_EQ(cam->mesh.getNumVerts(), 60) << "the built-in mesh stays";
        EXPECT_EQ(cam->mesh.getNumFaces(), 60);
        EXPECT_EQ(CachedCameraMesh().getNumVerts(), 60);
        EXPECT_TRUE(holder.messages.empty());
        EXPECT_EQ(debug.All(), "OCam: cannot read the camera mesh file " + path + ": " + c.reason + "\n");
    }
    DebugCapture debug;
    std::string missing = dir + "\\missing.ocam";
    EXPECT_EQ(OCamFileLoadPath(cam, missing.c_str()), 0);
    EXPECT_EQ(debug.All(), "OCam: cannot read the camera mesh file " + missing + ": the file cannot be opened\n");
}

TEST_F(OCamFileTest, NewCamerasReadTheDefaultFileAgainAfterAReset) {
    // The fixture's camera found no default file.
    EXPECT_EQ(cam->mesh.getNumVerts(), 60);
    // Written after the fixture's camera had filled the cache, so the next camera does not see it
    // until the reset empties the cache.
    Write("default.ocam", FileBytes(Header(), kVerts, kFaces));
    OCam* cached = NewCamera();
    EXPECT_EQ(cached->mesh.getNumVerts(), 60) << "the cache holds the built-in mesh";
    GetOCamDesc()->ResetClassParams(TRUE);
    OCam* read = NewCamera();
    EXPECT_EQ(read->mesh.getNumVerts(), 3);
    EXPECT_EQ(CachedCameraMesh().getNumVerts(), 3);
    // These two cameras have no holder, so the test deletes them itself.
    cached->DeleteMe();
    read->DeleteMe();
}

TEST_F(OCamFileTest, ADefaultPathTooLongForTheJoinGivesTheBuiltInMesh) {
    // 255 characters fit in MAX_PATH (260) by themselves, but a separator and "default.ocam" add
    // 13 and make 268.
    std::string longDir = std::string(MAX_PATH - 5, 'd');
    SetHostDir(APP_PLUGCFG_DIR, longDir.c_str());
    // Without the reset the new camera would take the cached mesh and the path would not be built.
    GetOCamDesc()->ResetClassParams(TRUE);
    DebugCapture debug;
    OCam* other = NewCamera();
    EXPECT_EQ(other->mesh.getNumVerts(), 60);
    // The built-in mesh is cached after the failure as well.
    EXPECT_TRUE(CameraMeshCached());
    EXPECT_EQ(debug.All(), "OCam: cannot read the camera mesh file " + longDir +
                               ": the default file's path is too long\n");
    other->DeleteMe();
}

TEST_F(OCamFileTest, LoadAsksForTheFileAndACancelChangesNothing) {
    std::string path = Write("picked.ocam", FileBytes(Header(), kVerts, kFaces));
    {
        // The inner block ends this hook before the second one is put in place.
        FileDialogHook dialogs;
        dialogs.ExpectCancel();
        // A cancel gives 1, as a successful load does, so the vertex count and the messages have
        // to show that nothing was read.
        EXPECT_EQ(OCamFileLoad(cam, false), 1);
        EXPECT_EQ(cam->mesh.getNumVerts(), 60);
        EXPECT_TRUE(holder.messages.empty());
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        const FileDialogCall& c = dialogs.Calls()[0];
        EXPECT_FALSE(c.save);
        EXPECT_EQ(c.owner, GetCOREInterface()->GetMainWindow()) << "no rollout is open";
        EXPECT_EQ(c.title, "Load OCam Data");
        EXPECT_EQ(c.filter, "OCam data file (*.ocam)|*.ocam");
        EXPECT_EQ(c.defExt, "ocam");
        EXPECT_EQ(c.bufferSize, 256u);
        EXPECT_EQ(c.flags, DWORD(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY));
    }
    FileDialogHook dialogs;
    dialogs.Expect(path);
    EXPECT_EQ(OCamFileLoad(cam, false), 1);
    EXPECT_EQ(cam->mesh.getNumVerts(), 3);
    // Unlike the cancel above, accepting a file tells the dependents.
    EXPECT_TRUE(holder.Heard(REFMSG_CHANGE));
}

} // namespace
