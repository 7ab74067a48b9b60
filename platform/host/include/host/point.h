// Small vector value types: Point2, Point3 and the integer IPoint2.
#pragma once

#include <cmath>

// Plain float and integer vectors, passed and returned by value and built from inline arithmetic.
// The binary operators return a new vector, while the compound ones change the left operand and
// return it, so they can be chained. Nothing here checks an index or a divisor. The free functions
// after the classes give the same operations in call form, mostly by forwarding to the members of
// Point3.
class Point2 {
public:
    float x = 0.0f, y = 0.0f;
    Point2() = default;
    Point2(float X, float Y) : x(X), y(Y) {}
    // Index 0 gives x and every other value gives y, so an index out of range still lands inside
    // the point.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    Point2 operator+(const Point2& b) const { return {x + b.x, y + b.y}; }
    Point2 operator-(const Point2& b) const { return {x - b.x, y - b.y}; }
    Point2 operator*(float f) const { return {x * f, y * f}; }
    Point2 operator/(float f) const { return {x / f, y / f}; }
    Point2& operator+=(const Point2& b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    Point2& operator-=(const Point2& b) {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    // Exact comparison without a tolerance: results that differ by rounding are unequal, and a
    // point holding a NaN is unequal even to itself.
    bool operator==(const Point2& b) const { return x == b.x && y == b.y; }
    bool operator!=(const Point2& b) const { return !(*this == b); }
};

class IPoint2 {
public:
    int x = 0, y = 0;
    IPoint2() = default;
    IPoint2(int X, int Y) : x(X), y(Y) {}
    IPoint2 operator+(const IPoint2& b) const { return {x + b.x, y + b.y}; }
    IPoint2 operator-(const IPoint2& b) const { return {x - b.x, y - b.y}; }
    bool operator==(const IPoint2& b) const { return x == b.x && y == b.y; }
    bool operator!=(const IPoint2& b) const { return !(*this == b); }
};

class Point3 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Point3() = default;
    Point3(float X, float Y, float Z) : x(X), y(Y), z(Z) {}
    // The double and int forms take three arguments of one type; a mix such as Point3(1, 2.0f, 3)
    // is ambiguous and does not compile.
    Point3(double X, double Y, double Z) : x(float(X)), y(float(Y)), z(float(Z)) {}
    Point3(int X, int Y, int Z) : x(float(X)), y(float(Y)), z(float(Z)) {}
    // Copies three floats, so p must point at no fewer than three.
    explicit Point3(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}

    // Steps from x through memory, so x, y and z must stay adjacent and in this order, and i must
    // be 0 to 2.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    // Points into this object: writes through it change the point, and it must not outlive the
    // point.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    Point3 operator-() const { return {-x, -y, -z}; }
    Point3 operator+(const Point3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Point3 operator-(const Point3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    // Component by component; the dot and cross products are % and ^.
    Point3 operator*(const Point3& b) const { return {x * b.x, y * b.y, z * b.z}; }
    Point3 operator/(const Point3& b) const { return {x / b.x, y / b.y, z / b.z}; }
    Point3 operator*(float f) const { return {x * f, y * f, z * f}; }
    Point3 operator/(float f) const { return {x / f, y / f, z / f}; }
    Point3 operator+(float f) const { return {x + f, y + f, z + f}; }
    Point3 operator-(float f) const { return {x - f, y - f, z - f}; }
    // Cross product, as the host writes it.
    Point3 operator^(const Point3& b) const {
        // XAxis ^ YAxis gives (0, 0, 1), and swapping the operands flips the sign. C++ ranks ^
        // below + and ==, so a ^ b + c means a ^ (b + c) without parentheses.
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    // Dot product, as the host writes it.
    float operator%(const Point3& b) const { return x * b.x + y * b.y + z * b.z; }
    Point3& operator+=(const Point3& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Point3& operator-=(const Point3& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Point3& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    // The divisor is a copy, so p /= p.x divides all three by the old x: (2, 4, 6) becomes (1, 2,
    // 3).
    Point3& operator/=(float f) {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }
    Point3& operator*=(const Point3& b) {
        x *= b.x;
        y *= b.y;
        z *= b.z;
        return *this;
    }
    bool operator==(const Point3& b) const { return x == b.x && y == b.y && z == b.z; }
    bool operator!=(const Point3& b) const { return !(*this == b); }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where only the order of lengths matters.
    float LengthSquared() const { return x * x + y * y + z * z; }
    float FLength() const { return Length(); }
    // The index (0 x, 1 y, 2 z) of the largest component, the first of equal ones.
    int MaxComponent() const { return y > x ? (z > y ? 2 : 1) : (z > x ? 2 : 0); }
    Point3 Normalize() const {
        float l = Length();
        // The zero vector comes back as zero instead of dividing by 0; (3, 0, 4) has length 5 and
        // gives (0.6, 0, 0.8).
        return l != 0.0f ? *this / l : Point3(0.0f, 0.0f, 0.0f);
    }
    Point3& Set(float X, float Y, float Z) {
        x = X;
        y = Y;
        z = Z;
        return *this;
    }

    static const Point3 Origin;
    static const Point3 XAxis;
    static const Point3 YAxis;
    static const Point3 ZAxis;
};

// Defined after the class because Point3 is incomplete inside it; inline lets every file that
// includes the header share one object.
inline const Point3 Point3::Origin{0.0f, 0.0f, 0.0f};
inline const Point3 Point3::XAxis{1.0f, 0.0f, 0.0f};
inline const Point3 Point3::YAxis{0.0f, 1.0f, 0.0f};
inline const Point3 Point3::ZAxis{0.0f, 0.0f, 1.0f};

inline Point3 operator*(float f, const Point3& p) { return p * f; }
inline float DotProd(const Point3& a, const Point3& b) { return a % b; }
inline Point3 CrossProd(const Point3& a, const Point3& b) { return a ^ b; }
inline float Length(const Point3& p) { return p.Length(); }
inline float FLength(const Point3& p) { return p.Length(); }
inline float LengthSquared(const Point3& p) { return p.LengthSquared(); }
inline Point3 Normalize(const Point3& p) { return p.Normalize(); }
inline Point3 FNormalize(const Point3& p) { return p.Normalize(); }
// Point2 has no Length member, so the sum is written out here.
inline float Length(const Point2& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
