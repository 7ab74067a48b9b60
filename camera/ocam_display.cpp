// The camera in the viewports: its view surfaces (cone, focus plane, clipping planes, ranges),
// the target line and the body mesh, and the picking, snapping and boxes that follow what is
// drawn.
#include <algorithm>
#include <cmath>
#include "common/mathconst.h"
#include "host/box3.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/node.h"
#include "host/snap.h"
#include "host/uicolors.h"
#include "host/viewexp.h"
#include "light_targets.h"
#include "ocam.h"

namespace {

// Host UI colours of the camera.
enum : int { kColorSelected = 0, kColorBody = 30, kColorCorners = 31, kColorTargetLine = 36 };

// BuildConeMesh cuts distances to this. The block lets them reach 1e30, whose square is beyond the
// range of a float, while 1e8 squared is 1e16 and leaves the mesh's Normalize room to work.
constexpr float kMaxConeDistance = 1e8f;
// Above this FOV a spherical grid is a cap of rings.
constexpr float kCapFov = 2.9670596f;
// A flat cone is drawn up to this FOV; wider ones are spherical.
constexpr float kFlatConeLimit = 3.1315928f;
// A flat surface needs few cells: 2 by 2 gives 9 vertices and 8 faces. The 16 by 16 spherical grid
// has 289 vertices and 512 faces, enough to look curved.
constexpr int kFlatGrid = 2;
constexpr int kSphericalGrid = 16;
constexpr int kPickDistance = 4;
// In a pick the target line stops short, so that a pick near the target takes the target node.
constexpr float kPickedLineLength = 0.9f;
// The body keeps this many units of the view's width per 360 at icon size 1.
constexpr float kIconScreenUnits = 30.0f;
// Together with kIconScreenUnits this makes the body 30/360, a twelfth of the view's width, at
// icon size 1.
constexpr float kIconScreenFraction = 1.0f / 360.0f;
constexpr float kPercent = 0.01f;
// The solid surfaces' material.
constexpr float kSolidShininess = 0.9f;
constexpr float kSolidShinStrength = 0.1f;
constexpr float kSolidSelfIllum = 0.5f;
constexpr DWORD kSolidLimits = GW_ILLUM | GW_Z_BUFFER | GW_TRANSPARENCY | GW_TWO_SIDED;

// The proportions come from the render output size and not from the viewport, so the surfaces show
// what will be rendered. An output of 640 by 480 gives 1.333; a height of 0 falls back to a
// square.
float RenderAspect() {
    Interface* ip = GetCOREInterface();
    const int h = ip->GetRendHeight();
    return h > 0 ? float(ip->GetRendWidth()) / float(h) : 1.0f;
}

// tan(FOV / 2) over the aspect, as an angle; past a quarter turn the excess is taken the same way.
float VerticalHalfAngle(float halfFov, float aspect) {
    // With a half FOV of 45 degrees and an aspect of 1.333, the tangent 1 becomes 0.75 and the
    // result is 36.87 degrees. A half FOV of 135 degrees has an excess of 45, which gives 36.87 +
    // 90 = 126.87; without the shift the tangent would be negative and so would the angle.
    if (halfFov <= kHalfPi) return std::atan(std::tan(halfFov) / aspect);
    return std::atan(std::tan(halfFov - kHalfPi) / aspect) + kHalfPi;
}

// The edges of grid lines that show: the outline and every quarter.
bool LineShown(int line, int count) {
    const int quarter = std::max(count / 4, 1);
    return line % quarter == 0 || line == count;
}

Point3 UIColor(int which) { return GetUIColor(which); }

bool Shaded(GraphicsWindow* gw) { return (gw->getRndLimits() & GW_ILLUM) != 0; }

} // namespace

// ---- surfaces ----

void OCam::BuildConeMesh(TimeValue t, Mesh& mesh, float distance, int columns, int rows, bool spherical) {
    // Both counts are divisors below, so they are held at 1 or more.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const float d = std::min(distance, kMaxConeDistance);
    Interval valid = FOREVER;
    const float fov = GetFOV(t, valid);
    const float hx = fov * 0.5f;
    const float hy = VerticalHalfAngle(hx, RenderAspect());
    const int across = columns + 1;
    // Vertices are laid out row by row. A cap repeats its pole along the first row and its seam in
    // the last column; the duplicates stay so that one index formula serves both shapes.
    mesh.setNumVerts(across * (rows + 1));
    mesh.setNumFaces(columns * rows * 2);
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= columns; ++j) {
            Point3 p;
            // Near 180 degrees the tangents of the other branch run away, so wide spherical grids
            // use polar coordinates: rows are rings from the view axis out to half the FOV,
            // columns go round it. The cap is round and ignores the aspect. At a full 360 degrees
            // the last ring closes at the point behind the camera.
            if (spherical && fov > kCapFov) {
                const float polar = float(i) * hx / float(rows);
                const float around = 2.0f * kPi * float(j) / float(columns);
                const float r = std::sin(polar) * d;
                p = Point3(r * std::cos(around), r * std::sin(around), -std::cos(polar) * d);
            } else {
                // The steps are equal in angle, not in width. With a FOV of 90 degrees, an aspect
                // of 1.333 and d = 100, the corner is (100, 75, -100); the spherical form pulls it
                // back to length 100, about (62.5, 46.9, -62.5).
                const float x = -hx + 2.0f * hx * float(j) / float(columns);
                const float y = -hy + 2.0f * hy * float(i) / float(rows);
                p = Point3(std::tan(x) * d, std::tan(y) * d, -d);
                if (spherical) p = Normalize(p) * d;
            }
            mesh.setVert(i * across + j, p);
        }
    }
    int f = 0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // Each cell is split along the diagonal from v11 to v00, which is the third edge of
            // both triangles and stays hidden. The first edge of each lies on a row line, the
            // second on a column line. In a 16-column grid, cell (1, 2) has v00 = 19, v01 = 20,
            // v10 = 36 and v11 = 37.
            const int v00 = i * across + j, v01 = v00 + 1, v10 = v00 + across, v11 = v10 + 1;
            Face& a = mesh.faces[size_t(f++)];
            a.setVerts(v00, v01, v11);
            a.setEdgeVisFlags(LineShown(i, rows), LineShown(j + 1, columns), EDGE_INVIS);
            Face& b = mesh.faces[size_t(f++)];
            b.setVerts(v11, v10, v00);
            b.setEdgeVisFlags(LineShown(i + 1, rows), LineShown(j, columns), EDGE_INVIS);
        }
    }
    // ShownBox reads this box from the finished grid, so it has to be built after the last vertex
    // is set.
    mesh.buildBoundingBox();
    mesh.EnableEdgeList(1);
}

void OCam::FrustumCorners(TimeValue t, float d, bool spherical, Point3 corners[4]) {
    Interval valid = FOREVER;
    const float fov = GetFOV(t, valid);
    const float x = std::tan(fov * 0.5f) * d;
    const float y = x / RenderAspect();
    // Past 180 degrees the tangent is negative and the corners lie behind the camera. A FOV of 270
    // degrees gives x = -d with z = +d, which is 135 degrees off the view axis.
    const float z = spherical && fov >= kPi ? d : -d;
    const float sx[4] = {-1.0f, 1.0f, 1.0f, -1.0f}, sy[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        corners[i] = Point3(sx[i] * x, sy[i] * y, z);
        if (spherical) corners[i] = Normalize(corners[i]) * d;
    }
}

// Draws in whatever transform the window has, as a wire grid first, then the optional fill, then
// the optional lines from the camera to the corners. When GW_PICK is set the same calls test for
// hits, so colours and limits are left alone and the fill is skipped.
void OCam::DrawConeSurface(TimeValue t, GraphicsWindow* gw, float d, const Point3& colour, int flags) {
    const bool spherical = (flags & kConeSpherical) != 0;
    Point3 corners[4];
    FrustumCorners(t, d, spherical, corners);
    Mesh grid;
    const int cells = spherical ? kSphericalGrid : kFlatGrid;
    BuildConeMesh(t, grid, d, cells, cells, spherical);

    const DWORD saved = gw->getRndLimits();
    const bool picking = (saved & GW_PICK) != 0;
    if (!picking) {
        gw->setRndLimits((saved & ~(GW_ILLUM | GW_SPECULAR | GW_TEXTURE)) | GW_WIREFRAME);
        gw->setColor(LINE_COLOR, colour.x, colour.y, colour.z);
    }
    grid.render(gw, gw->getMaterial(), nullptr, COMP_ALL, 1);
    if ((flags & kConeSolid) && !picking) {
        Material material;
        material.Kd = colour;
        material.Ka = colour;
        material.shininess = kSolidShininess;
        material.shinStrength = kSolidShinStrength;
        material.selfIllum = kSolidSelfIllum;
        material.opacity = pblock->GetFloat(cam_icon_opacity, t) * kPercent;
        material.dblSided = 1;
        material.shadeLimit = kSolidLimits;
        gw->setMaterial(material);
        // Starts from the saved limits, not from those of the wire pass, and adds lighting itself.
        // That is how a surface that does not need a shaded view gets filled in a wireframe one.
        gw->setRndLimits((saved & ~GW_WIREFRAME) | kSolidLimits);
        grid.render(gw, gw->getMaterial(), nullptr, COMP_ALL, 1);
    }
    if (flags & kConeCornerLines) {
        if (!picking) {
            const Point3 c = UIColor(kColorCorners);
            gw->setRndLimits((saved & ~(GW_ILLUM | GW_SPECULAR | GW_TEXTURE)) | GW_WIREFRAME);
            gw->setColor(LINE_COLOR, c.x, c.y, c.z);
        }
        for (const Point3& corner : corners) {
            Point3 line[2] = {Point3(0.0f, 0.0f, 0.0f), corner};
            gw->polyline(2, line, nullptr, FALSE, nullptr);
        }
    }
    // Display asks Shaded again before the next surface, so the caller's limits must be back by
    // then.
    gw->setRndLimits(saved);
}

// Places the body at the node without the node's scale. With a fixed icon the size is a plain
// world scale; otherwise it follows the view. For size 1, a largest extent of 10, a view width of
// 720 and a non-scaling size of 1, s is 30 / 10 * 720 / 360 = 6, so the body measures 60, a
// twelfth of the width.
void OCam::GetIconTM(TimeValue t, INode* node, ViewExp* vpt, Matrix3& tm) {
    tm = node->GetObjectTM(t);
    tm.NoScale();
    const float size = pblock->GetFloat(cam_icon_size, t);
    float s = size;
    if (!pblock->GetInt(cam_icon_fixed_on, t)) {
        const Point3 w = mesh.getBoundingBox().Width();
        const float extent = std::max({w.x, w.y, w.z});
        // A body without extent has no size to keep: it is drawn as it is.
        s = extent > 0.0f && vpt ? size * kIconScreenUnits / extent * vpt->GetVPWorldWidth(tm.GetTrans()) *
                                       kIconScreenFraction * vpt->NonScalingObjectSize()
                                 : 1.0f;
    }
    if (s != 1.0f) tm.PreScale(Point3(s, s, s));
}

// ---- what is drawn ----

namespace {

// The distance to the node's target along its Z axis, in the node's scale, for a target camera
// with a target; else the camera's own target distance.
float ShownTargetDistance(OCam& cam, TimeValue t, INode* node, bool& hasTarget) {
    Point3 target;
    // GetTargetPos is reached only for a target camera whose node has a target, and target is read
    // only if it succeeds. The flag also tells the caller whether there is a target line to draw.
    hasTarget = cam.Type() == ocam_target && node->GetTarget() && GetTargetPos(t, node, target);
    if (hasTarget) return TargetDistanceAlongZ(node->GetNodeTM(t), target);
    return std::max(cam.pblock->GetFloat(cam_target_distance_internal, t), 0.0f);
}

bool ConeShown(OCam& cam, TimeValue t) {
    return cam.pblock->GetInt(cam_display_cone_show_on, t) || (cam.extDispFlags & EXT_DISP_ONLY_SELECTED);
}

bool ConeSpherical(OCam& cam, TimeValue t) {
    Interval valid = FOREVER;
    // At the limit, about 179.4 degrees, the half width of a flat cone is already some 200 times
    // its distance, so the flat setting is overruled from there on.
    return !(cam.pblock->GetInt(cam_display_cone_flat, t) && cam.GetFOV(t, valid) < kFlatConeLimit);
}

// The target line and the cone, in the object transform the window has; in a pick they are
// tested instead of drawn.
void DrawTargetAndCone(OCam& cam, TimeValue t, INode* node, GraphicsWindow* gw) {
    const bool picking = (gw->getRndLimits() & GW_PICK) != 0;
    bool hasTarget = false;
    const float d = ShownTargetDistance(cam, t, node, hasTarget);
    if (hasTarget) {
        Point3 line[2] = {Point3(0.0f, 0.0f, 0.0f),
                          Point3(0.0f, 0.0f, -(picking ? kPickedLineLength * d : d))};
        if (!picking && !node->IsFrozen()) {
            const Point3 c = UIColor(kColorTargetLine);
            gw->setColor(LINE_COLOR, c.x, c.y, c.z);
        }
        gw->polyline(2, line, nullptr, FALSE, nullptr);
    }
    if (!ConeShown(cam, t)) return;
    int flags = kConeCornerLines;
    // HitTest clears GW_ILLUM before it comes here, so a pick does not ask for the fill.
    if (cam.pblock->GetInt(cam_display_cone_solid, t) && Shaded(gw)) flags |= kConeSolid;
    if (ConeSpherical(cam, t)) flags |= kConeSpherical;
    cam.DrawConeSurface(t, gw, d, Point3(cam.pblock->GetColor(cam_display_cone_color, t)), flags);
}

// A view surface at each of the distances, solid as asked (in a shaded view for the focus plane).
struct SurfaceGroup {
    // A group shows when both on and show are set; clipping and ranges name one parameter twice
    // because they have a single switch. Put the farthest distance last, since ShownBox measures
    // that one alone.
    ParamID on, show, solid, color;
    ParamID distances[2];
    int count;
    int flags;
    bool solidNeedsShading;
};
// clang-format off
const SurfaceGroup kSurfaces[] = {
    {cam_dof_on,        cam_dof_show_on,   cam_dof_solid,   cam_dof_color,   {cam_dof_focus_distance},      1,
     kConeCornerLines | kConeSpherical, true},
    {cam_clip_on,       cam_clip_on,       cam_clip_solid,  cam_clip_color,  {cam_clip_near, cam_clip_far},   2,
     0,                                 false},
    {cam_range_show_on, cam_range_show_on, cam_range_solid, cam_range_color, {cam_range_near, cam_range_far}, 2,
     0,                                 false},
};
// clang-format on

bool SurfaceShown(OCam& cam, TimeValue t, const SurfaceGroup& g) {
    return cam.pblock->GetInt(g.on, t) && cam.pblock->GetInt(g.show, t);
}

} // namespace

int OCam::Display(TimeValue t, INode* node, ViewExp* vpt, int) {
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!enabled || !node || !gw) return 0;
    const DWORD saved = gw->getRndLimits();
    gw->setTransform(node->GetObjectTM(t));
    // With GW_PICK cleared the shared drawing code draws instead of testing. GW_ILLUM is kept,
    // because the choice of solid surfaces depends on it.
    gw->setRndLimits(saved & ~GW_PICK);
    DrawTargetAndCone(*this, t, node, gw);
    for (const SurfaceGroup& g : kSurfaces) {
        if (!SurfaceShown(*this, t, g)) continue;
        int flags = g.flags;
        if (pblock->GetInt(g.solid, t) && (!g.solidNeedsShading || Shaded(gw))) flags |= kConeSolid;
        const Point3 colour(pblock->GetColor(g.color, t));
        for (int i = 0; i < g.count; ++i)
            DrawConeSurface(t, gw, pblock->GetFloat(g.distances[i], t), colour, flags);
    }
    Matrix3 icon;
    GetIconTM(t, node, vpt, icon);
    gw->setTransform(icon);
    gw->setRndLimits((saved & ~(GW_ILLUM | GW_SPECULAR | GW_TEXTURE | GW_PICK)) | GW_WIREFRAME);
    if (!node->IsFrozen()) {
        const Point3 c = UIColor(node->Selected() ? kColorSelected : kColorBody);
        gw->setColor(LINE_COLOR, c.x, c.y, c.z);
    }
    mesh.render(gw, gw->getMaterial(), nullptr, COMP_ALL, 1);
    gw->setRndLimits(saved);
    // The stored target distance is brought up to date after drawing, and then the control that
    // shows it is marked for a refresh. An early return above skips both.
    UpdateTargDistance(t, node);
    pblock->GetDesc()->InvalidateUI(cam_target_distance);
    return 0;
}

int OCam::HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!enabled || !node || !gw) return 0;
    HitRegion region;
    MakeHitRegion(region, type, crossing, kPickDistance, p);
    const DWORD saved = gw->getRndLimits();
    gw->setRndLimits((saved & ~(GW_ILLUM | GW_SPECULAR | GW_TEXTURE)) | GW_PICK | GW_WIREFRAME);
    gw->setHitRegion(&region);
    gw->clearHitCode();
    Matrix3 icon;
    GetIconTM(t, node, vpt, icon);
    gw->setTransform(icon);
    // The body is tested first, in its own icon transform. A hit here ends the search, so the pair
    // of camera and target is not marked.
    int result = mesh.select(gw, gw->getMaterial(), &region, flags & HIT_ABORTONHIT, 1);
    INode* target = node->GetTarget();
    if (!result && type == HITTYPE_POINT && target && (!(flags & HIT_SELONLY) || target->Selected())) {
        gw->setTransform(node->GetObjectTM(t));
        // The code left by the body test is cleared so that checkHitCode answers for the line and
        // the cone alone. A hit on either marks the node and its target as a pair, so that both
        // can be selected together.
        gw->clearHitCode();
        DrawTargetAndCone(*this, t, node, gw);
        result = gw->checkHitCode();
        if (result) node->SetTargetNodePair(1);
    }
    gw->setRndLimits(saved);
    return result;
}

void OCam::Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!node || !snap || !p || !gw) return;
    const Point3 pivot = node->GetNodeTM(t).GetTrans();
    IPoint2 screen;
    gw->wTransPoint(&pivot, &screen);
    const float dx = float(screen.x - p->x), dy = float(screen.y - p->y);
    const float dist = std::sqrt(dx * dx + dy * dy);
    // With a strength of 10, a pivot 6 and 8 pixels away is at distance 10 and is accepted; 8 and
    // 8 gives 11.3 and is not. An equal distance keeps the earlier candidate, and a nearer pivot
    // still loses to a candidate of higher priority.
    if (dist > float(snap->strength) || dist >= snap->bestDist || snap->pivotPriority < snap->priority)
        return;
    snap->bestDist = dist;
    snap->bestWorld = pivot;
    snap->bestScreen = screen;
    snap->priority = snap->pivotPriority;
    ++snap->found;
}

// ---- boxes ----

namespace {

// Everything the camera shows, in object space; the body's box is taken through bodyTM.
Box3 ShownBox(OCam& cam, TimeValue t, INode* node, const Matrix3& bodyTM) {
    Box3 box = cam.mesh.getBoundingBox() * bodyTM;
    bool hasTarget = false;
    const float d = ShownTargetDistance(cam, t, node, hasTarget);
    box += Point3(0.0f, 0.0f, 0.0f);
    box += Point3(0.0f, 0.0f, -d);
    // Uses the same cell counts and shape as DrawConeSurface, so the box encloses the very grid
    // that is drawn.
    auto addSurface = [&](float distance, bool spherical) {
        Mesh grid;
        const int cells = spherical ? kSphericalGrid : kFlatGrid;
        cam.BuildConeMesh(t, grid, distance, cells, cells, spherical);
        box += grid.getBoundingBox();
    };
    if (ConeShown(cam, t)) addSurface(d, ConeSpherical(cam, t));
    // The last distance is enough: the accessor keeps near at most far, and the box already holds
    // the camera's origin, so a nearer surface of the same shape lies inside.
    for (const SurfaceGroup& g : kSurfaces)
        if (SurfaceShown(cam, t, g))
            addSurface(cam.pblock->GetFloat(g.distances[g.count - 1], t), (g.flags & kConeSpherical) != 0);
    return box;
}

} // namespace

void OCam::GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    if (!node) return;
    Matrix3 icon;
    GetIconTM(t, node, vpt, icon);
    // The body goes from its icon space to the world and back into object space. The result is
    // added to what the caller's box holds.
    box += ShownBox(*this, t, node, icon * Inverse(node->GetObjectTM(t)));
}

void OCam::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    if (!node) return;
    Matrix3 icon;
    GetIconTM(t, node, vpt, icon);
    const Matrix3 objectTM = node->GetObjectTM(t);
    // The object-space box is transformed as a whole, so under rotation it can be larger than a
    // tight world box.
    box += ShownBox(*this, t, node, icon * Inverse(objectTM)) * objectTM;
}

void OCam::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL) {
    // Unlike the two methods above, this replaces the caller's box and covers the body mesh alone,
    // without icon scale or view surfaces.
    box = tm ? mesh.getBoundingBox() * *tm : mesh.getBoundingBox();
}
