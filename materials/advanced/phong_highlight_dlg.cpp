// The Phong highlight's rollout: the graph of its lobe, redrawn whenever a spinner changes or the
// rollout is updated.
#include "phong_highlight.h"

#include "host/custcont.h"
#include "materials/advanced/shared/curve_graph.h"
#include "resource.h"

// Feeds the profile graph from one shared set of glossiness, level and gain. The curve function
// receives only x, so it takes these values from the shared set. DlgProc and Update therefore copy
// the block's values at time t into the set before they redraw; with the order reversed the graph
// would show the previous settings.
HighlightGraphValues& PhongGraphValues() {
    static HighlightGraphValues values;
    return values;
}

float PhongHighlightCurve(float x) { return HighlightCurve(PhongGraphValues(), x); }

PhongDlgProc* GetPhongDlgProc() {
    static PhongDlgProc proc;
    return &proc;
}

PhongDlgProc::PhongDlgProc()
    : CurveGraphDlgProc(IDC_PHONG_GRAPH, PhongHighlightCurve, &CurveGraphWndProc<PhongHighlightCurve>) {}

void PhongDlgProc::ReadGraphValues(TimeValue t) {
    IParamBlock2* pb = Block();
    // Without a block the shared set keeps the values last read.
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
        TakeGraphOver();
        Redraw();
    } else if (msg == CC_SPINNER_CHANGE) {
        Redraw();
    }
    return 0;
}

void PhongDlgProc::Update(TimeValue t) {
    if (!Block()) return;
    ReadGraphValues(t);
    Redraw();
}
