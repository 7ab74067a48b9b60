// The advanced material's life cycle: its default sub-objects, the engine clients it keeps
// through its hook, a change of shader, and its clone.
#include <algorithm>
#include "default_shader.h"
#include "host/interface.h"
#include "ostrelmtl.h"
#include "phong_highlight.h"

namespace {

// The references a clone copies, in the order it copies them; the hook is not among them, a
// clone keeps its own.
constexpr int kCloneOrder[] = {kHighlightBlockRef, kBaseBlockRef, kBaseShaderRef,    kHighlightShaderRef,
                               kCsMapRef,          kOsMapRef,     kExtraLightMapRef, kDiffusionMapRef,
                               kEnvMapRef,         kBumpMapRef,   kDispMapRef,       kReflectGenRef,
                               kRefractGenRef,     kTexmapMgrRef, kXYZGenRef,        kUVGenRef};

// A shader of the class the host's class directory knows by id, or nullptr.
OMaxShaderBase* NewShader(Class_ID id) {
    auto* made = static_cast<Animatable*>(GetCOREInterface()->CreateInstance(SHADER_CLASS_ID, id));
    auto* shader = dynamic_cast<OMaxShaderBase*>(made);
    if (made && !shader) made->DeleteThis();
    return shader;
}

} // namespace

OstrelManagement* OstrelMtl::Management() { return hook ? hook->GetManagement() : nullptr; }

void OstrelMtl::SetDefaultSubObjects() {
    ivalid = NEVER;
    useOsAsTx = 0;
    if (xyzGen)
        xyzGen->Reset();
    else
        ReplaceReference(kXYZGenRef, GetNewDefaultXYZGen());
    if (uvGen)
        uvGen->Reset();
    else
        ReplaceReference(kUVGenRef, GetNewDefaultUVGen());

    if (baseShader)
        baseShader->Reset();
    else if (OMaxShaderBase* s = NewShader(DEFAULT_SHADER_CLASS_ID))
        SetShader(kBaseShader, s, REBUILD_FRESH);
    // What the default base shader wrote is no edit of the artist's.
    baseEdited = 0;
    if (highlightShader)
        highlightShader->Reset();
    else if (OMaxShaderBase* s = NewShader(PHONG_HIGHLIGHT_CLASS_ID))
        SetShader(kHighlightShader, s, REBUILD_FRESH);

    if (texmapMgr)
        texmapMgr->ResetSlots();
    else
        ReplaceReference(kTexmapMgrRef, TexmapMgr::Create(this));

    if (hook) {
        ReleaseClients();
        DeleteReference(kHookRef);
    }
    ReplaceReference(kHookRef, NewOstrelHook());
    CreateClients();

    if (reflectGen)
        reflectGen->Reset();
    else
        ReplaceReference(kReflectGenRef, ReflectGen::Create());
    if (refractGen)
        refractGen->Reset();
    else
        ReplaceReference(kRefractGenRef, RefractGen::Create());
}

// Only the clients that are missing, through the servers the engine has: a server that made one
// client and refused another is not asked for the first again.
void OstrelMtl::CreateClients() {
    OstrelManagement* management = Management();
    if (!management) return;
    if (OstrelRayServer* rays = management->GetRayServer()) {
        if (!reflectClient) reflectClient = rays->CreateRayClient(OSTREL_CLIENT_MATERIAL);
        if (!refractClient) refractClient = rays->CreateRayClient(OSTREL_CLIENT_MATERIAL);
    }
    if (OstrelLumaServer* luma = management->GetLumaServer())
        if (!lumaClient) lumaClient = luma->CreateLumaClient(OSTREL_CLIENT_MATERIAL);
    if (reflectClient) reflectClient->SetRayKind(OSTREL_RAY_REFLECTION);
    if (refractClient) refractClient->SetRayKind(OSTREL_RAY_REFRACTION);
}

// Each client goes back to the server it came from; without that server it can only be let go.
void OstrelMtl::ReleaseClients() {
    OstrelManagement* management = Management();
    if (OstrelRayServer* rays = management ? management->GetRayServer() : nullptr) {
        if (reflectClient) rays->ReleaseRayClient(reflectClient);
        if (refractClient) rays->ReleaseRayClient(refractClient);
    }
    if (OstrelLumaServer* luma = management ? management->GetLumaServer() : nullptr)
        if (lumaClient) luma->ReleaseLumaClient(lumaClient);
    reflectClient = refractClient = nullptr;
    lumaClient = nullptr;
}

void OstrelMtl::SetShader(int which, OMaxShaderBase* shader, int mode) {
    if (which != kBaseShader && which != kHighlightShader) return;
    OstrelManagement* management = Management();
    OstrelRenderState* state = management ? management->GetRenderState() : nullptr;
    if (state && state->IsRendering()) return;

    ivalid = NEVER;
    if (texmapMgr) texmapMgr->SnapshotSlots(which, shader, mode);
    // The old shader lives on through the rebuild, which still reads its blocks.
    OMaxShaderBase* old = GetShader(which);
    if (old) old->noAutoDelete = 1;
    ReplaceReference(which == kBaseShader ? kBaseShaderRef : kHighlightShaderRef, shader);
    if (texmapMgr) texmapMgr->Rebuild(which, shader, mode);
    if (old) {
        old->noAutoDelete = 0;
        // Another material, a clone or an undo record may still hold it.
        if (old->NumDependents() == 0) old->DeleteMe();
    }
    if (which == kBaseShader && shader && !baseEdited) shader->Reset();
    NotifyDependents(FOREVER, 0, REFMSG_SUBANIM_STRUCTURE_CHANGED, NOTIFY_ALL, true);
}

RefTargetHandle OstrelMtl::Clone(RemapDir& remap) {
    auto* copy = new OstrelMtl;
    *static_cast<MtlBase*>(copy) = *this;
    for (int i : kCloneOrder)
        copy->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    BaseClone(this, copy, remap);
    std::copy(std::begin(rollupClosed), std::end(rollupClosed), copy->rollupClosed);
    copy->managerRollupClosed = managerRollupClosed;
    copy->ivalid = NEVER;
    if (copy->texmapMgr) copy->texmapMgr->Rebuild(kBaseShader, baseShader, REBUILD_REREAD);
    return copy;
}
