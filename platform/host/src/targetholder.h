// A maker that keeps targets alive while the host works on a set of objects (a scene being
// loaded, copies made ahead during a clone), so that no auto-delete takes one of them
// half-way (host sources only).
#pragma once

#include <vector>
#include "host/ref.h"

class TargetHolder : public ReferenceMaker {
public:
    // Keeps target as the next reference; its index, or -1 when the target refuses.
    int Hold(ReferenceTarget* target) {
        refs_.push_back(nullptr);
        int i = int(refs_.size()) - 1;
        if (ReplaceReference(i, target) == REF_SUCCEED) return i;
        refs_.pop_back();
        return -1;
    }
    // The target kept at i, or nullptr once it was deleted.
    ReferenceTarget* Held(int i) const { return refs_[size_t(i)]; }
    // Lets go of target i without deleting it. Letting go last kept first costs nothing per
    // target.
    void Release(int i) { ReplaceReference(i, nullptr, false); }
    int Count() const { return int(refs_.size()); }

    int NumRefs() override { return int(refs_.size()); }
    RefTargetHandle GetReference(int i) override {
        return i >= 0 && i < NumRefs() ? refs_[size_t(i)] : nullptr;
    }
    void SetReference(int i, RefTargetHandle target) override {
        if (i >= 0 && i < NumRefs()) refs_[size_t(i)] = target;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

private:
    std::vector<RefTargetHandle> refs_;
};
