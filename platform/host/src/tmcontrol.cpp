// Transform controllers: the default one, which holds one matrix, and the look-at controller.
#include <cmath>
#include "host/node.h"
#include "host/tmcontrol.h"

namespace {

constexpr Class_ID MATRIX3_CONTROL_CLASS_ID{0x51a00c02, 0x6e3b0001};
constexpr Class_ID LOOKAT_CONTROL_CLASS_ID{0x51a00c02, 0x6e3b0002};

// Below this length an axis counts as none.
constexpr float kTinyLength = 1e-12f;

bool IsTransformControl(Control* c) { return c && c->SuperClassID() == CTRL_MATRIX3_CLASS_ID; }

// What every transform controller shares: its own matrix and how it is set.
class OwnMatrix {
public:
    void Set(const void* val, GetSetMethod method) {
        const auto& m = *static_cast<const Matrix3*>(val);
        own = method == CTRL_RELATIVE ? m * own : m;
    }
    void CopyFrom(Control* from) {
        if (!IsTransformControl(from)) return;
        Interval valid = FOREVER;
        from->GetValue(0, &own, valid);
    }
    Matrix3 own;
};

class Matrix3Control : public Control {
public:
    void GetClassName(TSTR& s) override { s = "Transform"; }
    Class_ID ClassID() override { return MATRIX3_CONTROL_CLASS_ID; }
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new Matrix3Control;
        copy->matrix = matrix;
        BaseClone(this, copy, remap);
        return copy;
    }

    void GetValue(TimeValue, void* val, Interval& valid, GetSetMethod method) override {
        auto& out = *static_cast<Matrix3*>(val);
        out = method == CTRL_RELATIVE ? matrix.own * out : matrix.own;
        valid &= FOREVER;
    }
    void SetValue(TimeValue, void* val, int, GetSetMethod method) override {
        matrix.Set(val, method);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    void Copy(Control* from) override {
        matrix.CopyFrom(from);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

private:
    OwnMatrix matrix;
};

class LookatControlImp : public LookatControl {
public:
    void GetClassName(TSTR& s) override { s = "LookAt"; }
    Class_ID ClassID() override { return LOOKAT_CONTROL_CLASS_ID; }
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? target : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i == 0) target = t;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* copy = new LookatControlImp;
        copy->matrix = matrix;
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

    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method) override {
        Matrix3 tm = Aimed(t, valid);
        auto& out = *static_cast<Matrix3*>(val);
        out = method == CTRL_RELATIVE ? tm * out : tm;
    }
    void SetValue(TimeValue, void* val, int, GetSetMethod method) override {
        matrix.Set(val, method);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    void Copy(Control* from) override {
        matrix.CopyFrom(from);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

private:
    // Position of the own matrix; -Z towards the target, X level.
    Matrix3 Aimed(TimeValue t, Interval& valid) {
        INode* node = GetTarget();
        if (!node) return matrix.own;
        Interval targetValid = FOREVER;
        Point3 position = matrix.own.GetTrans();
        Point3 away = position - node->GetNodeTM(t, &targetValid).GetTrans();
        valid &= targetValid;
        if (away.Length() < kTinyLength) return matrix.own;
        Point3 z = away.Normalize();
        Point3 x = Point3::ZAxis ^ z;
        // Looking straight up or down: X stays the world's.
        x = x.Length() < kTinyLength ? Point3::XAxis : x.Normalize();
        Point3 y = z ^ x;
        return Matrix3(x, y, z, position);
    }

    ReferenceTarget* target = nullptr;
    OwnMatrix matrix;
};

} // namespace

LookatControl::~LookatControl() = default;

Control* NewDefaultMatrix3Controller() { return new Matrix3Control; }

LookatControl* CreateLookatControl() { return new LookatControlImp; }
