// The render effect object and the module's plug-in protocol.
#include "renderfx.h"

#include "host/ioapi.h"
#include "host/iparamm2.h"
#include "resource.h"
#include "support/module.h"

namespace {

// Sub-anim names, by block index.
const int kSubAnimNames[ostrelRendFX::kNumBlocks] = {
    IDS_SAMPLING_PARAMS, IDS_BUCKETING_PARAMS,   IDS_RAY_SERVER_PARAMS, IDS_SYSTEM_OPTIONS,
    IDS_ABOUT,           IDS_LUMA_SERVER_PARAMS, IDS_CSG_SERVER_PARAMS,
};

// A string that cannot be found becomes an empty one, so TSTR is not built from a null pointer.
TSTR Text(int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}

} // namespace

// The descriptor makes the parameter blocks and attaches them to this object as references.
ostrelRendFX::ostrelRendFX() { GetOstrelRendFXDesc()->MakeAutoParamBlocks(this); }

void ostrelRendFX::GetClassName(TSTR& s) { s = Text(IDS_CLASS_NAME); }

TSTR ostrelRendFX::GetName() { return Text(IDS_EFFECT_NAME); }

// Sub-anims share the block index, and an index out of range gives nullptr.
Animatable* ostrelRendFX::SubAnim(int i) { return GetParamBlock(i); }

TSTR ostrelRendFX::SubAnimName(int i) { return i >= 0 && i < kNumBlocks ? Text(kSubAnimNames[i]) : TSTR(); }

IParamBlock2* ostrelRendFX::GetParamBlock(int i) { return i >= 0 && i < kNumBlocks ? pblocks[i] : nullptr; }

// Looks the block up by its own ID rather than its slot, skipping empty slots.
IParamBlock2* ostrelRendFX::GetParamBlockByID(BlockID id) {
    for (IParamBlock2* b : pblocks)
        if (b && b->ID() == id) return b;
    return nullptr;
}

// References start one above the block indices: reference 1 is pblocks[0] and reference 7 is
// pblocks[6]. Reference 0 holds no block and gives nullptr.
RefTargetHandle ostrelRendFX::GetReference(int i) {
    return i >= fx_sampling_ref && i < kNumRefs ? pblocks[i - fx_sampling_ref] : nullptr;
}

void ostrelRendFX::SetReference(int i, RefTargetHandle target) {
    // Only blocks go into references 1 to 7; a loaded target of another class is not kept.
    if (i >= fx_sampling_ref && i < kNumRefs)
        pblocks[i - fx_sampling_ref] = dynamic_cast<IParamBlock2*>(target);
}

// The sender is not examined: a change refreshes the UI of each block that has a descriptor, for
// the parameter that block last reported.
RefResult ostrelRendFX::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) {
    if (message == REFMSG_CHANGE)
        for (IParamBlock2* b : pblocks)
            if (b && b->GetDesc()) b->GetDesc()->InvalidateUI(b->LastNotifyParamID());
    return REF_SUCCEED;
}

IOResult ostrelRendFX::Load(ILoad* iload) {
    Effect::Load(iload);
    return IO_OK;
}

// The descriptor's automatic dialog; no block has a rollout, so it shows nothing.
EffectParamDlg* ostrelRendFX::CreateParamDialog(IRendParams* ip) {
    return GetOstrelRendFXDesc()->CreateParamDialogs(ip, this);
}

// Leaves the bitmap as it is; the effect carries settings and does no image work here.
void ostrelRendFX::Apply(TimeValue, Bitmap*, RenderGlobalContext*, CheckAbortCallback*) {}

const char* ModuleDescription() { return ""; }
int ModuleClassCount() { return 1; }
// The module has a single class, so the index is ignored.
ClassDesc* ModuleClass(int) { return GetOstrelRendFXDesc(); }
