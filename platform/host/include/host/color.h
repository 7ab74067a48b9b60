// Colour value types: Color (r, g, b) and AColor (r, g, b, a), components as floats in 0..1.
#pragma once

#include <windows.h>
#include "host/point.h"

class Color {
public:
    float r = 0.0f, g = 0.0f, b = 0.0f;
    Color() = default;
    Color(float R, float G, float B) : r(R), g(G), b(B) {}
    Color(double R, double G, double B) : r(float(R)), g(float(G)), b(float(B)) {}
    // Converts without dividing by 255: Color(1, 0, 0) is full red, while Color(255, 0, 0) holds
    // 255.0. Without this overload a call with three ints would be ambiguous between float and
    // double.
    Color(int R, int G, int B) : r(float(R)), g(float(G)), b(float(B)) {}
    explicit Color(const Point3& p) : r(p.x), g(p.y), b(p.z) {}
    explicit Color(const float* p) : r(p[0]), g(p[1]), b(p[2]) {}
    // From a Win32 COLORREF (0x00bbggrr).
    explicit Color(DWORD rgb)
        : r(GetRValue(rgb) / 255.0f), g(GetGValue(rgb) / 255.0f), b(GetBValue(rgb) / 255.0f) {}

    // Steps from r, so it depends on r, g, b being declared in this order; i must be 0 to 2 and is
    // not checked.
    float& operator[](int i) { return (&r)[i]; }
    float operator[](int i) const { return (&r)[i]; }
    operator float*() { return &r; }
    operator const float*() const { return &r; }
    operator Point3() const { return {r, g, b}; }
    // To a Win32 COLORREF, clamped.
    COLORREF toRGB() const {
        // The limits are tested before the cast, so an out-of-range value cannot wrap in the BYTE.
        // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        auto c = [](float v) { return BYTE(v <= 0.0f ? 0 : v >= 1.0f ? 255 : int(v * 255.0f + 0.5f)); };
        return RGB(c(r), c(g), c(b));
    }

    Color operator-() const { return {-r, -g, -b}; }
    Color operator+(const Color& c) const { return {r + c.r, g + c.g, b + c.b}; }
    Color operator-(const Color& c) const { return {r - c.r, g - c.g, b - c.b}; }
    Color operator*(const Color& c) const { return {r * c.r, g * c.g, b * c.b}; }
    // Divisors are not tested for zero.
    Color operator/(const Color& c) const { return {r / c.r, g / c.g, b / c.b}; }
    Color operator*(float f) const { return {r * f, g * f, b * f}; }
    Color operator/(float f) const { return {r / f, g / f, b / f}; }
    Color operator+(float f) const { return {r + f, g + f, b + f}; }
    Color operator-(float f) const { return {r - f, g - f, b - f}; }
    Color& operator+=(const Color& c) {
        r += c.r;
        g += c.g;
        b += c.b;
        return *this;
    }
    Color& operator-=(const Color& c) {
        r -= c.r;
        g -= c.g;
        b -= c.b;
        return *this;
    }
    Color& operator*=(const Color& c) {
        r *= c.r;
        g *= c.g;
        b *= c.b;
        return *this;
    }
    Color& operator*=(float f) {
        r *= f;
        g *= f;
        b *= f;
        return *this;
    }
    Color& operator/=(float f) {
        r /= f;
        g /= f;
        b /= f;
        return *this;
    }
    // Exact comparison without tolerance, so colours computed in different ways may differ by
    // rounding.
    bool operator==(const Color& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const Color& c) const { return !(*this == c); }

    void Black() { r = g = b = 0.0f; }
    void White() { r = g = b = 1.0f; }
    // Negative components raised to 0.
    void ClampMin() {
        for (int i = 0; i < 3; ++i)
            if ((*this)[i] < 0.0f) (*this)[i] = 0.0f;
    }
    // (-0.2, 0.5, 1.7) becomes (0, 0.5, 1); ClampMin would leave the 1.7.
    void ClampMinMax() {
        for (int i = 0; i < 3; ++i)
            (*this)[i] = (*this)[i] < 0.0f ? 0.0f : (*this)[i] > 1.0f ? 1.0f : (*this)[i];
    }
};

inline Color operator*(float f, const Color& c) { return c * f; }
inline float MaxComponent(const Color& c) {
    return c.r > c.g ? (c.r > c.b ? c.r : c.b) : (c.g > c.b ? c.g : c.b);
}
inline float MinComponent(const Color& c) {
    return c.r < c.g ? (c.r < c.b ? c.r : c.b) : (c.g < c.b ? c.g : c.b);
}
// A plain average without weighting for the eye: pure green and pure blue both give 1/3.
inline float Intens(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

class AColor {
public:
    // Here a starts at 0, whereas Black() and the constructors' default argument give 1.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    AColor() = default;
    AColor(float R, float G, float B, float A = 1.0f) : r(R), g(G), b(B), a(A) {}
    AColor(double R, double G, double B, double A = 1.0)
        : r(float(R)), g(float(G)), b(float(B)), a(float(A)) {}
    // Not explicit, so a Color added to an AColor is converted first and raises its a by 1.
    AColor(const Color& c, float A = 1.0f) : r(c.r), g(c.g), b(c.b), a(A) {}
    explicit AColor(const float* p) : r(p[0]), g(p[1]), b(p[2]), a(p[3]) {}

    float& operator[](int i) { return (&r)[i]; }
    float operator[](int i) const { return (&r)[i]; }
    operator Color() const { return {r, g, b}; }
    operator float*() { return &r; }

    AColor operator+(const AColor& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    AColor operator-(const AColor& c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    AColor operator*(const AColor& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    // Scales a too: (1, 1, 1, 1) * 0.5f ends with a = 0.5.
    AColor operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    AColor operator/(float f) const { return {r / f, g / f, b / f, a / f}; }
    AColor& operator+=(const AColor& c) {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        return *this;
    }
    AColor& operator*=(float f) {
        r *= f;
        g *= f;
        b *= f;
        a *= f;
        return *this;
    }
    bool operator==(const AColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const AColor& c) const { return !(*this == c); }
    void Black() {
        r = g = b = 0.0f;
        a = 1.0f;
    }
    void White() { r = g = b = a = 1.0f; }
};

inline AColor operator*(float f, const AColor& c) { return c * f; }
