#include "ray_differentials.h"

#include <cmath>

TrianglePlane PlaneFromTriangle(const Point3 tri[3]) {
    Point3 c = CrossProd(tri[1] - tri[0], tri[2] - tri[0]);
    float len = Length(c);
    Point3 n = c / (len != 0.0f ? len : 1e-7f);
    return {n, -DotProd(n, tri[0])};
}

int DominantAxis(const Point3& v) {
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (az >= ax && az >= ay) return 2;
    return ay >= ax ? 1 : 0;
}

namespace {

// Coefficients of the barycentric rates: with the screen offsets (gx, gy) from the centre,
//   db1/dx = -2t (gy A1 + B1), db1/dy = 2t (gx A1 + C1), and the same with A2, B2, C2 for b2.
// The triangle is projected on the plane across its normal's dominant axis; o is the plane offset
// times the projected doubled area, 0 when the plane passes through the eye.
struct Rates {
    float o, A1, A2, B1, B2, C1, C2;
};

Rates RatesOnAxis(int axis, const Point3& e1, const Point3& e2, const TrianglePlane& plane,
                  const ScreenMapping& m) {
    const float k = 1.0f / (m.xscale * m.yscale);
    Rates r{};
    switch (axis) {
    case 2: {
        r.o = plane.d * (e1.x * e2.y - e2.x * e1.y);
        if (r.o == 0.0f) return r;
        Point3 n = plane.n / r.o;
        r.A1 = k * (e2.x * n.x + e2.y * n.y);
        r.A2 = k * (e1.x * n.x + e1.y * n.y);
        r.B1 = e2.y * n.z / m.xscale;
        r.B2 = e1.y * n.z / m.xscale;
        r.C1 = e2.x * n.z / m.yscale;
        r.C2 = e1.x * n.z / m.yscale;
        break;
    }
    case 1: {
        r.o = plane.d * (e2.x * e1.z - e1.x * e2.z);
        if (r.o == 0.0f) return r;
        Point3 n = plane.n / r.o;
        r.A1 = -k * e2.z * n.y;
        r.A2 = -k * e1.z * n.y;
        r.B1 = -(e2.x * n.x + e2.z * n.z) / m.xscale;
        r.B2 = -(e1.x * n.x + e1.z * n.z) / m.xscale;
        r.C1 = e2.x * n.y / m.yscale;
        r.C2 = e1.x * n.y / m.yscale;
        break;
    }
    default: {
        r.o = plane.d * (e2.z * e1.y - e1.z * e2.y);
        if (r.o == 0.0f) return r;
        Point3 n = plane.n / r.o;
        r.A1 = -k * e2.z * n.x;
        r.A2 = -k * e1.z * n.x;
        r.B1 = e2.y * n.x / m.xscale;
        r.B2 = e1.y * n.x / m.xscale;
        r.C1 = -(e2.y * n.y + e2.z * n.z) / m.yscale;
        r.C2 = -(e1.y * n.y + e1.z * n.z) / m.yscale;
        break;
    }
    }
    return r;
}

} // namespace

void PerspectiveDifferentials(const ScreenMapping& m, BOOL fieldRender, IPoint2 pixel, const Point3& v,
                              const Point3 tri[3], float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    Point3 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
    TrianglePlane plane = PlaneFromTriangle(tri);
    Rates r = RatesOnAxis(DominantAxis(plane.n), e1, e2, plane, m);
    if (r.o == 0.0f) return;

    float g = v[DominantAxis(v)];
    float t = g * g / 2.0f;
    float gx = float(pixel.x) - m.xc + 0.5f, gy = float(pixel.y) - m.yc;
    float d[4] = {-t * (gy * r.A1 + r.B1), t * (gx * r.A1 + r.C1), t * (gy * r.A2 + r.B2),
                  -t * (gx * r.A2 + r.C2)};
    if (fieldRender) {
        d[1] *= 0.5f;
        d[3] *= 0.5f;
    }
    // A nearly edge-on plane can still overflow; that is no differential either.
    for (float x : d)
        if (!std::isfinite(x)) return;
    for (int i = 0; i < 4; ++i)
        out[i] = d[i];
}
