// The rectangle and the sphere of the area lights, which the engine's mesh and the viewports show
// alike: the rectangle of half sizes (hx, hy) in the plane z = 0, the sphere of radius r in
// fourteen rings of fourteen, every face wound outward and every parallel and meridian shown.
// Normals, edges and bounds are left to the caller.
#pragma once

#include "host/mesh.h"

void BuildRectangleMesh(Mesh& mesh, float hx, float hy);
void BuildSphereMesh(Mesh& mesh, float r);
