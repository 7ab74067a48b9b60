// Writing a camera body-mesh file from the editor: the user confirms the size in millimetres and
// picks the path; the mesh goes out as header, vertices through the transform and faces, and as
// a listing of mesh-building statements on the debug output.
#include <cstdio>
#include <string>
#include "host/debug.h"
#include "host/interface.h"
#include "ocam_editor.h"
#include "ocam_file.h"
#include "ocam_stdfile.h"

namespace {

// The face array is written in one block, indices, smoothing group and flags together, and the
// loader expects 20 bytes for each face.
static_assert(sizeof(Face) == 20, "faces go to the file in the host's layout");

const char kRule[] = "\n=====================================================================";

// Prints the vertices as the mesh holds them, without the transform, so the listed coordinates are
// in the object's own space and differ from the millimetre values in the file.
void ListMesh(Mesh& mesh) {
    DebugPrint("\nMesh C++ Code");
    DebugPrint("%s", kRule);
    DebugPrint("\nmesh.setNumVerts(%d);", mesh.getNumVerts());
    DebugPrint("\nmesh.setNumFaces(%d);", mesh.getNumFaces());
    for (int i = 0; i < mesh.getNumVerts(); ++i) {
        const Point3& p = mesh.verts[size_t(i)];
        DebugPrint("\nmesh.verts[%d] = Point3(%f,%f,%f);", i, p.x, p.y, p.z);
    }
    for (int i = 0; i < mesh.getNumFaces(); ++i) {
        const Face& f = mesh.faces[size_t(i)];
        DebugPrint("\nmesh.faces[%d].setVerts(%d,%d,%d);", i, int(f.verts[0]), int(f.verts[1]),
                   int(f.verts[2]));
        DebugPrint(" mesh.faces[%d].setEdgeVisFlags(%d,%d,%d);", i, f.getEdgeVis(0), f.getEdgeVis(1),
                   f.getEdgeVis(2));
    }
    DebugPrint("%s", kRule);
}

} // namespace

int OCamFileWrite(OCamEditor* editor, Matrix3& tm, Mesh& mesh) {
    Box3 box;
    // The box is built from the transformed vertices, the same points that go to the file, so the
    // sizes shown are the extents of the written body.
    for (const Point3& v : mesh.verts)
        box += tm.PointTransform(v);
    const Point3 s = box.Width();
    HWND owner = editor && editor->hPanel ? editor->hPanel : GetCOREInterface()->GetMainWindow();

    char text[512];
    std::snprintf(
        text, sizeof text,
        "please check that camera's phyiscal size is correct\nW = %f mm\nH = %f mm\nD = %f mm\n\nIs this "
        "correct",
        s.x, s.z, s.y);
    // The question comes before the file dialog and the opening of the file, so a refused size
    // leaves nothing on the disk.
    if (MessageBoxA(owner, text, "Confirm the camera size", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        MessageBoxA(owner, "Please correct the camera mesh's size and re-export",
                    "Camera size is not confirmed", MB_OK | MB_ICONWARNING);
        return 0;
    }

    char path[kOCamPathChars] = "";
    if (!ChooseOCamFile(owner, true, path)) return 1;
    // Opening with "wb" empties an existing file, so it waits until both the size and the path are
    // settled.
    OCamStdFile file(path, "wb");
    if (!file) return 0;

    ListMesh(mesh);
    OCamFileHeader header = kOCamFileHeader;
    // The counts are the reader's only guide to where the vertices end and the faces begin, as the
    // file holds no offsets; they must match exactly what is written below, in this order.
    header.numVerts = mesh.getNumVerts();
    header.numFaces = mesh.getNumFaces();
    if (!file.Write(&header, sizeof header)) return 0;
    for (const Point3& v : mesh.verts) {
        Point3 p = tm.PointTransform(v);
        if (!file.Write(&p, sizeof p)) return 0;
    }
    if (!file.Write(mesh.faces.data(), mesh.faces.size() * sizeof(Face))) return 0;
    return 1;
}
