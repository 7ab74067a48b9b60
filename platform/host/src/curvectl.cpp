// The curve control: curves of control points, presets, persistence and the editing window.
#include "host/curvectl.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include "chunkloop.h"
#include "host/classdesc.h"
#include "host/debug.h"
#include "host/interface.h"
#include "host/ioapi.h"

namespace {

// Save writes these IDs and Load switches on them, so a changed value makes earlier data
// unreadable.
enum : USHORT { kTitleChunk = 0x0100, kResetChunk = 0x0101, kRangeChunk = 0x0102, kCurveChunk = 0x0110 };
constexpr const char* kWindowClass = "HostCurveControlWindow";
// A saved curve never claims more points than this.
constexpr ULONG kMaxSavedPoints = 100000;

// Control points joined by straight lines. The methods rely on at least two points and on x never
// falling from one to the next. The two end points fix the x span: they cannot be deleted, and
// SetPoint moves them just up and down.
class Curve : public ICurve {
public:
    Curve() { pts_ = {{Point2(0.0f, 1.0f)}, {Point2(1.0f, 1.0f)}}; }

    int GetNumPts() override { return int(pts_.size()); }
    // Curves do not vary over time, so the time is ignored and valid, which may be null, is met
    // with FOREVER. An index out of range gives a default point.
    CurvePoint GetPoint(TimeValue, int i, Interval* valid) override {
        if (valid) *valid &= FOREVER;
        return i >= 0 && i < GetNumPts() ? pts_[size_t(i)] : CurvePoint{};
    }
    // Keeps the order of the points by holding an inner point between its neighbours: with
    // neighbours at 0.2 and 0.6, a request for x = 0.9 lands on 0.6. y is taken as given.
    void SetPoint(TimeValue, int i, CurvePoint* p) override {
        if (!p || i < 0 || i >= GetNumPts()) return;
        CurvePoint q = *p;
        float lo = i == 0 ? pts_[0].p.x : pts_[size_t(i) - 1].p.x;
        float hi = i == GetNumPts() - 1 ? pts_.back().p.x : pts_[size_t(i) + 1].p.x;
        // An end point keeps its own x whatever the caller asks for.
        if (i == 0 || i == GetNumPts() - 1) q.p.x = pts_[size_t(i)].p.x;
        q.p.x = std::clamp(q.p.x, lo, hi);
        pts_[size_t(i)] = q;
    }
    // Returns the index the new point received. An x outside the span is pulled to the nearer end,
    // and p itself is not changed.
    int Insert(CurvePoint& p) override {
        CurvePoint q = p;
        q.p.x = std::clamp(q.p.x, pts_.front().p.x, pts_.back().p.x);
        // Searching just the inner points keeps the new one between the two ends. With points at
        // 0, 0.5 and 1, another 0.5 goes behind the existing one and gets index 2.
        auto at = std::upper_bound(pts_.begin() + 1, pts_.end() - 1, q.p.x,
                                   [](float x, const CurvePoint& c) { return x < c.p.x; });
        auto index = at - pts_.begin();
        pts_.insert(at, q);
        return int(index);
    }
    void Delete(int i) override {
        // The ends stay, so at least two points remain for the code that uses front() and back().
        if (i > 0 && i < GetNumPts() - 1) pts_.erase(pts_.begin() + i);
    }
    // Outside the span the value stays that of the nearer end point. Inside, the first segment
    // whose right end reaches x is interpolated.
    float GetValue(TimeValue, float x, Interval& valid, BOOL) override {
        valid &= FOREVER;
        if (x <= pts_.front().p.x) return pts_.front().p.y;
        if (x >= pts_.back().p.x) return pts_.back().p.y;
        for (size_t i = 1; i < pts_.size(); ++i) {
            const Point2 &a = pts_[i - 1].p, &b = pts_[i].p;
            if (x > b.x) continue;
            // Where two points share an x the curve jumps, and the earlier point gives the value
            // at that x. From (0, 0) to (1, 4), x = 0.25 gives 1.
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
        return pts_.back().p.y;
    }
    void SetPenProperty(COLORREF color, int width, int style) override {
        color_ = color;
        width_ = width;
        style_ = style;
    }
    void GetPenProperty(COLORREF& color, int& width, int& style) override {
        color = color_;
        width = width_;
        style = style_;
    }

    // Replaces the points by the preset's shape sampled at n points over [x0, x1].
    void ApplyPreset(int type, float x0, float x1) {
        // The low 16 bits of type select the shape and the high 16 bits the number of points. For
        // example (5 << 16) | 2 is a rising line of five points, with u at 0, 0.25, 0.5, 0.75 and
        // 1.
        int shape = type & 0xffff;
        // At least two points, both for the curve's own rule and because u divides by n - 1. A
        // bare shape number such as 1 therefore gives two points.
        int n = std::max(2, (type >> 16) & 0xffff);
        pts_.clear();
        for (int i = 0; i < n; ++i) {
            float u = float(i) / float(n - 1);
            // Eases in and out with a level slope at both ends: u = 0.25 gives 0.15625 and u = 0.5
            // gives 0.5.
            float smooth = u * u * (3.0f - 2.0f * u);
            float y = shape == 0   ? 0.0f
                      : shape == 2 ? u
                      : shape == 3 ? smooth
                      : shape == 4 ? 1.0f - u
                      : shape == 5 ? 1.0f - smooth
                                   : 1.0f;
            pts_.push_back({Point2(x0 + (x1 - x0) * u, y)});
        }
    }
    // Direct access for saving, loading and drawing. Whoever writes through it has to keep the
    // order and the minimum of two points.
    std::vector<CurvePoint>& Points() { return pts_; }

private:
    std::vector<CurvePoint> pts_;
    COLORREF color_ = RGB(0, 0, 0);
    int width_ = 1, style_ = PS_SOLID;
};

// The curves with their ranges, and a window that exists once SetActive has first shown the
// control. The methods work without a window; edits made with the mouse go to the curves and are
// reported by message.
class CurveCtl : public ICurveCtl {
public:
    // The member initialisers have already run, so the first curve is made from the default reset
    // type and the range 0 to 1.
    CurveCtl() { SetNumCurves(1); }
    ~CurveCtl() override {
        // DestroyWindow sends WM_NCDESTROY to WindowProc before it returns, while the members are
        // still alive, and that clears hwnd_ and the window's pointer to this object.
        if (hwnd_) DestroyWindow(hwnd_);
    }

    void GetClassName(TSTR& s) override { s = "CurveControl"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // Removes curves from the end or adds new ones in the reset shape over the current x range;
    // the curves that stay keep their points. A negative n counts as 0.
    void SetNumCurves(int n) override {
        n = std::max(0, n);
        while (int(curves_.size()) > n)
            curves_.pop_back();
        while (int(curves_.size()) < n) {
            curves_.push_back(std::make_unique<Curve>());
            curves_.back()->ApplyPreset(resetType_, xMin_, xMax_);
        }
        Redraw();
    }
    int GetNumCurves() override { return int(curves_.size()); }
    ICurve* GetControlCurve(int i) override {
        return i >= 0 && i < GetNumCurves() ? curves_[size_t(i)].get() : nullptr;
    }
    void SetTitle(const char* title) override {
        title_ = title;
        if (hwnd_) SetWindowTextA(hwnd_, title_);
    }
    const char* GetTitle() override { return title_; }
    void SetXRange(float mn, float mx) override {
        xMin_ = mn;
        // An empty or reversed range becomes one unit wide, so (2, 2) turns into 2 to 3, because
        // ToWindow divides by the width. Existing points are not rescaled.
        xMax_ = mx > mn ? mx : mn + 1.0f;
        Redraw();
    }
    void SetYRange(float mn, float mx) override {
        yMin_ = mn;
        yMax_ = mx > mn ? mx : mn + 1.0f;
        Redraw();
    }
    void GetYRange(float& mn, float& mx) override {
        mn = yMin_;
        mx = yMax_;
    }
    // A negative channel applies the preset to each curve; one past the last curve changes none.
    // The new points span the current x range.
    void Preset(int type, int channel) override {
        for (int i = 0; i < GetNumCurves(); ++i)
            if (channel < 0 || channel == i) curves_[size_t(i)]->ApplyPreset(type, xMin_, xMax_);
        Redraw();
    }
    void SetResetType(int type) override { resetType_ = type; }
    int GetResetType() override { return resetType_; }
    void ResetCurves() override { Preset(resetType_, -1); }
    void SetCustomParentWnd(HWND parent) override { parent_ = parent; }
    void SetMessageSink(HWND sink) override { sink_ = sink; }
    void SetActive(BOOL active) override;
    BOOL IsActive() override { return hwnd_ && IsWindowVisible(hwnd_); }
    HWND GetHWND() override { return hwnd_; }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void Redraw() {
        if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // The drawing area inside the margin. It needs an existing window, and so do ToWindow,
    // FromWindow, Pick and Paint, which build on it.
    RECT Area() const {
        RECT r;
        GetClientRect(hwnd_, &r);
        InflateRect(&r, -CURVE_MARGIN, -CURVE_MARGIN);
        return r;
    }
    // Window y grows downwards, so y is measured up from the bottom. With an area from 10 to 210
    // across and 10 to 110 down, and both ranges 0 to 1, the point (0.25, 0.25) lands on (60, 85).
    POINT ToWindow(const Point2& p) const {
        RECT r = Area();
        return {r.left + LONG(std::lround((p.x - xMin_) / (xMax_ - xMin_) * float(r.right - r.left))),
                r.bottom - LONG(std::lround((p.y - yMin_) / (yMax_ - yMin_) * float(r.bottom - r.top)))};
    }
    Point2 FromWindow(POINT w) const {
        RECT r = Area();
        // A window shrunk to nothing inside its margins would otherwise give a division by zero.
        float w0 = float(std::max<LONG>(1, r.right - r.left)),
              h0 = float(std::max<LONG>(1, r.bottom - r.top));
        // The result may lie outside the ranges when the mouse does. Insert and SetPoint limit x,
        // while y is kept as it comes.
        return Point2(xMin_ + float(w.x - r.left) / w0 * (xMax_ - xMin_),
                      yMin_ + float(r.bottom - w.y) / h0 * (yMax_ - yMin_));
    }
    bool Pick(POINT w, int& curve, int& point) const;
    // The message sink takes precedence over the parent; with neither, nothing is sent.
    // SendMessage waits for the receiver, so callers change the curves first and the receiver sees
    // the new state.
    void Notify(UINT msg, int curve, int point) {
        HWND to = sink_ ? sink_ : parent_;
        if (to) SendMessageA(to, msg, WPARAM(curve), LPARAM(point));
    }
    void Paint(HDC dc);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

    std::vector<std::unique_ptr<Curve>> curves_;
    CStr title_;
    float xMin_ = 0.0f, xMax_ = 1.0f, yMin_ = 0.0f, yMax_ = 1.0f;
    int resetType_ = 1;
    HWND parent_ = nullptr, sink_ = nullptr, hwnd_ = nullptr;
    // The last picked or inserted point, or -1. Changing the number of curves or their points does
    // not update these, so they are checked again before use.
    int selCurve_ = -1, selPoint_ = -1;
    bool dragging_ = false;
};

RefTargetHandle CurveCtl::Clone(RemapDir& remap) {
    auto* c = new CurveCtl;
    // The constructor has already made one curve, which would otherwise come before the copied
    // ones.
    c->curves_.clear();
    for (auto& curve : curves_)
        c->curves_.push_back(std::make_unique<Curve>(*curve));
    c->title_ = title_;
    c->xMin_ = xMin_;
    c->xMax_ = xMax_;
    c->yMin_ = yMin_;
    c->yMax_ = yMax_;
    // The window, parent, message sink and selection are not copied, so the clone has no window
    // until its own SetActive.
    c->resetType_ = resetType_;
    BaseClone(this, c, remap);
    return c;
}

IOResult CurveCtl::Save(ISave* isave) {
    ULONG n;
    IOResult res = IO_OK;
    // Keeps going after a failed write so that the chunks stay balanced, and reports the failure
    // at the end.
    auto keep = [&](IOResult r) {
        if (r != IO_OK) res = r;
    };
    isave->BeginChunk(kTitleChunk);
    keep(isave->WriteCString(title_));
    isave->EndChunk();
    isave->BeginChunk(kResetChunk);
    keep(isave->Write(&resetType_, sizeof resetType_, &n));
    isave->EndChunk();
    isave->BeginChunk(kRangeChunk);
    float range[4] = {xMin_, xMax_, yMin_, yMax_};
    keep(isave->Write(range, sizeof range, &n));
    isave->EndChunk();
    for (auto& curve : curves_) {
        isave->BeginChunk(kCurveChunk);
        COLORREF color;
        int pen[2];
        curve->GetPenProperty(color, pen[0], pen[1]);
        ULONG count = ULONG(curve->Points().size());
        keep(isave->Write(&color, sizeof color, &n));
        keep(isave->Write(pen, sizeof pen, &n));
        keep(isave->Write(&count, sizeof count, &n));
        // Two floats per point, the 8 bytes that ReadCurve reckons with when it checks count
        // against the chunk length.
        for (CurvePoint& p : curve->Points())
            keep(isave->Write(&p.p, sizeof(float) * 2, &n));
        isave->EndChunk();
    }
    return res;
}

// One curve chunk: pen, count and points; the count must fit the chunk exactly, and the points
// are finite with x never falling.
IOResult ReadCurve(ILoad* iload, std::vector<std::unique_ptr<Curve>>& curves) {
    ULONG n, count = 0;
    COLORREF color;
    int pen[2];
    // Each read depends on the one before. Together they take 16 bytes, so a curve of three points
    // needs a chunk of exactly 16 + 24 = 40 bytes. The upper limit on count is tested first and
    // keeps count * 8 from overflowing.
    IOResult r = iload->Read(&color, sizeof color, &n);
    if (r == IO_OK) r = iload->Read(pen, sizeof pen, &n);
    if (r == IO_OK) r = iload->Read(&count, sizeof count, &n);
    // Two floats per point follow the 16 bytes of pen and count.
    if (r != IO_OK || count < 2 || count > kMaxSavedPoints || count * 8 != iload->CurChunkLength() - 16)
        return IO_ERROR;
    auto curve = std::make_unique<Curve>();
    curve->Points().assign(count, CurvePoint{});
    // Points into the vector, which has its final size by now, so the pointer stays valid through
    // the loop.
    const CurvePoint* previous = nullptr;
    for (CurvePoint& p : curve->Points()) {
        if ((r = iload->Read(&p.p, sizeof(float) * 2, &n)) != IO_OK) return r;
        if (!std::isfinite(p.p.x) || !std::isfinite(p.p.y) || (previous && p.p.x < previous->p.x))
            return IO_ERROR;
        previous = &p;
    }
    curve->SetPenProperty(color, pen[0], pen[1]);
    // The curve joins the list once it has been read completely; an early return drops it.
    curves.push_back(std::move(curve));
    return IO_OK;
}

// Collects everything in locals and assigns it after the last chunk, so a failed load changes
// nothing. Title, reset type and ranges keep their present values when their chunk is absent,
// whereas the curves are replaced by those found, even if there are none.
IOResult CurveCtl::Load(ILoad* iload) {
    std::vector<std::unique_ptr<Curve>> curves;
    CStr title = title_;
    int reset = resetType_;
    float range[4] = {xMin_, xMax_, yMin_, yMax_};
    auto readPart = [&](USHORT chunk) -> IOResult {
        ULONG n;
        char* text = nullptr;
        switch (chunk) {
        case kTitleChunk: {
            IOResult r = iload->ReadCStringChunk(&text);
            if (r == IO_OK) title = text;
            return r;
        }
        case kResetChunk:
            if (iload->CurChunkLength() != sizeof reset) return IO_ERROR;
            return iload->Read(&reset, sizeof reset, &n);
        case kRangeChunk: {
            // Finite ranges that are not empty: the window divides by their widths.
            if (iload->CurChunkLength() != sizeof range) return IO_ERROR;
            IOResult r = iload->Read(range, sizeof range, &n);
            for (float v : range)
                if (!std::isfinite(v)) return IO_ERROR;
            return r == IO_OK && range[1] > range[0] && range[3] > range[2] ? IO_OK : IO_ERROR;
        }
        case kCurveChunk:
            return ReadCurve(iload, curves);
        default:
            return IO_OK;
        }
    };
    USHORT bad = 0;
    IOResult res = ReadEachChunk(iload, [&](USHORT chunk) {
        IOResult r = readPart(chunk);
        // Kept for the message below, because the loop has closed the chunk by the time it
        // returns.
        if (r != IO_OK) bad = chunk;
        return r;
    });
    if (res != IO_OK) {
        DebugPrint("Curve control not loaded: chunk 0x%04x does not read\n", unsigned(bad));
        return res;
    }
    title_ = title;
    resetType_ = reset;
    xMin_ = range[0];
    xMax_ = range[1];
    yMin_ = range[2];
    yMax_ = range[3];
    curves_ = std::move(curves);
    return IO_OK;
}

// Finds the first point, by curve and then by index, whose window position is within
// CURVE_PICK_PIXELS on both axes. The area tested is thus a square, and curve and point are set
// just on success.
bool CurveCtl::Pick(POINT w, int& curve, int& point) const {
    for (int c = 0; c < int(curves_.size()); ++c) {
        auto& pts = curves_[size_t(c)]->Points();
        for (int i = 0; i < int(pts.size()); ++i) {
            POINT q = ToWindow(pts[size_t(i)].p);
            if (std::abs(q.x - w.x) <= CURVE_PICK_PIXELS && std::abs(q.y - w.y) <= CURVE_PICK_PIXELS) {
                curve = c;
                point = i;
                return true;
            }
        }
    }
    return false;
}

void CurveCtl::Paint(HDC dc) {
    RECT r = Area();
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    for (int c = 0; c < int(curves_.size()); ++c) {
        Curve& curve = *curves_[size_t(c)];
        COLORREF color;
        int width, style;
        curve.GetPenProperty(color, width, style);
        HPEN pen = CreatePen(style, width, color);
        HGDIOBJ old = SelectObject(dc, pen);
        auto& pts = curve.Points();
        for (size_t i = 0; i < pts.size(); ++i) {
            POINT q = ToWindow(pts[i].p);
            if (i == 0)
                MoveToEx(dc, q.x, q.y, nullptr);
            else
                LineTo(dc, q.x, q.y);
        }
        // A second pass, so that the boxes lie on top of the curve's lines.
        for (size_t i = 0; i < pts.size(); ++i) {
            POINT q = ToWindow(pts[i].p);
            bool sel = c == selCurve_ && int(i) == selPoint_;
            // FillRect and FrameRect leave out the right and bottom edges, so -3 and +4 give a box
            // of 7 by 7 pixels centred on the point.
            RECT box = {q.x - 3, q.y - 3, q.x + 4, q.y + 4};
            FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(sel ? BLACK_BRUSH : WHITE_BRUSH)));
            FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        // GDI does not delete a pen that is still selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

LRESULT CurveCtl::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The casts to short keep the sign. While the mouse is captured it can be left of or above the
    // window, and 0xFFFB then has to read as -5, not 65531.
    POINT w = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window as drawn; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(hwnd_, &ps);
        Paint(dc);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        int c, p;
        if (Pick(w, c, p)) {
            selCurve_ = c;
            selPoint_ = p;
            dragging_ = true;
            // Keeps mouse messages coming when the drag leaves the window, including the button
            // release that ends it.
            SetCapture(hwnd_);
            Notify(WM_CURVE_SELECT, c, p);
        } else if ((wParam & MK_CONTROL) && !curves_.empty()) {
            // Ctrl and a click on free space add a point to the selected curve, or to the first
            // one when the selection is missing or out of date. The new point is selected but no
            // drag begins.
            c = selCurve_ >= 0 && selCurve_ < int(curves_.size()) ? selCurve_ : 0;
            CurvePoint q{FromWindow(w)};
            selCurve_ = c;
            selPoint_ = curves_[size_t(c)]->Insert(q);
            Notify(WM_CURVE_POINT_CHANGED, c, selPoint_);
        }
        Redraw();
        return 0;
    }
    case WM_MOUSEMOVE:
        // The number of curves may have dropped during the drag, so the index is tested again.
        // SetPoint ignores a point index that no longer exists.
        if (dragging_ && selCurve_ >= 0 && selCurve_ < int(curves_.size())) {
            CurvePoint q{FromWindow(w)};
            curves_[size_t(selCurve_)]->SetPoint(0, selPoint_, &q);
            Notify(WM_CURVE_POINT_CHANGED, selCurve_, selPoint_);
            Redraw();
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragging_) ReleaseCapture();
        dragging_ = false;
        return 0;
    case WM_RBUTTONDOWN: {
        int c, p;
        // End points are left out here too, so no deletion is reported that Delete would refuse.
        if (Pick(w, c, p) && p > 0 && p < curves_[size_t(c)]->GetNumPts() - 1) {
            curves_[size_t(c)]->Delete(p);
            // Later points have moved down by one, so the old selection could name another point.
            // The message carries the index the point had before it was deleted.
            selCurve_ = selPoint_ = -1;
            Notify(WM_CURVE_POINT_DELETED, c, p);
            Redraw();
        }
        return 0;
    }
    case WM_CLOSE:
        // Closing hides the window instead of destroying it, so SetActive can show the same one
        // again.
        ShowWindow(hwnd_, SW_HIDE);
        return 0;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK CurveCtl::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // WM_NCCREATE carries the object that SetActive passed to CreateWindowExA. Storing it with
        // the window lets later messages find it, and hwnd_ is set now because Handle uses it
        // while creation is still under way.
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        static_cast<CurveCtl*>(cs->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<CurveCtl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Windows sends some messages before WM_NCCREATE, and those have no object yet.
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // The last message of a window. Both links are cut, so the object holds no dead handle and the
    // next SetActive creates a new window.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return self->Handle(msg, wParam, lParam);
}

void RegisterWindowClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CurveCtl::WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kWindowClass;
    // A class that already exists counts as registered. After another failure done stays false and
    // the next call tries again.
    done = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Creates the window on first activation, so a control that is never shown has none. Deactivating
// hides it and keeps it for later.
void CurveCtl::SetActive(BOOL active) {
    if (!active) {
        if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
        return;
    }
    if (!hwnd_) {
        RegisterWindowClass();
        // The returned handle is not needed, since WindowProc sets hwnd_ during creation. The
        // parent is read here, so it has to be set before the first activation to take effect.
        CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, title_, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 320, 240, parent_, nullptr, GetModuleHandleA(nullptr), this);
    }
    // hwnd_ is still null if creation failed. SW_SHOWNA shows the window without taking the focus
    // from the one in use.
    if (hwnd_) ShowWindow(hwnd_, SW_SHOWNA);
}

class CurveCtlDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new CurveCtl; }
    const char* ClassName() override { return "CurveControl"; }
    SClass_ID SuperClassID() override { return CURVE_CONTROL_SUPER_CLASS_ID; }
    Class_ID ClassID() override { return CURVE_CONTROL_CLASS_ID; }
    const char* Category() override { return ""; }
} curveCtlDesc;

// Objects that hold curve controls as references reload them through the class directory.
struct Register {
    // Runs during static initialisation. The descriptor is defined above, so it is complete when
    // AddClass asks for its IDs.
    Register() { GetCOREInterface()->GetDllDir().ClassDir().AddClass(&curveCtlDesc); }
} registerCurveControl;

} // namespace

ICurve::~ICurve() = default;
ICurveCtl::~ICurveCtl() = default;

ICurveCtl* NewCurveControl() { return new CurveCtl; }
