// The chrome material object: references, sub-animatables, the slot table and sub-maps, the
// host's queries, Reset, Clone, construction and destruction.
#include "chromemtl.h"

#include "host/interface.h"
#include "materials/special/glass/shared/material_common.h"
#include "host/rendermaps.h"
#include "host/shadectx.h"
#include "resource.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace {

// Sub-anim names by reference; the decay curve's comes from the string table.
const char* const kRefNames[kNumRefs] = {
    "Ostrel Hook",
    "Base Param Block",
    "Ostrel Shader Base",
    "Filter Map",
    "Environment Map",
    "Gloss Map",
    "Bump Map",
    "Displace Map",
    "Highlight Param Block",
    "Specular Color Map",
    "Specular Level Map",
    "Specular Glossiness Map",
    nullptr,
};

// Blocks by index, with the reference each is.
const int kBlockRefs[kNumChromeBlocks] = {kChromeBlockRef, kBaseBlockRef, kHighlightBlockRef};

TimeValue Now() { return GetCOREInterface()->GetTime(); }

const Color kBlack(0.0f, 0.0f, 0.0f);

// Turns a reference number into an index of pblocks: 1 gives 0, 2 gives 1 and 8 gives 2. Anything
// else, the hook and the maps included, gives -1, and GetReference and SetReference then look
// further.
int BlockIndexOfRef(int ref) {
    for (int b = 0; b < kNumChromeBlocks; ++b)
        if (kBlockRefs[b] == ref) return b;
    return -1;
}

} // namespace

// clang-format off
const ChromeSlot kChromeSlots[kNumSubMaps] = {
    // block           map                  switch                  amount                  condition             amount  ref                  slot name
    {chrome_params,    filter_map,          filter_map_on,          filter_map_amt,         -1,                   true,  kFilterMapRef,       "Refl Filter"},
    {chrome_params,    environment_map,     environment_map_on,     environment_map_amt,    local_environment_on, false, kEnvironmentMapRef,  "Refl Env"},
    {chrome_params,    focus_map,           focus_map_on,           focus_map_amt,          -1,                   true,  kFocusMapRef,        "Refl Gloss"},
    {chrome_params,    bump_map,            bump_map_on,            bump_map_amt,           -1,                   true,  kBumpMapRef,         "Bump"},
    {chrome_params,    displace_map,        displace_map_on,        displace_map_amt,       -1,                   true,  kDisplaceMapRef,     "Displace"},
    {highlight_params, specular_color_map,  specular_color_map_on,  specular_color_map_amt, -1,                   true,  kSpecColorMapRef,    "Spec Color"},
    {highlight_params, spec_level_map,      spec_level_map_on,      spec_level_map_amt,     -1,                   true,  kSpecLevelMapRef,    "Spec Level"},
    {highlight_params, glossiness_map,      glossiness_map_on,      glossiness_map_amt,     -1,                   true,  kGlossinessMapRef,   "Spec Gloss"},
};
// clang-format on

const HighlightPlace kChromeHighlightPlace = {
    highlight_params,
    kHighlightBlockRef,
    {kSpecColorMapRef, kSpecLevelMapRef, kGlossinessMapRef},
    {sub_spec_color, sub_spec_level, sub_spec_gloss},
};

ChromeMtl::ChromeMtl() {
    // The blocks have to exist before Reset, which puts the defaults into them and renews the
    // hook.
    GetChromeMtlDesc()->MakeAutoParamBlocks(this);
    Reset();
}

// A material deleted through the host has given its clients back with its hook already; one
// deleted directly gives them back here.
ChromeMtl::~ChromeMtl() {
    // A render still open is closed first, while the hook, the clients and the photon shader are
    // still there.
    if (rendering) RenderEnd(0);
    ReleaseClients();
    // The hook goes after the clients, since they are given back through its servers. After
    // DeleteThis it is null already and this step is skipped.
    if (hook) DeleteReference(kHookRef);
    delete photonShader;
    photonShader = nullptr;
    FreeCubeMapRecords(reflectCubes);
}

void ChromeMtl::DeleteThis() {
    // Dropping the references while the object is still whole lets SetReference run for the hook
    // and release the clients; the destructor then finds none left to give back.
    DeleteAllRefsFromMe();
    delete this;
}

Class_ID ChromeMtl::ClassID() { return GetChromeMtlDesc()->ClassID(); }

SClass_ID ChromeMtl::SuperClassID() { return GetChromeMtlDesc()->SuperClassID(); }

void ChromeMtl::GetClassName(TSTR& s) { s = GetChromeMtlDesc()->ClassName(); }

// References.

RefTargetHandle ChromeMtl::GetReference(int i) {
    if (i == kHookRef) return hook;
    int b = BlockIndexOfRef(i);
    if (b >= 0) return pblocks[b];
    // mapRefs is indexed by the reference number itself, so its entries for the hook and the three
    // blocks stay unused. A number outside 0 to 12 gives null.
    return i > kHookRef && i < kNumRefs ? mapRefs[i] : nullptr;
}

void ChromeMtl::SetReference(int i, RefTargetHandle target) {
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
    // The curve is hidden before its entry is overwritten, because DecayCurve reads that same
    // entry and would find null afterwards.
    if (!target && i == kDecayCurveRef)
        if (ICurveCtl* curve = DecayCurve()) ORGBCurveCtl(curve).Hide();
    mapRefs[i] = target;
}

TSTR ChromeMtl::SubAnimName(int i) {
    if (i < 0 || i >= kNumRefs) return TSTR("");
    // Only the last name in the table is null, so index 12 alone falls through to the string
    // table; a string missing there gives an empty name.
    if (kRefNames[i]) return TSTR(kRefNames[i]);
    const char* s = GetString(IDS_DECAY_CURVE);
    return TSTR(s ? s : "");
}

IParamBlock2* ChromeMtl::GetParamBlock(int i) {
    return i >= 0 && i < kNumChromeBlocks ? pblocks[i] : nullptr;
}

IParamBlock2* ChromeMtl::GetParamBlockByID(BlockID id) {
    for (IParamBlock2* b : pblocks)
        if (b && USHORT(b->ID()) == USHORT(id)) return b;
    return nullptr;
}

// Only the chrome block's rollout is refreshed from here; the others refresh themselves.
RefResult ChromeMtl::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    if (message != REFMSG_CHANGE) return REF_SUCCEED;
    ivalid = NEVER;
    IParamBlock2* pb = pblocks[chrome_params];
    // Only the control of the parameter that changed last is redrawn, while the cache is marked
    // stale whichever reference sent the message.
    if (pb && hTarget == pb)
        if (ParamBlockDesc2* d = pb->GetDesc()) d->InvalidateUI(pb->LastNotifyParamID());
    return REF_SUCCEED;
}

// Sub-maps.

TSTR ChromeMtl::GetSubTexmapSlotName(int i) {
    return TSTR(i >= 0 && i < kNumSubMaps ? kChromeSlots[i].slotName : "(untitled)");
}

Texmap* ChromeMtl::GetSubTexmap(int i) {
    if (i < 0 || i >= kNumSubMaps) return nullptr;
    // The slot table picks the block: sub-map 3 reads bump_map from the chrome block, sub-map 6
    // reads spec_level_map from the highlight block.
    IParamBlock2* pb = Block(kChromeSlots[i].block);
    return pb ? pb->GetTexmap(kChromeSlots[i].map, 0) : nullptr;
}

void ChromeMtl::SetSubTexmap(int i, Texmap* m) {
    if (i < 0 || i >= kNumSubMaps) return;
    // The map is set through its block parameter and not in mapRefs directly. The chrome block's
    // map parameters are P_OWNERS_REF, so the block hands the map on to the material's own
    // reference.
    if (IParamBlock2* pb = Block(kChromeSlots[i].block)) pb->SetValue(kChromeSlots[i].map, 0, m);
    ivalid = NEVER;
}

int ChromeMtl::SubTexmapOn(int i) {
    if (i < 0 || i >= kNumSubMaps) return 0;
    IParamBlock2* pb = Block(kChromeSlots[i].block);
    // Reports the switch alone: a slot with no map, or with an amount of 0, still counts as on.
    return pb ? pb->GetInt(kChromeSlots[i].on, 0) : 0;
}

// The host's queries.

Color ChromeMtl::GetAmbient(int, BOOL) { return kBlack; }

// The material has no diffuse parameter, so the filter colour answers for it; SetDiffuse writes
// the same parameter.
Color ChromeMtl::GetDiffuse(int, BOOL) {
    IParamBlock2* pb = Block(chrome_params);
    return pb ? pb->GetColor(filter_color, Now()) : kBlack;
}

Color ChromeMtl::GetSpecular(int, BOOL) { return HighlightSpecular(Block(highlight_params), Now()); }

float ChromeMtl::GetShininess(int, BOOL) {
    return HighlightFraction(Block(highlight_params), glossiness_amt, Now());
}

float ChromeMtl::GetShinStr(int, BOOL) {
    return HighlightFraction(Block(highlight_params), spec_level_amt, Now());
}

Color ChromeMtl::GetSelfIllumColor(int, BOOL) { return kBlack; }

void ChromeMtl::SetDiffuse(Color c, TimeValue t) {
    if (IParamBlock2* pb = Block(chrome_params)) pb->SetValue(filter_color, t, c);
}

float ChromeMtl::EvalDisplacement(ShadeContext& sc) {
    // Reads the cached map and not the block, so the answer follows the last Update.
    return CachedDisplacement(params.maps[sub_displace], sc);
}

Interval ChromeMtl::DisplacementValidity(TimeValue t) {
    return CachedDisplacementValidity(params.maps[sub_displace], t);
}

// Cubes are built only for the material editor, where the host's renderers show them.
int ChromeMtl::BuildMaps(TimeValue t, RenderMapsContext& rmc) {
    RenderGlobalContext* g = rmc.GetGlobalContext();
    if (!g || !g->inMtlEdit) return 1;
    return RenderCubeFaces(t, rmc, reflectCubes, 0, *this);
}

void ChromeMtl::SetCubeMapRecord(CubeMapRecord* record, int kind) {
    if (kind == 0) reflectCubes = record;
}

ParamDlg* ChromeMtl::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    ClassDesc2* desc = GetChromeMtlDesc();
    IAutoMParamDlg* dlg = desc->CreateParamDlgs(hwMtlEdit, imp, this);
    AddMeditAbout(imp, desc);
    if (dlg) dlg->SetThing(this);
    desc->RestoreRolloutState();
    return dlg;
}

// Life cycle.

void ChromeMtl::InitExcludeList() {
    const char* include = GetString(IDS_INCLUDE);
    const char* exclude = GetString(IDS_EXCLUDE);
    reflectList.Init(IDC_EXCLUDE, IDC_EXCLUDE_INDICATOR, 1, nullptr, CStr(""), CStr(include ? include : ""),
                     CStr(exclude ? exclude : ""));
}

void ChromeMtl::Reset() {
    ivalid = NEVER;
    GetChromeMtlDesc()->Reset(this, TRUE, TRUE);
    // The descriptor's Reset covers block parameters; the curve is a reference apart and is
    // dropped here, with SetReference hiding it on the way out.
    ReplaceReference(kDecayCurveRef, nullptr);
    RenewHook();
    delete photonShader;
    photonShader = nullptr;
    InitExcludeList();
    // Comes last so that an open rollout shows the defaults just set.
    RefreshChromeRollout(this, Now());
}

RefTargetHandle ChromeMtl::Clone(RemapDir& remap) {
    auto* m = new ChromeMtl;
    *static_cast<MtlBase*>(m) = *this;
    // Starts at 1 to leave out the hook: the copy keeps the one its constructor made, with clients
    // of its own. The default blocks from that constructor are replaced by clones, and going
    // through remap keeps an object that is shared in the source shared in the copy.
    for (int i = kChromeBlockRef; i < kNumRefs; ++i)
        m->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    m->reflectList = reflectList;
    // The cached parameters are not copied, so the copy has to fill its own before it is shaded.
    m->ivalid = NEVER;
    BaseClone(this, m, remap);
    return m;
}
