// The curve control: values, presets, point edits, persistence and the editing window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include "host/curvectl.h"
#include "host/ioapi.h"
#include "host/testing/chunkbytes.h"

namespace {

// Drives a curve control through its curves, its saved bytes and its window, reading results back
// mainly with ValueAt. The CurveControl fixture makes a new control for a test and deletes it
// afterwards. The loading tests either save one control into another or build the bytes by hand,
// and open the outer chunk before calling Load. The window test sends mouse messages to positions
// worked out by At and compares what the parent window's Sink gathered.
float ValueAt(ICurve* c, float x) {
    Interval valid = FOREVER;
    return c->GetValue(0, x, valid);
}

class CurveControl : public ::testing::Test {
protected:
    void TearDown() override {
        if (ctl) ctl->DeleteMe();
    }
    ICurveCtl* ctl = NewCurveControl();
};

TEST_F(CurveControl, ValuesInterpolateBetweenPointsAndHoldOutside) {
    ICurve* c = ctl->GetControlCurve(0);
    ctl->Preset(2); // ramp 0 -> 1
    // The new point splits the ramp into slopes of 1.6 and 0.4, so x 0.25 gives 0.4 and x 0.75
    // gives 0.8 + 0.25 * 0.4 = 0.9. Outside 0..1 the end values hold.
    CurvePoint mid{Point2(0.5f, 0.8f)};
    c->Insert(mid);
    struct Case {
        float x, y;
    };
    const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.4f}, {0.5f, 0.8f},
                          {0.75f, 0.9f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const Case& k : cases)
        EXPECT_NEAR(k.y, ValueAt(c, k.x), 1e-6f) << k.x;
}

TEST_F(CurveControl, PresetsGiveTheirShapes) {
    struct Case {
        int type;
        int points;
        float y0, yQuarter, y1;
    };
    // The low 16 bits of type choose the shape and the high bits give the number of points, with 0
    // there meaning two. 0x1E0004 is thus shape 4 with 30 points. The smooth ramp follows 3x² -
    // 2x³, which at 0.25 is 0.1875 - 0.03125 = 0.15625; shape 5 is its mirror, 0.84375.
    const Case cases[] = {
        {0, 2, 0.0f, 0.0f, 0.0f},
        {1, 2, 1.0f, 1.0f, 1.0f},
        {2, 2, 0.0f, 0.25f, 1.0f},
        {4, 2, 1.0f, 0.75f, 0.0f},
        // 5 points: the smooth ramp is sampled at 0, 0.25, ...
        {3 | (5 << 16), 5, 0.0f, 0.15625f, 1.0f},
        {5 | (5 << 16), 5, 1.0f, 0.84375f, 0.0f},
        {0x1E0004, 30, 1.0f, 0.75f, 0.0f},
    };
    for (const Case& k : cases) {
        ctl->Preset(k.type);
        ICurve* c = ctl->GetControlCurve(0);
        EXPECT_EQ(k.points, c->GetNumPts()) << k.type;
        EXPECT_NEAR(k.y0, ValueAt(c, 0.0f), 1e-6f) << k.type;
        // With 30 points, 0.25 falls between two samples (29 * 0.25 = 7.25), so this value is
        // interpolated and gets a wider tolerance than the ends.
        EXPECT_NEAR(k.yQuarter, ValueAt(c, 0.25f), 1e-5f) << k.type;
        EXPECT_NEAR(k.y1, ValueAt(c, 1.0f), 1e-6f) << k.type;
    }
}

TEST_F(CurveControl, PresetOfOneChannelAndResetType) {
    ctl->SetNumCurves(3);
    // The second argument limits the preset to curve 1, which drops to 0, while curve 0 keeps the
    // 1 it was made with.
    ctl->Preset(0, 1);
    EXPECT_EQ(1.0f, ValueAt(ctl->GetControlCurve(0), 0.5f));
    EXPECT_EQ(0.0f, ValueAt(ctl->GetControlCurve(1), 0.5f));
    ctl->SetResetType(4);
    // The reset applies the stored type to all three curves. Type 4 falls from 1 to 0, hence 0.5
    // in the middle.
    ctl->ResetCurves();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(0.5f, ValueAt(ctl->GetControlCurve(i), 0.5f), 1e-6f) << i;
    EXPECT_EQ(nullptr, ctl->GetControlCurve(3));
}

TEST_F(CurveControl, EndsKeepTheirXAndStayWhenDeleting) {
    ICurve* c = ctl->GetControlCurve(0);
    CurvePoint moved{Point2(0.3f, 0.2f)};
    // An end point takes the new y but keeps its x, so 0.3 is dropped and 0.2 is stored.
    c->SetPoint(0, 0, &moved);
    EXPECT_EQ(0.0f, c->GetPoint(0, 0).p.x);
    EXPECT_EQ(0.2f, c->GetPoint(0, 0).p.y);
    c->Delete(0);
    // Index 1 is still the last point here, because deleting point 0 did nothing.
    c->Delete(1);
    EXPECT_EQ(2, c->GetNumPts());
    CurvePoint inner{Point2(0.6f, 0.5f)};
    // Insert returns the index at which the point landed, here between the two ends.
    EXPECT_EQ(1, c->Insert(inner));
    // An inner point cannot pass its neighbours.
    CurvePoint beyond{Point2(2.0f, 0.5f)};
    c->SetPoint(0, 1, &beyond);
    // The x of 2 is held at the right neighbour's x, which keeps the points in order.
    EXPECT_EQ(1.0f, c->GetPoint(0, 1).p.x);
}

TEST_F(CurveControl, SavesAndLoadsItsCurves) {
    ctl->SetTitle("Attenuation Curve");
    ctl->SetNumCurves(2);
    ctl->Preset(4, 1);
    ctl->SetResetType(0x1E0004);
    ctl->GetControlCurve(1)->SetPenProperty(RGB(10, 20, 30), 2, PS_DOT);
    ChunkWriter w;
    // Save writes into a chunk that the caller opens and closes. The reading side mirrors this
    // with OpenChunk before Load.
    w.BeginChunk(0x5312);
    ASSERT_EQ(IO_OK, ctl->Save(&w));
    w.EndChunk();

    ICurveCtl* loaded = NewCurveControl();
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    ASSERT_EQ(IO_OK, loaded->Load(&r));
    EXPECT_STREQ("Attenuation Curve", loaded->GetTitle());
    EXPECT_EQ(0x1E0004, loaded->GetResetType());
    ASSERT_EQ(2, loaded->GetNumCurves());
    // Shape 4 falls from 1 to 0, so 0.75 gives 0.25. A control that ignored the data would not
    // give this.
    EXPECT_NEAR(0.25f, ValueAt(loaded->GetControlCurve(1), 0.75f), 1e-6f);
    COLORREF color;
    int width, style;
    loaded->GetControlCurve(1)->GetPenProperty(color, width, style);
    EXPECT_EQ(RGB(10, 20, 30), color);
    EXPECT_EQ(2, width);
    EXPECT_EQ(PS_DOT, style);
    loaded->DeleteMe();
}

TEST_F(CurveControl, ACurveChunkWhoseCountDisagreesIsRefused) {
    // A curve record claiming 1000 points in a chunk with room for two.
    std::vector<uint8_t> payload(16 + 16, 0);
    // The count sits at offset 12, low byte first: 0x03E8 is 1000. The payload has 16 bytes before
    // the points and 16 more, enough for two pairs of floats.
    payload[12] = 0xE8;
    payload[13] = 0x03;
    std::vector<uint8_t> bytes = {0x00, 0x01, 0, 0, 0, 0x80}; // outer container header, size below
    // A chunk's size includes its own 6-byte header of a 2-byte id and a 4-byte size, so 32 bytes
    // of payload give 38.
    uint32_t inner = uint32_t(payload.size() + 6);
    std::vector<uint8_t> curve = {0x10, 0x01, uint8_t(inner), 0, 0, 0};
    curve.insert(curve.end(), payload.begin(), payload.end());
    // The top bit of the size marks a chunk that contains other chunks. The size itself is 38 + 6
    // = 44, written low byte first into bytes 2 to 5.
    uint32_t outer = uint32_t(curve.size() + 6) | 0x80000000u;
    for (int i = 0; i < 4; ++i)
        bytes[2 + size_t(i)] = uint8_t(outer >> (8 * i));
    bytes.insert(bytes.end(), curve.begin(), curve.end());
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    EXPECT_EQ(IO_ERROR, ctl->Load(&r));
    // The refused load must leave the curve that the control already had.
    EXPECT_EQ(1, ctl->GetNumCurves());
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<uint8_t> b;
    for (float v : values) {
        uint8_t raw[4];
        memcpy(raw, &v, 4);
        b.insert(b.end(), raw, raw + 4);
    }
    return b;
}

// A control's data: a reset record of resetBytes bytes, the ranges and one curve of two points.
std::vector<uint8_t> CurveData(std::initializer_list<float> range, std::initializer_list<float> points,
                               size_t resetBytes = 4) {
    // The 16 bytes ahead of the points hold the point count at offset 12. It is half the number of
    // floats, since a point is an x and a y.
    std::vector<uint8_t> curve = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, uint8_t(points.size() / 2), 0, 0, 0};
    std::vector<uint8_t> xy = Floats(points);
    curve.insert(curve.end(), xy.begin(), xy.end());
    return ChunkBytes(0x5312,
                      Concat({ChunkBytes(0x0101, std::vector<uint8_t>(resetBytes, 0), false),
                              ChunkBytes(0x0102, Floats(range), false), ChunkBytes(0x0110, curve, false)}),
                      true);
}

TEST_F(CurveControl, CurvesOfNumbersItCannotDrawAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const float inf = HUGE_VALF, nan = std::nanf("");
    // A range lists its low and high x and then its low and high y, so the empty range below is
    // one of no height.
    const Case cases[] = {
        {"a point that is not a number", CurveData({0, 1, 0, 1}, {0, nan, 1, 1})},
        {"an infinite point", CurveData({0, 1, 0, 1}, {0, 0, inf, 1})},
        {"points that go back", CurveData({0, 1, 0, 1}, {0.75f, 0, 0.25f, 1})},
        {"an infinite range", CurveData({0, inf, 0, 1}, {0, 0, 1, 1})},
        {"a range that is not a number", CurveData({0, 1, nan, 1}, {0, 0, 1, 1})},
        {"an empty range", CurveData({0, 1, 0.5f, 0.5f}, {0, 0, 1, 1})},
        {"a reset record of another length", CurveData({0, 1, 0, 1}, {0, 0, 1, 1}, 2)},
    };
    // One control takes all the rows in turn, so a refused load that changed it would show here
    // and spoil the rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkReader r(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(IO_OK, r.OpenChunk());
        EXPECT_EQ(IO_ERROR, ctl->Load(&r));
        EXPECT_EQ(1, ctl->GetNumCurves());
        EXPECT_EQ(1.0f, ValueAt(ctl->GetControlCurve(0), 0.5f)); // as it was made
    }
    // The counterpart that must load: its line from (0, -1) to (2, 1) passes through 0 at x 1,
    // which also shows that ranges other than 0..1 are accepted.
    std::vector<uint8_t> good = CurveData({0, 2, -1, 1}, {0, -1, 2, 1});
    ChunkReader r(good.data(), good.size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    EXPECT_EQ(IO_OK, ctl->Load(&r));
    EXPECT_EQ(0.0f, ValueAt(ctl->GetControlCurve(0), 1.0f));
}

// Records the curve messages a window receives.
struct Sink {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        // The curve messages are taken as one unbroken range of numbers. The curve index arrives
        // in WPARAM and the point index in LPARAM.
        if (m >= WM_CURVE_SELECT && m <= WM_CURVE_POINT_DELETED) got().push_back({m, int(w), int(l)});
        return DefWindowProcA(h, m, w, l);
    }
    struct Msg {
        UINT msg;
        int curve, point;
        bool operator==(const Msg& o) const { return msg == o.msg && curve == o.curve && point == o.point; }
    };
    // The window procedure is static and has no object to write to, so the list is static too. It
    // outlives a test and must be cleared before use.
    static std::vector<Msg>& got() {
        static std::vector<Msg> v;
        return v;
    }
    static HWND Make() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CurveSinkTest";
        RegisterClassA(&wc);
        return CreateWindowA("CurveSinkTest", "sink", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    }
};

// Turns curve coordinates in 0..1 into a packed mouse position. The margin is taken off first, and
// y is measured up from the bottom because window coordinates grow downwards. Adding 0.5 rounds to
// the nearest pixel: in an inner width of 200, x 0.25 gives left + int(50.5) = left + 50.
LPARAM At(HWND w, float x, float y) {
    RECT r;
    GetClientRect(w, &r);
    InflateRect(&r, -CURVE_MARGIN, -CURVE_MARGIN);
    int px = r.left + int(x * float(r.right - r.left) + 0.5f);
    int py = r.bottom - int(y * float(r.bottom - r.top) + 0.5f);
    return MAKELPARAM(px, py);
}

TEST_F(CurveControl, TheWindowEditsTheCurveAndTellsTheSink) {
    HWND sink = Sink::Make();
    ctl->Preset(2 | (3 << 16)); // points at x 0, 0.5, 1
    ctl->SetCustomParentWnd(sink);
    ctl->SetActive(TRUE);
    HWND w = ctl->GetHWND();
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(ctl->IsActive());
    // Cleared after activation, so that the list compared below holds just what the mouse actions
    // caused.
    Sink::got().clear();

    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(w, 0.5f, 0.5f));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(w, 0.5f, 0.9f));
    SendMessageA(w, WM_LBUTTONUP, 0, At(w, 0.5f, 0.9f));
    // The wide tolerance allows for the position having been rounded to whole pixels.
    EXPECT_NEAR(0.9f, ValueAt(ctl->GetControlCurve(0), 0.5f), 0.02f);
    // With Ctrl held, a press on an empty place inserts a point. At x 0.25 it becomes point 1 and
    // moves the old middle point to index 2; the right click then deletes it.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, At(w, 0.25f, 0.1f));
    SendMessageA(w, WM_LBUTTONUP, 0, At(w, 0.25f, 0.1f));
    EXPECT_EQ(4, ctl->GetControlCurve(0)->GetNumPts());
    SendMessageA(w, WM_RBUTTONDOWN, 0, At(w, 0.25f, 0.1f));
    EXPECT_EQ(3, ctl->GetControlCurve(0)->GetNumPts());
    // The ends cannot be deleted.
    SendMessageA(w, WM_RBUTTONDOWN, 0, At(w, 0.0f, 0.0f));
    EXPECT_EQ(3, ctl->GetControlCurve(0)->GetNumPts());

    // All four messages name curve 0 and point 1. The right click on the end point changes nothing
    // and so adds no second deletion.
    std::vector<Sink::Msg> expected = {{WM_CURVE_SELECT, 0, 1},
                                       {WM_CURVE_POINT_CHANGED, 0, 1},
                                       {WM_CURVE_POINT_CHANGED, 0, 1},
                                       {WM_CURVE_POINT_DELETED, 0, 1}};
    EXPECT_EQ(expected, Sink::got());

    // The control closes its window before the parent goes, since destroying a window also
    // destroys its children.
    ctl->SetActive(FALSE);
    EXPECT_FALSE(ctl->IsActive());
    DestroyWindow(sink);
}

} // namespace
