// The camera's body mesh for the viewports: the built-in mesh, and the module-wide cache of the
// last mesh built, from which new cameras copy theirs.
#pragma once

#include "host/mesh.h"

class OCam;

// Gives the camera its default body mesh, with normals, bounding box and edge list, and copies it
// into the cache.
void BuildDefaultCameraMesh(OCam* camera);

// The built-in mesh, in scene units: a 400 by 500 by 800 millimetre box body with a hexagonal lens
// towards -Z and two film reels on top; 60 vertices and 60 faces.
void BuildBuiltInCameraMesh(Mesh& mesh);
// Normals, bounding box and edge list, which every mesh a camera shows has.
void FinishCameraMesh(Mesh& mesh);

// The cache: whether it holds a mesh, the mesh, and the reset that empties it.
bool CameraMeshCached();
const Mesh& CachedCameraMesh();
void ClearCameraMeshCache();
// Copies the mesh into the cache and marks it filled.
void CacheCameraMesh(const Mesh& mesh);
