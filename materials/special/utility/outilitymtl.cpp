// The utility material object: references, sub-animatables, sub-maps and sub-materials, the
// host's queries, the hook and its lighting client, Reset, Clone and destruction.
#include "outilitymtl.h"

#include <algorithm>
#include "host/interface.h"

namespace {

// Indexed by reference number, in the order of OUtilityRef, for SubAnimName. The order differs
// from kUtilitySlots: reference 8 is the GI generate material here, while the slot table keeps
// both materials after the maps.
const char* const kRefNames[kNumRefs] = {
    "Ostrel Hook",      "Base Param Block",  "GI Param Block",  "Sub Material",    "Color Map",
    "Transparency Map", "Bump Map",          "Displace Map",    "GI Gen Material", "GI Gen Filter Map",
    "GI Gen Mult Map",  "GI Rcv Filter Map", "GI Rcv Mult Map",
};

// The host's property queries carry no time of their own, so they are answered for the host's
// current time.
TimeValue Now() { return GetCOREInterface()->GetTime(); }

const Color kBlack(0.0f, 0.0f, 0.0f);

} // namespace

// The base block's and the GI block's map and material ids are apart, so a parameter id names
// its slot in either block.
const OUtilitySlot kUtilitySlots[kNumSlots] = {
    {outility_base_params, ou_color_map, ou_color_map_on, kColorMapRef, sub_color, -1, "Color"},
    {outility_base_params, ou_trans_map, ou_trans_map_on, kTransMapRef, sub_trans, -1, "Transp"},
    {outility_base_params, ou_bump_map, ou_bump_map_on, kBumpMapRef, sub_bump, -1, "Bump"},
    {outility_base_params, ou_displace_map, ou_displace_map_on, kDisplaceMapRef, sub_displace, -1,
     "Displace"},
    {gi_params, gi_gen_filter_map, gi_gen_filter_map_on, kGenFilterMapRef, sub_gen_filter, -1,
     "GI Gen Filter"},
    {gi_params, gi_gen_mult_map, gi_gen_mult_map_on, kGenMultMapRef, sub_gen_mult, -1, "GI Gen Mult"},
    {gi_params, gi_rcv_filter_map, gi_rcv_filter_map_on, kRcvFilterMapRef, sub_rcv_filter, -1,
     "GI Rcv Filter"},
    {gi_params, gi_rcv_mult_map, gi_rcv_mult_map_on, kRcvMultMapRef, sub_rcv_mult, -1, "GI Rcv Mult"},
    {outility_base_params, ou_sub_material, ou_sub_material_on, kSubMtlRef, -1, sub_mtl, ""},
    {gi_params, gi_gen_mtl, gi_gen_mtl_on, kGenMtlRef, -1, sub_gen_mtl, ""},
};

// Only the map or material id matches, not the id of its switch. Id 5 in gi_params finds the GI
// Gen Filter row, while id 5 in the base block is ou_color_map_on and gives nullptr.
const OUtilitySlot* FindUtilitySlot(BlockID block, ParamID param) {
    for (const OUtilitySlot& s : kUtilitySlots)
        if (s.block == block && s.param == param) return &s;
    return nullptr;
}

OUtilityMtl::OUtilityMtl() {
    // The blocks must exist before Reset, which resets the parameters through the descriptor and
    // then makes the first hook and lighting client.
    GetOUtilityMtlDesc()->MakeAutoParamBlocks(this);
    Reset();
}

// A material deleted through the host has lost its hook already (SetReference gave the client
// back then); one deleted directly gives it back here. A render that never reached its end
// leaves the photon shader and the frame notifications to end here too.
OUtilityMtl::~OUtilityMtl() {
    // A virtual call made from a destructor stops at this class, so an override in a derived class
    // would not run here.
    if (rendering) RenderEnd(0);
    delete photonShader;
    photonShader = nullptr;
    // The client goes back while hook still leads to its server. The null SetReference that
    // DeleteReference sets off then finds lumaClient cleared and does not release it twice.
    ReleaseLumaClient();
    if (hook) DeleteReference(kHookRef);
}

Class_ID OUtilityMtl::ClassID() { return GetOUtilityMtlDesc()->ClassID(); }

SClass_ID OUtilityMtl::SuperClassID() { return GetOUtilityMtlDesc()->SuperClassID(); }

void OUtilityMtl::GetClassName(TSTR& s) { s = GetOUtilityMtlDesc()->ClassName(); }

// References.

RefTargetHandle OUtilityMtl::GetReference(int i) {
    switch (i) {
    case kHookRef:
        return hook;
    case kBaseBlockRef:
        return pblock;
    case kGIBlockRef:
        return giBlock;
    default:
        // References 3 to 12 lie at slotRefs 0 to 9; any number outside the range gives nullptr.
        return i >= kSubMtlRef && i < kNumRefs ? slotRefs[i - kSubMtlRef] : nullptr;
    }
}

void OUtilityMtl::SetReference(int i, RefTargetHandle target) {
    switch (i) {
    case kHookRef:
        // The client was made through the hook that goes: it goes back to that hook's server.
        if (!target) ReleaseLumaClient();
        // A target of another type is stored as null by the cast. Storing one hook over another
        // leaves lumaClient alone, so ResetHook gives the client back first.
        hook = dynamic_cast<OstrelHook*>(target);
        break;
    case kBaseBlockRef:
        pblock = dynamic_cast<IParamBlock2*>(target);
        break;
    case kGIBlockRef:
        giBlock = dynamic_cast<IParamBlock2*>(target);
        break;
    default:
        if (i >= kSubMtlRef && i < kNumRefs) slotRefs[i - kSubMtlRef] = target;
        break;
    }
}

TSTR OUtilityMtl::SubAnimName(int i) { return TSTR(i >= 0 && i < kNumRefs ? kRefNames[i] : ""); }

// Takes a position, not a block id; GetParamBlockByID asks the blocks themselves for their ids.
IParamBlock2* OUtilityMtl::GetParamBlock(int i) { return i == 0 ? pblock : i == 1 ? giBlock : nullptr; }

IParamBlock2* OUtilityMtl::GetParamBlockByID(BlockID id) {
    for (IParamBlock2* b : {pblock, giBlock})
        if (b && b->ID() == id) return b;
    return nullptr;
}

RefResult OUtilityMtl::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    if (message == REFMSG_CHANGE) {
        // An empty validity marks the cached parameters as stale at every time, whichever
        // reference sent the change.
        ivalid = NEVER;
        if (pblock && hTarget == pblock)
            if (ParamBlockDesc2* d = pblock->GetDesc()) d->InvalidateUI(pblock->LastNotifyParamID());
    }
    return REF_SUCCEED;
}

// Sub-maps and sub-materials.

TSTR OUtilityMtl::GetSubTexmapSlotName(int i) {
    return TSTR(i >= 0 && i < kNumSubMaps ? kUtilitySlots[i].slotName : "(untitled)");
}

// The sub-map index is also the row in kUtilitySlots, so the eight maps must stay first there, in
// OUtilitySubMap order. Index 5 reads gi_gen_mult_map from the GI block.
Texmap* OUtilityMtl::GetSubTexmap(int i) {
    if (i < 0 || i >= kNumSubMaps) return nullptr;
    IParamBlock2* pb = BlockOf(kUtilitySlots[i].block);
    return pb ? pb->GetTexmap(kUtilitySlots[i].param, 0) : nullptr;
}

int OUtilityMtl::SubTexmapOn(int i) {
    if (i < 0 || i >= kNumSubMaps) return 0;
    IParamBlock2* pb = BlockOf(kUtilitySlots[i].block);
    return pb ? pb->GetInt(kUtilitySlots[i].on, 0) : 0;
}

void OUtilityMtl::SetSubTexmap(int i, Texmap* m) {
    if (i < 0 || i >= kNumSubMaps) return;
    // The map is written to its parameter, not to slotRefs; with no block, Store does nothing.
    Store(BlockOf(kUtilitySlots[i].block), kUtilitySlots[i].param, 0, m);
}

Mtl* OUtilityMtl::GetSubMtl(int i) {
    if (i < 0 || i >= kNumSubMtls) return nullptr;
    // The materials follow the eight maps: index 1 is row 8 + 1 = 9, the GI generate material.
    const OUtilitySlot& s = kUtilitySlots[kNumSubMaps + i];
    IParamBlock2* pb = BlockOf(s.block);
    return pb ? pb->GetMtl(s.param, 0) : nullptr;
}

void OUtilityMtl::SetSubMtl(int i, Mtl* m) {
    if (i < 0 || i >= kNumSubMtls) return;
    const OUtilitySlot& s = kUtilitySlots[kNumSubMaps + i];
    Store(BlockOf(s.block), s.param, 0, m);
}

// The host's queries.

Mtl* OUtilityMtl::ActiveSubMtl() {
    // Reads the block directly rather than params, so an answer to the host does not depend on an
    // earlier Update.
    if (!pblock) return nullptr;
    TimeValue t = Now();
    return pblock->GetInt(ou_sub_material_on, t) ? pblock->GetMtl(ou_sub_material, t) : nullptr;
}

// The caller works out its own answer before the call, so it is computed even when the
// sub-material's answer replaces it.
template <class R> R OUtilityMtl::FromSubMtl(R (Mtl::*query)(int, BOOL), R own, int mtlNum, BOOL backFace) {
    Mtl* sub = ActiveSubMtl();
    return sub ? (sub->*query)(mtlNum, backFace) : own;
}

template <class V> bool OUtilityMtl::ToSubMtl(void (Mtl::*set)(V, TimeValue), V v, TimeValue t) {
    Mtl* sub = ActiveSubMtl();
    // The value goes only to the sub-material; the result lets SetDiffuse fall back to this
    // material's colour, while the other setters drop the value when there is no sub-material.
    if (sub) (sub->*set)(v, t);
    return sub != nullptr;
}

Color OUtilityMtl::GetAmbient(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetAmbient, kBlack, mtlNum, backFace);
}

Color OUtilityMtl::GetDiffuse(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetDiffuse, pblock ? pblock->GetColor(ou_color, Now()) : kBlack, mtlNum,
                      backFace);
}

Color OUtilityMtl::GetSpecular(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetSpecular, kBlack, mtlNum, backFace);
}

float OUtilityMtl::GetShininess(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetShininess, 0.0f, mtlNum, backFace);
}

float OUtilityMtl::GetShinStr(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetShinStr, 0.0f, mtlNum, backFace);
}

// The mean of the transparency colour, at most 0.9.
float OUtilityMtl::GetXParency(int mtlNum, BOOL backFace) {
    float own = 0.0f;
    if (pblock) {
        Color t = pblock->GetColor(ou_trans_color, Now());
        // A colour of (0.6, 0.3, 0.0) gives 0.3; white gives 1.0 and is cut to 0.9.
        own = std::min((t.r + t.g + t.b) / 3.0f, 0.9f);
    }
    return FromSubMtl(&Mtl::GetXParency, own, mtlNum, backFace);
}

float OUtilityMtl::WireSize(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::WireSize, 0.0f, mtlNum, backFace);
}

BOOL OUtilityMtl::GetSelfIllumColorOn(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetSelfIllumColorOn, BOOL(FALSE), mtlNum, backFace);
}

float OUtilityMtl::GetSelfIllum(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetSelfIllum, 1.0f, mtlNum, backFace);
}

Color OUtilityMtl::GetSelfIllumColor(int mtlNum, BOOL backFace) {
    return FromSubMtl(&Mtl::GetSelfIllumColor, kBlack, mtlNum, backFace);
}

void OUtilityMtl::SetAmbient(Color c, TimeValue t) { ToSubMtl(&Mtl::SetAmbient, c, t); }

void OUtilityMtl::SetDiffuse(Color c, TimeValue t) {
    // The fallback writes ou_color, the same parameter GetDiffuse reads when no sub-material is
    // active.
    if (!ToSubMtl(&Mtl::SetDiffuse, c, t)) SetColor(c, t);
}

void OUtilityMtl::SetSpecular(Color c, TimeValue t) { ToSubMtl(&Mtl::SetSpecular, c, t); }

void OUtilityMtl::SetShininess(float v, TimeValue t) { ToSubMtl(&Mtl::SetShininess, v, t); }

float OUtilityMtl::EvalDisplacement(ShadeContext& sc) {
    // The own map takes precedence and is not added to the sub-material's displacement. A map
    // value of 0.5 at an amount of 40 percent gives 0.5 * 0.4 = 0.2. The values come from the
    // cache, so Update must have run.
    if (params.displaceActive) return params.displaceMap->EvalMono(sc) * params.displaceMapAmt;
    if (params.subMtlActive) return params.subMtl->EvalDisplacement(sc);
    return 0.0f;
}

Interval OUtilityMtl::DisplacementValidity(TimeValue t) {
    if (params.displaceActive) {
        // Starts unlimited and is narrowed by the map's Update to the time over which the map
        // holds.
        Interval v = FOREVER;
        params.displaceMap->Update(t, v);
        return v;
    }
    if (params.subMtlActive) return params.subMtl->DisplacementValidity(t);
    return FOREVER;
}

ParamDlg* OUtilityMtl::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    ClassDesc2* desc = GetOUtilityMtlDesc();
    IAutoMParamDlg* dlg = desc->CreateParamDlgs(hwMtlEdit, imp, this);
    AddMeditAbout(imp, desc);
    desc->RestoreRolloutState();
    return dlg;
}

// The hook and its lighting client.

void OUtilityMtl::FetchLumaClient() {
    OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
    OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr;
    // Overwrites lumaClient without giving an old one back, so none may be held at this point. If
    // a link is missing, the pointer stays as it was.
    if (luma) lumaClient = luma->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
}

// Needs the hook the client was made through. The pointer is cleared even when no server can be
// reached, so a second call does nothing.
void OUtilityMtl::ReleaseLumaClient() {
    OstrelManagement* management = hook ? hook->GetManagement() : nullptr;
    OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr;
    if (luma && lumaClient) luma->ReleaseLumaClient(lumaClient);
    lumaClient = nullptr;
}

void OUtilityMtl::ResetHook() {
    if (hook) {
        ReleaseLumaClient();
        DeleteReference(kHookRef);
    }
    // The new hook must be in place before the fetch, which reaches the lighting server through
    // it.
    ReplaceReference(kHookRef, NewOstrelHook());
    FetchLumaClient();
}

void OUtilityMtl::Reset() {
    ivalid = NEVER;
    GetOUtilityMtlDesc()->Reset(this, TRUE, TRUE);
    // Reset also replaces the hook, so a client pointer taken from this material earlier no longer
    // holds afterwards.
    ResetHook();
}

// The constructor has already given the copy its own blocks, hook and client. The assignment
// copies only the MtlBase part, so the client, the photon shader and the render state are not
// shared.
RefTargetHandle OUtilityMtl::Clone(RemapDir& remap) {
    auto* m = new OUtilityMtl;
    *static_cast<MtlBase*>(m) = *this;
    // Starts after kHookRef so that the copy keeps its own hook. The shared remap lets a map
    // reached both through a block and through slotRefs end up as one clone.
    for (int i = kBaseBlockRef; i < kNumRefs; ++i)
        m->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    // The copy's cache does not reflect the references just replaced, so it has to be read again.
    m->ivalid = NEVER;
    BaseClone(this, m, remap);
    return m;
}
