// The highlight graph of the Basic Parameters rollout: the curves of the Phong and metal models,
// the picture painted into a bitmap, and the graph control's window procedure.
#include <cmath>
#include <numbers>
#include "common/mathconst.h"
#include "editor_fixture.h"
#include "materials/advanced/shared/curve_graph.h"
#include "tests/advanced/canvas.h"

namespace {

// The curves as the dialog's graph has them, step by step in single precision.
float PhongCurve(float glossiness, float level, float x) {
    // The exponent doubles with each 0.1 of glossiness: 0.3 gives 2 to the 3rd, about 8, and 0
    // gives 1, which leaves the plain cosine.
    float exponent = float(std::pow(2.0, double(glossiness) * 10.0));
    // The product is rounded to float before the cosine is taken. The tests compare with
    // EXPECT_EQ, so one rounding more or less than in PhongFunc would fail them.
    float a = float(double(x) * double(kPi));
    float c = float(std::cos(double(a)));
    // The power is rounded to float before the level multiplies it. The base must not be negative:
    // with a fractional exponent pow would answer NaN, so x has to stay below one half.
    return float(std::pow(double(c), double(exponent))) * level;
}

// The metal highlight over the same x, again with each rounding in its place. With glossiness 0.5,
// level 0.9 and x = 0: m = 0.5, k = 4, c, q and e are 1, and the result is 0.9 x 0.159 x 4, about
// 0.573.
float MetalCurve(float glossiness, float level, float x) {
    float m = 1.0f - glossiness;
    // At glossiness 1 the roughness would be 0 and k infinite, and at x = 0 the exponent 0 x
    // infinity would be NaN. The floor gives a k of about 1e10 instead, a very high but finite
    // peak.
    if (m <= 0.0f) m = 1.0e-5f;
    float k = 1.0f / (m * m);
    float c = float(std::cos(double(float(double(x) * double(kPi)))));
    float q = 1.0f / (c * c);
    float e = float(std::exp(double((1.0f - q) * k)));
    // The product of e, q, q and level is made in float and only then widened to double.
    // Regrouping the factors can change the last bit.
    return float(double(e * q * q * level) * 0.15915493667125702 * double(k));
}

// One material setting and the curve it must show. The metal field picks the formula in Curve() as
// well as the functor under test, so it has to agree with type.
struct GraphCase {
    const char* name;
    int type;
    float glossiness, level;
    bool metal;
};
// Blinn is expected to draw the Phong curve. The rows with glossiness 0 and 1 are the ends of the
// range: exponent 1 for Phong and the floor on the roughness for metal.
const GraphCase graphCases[] = {
    {"Phong", SHADE_PHONG, 0.3f, 0.8f, false},
    {"BlinnShowsPhong", SHADE_BLINN, 0.3f, 0.8f, false},
    {"PhongGlossinessZeroIsTheCosineArch", SHADE_PHONG, 0.0f, 0.7f, false},
    {"Metal", SHADE_METAL, 0.5f, 0.9f, true},
    {"MetalGlossinessOneKeepsARoughness", SHADE_METAL, 1.0f, 0.5f, true},
};

class Graph : public EditorTest, public ::testing::WithParamInterface<GraphCase> {
protected:
    // Sets the values at time 0 and then updates the material at the same time, in that order, so
    // that the update works on the values of the case. Call it before a functor is made or the
    // dialog is opened.
    void Prepare(const GraphCase& c) {
        mtl->SetShadingType(c.type);
        mtl->SetShininess(c.glossiness, 0);
        mtl->SetSpecularLevel(c.level, 0);
        Interval valid = FOREVER;
        mtl->Update(0, valid);
    }
    float Curve(const GraphCase& c, float x) const {
        return c.metal ? MetalCurve(c.glossiness, c.level, x) : PhongCurve(c.glossiness, c.level, x);
    }
};

TEST_P(Graph, TheCurveFollowsTheShadingType) {
    const GraphCase& c = GetParam();
    Prepare(c);
    // All below 0.5, where the cosine is still positive; 0.49 is close to the edge, where q of the
    // metal curve grows very large.
    const float xs[] = {0.0f, 0.05f, 0.125f, 0.25f, 0.375f, 0.49f};
    if (c.metal) {
        MetalFunc f(mtl);
        for (float x : xs)
            EXPECT_EQ(f(x), Curve(c, x)) << x;
    } else {
        PhongFunc f(mtl);
        for (float x : xs)
            EXPECT_EQ(f(x), Curve(c, x)) << x;
        // A second check that does not lean on PhongCurve: with exponent 1 the curve is cos(pi x)
        // times the level. It is worked out in double here, hence the tolerance.
        if (c.glossiness == 0.0f) {
            EXPECT_EQ(f.exponent, 1.0f);
            for (float x : xs)
                EXPECT_NEAR(f(x), std::cos(std::numbers::pi * x) * c.level, 1e-6) << x;
        }
    }
}

TEST_P(Graph, ThePaintingHasTheCurvesColumns) {
    const GraphCase& c = GetParam();
    Prepare(c);
    Open();
    // An odd width gives one true centre column, (31 - 1) / 2 = 15, where x is 0.
    constexpr int w = 31, h = 20;
    const RECT r = {0, 0, w, h};
    Canvas shown(w, h), want(w, h);
    dlg->PaintHighlight(shown.dc, r);
    // The highlight painter with the dialog's pens over the curve computed here.
    HPEN fill = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE));
    HPEN background = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    // Both pictures come from the same painter, so this comparison covers the curve and the pens
    // but not the painter's own geometry. The column checks further down cover that.
    PaintCurveGraph(want.dc, r, [&](float x) { return Curve(c, x); },
                    {fill, background, static_cast<HPEN>(GetStockObject(WHITE_PEN))});
    DeleteObject(fill);
    DeleteObject(background);
    std::vector<std::string> picture = shown.Picture();
    EXPECT_EQ(picture, want.Picture());
    // The white pen is a stock object, so the context is not left holding a pen that was created
    // for the painting.
    EXPECT_EQ(GetCurrentObject(shown.dc, OBJ_PEN), GetStockObject(WHITE_PEN));
    // The centre column: filled from b - trunc(v x scale) down, the button shadow above.
    const int n = (w - 1) / 2, centre = n, base = h - 2, top = 2, scale = h - 4;
    // With h = 20 the base is row 18 and the scale 16. Phong at level 0.8 gives int(12.8) = 12 and
    // y = 6. Metal at glossiness 1 is cut to 2.0, which gives 18 - 32 = -14, raised to the top row
    // 2.
    int y = std::max(top, base - int(std::min(Curve(c, 0.0f), 2.0f) * float(scale)));
    // Rows y - 1 and y are not checked, as the edge of the curve lies there. For y = 6 the filled
    // rows are 7 to 18 and the background rows 2 to 4; for y = 2 the second loop does not run.
    for (int row = y + 1; row <= base; ++row)
        EXPECT_NE(picture[size_t(row)][centre], 'B') << row;
    for (int row = top; row < y - 1; ++row)
        EXPECT_EQ(picture[size_t(row)][centre], 'B') << row;
}

// The name becomes part of the test's name, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Editor, Graph, ::testing::ValuesIn(graphCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, TheGraphControlPaintsTheHighlight) {
    mtl->SetShininess(0.2f, 0);
    mtl->SetSpecularLevel(0.9f, 0);
    Open();
    HWND graph = Item(kRollBasic, IDC_BP_GRAPH);
    EXPECT_EQ(GetWindowLongPtrA(graph, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RayMtlGraphWndProc));
    RECT r;
    GetClientRect(graph, &r);
    HDC dc = GetDC(graph);
    // Both bitmaps start from black, so pixels that the painter does not touch compare equal too.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // FALSE asks for no erase, which would wipe the black; UpdateWindow then sends the paint
    // message at once instead of leaving it to the queue.
    InvalidateRect(graph, nullptr, FALSE);
    UpdateWindow(graph);
    Canvas shown(r.right, r.bottom), want(r.right, r.bottom);
    BitBlt(shown.dc, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(graph, dc);
    FillRect(want.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    dlg->PaintHighlight(want.dc, r);
    EXPECT_TRUE(shown.Pixels() == want.Pixels());
    // No answer of its own to the erase: the default procedure's.
    HDC erase = GetDC(graph);
    EXPECT_EQ(SendMessageA(graph, WM_ERASEBKGND, WPARAM(erase), 0), DefWindowProcA(graph, WM_ERASEBKGND, WPARAM(erase), 0));
    EXPECT_EQ(SendMessageA(graph, WM_NCHITTEST, 0, 0), DefWindowProcA(graph, WM_NCHITTEST, 0, 0));
    ReleaseDC(graph, erase);
}

TEST_F(EditorTest, AChangedShadingTypeRedrawsTheGraph) {
    Open();
    HWND graph = Item(kRollBasic, IDC_BP_GRAPH);
    RECT r;
    GetClientRect(graph, &r);
    Canvas phong(r.right, r.bottom), metal(r.right, r.bottom), shown(r.right, r.bottom);
    dlg->PaintHighlight(phong.dc, r);
    // Black over the graph, so that only a new drawing shows a curve.
    HDC dc = GetDC(graph);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The pixels are copied straight after the choice, with no UpdateWindow call between, so the
    // curve must have been drawn while the choice was handled.
    Choose(kRollBasic, IDC_BP_SHADING, IndexFromShadingType(SHADE_METAL));
    BitBlt(shown.dc, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(graph, dc);
    FillRect(metal.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    dlg->PaintHighlight(metal.dc, r);
    EXPECT_FALSE(phong.Pixels() == metal.Pixels());
    EXPECT_TRUE(shown.Pixels() == metal.Pixels()) << "drawn at the change, before any paint";
}

} // namespace
