// The advanced material object: references, sub-animatables, sub-maps, the host's queries, the
// IOShaderBaseMtl answers and the members other parts of the material call.
#include "ostrelmtl.h"

#include <iterator>
#include "host/interface.h"
#include "materials/basic/shared/cubemap.h"
#include "resource.h"
#include "support/module.h"
#include "support/shadermtl_eval.h"

namespace {

// Keeps the material's references and sub-map indexes consistent for the host and answers colour
// and shading queries from them. References enter through SetReference, which checks the type of
// each target, stores null for a wrong one and gives the shaders, the manager and the reflection
// and refraction generators their link back to the material. Locate turns a flat sub-texmap index
// into an owner and a local index for the sub-map accessors, so NumSubTexmaps has to add up the
// same ranges. The getters read the parameter blocks directly, while the Eval methods use members
// prepared earlier, so the values must be prepared before shading starts.
TSTR Text(int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}

// A sub-animatable: its reference, the base-shader requirement bit it needs (0: always there)
// and its name (0: the shader's class name).
struct SubAnimRow {
    int ref;
    ULONG needs;
    int name;
};
// Row order is the sub-animatable number the host sees. It parts from the reference number after
// row 8: row 9 is the hook, reference 11, and row 16 is the extra light map, reference 18.
// SubNumToRefNum and SubAnimName both index this table.
const SubAnimRow kSubAnims[] = {
    {kBaseBlockRef, 0, IDS_SUB_BASE_PARAMS},
    {kBaseShaderRef, 0, 0},
    {kCsMapRef, 0, IDS_CS_MAP},
    {kOsMapRef, 0, IDS_OS_MAP},
    {kBumpMapRef, 0, IDS_BUMP_MAP},
    {kDispMapRef, 0, IDS_SUB_DISP_MAP},
    {kHighlightBlockRef, 0, IDS_SUB_HIGHLIGHT_COMP},
    {kHighlightShaderRef, 0, 0},
    {kTexmapMgrRef, 0, IDS_SUB_TEXMAPMGR},
    {kHookRef, 0, IDS_SUB_HOOK},
    {kDiffusionMapRef, 0, IDS_LD_MAP},
    {kEnvMapRef, 0, IDS_ENV_MAP},
    {kReflectGenRef, OSHADER_REQ_REFLECT_GEN, IDS_REFLECT_PARAMS},
    {kRefractGenRef, OSHADER_REQ_REFRACT_GEN, IDS_REFRACT_PARAMS},
    {kXYZGenRef, OSHADER_REQ_3D_MAPPING, IDS_SUB_3D_MAPPING},
    {kUVGenRef, OSHADER_REQ_2D_MAPPING, IDS_SUB_2D_MAPPING},
    {kExtraLightMapRef, 0, IDS_XTRA_LIGHT_MAP},
};
constexpr int kNumSubAnims = int(std::size(kSubAnims));
static_assert(kNumSubAnims == kNumRefs - 2, "every reference but 9 and 10 is a sub-animatable");

TSTR ShaderName(OMaxShaderBase* s) {
    TSTR name;
    if (s) s->GetClassName(name);
    return name;
}

// The host's colour queries carry no time, so they are answered for its current time.
TimeValue Now() { return GetCOREInterface()->GetTime(); }

// The target when it is the material's block of that id (a scene may hold any object there).
IParamBlock2* OwnBlock(RefTargetHandle target, BlockID id) {
    auto* pb = dynamic_cast<IParamBlock2*>(target);
    // Comparing descriptors rather than ids turns away a block of another class that happens to
    // have the same id. A null target fails the cast and gives nullptr as well.
    return pb && pb->GetDesc() == GetOstrelMtlDesc()->GetParamBlockDescByID(id) ? pb : nullptr;
}

} // namespace

// Entry n must describe OwnMap value n, because Locate passes an own-map index through unchanged
// and the accessors use it here directly: index 4 is map_diffusion, reference 12.
const OwnMapSlot kOwnMapSlots[kNumOwnMaps] = {
    {kCsMapRef, omtl_Cs_map, omtl_Cs_map_on, IDS_CS_COLOR},
    {kOsMapRef, omtl_Os_map, omtl_Os_map_on, IDS_OS_COLOR},
    {kBumpMapRef, omtl_bump_map, omtl_bump_map_on, IDS_SLOT_BUMP},
    {kDispMapRef, omtl_disp_map, omtl_disp_map_on, IDS_SLOT_DISP},
    {kDiffusionMapRef, omtl_Ld_map, omtl_Ld_map_on, IDS_SLOT_DIFFUSION},
    {kEnvMapRef, omtl_env_map, omtl_env_map_on, IDS_SLOT_ENV},
    {kExtraLightMapRef, omtl_xtra_light_map, omtl_xtra_light_map_on, IDS_SLOT_EXTRA_LIGHT},
};

const OwnMapSlot* FindOwnMapSlot(ParamID id) {
    for (const OwnMapSlot& s : kOwnMapSlots)
        if (s.map == id) return &s;
    return nullptr;
}

Class_ID GetOstrelMtlClassID() { return OSTRELMTL_CLASS_ID; }

OstrelMtl::OstrelMtl() {
    // The blocks come before the sub-objects, since parameter writes go through pblock and are
    // dropped while it is null.
    GetOstrelMtlDesc()->MakeAutoParamBlocks(this);
    SetDefaultSubObjects();
}

// A material deleted during a render takes its photon shader along, and the host must not call
// it for the frames still to come. The packet tables go with their members.
OstrelMtl::~OstrelMtl() {
    UnregisterFrameNotifications();
    DeletePhotonShader();
    delete cubeMap;
    cubeMap = nullptr;
    if (paramDlg) paramDlg->DeleteThis();
    paramDlg = nullptr;
    // The hook is left out because it goes last, after its clients have been released. The other
    // sixteen slots that SetReference can fill are all listed, so a new reference needs an entry
    // here too.
    static const int kDropped[] = {kBaseBlockRef,     kBaseShaderRef,     kCsMapRef,           kOsMapRef,
                                   kExtraLightMapRef, kDiffusionMapRef,   kEnvMapRef,          kBumpMapRef,
                                   kDispMapRef,       kHighlightBlockRef, kHighlightShaderRef, kTexmapMgrRef,
                                   kReflectGenRef,    kRefractGenRef,     kXYZGenRef,          kUVGenRef};
    for (int i : kDropped)
        if (GetReference(i)) ReplaceReference(i, nullptr);
    if (hook) {
        ReleaseClients();
        ReplaceReference(kHookRef, nullptr);
    }
}

void OstrelMtl::GetClassName(TSTR& s) { s = Text(IDS_OSTRELMTL_NAME); }

void OstrelMtl::DeleteThis() {
    // References are dropped while the object is still whole. The destructor tests each slot
    // before replacing it, so slots emptied here are skipped there.
    DeleteAllRefs();
    delete this;
}

// Sub-animatables.

int OstrelMtl::SubNumToRefNum(int subNum) {
    if (subNum < 0 || subNum >= kNumSubAnims) return subNum;
    const SubAnimRow& row = kSubAnims[subNum];
    // A generator the base shader does not ask for may still be referenced, but it is hidden from
    // the host: the answer is -1, for which GetReference gives nullptr, and so does SubAnim. The
    // shader's word is asked live, so a change counts before the next Update.
    if (row.needs && !(BaseShaderWord() & row.needs)) return -1;
    return row.ref;
}

TSTR OstrelMtl::SubAnimName(int i) {
    if (i < 0 || i >= kNumSubAnims) return TSTR();
    // Both shader rows carry name 0, so they must be caught before the string lookup. An empty
    // slot gives an empty name.
    if (kSubAnims[i].ref == kBaseShaderRef) return ShaderName(baseShader);
    if (kSubAnims[i].ref == kHighlightShaderRef) return ShaderName(highlightShader);
    return Text(kSubAnims[i].name);
}

IParamBlock2* OstrelMtl::GetParamBlock(int i) { return i == 0 ? pblock : i == 1 ? highlightBlock : nullptr; }

IParamBlock2* OstrelMtl::GetParamBlockByID(BlockID id) {
    for (int i = 0; i < NumParamBlocks(); ++i)
        if (IParamBlock2* b = GetParamBlock(i); b && b->ID() == id) return b;
    return nullptr;
}

// References.

RefTargetHandle OstrelMtl::GetReference(int i) {
    switch (i) {
    case kBaseBlockRef:
        return pblock;
    case kBaseShaderRef:
        return baseShader;
    case kCsMapRef:
        return csMap;
    case kOsMapRef:
        return osMap;
    case kBumpMapRef:
        return bumpMap;
    case kDispMapRef:
        return dispMap;
    case kHighlightBlockRef:
        return highlightBlock;
    case kHighlightShaderRef:
        return highlightShader;
    case kTexmapMgrRef:
        return texmapMgr;
    case kHookRef:
        return hook;
    case kDiffusionMapRef:
        return diffusionMap;
    case kEnvMapRef:
        return envMap;
    case kReflectGenRef:
        return reflectGen;
    case kRefractGenRef:
        return refractGen;
    case kXYZGenRef:
        return xyzGen;
    case kUVGenRef:
        return uvGen;
    case kExtraLightMapRef:
        return extraLightMap;
    default:
        return nullptr;
    }
}

void OstrelMtl::SetReference(int i, RefTargetHandle target) {
    switch (i) {
    case kBaseBlockRef:
        // Only a material being taken apart lets go of its block: its editor goes first, while
        // the objects whose rollups it embeds still live.
        if (!target && paramDlg) {
            OstrelMtlEditor* editor = paramDlg;
            // Cleared before DeleteThis, so that a call back into the material while the editor
            // closes finds no editor to refresh or delete again.
            paramDlg = nullptr;
            editor->DeleteThis();
        }
        // A foreign block is stored as null, which the Base readers and SetBase allow for: reads
        // then give zeros and writes do nothing.
        pblock = OwnBlock(target, omtl_base_params);
        break;
    case kBaseShaderRef:
    case kHighlightShaderRef: {
        auto* s = dynamic_cast<OMaxShaderBase*>(target);
        (i == kBaseShaderRef ? baseShader : highlightShader) = s;
        // Both shader slots pass through here, so a shader learns which material it belongs to at
        // the moment it is assigned. Clearing a slot has no shader to tell.
        if (s) s->SetMtl(this);
        break;
    }
    case kCsMapRef:
        csMap = dynamic_cast<Texmap*>(target);
        break;
    case kOsMapRef:
        osMap = dynamic_cast<Texmap*>(target);
        break;
    case kBumpMapRef:
        bumpMap = dynamic_cast<Texmap*>(target);
        break;
    case kDispMapRef:
        dispMap = dynamic_cast<Texmap*>(target);
        break;
    case kHighlightBlockRef:
        highlightBlock = OwnBlock(target, omtl_highlite_params);
        break;
    case kTexmapMgrRef:
        texmapMgr = dynamic_cast<TexmapMgr*>(target);
        // The manager needs its way back to the material, as do the reflection and refraction
        // generators below. The host's mapping generators are only stored.
        if (texmapMgr) texmapMgr->owner = this;
        break;
    case kHookRef: {
        // Clients made through a hook go back to their servers with it, all three, before the
        // hook is gone; the next Update makes new ones once there is a hook again.
        auto* next = dynamic_cast<OstrelHook*>(target);
        if (!next) ReleaseClients();
        hook = next;
        break;
    }
    case kDiffusionMapRef:
        diffusionMap = dynamic_cast<Texmap*>(target);
        break;
    case kEnvMapRef:
        envMap = dynamic_cast<Texmap*>(target);
        break;
    case kReflectGenRef:
        reflectGen = dynamic_cast<ReflectGen*>(target);
        if (reflectGen) reflectGen->owner = this;
        break;
    case kRefractGenRef:
        refractGen = dynamic_cast<RefractGen*>(target);
        if (refractGen) refractGen->owner = this;
        break;
    case kXYZGenRef:
        xyzGen = dynamic_cast<XYZGen*>(target);
        break;
    case kUVGenRef:
        uvGen = dynamic_cast<UVGen*>(target);
        break;
    case kExtraLightMapRef:
        extraLightMap = dynamic_cast<Texmap*>(target);
        break;
    default:
        break; // 9, 10 and anything past the table hold nothing
    }
}

// Sub-maps: the own maps, the manager's rows, the reflection generator's, the refraction
// generator's and the base shader's sub-texmaps. While the manager is missing its rows hold
// nothing; a missing generator or shader has a range of length 0.

namespace {

// A sub-texmap index resolved to the range it falls in and its position there, with the owner
// filled in only for Object. The default is None, so an index outside all ranges ends in the
// accessors' empty answers.
struct SubMapPlace {
    enum Kind { Own, ManagerRow, Object, None } kind = None;
    int index = 0;             // within its range
    MtlBase* object = nullptr; // for Object
};

// Takes off the length of one range after another until the index fits. With two reflection and
// three refraction maps, index 270 becomes 263 after the own maps, 7 after the manager's rows,
// then 5 and 2, which is the base shader's third map. Counts are asked on each call, so a later
// index changes its meaning when an object before it gains or loses maps.
SubMapPlace Locate(OstrelMtl& m, int i) {
    SubMapPlace p;
    if (i < 0) return p;
    if (i < kNumOwnMaps) return {SubMapPlace::Own, i, nullptr};
    i -= kNumOwnMaps;
    if (i < kManagerRows) return {SubMapPlace::ManagerRow, i, nullptr};
    i -= kManagerRows;
    // The casts give the three pointers one type for the list. Their order must agree with the sum
    // in PostMapUpdate and with the map bases in the header.
    for (MtlBase* object : {static_cast<MtlBase*>(m.reflectGen), static_cast<MtlBase*>(m.refractGen),
                            static_cast<MtlBase*>(m.baseShader)}) {
        int n = object ? object->NumSubTexmaps() : 0;
        if (i < n) return {SubMapPlace::Object, i, object};
        i -= n;
    }
    return p;
}

} // namespace

// The manager's 256 rows count even while it is missing, so the total is never below 263 and the
// indexes behind the rows do not move when the manager comes or goes.
int OstrelMtl::NumSubTexmaps() {
    return kNumOwnMaps + kManagerRows + MapCount(reflectGen) + MapCount(refractGen) + MapCount(baseShader);
}

Texmap* OstrelMtl::GetSubTexmap(int i) {
    SubMapPlace p = Locate(*this, i);
    switch (p.kind) {
    case SubMapPlace::Own:
        return dynamic_cast<Texmap*>(GetReference(kOwnMapSlots[p.index].ref));
    case SubMapPlace::ManagerRow:
        return texmapMgr ? texmapMgr->GetTexmap(p.index) : nullptr;
    case SubMapPlace::Object:
        return p.object->GetSubTexmap(p.index);
    default:
        return nullptr;
    }
}

int OstrelMtl::SubTexmapOn(int i) {
    SubMapPlace p = Locate(*this, i);
    switch (p.kind) {
    case SubMapPlace::Own:
        // Reads the block rather than the prepared switch, so a change shows before the next
        // Update. Time 0 matches the time at which SetSubTexmap writes the switch.
        return pblock ? pblock->GetInt(kOwnMapSlots[p.index].on, 0) : 0;
    case SubMapPlace::ManagerRow:
        return texmapMgr && texmapMgr->GetOn(p.index, 0) ? 1 : 0;
    case SubMapPlace::Object:
        return p.object->SubTexmapOn(p.index);
    default:
        return 0;
    }
}

TSTR OstrelMtl::GetSubTexmapSlotName(int i) {
    SubMapPlace p = Locate(*this, i);
    switch (p.kind) {
    case SubMapPlace::Own:
        return Text(kOwnMapSlots[p.index].name);
    case SubMapPlace::ManagerRow:
        return texmapMgr ? texmapMgr->GetRowName(p.index) : TSTR();
    case SubMapPlace::Object:
        return p.object->GetSubTexmapSlotName(p.index);
    default:
        return TSTR();
    }
}

void OstrelMtl::SetSubTexmap(int i, Texmap* m) {
    SubMapPlace p = Locate(*this, i);
    if (p.kind == SubMapPlace::Own) {
        const OwnMapSlot& slot = kOwnMapSlots[p.index];
        // Assigning a map turns its slot on and clearing it turns the slot off. The switch is
        // written first, so it already agrees with the map when the reference changes.
        SetBase(slot.on, 0, m ? 1 : 0);
        ReplaceReference(slot.ref, m);
    } else if (p.kind == SubMapPlace::ManagerRow) {
        if (texmapMgr) texmapMgr->SetTexmap(p.index, m);
    } else if (p.kind == SubMapPlace::Object) {
        p.object->SetSubTexmap(p.index, m);
    }
    ReloadEditor();
}

void OstrelMtl::ReloadEditor() {
    if (paramDlg) paramDlg->ReloadDialog();
}

// The host's queries.

Color OstrelMtl::GetAmbient(int, BOOL) { return Color(0.0f, 0.0f, 0.0f); }

// The interval is taken by value, so FOREVER is a throwaway and no validity comes back to the
// caller.
Color OstrelMtl::GetDiffuse(int, BOOL) { return GetCsColor(Now(), FOREVER); }

Color OstrelMtl::GetSpecular(int, BOOL) {
    return highlightShader ? highlightShader->GetSpecularColor(Now()) : Color(0.0f, 0.0f, 0.0f);
}

float OstrelMtl::GetShininess(int, BOOL) {
    return highlightShader ? highlightShader->GetGlossiness(Now()) : 0.0f;
}

float OstrelMtl::GetShinStr(int, BOOL) {
    return highlightShader ? highlightShader->GetSpecularLevel(Now()) : 0.0f;
}

// The mean of Os as a transparency, at most 0.9.
float OstrelMtl::GetXParency(int, BOOL) {
    Color o = GetOsColor(Now(), FOREVER);
    float x = (o.g + o.r + o.b) / 3.0f;
    // Os counts as opacity unless useOsAsTx is set: a mean of 0.2 gives 0.8, or stays 0.2 with the
    // switch on. A black Os without the switch gives 1.0, which the cap lowers to 0.9.
    if (!useOsAsTx) x = 1.0f - x;
    return x > 0.9f ? 0.9f : x;
}

float OstrelMtl::EvalDisplacement(ShadeContext& sc) {
    // The checks run before the map is touched, so a slot that is off, empty or at amount 0 costs
    // no evaluation. Otherwise the map scales the amount: a value of 0.5 at amount 4 gives 2.
    if (!dispOn || !dispMap || dispAmount == 0.0f) return 0.0f;
    return dispMap->EvalMono(sc) * dispAmount;
}

Interval OstrelMtl::DisplacementValidity(TimeValue t) {
    Interval v = FOREVER;
    // The conditions repeat those of EvalDisplacement, because a map that cannot contribute must
    // not shorten the validity. Update brings the map to t and narrows v to the span for which it
    // holds.
    if (dispOn && dispMap && dispAmount != 0.0f) dispMap->Update(t, v);
    return v;
}

// IOShaderBaseMtl: block reads at t into a copy of the caller's validity, prepared values and
// references. The generators answer for what the base shader asks of them (its prepared
// requirement word); without a generator the answers are a material's without.

int OstrelMtl::BaseInt(ParamID id, TimeValue t, Interval valid) {
    int v = 0;
    if (pblock) pblock->GetValue(id, t, v, valid);
    return v;
}

float OstrelMtl::BaseFloat(ParamID id, TimeValue t, Interval valid) {
    float v = 0.0f;
    if (pblock) pblock->GetValue(id, t, v, valid);
    return v;
}

Color OstrelMtl::BaseColor(ParamID id, TimeValue t, Interval valid) {
    Color v(0.0f, 0.0f, 0.0f);
    if (pblock) pblock->GetValue(id, t, v, valid);
    return v;
}

// Works from prepared members and the map reference, as EvalOs and EvalExtraLight do, so an edit
// to the block reaches shading only once the values are prepared again.
Color OstrelMtl::EvalCs(ShadeContext& sc) { return BlendColorMap(cs, csMap, csMapOn, csMapAmount, sc); }

Color OstrelMtl::EvalOs(ShadeContext& sc) {
    return BlendOpacityMap(os, osMap, osMapOn, osMapAmount, useOsAsTx, sc);
}

Color OstrelMtl::EvalExtraLight(ShadeContext& sc) {
    return BlendColorMap(extraLightColor, extraLightMap, extraLightMapOn, extraLightMapAmount, sc);
}

void OstrelMtl::SetCsColor(Color c, TimeValue t) {
    // The block is written before the swatch is refreshed, since the swatch shows what the
    // material holds.
    SetBase(omtl_Cs_color, t, c);
    if (paramDlg) paramDlg->UpdateCsSwatch();
}

void OstrelMtl::SetOsColor(Color c, TimeValue t) {
    SetBase(omtl_Os_color, t, c);
    if (paramDlg) paramDlg->UpdateOsSwatch();
}

void OstrelMtl::PostMapUpdate(int, int i) {
    if (!paramDlg) return;
    // Here i is local to the base shader, so the lengths of all ranges before it are added, the
    // reverse of Locate. With two reflection maps and one refraction map, i = 0 becomes 7 + 256 +
    // 2 + 1 = 266.
    WPARAM index = WPARAM(kNumOwnMaps + kManagerRows + MapCount(reflectGen) + MapCount(refractGen) + i);
    // Posting returns at once and leaves the work to the editor's message loop. The cast matters
    // because the class has two bases: the pointer travels as a bare number, so it has to be the
    // Mtl address.
    PostMessageA(paramDlg->GetEditorWindow(), WM_TEXMAP_BUTTON, index, LPARAM(static_cast<Mtl*>(this)));
}

int OstrelMtl::IsRefractGlossMapOn() {
    // The bit test binds tighter than &&, so it is evaluated first. A generator that is present
    // but not wanted by the base shader is therefore not asked.
    return baseRequirements & OSHADER_REQ_REFRACT_GEN && refractGen && refractGen->IsFocusMapActive() ? 1 : 0;
}

Color OstrelMtl::GetAbsorptionColor(ShadeContext& sc) {
    // White means that nothing is absorbed. It stands when there is no generator or the base
    // shader does not ask for one.
    Color c(1.0f, 1.0f, 1.0f);
    if (baseRequirements & OSHADER_REQ_REFRACT_GEN && refractGen) refractGen->GetAbsorptionColor(c, sc);
    return c;
}

float OstrelMtl::GetRefractGloss(ShadeContext& sc) {
    return baseRequirements & OSHADER_REQ_REFRACT_GEN && refractGen ? refractGen->EvalGlossiness(sc) : 0.0f;
}

int OstrelMtl::IsDispersionOn() {
    // The getter needs an interval to work on, but this answer has no validity to report, so it is
    // discarded. The switch is read at time 0.
    Interval scratch = FOREVER;
    return baseRequirements & OSHADER_REQ_REFRACT_GEN && refractGen && refractGen->GetDispersionOn(0, scratch)
               ? 1
               : 0;
}

int OstrelMtl::IsPreventInternalReflect() {
    // The base shader's bit settles the question by itself. Only without it does the reflection
    // generator's switch count, and only if the shader asks for that generator.
    if (baseRequirements & OSHADER_REQ_NO_INTERNAL_REFLECT) return 1;
    Interval scratch = FOREVER;
    if (baseRequirements & OSHADER_REQ_REFLECT_GEN && reflectGen)
        return reflectGen->GetPreventInternalReflect(0, scratch);
    return 0;
}

// The environment map along the view, else the automatic cube.
Color OstrelMtl::EvalEnvironment(ShadeContext& sc) {
    return EvalEnvironmentAlongView(sc, envMap, envOn,
                                    [this](ShadeContext& c) { return CubeMap::Lookup(c, cubeMap); });
}

int OstrelMtl::BuildMaps(TimeValue t, RenderMapsContext& rmc) {
    // No cube is needed when neither shader has a requirement or when an active environment map
    // takes its place. Skipping the build answers 1, as success, so that the host carries on.
    if (GetCombinedShaderRequirements() == 0 || (envOn && envMap)) return 1;
    RenderGlobalContext* g = rmc.GetGlobalContext();
    if (!g || !g->inMtlEdit) return 1;
    CubeMap* cube = cubeMap;
    int r = CubeMap::Build(t, rmc, cube);
    // The pointer is stored whatever r says, and the destructor deletes the cube held at the end.
    SetCubeCache(cube);
    return r;
}

float OstrelMtl::EvalReflectGloss(ShadeContext& sc) {
    return reflectGlossMap ? GlossWithMap(reflectGlossMap->EvalMono(sc), reflectGlossiness,
                                          reflectGlossAmount, reflectGlossRemainder)
                           : reflectGlossiness;
}

float OstrelMtl::EvalRefractGloss(ShadeContext& sc) {
    return refractGlossMap ? GlossWithMap(refractGlossMap->EvalMono(sc), refractGlossiness,
                                          refractGlossAmount, refractGlossRemainder)
                           : refractGlossiness;
}

// Members other parts of the material call.

OMaxShaderBase* OstrelMtl::GetShader(int which) {
    return which == kBaseShader ? baseShader : which == kHighlightShader ? highlightShader : nullptr;
}

// Unlike BaseInt, this takes the interval by reference, so the block narrows the caller's
// validity. Without the block the answer is 0, the additive type, and the interval stays as it
// was.
int OstrelMtl::GetCompType(TimeValue t, Interval& valid) {
    int v = 0;
    if (highlightBlock) highlightBlock->GetValue(omtl_bcomp_type, t, v, valid);
    return v;
}

float OstrelMtl::GetCompAmt(TimeValue t, Interval& valid) {
    float v = 0.0f;
    if (highlightBlock) highlightBlock->GetValue(omtl_bcomp_amt, t, v, valid);
    return v;
}

void OstrelMtl::SetCompType(int v, TimeValue t) {
    if (highlightBlock) highlightBlock->SetValue(omtl_bcomp_type, t, v % 3);
}

void OstrelMtl::SetCompAmt(float v, TimeValue t) {
    if (highlightBlock) highlightBlock->SetValue(omtl_bcomp_amt, t, v);
}

BOOL OstrelMtl::IsCompAmtKeyFrame(TimeValue t) {
    return highlightBlock ? highlightBlock->KeyFrameAtTime(omtl_bcomp_amt, t) : FALSE;
}

BOOL OstrelMtl::IsParamKeyFrame(ParamID id, TimeValue t) {
    return pblock ? pblock->KeyFrameAtTime(id, t) : FALSE;
}

// Reaches only the swatches inside the two shaders. The material's own editor swatch is refreshed
// by SetCsColor, so a colour change that must show everywhere needs both.
void OstrelMtl::UpdateShaderCsSwatches() {
    for (OMaxShaderBase* s : {baseShader, highlightShader})
        if (s) s->UpdateCsSwatch();
}

void OstrelMtl::UpdateShaderOsSwatches() {
    for (OMaxShaderBase* s : {baseShader, highlightShader})
        if (s) s->UpdateOsSwatch();
}

TSTR GetCompositeTypeName(int type) {
    // The position is the stored type number. A remainder keeps its sign in C++, so -1 gives -1,
    // then 2 after adding 3, which is "Normal"; 4 gives 1, then 4, then 1 again, "Subtractive".
    static const int kNames[] = {IDS_COMP_ADDITIVE, IDS_COMP_SUBTRACTIVE, IDS_COMP_NORMAL};
    // Every integer names one of the three, negative ones too.
    return Text(kNames[((type % 3) + 3) % 3]);
}
