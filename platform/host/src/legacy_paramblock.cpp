// The legacy parameter block: values by index, controllers, undo, animate-mode keys, the owner's
// names and dimensions of its sub-animatables, and the host's dimensions.
#include <cmath>
#include "host/hold.h"
#include "host/testing/animate.h"
#include "host/testing/legacyblock.h"
#include "legacyblock_internal.h"

using pb1::ControlFits;
using pb1::Kind;
using pb1::KindOfLegacy;
using pb2::ReadControl;
using pb2::WriteControl;

namespace {

// Stores parameters by index, each as a constant or through a controller, and converts between
// float and integer on access. The GetValue overloads go through Read, and the SetValue and
// SetValueQuietly overloads through Write, which picks between a new controller in animate mode,
// an existing controller and the constant. A changed constant leaves an undo record if a hold is
// open, and dependents are notified unless the write is quiet. Names and dimensions are not stored
// here but requested from the dependents.
bool Converts(Kind from, Kind to) {
    if (from == Kind::Unknown || to == Kind::Unknown) return false;
    return from == to || (from == Kind::Float && to == Kind::Int) || (from == Kind::Int && to == Kind::Float);
}

// v's value of kind `from` as kind `to` (only the field of `to` is meaningful afterwards).
template <class P> void Convert(P& v, Kind from, Kind to) {
    // Rounds to the nearest integer, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (from == Kind::Float && to == Kind::Int) v.i = int(std::lround(v.f));
    if (from == Kind::Int && to == Kind::Float) v.f = float(v.i);
}

template <class P> bool SameValue(Kind k, const P& a, const P& b) {
    return k == Kind::Vector ? a.p == b.p : k == Kind::Int ? a.i == b.i : a.f == b.f;
}

// The first value of a controller that takes a parameter over is no change the user made.
struct ControllerSetup {
    ControllerSetup() {
        SuspendAnimate();
        theHold.Suspend();
    }
    ~ControllerSetup() {
        theHold.Resume();
        ResumeAnimate();
    }
};

// Counted by the constructor and destructor, so that tests can detect blocks that were never
// deleted.
int liveBlocks = 0;

ParamDimension defaultDim(ParamDimension::Default, 1.0f);
ParamDimension color255Dim(ParamDimension::Color255, 255.0f);
ParamDimension percentDim(ParamDimension::Percent, 100.0f);
ParamDimension worldDim(ParamDimension::World, 1.0f);

} // namespace

ParamDimension* DefaultDimension() { return &defaultDim; }
ParamDimension* Color255Dimension() { return &color255Dim; }
ParamDimension* PercentDimension() { return &percentDim; }
ParamDimension* WorldDimension() { return &worldDim; }

// Undo of a constant value (a controller keeps its own records). Undo and redo notify the block's
// dependents like the change did.
class LegacyValueRestore : public RestoreObj {
public:
    using Param = LegacyParamBlockAccess::Param;
    LegacyValueRestore(std::shared_ptr<IParamBlock*> link, int index, const Param& before)
        : link_(std::move(link)), index_(index), before_(before), after_(before) {}

    void Restore(int isUndo) override {
        // The value to redo is not known when the record is made, just before the change, so it is
        // picked up here. A cancelled hold passes FALSE and frees the record afterwards, so it
        // needs none.
        if (isUndo) Take(after_);
        Put(before_);
    }
    void Redo() override { Put(after_); }
    TSTR Description() override { return TSTR("Parameter value"); }

private:
    Param* Target() const {
        IParamBlock* pb = *link_;
        // The block may be gone while its record is still on the undo stack; the link then holds
        // null and the record does nothing.
        if (!pb || index_ >= pb->NumParams()) return nullptr;
        return &LegacyParamBlockAccess::Params(pb)[size_t(index_)];
    }
    void Take(Param& v) const {
        if (Param* p = Target()) v = *p;
    }
    void Put(const Param& v) const {
        Param* p = Target();
        if (!p) return;
        // Copies the value fields alone, so that undo leaves the parameter's type, animatable flag
        // and controller as they are.
        p->f = v.f;
        p->i = v.i;
        p->p = v.p;
        (*link_)->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    // Shared with the block, whose destructor sets the pointer inside to null.
    std::shared_ptr<IParamBlock*> link_;
    int index_;
    Param before_, after_;
};

IParamBlock::IParamBlock() : undoLink_(std::make_shared<IParamBlock*>(this)) { ++liveBlocks; }

IParamBlock::~IParamBlock() {
    *undoLink_ = nullptr;
    --liveBlocks;
}

int LiveLegacyParamBlocks() { return liveBlocks; }

void IParamBlock::GetClassName(TSTR& s) { s = "ParamBlock"; }

// A null desc or a count of zero gives an empty block; otherwise desc must have at least count
// entries.
IParamBlock* CreateParameterBlock(const ParamBlockEntry* desc, int count, DWORD version) {
    auto* pb = new IParamBlock;
    LegacyParamBlockAccess::SetVersion(pb, version);
    auto& params = LegacyParamBlockAccess::Params(pb);
    for (int i = 0; desc && i < count; ++i) {
        LegacyParamBlockAccess::Param p;
        p.type = desc[i].type;
        p.animatable = desc[i].animatable != FALSE;
        params.push_back(p);
    }
    return pb;
}

int IParamBlock::GetParameterType(int i) const { return Valid(i) ? params_[size_t(i)].type : -1; }

BOOL IParamBlock::IsAnimatable(int i) const { return Valid(i) && params_[size_t(i)].animatable; }

// References and sub-animatables: parameter i's controller.

Animatable* IParamBlock::SubAnim(int i) { return Valid(i) ? params_[size_t(i)].control : nullptr; }

RefTargetHandle IParamBlock::GetReference(int i) { return Valid(i) ? params_[size_t(i)].control : nullptr; }

void IParamBlock::SetReference(int i, RefTargetHandle target) {
    if (!Valid(i)) return;
    auto* c = dynamic_cast<Control*>(target);
    // A target that is no Control, or one that does not fit the parameter's type, is stored as
    // null.
    params_[size_t(i)].control = ControlFits(params_[size_t(i)].type, c) ? c : nullptr;
}

TSTR IParamBlock::SubAnimName(int i) {
    ParamNameRequest request{i, TSTR()};
    // The request's address travels as the PartID, and a dependent that knows the name fills it in
    // before the call returns. Without an answer the name stays empty.
    NotifyDependents(FOREVER, PartID(&request), REFMSG_GET_PARAM_NAME, NOTIFY_ALL, false);
    return request.name;
}

ParamDimension* IParamBlock::GetParamDimension(int i) {
    ParamDimRequest request{i, DefaultDimension()};
    NotifyDependents(FOREVER, PartID(&request), REFMSG_GET_PARAM_DIM, NOTIFY_ALL, false);
    // A dependent may also answer with null, so callers always get a usable dimension.
    return request.dim ? request.dim : DefaultDimension();
}

RefResult IParamBlock::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    // A controller that goes leaves its value at time 0 behind as the constant.
    if (message == REFMSG_TARGET_DELETED) {
        for (Param& p : params_) {
            if (p.control != hTarget) continue;
            Interval valid = FOREVER;
            ReadControl(p.control, KindOfLegacy(p.type), 0, p, valid);
        }
    }
    // REF_STOP keeps a controller's change from travelling on to the dependents during a quiet
    // write.
    return quiet_ > 0 ? REF_STOP : REF_SUCCEED;
}

// Values.

BOOL IParamBlock::Read(int i, TimeValue t, int kind, Param& out, Interval& ivalid) {
    if (!Valid(i)) return FALSE;
    const Param& p = params_[size_t(i)];
    Kind own = KindOfLegacy(p.type);
    if (!Converts(own, Kind(kind))) return FALSE;
    out = p;
    // A constant leaves ivalid as it was, since it holds at every time; a controller gets the
    // caller's interval to work on.
    if (p.control) ReadControl(p.control, own, t, out, ivalid);
    Convert(out, own, Kind(kind));
    return TRUE;
}

// Returns FALSE for a bad index or for kinds that do not convert, such as a vector into a float
// parameter. A float of 2.6 written to an integer parameter is stored as 3.
BOOL IParamBlock::Write(int i, TimeValue t, int kind, const Param& in, bool notify) {
    if (!Valid(i)) return FALSE;
    Param& p = params_[size_t(i)];
    Kind own = KindOfLegacy(p.type);
    if (!Converts(Kind(kind), own)) return FALSE;
    Param v = in;
    Convert(v, Kind(kind), own);

    if (!p.control && p.animatable && Animating()) {
        // The first key in animate mode: a controller of the host's default kind that starts
        // from the constant.
        Control* c = own == Kind::Vector ? NewDefaultPoint3Controller() : NewDefaultFloatController();
        {
            // The guard's scope ends before ReplaceReference, so undo and animate mode are
            // suspended just for the starting value and not for the change of reference.
            ControllerSetup quiet;
            WriteControl(c, own, 0, p);
        }
        if (ReplaceReference(i, c) != REF_SUCCEED) {
            // A refused controller has no owner yet, so it is deleted here.
            c->DeleteMe();
            return FALSE;
        }
    }
    // Also reached right after a controller was created above: SetReference has put it into
    // p.control, so the new value goes to it at time t.
    if (p.control) {
        // The controller notifies the block, which passes it on unless the write is quiet.
        if (!notify) ++quiet_;
        WriteControl(p.control, own, t, v);
        if (!notify) --quiet_;
        return TRUE;
    }
    // Must come before the assignment, because the record copies p as the old value. Writing an
    // equal value leaves no record, though dependents are still notified.
    if (!SameValue(own, p, v) && theHold.Holding()) theHold.Put(new LegacyValueRestore(undoLink_, i, p));
    if (own == Kind::Vector)
        p.p = v.p;
    else if (own == Kind::Int)
        p.i = v.i;
    else
        p.f = v.f;
    if (notify) NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

BOOL IParamBlock::GetValue(int i, TimeValue t, float& v, Interval& ivalid) {
    Param out;
    // On failure v keeps its old value, as in the other overloads.
    if (!Read(i, t, int(Kind::Float), out, ivalid)) return FALSE;
    v = out.f;
    return TRUE;
}

BOOL IParamBlock::GetValue(int i, TimeValue t, int& v, Interval& ivalid) {
    Param out;
    if (!Read(i, t, int(Kind::Int), out, ivalid)) return FALSE;
    v = out.i;
    return TRUE;
}

BOOL IParamBlock::GetValue(int i, TimeValue t, Point3& v, Interval& ivalid) {
    Param out;
    if (!Read(i, t, int(Kind::Vector), out, ivalid)) return FALSE;
    v = out.p;
    return TRUE;
}

BOOL IParamBlock::GetValue(int i, TimeValue t, Color& v, Interval& ivalid) {
    Point3 p;
    if (!GetValue(i, t, p, ivalid)) return FALSE;
    v = Color(p.x, p.y, p.z);
    return TRUE;
}

namespace {

// Fills just the field of the kind that is passed to Write, which converts it to the parameter's
// own kind.
template <class F> LegacyParamBlockAccess::Param ValueOf(F fill) {
    LegacyParamBlockAccess::Param v;
    fill(v);
    return v;
}

} // namespace

BOOL IParamBlock::SetValue(int i, TimeValue t, float v) {
    return Write(i, t, int(Kind::Float), ValueOf([&](Param& p) { p.f = v; }), true);
}
BOOL IParamBlock::SetValue(int i, TimeValue t, int v) {
    return Write(i, t, int(Kind::Int), ValueOf([&](Param& p) { p.i = v; }), true);
}
BOOL IParamBlock::SetValue(int i, TimeValue t, const Point3& v) {
    return Write(i, t, int(Kind::Vector), ValueOf([&](Param& p) { p.p = v; }), true);
}
BOOL IParamBlock::SetValue(int i, TimeValue t, const Color& v) {
    // Colours are stored as vectors, with red, green and blue in x, y and z.
    return SetValue(i, t, Point3(v.r, v.g, v.b));
}

// Quiet drops the notification alone: undo records and controllers created in animate mode work as
// in SetValue.
BOOL IParamBlock::SetValueQuietly(int i, TimeValue t, float v) {
    return Write(i, t, int(Kind::Float), ValueOf([&](Param& p) { p.f = v; }), false);
}
BOOL IParamBlock::SetValueQuietly(int i, TimeValue t, int v) {
    return Write(i, t, int(Kind::Int), ValueOf([&](Param& p) { p.i = v; }), false);
}
BOOL IParamBlock::SetValueQuietly(int i, TimeValue t, const Point3& v) {
    return Write(i, t, int(Kind::Vector), ValueOf([&](Param& p) { p.p = v; }), false);
}
BOOL IParamBlock::SetValueQuietly(int i, TimeValue t, const Color& v) {
    return SetValueQuietly(i, t, Point3(v.r, v.g, v.b));
}

// Controllers and keys.

Control* IParamBlock::GetController(int i) { return Valid(i) ? params_[size_t(i)].control : nullptr; }

BOOL IParamBlock::SetController(int i, Control* control) {
    if (!Valid(i) || !params_[size_t(i)].animatable) return FALSE;
    Param& p = params_[size_t(i)];
    if (control && !ControlFits(p.type, control)) return FALSE;
    // Setting the same controller again succeeds without a notification.
    if (control == p.control) return TRUE;
    // Removing a controller keeps its value at time 0 as the constant; otherwise the parameter
    // would fall back to the constant from before.
    if (!control && p.control) {
        Interval valid = FOREVER;
        ReadControl(p.control, KindOfLegacy(p.type), 0, p, valid);
    }
    if (ReplaceReference(i, control) != REF_SUCCEED) return FALSE;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return TRUE;
}

BOOL IParamBlock::KeyFrameAtTime(int i, TimeValue t) {
    Control* c = GetController(i);
    // A constant parameter or a bad index has no controller and so no keys.
    return c ? c->IsKeyAtTime(t) : FALSE;
}
