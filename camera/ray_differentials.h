// Ray differentials of the perspective screen mapping: how the barycentric position of a sample
// on a camera-space triangle moves from one pixel to the next.
#pragma once

#include <windows.h>
#include "host/point.h"
#include "lens_settings.h"

// The plane through a triangle: n . p + d = 0 for its points. n is the unit normal of the
// winding tri[0], tri[1], tri[2], or 0 for a degenerate triangle.
struct TrianglePlane {
    Point3 n;
    float d = 0.0f;
};
TrianglePlane PlaneFromTriangle(const Point3 tri[3]);

// The axis with the largest magnitude: 0 x, 1 y, 2 z; ties go to z, then to y.
int DominantAxis(const Point3& v);

// Half the change of the barycentric weights (b1 of tri[1], b2 of tri[2]) per screen pixel at
// the pixel whose hit point is v: out = (db1/dx, db1/dy, db2/dx, db2/dy) / 2, the y rates halved
// again for field rendering. A triangle whose plane passes through the eye (seen edge-on, or
// degenerate) has no differential: out is all 0.
void PerspectiveDifferentials(const ScreenMapping& m, BOOL fieldRender, IPoint2 pixel, const Point3& v,
                              const Point3 tri[3], float out[4]);
