// The Blinn highlight's rollout: the graph of its lobe, redrawn whenever a spinner changes or the
// rollout is updated, from the values at the host's current time.
#include "blinn.h"

#include "host/custcont.h"
#include "host/interface.h"
#include "materials/advanced/shared/curve_graph.h"
#include "resource.h"

HighlightGraphValues& BlinnGraphValues() {
    static HighlightGraphValues values;
    return values;
}

float BlinnHighlightCurve(float x) { return HighlightCurve(BlinnGraphValues(), x); }

BlinnDlgProc* GetBlinnDlgProc() {
    static BlinnDlgProc proc;
    return &proc;
}

BlinnDlgProc::BlinnDlgProc()
    : CurveGraphDlgProc(IDC_BLINN_GRAPH, BlinnHighlightCurve, &CurveGraphWndProc<BlinnHighlightCurve>) {}

// The graph shows the lobe of the scene's current time, whatever time the rollout shows.
void BlinnDlgProc::ReadGraphValues() {
    IParamBlock2* pb = Block();
    if (!pb) return;
    const TimeValue now = GetCOREInterface()->GetTime();
    HighlightGraphValues& v = BlinnGraphValues();
    v.glossiness = pb->GetFloat(bl_glossiness, now);
    v.level = pb->GetFloat(bl_specular_level, now);
    v.gain = pb->GetFloat(bl_gain, now);
}

INT_PTR BlinnDlgProc::DlgProc(TimeValue, IParamMap2* map, HWND hWnd, UINT msg, WPARAM, LPARAM) {
    Record(map, hWnd);
    if (msg == WM_INITDIALOG) TakeGraphOver();
    if (msg == WM_INITDIALOG || msg == CC_SPINNER_CHANGE) {
        ReadGraphValues();
        Redraw();
    }
    return 0;
}

void BlinnDlgProc::SetThing(ReferenceTarget*) { pmap = nullptr; }

void BlinnDlgProc::Update(TimeValue) {
    ReadGraphValues();
    Redraw();
}
