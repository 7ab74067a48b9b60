// The glass material object: references, sub-animatables, the slot table and sub-maps, the host's
// queries, Reset, Clone, construction and destruction.
#include "glassmtl.h"
#include "glassmtl_dlg.h"

#include <algorithm>
#include "host/interface.h"
#include "materials/special/glass/shared/material_common.h"
#include "resource.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace {

// Sub-anim names by reference; the two curves' come from the string table.
const char* const kRefNames[kNumRefs] = {
    "ostrel_hook",
    "shd_base_pblock",
    "refraction_pblock",
    "reflection_pblock",
    "miscellaneous_pblock",
    "refr_filter_map",
    "refr_env_map",
    "refr_ior_map",
    "refr_focus_map",
    "refr_absorption_map",
    "refl_filter_map",
    "refl_env_map",
    "refl_ior_map",
    "refl_focus_map",
    "bump_map",
    "displace_map",
    "Highlight Param Block",
    "Specular Color Map",
    "Specular Level Map",
    "Specular Glossiness Map",
    nullptr,
    nullptr,
};
// Indexed by the distance from kAbsorptivityCurveRef, so the two curve references must stay
// adjacent and in this order. For kDecayCurveRef the index is 1, which is IDS_DECAY_CURVE.
const int kCurveNames[] = {IDS_ABSORPTIVITY_CURVE, IDS_DECAY_CURVE};

// Blocks by index, with the reference each is.
const int kBlockRefs[kNumGlassBlocks] = {kBaseBlockRef, kRefractionBlockRef, kReflectionBlockRef,
                                         kMiscBlockRef, kHighlightBlockRef};

TimeValue Now() { return GetCOREInterface()->GetTime(); }

const Color kBlack(0.0f, 0.0f, 0.0f);

// Finds the block by search because the highlight block's reference does not follow the other
// four: it comes after the bump and displacement maps, yet is index 4 here. A reference that is no
// block gives -1.
int BlockIndexOfRef(int ref) {
    for (int b = 0; b < kNumGlassBlocks; ++b)
        if (kBlockRefs[b] == ref) return b;
    return -1;
}

} // namespace

// clang-format off
const GlassSlot kGlassSlots[kNumSubMaps] = {
    // block                 map                   switch                   amount                    condition            amount  ref                    slot name
    {refraction_params,    refr_filter_map,      refr_filter_map_on,      refr_filter_map_amt,      -1,                  true,  kRefrFilterMapRef,     "Refr Filter"},
    {refraction_params,    refr_env_map,         refr_env_map_on,         refr_env_map_amt,         refr_env_on,         false, kRefrEnvMapRef,        "Refr Env"},
    {refraction_params,    refr_ior_map,         refr_ior_map_on,         refr_ior_map_amt,         -1,                  true,  kRefrIORMapRef,        "Refr IOR"},
    {refraction_params,    refr_focus_map,       refr_focus_map_on,       refr_focus_map_amt,       -1,                  true,  kRefrFocusMapRef,      "Refr Gloss"},
    {refraction_params,    refr_absorption_map,  refr_absorption_map_on,  refr_absorption_map_amt,  refr_absorption_on,  true,  kRefrAbsorptionMapRef, "Refr Absorb"},
    {reflection_params,    refl_filter_map,      refl_filter_map_on,      refl_filter_map_amt,      -1,                  true,  kReflFilterMapRef,     "Refl Filter"},
    {reflection_params,    refl_env_map,         refl_env_map_on,         refl_env_map_amt,         refl_env_on,         false, kReflEnvMapRef,        "Refl Env"},
    {reflection_params,    refl_ior_map,         refl_ior_map_on,         refl_ior_map_amt,         -1,                  true,  kReflIORMapRef,        "Refl IOR"},
    {reflection_params,    refl_focus_map,       refl_focus_map_on,       refl_focus_map_amt,       -1,                  true,  kReflFocusMapRef,      "Refl Gloss"},
    {miscellaneous_params, bump_map,             bump_map_on,             bump_map_amt,             -1,                  true,  kBumpMapRef,           "Bump"},
    {miscellaneous_params, displace_map,         displace_map_on,         displace_map_amt,         -1,                  true,  kDisplaceMapRef,       "Displace"},
    {highlight_params,     specular_color_map,   specular_color_map_on,   specular_color_map_amt,   -1,                  true,  kSpecColorMapRef,      "Spec Color"},
    {highlight_params,     spec_level_map,       spec_level_map_on,       spec_level_map_amt,       -1,                  true,  kSpecLevelMapRef,      "Spec Level"},
    {highlight_params,     glossiness_map,       glossiness_map_on,       glossiness_map_amt,       -1,                  true,  kGlossinessMapRef,     "Spec Gloss"},
};
// clang-format on

const HighlightPlace kGlassHighlightPlace = {
    highlight_params,
    kHighlightBlockRef,
    {kSpecColorMapRef, kSpecLevelMapRef, kGlossinessMapRef},
    {sub_spec_color, sub_spec_level, sub_spec_gloss},
};

GlassMtl::GlassMtl() {
    SetMtlFlag(kGlassMtlFlag);
    // The blocks must exist before Reset, which puts the defaults in them. Reset also makes the
    // hook and sets up the exclude lists, so a new material and a reset one start alike.
    GetGlassMtlDesc()->MakeAutoParamBlocks(this);
    Reset();
}

// A material deleted through the host has given its clients back with its hook already; one
// deleted directly gives them back here.
GlassMtl::~GlassMtl() {
    // The render is closed while the clients still exist, and the clients go back before the hook
    // is dropped, because the hook is the way to their servers.
    if (rendering) RenderEnd(0);
    ReleaseClients();
    if (hook) DeleteReference(kHookRef);
    delete photonShader;
    photonShader = nullptr;
    for (CubeMapRecord*& head : cubeRecords)
        FreeCubeMapRecords(head);
}

void GlassMtl::DeleteThis() {
    // The references go first, while the object is still whole: each one dropped passes through
    // SetReference with null, which returns the clients and hides the curve windows.
    DeleteAllRefsFromMe();
    delete this;
}

Class_ID GlassMtl::ClassID() { return GetGlassMtlDesc()->ClassID(); }

SClass_ID GlassMtl::SuperClassID() { return GetGlassMtlDesc()->SuperClassID(); }

void GlassMtl::GetClassName(TSTR& s) { s = GetGlassMtlDesc()->ClassName(); }

// References.

RefTargetHandle GlassMtl::GetReference(int i) {
    // mapRefs is indexed by the reference number itself, so the places of the hook and the blocks
    // in it are not used. A number out of range gives null.
    if (i == kHookRef) return hook;
    int b = BlockIndexOfRef(i);
    if (b >= 0) return pblocks[b];
    return i > kHookRef && i < kNumRefs ? mapRefs[i] : nullptr;
}

void GlassMtl::SetReference(int i, RefTargetHandle target) {
    // Whatever reference changes, the cached parameters may rest on it, so the next Update has to
    // read them again.
    ivalid = NEVER;
    if (i == kHookRef) {
        // The clients were made through the hook that goes: they go back to its servers now,
        // while it still answers.
        if (!target) ReleaseClients();
        hook = dynamic_cast<OstrelHook*>(target);
        return;
    }
    int b = BlockIndexOfRef(i);
    if (b >= 0) {
        pblocks[b] = dynamic_cast<IParamBlock2*>(target);
        return;
    }
    if (i <= kHookRef || i >= kNumRefs) return;
    // A curve's window is hidden before the pointer to it is overwritten, as this object could not
    // reach it afterwards. The hiding is for removal only, not for replacement by another curve.
    if (!target && (i == kAbsorptivityCurveRef || i == kDecayCurveRef))
        if (auto* curve = dynamic_cast<ICurveCtl*>(mapRefs[i])) ORGBCurveCtl(curve).Hide();
    mapRefs[i] = target;
}

TSTR GlassMtl::SubAnimName(int i) {
    if (i < 0 || i >= kNumRefs) return TSTR("");
    if (kRefNames[i]) return TSTR(kRefNames[i]);
    const char* s = GetString(kCurveNames[i - kAbsorptivityCurveRef]);
    return TSTR(s ? s : "");
}

IParamBlock2* GlassMtl::GetParamBlock(int i) { return i >= 0 && i < kNumGlassBlocks ? pblocks[i] : nullptr; }

IParamBlock2* GlassMtl::GetParamBlockByID(BlockID id) {
    for (IParamBlock2* b : pblocks)
        if (b && USHORT(b->ID()) == USHORT(id)) return b;
    return nullptr;
}

RefResult GlassMtl::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    if (message != REFMSG_CHANGE) return REF_SUCCEED;
    ivalid = NEVER;
    // The highlight block's rollout is refreshed by its accessor and procedure instead.
    for (int b = 0; b < kNumGlassBlocks; ++b) {
        IParamBlock2* pb = pblocks[b];
        // The loop index is compared with a block id, which works only while highlight_params
        // equals the highlight block's place in kBlockRefs, index 4.
        if (b == highlight_params || !pb || hTarget != pb) continue;
        if (ParamBlockDesc2* d = pb->GetDesc()) d->InvalidateUI(pb->LastNotifyParamID());
    }
    return REF_SUCCEED;
}

// Sub-maps.

TSTR GlassMtl::GetSubTexmapSlotName(int i) {
    return TSTR(i >= 0 && i < kNumSubMaps ? kGlassSlots[i].slotName : "(untitled)");
}

Texmap* GlassMtl::GetSubTexmap(int i) {
    if (i < 0 || i >= kNumSubMaps) return nullptr;
    // Bump and displacement are read from their references, the other slots from their block at
    // time 0, so these two can be had even when the miscellaneous block is missing.
    if (i == sub_bump || i == sub_displace) return dynamic_cast<Texmap*>(mapRefs[kGlassSlots[i].ref]);
    IParamBlock2* pb = Block(kGlassSlots[i].block);
    return pb ? pb->GetTexmap(kGlassSlots[i].map, 0) : nullptr;
}

void GlassMtl::SetSubTexmap(int i, Texmap* m) {
    if (i < 0 || i >= kNumSubMaps) return;
    if (IParamBlock2* pb = Block(kGlassSlots[i].block)) pb->SetValue(kGlassSlots[i].map, 0, m);
    ivalid = NEVER;
}

int GlassMtl::SubTexmapOn(int i) {
    if (i < 0 || i >= kNumSubMaps) return 0;
    IParamBlock2* pb = Block(kGlassSlots[i].block);
    // This is the slot's own switch alone; the slot's condition, such as refr_env_on for the
    // refraction environment map, is not asked.
    return pb ? pb->GetInt(kGlassSlots[i].on, 0) : 0;
}

// The host's queries.

Color GlassMtl::GetAmbient(int, BOOL) { return kBlack; }

Color GlassMtl::GetDiffuse(int, BOOL) {
    // The refraction filter colour is what the host gets as the diffuse colour. SetDiffuse writes
    // the same parameter, so a colour set by the host is the one read back here.
    IParamBlock2* pb = Block(refraction_params);
    return pb ? pb->GetColor(refr_filter_color, Now()) : kBlack;
}

Color GlassMtl::GetSpecular(int, BOOL) { return HighlightSpecular(Block(highlight_params), Now()); }

float GlassMtl::GetShininess(int, BOOL) { return HighlightFraction(Block(highlight_params), glossiness_amt, Now()); }

float GlassMtl::GetShinStr(int, BOOL) { return HighlightFraction(Block(highlight_params), spec_level_amt, Now()); }

// The mean of the filter colour at time 0, at most 0.9.
float GlassMtl::GetXParency(int, BOOL) {
    // A filter of (0.6, 0.3, 0.3) gives 0.4; pure white has a mean of 1 and is held at 0.9.
    // Without the block the answer is 0, an opaque material.
    IParamBlock2* pb = Block(refraction_params);
    if (!pb) return 0.0f;
    Color f = pb->GetColor(refr_filter_color, 0);
    return std::min((f.r + f.g + f.b) / 3.0f, 0.9f);
}

Color GlassMtl::GetSelfIllumColor(int, BOOL) { return kBlack; }

void GlassMtl::SetDiffuse(Color c, TimeValue t) {
    if (IParamBlock2* pb = Block(refraction_params)) pb->SetValue(refr_filter_color, t, c);
}

// Displacement works from the cached map, so it follows the last time the cache was read and not
// the block at this moment.
float GlassMtl::EvalDisplacement(ShadeContext& sc) { return CachedDisplacement(params.maps[sub_displace], sc); }

Interval GlassMtl::DisplacementValidity(TimeValue t) { return CachedDisplacementValidity(params.maps[sub_displace], t); }

ParamDlg* GlassMtl::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    ClassDesc2* desc = GetGlassMtlDesc();
    IAutoMParamDlg* dlg = desc->CreateParamDlgs(hwMtlEdit, imp, this);
    AddMeditAbout(imp, desc);
    // SetThing ties the new rollouts to this material; their open or closed state is restored
    // last, once they exist.
    if (dlg) dlg->SetThing(this);
    desc->RestoreRolloutState();
    return dlg;
}

// Life cycle.

void GlassMtl::InitExcludeLists() {
    const char* include = GetString(IDS_INCLUDE);
    CStr includeText(include ? include : "");
    const char* exclude = GetString(IDS_EXCLUDE);
    CStr excludeText(exclude ? exclude : "");
    // Each list gets the address of the other and the other's name, which links the two within one
    // material. The addresses are those of members, so this must be run on each object for itself.
    reflectList.Init(IDC_REFL_EXCLUDE, IDC_REFL_EXCLUDE_INDICATOR, 1, &refractList, CStr("Refract"),
                     includeText, excludeText);
    refractList.Init(IDC_REFR_EXCLUDE, IDC_REFR_EXCLUDE_INDICATOR, 1, &reflectList, CStr("Reflect"),
                     includeText, excludeText);
}

void GlassMtl::Reset() {
    ivalid = NEVER;
    GetGlassMtlDesc()->Reset(this, TRUE, TRUE);
    RenewHook();
    // The shader belongs to the state before the reset, so it goes too; the null keeps the
    // destructor from deleting it a second time.
    delete photonShader;
    photonShader = nullptr;
    InitExcludeLists();
    ReplaceReference(kAbsorptivityCurveRef, nullptr);
    ReplaceReference(kDecayCurveRef, nullptr);
    RefreshOpenRollouts();
}

// The refraction and reflection rollouts show a reset material's settings.
void GlassMtl::RefreshOpenRollouts() {
    const TimeValue t = GetCOREInterface()->GetTime();
    // Yields a map only when the block has one and its window exists, so a closed rollout is
    // skipped.
    auto open = [](IParamBlock2* pb) {
        IParamMap2* map = pb ? pb->GetMap() : nullptr;
        return map && map->GetHWnd() ? map : nullptr;
    };
    if (IParamMap2* map = open(Block(refraction_params)))
        if (auto* proc = dynamic_cast<RefractParamsDlgProc*>(map->GetUserDlgProc()))
            proc->UpdateRefractionRollout(map->GetHWnd(), map, t);
    if (IParamMap2* map = open(Block(reflection_params)))
        if (auto* proc = dynamic_cast<ReflectParamsDlgProc*>(map->GetUserDlgProc()))
            proc->UpdateReflectionRollout(map->GetHWnd(), map, t);
}

RefTargetHandle GlassMtl::Clone(RemapDir& remap) {
    auto* m = new GlassMtl;
    *static_cast<MtlBase*>(m) = *this;
    // The loop starts after kHookRef: the copy keeps the hook its constructor made, so the two
    // materials do not share one. The blocks the constructor made are replaced by clones of this
    // material's.
    for (int i = kBaseBlockRef; i < kNumRefs; ++i)
        m->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    m->reflectList = reflectList;
    m->refractList = refractList;
    // The cached parameters are not copied; with the cache marked stale, the copy's first Update
    // fills them from the cloned blocks.
    m->ivalid = NEVER;
    BaseClone(this, m, remap);
    return m;
}
