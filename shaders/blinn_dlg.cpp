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

// The graph shows the lobe of the scene's current time, whatever time the rollout shows.
void BlinnDlgProc::ReadGraphValues() {
    IParamBlock2* pb = pmap ? pmap->GetParamBlock() : nullptr;
    if (!pb) return;
    const TimeValue now = GetCOREInterface()->GetTime();
    HighlightGraphValues& v = BlinnGraphValues();
    v.glossiness = pb->GetFloat(bl_glossiness, now);
    v.level = pb->GetFloat(bl_specular_level, now);
    v.gain = pb->GetFloat(bl_gain, now);
}

INT_PTR BlinnDlgProc::DlgProc(TimeValue, IParamMap2* map, HWND hWnd, UINT msg, WPARAM, LPARAM) {
    Record(map, hWnd);
    if (msg == WM_INITDIALOG) {
        InstallCurveGraph(graph, &CurveGraphWndProc<BlinnHighlightCurve>);
        ReadGraphValues();
        RedrawCurveGraph(graph, BlinnHighlightCurve);
    } else if (msg == CC_SPINNER_CHANGE) {
        ReadGraphValues();
        RedrawCurveGraph(graph, BlinnHighlightCurve);
    }
    return 0;
}

// One procedure serves every open Blinn rollout: the graph is the one of the rollout at hand.
void BlinnDlgProc::Record(IParamMap2* map, HWND hWnd) {
    rollout = hWnd;
    pmap = map;
    graph = hWnd ? GetDlgItem(hWnd, IDC_BLINN_GRAPH) : nullptr;
}

void BlinnDlgProc::SetThing(ReferenceTarget*) { pmap = nullptr; }

void BlinnDlgProc::Update(TimeValue t, Interval&, IParamMap2* map) {
    if (map) Record(map, map->GetHWnd());
    Update(t);
}

void BlinnDlgProc::Update(TimeValue) {
    ReadGraphValues();
    RedrawCurveGraph(graph, BlinnHighlightCurve);
}
