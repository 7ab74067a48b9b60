// The highlight-curve graph: painting, redraw, the control's window procedure and the rollout
// procedures' shared part.
#include "materials/advanced/shared/curve_graph.h"

#include "host/uicolors.h"

void DrawCurveLine(HDC dc, int x, int y0, int y1) {
    // A line leaves out its last pixel, so it ends one row past y1.
    MoveToEx(dc, x, y0, nullptr);
    // From y0 = 10 to y1 = 4 the line aims at row 3 and so covers rows 10 to 4. Equal rows take
    // the downward branch and give one pixel.
    LineTo(dc, x, y1 < y0 ? y1 - 1 : y1 + 1);
}

void PaintCurveGraph(HDC dc, const RECT& r, GraphCurve curve) {
    HPEN fill = CreatePen(PS_SOLID, 0, GetColorManager()->GetColor(COLOR_BTNFACE));
    HPEN background = CreatePen(PS_SOLID, 0, GetColorManager()->GetColor(COLOR_BTNSHADOW));
    PaintCurveGraph(dc, r, curve, {fill, background, static_cast<HPEN>(GetStockObject(WHITE_PEN))});
    // The painter leaves the white stock pen selected, so neither pen is still in the DC when it
    // is deleted.
    DeleteObject(fill);
    DeleteObject(background);
}

void PaintCurveGraph(HDC dc, const RECT& r, const std::function<float(float)>& curve,
                     const CurveGraphPens& pens) {
    // Width and height come out positive even for a rectangle with swapped edges.
    const int h = r.bottom > r.top ? r.bottom - r.top : r.top - r.bottom;
    const int w = r.right > r.left ? r.right - r.left : r.left - r.right;
    const int n = (w - 1) / 2;
    // With a height of 64, base is r.top + 62 and scale 60, so a value of 1 reaches exactly the
    // row top. Larger values are cut there.
    const int centre = r.left + n, base = r.top + h - 2, top = r.top + 2, scale = h - 4;
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        // The loop runs only for n of 1 or more, so the divisor is never 0. With a width of 101, n
        // is 50 and x ends at 49/100.
        float v = curve(float(i) / float(2 * n));
        if (v > 2.0f) v = 2.0f;
        int y = base - int(v * float(scale));
        if (y < top) y = top;
        SelectObject(dc, pens.fill);
        DrawCurveLine(dc, centre + i, base, y);
        DrawCurveLine(dc, centre - i, base, y);
        if (y - 1 > top) {
            SelectObject(dc, pens.background);
            DrawCurveLine(dc, centre + i, top, y - 1);
            DrawCurveLine(dc, centre - i, top, y - 1);
        }
        // The first column has no neighbour to join. Later ones draw the edge in the column
        // before, over its fill, bridging the step between the two heights.
        if (previous >= 0) {
            SelectObject(dc, pens.edge);
            DrawCurveLine(dc, centre + i - 1, y - 1, previous);
            DrawCurveLine(dc, centre - i + 1, y - 1, previous);
        }
        previous = y;
    }
    // Also reached when no column was drawn, so the caller's other two pens are never left
    // selected by this painting.
    SelectObject(dc, pens.edge);
    WhiteRect3D(dc, r, TRUE);
}

void RedrawCurveGraph(HWND graph, GraphCurve curve) {
    if (!graph) return;
    HDC dc = GetDC(graph);
    if (!dc) return;
    RECT r;
    GetClientRect(graph, &r);
    PaintCurveGraph(dc, r, curve);
    ReleaseDC(graph, dc);
}

LRESULT CurveGraphMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, GraphCurve curve) {
    if (!GetWindowLongPtrA(GetParent(hwnd), GWLP_USERDATA)) return 0;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (!IsRectEmpty(&ps.rcPaint)) {
            RECT r;
            GetClientRect(hwnd, &r);
            PaintCurveGraph(dc, r, curve);
        }
        EndPaint(hwnd, &ps);
        // EndPaint has already cleared the update area, so the default procedure finds nothing
        // left to paint over the graph.
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void InstallCurveGraph(HWND graph, WNDPROC proc) {
    // The former procedure is not kept: messages the graph doesn't handle go to DefWindowProcA,
    // not to the control's own class.
    if (graph) SetWindowLongPtrA(graph, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

void CurveGraphDlgProc::Record(IParamMap2* map, HWND hWnd) {
    rollout = hWnd;
    pmap = map;
    // A null graph is allowed, since installing and redrawing both skip it.
    graph = hWnd ? GetDlgItem(hWnd, graphId) : nullptr;
}

void CurveGraphDlgProc::Update(TimeValue t, Interval&, IParamMap2* map) {
    // Without a map, the rollout recorded last stays the one at hand.
    if (map) Record(map, map->GetHWnd());
    Update(t);
}
