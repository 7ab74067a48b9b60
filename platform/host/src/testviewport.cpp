// The test viewport: an orthographic camera, a window that records its passes, and picks answered
// in pixels.
#include <algorithm>
#include <cmath>
#include "host/testing/viewport.h"

namespace {

// Primitives sent to the window are either recorded or tested against a pick region. Start copies
// the current state into a pass, segment and triangle feed Primitive, and End stores the pass; a
// polyline is stored as a pass of its own. While picking, Primitive projects the points through
// the viewport into pixels and collects hit flags, which checkHitCode turns into the answer.
float Cross(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Projects q onto the line and clamps to the segment: for q (5,3), a (0,0), b (4,0), f is 20/16,
// clamped to 1, so the distance runs to b, about 3.16. A segment of no length is treated as the
// point a.
float DistanceToSegment(const Point2& q, const Point2& a, const Point2& b) {
    Point2 ab = b - a, aq = q - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float f = len2 > 0.0f ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(q - (a + ab * f));
}

// All four borders count as inside, right and bottom included.
bool InRect(const Point2& p, const RECT& r) {
    return p.x >= float(r.left) && p.x <= float(r.right) && p.y >= float(r.top) && p.y <= float(r.bottom);
}

// The ends of each segment must lie on different sides of the other. Zero counts with the negative
// side, so segments on one line do not cross.
bool SegmentsCross(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Accepts either winding, and points on the border.
bool InTriangle(const Point2& q, const Point2* t) {
    float c0 = Cross(t[0], t[1], q), c1 = Cross(t[1], t[2], q), c2 = Cross(t[2], t[0], q);
    return (c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0);
}

} // namespace

// ---- window ----

void TestGraphicsWindow::setColor(ColorType which, float r, float g, float b) {
    if (which == LINE_COLOR) lineColor_ = Point3(r, g, b);
}

void TestGraphicsWindow::setMaterial(const Material& material, int) { material_ = material; }

void TestGraphicsWindow::setHitRegion(HitRegion* hr) {
    if (hr) region_ = *hr;
}

void TestGraphicsWindow::Start(Kind kind) {
    // State set after Start does not reach this pass, because the values are copied here.
    current_ = Pass{kind, limits_, transform_, lineColor_, material_, {}, 0};
    open_ = true;
}

void TestGraphicsWindow::End() {
    if (open_ && !Picking()) passes.push_back(current_);
    open_ = false;
}

void TestGraphicsWindow::segment(Point3* xyz, int vis) {
    if (vis) Primitive(xyz, 2);
}

void TestGraphicsWindow::triangle(Point3* xyz, Point3*) { Primitive(xyz, 3); }

void TestGraphicsWindow::polyline(int ct, Point3* xyz, Point3*, int closed, int*) {
    if (ct < 2 || !xyz) return;
    if (Picking()) {
        // Four points give segments 0-1, 1-2, 2-3 and, when closed, 3-0 through the modulo.
        for (int i = 0; i + 1 < ct + (closed ? 1 : 0); ++i) {
            Point3 seg[2] = {xyz[i], xyz[(i + 1) % ct]};
            Primitive(seg, 2);
        }
        return;
    }
    Pass pass{Kind::Polyline, limits_, transform_, lineColor_, material_, {}, ct - 1 + (closed ? 1 : 0)};
    for (int i = 0; i < ct; ++i)
        pass.points.push_back(transform_.PointTransform(xyz[i]));
    passes.push_back(pass);
}

void TestGraphicsWindow::Primitive(const Point3* xyz, int count) {
    if (!Picking()) {
        for (int i = 0; i < count; ++i)
            current_.points.push_back(transform_.PointTransform(xyz[i]));
        ++current_.primitives;
        return;
    }
    // One hit settles a point or crossing pick. A window pick never sets hit_, so it goes on to
    // look at every primitive.
    if (hit_) return;
    Point2 screen[3];
    for (int i = 0; i < count; ++i)
        screen[i] = view_.ProjectExact(transform_.PointTransform(xyz[i]));
    if (count == 3 && (limits_ & GW_BACKCULL) && !(limits_ & GW_TWO_SIDED)) {
        // Screen y runs down: a face towards the eye turns clockwise on screen.
        if (Cross(screen[0], screen[1], screen[2]) >= 0.0f) return;
    }
    const float eps = float(region_.epsilon);
    bool hit = false;
    if (region_.type == HITTYPE_POINT) {
        Point2 q(float(region_.pt.x), float(region_.pt.y));
        int edges = count == 2 ? 1 : 3;
        for (int i = 0; i < edges && !hit; ++i)
            hit = DistanceToSegment(q, screen[i], screen[(i + 1) % count]) <= eps;
        // The inside of a triangle counts as well as its edges, whatever the render limits.
        if (count == 3 && !hit) hit = InTriangle(q, screen);
    } else if (region_.type == HITTYPE_BOX) {
        const RECT& r = region_.rect;
        bool all = true, any = false;
        for (int i = 0; i < count; ++i) {
            bool in = InRect(screen[i], r);
            all = all && in;
            any = any || in;
        }
        if (region_.crossing) {
            Point2 corners[4] = {Point2(float(r.left), float(r.top)), Point2(float(r.right), float(r.top)),
                                 Point2(float(r.right), float(r.bottom)),
                                 Point2(float(r.left), float(r.bottom))};
            int edges = count == 2 ? 1 : 3;
            for (int i = 0; i < edges && !any; ++i)
                for (int k = 0; k < 4 && !any; ++k)
                    any = SegmentsCross(screen[i], screen[(i + 1) % count], corners[k], corners[(k + 1) % 4]);
            // Catches a box lying wholly within the triangle, where no vertex is in the box and no
            // edges cross.
            for (int k = 0; k < 4 && !any && count == 3; ++k)
                any = InTriangle(corners[k], screen);
            hit = any;
        } else {
            (all ? inside_ : outside_) = true;
        }
    }
    if (hit) hit_ = true;
}

// A window pick needs at least one primitive fully inside and none even partly outside; culled
// triangles count for neither.
BOOL TestGraphicsWindow::checkHitCode() {
    bool window = region_.type == HITTYPE_BOX && !region_.crossing;
    return (window ? inside_ && !outside_ : hit_) ? TRUE : FALSE;
}

// ---- viewport ----

Matrix3 TestViewport::FrontView() {
    // World (2,5,3) becomes view (2,3,-5): world Z runs up the screen and world Y away from the
    // eye.
    return Matrix3(Point3(1, 0, 0), Point3(0, 0, -1), Point3(0, 1, 0), Point3(0, 0, 0));
}

Matrix3 TestViewport::TopView() { return Matrix3(); }

TestViewport::TestViewport(bool shaded, Matrix3 viewTM, float scale, int width, int height)
    : viewTM(viewTM), scale(scale), width(width), height(height), window(*this) {
    window.setRndLimits(shaded ? GW_ILLUM | GW_SPECULAR | GW_Z_BUFFER | GW_BACKCULL
                               : GW_WIREFRAME | GW_Z_BUFFER | GW_BACKCULL);
    SetActiveViewport(this);
}

TestViewport::~TestViewport() {
    // A viewport made active later is left in place.
    if (GetActiveViewport() == this) SetActiveViewport(nullptr);
}

Point2 TestViewport::ProjectExact(const Point3& world) const {
    Point3 v = viewTM.PointTransform(world);
    // At 400 by 300 pixels and scale 2, view point (10,20) lands on (220,110); y is flipped and
    // depth ignored.
    return Point2(float(width) * 0.5f + v.x * scale, float(height) * 0.5f - v.y * scale);
}

IPoint2 TestViewport::Project(const Point3& world) const {
    Point2 p = ProjectExact(world);
    return IPoint2(int(std::lround(p.x)), int(std::lround(p.y)));
}

// The inverse of the pixel mapping, in view space at depth 0: (220,110) gives (10,20,0) again.
// GetConstructionTM takes such points to the world.
Point3 TestViewport::PlanePoint(IPoint2 pixel) const {
    return Point3((float(pixel.x) - float(width) * 0.5f) / scale,
                  (float(height) * 0.5f - float(pixel.y)) / scale, 0.0f);
}

Point3 TestViewport::SnapPoint(IPoint2& in, IPoint2& out, Matrix3*, DWORD) {
    out = in;
    return PlanePoint(in);
}

void TestViewport::SnapPreview(IPoint2& in, IPoint2& out, Matrix3*, DWORD) {
    out = in;
    ++previews;
}

void TestViewport::GetConstructionTM(Matrix3& tm) { tm = Inverse(viewTM); }

// The same at every point, since an orthographic view does not shrink with distance.
float TestViewport::GetVPWorldWidth(const Point3&) { return float(width) / scale; }

void TestGraphicsWindow::wTransPoint(const Point3* in, IPoint2* out) {
    if (in && out) *out = view_.Project(*in);
}
