// Reading the camera body-mesh file. The file comes from outside, so every count is checked
// against the file's size before anything is sized, the data is read aside, and the camera's
// mesh and the cache change only once the whole file proved sound.
#include "ocam_file.h"

#include <windows.h>
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include "camera_mesh.h"
#include "host/debug.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/object.h"
#include "host/units.h"
#include "ocam.h"
#include "ocam_stdfile.h"
#include "resource.h"
#include "support/module.h"

namespace {

// The record sizes are 64-bit so that the size check multiplies in 64 bits: even two counts of
// 2147483647 give about 68.7 billion bytes, which a 32-bit product could not hold.
constexpr int64_t kVertBytes = 12;
constexpr int64_t kFaceBytes = 20;
static_assert(sizeof(Point3) == kVertBytes);

// The file's face record, in the host's face layout.
struct FileFace {
    uint32_t verts[3];
    uint32_t smGroup;
    uint32_t flags;
};
// The faces are read as one block straight into an array of this struct, so any padding would
// shift every record after the first.
static_assert(sizeof(FileFace) == kFaceBytes);

// Returns 0, the loader's failure result, so that a caller can report and leave in one statement.
int Fail(const char* path, const char* reason) {
    DebugPrint("OCam: cannot read the camera mesh file %s: %s\n", path, reason);
    return 0;
}

const char* Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

// The camera rollout's window when it is open, else the host's.
HWND DialogOwner(OCam* camera) {
    IParamMap2* map = camera->pblock ? camera->pblock->GetMap() : nullptr;
    HWND owner = map ? map->GetHWnd() : nullptr;
    return owner ? owner : GetCOREInterface()->GetMainWindow();
}

} // namespace

int OCamFileLoadPath(OCam* camera, const char* path) {
    OCamStdFile file(path, "rb");
    if (!file) return Fail(path, "the file cannot be opened");
    int64_t size = file.Size();
    OCamFileHeader header;
    if (size < int64_t(sizeof header) || !file.Read(&header, sizeof header)) return Fail(path, "the header is short");
    // The magic and the zero byte after it.
    if (std::memcmp(&header, "OCAMDATA", 9) != 0) return Fail(path, "it is not a camera mesh file");
    if (header.numVerts < 0 || header.numFaces < 0) return Fail(path, "the counts are negative");
    // A mesh of 8 vertices and 12 faces needs 88 + 96 + 240 = 424 bytes. A longer file passes and
    // its tail is ignored; a shorter one is refused before the counts size any array.
    if (int64_t(sizeof header) + kVertBytes * header.numVerts + kFaceBytes * header.numFaces > size)
        return Fail(path, "the counts reach beyond the end of the file");

    Mesh read;
    read.setNumVerts(header.numVerts);
    read.setNumFaces(header.numFaces);
    if (!file.Read(read.verts.data(), size_t(kVertBytes) * size_t(header.numVerts)))
        return Fail(path, "the vertices are short");
    std::vector<FileFace> faces(size_t(header.numFaces));
    if (!file.Read(faces.data(), size_t(kFaceBytes) * faces.size())) return Fail(path, "the faces are short");
    // The indices are compared unsigned, before setVerts takes them as int: 0xFFFFFFFF fails as
    // too large instead of arriving in the mesh as -1. With no vertices, any face at all is
    // refused.
    for (size_t i = 0; i < faces.size(); ++i) {
        const FileFace& f = faces[i];
        for (uint32_t v : f.verts)
            if (v >= uint32_t(header.numVerts)) return Fail(path, "a face names a missing vertex");
        Face& to = read.faces[i];
        to.setVerts(int(f.verts[0]), int(f.verts[1]), int(f.verts[2]));
        to.smGroup = f.smGroup;
        to.flags = f.flags;
    }

    // Millimetres into scene units.
    float mmPerUnit = float(GetCOREInterface()->GetMasterScale(UNITS_MILLIMETERS));
    // The inverse of the editor's scaling: with 25.4 mm to the unit, a coordinate of 50.8 becomes
    // 2.
    for (Point3& p : read.verts)
        p = p / mmPerUnit;
    FinishCameraMesh(read);
    // The first change to the camera. No failure return follows, and the cache is built from the
    // new mesh before the dependents are told to look at it.
    camera->mesh = read;
    CacheCameraMesh(camera->mesh);
    camera->NotifyDependents(FOREVER, PART_TOPO | PART_GEOM | PART_DISPLAY, REFMSG_CHANGE);
    return 1;
}

// Takes the array by reference, so sizeof gives the buffer's full 256 bytes and not a pointer's
// size. The dialog reads the buffer as the initial file name, so the caller must pass it
// terminated; an empty one proposes no name.
bool ChooseOCamFile(HWND owner, bool save, char (&path)[kOCamPathChars]) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The filter is a list of label and pattern pairs closed by an empty string; the written zero
    // and the literal's own terminator together form that end.
    dialog.lpstrFilter = "OCam data file (*.ocam)\0*.ocam\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrTitle = "Load OCam Data";
    dialog.lpstrDefExt = "ocam";
    if (save) {
        dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        return GetSaveFileNameA(&dialog) != FALSE;
    }
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileNameA(&dialog) != FALSE;
}

int OCamFileLoad(OCam* camera, bool useDefault) {
    char path[MAX_PATH] = "";
    if (useDefault) {
        const char* dir = GetCOREInterface()->GetDir(APP_PLUGCFG_DIR);
        int n = std::snprintf(path, sizeof path, "%s\\%s", dir, Text(IDS_DEFAULT_OCAM_FILE));
        // snprintf returns the length the whole path would need, so a value of sizeof path or more
        // means it was cut. With 260 bytes, 259 characters still fit.
        if (n < 0 || size_t(n) >= sizeof path) return Fail(dir, "the default file's path is too long");
        return OCamFileLoadPath(camera, path);
    }
    char chosen[kOCamPathChars] = "";
    // A cancelled dialog counts as success and leaves the camera as it is.
    if (!ChooseOCamFile(DialogOwner(camera), false, chosen)) return 1;
    return OCamFileLoadPath(camera, chosen);
}
