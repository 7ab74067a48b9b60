// The polar graph of the photometry preview: intensity curves through the viewing direction's
// horizontal and vertical planes, drawn into an owner-drawn control.
#include "ies_parser.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "common/mathconst.h"
#include "gdi_scoped.h"

namespace {
constexpr float kCurveStep = 2.5f;

// The share of the radius that an intensity factor reaches: inside the graph whatever the value,
// so that no damaged table asks the device for a figure of millions of pixels.
float Reach(float factor) { return factor > 0.0f ? std::min(factor, 1.0f) : 0.0f; }

// Screen geometry of the graph: angle 0 points down (the nadir of a type C file), 90 to the right.
struct Polar {
    int cx, cy;
    float radius;
    // The point at an angle and a factor of the radius.
    POINT At(float degrees, float factor, bool mirrored = false) const {
        const float r = radius * Reach(factor);
        float x = std::sin(DegToRad(degrees)) * r, y = std::cos(DegToRad(degrees)) * r;
        if (!std::isfinite(x) || !std::isfinite(y)) x = y = 0.0f;
        return POINT{cx + LONG(std::lround(mirrored ? -x : x)), cy + LONG(std::lround(y))};
    }
};

} // namespace

int IES_Parser::DrawGraph(DRAWITEMSTRUCT* dis, float h, float v, BOOL useTable) {
    if (!loaded || !HasData() || !(peakIntensity > 0.0f)) return LP_ERR_NO_DATA;
    HDC dc = dis->hDC;
    const RECT& rc = dis->rcItem;
    const Polar polar{int(rc.left + rc.right) / 2, int(rc.top + rc.bottom) / 2,
                      float(rc.right - rc.left) / 2.0f - 1.0f};
    const float radius = polar.radius;
    auto intensity = [&](float ha, float va) { return GetIntensity(AnglesToDir(ha, va), useTable); };
    float hLo, hHi, vLo, vHi;
    GetHAngleRange(&hLo, &hHi);
    GetVAngleRange(&vLo, &vHi);

    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    {
        ScopedPen pen(dc, PS_DOT, 1, RGB(240, 240, 240));
        Circle(dc, polar.cx, polar.cy, int(std::lround(radius * Reach(intensity(h, v)))));
    }
    const struct {
        float angle;
        COLORREF colour;
    } markers[] = {{h, RGB(255, 128, 128)}, {v, RGB(128, 128, 255)}};
    for (const auto& m : markers) {
        ScopedPen pen(dc, PS_SOLID, 0, m.colour);
        POINT end = polar.At(m.angle, 1.0f);
        MoveToEx(dc, polar.cx, polar.cy, nullptr);
        LineTo(dc, end.x, end.y);
        Circle(dc, end.x, end.y, 3);
    }

    std::vector<POINT> points;
    {
        ScopedPen pen(dc, PS_SOLID, 1, RGB(255, 0, 0));
        for (float a = hLo; a <= hHi; a += kCurveStep)
            points.push_back(polar.At(a, intensity(a, v)));
        Polyline(dc, points.data(), int(points.size()));
    }
    {
        ScopedPen pen(dc, PS_SOLID, 0, RGB(0, 0, 255));
        points.assign(1, polar.At(0.0f, GetIntensity(Point3(0.0f, 0.0f, -1.0f), useTable)));
        for (float b = vLo; b <= vHi; b += kCurveStep)
            points.push_back(polar.At(b, intensity(h, b)));
        Polyline(dc, points.data(), int(points.size()));
    }
    if (photometricType == IES_TYPE_C) {
        // The opposite half-plane, on the other side of the graph.
        ScopedPen pen(dc, PS_DOT, 1, RGB(0, 0, 255));
        points.clear();
        for (float b = vHi; b >= vLo; b -= kCurveStep)
            points.push_back(polar.At(b, intensity(h + 180.0f, b), true));
        Polyline(dc, points.data(), int(points.size()));
    }
    RestoreDC(dc, saved);
    return LP_OK;
}
