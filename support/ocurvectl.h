// Wrappers of the host's curve control (OCurveCtl with its one-curve and three-curve forms) and
// OGradCtl, a gradient preview of a curve painted into an owner-drawn button.
//
// A wrapper never owns its control: destroying it leaves the control (which its owner keeps as a
// reference) alive. CreateICurveCtl makes the host curve control of the form (one curve for mono,
// three for RGB); Show opens the control's curve window owned by the parent, Hide closes it. The
// conversion to ICurveCtl& on a wrapper without a control gives an empty control with no curves
// rather than a null reference.
//
// OGradCtl::Paint flags:
//   OGRAD_MONO 0x1: curve 0 (or the function) drives all three channels
//   OGRAD_TINT 0x2: the value multiplies the colour (without it the colour is ignored, white)
//   OGRAD_RGB 0x4: curves 0, 1 and 2 drive red, green and blue
//   OGRAD_FRAME 0x8: a sunken frame around the gradient
//   OGRAD_INVERT 0x200: paints 1 - value
#pragma once

#include "host/color.h"
#include "host/curvectl.h"
#include "support/ostrelapi.h"

class OSTRELCORE_API OCurveCtl {
public:
    OCurveCtl();
    // Sets up the wrapper without binding c: the wrapper holds no control.
    explicit OCurveCtl(ICurveCtl* /*c*/) : curve(nullptr) {}
    virtual ~OCurveCtl();

    virtual ICurveCtl* CreateICurveCtl(char* title) = 0;
    // Binds nothing in the base.
    virtual bool SetICurveCtl(ICurveCtl* /*c*/) { return false; }
    virtual ICurveCtl* GetICurveCtl() { return curve; }
    virtual void DeleteICurveCtl() {
        if (curve) curve->DeleteMe();
        curve = nullptr;
    }
    virtual void SetResetType(int type);
    virtual void Reset();
    virtual void Preset(int type, int channel);
    virtual void SetLimitY(int curveIndex, float min, float max);
    virtual void Show(HWND parent);
    virtual void Hide();

    operator ICurveCtl&() { return curve ? *curve : EmptyCurveCtl(); }

protected:
    ICurveCtl* curve;

private:
    static ICurveCtl& EmptyCurveCtl();
};

class OSTRELCORE_API OMonoCurveCtl : public OCurveCtl {
public:
    OMonoCurveCtl();
    explicit OMonoCurveCtl(ICurveCtl* c) : OCurveCtl() { SetICurveCtl(c); }
    ICurveCtl* CreateICurveCtl(char* title) override;
    bool SetICurveCtl(ICurveCtl* c) override;
};

class OSTRELCORE_API ORGBCurveCtl : public OCurveCtl {
public:
    ORGBCurveCtl() : OCurveCtl() {}
    explicit ORGBCurveCtl(ICurveCtl* c) : OCurveCtl() { SetICurveCtl(c); }
    ~ORGBCurveCtl() override = default;
    ICurveCtl* CreateICurveCtl(char* title) override;
    bool SetICurveCtl(ICurveCtl* c) override;
};

enum OGradSource { OGRAD_SOURCE_CURVE = 0, OGRAD_SOURCE_FUNCTION = 1 };

enum : DWORD { OGRAD_MONO = 0x1, OGRAD_TINT = 0x2, OGRAD_RGB = 0x4, OGRAD_FRAME = 0x8, OGRAD_INVERT = 0x200 };

class OSTRELCORE_API OGradCtl {
public:
    typedef float (*GradFn)(float x, long user);
    explicit OGradCtl(ICurveCtl* curves);
    OGradCtl(GradFn fn, long user);
    ~OGradCtl();
    OGradCtl(const OGradCtl&) = delete;
    OGradCtl& operator=(const OGradCtl&) = delete;

    void SetSourceType(OGradSource s) { sourceType = s; }
    OGradSource GetSourceType() { return sourceType; }
    void Paint(DRAWITEMSTRUCT& dis, DWORD flags, Color color);

private:
    Color ValueAt(float x, DWORD flags, Color color);

    ICurveCtl* curves;
    GradFn fn;
    long user;
    OGradSource sourceType;
};
