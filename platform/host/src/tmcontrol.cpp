// Transform controllers: the default one, which holds one matrix, and the look-at controller.
#include <cmath>
#include "host/node.h"
#include "host/tmcontrol.h"

namespace {

constexpr Class_ID MATRIX3_CONTROL_CLASS_ID{0x51a00c02, 0x6e3b0001};
constexpr Class_ID LOOKAT_CONTROL_CLASS_ID{0x51a00c02, 0x6e3b0002};

// Below this length an axis counts as none.
constexpr float kTinyLength = 1e-12f;

// What every transform controller shares: a matrix of its own, set and copied the same way,
// from which Transform makes the value.
template <class Base> class OwnMatrixControl : public Base {
public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) override {
        Matrix3 tm = Transform(t, valid);
        auto& out = *static_cast<Matrix3*>(val);
        out = method == CTRL_RELATIVE ? tm * out : tm;
    }
    void SetValue(TimeValue, void* val, int, GetSetMethod method) override {
        const auto& m = *static_cast<const Matrix3*>(val);
        own = method == CTRL_RELATIVE ? m * own : m;
        this->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    void Copy(Control* from) override {
        if (!from || from->SuperClassID() != CTRL_MATRIX3_CLASS_ID) return;
        Interval valid = FOREVER;
        from->GetValue(0, &own, valid);
        this->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

protected:
    virtual Matrix3 Transform(TimeValue, Interval&) { return own; }
    Matrix3 own;
};

class Matrix3Control : public OwnMatrixControl<Control> {
public:
    void GetClassName(TSTR& s) override { s = "Transform"; }
    Class_ID ClassID() override { return MATRIX3_CONTROL_CLASS_ID; }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Matrix3Control;
        copy->own = own;
        BaseClone(this, copy, remap);
        return copy;
    }
};

class LookatControlImp : public OwnMatrixControl<LookatControl> {
public:
    void GetClassName(TSTR& s) override { s = "LookAt"; }
    Class_ID ClassID() override { return LOOKAT_CONTROL_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? target : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i == 0) target = t;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new LookatControlImp;
        copy->own = own;
        // The copy aims at the same node (or at its copy when the node is copied too).
        RefTargetHandle mapped = target ? remap.FindMapping(target) : nullptr;
        copy->ReplaceReference(0, mapped ? mapped : target);
        BaseClone(this, copy, remap);
        return copy;
    }

    void SetTarget(INode* node) override {
        ReplaceReference(0, node);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    INode* GetTarget() override { return static_cast<INode*>(target); }

protected:
    // The own position; -Z towards the target, X level.
    Matrix3 Transform(TimeValue t, Interval& valid) override {
        INode* node = GetTarget();
        if (!node) return own;
        Interval targetValid = FOREVER;
        Point3 position = own.GetTrans();
        Point3 away = position - node->GetNodeTM(t, &targetValid).GetTrans();
        valid &= targetValid;
        if (away.Length() < kTinyLength) return own;
        Point3 z = away.Normalize();
        Point3 x = Point3::ZAxis ^ z;
        // Looking straight up or down: X stays the world's.
        x = x.Length() < kTinyLength ? Point3::XAxis : x.Normalize();
        // The own axes keep their lengths (the node's scale); only their directions turn.
        return Matrix3(x * Length(own.GetRow(0)), (z ^ x) * Length(own.GetRow(1)), z * Length(own.GetRow(2)),
                       position);
    }

private:
    ReferenceTarget* target = nullptr;
};

} // namespace

LookatControl::~LookatControl() = default;

Control* NewDefaultMatrix3Controller() { return new Matrix3Control; }

LookatControl* CreateLookatControl() { return new LookatControlImp; }
