// Script values of host objects.
#include "host/scriptobj.h"

#include "host/ref.h"

ValueClass RefTarget_class{"ReferenceTarget"};

// Follows the object as a dependent, so that its deletion clears the reference; letting go never
// deletes the object, which belongs to the scene, not to the script.
class RefTargetValue::Watch : public ReferenceMaker {
public:
    explicit Watch(ReferenceTarget* t) { ReplaceReference(0, t); }
    ~Watch() override { ReplaceReference(0, nullptr, false); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? target : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i == 0) target = t;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    ReferenceTarget* target = nullptr;
};

RefTargetValue::RefTargetValue(ReferenceTarget* target)
    : Value(&RefTarget_class), watch_(new Watch(target)) {}

RefTargetValue::~RefTargetValue() { delete watch_; }

ReferenceTarget* RefTargetValue::to_reftarg() { return watch_->target; }

std::string RefTargetValue::Describe() {
    if (!watch_->target) return "<deleted>";
    TSTR name;
    watch_->target->GetClassName(name);
    return std::string("<") + name.data() + ">";
}
