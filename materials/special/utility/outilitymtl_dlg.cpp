// The utility material's two rollout procedures and their refreshes: which controls each rollout
// enables, as tables of the switch states that govern them.
#include "outilitymtl_dlg.h"

#include <algorithm>
#include <iterator>
#include "host/interface.h"
#include "outilitymtl.h"
#include "resource.h"

namespace {

// What enables a control.
enum Rule : int {
    kUseColour,   // no active sub-material: the material's own colour counts
    kBumpSet,     // "Bump Map On" and a bump map set
    kBumpShadows, // ... and "Bump Affects Shadows On"
    kGenerate,    // "Generate GI On"
    kReceive,     // "Receive GI On"
    kMinShade,    // ... and "GI Min Shade Rate On"
    kLocalRates,  // ... and "Receive GI Local Sample Rates On"
    kNumRules,
};

// A parameter's controls (through the map) or a static text of the template.
struct EnableRow {
    Rule rule;
    bool param;
    int id;
};

const EnableRow kBaseRows[] = {
    {kUseColour, true, ou_color},         {kUseColour, true, ou_color_map_amt},
    {kUseColour, true, ou_color_map},     {kUseColour, true, ou_color_map_on},
    {kUseColour, false, IDC_COLOR_LABEL}, {kUseColour, true, ou_trans_color},
    {kUseColour, true, ou_trans_map_amt}, {kUseColour, true, ou_trans_map},
    {kUseColour, true, ou_trans_map_on},  {kUseColour, false, IDC_TRANS_LABEL},
    {kBumpSet, true, ou_bump_shadows_on}, {kBumpShadows, true, ou_bump_shadows_amt},
};

const EnableRow kGIRows[] = {
    {kGenerate, true, gi_gen_mtl},
    {kGenerate, true, gi_gen_mtl_on},
    {kGenerate, true, gi_gen_filter_col},
    {kGenerate, true, gi_gen_filter_map},
    {kGenerate, true, gi_gen_filter_map_on},
    {kGenerate, true, gi_gen_filter_map_amt},
    {kGenerate, false, IDC_GI_GEN_FILTER_LABEL},
    {kGenerate, true, gi_gen_mult},
    {kGenerate, true, gi_gen_mult_map},
    {kGenerate, true, gi_gen_mult_map_on},
    {kGenerate, true, gi_gen_mult_map_amt},
    {kGenerate, false, IDC_GI_GEN_LEVEL_LABEL},
    {kReceive, true, gi_rcv_filter_col},
    {kReceive, true, gi_rcv_filter_map},
    {kReceive, true, gi_rcv_filter_map_on},
    {kReceive, true, gi_rcv_filter_map_amt},
    {kReceive, false, IDC_GI_RCV_FILTER_LABEL},
    {kReceive, true, gi_rcv_mult},
    {kReceive, true, gi_rcv_mult_map},
    {kReceive, true, gi_rcv_mult_map_on},
    {kReceive, true, gi_rcv_mult_map_amt},
    {kReceive, false, IDC_GI_RCV_LEVEL_LABEL},
    {kReceive, true, gi_rcv_min_shade_on},
    {kReceive, true, gi_rcv_local_rates_on},
    {kMinShade, true, gi_rcv_minshade},
    {kLocalRates, true, gi_rcv_view_rate},
    {kLocalRates, true, gi_rcv_sec_rate},
    {kLocalRates, false, IDC_GI_RATES_LABEL},
    {kLocalRates, false, IDC_GI_VIEW_LABEL},
    {kLocalRates, false, IDC_GI_SEC_LABEL},
};

// The controls whose commands refresh each rollout.
const int kBaseCommands[] = {IDC_SUB_MTL_ON, IDC_BUMP_MAP_ON, IDC_BUMP_SHADOWS_ON, IDC_BUMP_MAP, IDC_SUB_MTL};
const int kGICommands[] = {IDC_GI_RECEIVE_ON, IDC_GI_GENERATE_ON, IDC_GI_MIN_SHADE_ON, IDC_GI_LOCAL_RATES_ON};
// Buttons among them that open a map or material: the refresh leaves their click to the editor.
const int kOpeningButtons[] = {IDC_BUMP_MAP, IDC_SUB_MTL};

template <size_t N> bool Listed(const int (&ids)[N], int id) {
    return std::find(ids, ids + N, id) != ids + N;
}

bool IsSet(IParamBlock2* pb, ParamID id, TimeValue t, const PendingSlot& pending) {
    if (pending.param == id) return pending.value != nullptr;
    return pb->GetReferenceTarget(id, t) != nullptr;
}

template <size_t N> void Apply(IParamMap2* map, const EnableRow (&rows)[N], const bool (&on)[kNumRules]) {
    HWND rollout = map->GetHWnd();
    for (const EnableRow& row : rows) {
        if (row.param)
            map->Enable(ParamID(row.id), on[row.rule]);
        else if (rollout)
            EnableWindow(GetDlgItem(rollout, row.id), on[row.rule]);
    }
}

// The open map of the material's block, or nullptr.
IParamMap2* OpenMap(ReferenceTarget* m, OUtilityBlockID block) {
    auto* mtl = dynamic_cast<OUtilityMtl*>(m);
    IParamBlock2* pb = mtl ? mtl->GetParamBlockByID(block) : nullptr;
    IParamMap2* map = pb ? pb->GetMap(0) : nullptr;
    return map && map->GetHWnd() ? map : nullptr;
}

TimeValue Now() { return GetCOREInterface()->GetTime(); }

} // namespace

OUtilityParamsDlgProc theUtilityParamsDlgProc;
OUtilityGIParamsDlgProc theUtilityGIParamsDlgProc;

void UpdateBaseRollout(IParamMap2* map, TimeValue t, PendingSlot pending) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!pb) return;
    bool on[kNumRules] = {};
    on[kUseColour] = !(pb->GetInt(ou_sub_material_on, t) && IsSet(pb, ou_sub_material, t, pending));
    on[kBumpSet] = pb->GetInt(ou_bump_map_on, t) && IsSet(pb, ou_bump_map, t, pending);
    on[kBumpShadows] = on[kBumpSet] && pb->GetInt(ou_bump_shadows_on, t);
    Apply(map, kBaseRows, on);
}

void UpdateGIRollout(IParamMap2* map, TimeValue t) {
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!pb) return;
    bool on[kNumRules] = {};
    on[kGenerate] = pb->GetInt(gi_generate_on, t) != 0;
    on[kReceive] = pb->GetInt(gi_receive_on, t) != 0;
    on[kMinShade] = on[kReceive] && pb->GetInt(gi_rcv_min_shade_on, t);
    on[kLocalRates] = on[kReceive] && pb->GetInt(gi_rcv_local_rates_on, t);
    Apply(map, kGIRows, on);
}

INT_PTR OUtilityParamsDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        UpdateBaseRollout(map, t);
        return TRUE;
    }
    if (msg != WM_COMMAND || !Listed(kBaseCommands, LOWORD(wParam))) return FALSE;
    UpdateBaseRollout(map, t);
    // Answering TRUE for a map or material button would keep the editor from opening it.
    return Listed(kOpeningButtons, LOWORD(wParam)) ? FALSE : TRUE;
}

void OUtilityParamsDlgProc::SetThing(ReferenceTarget* m) {
    if (IParamMap2* map = OpenMap(m, outility_base_params)) UpdateBaseRollout(map, Now());
}

INT_PTR OUtilityGIParamsDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND, UINT msg, WPARAM wParam,
                                         LPARAM) {
    if (msg == WM_INITDIALOG || (msg == WM_COMMAND && Listed(kGICommands, LOWORD(wParam)))) {
        UpdateGIRollout(map, t);
        return TRUE;
    }
    return FALSE;
}

void OUtilityGIParamsDlgProc::SetThing(ReferenceTarget* m) {
    if (IParamMap2* map = OpenMap(m, gi_params)) {
        UpdateGIRollout(map, Now());
        map->Invalidate();
    }
}
