// The Phong highlight's rollout: the graph of its lobe, redrawn whenever a spinner changes or the
// rollout is updated.
#include "phong_highlight.h"

#include "host/custcont.h"
#include "materials/advanced/shared/curve_graph.h"
#include "resource.h"

HighlightGraphValues& PhongGraphValues() {
    static HighlightGraphValues values;
    return values;
}

float PhongHighlightCurve(float x) { return HighlightCurve(PhongGraphValues(), x); }

PhongDlgProc* GetPhongDlgProc() {
    static PhongDlgProc proc;
    return &proc;
}

void PhongDlgProc::ReadGraphValues(TimeValue t) {
    IParamBlock2* pb = pmap ? pmap->GetParamBlock() : nullptr;
    if (!pb) return;
    HighlightGraphValues& v = PhongGraphValues();
    v.glossiness = pb->GetFloat(hl_glossiness, t);
    v.level = pb->GetFloat(hl_specular_level, t);
    v.gain = pb->GetFloat(hl_gain, t);
}

INT_PTR PhongDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM, LPARAM) {
    Record(map, hWnd);
    ReadGraphValues(t);
    if (msg == WM_INITDIALOG) {
        InstallCurveGraph(graph, &CurveGraphWndProc<PhongHighlightCurve>);
        RedrawCurveGraph(graph, PhongHighlightCurve);
    } else if (msg == CC_SPINNER_CHANGE) {
        RedrawCurveGraph(graph, PhongHighlightCurve);
    }
    return 0;
}

// One procedure serves every open Phong rollout: the graph is the one of the rollout at hand.
void PhongDlgProc::Record(IParamMap2* map, HWND hWnd) {
    rollout = hWnd;
    pmap = map;
    graph = hWnd ? GetDlgItem(hWnd, IDC_PHONG_GRAPH) : nullptr;
}

void PhongDlgProc::Update(TimeValue t, Interval&, IParamMap2* map) {
    if (map) Record(map, map->GetHWnd());
    Update(t);
}

void PhongDlgProc::Update(TimeValue t) {
    if (!pmap || !pmap->GetParamBlock()) return;
    ReadGraphValues(t);
    RedrawCurveGraph(graph, PhongHighlightCurve);
}
