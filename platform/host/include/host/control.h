// Animation: controllers, which give a value at every time, and the animate mode in which setting a value at
// a time sets a key.
#pragma once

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

// The host's default controller for a newly animated float value (an owner that gives an amount
// its own controller makes one): keys at times, linear between them and held before the first
// and after the last; without keys a constant.
HOSTAPI Control* NewDefaultFloatController();

// Animate mode (the host's animate button, host/testing/animate.h). While it is on and not
// suspended, Animating() is TRUE and setting an animatable value at a time sets a key there.
// Suspend and Resume nest.
HOSTAPI BOOL Animating();
HOSTAPI void SuspendAnimate();
HOSTAPI void ResumeAnimate();
