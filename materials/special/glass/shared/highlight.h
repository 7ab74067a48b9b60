// The highlight the glass and chrome materials share: a Phong or Blinn lobe with a colour, a level
// and a glossiness, each of which a map can blend towards its own value, and a soften control for
// the Phong lobe. The block "highlight_params" is the same in both materials except for its id and
// the references it and its three maps take (HighlightPlace).
//
// The shading functions read only the material's cache, the maps and the context; they run on any
// render thread. The rollout (PhongDlgProc), its graph and the accessor belong to the host's
// interface thread.
#pragma once

#include <windows.h>
#include "host/iparamb2.h"
#include "host/iparamm2.h"
#include "support/ostrelengine.h"
#include "support/ostrelscontext.h"

// highlight_params. Changing these values breaks scenes saved earlier.
enum HighlightBlockParam : ParamID {
    highlight_type = 0, // HighlightType
    soften_amt = 1,
    specular_color = 2,
    specular_color_map_amt = 3,
    specular_color_map = 4,
    specular_color_map_on = 5,
    spec_level_amt = 6,
    spec_level_map_amt = 7,
    spec_level_map = 8,
    spec_level_map_on = 9,
    glossiness_amt = 10,
    glossiness_map_amt = 11,
    glossiness_map = 12,
    glossiness_map_on = 13,
};

enum HighlightType : int { kHighlightNone = 0, kHighlightPhong = 1, kHighlightBlinn = 2 };

// The three maps, in the order of their sub-maps.
enum HighlightMap : int { kSpecColorMap = 0, kSpecLevelMap = 1, kGlossinessMap = 2, kNumHighlightMaps = 3 };

// Each map's parameter, its switch and its amount.
struct HighlightMapParams {
    HighlightBlockParam map, on, amount;
};
extern const HighlightMapParams kHighlightMapParams[kNumHighlightMaps];

// Where a material keeps the block: its id, the reference it is, and per map (HighlightMap order)
// the material's reference and sub-map index.
struct HighlightPlace {
    BlockID block;
    int blockRef;
    int mapRefs[kNumHighlightMaps];
    int subMaps[kNumHighlightMaps];
};

// One map as a material's cache holds it: the map, its switch, its amount as a fraction, and
// whether it takes part (switch on, map set and, where the material asks for it, amount not 0).
struct CachedMap {
    Texmap* map = nullptr;
    int on = 0;
    float amount = 0.0f;
    int active = 0;
};

// What the shading reads of the block, filled by the material's Update.
struct HighlightCache {
    int type = kHighlightNone;
    float soften = 0.0f;     // s
    Color specular;          // K0
    float level = 0.0f;      // L0: spec_level_amt / 100
    float glossiness = 0.0f; // G0: glossiness_amt / 100
    CachedMap maps[kNumHighlightMaps];
};

// Reads the block at t into the cache, narrowing valid: the values, the maps with their switches
// and amounts (fractions) and the active switches. The maps themselves are not updated here.
void ReadHighlightCache(IParamBlock2* pb, TimeValue t, Interval& valid, HighlightCache& cache);

// The lobe at the context's sample; a material calls the function of its highlight type and adds
// nothing for kHighlightNone. The engine forms take the lights of the context's light list that
// ask for highlights and, with the context's area-light switch, the lighting client's area-light
// specular (none without a client); the scanline forms take the host lights that affect specular.
Color PhongHighlight(const HighlightCache& cache, OstrelLumaClient* luma, OstrelSContext& sc);
Color BlinnHighlight(const HighlightCache& cache, OstrelLumaClient* luma, OstrelSContext& sc);
Color ScanlinePhongHighlight(const HighlightCache& cache, ShadeContext& sc);
Color ScanlineBlinnHighlight(const HighlightCache& cache, ShadeContext& sc);

// c_j = c_j + h_j x max(0, 1 - c_j).
void ScreenAddHighlight(Color& c, const Color& h);

// The block's accessor: setting or clearing one of the three maps switches that map on or off,
// and the open rollout shows both. It finds the block in the owner by its id.
class HighlightPBAccessor : public PBAccessor {
public:
    explicit HighlightPBAccessor(BlockID block) : block(block) {}
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    BlockID block;
};

// The block descriptor for a material's class and place, with its accessor. A material defines
// one as a static object after its class descriptor.
class HighlightParamsDesc {
public:
    HighlightParamsDesc(ClassDesc2* cd, const HighlightPlace& place);
    HighlightPBAccessor accessor;
    ParamBlockDesc2 desc;
};

// The rollout's procedure, one per module: fills the type list, takes the graph control over and
// redraws the graph when a spinner or the time changes. SetThing does nothing here.
class PhongDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
    void Update(TimeValue t, Interval& valid, IParamMap2* map) override;
    void Update(TimeValue t) override;

    HWND rollout = nullptr;
    IParamMap2* pmap = nullptr;

private:
    HWND Graph() const;
    void ReadGraphValues(TimeValue t);
};
PhongDlgProc* GetPhongDlgProc();

// The graph's values, one pair per module: the fractions of glossiness_amt and spec_level_amt.
struct HighlightGraph {
    float glossiness = 0.0f;
    float level = 0.0f;
};
HighlightGraph& TheHighlightGraph();

// Paints the Phong curve of the graph's values into rect: level x cos(x pi) ^ (2 ^ (10 glossiness)),
// clipped at 2, mirrored about the centre, under the host's sunken white frame.
void PaintCurveGraph(HDC hdc, const RECT& rect);
// Repaints the graph window now.
void RedrawCurveWindow(HWND graph);
// The graph control's window procedure (installed by the rollout).
LRESULT CALLBACK HighlightGraphWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
