// The highlight rollout: the type list, the graph of the Phong lobe and its window procedure.
#include "materials/special/glass/shared/highlight.h"

#include "host/custcont.h"
#include "materials/advanced/shared/curve_graph.h"
#include "materials/advanced/shared/highlight_shader.h"
#include "materials/special/glass/shared/highlight_ids.h"
#include "support/module.h"

namespace {

// The graph draws the Phong lobe without gain.
constexpr float kNoGain = 0.5f;

// The curve painter passes only x, so the lobe's other inputs come from the module's shared graph
// values, which must be read from the block before painting.
float PhongGraphCurve(float x) {
    const HighlightGraph& g = TheHighlightGraph();
    return HighlightCurve(HighlightGraphValues{g.glossiness, g.level, kNoGain}, x);
}

// The order must match HighlightType, because the list index is stored directly as highlight_type.
const int kTypeNames[] = {IDS_HL_TYPE_NONE, IDS_HL_TYPE_PHONG, IDS_HL_TYPE_BLINN};

void FillTypeList(HWND combo) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int id : kTypeNames) {
        const char* s = GetString(id);
        // A missing string still adds an empty entry, so the later entries keep their indices.
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s ? s : ""));
    }
}

} // namespace

// All rollouts share this pair; the last ReadGraphValues decides what is drawn.
HighlightGraph& TheHighlightGraph() {
    static HighlightGraph graph;
    return graph;
}

// The object is static, which is why its DeleteThis does nothing.
PhongDlgProc* GetPhongDlgProc() {
    static PhongDlgProc proc;
    return &proc;
}

void PaintCurveGraph(HDC hdc, const RECT& rect) { PaintCurveGraph(hdc, rect, PhongGraphCurve); }

void RedrawCurveWindow(HWND graph) { RedrawCurveGraph(graph, PhongGraphCurve); }

LRESULT CALLBACK HighlightGraphWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CurveGraphMessage(hwnd, msg, wParam, lParam, PhongGraphCurve);
}

HWND PhongDlgProc::Graph() const { return rollout ? GetDlgItem(rollout, IDC_HL_GRAPH) : nullptr; }

// Without a map or block the previous values stay. Defaults of 60 and 80 become 0.6 and 0.8.
void PhongDlgProc::ReadGraphValues(TimeValue t) {
    IParamBlock2* pb = pmap ? pmap->GetParamBlock() : nullptr;
    if (!pb) return;
    HighlightGraph& g = TheHighlightGraph();
    g.glossiness = float(pb->GetInt(glossiness_amt, t)) * 0.01f;
    g.level = float(pb->GetInt(spec_level_amt, t)) * 0.01f;
}

// One procedure serves every open highlight rollout of the module: the window and map are the
// ones of the message at hand.
INT_PTR PhongDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    // Leaves before the window and map are replaced, so they keep pointing at the last rollout
    // that had a block.
    if (!pb) return FALSE;
    rollout = hWnd;
    pmap = map;
    ReadGraphValues(t);
    switch (msg) {
    case WM_INITDIALOG: {
        HWND combo = GetDlgItem(hWnd, IDC_HL_TYPE);
        FillTypeList(combo);
        InstallCurveGraph(Graph(), &HighlightGraphWndProc);
        // The list must be filled first, as a selection needs an existing entry.
        SendMessageA(combo, CB_SETCURSEL, WPARAM(pb->GetInt(highlight_type, t)), 0);
        RedrawCurveWindow(Graph());
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_HL_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
            int sel = int(SendMessageA(GetDlgItem(hWnd, IDC_HL_TYPE), CB_GETCURSEL, 0, 0));
            // CB_GETCURSEL gives -1 when nothing is selected, and choosing the current type again
            // writes nothing.
            if (sel >= 0 && sel != pb->GetInt(highlight_type, t)) pb->SetValue(highlight_type, t, sel);
        }
        break;
    case CC_SPINNER_CHANGE:
        // The new values were already read above the switch, so repainting is enough.
        RedrawCurveWindow(Graph());
        break;
    default:
        break;
    }
    return FALSE;
}

// A null map keeps the current window and map, and the graph is refreshed from those.
void PhongDlgProc::Update(TimeValue t, Interval&, IParamMap2* map) {
    if (map) {
        pmap = map;
        rollout = map->GetHWnd();
    }
    Update(t);
}

void PhongDlgProc::Update(TimeValue t) {
    if (!pmap || !pmap->GetParamBlock()) return;
    ReadGraphValues(t);
    RedrawCurveWindow(Graph());
}
