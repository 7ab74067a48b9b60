// Matrix3: an affine transform stored as four rows (three axes and the translation); points are
// row vectors, so p * A * B applies A first.
#pragma once

#include <cmath>
#include "host/point.h"

// Rotates, scales and moves points and directions by multiplying row vectors with three axis rows
// and adding a translation row. Products, edits and the inverse all rest on VectorTransform, which
// uses the axis rows alone, and PointTransform, which adds the translation. The order of edits
// matters: post edits also act on the translation already held, while the pre rotations and scale
// leave it as it is.
class Matrix3 {
public:
    Matrix3() { IdentityMatrix(); }
    Matrix3(const Point3& r0, const Point3& r1, const Point3& r2, const Point3& r3) : m{r0, r1, r2, r3} {}

    void IdentityMatrix() {
        m[0] = Point3::XAxis;
        m[1] = Point3::YAxis;
        m[2] = Point3::ZAxis;
        m[3] = Point3::Origin;
    }
    // Not a usable transform: every point lands on the origin, and Inverse answers the identity
    // for it.
    void Zero() { m[0] = m[1] = m[2] = m[3] = Point3::Origin; }
    bool IsIdentity() const { return *this == Matrix3(); }

    Point3 GetRow(int i) const { return m[i]; }
    void SetRow(int i, const Point3& p) { m[i] = p; }
    Point3& operator[](int i) { return m[i]; }
    const Point3& operator[](int i) const { return m[i]; }
    Point3 GetTrans() const { return m[3]; }
    void SetTrans(const Point3& p) { m[3] = p; }
    void NoTrans() { m[3] = Point3::Origin; }
    // Resets the axis rows entirely, so scale goes along with rotation; only the translation
    // survives.
    void NoRot() {
        m[0] = Point3::XAxis;
        m[1] = Point3::YAxis;
        m[2] = Point3::ZAxis;
    }

    // Each axis row made of unit length: the transform without its scale.
    void NoScale() {
        for (int i = 0; i < 3; ++i) {
            float l = m[i].Length();
            // A zero-length axis stays zero, which avoids a division by zero.
            if (l > 0.0f) m[i] = m[i] / l;
        }
    }

    // Post-multiplying edits: the new transform applies after the current one.
    void Translate(const Point3& p) { m[3] += p; }
    void RotateX(float a) { *this = *this * RotateXMatrix(a); }
    void RotateY(float a) { *this = *this * RotateYMatrix(a); }
    // The translation turns too: with translation (1,0,0), a quarter turn gives about (0,1,0).
    void RotateZ(float a) { *this = *this * RotateZMatrix(a); }
    void Scale(const Point3& s) { *this = *this * ScaleMatrix(s); }
    // Pre-multiplying edits: the new transform applies before the current one.
    void PreTranslate(const Point3& p) { m[3] += VectorTransform(p); }
    void PreRotateX(float a) { *this = RotateXMatrix(a) * *this; }
    void PreRotateY(float a) { *this = RotateYMatrix(a) * *this; }
    // The left factor has no translation, so row 3 comes through unchanged and the node turns
    // about its own origin.
    void PreRotateZ(float a) { *this = RotateZMatrix(a) * *this; }
    void PreScale(const Point3& s) { *this = ScaleMatrix(s) * *this; }

    Point3 PointTransform(const Point3& p) const { return VectorTransform(p) + m[3]; }
    Point3 VectorTransform(const Point3& v) const { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }

    Matrix3 operator*(const Matrix3& b) const {
        Matrix3 r;
        // Axis rows are directions, so they must not pick up b's translation; row 3 is a point and
        // does.
        for (int i = 0; i < 3; ++i)
            r.m[i] = b.VectorTransform(m[i]);
        r.m[3] = b.PointTransform(m[3]);
        return r;
    }
    Matrix3& operator*=(const Matrix3& b) { return *this = *this * b; }
    bool operator==(const Matrix3& b) const {
        return m[0] == b.m[0] && m[1] == b.m[1] && m[2] == b.m[2] && m[3] == b.m[3];
    }
    bool operator!=(const Matrix3& b) const { return !(*this == b); }

    float Determinant() const { return m[0] % (m[1] ^ m[2]); }

    // Angles are in radians; a positive one turns Y towards Z.
    static Matrix3 RotateXMatrix(float a) {
        float c = std::cos(a), s = std::sin(a);
        return {{1, 0, 0}, {0.0f, c, s}, {0.0f, -s, c}, {0, 0, 0}};
    }
    // The sine signs are mirrored against the other two because a positive angle turns Z towards
    // X.
    static Matrix3 RotateYMatrix(float a) {
        float c = std::cos(a), s = std::sin(a);
        return {{c, 0.0f, -s}, {0, 1, 0}, {s, 0.0f, c}, {0, 0, 0}};
    }
    static Matrix3 RotateZMatrix(float a) {
        float c = std::cos(a), s = std::sin(a);
        return {{c, s, 0.0f}, {-s, c, 0.0f}, {0, 0, 1}, {0, 0, 0}};
    }
    static Matrix3 ScaleMatrix(const Point3& s) {
        return {{s.x, 0.0f, 0.0f}, {0.0f, s.y, 0.0f}, {0.0f, 0.0f, s.z}, {0, 0, 0}};
    }
    static Matrix3 TransMatrix(const Point3& p) { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, p}; }

private:
    Point3 m[4];
};

inline Point3 operator*(const Point3& p, const Matrix3& m) { return m.PointTransform(p); }
inline Point3 VectorTransform(const Matrix3& m, const Point3& v) { return m.VectorTransform(v); }
inline Point3 VectorTransform(const Point3& v, const Matrix3& m) { return m.VectorTransform(v); }
inline Matrix3 RotateXMatrix(float a) { return Matrix3::RotateXMatrix(a); }
inline Matrix3 RotateYMatrix(float a) { return Matrix3::RotateYMatrix(a); }
inline Matrix3 RotateZMatrix(float a) { return Matrix3::RotateZMatrix(a); }
inline Matrix3 ScaleMatrix(const Point3& s) { return Matrix3::ScaleMatrix(s); }
inline Matrix3 TransMatrix(const Point3& p) { return Matrix3::TransMatrix(p); }

// Inverse of an affine transform; a singular matrix gives the identity.
inline Matrix3 Inverse(const Matrix3& a) {
    // Each cross product is perpendicular to two of the axis rows, and its dot product with the
    // third is the determinant.
    Point3 r0 = a[1] ^ a[2], r1 = a[2] ^ a[0], r2 = a[0] ^ a[1];
    float det = a[0] % r0;
    // Only an exact zero counts as singular, and the identity returned drops the translation as
    // well.
    if (det == 0.0f) return Matrix3();
    // Columns of the inverse of the 3x3 part are the cofactor rows divided by the determinant.
    Matrix3 inv({r0.x / det, r1.x / det, r2.x / det}, {r0.y / det, r1.y / det, r2.y / det},
                {r0.z / det, r1.z / det, r2.z / det}, Point3::Origin);
    // Needs the inverted axes in place first. With scale 2 and translation (4,0,0), the inverse
    // has scale 0.5 and translation (-2,0,0), so (6,0,0) goes back to (1,0,0).
    inv.SetTrans(-inv.VectorTransform(a.GetTrans()));
    return inv;
}
