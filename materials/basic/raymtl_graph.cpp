// The highlight graph of the Basic Parameters rollout: the curve of the material's shading
// model, painted by the shared highlight-curve painter with this dialog's pens.
#include <cmath>
#include "common/mathconst.h"
#include "materials/advanced/shared/curve_graph.h"
#include "raymtl_dlg.h"

namespace {

// pi and 1 / (2 pi) as the doubles of their floats, as the curves take them.
constexpr double kCurvePi = double(kPi);
constexpr double kCurveInvTwoPi = double(kInvPi) * 0.5;
// What a glossiness of 1 or more leaves of the metal roughness.
constexpr float kMinMetalRoughness = 1.0e-5f;

} // namespace

PhongFunc::PhongFunc(RayMtl* mtl)
    : exponent(float(std::pow(2.0, double(mtl->GetShininess()) * 10.0))), level(mtl->GetShinStr()) {}

// cos(pi x) ^ exponent x level
float PhongFunc::operator()(float x) {
    float a = float(double(x) * kCurvePi);
    float c = float(std::cos(double(a)));
    float p = float(std::pow(double(c), double(exponent)));
    return p * level;
}

MetalFunc::MetalFunc(RayMtl* mtl) : level(mtl->GetShinStr()) {
    float m = 1.0f - mtl->GetShininess();
    if (!(m > 0.0f)) m = kMinMetalRoughness;
    k = 1.0f / (m * m);
}

// exp((1 - q) k) q^2 level k / (2 pi), q = 1 / cos^2(pi x)
float MetalFunc::operator()(float x) {
    float c = float(std::cos(double(float(double(x) * kCurvePi))));
    float q = 1.0f / (c * c);
    float e = float(std::exp(double((1.0f - q) * k)));
    return float(e * q * q * level * kCurveInvTwoPi * k);
}

void RayMtlDlg::PaintGraph(HDC dc, const RECT& r, ShadeFunc& curve) {
    HPEN fill = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE));
    HPEN background = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    PaintCurveGraph(dc, r, [&curve](float x) { return curve(x); },
                    {fill, background, static_cast<HPEN>(GetStockObject(WHITE_PEN))});
    DeleteObject(fill);
    DeleteObject(background);
}

void RayMtlDlg::PaintHighlight(HDC dc, const RECT& r) {
    if (!theMtl) return;
    if (theMtl->GetShadingType() == SHADE_METAL) {
        MetalFunc curve(theMtl);
        PaintGraph(dc, r, curve);
    } else {
        PhongFunc curve(theMtl);
        PaintGraph(dc, r, curve);
    }
}

void RayMtlDlg::DrawHighlight() {
    if (!hGraph) return;
    HDC dc = GetDC(hGraph);
    if (!dc) return;
    RECT r;
    GetClientRect(hGraph, &r);
    PaintHighlight(dc, r);
    ReleaseDC(hGraph, dc);
}

LRESULT CALLBACK RayMtlGraphWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* dlg = reinterpret_cast<RayMtlDlg*>(GetWindowLongPtrA(GetParent(hwnd), GWLP_USERDATA));
    if (!dlg) return 0;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (!IsRectEmpty(&ps.rcPaint)) {
            RECT r;
            GetClientRect(hwnd, &r);
            dlg->PaintHighlight(dc, r);
        }
        EndPaint(hwnd, &ps);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
