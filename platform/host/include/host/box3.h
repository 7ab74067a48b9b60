// Box3: an axis-aligned box of points; empty until a point is added.
#pragma once

#include "host/matrix3.h"
#include "host/point.h"

class Box3 {
public:
    Point3 pmin, pmax;

    Box3() { Init(); }
    Box3(const Point3& p, const Point3& q) : pmin(p), pmax(q) {}

    // Empty again.
    void Init() {
        pmin = Point3(1e30f, 1e30f, 1e30f);
        pmax = Point3(-1e30f, -1e30f, -1e30f);
    }
    bool IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    Point3 Center() const { return (pmin + pmax) * 0.5f; }
    Point3 Width() const { return IsEmpty() ? Point3(0.0f, 0.0f, 0.0f) : pmax - pmin; }
    // Widens the box to hold p.
    Box3& operator+=(const Point3& p) {
        for (int i = 0; i < 3; ++i) {
            if (p[i] < pmin[i]) pmin[i] = p[i];
            if (p[i] > pmax[i]) pmax[i] = p[i];
        }
        return *this;
    }
    // Widens the box to hold another (an empty one adds nothing).
    Box3& operator+=(const Box3& b) {
        if (!b.IsEmpty()) {
            *this += b.pmin;
            *this += b.pmax;
        }
        return *this;
    }
    // The box of the eight corners taken through tm; empty stays empty.
    Box3 operator*(const Matrix3& tm) const {
        Box3 r;
        if (IsEmpty()) return r;
        for (int i = 0; i < 8; ++i)
            r += tm.PointTransform(
                Point3(i & 1 ? pmax.x : pmin.x, i & 2 ? pmax.y : pmin.y, i & 4 ? pmax.z : pmin.z));
        return r;
    }
    bool Contains(const Point3& p) const {
        return p.x >= pmin.x && p.x <= pmax.x && p.y >= pmin.y && p.y <= pmax.y && p.z >= pmin.z &&
               p.z <= pmax.z;
    }
};
