// The highlight-curve graph: a small window of a highlight rollout that shows a lobe's profile
// mirrored about its centre, the area under the curve in the button-face colour, above it in the
// button-shadow colour, a white edge on the curve's steps and the host's white 3-D frame around
// it. Each highlight gives its own curve function; the graph belongs to the user-interface
// thread.
//
// Use: in the rollout's WM_INITDIALOG, InstallCurveGraph(GetDlgItem(rollout, id),
// &CurveGraphWndProc<MyCurve>) takes the (static) control over; RedrawCurveGraph(control, MyCurve)
// paints it again after the curve's values changed.
#pragma once

#include <windows.h>
#include <functional>
#include "host/iparamm2.h"

// The curve's value at x in [0, 0.5); values above 2 are drawn at 2.
typedef float (*GraphCurve)(float x);

// A vertical run at column x from row y0 to row y1, both ends included (one pixel when they are
// equal), with the DC's pen.
void DrawCurveLine(HDC dc, int x, int y0, int y1);

// Paints the graph of curve into r of dc: n = (width - 1) / 2 columns to each side of the centre
// column r.left + n, value 0 at row r.top + height - 2 and the scale height - 4. The DC keeps
// the white stock pen selected; a rectangle 2 pixels wide or less shows only the frame.
void PaintCurveGraph(HDC dc, const RECT& r, GraphCurve curve);

// The pens of one painting: under the curve, above it, and the edge on the curve's steps. The
// painter selects them; it neither makes nor deletes them.
struct CurveGraphPens {
    HPEN fill, background, edge;
};

// The same graph of a curve that may carry state, painted with the caller's pens; the DC keeps
// the edge pen selected. PaintCurveGraph above is this with the highlight rollouts' pens (the
// host colour manager's button face and shadow, the white stock pen).
void PaintCurveGraph(HDC dc, const RECT& r, const std::function<float(float)>& curve,
                     const CurveGraphPens& pens);

// Paints the control's client area now.
void RedrawCurveGraph(HWND graph, GraphCurve curve);

// The graph's window procedure over curve: nothing while the control's parent (the rollout)
// carries no user data; WM_PAINT paints a non-empty update area and then goes to the default
// procedure; WM_ERASEBKGND answers 1 (the paint covers everything); the rest goes to the default
// procedure.
LRESULT CurveGraphMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, GraphCurve curve);

template <GraphCurve Curve>
LRESULT CALLBACK CurveGraphWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CurveGraphMessage(hwnd, msg, wParam, lParam, Curve);
}

// Replaces the control's window procedure by proc.
void InstallCurveGraph(HWND graph, WNDPROC proc);

// What the user procedures of the highlight rollouts share: the rollout, its graph control and
// the map they last saw, the graph taken over and painted with the class's curve. A derived
// procedure decides when it reads its graph values and redraws.
class CurveGraphDlgProc : public ParamMap2UserDlgProc {
public:
    void DeleteThis() override {}
    // With a map, its rollout becomes the one at hand; then Update(t).
    void Update(TimeValue t, Interval& valid, IParamMap2* map) override;
    using ParamMap2UserDlgProc::Update;

    HWND rollout = nullptr;
    HWND graph = nullptr;
    IParamMap2* pmap = nullptr;

protected:
    // graphId: the graph control of the rollout; proc: CurveGraphWndProc<curve>.
    CurveGraphDlgProc(int graphId, GraphCurve curve, WNDPROC proc)
        : graphId(graphId), curve(curve), proc(proc) {}
    ~CurveGraphDlgProc() = default;
    // One procedure serves every open rollout of its class: the graph is the one of the rollout at
    // hand.
    void Record(IParamMap2* map, HWND hWnd);
    // The map's block, or none.
    IParamBlock2* Block() const { return pmap ? pmap->GetParamBlock() : nullptr; }
    // The graph control gets the graph's window procedure.
    void TakeGraphOver() { InstallCurveGraph(graph, proc); }
    void Redraw() { RedrawCurveGraph(graph, curve); }

private:
    int graphId;
    GraphCurve curve;
    WNDPROC proc;
};
