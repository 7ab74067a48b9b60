// Animation: controllers, which give a value at every time, the host's keyframe controller, and
// the animate mode in which setting a value at a time sets a key.
#pragma once

#include <memory>
#include <vector>
#include "host/point.h"
#include "host/ref.h"

// Controller super classes: the value type that GetValue and SetValue point at.
constexpr SClass_ID CTRL_FLOAT_CLASS_ID = 0x9010;  // float*
constexpr SClass_ID CTRL_POINT3_CLASS_ID = 0x9012; // Point3* (points and colours)

enum GetSetMethod { CTRL_ABSOLUTE, CTRL_RELATIVE };

class HOSTAPI Control : public ReferenceTarget {
public:
    ~Control() override;
    // Writes the value at t through val (of the super class's type) and narrows valid to the
    // interval over which it holds. CTRL_RELATIVE adds the value to *val.
    virtual void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) = 0;
    // Sets the value at t: a key while animating (the first key at t != 0 also keeps the old
    // value as a key at 0); else the constant, or for an animated controller the key at t, or
    // when there is none every key moves by the change at t. CTRL_RELATIVE adds *val.
    virtual void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) = 0;
    virtual BOOL IsKeyAtTime(TimeValue /*t*/, DWORD /*flags*/ = 0) { return FALSE; }
    virtual int NumKeys() { return 0; }
    virtual TimeValue GetKeyTime(int /*i*/) { return 0; }
    virtual BOOL IsAnimated() { return NumKeys() > 0; }
    // Takes over the animation of from (a controller of the same value type; another one gives
    // its value at time 0 as the constant).
    virtual void Copy(Control* from) = 0;
};

// Keys at times with linear interpolation between them; before the first and after the last key
// the value stays that of the key. Without keys it holds a constant.
class HOSTAPI KeyframeControl : public Control {
public:
    // dimension 1 for float controllers, 3 for point and colour controllers.
    explicit KeyframeControl(int dimension);
    ~KeyframeControl() override;

    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    void GetValue(TimeValue t, void* val, Interval& valid, GetSetMethod method = CTRL_ABSOLUTE) override;
    void SetValue(TimeValue t, void* val, int commit = 1, GetSetMethod method = CTRL_ABSOLUTE) override;
    BOOL IsKeyAtTime(TimeValue t, DWORD flags = 0) override;
    int NumKeys() override { return int(keys_.size()); }
    TimeValue GetKeyTime(int i) override;
    void Copy(Control* from) override;

    int Dimension() const { return dim_; }

private:
    struct Key {
        TimeValue t;
        Point3 v;
    };
    Point3 ValueAt(TimeValue t, Interval& valid) const;
    void SetKey(TimeValue t, const Point3& v);
    friend class KeyframeRestore;
    int dim_;
    Point3 constant_{0.0f, 0.0f, 0.0f};
    std::vector<Key> keys_; // by time
    // Undo records reach the controller through this; it is cleared when the controller goes.
    std::shared_ptr<KeyframeControl*> undoLink_;
};

constexpr Class_ID KEYFRAME_FLOAT_CLASS_ID{0x51a00c01, 0x6e3b0001};
constexpr Class_ID KEYFRAME_POINT3_CLASS_ID{0x51a00c01, 0x6e3b0003};

// The host's default controllers for a newly animated value.
HOSTAPI Control* NewDefaultFloatController();
HOSTAPI Control* NewDefaultPoint3Controller();
HOSTAPI Control* NewDefaultColorController();

// Animate mode (the host's animate button). While it is on and not suspended, Animating() is
// TRUE and setting an animatable value at a time sets a key there. Suspend and Resume nest.
HOSTAPI void AnimateOn();
HOSTAPI void AnimateOff();
HOSTAPI BOOL Animating();
HOSTAPI void SuspendAnimate();
HOSTAPI void ResumeAnimate();
