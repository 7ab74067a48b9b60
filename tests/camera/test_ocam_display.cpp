// The camera in a viewport: what it draws, in order and in which colours; its view surfaces,
// flat, spherical and capped; the icon's screen size; picking, snapping and the boxes.
#include <algorithm>
#include <cmath>
#include "camera_fixture.h"
#include "common/mathconst.h"
#include "host/box3.h"
#include "host/snap.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "host/testing/viewport.h"
#include "host/uicolors.h"
#include "light_targets.h"
#include "tests/common/descriptor_errors.h"

namespace {

using Kind = TestGraphicsWindow::Kind;
using Pass = TestGraphicsWindow::Pass;

// Farther out than the depths SetUp gives the other surfaces, so the cone, drawn at the target,
// can't be mistaken for one of them.
constexpr float kTargetDistance = 50.0f;

bool Same(const Point3& a, const Point3& b, float eps = 1e-4f) { return Length(a - b) < eps; }
Point3 ColorOf(IParamBlock2* pb, ParamID id) { return Point3(pb->GetColor(id, 0)); }

// A camera on a node at the origin looking down world -Z, its target kTargetDistance below it;
// the front view shows the camera's X to the right and its Z up.
class OCamDisplayTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        node = nodes.Add("OCam01");
        node->SetObjectRef(cam);
        AddTargetNode(node, TransMatrix(Point3(0.0f, 0.0f, -kTargetDistance)), 0, ".Target");
        cam->Enable(1);
        // The switches are cleared because some are on by default, such as the solid ones. A test
        // then turns on just what it wants to see and can rely on positions in the list of passes.
        for (ParamID id : {cam_display_cone_show_on, cam_dof_on, cam_dof_show_on, cam_clip_on,
                           cam_range_show_on, cam_display_cone_solid, cam_dof_solid, cam_clip_solid,
                           cam_range_solid, cam_display_cone_flat, cam_icon_fixed_on})
            Block()->SetValue(id, 0, 0);
        // The five distances all differ: 10 and 30 for clipping, 20 and 40 for the range and 25
        // for the focus. A pass can thus be recognised by its depth alone.
        Block()->SetValue(cam_clip_near, 0, 10.0f);
        Block()->SetValue(cam_clip_far, 0, 30.0f);
        Block()->SetValue(cam_range_near, 0, 20.0f);
        Block()->SetValue(cam_range_far, 0, 40.0f);
        Block()->SetValue(cam_dof_focus_distance, 0, 25.0f);
    }
    void TearDown() override {
        // The target is reached through the camera's node, so it has to be deleted while that node
        // is still there.
        if (INode* target = node->GetTarget()) target->DeleteMe();
        node->DeleteMe();
        cam = nullptr; // went with its node
        CameraFixture::TearDown();
    }
    // The recorded passes are cleared first and returned as a copy, so a result holds one call's
    // drawing and outlasts the next call.
    std::vector<Pass> Display(TestViewport& v) {
        v.window.passes.clear();
        EXPECT_EQ(cam->Display(0, node, &v, 0), 0);
        return v.window.passes;
    }
    // Takes a world position, so a test can name a place on the camera; it is turned into the
    // pixel that a click there would have. The result is HitTest's own, 1 for a hit and 0 for a
    // miss.
    int Pick(Point3 world, int flags = 0) {
        IPoint2 p = view.Project(world);
        return cam->HitTest(0, node, HITTYPE_POINT, 0, flags, &p, &view);
    }
    void SetFovDegrees(float degrees) { cam->SetFOV(0, DegToRad(degrees)); }

    TestNodeScene nodes;
    INode* node = nullptr;
    TestViewport view;
};

TEST_F(OCamDisplayTest, ADisabledCameraDrawsAndHitsNothing) {
    EXPECT_TRUE(NoDescriptorErrors());
    cam->Enable(0);
    Block()->SetValue(cam_display_cone_show_on, 0, 1);
    EXPECT_TRUE(Display(view).empty());
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, 0.0f)), 0);
    // The two picks aim at the body and at the middle of the target line, both of which would be
    // hit on an enabled camera.
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, -kTargetDistance * 0.5f)), 0);
}

TEST_F(OCamDisplayTest, EveryItemIsDrawnInOrderInItsColour) {
    for (ParamID id : {cam_display_cone_show_on, cam_dof_on, cam_dof_show_on, cam_clip_on, cam_range_show_on})
        Block()->SetValue(id, 0, 1);
    const std::vector<Pass> passes = Display(view);
    const Point3 corners = GetUIColor(31);
    struct Expected {
        Kind kind;
        Point3 color;
        float depth; // of the surface's centre, along -Z; 0 for none
    };
    const Point3 cone = ColorOf(Block(), cam_display_cone_color), dof = ColorOf(Block(), cam_dof_color);
    const Point3 clip = ColorOf(Block(), cam_clip_color), range = ColorOf(Block(), cam_range_color);
    // The full list has 16 passes: the target line, the cone with its 4 corner lines, the focus
    // surface with its 4, two clipping surfaces, two range surfaces and, last, the body. Clipping
    // and range have no corner lines.
    std::vector<Expected> expected = {{Kind::Polyline, GetUIColor(36), 0.0f},
                                      {Kind::Segments, cone, kTargetDistance}};
    for (int i = 0; i < 4; ++i)
        expected.push_back({Kind::Polyline, corners, 0.0f});
    expected.push_back({Kind::Segments, dof, 25.0f});
    for (int i = 0; i < 4; ++i)
        expected.push_back({Kind::Polyline, corners, 0.0f});
    for (float d : {10.0f, 30.0f})
        expected.push_back({Kind::Segments, clip, d});
    for (float d : {20.0f, 40.0f})
        expected.push_back({Kind::Segments, range, d});
    expected.push_back({Kind::Segments, GetUIColor(30), 0.0f});
    // Asserted, because the loop below indexes both lists with the same i.
    ASSERT_EQ(passes.size(), expected.size());
    for (size_t i = 0; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].kind, expected[i].kind) << i;
        EXPECT_TRUE(Same(passes[i].lineColor, expected[i].color)) << i;
        if (expected[i].depth > 0.0f) {
            // The spherical surfaces reach the depth at their centre, the flat ones everywhere.
            float deepest = 0.0f;
            for (const Point3& p : passes[i].points)
                deepest = std::max(deepest, -p.z);
            // The eye is at the origin looking along -Z, so the largest -z among the points is the
            // depth. It is measured this way because a spherical surface gets shallower away from
            // its centre.
            EXPECT_NEAR(deepest, expected[i].depth, 1e-3f) << i;
        }
    }
    // The target line runs from the eye to the target.
    EXPECT_TRUE(Same(passes[0].points[1], Point3(0.0f, 0.0f, -kTargetDistance)));

    // Selected, the body takes the selection colour; frozen, the host's colour stays.
    NodeTesting::SetSelected(node, true);
    // The body is drawn last, which is why back() finds it whatever else is switched on.
    EXPECT_TRUE(Same(Display(view).back().lineColor, GetUIColor(0)));
    NodeTesting::SetSelected(node, false);
    NodeTesting::SetFrozen(node, true);
    // A recognisable grey is set beforehand, as the host would do for a frozen node. The camera
    // must then leave the colour alone instead of setting its usual body colour.
    view.window.setColor(LINE_COLOR, 0.25f, 0.25f, 0.25f);
    cam->Enable(1);
    Block()->SetValue(cam_display_cone_show_on, 0, 0);
    for (const Pass& p : Display(view))
        if (p.kind != Kind::Polyline) EXPECT_FALSE(Same(p.lineColor, GetUIColor(30)));
    NodeTesting::SetFrozen(node, false);
}

TEST_F(OCamDisplayTest, AFlatConeIsATwoByTwoGridUntilTheFovIsNearlyHalfATurn) {
    Block()->SetValue(cam_display_cone_show_on, 0, 1);
    Block()->SetValue(cam_display_cone_flat, 0, 1);
    struct Case {
        float fov;
        int segments; // visible grid lines, each once
        bool spherical;
    };
    // A 2 by 2 grid has 3 lines each way with 2 segments apiece, which makes 12. The spherical one
    // has 16 by 16 cells but shows 5 lines each way with 16 segments apiece, which makes 160.
    const Case cases[] = {{90.0f, 12, false}, {179.5f, 160, true}};
    for (const Case& c : cases) {
        SetFovDegrees(c.fov);
        const std::vector<Pass> passes = Display(view);
        ASSERT_GE(passes.size(), 2u);
        // Index 0 is the target line, so the cone's grid comes second.
        const Pass& grid = passes[1];
        EXPECT_EQ(grid.primitives, c.segments) << c.fov;
        for (const Point3& p : grid.points) {
            if (c.spherical)
                EXPECT_NEAR(Length(p), kTargetDistance, 1e-2f) << c.fov;
            else
                EXPECT_NEAR(p.z, -kTargetDistance, 1e-3f) << c.fov;
        }
    }
    // Without the flat switch a 90 degree cone is spherical as well.
    Block()->SetValue(cam_display_cone_flat, 0, 0);
    SetFovDegrees(90.0f);
    EXPECT_EQ(Display(view)[1].primitives, 160);
}

TEST_F(OCamDisplayTest, ConeMeshesAreFlatSphericalOrACapOfRings) {
    // The aspect is that of a 640 by 480 picture, so at 90 degrees and distance 10 the surface
    // reaches 10 to the side and 10 / 1.333 = 7.5 up.
    const float d = 10.0f, aspect = 640.0f / 480.0f;
    Mesh mesh;
    // Flat at 90 degrees: the corners at tan(45) d across and tan(atan(1 / a)) d up.
    SetFovDegrees(90.0f);
    cam->BuildConeMesh(0, mesh, d, 2, 2, false);
    // Columns and rows count cells: 2 by 2 cells need 3 by 3 vertices and two triangles per cell,
    // hence 9 and 8.
    ASSERT_EQ(mesh.getNumVerts(), 9);
    ASSERT_EQ(mesh.getNumFaces(), 8);
    // Vertices run along a row from the lower left corner, then row by row upwards. Index 0 is
    // that corner, 8 the opposite one and 4 the centre on the view axis.
    EXPECT_TRUE(Same(mesh.verts[0], Point3(-d, -d / aspect, -d)));
    EXPECT_TRUE(Same(mesh.verts[8], Point3(d, d / aspect, -d)));
    EXPECT_TRUE(Same(mesh.verts[4], Point3(0.0f, 0.0f, -d)));
    // Spherical below 170 degrees: the same directions at distance d.
    cam->BuildConeMesh(0, mesh, d, 4, 4, true);
    for (const Point3& p : mesh.verts)
        EXPECT_NEAR(Length(p), d, 1e-4f);
    // Past 170 degrees: ring i at polar angle i (FOV / 2) / rows, columns + 1 points around.
    SetFovDegrees(175.0f);
    // The order is columns, then rows: 8 steps around and 4 rings outwards. Rows count from the
    // axis, so there are 5 rings of 9 points.
    cam->BuildConeMesh(0, mesh, d, 8, 4, true);
    ASSERT_EQ(mesh.getNumVerts(), 9 * 5);
    for (int i = 0; i <= 4; ++i) {
        // Half of 175 degrees is 87.5, so the rings lie 21.875 degrees apart. At ring 0 the sine
        // is 0 and its nine points coincide on the axis.
        const float polar = float(i) * DegToRad(87.5f) / 4.0f;
        for (int j = 0; j <= 8; ++j) {
            const Point3& p = mesh.verts[size_t(i * 9 + j)];
            EXPECT_NEAR(p.z, -std::cos(polar) * d, 1e-4f);
            EXPECT_NEAR(std::hypot(p.x, p.y), std::sin(polar) * d, 1e-4f);
        }
    }
    // Far distances are capped.
    SetFovDegrees(45.0f);
    cam->BuildConeMesh(0, mesh, 1e12f, 2, 2, false);
    // The vertex on the axis shows the distance really used: the requested 1e12 has been cut to
    // 1e8.
    EXPECT_FLOAT_EQ(mesh.verts[4].z, -1e8f);
    // A 16 by 16 grid shows the outline and every quarter line.
    cam->BuildConeMesh(0, mesh, d, 16, 16, false);
    int visible = 0;
    for (int i = 0; i < mesh.NumEdges(); ++i)
        visible += mesh.GetEdge(i).visible ? 1 : 0;
    EXPECT_EQ(visible, 160);
}

TEST_F(OCamDisplayTest, FrustumCornersFlipBehindTheEyePastHalfATurn) {
    const float d = 10.0f;
    Point3 c[4];
    SetFovDegrees(90.0f);
    cam->FrustumCorners(0, d, false, c);
    // Corners 0 and 2 are diagonally opposite, which makes 1 and 3 the other pair. The factor 0.75
    // is one over the 4 : 3 aspect.
    EXPECT_TRUE(Same(c[0], Point3(-d, -d * 0.75f, -d)));
    EXPECT_TRUE(Same(c[2], Point3(d, d * 0.75f, -d)));
    cam->FrustumCorners(0, d, true, c);
    EXPECT_NEAR(Length(c[1]), d, 1e-4f);
    EXPECT_LT(c[1].z, 0.0f);
    // Half of 200 degrees is 100, more than a right angle from the view direction, so the corners
    // lie behind the eye with positive z. Their distance from it must still be d.
    SetFovDegrees(200.0f);
    cam->FrustumCorners(0, d, true, c);
    for (const Point3& p : c) {
        EXPECT_GT(p.z, 0.0f);
        EXPECT_NEAR(Length(p), d, 1e-4f);
    }
}

TEST_F(OCamDisplayTest, SolidSurfacesShowInShadedViewsWithTheSurfaceMaterial) {
    Block()->SetValue(cam_display_cone_show_on, 0, 1);
    Block()->SetValue(cam_display_cone_solid, 0, 1);
    Block()->SetValue(cam_icon_opacity, 0, 40.0f);
    auto triangles = [](const std::vector<Pass>& passes) {
        std::vector<Pass> found;
        for (const Pass& p : passes)
            if (p.kind == Kind::Triangles) found.push_back(p);
        return found;
    };
    // The solid switch alone is not enough: this view is not a shaded one, so the cone stays a
    // wire surface here.
    EXPECT_TRUE(triangles(Display(view)).empty());
    TestViewport shaded(true);
    // Limits without transparency are set first, so that the test can see the flag being added for
    // the pass and removed again afterwards.
    shaded.window.setRndLimits(GW_ILLUM | GW_Z_BUFFER);
    std::vector<Pass> solid = triangles(Display(shaded));
    ASSERT_EQ(solid.size(), 1u);
    const Material& m = solid[0].material;
    const Point3 colour = ColorOf(Block(), cam_display_cone_color);
    EXPECT_TRUE(Same(m.Kd, colour));
    EXPECT_TRUE(Same(m.Ka, colour));
    EXPECT_FLOAT_EQ(m.shininess, 0.9f);
    EXPECT_FLOAT_EQ(m.shinStrength, 0.1f);
    EXPECT_FLOAT_EQ(m.selfIllum, 0.5f);
    // The icon opacity is a percentage and the material's a fraction, so 40 becomes 0.4.
    EXPECT_FLOAT_EQ(m.opacity, 0.4f);
    EXPECT_TRUE(solid[0].limits & GW_TRANSPARENCY);
    // The window is shared with whatever is drawn next, so the limits must come back exactly as
    // they were.
    EXPECT_EQ(shaded.window.getRndLimits(), DWORD(GW_ILLUM | GW_Z_BUFFER));
}

// The body's width on screen in pixels.
float BodyPixels(const Pass& body, TestViewport& v) {
    float lo = 1e30f, hi = -1e30f;
    for (const Point3& p : body.points) {
        // The exact projection is used because whole pixels would round away differences that the
        // comparisons, with tolerances down to a hundredth of a pixel, must see.
        float x = v.ProjectExact(p).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return hi - lo;
}

TEST_F(OCamDisplayTest, TheIconKeepsItsScreenSizeAsTheViewZoomsUnlessItsSizeIsFixed) {
    TestViewport zoomed(false, TestViewport::FrontView(), 8.0f);
    const float wide = BodyPixels(Display(view).back(), view),
                close = BodyPixels(Display(zoomed).back(), zoomed);
    EXPECT_GT(wide, 1.0f);
    // Both views must show the body equally wide within one percent, although the second is zoomed
    // in: the icon's matrix has to cancel the zoom.
    EXPECT_NEAR(close, wide, 1e-2f * wide);
    // The user's icon size scales it on screen as well.
    view.objectSize = 2.0f;
    // The object size is the user's setting for icons in the view, so doubling it doubles the
    // width in pixels.
    EXPECT_NEAR(BodyPixels(Display(view).back(), view), 2.0f * wide, 1e-2f * wide);
    view.objectSize = 1.0f;

    // Fixed: the body is icon_size times its own size in the scene, whatever the zoom.
    Block()->SetValue(cam_icon_fixed_on, 0, 1);
    Block()->SetValue(cam_icon_size, 0, 2.0f);
    // The width is taken from the mesh itself, before any icon scaling. In pixels it becomes icon
    // size times width times the view's scale, so the two views now differ.
    const float width = cam->mesh.getBoundingBox().Width().x;
    EXPECT_NEAR(BodyPixels(Display(view).back(), view), 2.0f * width * view.scale, 1e-2f);
    EXPECT_NEAR(BodyPixels(Display(zoomed).back(), zoomed), 2.0f * width * zoomed.scale, 1e-2f);
}

TEST_F(OCamDisplayTest, ABodyWithoutExtentIsDrawnUnscaled) {
    cam->mesh = Mesh();
    // The box is kept with the mesh and must be rebuilt after the mesh is replaced, so that the
    // camera finds one without extent.
    cam->mesh.buildBoundingBox();
    Matrix3 icon;
    // There is no extent to derive a screen size from, so the icon's matrix must be the node's
    // object matrix unchanged.
    cam->GetIconTM(0, node, &view, icon);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Same(icon.GetRow(i), node->GetObjectTM(0).GetRow(i))) << i;
    EXPECT_EQ(cam->Display(0, node, &view, 0), 0);
}

TEST_F(OCamDisplayTest, TheBoundingBoxesEncloseEverythingShown) {
    for (ParamID id : {cam_display_cone_show_on, cam_dof_on, cam_dof_show_on, cam_clip_on, cam_range_show_on})
        Block()->SetValue(id, 0, 1);
    // The node moved and turned, so that world and object space differ.
    Matrix3 tm = RotateYMatrix(0.5f) * TransMatrix(Point3(5.0f, 0.0f, 3.0f));
    node->SetNodeTM(0, tm);
    Box3 world, local;
    cam->GetWorldBoundBox(0, node, &view, world);
    cam->GetLocalBoundBox(0, node, &view, local);
    const Matrix3 toObject = Inverse(node->GetObjectTM(0));
    // A thousandth of a unit on all sides allows for rounding, since the outermost points lie
    // exactly on the faces of the boxes.
    auto grown = [](Box3 b) {
        b.pmin = b.pmin - Point3(1e-3f, 1e-3f, 1e-3f);
        b.pmax = b.pmax + Point3(1e-3f, 1e-3f, 1e-3f);
        return b;
    };
    const Box3 w = grown(world), l = grown(local);
    int points = 0;
    for (const Pass& p : Display(view))
        for (const Point3& q : p.points) {
            EXPECT_TRUE(w.Contains(q));
            // The passes hold world points, so they are taken back into the camera's object space
            // before they are compared with the local box.
            EXPECT_TRUE(l.Contains(toObject.PointTransform(q)));
            ++points;
        }
    // Without this count the loop would also succeed if nothing had been drawn at all.
    EXPECT_GT(points, 100);
    // The far clipping plane and range lie inside; the deform box is the body's.
    EXPECT_TRUE(l.Contains(Point3(0.0f, 0.0f, -40.0f)));
    Box3 deform;
    Matrix3 scale = ScaleMatrix(Point3(2.0f, 2.0f, 2.0f));
    cam->GetDeformBBox(0, deform, &scale);
    // The deform box knows no view or icon scale. It is the mesh's own box under the given matrix,
    // so doubling the scale doubles its corner.
    EXPECT_TRUE(Same(deform.pmax, cam->mesh.getBoundingBox().pmax * 2.0f));
}

TEST_F(OCamDisplayTest, PicksHitTheBodyAndTheTargetLine) {
    // Picking may change the window's limits while it runs, so they are noted here and compared at
    // the end.
    const DWORD limits = view.window.getRndLimits();
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, 0.0f)), 1);
    // The flag tells the host whether a pick means the camera alone or the camera with its target.
    // A hit on the body must leave it 0.
    EXPECT_EQ(node->GetTargetNodePair(), 0);
    EXPECT_EQ(Pick(Point3(60.0f, 0.0f, 40.0f)), 0);
    // Below the body, on the line: the camera with its target.
    Matrix3 icon;
    cam->GetIconTM(0, node, &view, icon);
    // The lowest point of the body under its icon matrix, with 3 units to spare, because the
    // icon's size depends on the view. A pick nearer than this could hit the body instead of the
    // line.
    const float bodyReach = std::fabs(icon.PointTransform(cam->mesh.getBoundingBox().pmin).z) + 3.0f;
    // The point must be clear of the body and at least 0.3 x 50 + 3 = 18 down the line. The
    // assertion keeps it short of 42.5, well before the end that belongs to the target.
    const float onLine = std::max(bodyReach, 0.3f * kTargetDistance) + 3.0f;
    ASSERT_LT(onLine, 0.85f * kTargetDistance);
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, -onLine)), 1);
    EXPECT_EQ(node->GetTargetNodePair(), 1);
    node->SetTargetNodePair(0);
    // The end near the target is the target's.
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, -0.97f * kTargetDistance)), 0);
    // Counting only selected nodes, the line counts only with its target selected.
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, -onLine), HIT_SELONLY), 0);
    NodeTesting::SetSelected(node->GetTarget(), true);
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, -onLine), HIT_SELONLY), 1);
    // The limits are the view's again.
    EXPECT_EQ(view.window.getRndLimits(), limits);
}

TEST_F(OCamDisplayTest, ThePivotSnapsWithinTheStrengthWhenBetterAndOfItsPriority) {
    NodeTesting::SetNodeTM(node, TransMatrix(Point3(10.0f, 0.0f, 5.0f)));
    // Projected after the node has moved, so the cursors below are offset from the pivot's new
    // pixel.
    const IPoint2 pivot = view.Project(Point3(10.0f, 0.0f, 5.0f));
    struct Case {
        int dx;
        float bestDist;
        int priority;
        bool taken;
    };
    // In turn: near enough, too far at 9 pixels, worse than a snap already found at 2, outranked
    // by priority 2, and exact against priority 1, which does not outrank the pivot.
    const Case cases[] = {
        {3, 1e30f, 0, true},  {9, 1e30f, 0, false}, {3, 2.0f, 0, false},
        {3, 1e30f, 2, false}, {0, 1e30f, 1, true},
    };
    for (const Case& c : cases) {
        SnapInfo snap;
        snap.bestDist = c.bestDist;
        snap.priority = c.priority;
        // The cursor is shifted along x alone, so its distance from the pivot in pixels is simply
        // dx.
        IPoint2 cursor(pivot.x + c.dx, pivot.y);
        cam->Snap(0, node, &snap, &cursor, &view);
        EXPECT_EQ(snap.found, c.taken ? 1 : 0) << c.dx;
        if (c.taken) {
            EXPECT_TRUE(Same(snap.bestWorld, Point3(10.0f, 0.0f, 5.0f)));
            EXPECT_NEAR(snap.bestDist, float(c.dx), 1e-4f);
        }
    }
}

TEST_F(OCamDisplayTest, DisplayKeepsTheTargetDistanceAndEvalIsTheCamera) {
    node->GetTarget()->SetNodeTM(0, TransMatrix(Point3(0.0f, 0.0f, -80.0f)));
    Display(view);
    Interval valid = FOREVER;
    // The target has moved from 50 to 80 below the camera. Drawing must take over the new
    // distance, so reading it afterwards gives 80 with no explicit update.
    EXPECT_NEAR(cam->GetTDist(0, valid), 80.0f, 1e-3f);
    // Evaluating returns the camera object itself rather than a copy, so the pointers are
    // compared.
    EXPECT_EQ(cam->Eval(0).obj, cam);
}

} // namespace
