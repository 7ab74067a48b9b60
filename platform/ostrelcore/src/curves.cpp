// The curve-control wrappers and the gradient preview.
#include <algorithm>
#include "host/interval.h"
#include "ostrelcore/curves.h"

// A new wrapper has no control. Until CreateICurveCtl or SetICurveCtl supplies one, the forwarding
// methods below do nothing.
OCurveCtl::OCurveCtl() : curve(nullptr) {}

// The control belongs to its owner's references, never to the wrapper.
OCurveCtl::~OCurveCtl() = default;

void OCurveCtl::SetResetType(int type) {
    if (curve) curve->SetResetType(type);
}

void OCurveCtl::Reset() {
    if (curve) curve->ResetCurves();
}

void OCurveCtl::Preset(int type, int channel) {
    if (curve) curve->Preset(type, channel);
}

// The first argument is ignored: the range is set on the control as a whole, not on a single
// curve.
void OCurveCtl::SetLimitY(int, float min, float max) {
    if (curve) curve->SetYRange(min, max);
}

void OCurveCtl::Show(HWND parent) {
    if (!curve) return;
    // The parent window and message sink are set first, so they are already in place when the
    // control becomes active.
    curve->SetCustomParentWnd(parent);
    curve->SetMessageSink(parent);
    curve->SetActive(TRUE);
}

void OCurveCtl::Hide() {
    if (curve) curve->SetActive(FALSE);
}

ICurveCtl& OCurveCtl::EmptyCurveCtl() {
    // The control is built on the first call and then shared, so a change made through the
    // returned reference is seen by later callers too.
    static ICurveCtl* empty = [] {
        ICurveCtl* c = NewCurveControl();
        c->SetNumCurves(0);
        return c;
    }();
    return *empty;
}

namespace {

ICurveCtl* MakeCurves(char* title, int count) {
    ICurveCtl* c = NewCurveControl();
    c->SetTitle(title ? title : "");
    c->SetXRange(0.0f, 1.0f);
    c->SetYRange(0.0f, 1.0f);
    c->SetNumCurves(count);
    static const COLORREF pens[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // The count test sits in the loop condition, so a single-curve control skips the loop and
    // keeps its default pen.
    for (int i = 0; count == 3 && i < 3; ++i)
        c->GetControlCurve(i)->SetPenProperty(pens[i], 1, PS_SOLID);
    return c;
}

} // namespace

OMonoCurveCtl::OMonoCurveCtl() : OCurveCtl() {}

ICurveCtl* OMonoCurveCtl::CreateICurveCtl(char* title) {
    curve = MakeCurves(title, 1);
    return curve;
}

bool OMonoCurveCtl::SetICurveCtl(ICurveCtl* c) {
    // A null c is accepted: it detaches the wrapper, and the false result tells the caller that no
    // control is set. The previous control is not released.
    curve = c;
    return c != nullptr;
}

ICurveCtl* ORGBCurveCtl::CreateICurveCtl(char* title) {
    curve = MakeCurves(title, 3);
    return curve;
}

bool ORGBCurveCtl::SetICurveCtl(ICurveCtl* c) {
    curve = c;
    return c != nullptr;
}

OGradCtl::OGradCtl(ICurveCtl* c) : curves(c), fn(nullptr), user(0), sourceType(OGRAD_SOURCE_CURVE) {}

OGradCtl::OGradCtl(GradFn f, long u) : curves(nullptr), fn(f), user(u), sourceType(OGRAD_SOURCE_FUNCTION) {}

OGradCtl::~OGradCtl() = default;

Color OGradCtl::ValueAt(float x, DWORD flags, Color color) {
    // A function source ignores the channel, so it gives the same value for all three. A missing
    // function, control or curve counts as 0, which shows as black unless inverted.
    auto sample = [&](int channel) -> float {
        if (sourceType == OGRAD_SOURCE_FUNCTION) return fn ? fn(x, user) : 0.0f;
        ICurve* c = curves ? curves->GetControlCurve(channel) : nullptr;
        if (!c) return 0.0f;
        Interval valid = FOREVER;
        return c->GetValue(0, x, valid);
    };
    Color v;
    // Separate channels need the flag, a curve source and at least three curves; otherwise channel
    // 0 alone gives a grey.
    if ((flags & OGRAD_RGB) && sourceType == OGRAD_SOURCE_CURVE && curves && curves->GetNumCurves() >= 3) {
        v = Color(sample(0), sample(1), sample(2));
    } else {
        float m = sample(0);
        v = Color(m, m, m);
    }
    for (int j = 0; j < 3; ++j) {
        // Clamping comes before inversion so that 1 - c stays within 0 to 1, and the tint scales
        // the inverted value. A sample of 0.25 inverts to 0.75, and a tint of 0.5 makes it 0.375.
        float c = std::clamp(v[j], 0.0f, 1.0f);
        if (flags & OGRAD_INVERT) c = 1.0f - c;
        v[j] = (flags & OGRAD_TINT) ? c * std::clamp(color[j], 0.0f, 1.0f) : c;
    }
    return v;
}

void OGradCtl::Paint(DRAWITEMSTRUCT& dis, DWORD flags, Color color) {
    RECT r = dis.rcItem;
    HDC dc = dis.hDC;
    if (!dc || r.right <= r.left || r.bottom <= r.top) return;
    int width = r.right - r.left;
    for (int i = 0; i < width; ++i) {
        // Dividing by width - 1 puts the first column at 0 and the last at 1: five columns get 0,
        // 0.25, 0.5, 0.75 and 1. A single column would divide by zero, so it takes 0.
        float x = width > 1 ? float(i) / float(width - 1) : 0.0f;
        HBRUSH brush = CreateSolidBrush(ValueAt(x, flags, color).toRGB());
        RECT column = {r.left + i, r.top, r.left + i + 1, r.bottom};
        FillRect(dc, &column, brush);
        // One brush is made per column and has to be freed here, or a repaint would use up GDI
        // handles.
        DeleteObject(brush);
    }
    // The edge is drawn last because the columns would otherwise paint over it.
    if (flags & OGRAD_FRAME) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
}
