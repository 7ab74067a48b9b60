// The toon material object: references, sub-animatables, the slot table and sub-maps, the host's
// queries, Reset, Clone, construction and destruction.
#include "ostreltoon.h"

#include "host/interface.h"
#include "materials/basic/shared/lock_buttons.h"
#include "resource.h"
#include "support/module.h"

namespace {

// What each reference holds: its sub-anim name, and the block (by id) or sub-texmap it is, -1
// where it is neither.
struct RefRow {
    const char* name;
    int block;
    int map;
};
const RefRow kRefRows[kNumRefs] = {
    {"OstrelHook", -1, -1},
    {"Paint Parameters", paint_params, -1},
    {"Ink Parameters", ink_params, -1},
    {"SubMtl1", -1, -1},
    {"Ink Width Map", -1, sub_ink_width},
    {"Ink Color Map", -1, sub_ink_color},
    {"Shader Parameters", shader_params, -1},
    {"Bump Map", -1, sub_bump},
    {"Displacement Map", -1, sub_displace},
    {"Lit Side Color Map", -1, sub_lit_color},
    {"Shaded Side Color Map", -1, sub_shade_color},
    {"Specular Color Map", -1, sub_spec_color},
    {"Advanced Parameters", advanced_params, -1},
};

bool InRange(int i, int n) { return i >= 0 && i < n; }

const Color kBlack(0.0f, 0.0f, 0.0f);

} // namespace

// clang-format off
const ToonMapSlot kToonMapSlots[kNumSubMaps] = {
    // block          reference          map                          on switch                      amount                          slot name
    {ink_params,    kInkWidthMapRef,   otoon_ink_width_map,         otoon_ink_width_mapon,         -1,                             "ink_width_map"},
    {ink_params,    kInkColorMapRef,   otoon_ink_color_map,         otoon_ink_color_mapon,         otoon_ink_color_mapamt,         "ink_color_map"},
    {shader_params, kBumpMapRef,       otoon_bump_map,              otoon_bump_mapon,              otoon_bump_mapamt,              "bump_map"},
    {shader_params, kDisplaceMapRef,   otoon_dsp_map,               otoon_dsp_mapon,               otoon_dsp_mapamt,               "dsp_map"},
    {paint_params,  kLitColorMapRef,   otoon_paint_lit_color_map,   otoon_paint_lit_color_mapon,   otoon_paint_lit_color_mapamt,   "lit_color_map"},
    {paint_params,  kShadeColorMapRef, otoon_paint_shad_color_map,  otoon_paint_shad_color_mapon,  otoon_paint_shad_color_mapamt,  "shad_color_map"},
    {paint_params,  kSpecColorMapRef,  otoon_paint_spec_color_map,  otoon_paint_spec_color_mapon,  otoon_paint_spec_color_mapamt,  "spec_color_map"},
};
// clang-format on

int ToonMapRef(int i) { return InRange(i, kNumSubMaps) ? kToonMapSlots[i].ref : -1; }

int ToonRefMap(int ref) { return InRange(ref, kNumRefs) ? kRefRows[ref].map : -1; }

ParamID ToonMapOnParam(int i) { return InRange(i, kNumSubMaps) ? kToonMapSlots[i].on : ParamID(-1); }

ParamID ToonMapAmountParam(int i) { return InRange(i, kNumSubMaps) ? kToonMapSlots[i].amount : ParamID(-1); }

ParamID ToonMapParam(int i) { return InRange(i, kNumSubMaps) ? kToonMapSlots[i].map : ParamID(-1); }

TSTR GetPaintTypeName(int type) {
    const char* name = InRange(type, kNumPaintTypes) ? GetString(IDS_PAINT_TYPE + type) : nullptr;
    return TSTR(name ? name : "");
}

OstrelToon::OstrelToon() {
    GetOstrelToonDesc()->MakeAutoParamBlocks(this);
    ResetHook();
}

// A material deleted through the host has given its clients back with its hook already; one
// deleted directly gives them back here. A render that never reached its end leaves its frame
// notifications to end here too.
OstrelToon::~OstrelToon() {
    if (rendering) RenderEnd(0);
    ReleaseClients();
    DeleteAllRefsFromMe();
}

Class_ID OstrelToon::ClassID() { return GetOstrelToonDesc()->ClassID(); }

SClass_ID OstrelToon::SuperClassID() { return GetOstrelToonDesc()->SuperClassID(); }

void OstrelToon::GetClassName(TSTR& s) { s = GetOstrelToonDesc()->ClassName(); }

// References.

RefTargetHandle OstrelToon::GetReference(int i) {
    if (!InRange(i, kNumRefs)) return nullptr;
    const RefRow& row = kRefRows[i];
    if (i == kHookRef) return hook;
    if (i == kSubMtlRef) return subMtl;
    if (row.block >= 0) return pblocks[row.block];
    return maps[row.map];
}

void OstrelToon::SetReference(int i, RefTargetHandle target) {
    if (!InRange(i, kNumRefs)) return;
    ivalid = NEVER;
    const RefRow& row = kRefRows[i];
    if (i == kHookRef) {
        // The clients belong to the hook that goes: they go back to its servers now, while it
        // still answers, and the next Update or render fetches new ones through the new hook.
        if (target != hook) ReleaseClients();
        hook = dynamic_cast<OstrelHook*>(target);
    } else if (i == kSubMtlRef) {
        subMtl = dynamic_cast<Mtl*>(target);
    } else if (row.block >= 0) {
        pblocks[row.block] = dynamic_cast<IParamBlock2*>(target);
    } else {
        maps[row.map] = dynamic_cast<Texmap*>(target);
    }
}

TSTR OstrelToon::SubAnimName(int i) { return TSTR(InRange(i, kNumRefs) ? kRefRows[i].name : ""); }

IParamBlock2* OstrelToon::GetParamBlock(int i) { return InRange(i, kNumToonBlocks) ? pblocks[i] : nullptr; }

IParamBlock2* OstrelToon::GetParamBlockByID(BlockID id) {
    for (IParamBlock2* b : pblocks)
        if (b && b->ID() == id) return b;
    return nullptr;
}

RefResult OstrelToon::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    if (message != REFMSG_CHANGE) return REF_SUCCEED;
    ivalid = NEVER;
    for (IParamBlock2* pb : pblocks) {
        if (!pb || hTarget != pb) continue;
        if (ParamBlockDesc2* d = pb->GetDesc()) d->InvalidateUI(pb->LastNotifyParamID());
    }
    return REF_SUCCEED;
}

// Sub-maps and the sub-material.

Texmap* OstrelToon::GetSubTexmap(int i) { return InRange(i, kNumSubMaps) ? maps[i] : nullptr; }

int OstrelToon::SubTexmapOn(int i) { return InRange(i, kNumSubMaps) ? params.maps[i].on : 0; }

TSTR OstrelToon::GetSubTexmapSlotName(int i) {
    return TSTR(InRange(i, kNumSubMaps) ? kToonMapSlots[i].slotName : "");
}

void OstrelToon::SetSubTexmap(int i, Texmap* m) {
    if (!InRange(i, kNumSubMaps)) return;
    const ToonMapSlot& slot = kToonMapSlots[i];
    ReplaceReference(slot.ref, m);
    IParamBlock2* pb = Block(slot.block);
    if (!pb) return;
    pb->SetValue(slot.on, 0, m ? 1 : 0);
    if (ParamBlockDesc2* d = pb->GetDesc()) d->InvalidateUI(slot.map);
}

void OstrelToon::SetSubMtl(int i, Mtl* m) {
    if (i != 0) return;
    ReplaceReference(kSubMtlRef, m);
    IParamBlock2* pb = Block(paint_params);
    if (IParamMap2* map = pb ? pb->GetMap(0) : nullptr) map->Invalidate(otoon_mtl);
}

// The host's queries.

Color OstrelToon::GetAmbient(int mtlNum, BOOL backFace) {
    Mtl* sub = PassThroughMtl();
    return sub ? sub->GetAmbient(mtlNum, backFace) : kBlack;
}

Color OstrelToon::GetDiffuse(int mtlNum, BOOL backFace) {
    Mtl* sub = PassThroughMtl();
    return sub ? sub->GetDiffuse(mtlNum, backFace) : params.litColor;
}

Color OstrelToon::GetSpecular(int mtlNum, BOOL backFace) {
    Mtl* sub = PassThroughMtl();
    return sub ? sub->GetSpecular(mtlNum, backFace) : params.specColor;
}

float OstrelToon::GetShininess(int mtlNum, BOOL backFace) {
    Mtl* sub = PassThroughMtl();
    return sub ? sub->GetShininess(mtlNum, backFace) : params.specGloss / 100.0f;
}

float OstrelToon::GetShinStr(int mtlNum, BOOL backFace) {
    Mtl* sub = PassThroughMtl();
    return sub ? sub->GetShinStr(mtlNum, backFace) : 1.0f;
}

float OstrelToon::GetXParency(int mtlNum, BOOL backFace) {
    Mtl* sub = PassThroughMtl();
    return sub ? sub->GetXParency(mtlNum, backFace) : 0.0f;
}

float OstrelToon::WireSize(int mtlNum, BOOL backFace) {
    Mtl* sub = PassThroughMtl();
    return sub ? sub->WireSize(mtlNum, backFace) : 0.0f;
}

void OstrelToon::SetDiffuse(Color c, TimeValue t) {
    if (Mtl* sub = PassThroughMtl()) {
        sub->SetDiffuse(c, t);
        return;
    }
    if (IParamBlock2* pb = Block(paint_params)) pb->SetValue(otoon_paint_lit_color, t, c);
    params.litColor = c;
}

ParamDlg* OstrelToon::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    LoadLockImages();
    ClassDesc2* desc = GetOstrelToonDesc();
    IAutoMParamDlg* dlg = desc->CreateParamDlgs(hwMtlEdit, imp, this);
    AddMeditAbout(imp, desc);
    desc->RestoreRolloutState();
    return dlg;
}

// Life cycle.

void OstrelToon::Reset() {
    GetOstrelToonDesc()->Reset(this, TRUE, TRUE);
    ResetHook();
    // The blocks let go of what they hold as the material's references; whatever is left goes too.
    if (subMtl) DeleteReference(kSubMtlRef);
    for (int i = 0; i < kNumSubMaps; ++i)
        if (maps[i]) DeleteReference(kToonMapSlots[i].ref);
    subMtl = nullptr;
    for (Texmap*& m : maps)
        m = nullptr;
}

// The clone keeps the hook and clients it made for itself: a clone of this hook would leave its
// clients belonging to a hook that is gone.
RefTargetHandle OstrelToon::Clone(RemapDir& remap) {
    auto* m = new OstrelToon;
    *static_cast<MtlBase*>(m) = *this;
    m->ivalid = NEVER;
    for (int i = kPaintBlockRef; i < kNumRefs; ++i)
        m->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    BaseClone(this, m, remap);
    return m;
}
