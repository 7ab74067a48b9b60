// The host's curve control: a set of curves over x in [0, 1], each a chain of control points,
// edited in a window of its own.
//
// Curves: points are kept in ascending x; GetValue interpolates linearly between neighbouring
// points and holds the end values outside them. A curve always keeps at least two points.
//
// Presets (Preset(type, channel), also the reset type): the low 16 bits choose the shape, the
// high 16 bits the number of points (0 or 1: two points):
//   0 constant 0, 1 constant 1, 2 ramp 0 -> 1, 3 smooth ramp 0 -> 1, 4 ramp 1 -> 0,
//   5 smooth ramp 1 -> 0 (smooth: 3x^2 - 2x^3, sampled at the points); other shapes: 1.
// channel -1 applies the preset to every curve.
//
// Window: SetActive(TRUE) opens it (owned by the custom parent window), SetActive(FALSE) or its
// close box hides it. In the window a left click within CURVE_PICK_PIXELS of a point selects it,
// dragging moves it (ends keep their x), a left click with Ctrl held elsewhere inserts a point and
// a right click on an inner point deletes it. Each edit sends the message sink (the custom parent
// unless one was set) WM_CURVE_SELECT, WM_CURVE_POINT_CHANGED or WM_CURVE_POINT_DELETED with
// wParam = curve index and lParam = point index; WM_CURVE_TANGENT_CHANGED is never sent, as the
// curves have no tangents.
//
// Saved as chunks inside the data chunk of the control:
//   0x0100 title text; 0x0101 reset type: i32; 0x0102 x range, y range: 4 floats;
//   0x0110 one chunk per curve: u32 pen colour, i32 width, i32 style, u32 count, then per point
//          x, y: 2 floats
#pragma once

#include <vector>
#include "host/point.h"
#include "host/ref.h"

constexpr SClass_ID REF_TARGET_CLASS_ID = 0x900;
inline constexpr Class_ID CURVE_CONTROL_CLASS_ID{0x6a1c2e07, 0x3f9b5d12};
// The super class that curve controls report.
constexpr SClass_ID CURVE_CONTROL_SUPER_CLASS_ID = 0x100;

enum : UINT {
    WM_CURVE_SELECT = 0x2F71,
    WM_CURVE_POINT_CHANGED = 0x2F72,
    WM_CURVE_TANGENT_CHANGED = 0x2F73,
    WM_CURVE_POINT_DELETED = 0x2F74,
};

constexpr int CURVE_PICK_PIXELS = 5;
// Distance in pixels between the window's client edge and the curve area.
constexpr int CURVE_MARGIN = 10;

struct CurvePoint {
    Point2 p;
    int flags = 0;
};

class HOSTAPI ICurve {
public:
    virtual ~ICurve();
    virtual int GetNumPts() = 0;
    virtual CurvePoint GetPoint(TimeValue t, int i, Interval* valid = nullptr) = 0;
    // Moves point i; the x is limited to its neighbours' and the ends keep theirs.
    virtual void SetPoint(TimeValue t, int i, CurvePoint* p) = 0;
    // Inserts a point at its x; answers its index.
    virtual int Insert(CurvePoint& p) = 0;
    // Deletes inner point i; the two end points stay.
    virtual void Delete(int i) = 0;
    virtual float GetValue(TimeValue t, float x, Interval& valid, BOOL useLookupTable = FALSE) = 0;
    virtual void SetPenProperty(COLORREF color, int width = 1, int style = PS_SOLID) = 0;
    virtual void GetPenProperty(COLORREF& color, int& width, int& style) = 0;
};

class HOSTAPI ICurveCtl : public ReferenceTarget {
public:
    ~ICurveCtl() override;
    Class_ID ClassID() override { return CURVE_CONTROL_CLASS_ID; }
    SClass_ID SuperClassID() override { return CURVE_CONTROL_SUPER_CLASS_ID; }

    // Sets the number of curves; new curves get the reset preset.
    virtual void SetNumCurves(int n) = 0;
    virtual int GetNumCurves() = 0;
    // Curve i, or nullptr outside 0 .. count - 1.
    virtual ICurve* GetControlCurve(int i) = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual const char* GetTitle() = 0;
    virtual void SetXRange(float min, float max) = 0;
    virtual void SetYRange(float min, float max) = 0;
    virtual void GetYRange(float& min, float& max) = 0;

    virtual void Preset(int type, int channel = -1) = 0;
    virtual void SetResetType(int type) = 0;
    virtual int GetResetType() = 0;
    // Applies the reset type to every curve.
    virtual void ResetCurves() = 0;

    virtual void SetCustomParentWnd(HWND parent) = 0;
    virtual void SetMessageSink(HWND sink) = 0;
    virtual void SetActive(BOOL active) = 0;
    virtual BOOL IsActive() = 0;
    // The curve window, or nullptr while it is not open.
    virtual HWND GetHWND() = 0;
};

// A new curve control with one curve (preset 1) and the ranges [0, 1].
HOSTAPI ICurveCtl* NewCurveControl();
