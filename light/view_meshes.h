// What the light's viewport meshes share: the grid of triangles most of them are made of, the
// three icons every light of the plug-in draws with, and the last steps of every builder.
#pragma once

#include "host/mesh.h"

// Which lines of a vertex grid show in wireframe, and the winding of its triangles (ORed).
enum GridFaceFlags : int {
    grid_first_row = 0x1,
    grid_middle_row = 0x2,
    grid_last_row = 0x4,
    grid_all_rows = 0x8,
    grid_first_column = 0x10,
    grid_middle_column = 0x20,
    grid_last_column = 0x40,
    grid_all_columns = 0x80,
    grid_flip = 0x100, // the other winding
};

// Appends the 2 nx ny triangles of a grid of (nx + 1) x (ny + 1) vertices, stored row by row from
// firstVertex, after the mesh's faces: two per quad, smoothing group 1, the diagonal hidden.
void AddGridFaces(Mesh& mesh, int firstVertex, int nx, int ny, int flags);

// Normals, edge list and bounding box: how every viewport mesh of the light ends.
void FinishViewMesh(Mesh& mesh);

// The octahedron of omni lights, the arrow of directional lights and the two crossed arrows of
// area lights, in icon units; filled by the first BuildIconMeshes and never changed after.
extern Mesh OmniIconMesh;
extern Mesh DirectIconMesh;
extern Mesh AreaIconMesh;
void BuildIconMeshes();
