// The reference graph: links, notifications, deletion and cloning.
#include "host/ref.h"

#include <algorithm>
#include "host/ioapi.h"

namespace {

template <class T> bool EraseOne(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

bool ReachesAnyDependent(SClass_ID sclass, ReferenceMaker* maker) {
    return sclass >= NOTIFY_MASK_ANY || maker->SuperClassID() == sclass;
}

} // namespace

Animatable::~Animatable() = default;

ReferenceMaker::~ReferenceMaker() {
    // A maker deleted without DeleteMe still lets go of its targets, so no target keeps a
    // dangling dependent.
    while (!linked_.empty()) {
        ReferenceTarget* target = linked_.back();
        linked_.pop_back();
        EraseOne<ReferenceMaker*>(target->dependents_, this);
        target->MaybeAutoDelete();
    }
}

IOResult ReferenceMaker::Save(ISave*) { return IO_OK; }
IOResult ReferenceMaker::Load(ILoad*) { return IO_OK; }

bool ReferenceMaker::DependsOn(ReferenceMaker* other) {
    if (!other) return false;
    if (other == this) return true;
    for (ReferenceTarget* t : linked_)
        if (t->DependsOn(other)) return true;
    return false;
}

RefResult ReferenceMaker::ReplaceReference(int which, RefTargetHandle target, bool delOld) {
    if (which < 0 || which >= NumRefs()) return REF_FAIL;
    RefTargetHandle old = GetReference(which);
    if (old == target) return REF_SUCCEED;
    // The graph stays acyclic: a target that depends on this maker cannot become its reference.
    if (target && target->DependsOn(this)) return REF_FAIL;
    if (target) {
        target->dependents_.push_back(this);
        linked_.push_back(target);
    }
    SetReference(which, target);
    if (old) {
        Unlink(old);
        if (delOld) old->MaybeAutoDelete();
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::MakeRefByID(Interval, int which, RefTargetHandle target) {
    return ReplaceReference(which, target, true);
}

void ReferenceMaker::Unlink(RefTargetHandle target) {
    if (EraseOne(linked_, target)) EraseOne<ReferenceMaker*>(target->dependents_, this);
}

RefResult ReferenceMaker::DeleteReference(int which) {
    if (which < 0 || which >= NumRefs()) return REF_FAIL;
    RefTargetHandle old = GetReference(which);
    if (!old) return REF_SUCCEED;
    SetReference(which, nullptr);
    Unlink(old);
    old->MaybeAutoDelete();
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefsFromMe() {
    for (int i = 0; i < NumRefs(); ++i)
        DeleteReference(i);
    // Whatever the derived class no longer reports (a shrunk table, say) is let go as well.
    while (!linked_.empty()) {
        ReferenceTarget* target = linked_.back();
        linked_.pop_back();
        EraseOne<ReferenceMaker*>(target->dependents_, this);
        target->MaybeAutoDelete();
    }
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs() { return DeleteAllRefsFromMe(); }

int ReferenceMaker::FindRef(RefTargetHandle target) {
    for (int i = 0; i < NumRefs(); ++i)
        if (GetReference(i) == target) return i;
    return -1;
}

void ReferenceMaker::DeleteMe() {
    ReferenceTarget* self = IsRefTarget() ? static_cast<ReferenceTarget*>(this) : nullptr;
    if (self) {
        if (self->deleting_) return;
        self->deleting_ = true;
        self->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED, NOTIFY_ALL, false);
        self->DeleteAllRefsToMe();
    }
    DeleteAllRefsFromMe();
    DeleteThis();
}

ReferenceTarget::~ReferenceTarget() {
    // Deleted while still referenced: the dependents lose their references rather than keep a
    // dangling pointer.
    deleting_ = true;
    DeleteAllRefsToMe();
}

RefResult ReferenceTarget::NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                                            SClass_ID sclass, bool propagate, RefTargetHandle hTarget) {
    if (!hTarget) hTarget = this;
    // Handlers may change references, so work on a copy and skip makers that let go meanwhile.
    std::vector<ReferenceMaker*> makers = dependents_;
    std::vector<ReferenceMaker*> seen;
    for (ReferenceMaker* maker : makers) {
        if (std::find(seen.begin(), seen.end(), maker) != seen.end()) continue;
        seen.push_back(maker);
        if (std::find(dependents_.begin(), dependents_.end(), maker) == dependents_.end()) continue;
        if (!ReachesAnyDependent(sclass, maker)) continue;
        PartID part = partID;
        RefResult r = maker->NotifyRefChanged(changeInt, hTarget, part, message);
        if (r == REF_STOP || !propagate || !maker->IsRefTarget()) continue;
        static_cast<ReferenceTarget*>(maker)->NotifyDependents(changeInt, part, message, sclass, propagate);
    }
    return REF_SUCCEED;
}

RefTargetHandle ReferenceTarget::Clone(RemapDir&) { return nullptr; }

void ReferenceTarget::BaseClone(ReferenceTarget*, ReferenceTarget*, RemapDir&) {}

RefResult ReferenceTarget::AutoDelete() {
    DeleteMe();
    return REF_SUCCEED;
}

void ReferenceTarget::MaybeAutoDelete() {
    if (dependents_.empty() && !deleting_) AutoDelete();
}

RefResult ReferenceTarget::DeleteAllRefsToMe() {
    while (!dependents_.empty()) {
        ReferenceMaker* maker = dependents_.back();
        for (int i = 0; i < maker->NumRefs(); ++i)
            if (maker->GetReference(i) == this) maker->SetReference(i, nullptr);
        // Every link of this maker to this target goes, however many references it held.
        while (EraseOne<ReferenceTarget*>(maker->linked_, this))
            EraseOne(dependents_, maker);
        EraseOne(dependents_, maker);
    }
    return REF_SUCCEED;
}

RefResult ReferenceTarget::DeleteAllRefs() {
    DeleteAllRefsToMe();
    return DeleteAllRefsFromMe();
}

RemapDir::~RemapDir() = default;

RefTargetHandle RemapDir::FindMapping(RefTargetHandle from) {
    for (auto& [a, b] : map_)
        if (a == from) return b;
    return nullptr;
}

void RemapDir::AddEntry(RefTargetHandle from, RefTargetHandle to) {
    if (!FindMapping(from)) map_.emplace_back(from, to);
}

RefTargetHandle RemapDir::CloneRef(RefTargetHandle from) {
    if (!from) return nullptr;
    if (RefTargetHandle done = FindMapping(from)) return done;
    RefTargetHandle copy = from->Clone(*this);
    if (copy) AddEntry(from, copy);
    return copy;
}

RemapDir* NewRemapDir() { return new RemapDir; }

RefTargetHandle CloneRefHierarchy(RefTargetHandle target) {
    RemapDir* remap = NewRemapDir();
    RefTargetHandle copy = remap->CloneRef(target);
    remap->DeleteThis();
    return copy;
}
