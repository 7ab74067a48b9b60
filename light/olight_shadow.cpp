// The light's shadow type: the classes it offers, the change of type and its undo record.
#include <cstring>
#include "host/interface.h"
#include "olight.h"
#include "olight_dlgprocs.h"
#include "resource.h"
#include "support/module.h"

// Collects the shadow classes into shadowTypes and swaps the light's shadow type reference.
// ChangeShadowType serves both a new change and its undo: with hold set it puts a ShadTypeRestore,
// whose Restore and Redo call it again with hold FALSE and so add no further record. The list is
// emptied and refilled on each build, and it must be built before a change, since a type not found
// in it gets no parameter dialog.
void OLight::BuildShadowTypeList(BOOL includeHidden, BOOL includeHostRaytrace) {
    shadowTypes.ZeroCount();
    SubClassList* classes = GetCOREInterface()->GetDllDir().ClassDir().GetClassList(SHADOW_TYPE_CLASS_ID);
    if (!classes) return;
    for (int i = 0; i < classes->Count(ACC_ALL); ++i) {
        ClassEntry& entry = (*classes)[i];
        if (!includeHidden && !entry.IsPublic()) continue;
        if (!includeHostRaytrace && entry.ClassID() == HOST_RAYTRACE_SHADOW_CLASS_ID) continue;
        ShadowTypeEntry added{entry.ClassID(), {}};
        strncpy(added.name, entry.ClassName(), sizeof added.name - 1);
        added.name[sizeof added.name - 1] = '\0';
        shadowTypes.Append(1, &added);
    }
}

int OLight::FindShadowTypeEntry(Class_ID id) const {
    for (int i = 0; i < shadowTypes.Count(); ++i)
        if (shadowTypes[i].id == id) return i;
    return -1;
}

void OLight::ChangeShadowType(int index, ShadowType* type, BOOL hold, TimeValue t) {
    theShadowParamsDlgProc.CloseShadowGenDlg(this, 0);
    bool wasHolding = theHold.Holding() != 0;
    if (hold) {
        if (!wasHolding) theHold.Begin();
        // Must come before ReplaceReference, while GetReference still returns the old type.
        theHold.Put(new ShadTypeRestore(this, index, GetReference(ref_shadow_type), type));
    }
    // Keeps the reference swap and the dialog calls from adding undo records beside the one above.
    theHold.Suspend();
    ReplaceReference(ref_shadow_type, type);
    NotifyDependents(FOREVER, PART_SUBANIM_LIST, REFMSG_SUBANIM_LIST_CHANGED, NOTIFY_MASK_ANY, true);
    if (type && FindShadowTypeEntry(type->ClassID()) >= 0) theShadowParamsDlgProc.OpenShadowGenDlg(this, 0);
    theHold.Resume();
    // A hold that was already open belongs to the caller, who accepts it.
    if (hold && !wasHolding) {
        const char* name = GetString(IDS_SHADOW_TYPE_CHANGE);
        theHold.Accept(name ? name : "");
    }
    IParamBlock2* rollout = theShadowParamsDlgProc.GetBlock(this);
    // The dialog may be showing another light's block, which this change must not refresh.
    if (rollout && rollout->GetOwner() == this) theShadowParamsDlgProc.UpdateBlockUI(t, rollout, 0);
}

// The record references both types, so it hears of their deletion; making those references must
// not itself be recorded.
ShadTypeRestore::ShadTypeRestore(OLight* light, int index, ReferenceTarget* oldType, ReferenceTarget* newType)
    : light(light), index(index) {
    theHold.Suspend();
    ReplaceReference(0, oldType);
    ReplaceReference(1, newType);
    theHold.Resume();
}

ShadTypeRestore::~ShadTypeRestore() { DeleteAllRefsFromMe(); }

void ShadTypeRestore::Restore(int) {
    theHold.Suspend();
    light->ChangeShadowType(index, dynamic_cast<ShadowType*>(oldType), FALSE, 0);
    theHold.Resume();
}

void ShadTypeRestore::Redo() {
    theHold.Suspend();
    light->ChangeShadowType(index, dynamic_cast<ShadowType*>(newType), FALSE, 0);
    theHold.Resume();
}

void ShadTypeRestore::SetReference(int i, RefTargetHandle target) {
    if (i == 0)
        oldType = target;
    else
        newType = target;
}

RefResult ShadTypeRestore::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    // A deleted type is forgotten, so a later undo or redo passes null and leaves the light
    // without a shadow type. Both slots are tested because they may hold the same object.
    if (message == REFMSG_TARGET_DELETED) {
        if (hTarget == oldType) oldType = nullptr;
        if (hTarget == newType) newType = nullptr;
    }
    return REF_SUCCEED;
}
