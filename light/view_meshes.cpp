// The grid of triangles the light's viewport meshes are made of, and the three icons that every
// light of the plug-in shares.
#include "view_meshes.h"

#include <span>

Mesh OmniIconMesh;
Mesh DirectIconMesh;
Mesh AreaIconMesh;

namespace {

// A face of an icon: its corners and the visibility of edges 0, 1 and 2.
struct IconFace {
    int corners[3];
    int visible[3];
};

// An octahedron of radius 8; every edge shows.
const Point3 kOmniVerts[] = {{0, 0, -8}, {8, 0, 0}, {0, 8, 0}, {-8, 0, 0}, {0, -8, 0}, {0, 0, 8}};
const IconFace kOmniFaces[] = {
    {{0, 1, 4}, {1, 1, 1}}, {{0, 4, 3}, {1, 1, 1}}, {{0, 3, 2}, {1, 1, 1}}, {{0, 2, 1}, {1, 1, 1}},
    {{5, 1, 2}, {1, 1, 1}}, {{5, 2, 3}, {1, 1, 1}}, {{5, 3, 4}, {1, 1, 1}}, {{5, 4, 1}, {1, 1, 1}},
};

// A square shaft from z = 0 to -16 and an arrow head pointing along -Z to z = -24.
const Point3 kDirectVerts[] = {
    {-4, -4, 0},  {4, -4, 0},    {4, 4, 0},    {-4, 4, 0},  {-4, -4, -16}, {4, -4, -16}, {4, 4, -16},
    {-4, 4, -16}, {-8, -8, -16}, {8, -8, -16}, {8, 8, -16}, {-8, 8, -16},  {0, 0, -24},
};
const IconFace kDirectFaces[] = {
    {{1, 0, 4}, {1, 1, 0}},  {{1, 4, 5}, {0, 1, 1}},   {{0, 3, 7}, {1, 1, 0}},    {{0, 7, 4}, {0, 1, 1}},
    {{3, 2, 6}, {1, 1, 0}},  {{3, 6, 7}, {0, 1, 1}},   {{2, 1, 5}, {1, 1, 0}},    {{2, 5, 6}, {0, 1, 1}},
    {{0, 1, 2}, {1, 1, 0}},  {{0, 2, 3}, {0, 1, 1}},   {{8, 9, 10}, {1, 1, 0}},   {{8, 10, 11}, {0, 1, 1}},
    {{8, 12, 9}, {1, 1, 1}}, {{9, 12, 10}, {1, 1, 1}}, {{10, 12, 11}, {1, 1, 1}}, {{11, 12, 8}, {1, 1, 1}},
};

// Two flat arrows along -Z, one in the XZ plane and one in the YZ plane.
const Point3 kAreaVerts[] = {
    {-2, 0, 0}, {2, 0, 0}, {2, 0, -14}, {6, 0, -10}, {0, 0, -24},  {-6, 0, -10}, {-2, 0, -14},
    {0, -2, 0}, {0, 2, 0}, {0, 2, -14}, {0, 6, -10}, {0, -6, -10}, {0, -2, -14},
};
const IconFace kAreaFaces[] = {
    {{0, 1, 6}, {1, 0, 1}},  {{1, 2, 6}, {1, 0, 0}},  {{5, 6, 4}, {1, 0, 1}},  {{6, 2, 4}, {0, 0, 0}},
    {{2, 3, 4}, {1, 1, 0}},  {{7, 8, 12}, {1, 0, 1}}, {{8, 9, 12}, {1, 0, 0}}, {{11, 12, 4}, {1, 0, 1}},
    {{12, 9, 4}, {0, 0, 0}}, {{9, 10, 4}, {1, 1, 0}},
};

// Face i of an icon is in smoothing group i.
void BuildIcon(Mesh& mesh, std::span<const Point3> verts, std::span<const IconFace> faces) {
    mesh.setNumVerts(int(verts.size()));
    for (size_t i = 0; i < verts.size(); ++i)
        mesh.setVert(int(i), verts[i]);
    mesh.setNumFaces(int(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i) {
        const IconFace& f = faces[i];
        Face& face = mesh.faces[i];
        face.setVerts(f.corners[0], f.corners[1], f.corners[2]);
        face.setEdgeVisFlags(f.visible[0], f.visible[1], f.visible[2]);
        face.setSmGroup(DWORD(i));
    }
    FinishViewMesh(mesh);
}

void SetGridFace(Face& face, int a, int b, int c, bool ab, bool bc, bool ca) {
    face.setVerts(a, b, c);
    face.setEdgeVisFlags(ab, bc, ca);
    face.setSmGroup(1);
}

} // namespace

void AddGridFaces(Mesh& mesh, int firstVertex, int nx, int ny, int flags) {
    if (nx <= 0 || ny <= 0) return;
    size_t f = size_t(mesh.getNumFaces());
    mesh.setNumFaces(int(f) + 2 * nx * ny, TRUE);
    for (int r = 0; r < ny; ++r) {
        for (int c = 0; c < nx; ++c) {
            int a = firstVertex + r * (nx + 1) + c, b = a + 1, d = a + nx + 1, e = d + 1;
            bool ab = ((flags & grid_first_row) && r == 0) || ((flags & grid_middle_row) && r == ny / 2) ||
                      (flags & grid_all_rows);
            bool de = r == ny - 1 && (flags & (grid_last_row | grid_all_rows));
            bool ad = ((flags & grid_first_column) && c == 0) ||
                      ((flags & grid_middle_column) && c == nx / 2) || (flags & grid_all_columns);
            bool be = c == nx - 1 && (flags & (grid_last_column | grid_all_columns));
            if (flags & grid_flip) {
                SetGridFace(mesh.faces[f++], a, d, e, ad, de, false);
                SetGridFace(mesh.faces[f++], a, e, b, false, be, ab);
            } else {
                SetGridFace(mesh.faces[f++], a, e, d, false, de, ad);
                SetGridFace(mesh.faces[f++], a, b, e, ab, be, false);
            }
        }
    }
}

void FinishViewMesh(Mesh& mesh) {
    mesh.buildNormals();
    mesh.EnableEdgeList(1);
    mesh.buildBoundingBox();
}

void BuildIconMeshes() {
    static bool built = false;
    if (built) return;
    built = true;
    BuildIcon(OmniIconMesh, kOmniVerts, kOmniFaces);
    BuildIcon(DirectIconMesh, kDirectVerts, kDirectFaces);
    BuildIcon(AreaIconMesh, kAreaVerts, kAreaFaces);
}
