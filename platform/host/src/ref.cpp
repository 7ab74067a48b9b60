// The reference graph: links, notifications, deletion and cloning. Nothing here recurses once
// per link: a scene may hold chains of tens of thousands of objects.
#include "host/ref.h"

#include <algorithm>
#include <unordered_set>
#include "host/ioapi.h"
#include "host/testing/leaks.h"
#include "targetholder.h"

namespace {

int g_liveAnimatables = 0;

// Erases the last occurrence of value. Links are mostly let go of in the reverse order they
// were made (a table shrinks from its end, a holder lets go last kept first), which makes this
// cheap however long the list is.
template <class T> bool EraseLast(std::vector<T>& v, const T& value) {
    for (size_t i = v.size(); i-- > 0;) {
        if (v[i] == value) {
            v.erase(v.begin() + std::ptrdiff_t(i));
            return true;
        }
    }
    return false;
}

// Erases count occurrences of value, looking from the back and touching only the part of v
// from the first of them on.
template <class T> void EraseFromBack(std::vector<T>& v, const T& value, size_t count) {
    size_t from = v.size();
    for (size_t found = 0; found < count && from > 0;)
        if (v[--from] == value) ++found;
    v.erase(std::remove(v.begin() + std::ptrdiff_t(from), v.end(), value), v.end());
}

template <class T> bool Contains(const std::vector<T>& v, const T& value) {
    return std::find(v.begin(), v.end(), value) != v.end();
}

bool ReachesAnyDependent(SClass_ID sclass, ReferenceMaker* maker) {
    return sclass >= NOTIFY_MASK_ANY || maker->SuperClassID() == sclass;
}

} // namespace

int LiveAnimatables() { return g_liveAnimatables; }

// Deleting objects and letting go of references, as an explicit stack of makers at work: the
// top one takes one step at a time, and a deletion that a step sets off (an auto-delete, a
// DeleteMe from a notification) goes on top and finishes before the next step below, in the
// order that nested calls would give.
struct RefLinks {
    enum Stage { kTell, kReported, kRest, kEnd };
    struct Unlinking {
        Unlinking(ReferenceMaker* m, bool del, Stage first) : maker(m), deleteAfter(del), stage(first) {}
        ReferenceMaker* maker;
        bool deleteAfter;
        Stage stage;
        int next = 0;
        // Links let go of by reported reference; their entries leave linked_ in kRest.
        std::unordered_map<ReferenceTarget*, int> dropped;
    };
    static inline std::vector<Unlinking>* frames = nullptr;

    // Runs the frames above base to their end.
    static void Run(std::vector<Unlinking>& stack, size_t base) {
        while (stack.size() > base)
            Step(stack, stack.size() - 1);
    }

    // One step of frame i; frame references are taken again after every call out, as the
    // stack may grow meanwhile.
    static void Step(std::vector<Unlinking>& stack, size_t i) {
        ReferenceMaker* m = stack[i].maker;
        switch (stack[i].stage) {
        case kTell:
            stack[i].stage = kReported;
            if (m->IsRefTarget()) {
                auto* t = static_cast<ReferenceTarget*>(m);
                t->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED, NOTIFY_ALL, false);
                t->DeleteAllRefsToMe();
            }
            return;
        case kReported: {
            if (stack[i].next >= m->NumRefs()) {
                stack[i].stage = kRest;
                return;
            }
            int slot = stack[i].next++;
            ReferenceTarget* old = m->GetReference(slot);
            if (!old) return;
            m->SetReference(slot, nullptr);
            if (EraseLast<ReferenceMaker*>(old->dependents_, m)) ++stack[i].dropped[old];
            old->MaybeAutoDelete();
            return;
        }
        case kRest: {
            // Whatever the derived class no longer reports (a shrunk table, say) goes as well;
            // entries of links dropped above are only taken off.
            if (m->linked_.empty()) {
                stack[i].stage = kEnd;
                return;
            }
            ReferenceTarget* target = m->linked_.back();
            m->linked_.pop_back();
            auto& dropped = stack[i].dropped;
            if (auto it = dropped.find(target); it != dropped.end() && it->second > 0) {
                --it->second;
                return;
            }
            EraseLast<ReferenceMaker*>(target->dependents_, m);
            target->MaybeAutoDelete();
            return;
        }
        case kEnd: {
            bool deleteAfter = stack[i].deleteAfter;
            stack.erase(stack.begin() + std::ptrdiff_t(i));
            if (deleteAfter) m->DeleteThis();
            return;
        }
        }
    }

    // Runs one maker's frame to its end: on the stack under way, or on a new one.
    static void RunNow(ReferenceMaker* m, bool deleteAfter, Stage first) {
        if (frames) {
            size_t base = frames->size();
            frames->emplace_back(m, deleteAfter, first);
            Run(*frames, base);
            return;
        }
        std::vector<Unlinking> stack;
        stack.emplace_back(m, deleteAfter, first);
        struct Active {
            explicit Active(std::vector<Unlinking>* s) { frames = s; }
            ~Active() { frames = nullptr; }
        } active(&stack);
        Run(stack, 0);
    }
};

Animatable::Animatable() { ++g_liveAnimatables; }

Animatable::~Animatable() { --g_liveAnimatables; }

ReferenceMaker::~ReferenceMaker() {
    // A maker deleted without DeleteMe still lets go of its targets, so no target keeps a
    // dangling dependent.
    while (!linked_.empty()) {
        ReferenceTarget* target = linked_.back();
        linked_.pop_back();
        EraseLast<ReferenceMaker*>(target->dependents_, this);
        target->MaybeAutoDelete();
    }
}

IOResult ReferenceMaker::Save(ISave*) { return IO_OK; }
IOResult ReferenceMaker::Load(ILoad*) { return IO_OK; }

bool ReferenceMaker::DependsOn(ReferenceMaker* other) {
    if (!other) return false;
    if (other == this) return true;
    // A path down to other ends in a link into it: a maker that is no target, or a target that
    // nothing refers to, cannot be reached.
    auto* goal = other->IsRefTarget() ? static_cast<ReferenceTarget*>(other) : nullptr;
    if (!goal || goal->dependents_.empty() || linked_.empty()) return false;
    // Search down from this and up from other by turns, so that the cost follows the smaller of
    // the two sides rather than the whole graph.
    std::unordered_set<ReferenceMaker*> down{this}, up{other};
    std::vector<ReferenceMaker*> downNext{this};
    std::vector<ReferenceTarget*> upNext{goal};
    while (!downNext.empty() && !upNext.empty()) {
        ReferenceMaker* d = downNext.back();
        downNext.pop_back();
        for (ReferenceTarget* t : d->linked_) {
            if (up.count(t)) return true;
            if (down.insert(t).second) downNext.push_back(t);
        }
        ReferenceTarget* u = upNext.back();
        upNext.pop_back();
        for (ReferenceMaker* m : u->dependents_) {
            if (down.count(m)) return true;
            if (up.insert(m).second && m->IsRefTarget()) upNext.push_back(static_cast<ReferenceTarget*>(m));
        }
    }
    return false;
}

RefResult ReferenceMaker::ReplaceReference(int which, RefTargetHandle target, bool delOld) {
    if (which < 0 || which >= NumRefs()) return REF_FAIL;
    RefTargetHandle old = GetReference(which);
    if (old == target) return REF_SUCCEED;
    // Nothing links to or from an object that is being deleted.
    if (target && target->deleting_) return REF_FAIL;
    if (target && IsRefTarget() && static_cast<ReferenceTarget*>(this)->deleting_) return REF_FAIL;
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
    if (EraseLast(linked_, target)) EraseLast<ReferenceMaker*>(target->dependents_, this);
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
    RefLinks::RunNow(this, false, RefLinks::kReported);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs() { return DeleteAllRefsFromMe(); }

int ReferenceMaker::FindRef(RefTargetHandle target) {
    for (int i = 0; i < NumRefs(); ++i)
        if (GetReference(i) == target) return i;
    return -1;
}

void ReferenceMaker::DeleteMe() {
    if (IsRefTarget()) {
        auto* self = static_cast<ReferenceTarget*>(this);
        if (self->deleting_) return;
        self->deleting_ = true;
    }
    if (RefLinks::frames) {
        RefLinks::frames->emplace_back(this, true, RefLinks::kTell);
        return;
    }
    RefLinks::RunNow(this, true, RefLinks::kTell);
}

ReferenceTarget::~ReferenceTarget() {
    // Deleted while still referenced: the dependents lose their references rather than keep a
    // dangling pointer.
    deleting_ = true;
    DeleteAllRefsToMe();
}

RefResult ReferenceTarget::NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                                            SClass_ID sclass, bool propagate, RefTargetHandle hTarget) {
    // One level per target that passes the message on, each working on a copy of its dependents
    // (handlers may change references) and skipping makers that let go meanwhile.
    struct Level {
        ReferenceTarget* target;
        std::vector<ReferenceMaker*> makers;
        std::vector<ReferenceMaker*> seen;
        size_t next;
        PartID part;
        RefTargetHandle hTarget;
    };
    std::vector<Level> levels;
    levels.push_back({this, dependents_, {}, 0, partID, hTarget ? hTarget : this});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.makers.size()) {
            levels.pop_back();
            continue;
        }
        ReferenceMaker* maker = level.makers[level.next++];
        if (Contains(level.seen, maker)) continue;
        level.seen.push_back(maker);
        if (!Contains(level.target->dependents_, maker) || !ReachesAnyDependent(sclass, maker)) continue;
        PartID part = level.part;
        RefResult r = maker->NotifyRefChanged(changeInt, level.hTarget, part, message);
        if (r == REF_STOP || !propagate || !maker->IsRefTarget()) continue;
        auto* next = static_cast<ReferenceTarget*>(maker);
        levels.push_back({next, next->dependents_, {}, 0, part, next});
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
        size_t links = size_t(std::count(dependents_.begin(), dependents_.end(), maker));
        dependents_.erase(std::remove(dependents_.begin(), dependents_.end(), maker), dependents_.end());
        EraseFromBack<ReferenceTarget*>(maker->linked_, this, links);
    }
    return REF_SUCCEED;
}

RefResult ReferenceTarget::DeleteAllRefs() {
    DeleteAllRefsToMe();
    return DeleteAllRefsFromMe();
}

// The copies made during the outermost CloneRef other than its answer, kept alive until it ends.
struct RemapDir::Ahead {
    TargetHolder holder;
    std::vector<RefTargetHandle> originals; // by holder index
};

RemapDir::~RemapDir() = default;

RefTargetHandle RemapDir::FindMapping(RefTargetHandle from) {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
}

void RemapDir::AddEntry(RefTargetHandle from, RefTargetHandle to) { map_.emplace(from, to); }

RefTargetHandle RemapDir::CloneOne(RefTargetHandle from) {
    RefTargetHandle copy = from->Clone(*this);
    if (!copy) return nullptr;
    AddEntry(from, copy);
    if (ahead_ && ahead_->holder.Hold(copy) >= 0) ahead_->originals.push_back(from);
    return copy;
}

namespace {

// The targets below `from` that have no copy yet, each once, every target after those it refers
// to; `from` itself is not among them.
std::vector<RefTargetHandle> TargetsBelow(RefTargetHandle from, RemapDir& remap) {
    std::vector<RefTargetHandle> order;
    std::unordered_set<RefTargetHandle> seen{from};
    std::vector<std::pair<RefTargetHandle, int>> path{{from, 0}};
    while (!path.empty()) {
        auto& [at, next] = path.back();
        if (next >= at->NumRefs()) {
            if (at != from) order.push_back(at);
            path.pop_back();
            continue;
        }
        RefTargetHandle child = at->GetReference(next++);
        if (child && seen.insert(child).second && !remap.FindMapping(child)) path.push_back({child, 0});
    }
    return order;
}

} // namespace

RefTargetHandle RemapDir::CloneRef(RefTargetHandle from) {
    if (!from) return nullptr;
    if (RefTargetHandle done = FindMapping(from)) return done;
    if (ahead_) return CloneOne(from);

    Ahead ahead;
    ahead_ = &ahead;
    for (RefTargetHandle t : TargetsBelow(from, *this))
        if (!FindMapping(t)) CloneOne(t);
    RefTargetHandle copy = from->Clone(*this);
    if (copy) AddEntry(from, copy);
    ahead_ = nullptr;
    // A copy made ahead that no object took (its original was shared, not copied) is no part of
    // the clone. Going from the last copy made to the first lets a dropped copy's own references
    // go before their targets are looked at.
    for (int i = ahead.holder.Count(); i-- > 0;) {
        RefTargetHandle made = ahead.holder.Held(i);
        ahead.holder.Release(i);
        if (made && made->NumDependents() > 0) continue;
        map_.erase(ahead.originals[size_t(i)]);
        if (made) made->DeleteMe();
    }
    return copy;
}

RemapDir* NewRemapDir() { return new RemapDir; }

RefTargetHandle CloneRefHierarchy(RefTargetHandle target) {
    RemapDir* remap = NewRemapDir();
    RefTargetHandle copy = remap->CloneRef(target);
    remap->DeleteThis();
    return copy;
}
