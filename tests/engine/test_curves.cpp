// The curve-control wrappers and the gradient preview.
#include <gtest/gtest.h>

#include "host/testing/refholder.h"
#include "support/ocurvectl.h"

namespace {

// Reads one curve at time 0. GetValue needs a validity interval to work on, so a throwaway one
// starts at FOREVER and is dropped.
float ValueAt(ICurveCtl* c, int curve, float x) {
    Interval valid = FOREVER;
    return c->GetControlCurve(curve)->GetValue(0, x, valid);
}

// The wrappers live only in the inner block while the raw control pointers are declared outside
// it. The checks after the block therefore run once both wrapper destructors have finished, and
// the test must delete the controls itself.
TEST(CurveWrappers, CreateMakesOneOrThreeCurvesThatOutliveTheWrapper) {
    ICurveCtl* mono;
    ICurveCtl* rgb;
    {
        OMonoCurveCtl m;
        char title[] = "Focus Falloff Curve";
        mono = m.CreateICurveCtl(title);
        m.Preset(4, -1);
        m.SetResetType(4);
        EXPECT_EQ(mono, m.GetICurveCtl());
        ORGBCurveCtl c;
        char title2[] = "Absorptivity Curve";
        rgb = c.CreateICurveCtl(title2);
        c.Preset(0x1E0004, -1);
    }
    ASSERT_EQ(1, mono->GetNumCurves());
    EXPECT_STREQ("Focus Falloff Curve", mono->GetTitle());
    EXPECT_EQ(4, mono->GetResetType());
    // Preset 4 falls from 1 to 0 across the range, so at x = 0.25 the curve stands at 1 - 0.25 =
    // 0.75.
    EXPECT_NEAR(0.75f, ValueAt(mono, 0, 0.25f), 1e-6f);
    ASSERT_EQ(3, rgb->GetNumCurves());
    COLORREF pen;
    int width, style;
    rgb->GetControlCurve(2)->GetPenProperty(pen, width, style);
    EXPECT_EQ(RGB(0, 0, 255), pen);
    // The preset passed above, 0x1E0004, carries 0x1E, which is 30, in its upper 16 bits, and that
    // is the point count expected here. Curve 1 has it although the call named the curve as -1.
    EXPECT_EQ(30, rgb->GetControlCurve(1)->GetNumPts());
    mono->DeleteMe();
    rgb->DeleteMe();
}

TEST(CurveWrappers, WrappingAnExistingControlDrivesIt) {
    ICurveCtl* ctl = NewCurveControl();
    ctl->SetNumCurves(3);
    {
        ORGBCurveCtl w(ctl);
        EXPECT_EQ(ctl, w.GetICurveCtl());
        // The conversion must yield the very control that was passed in, so the addresses are
        // compared and not the contents.
        EXPECT_EQ(ctl, &static_cast<ICurveCtl&>(w));
        // The reset type has to be stored before Reset, which returns the curves to that preset.
        // Type 0 is flat at zero, so curve 2 must lose the shape Preset gave it and read 0 at x =
        // 0.5.
        w.SetResetType(0);
        w.Preset(1, 2);
        w.Reset();
        EXPECT_EQ(0.0f, ValueAt(ctl, 2, 0.5f));
        w.SetLimitY(0, -1.0f, 2.0f);
        float lo, hi;
        ctl->GetYRange(lo, hi);
        EXPECT_EQ(-1.0f, lo);
        EXPECT_EQ(2.0f, hi);
    }
    // The wrapper is gone here, yet the control still answers: wrapping an existing control does
    // not pass its ownership to the wrapper.
    EXPECT_EQ(3, ctl->GetNumCurves());
    ctl->DeleteMe();
}

TEST(CurveWrappers, ShowAndHideTheCurveWindow) {
    ICurveCtl* ctl = NewCurveControl();
    HWND parent = CreateWindowA("STATIC", "rollout", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    OMonoCurveCtl w(ctl);
    w.Show(parent);
    EXPECT_TRUE(ctl->IsActive());
    // GW_OWNER asks for the owner and not the parent, so the curve window has to be a top-level
    // window owned by the rollout.
    EXPECT_EQ(parent, GetWindow(ctl->GetHWND(), GW_OWNER));
    w.Hide();
    EXPECT_FALSE(ctl->IsActive());
    DestroyWindow(parent);
    ctl->DeleteMe();
}

TEST(CurveWrappers, DeleteWithoutAControlOnlyLeavesTheWrapperEmpty) {
    OMonoCurveCtl w;
    EXPECT_EQ(nullptr, w.GetICurveCtl());
    w.DeleteICurveCtl();
    EXPECT_EQ(nullptr, w.GetICurveCtl());
    // An empty wrapper still converts to a control: one with no curves.
    ICurveCtl& none = w;
    EXPECT_EQ(0, none.GetNumCurves());
    EXPECT_EQ(nullptr, none.GetControlCurve(0));
    // And its forwarding members do nothing.
    w.Preset(1, -1);
    w.Show(nullptr);
    w.Hide();
}

TEST(CurveWrappers, DeleteDeletesTheWrappedControl) {
    TestRefHolder owner;
    OMonoCurveCtl w;
    char title[] = "t";
    // The holder must reference the control before the delete, or it would hear no message. No
    // DeleteMe follows, since DeleteICurveCtl has already destroyed the control.
    owner.ReplaceReference(0, w.CreateICurveCtl(title));
    w.DeleteICurveCtl();
    EXPECT_EQ(nullptr, w.GetICurveCtl());
    EXPECT_TRUE(owner.Heard(REFMSG_TARGET_DELETED));
    EXPECT_EQ(nullptr, owner.ref);
}

// A wrapper whose base binding is asked for directly.
class BaseBinding : public OCurveCtl {
public:
    explicit BaseBinding(ICurveCtl* c) : OCurveCtl(c) {}
    // Assigns the inherited member directly and so bypasses SetICurveCtl, which in the base class
    // refuses to bind.
    ICurveCtl* CreateICurveCtl(char*) override { return curve = NewCurveControl(); }
};

TEST(CurveWrappers, TheBaseBindsNothingAndKeepsWhatItHad) {
    ICurveCtl* given = NewCurveControl();
    BaseBinding w(given);
    EXPECT_EQ(nullptr, w.GetICurveCtl()); // the constructor does not bind
    char title[] = "t";
    ICurveCtl* made = w.CreateICurveCtl(title);
    // The refusal must also keep the old binding, so made stays in place. The wrapper deletes
    // neither control, which leaves both to the test.
    EXPECT_FALSE(w.SetICurveCtl(given));
    EXPECT_EQ(made, w.GetICurveCtl());
    made->DeleteMe();
    given->DeleteMe();
}

// With user = 100 this returns x itself, so the painted brightness equals the position along the
// button.
float Ramp(float x, long user) { return x * float(user) / 100.0f; }

TEST(GradientPreview, SourceTypeIsWhatWasStoredLast) {
    OGradCtl curve(static_cast<ICurveCtl*>(nullptr));
    EXPECT_EQ(OGRAD_SOURCE_CURVE, curve.GetSourceType());
    OGradCtl fn(Ramp, 100);
    EXPECT_EQ(OGRAD_SOURCE_FUNCTION, fn.GetSourceType());
    // The source type is a stored value that can be switched away from what the constructor chose,
    // and back again.
    fn.SetSourceType(OGRAD_SOURCE_CURVE);
    EXPECT_EQ(OGRAD_SOURCE_CURVE, fn.GetSourceType());
    fn.SetSourceType(OGRAD_SOURCE_FUNCTION);
    EXPECT_EQ(OGRAD_SOURCE_FUNCTION, fn.GetSourceType());
}

// Paints into a memory bitmap of width 101 and reads the first row back.
class Canvas {
public:
    Canvas() {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // The bitmap is made from the screen's context because a new memory context holds a
        // monochrome bitmap, and one made to match that would lose the colours.
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        item.hDC = dc;
        item.rcItem = {0, 0, kWidth, kHeight};
    }
    ~Canvas() {
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y = 5) { return GetPixel(dc, x, y); }
    // A width of 101 puts pixel x at x / 100 along the gradient: pixel 50 is 0.5 and pixel 100 is
    // exactly 1.
    static constexpr int kWidth = 101, kHeight = 10;
    DRAWITEMSTRUCT item{};
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(GradientPreview, PaintsTheCurveOrFunctionAcrossTheButton) {
    ICurveCtl* rgb = NewCurveControl();
    rgb->SetNumCurves(3);
    rgb->Preset(2, 0); // red rises
    rgb->Preset(4, 1); // green falls
    rgb->Preset(0, 2); // blue stays 0
    struct Case {
        const char* name;
        bool fromFunction;
        DWORD flags;
        Color tint;
        int x;
        COLORREF want;
    };
    // Expected colours follow from the curve values. For the function at pixel 50, 0.5 * 255 =
    // 127.5 rounds to 128. At pixel 100 the curves give (255, 0, 0), which inverts to (0, 255,
    // 255). A tint counts only with OGRAD_TINT, so the red passed without that flag leaves white.
    const Case cases[] = {
        {"mono from curve 0", false, OGRAD_MONO, Color(1, 1, 1), 100, RGB(255, 255, 255)},
        {"rgb", false, OGRAD_RGB, Color(1, 1, 1), 0, RGB(0, 255, 0)},
        {"rgb at the end", false, OGRAD_RGB, Color(1, 1, 1), 100, RGB(255, 0, 0)},
        {"tinted", false, OGRAD_MONO | OGRAD_TINT, Color(0.0f, 0.0f, 1.0f), 100, RGB(0, 0, 255)},
        {"inverted", false, OGRAD_RGB | OGRAD_INVERT, Color(1, 1, 1), 100, RGB(0, 255, 255)},
        {"function", true, OGRAD_MONO, Color(1, 1, 1), 50, RGB(128, 128, 128)},
        {"function, untinted colour ignored", true, OGRAD_MONO, Color(1, 0, 0), 100, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        OGradCtl grad = c.fromFunction ? OGradCtl(Ramp, 100) : OGradCtl(rgb);
        grad.Paint(canvas.item, c.flags, c.tint);
        EXPECT_EQ(c.want, canvas.At(c.x)) << c.name;
    }
    Canvas framed;
    OGradCtl(rgb).Paint(framed.item, OGRAD_MONO | OGRAD_FRAME, Color(1, 1, 1));
    // The gradient runs sideways, so two pixels in the same column differ only if the frame covers
    // row 0.
    EXPECT_NE(framed.At(50, 5), framed.At(50, 0)) << "frame";
    rgb->DeleteMe();
}

} // namespace
