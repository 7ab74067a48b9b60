// Upgrading legacy parameter blocks by the ids of their layouts, and the post-load callback that
// leaves a block of the current layout in its owner.
#include "host/paramupgrade.h"

#include "host/debug.h"
#include "host/hold.h"
#include "legacyblock_internal.h"

using Param = LegacyParamBlockAccess::Param;

// Values move between blocks by matching parameter ids, so the order and number of entries may
// differ between layouts. ParamBlockUpgradePLCB copies the owner's block when constructed. Later,
// proc finds the loaded block's layout by version, and Upgrade decides whether to keep, convert or
// replace that block. The callback deletes itself at the end of proc, so it must be created with
// new and not touched afterwards.
int FindParamIndexByID(const ParamBlockEntry* desc, int count, DWORD id) {
    for (int i = 0; desc && i < count; ++i)
        if (desc[i].id == id) return i;
    return -1;
}

IParamBlock* UpdateLegacyParamBlock(const ParamBlockEntry* oldDesc, int oldCount, IParamBlock* oldBlock,
                                    const ParamBlockEntry* newDesc, int newCount, DWORD newVersion,
                                    IParamBlock* target) {
    if (!target) target = CreateParameterBlock(newDesc, newCount, newVersion);
    LegacyParamBlockAccess::SetVersion(target, newVersion);
    if (!oldBlock || oldBlock == target) return target;
    // Keeps the copying out of undo. The early return above comes before this call, so each
    // Suspend meets its Resume.
    theHold.Suspend();
    std::vector<Param>& to = LegacyParamBlockAccess::Params(target);
    const std::vector<Param>& from = LegacyParamBlockAccess::Params(oldBlock);
    // With old ids 0, 1, 2 and new ids 2, 0, 5, entry 0 takes old entry 2, entry 1 takes old entry
    // 0, and entry 2 finds -1 and keeps the target's value.
    for (int j = 0; j < newCount && j < target->NumParams(); ++j) {
        int k = FindParamIndexByID(oldDesc, oldCount, newDesc[j].id);
        // Only what the old block holds as its layout says is taken over.
        if (k < 0 || k >= oldBlock->NumParams() || from[size_t(k)].type != oldDesc[k].type) continue;
        const Param& src = from[size_t(k)];
        // The target's own controller goes first, or it would keep driving a parameter that was
        // constant in the old block.
        target->DeleteReference(j);
        Param& dst = to[size_t(j)];
        dst.type = src.type;
        dst.f = src.f;
        dst.i = src.i;
        dst.p = src.p;
        if (!src.control || target->ReplaceReference(j, src.control) == REF_SUCCEED) continue;
        // The controller cannot be shared: its value at time 0 is what stays.
        Interval valid = FOREVER;
        pb2::ReadControl(src.control, pb1::KindOfLegacy(src.type), 0, dst, valid);
    }
    theHold.Resume();
    return target;
}

// The copy is taken now because by the time proc runs the reference may hold the loaded block.
// Without a block to copy, Upgrade creates one from the current layout.
ParamBlockUpgradePLCB::ParamBlockUpgradePLCB(const ParamBlockLayout* versions, int count,
                                             const ParamBlockLayout* current, int refIndex,
                                             ReferenceMaker* owner)
    : versions_(versions), count_(count), current_(current), refIndex_(refIndex), owner_(owner) {
    auto* fresh = owner ? dynamic_cast<IParamBlock*>(owner->GetReference(refIndex)) : nullptr;
    if (!fresh) return;
    DefaultRemapDir remap;
    clone_ = dynamic_cast<IParamBlock*>(remap.CloneRef(fresh));
}

ParamBlockUpgradePLCB::~ParamBlockUpgradePLCB() {
    if (clone_) clone_->DeleteMe();
}

// Looks at current_ first, so its version yields that very pointer even if versions_ lists it too;
// Upgrade compares pointers to recognise the current layout.
const ParamBlockLayout* ParamBlockUpgradePLCB::FindLayout(DWORD version) const {
    if (current_ && current_->version == version) return current_;
    for (int i = 0; versions_ && i < count_; ++i)
        if (versions_[i].version == version) return &versions_[i];
    return nullptr;
}

namespace {

// Comparing the counts first keeps every index of the loop valid in both the block and the layout.
bool MatchesLayout(IParamBlock* pb, const ParamBlockLayout& layout) {
    if (pb->NumParams() != layout.count) return false;
    for (int i = 0; i < layout.count; ++i)
        if (pb->GetParameterType(i) != layout.desc[i].type) return false;
    return true;
}

} // namespace

// The block to put in place of `loaded`, or nullptr to keep it.
IParamBlock* ParamBlockUpgradePLCB::Upgrade(IParamBlock* loaded) {
    TSTR owner;
    owner_->GetClassName(owner);
    // Ownership leaves clone_ here, so the destructor cannot delete a block that has been handed
    // to the owner.
    IParamBlock* fresh = clone_;
    clone_ = nullptr;
    if (!fresh) fresh = CreateParameterBlock(current_->desc, current_->count, current_->version);
    const ParamBlockLayout* layout = loaded ? FindLayout(loaded->GetVersion()) : nullptr;
    if (!loaded) {
        DebugPrint("%s: no parameter block in reference %d; the reset values are used\n", owner.data(),
                   refIndex_);
    } else if (!layout) {
        DebugPrint("%s: parameter block version %lu is unknown; the reset values are used\n", owner.data(),
                   (unsigned long)loaded->GetVersion());
    } else if (!MatchesLayout(loaded, *layout)) {
        DebugPrint("%s: parameter block of version %lu does not match its layout; what matches is kept, "
                   "the rest reset\n",
                   owner.data(), (unsigned long)loaded->GetVersion());
    } else if (layout == current_) {
        // The loaded block stays, so the unused copy goes back to clone_ for the destructor to
        // free.
        clone_ = fresh;
        return nullptr;
    }
    // Covers both a missing block and an unknown version. A mismatched block goes on to the
    // conversion, even when its layout is the current one.
    if (!layout) return fresh;
    return UpdateLegacyParamBlock(layout->desc, layout->count, loaded, current_->desc, current_->count,
                                  current_->version, fresh);
}

void ParamBlockUpgradePLCB::proc(ILoad*) {
    if (owner_ && current_) {
        auto* loaded = dynamic_cast<IParamBlock*>(owner_->GetReference(refIndex_));
        if (IParamBlock* result = Upgrade(loaded)) {
            // The old block goes once nothing refers to it.
            if (owner_->ReplaceReference(refIndex_, result) != REF_SUCCEED) result->DeleteMe();
        }
    }
    delete this;
}
