// The shadow type object: its engine objects, references, sub-animatable and block, cloning, and
// the generators and rollout it makes.
#include "shadow_type.h"

#include <new>
#include "resource.h"
#include "shadow_gen.h"
#include "support/module.h"

// The order matters: ReplaceReference stores the hook through SetReference, the management comes
// from that hook, and the ray client from the management. If any link is missing, rayClient is not
// set here.
OtRayShadowType::OtRayShadowType() {
    GetOtRayShadowsDesc()->MakeAutoParamBlocks(this);
    ReplaceReference(kShadowHookRef, NewOstrelHook());
    management = hook ? hook->GetManagement() : nullptr;
    if (OstrelRayServer* rays = management ? management->GetRayServer() : nullptr)
        rayClient = rays->CreateRayClient(kShadowClientKind);
}

// The hook reference is already gone when the host deletes the type, so the client is released
// through the management kept from the constructor.
OtRayShadowType::~OtRayShadowType() {
    // The dialog holds a pointer back to this object, so it is cut before the object goes.
    if (paramDlg) paramDlg->shadowType = nullptr;
    paramDlg = nullptr;
    if (rayClient && management)
        if (OstrelRayServer* rays = management->GetRayServer()) rays->ReleaseRayClient(rayClient);
    rayClient = nullptr;
}

void OtRayShadowType::GetClassName(TSTR& s) {
    const char* name = GetString(IDS_RAY_SHADOWS);
    s = name ? name : "";
}

// Dropping the references first empties `hook` and `pblock` before the destructor runs.
void OtRayShadowType::DeleteThis() {
    DeleteAllRefs();
    delete this;
}

// The constructor already gave the copy its own hook and ray client; only its fresh block is
// replaced, by the remapped clone of this one.
RefTargetHandle OtRayShadowType::Clone(RemapDir& remap) {
    auto* copy = new OtRayShadowType;
    copy->ReplaceReference(kShadowBlockRef, remap.CloneRef(pblock));
    BaseClone(this, copy, remap);
    return copy;
}

RefTargetHandle OtRayShadowType::GetReference(int i) {
    switch (i) {
    case kShadowBlockRef:
        return pblock;
    case kShadowHookRef:
        return hook;
    default:
        return nullptr;
    }
}

// A null target or one of the wrong type leaves the pointer null, so users of `pblock` and `hook`
// must test them.
void OtRayShadowType::SetReference(int i, RefTargetHandle target) {
    switch (i) {
    case kShadowBlockRef:
        pblock = dynamic_cast<IParamBlock2*>(target);
        break;
    case kShadowHookRef:
        hook = dynamic_cast<OstrelHook*>(target);
        break;
    default:
        break;
    }
}

RefResult OtRayShadowType::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    // Passes -1 instead of a parameter id when the change did not come from the block.
    if (message == REFMSG_CHANGE)
        GetShadowParamsDesc()->InvalidateUI(pblock && hTarget == pblock ? pblock->LastNotifyParamID() : -1);
    return REF_SUCCEED;
}

Animatable* OtRayShadowType::SubAnim(int i) { return i == 0 ? pblock : nullptr; }

TSTR OtRayShadowType::SubAnimName(int i) {
    const char* name = i == 0 ? GetString(IDS_RAY_SHADOWS) : nullptr;
    return TSTR(name ? name : "");
}

IParamBlock2* OtRayShadowType::GetParamBlock(int i) { return i == 0 ? pblock : nullptr; }

IParamBlock2* OtRayShadowType::GetParamBlockByID(BlockID id) {
    // Only the low 16 bits of the id are compared; higher bits are ignored.
    return (static_cast<unsigned>(id) & 0xFFFFu) == shadow_params ? pblock : nullptr;
}

ShadowParamDlg* OtRayShadowType::CreateShadowParamDlg(Interface* ip) {
    auto* dlg = new (std::nothrow) OtRayShadowParamDlg(this, ip);
    // A failed allocation leaves the earlier dialog pointer in place and returns null.
    if (dlg) paramDlg = dlg;
    return dlg;
}

// The generator borrows this object and its ray client, so the type must outlive its use. Null
// when memory runs out.
ShadowGenerator* OtRayShadowType::CreateShadowGenerator(LightObject* light, ObjLightDesc* desc, ULONG flags) {
    return new (std::nothrow) OtRayShadowGen(this, light, desc, flags);
}
