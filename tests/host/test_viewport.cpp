// Viewports: the test viewport's camera and construction plane, meshes drawn and picked through
// its window, hit regions, boxes through transforms, and the interface's construction-plane
// placement and prompt line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "common/mathconst.h"
#include "host/mesh.h"
#include "host/testing/viewport.h"
#include "square_mesh.h"

namespace {

// The square (0, 0)-(10, 10) in z = 0, facing +Z, with its edge list: the diagonal 0-2 hidden.
Mesh Square() {
    Mesh m = SquareMesh(10.0f);
    // The edge list has to be there for wireframe drawing and picking to tell visible edges from
    // the hidden diagonal.
    m.EnableEdgeList(1);
    return m;
}

TEST(TestViewports, ProjectThroughTheirCameraAndPlaceOnTheirPlane) {
    TestViewport front; // 400 x 300, 2 pixels per unit, looking along +Y
    // The window's centre, (200, 150), shows the origin and pixel y grows downward: x = 200 + 2 *
    // 10 = 220 and y = 150 - 2 * 5 = 140. The depth, 7, has no effect.
    EXPECT_EQ(front.Project(Point3(10.0f, 7.0f, 5.0f)), IPoint2(220, 140));
    // The answer is in the plane's own coordinates, where the second axis is world Z; the
    // transform below turns it into (10, 0, 5).
    EXPECT_EQ(front.PlanePoint(IPoint2(220, 140)), Point3(10.0f, 5.0f, 0.0f));
    Matrix3 plane;
    front.GetConstructionTM(plane);
    EXPECT_EQ(plane.PointTransform(Point3(10.0f, 5.0f, 0.0f)), Point3(10.0f, 0.0f, 5.0f));
    IPoint2 in(100, 50), out;
    // From the pixel: (100 - 200) / 2 = -50 and (150 - 50) / 2 = 50.
    EXPECT_EQ(front.SnapPoint(in, out), Point3(-50.0f, 50.0f, 0.0f));
    EXPECT_EQ(out, in);
    // 400 pixels at 2 per unit are 200 units, and a point 1000 units away changes nothing because
    // the projection is parallel.
    EXPECT_EQ(front.GetVPWorldWidth(Point3(0.0f, 1000.0f, 0.0f)), 200.0f);
    EXPECT_EQ(front.NonScalingObjectSize(), 1.0f);
    RECT damage = front.GetDamageRect();
    EXPECT_EQ(damage.right, 400);
    EXPECT_EQ(damage.bottom, 300);

    TestViewport top(false, TestViewport::TopView(), 1.0f);
    // At 1 pixel per unit x = 200 + 10 and y = 150 - 5; looking down, Z is the depth and drops
    // out.
    EXPECT_EQ(top.Project(Point3(10.0f, 5.0f, 99.0f)), IPoint2(210, 145));
    EXPECT_EQ(GetActiveViewport(), &top); // the latest one made
}

TEST(TestViewports, RecordEveryPassWithItsStateInWorldSpace) {
    TestViewport view;
    GraphicsWindow* gw = view.getGW();
    Mesh square = Square();
    // The transform stays in force for all three draws below, so each recorded pass should hold
    // points moved by (1, 2, 3).
    gw->setTransform(TransMatrix(Point3(1.0f, 2.0f, 3.0f)));
    gw->setColor(LINE_COLOR, 0.5f, 0.25f, 1.0f);
    gw->setRndLimits(GW_WIREFRAME);
    square.render(gw, gw->getMaterial(), nullptr, COMP_ALL);
    Material glass;
    glass.Kd = Point3(0.0f, 1.0f, 0.0f);
    glass.opacity = 0.3f;
    gw->setRndLimits(GW_ILLUM | GW_TRANSPARENCY);
    square.render(gw, &glass, nullptr, COMP_ALL);
    Point3 line[2] = {Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, -5.0f)};
    gw->polyline(2, line, nullptr, FALSE, nullptr);

    auto& passes = view.window.passes;
    // One pass is recorded per draw call, in call order: wireframe, shaded, polyline.
    ASSERT_EQ(passes.size(), 3u);
    // Wireframe: the four visible edges, not the diagonal, in the line colour.
    EXPECT_EQ(passes[0].kind, TestGraphicsWindow::Kind::Segments);
    EXPECT_EQ(passes[0].primitives, 4);
    EXPECT_EQ(passes[0].limits, DWORD(GW_WIREFRAME));
    EXPECT_EQ(passes[0].lineColor, Point3(0.5f, 0.25f, 1.0f));
    // Points come in pairs, one pair per edge. A move keeps lengths, so a side stays 10 long and
    // only the diagonal would measure about 14.14.
    for (size_t i = 0; i < passes[0].points.size(); i += 2)
        EXPECT_NE(Length(passes[0].points[i] - passes[0].points[i + 1]), Length(Point3(10.0f, 10.0f, 0.0f)));
    EXPECT_EQ(passes[0].points[0].z, 3.0f); // through the transform
    // Shaded: both faces with the material handed in.
    EXPECT_EQ(passes[1].kind, TestGraphicsWindow::Kind::Triangles);
    EXPECT_EQ(passes[1].primitives, 2);
    EXPECT_EQ(passes[1].material.Kd, Point3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(passes[1].material.opacity, 0.3f);
    EXPECT_EQ(passes[2].kind, TestGraphicsWindow::Kind::Polyline);
    // The line's second point (0, 0, -5) moved by (1, 2, 3).
    EXPECT_EQ(passes[2].points[1], Point3(1.0f, 2.0f, -2.0f));
}

TEST(TestViewports, PickMeshesByEdgesInWireframeAndByFacesOtherwise) {
    // Seen from the top at 1 pixel per unit: the square covers pixels x 200..210, y 140..150.
    TestViewport view(false, TestViewport::TopView(), 1.0f);
    GraphicsWindow* gw = view.getGW();
    Mesh square = Square();
    struct Case {
        const char* name;
        DWORD limits;
        IPoint2 at;
        int epsilon;
        BOOL hit;
    };
    // The square's lower edge lies at pixel y = 150, so 152 is within an epsilon of 2 and 153 is
    // not. Pixel (204, 146) is the point (4, 4), right on the diagonal and 4 pixels from the
    // nearest visible edge: it misses in wireframe but hits a face even with an epsilon of 0.
    const Case cases[] = {
        {"near a visible edge", GW_WIREFRAME | GW_PICK, {205, 152}, 2, TRUE},
        {"too far from it", GW_WIREFRAME | GW_PICK, {205, 153}, 2, FALSE},
        {"on the hidden diagonal", GW_WIREFRAME | GW_PICK, {204, 146}, 2, FALSE},
        {"inside a face", GW_PICK, {204, 146}, 0, TRUE},
        {"outside every face", GW_PICK, {215, 146}, 2, FALSE},
        // From the top the square shows its front; from below it would be culled.
        {"front face, culled view", GW_PICK | GW_BACKCULL, {204, 146}, 0, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gw->setRndLimits(c.limits);
        HitRegion hr;
        // The case is const, so the point is copied to have something whose address can be handed
        // over.
        IPoint2 p = c.at;
        MakeHitRegion(hr, HITTYPE_POINT, 0, c.epsilon, &p);
        EXPECT_EQ(square.select(gw, gw->getMaterial(), &hr, TRUE), c.hit);
    }
    EXPECT_TRUE(view.window.passes.empty()); // picks draw nothing

    // Seen from below, the faces turn away: culled unless two-sided.
    Matrix3 below = Matrix3(Point3(1, 0, 0), Point3(0, -1, 0), Point3(0, 0, -1), Point3(0, 0, 0));
    // Flipping both Y and Z is a half turn about X and not a mirror image, so the winding of the
    // faces on screen changes only because they are seen from behind.
    TestViewport under(false, below, 1.0f);
    HitRegion hr;
    // Projecting through the same viewport gives the right pixel without working out the flipped Y
    // by hand. (6, 4) lies inside one face, off the diagonal.
    IPoint2 p = under.Project(Point3(6.0f, 4.0f, 0.0f));
    MakeHitRegion(hr, HITTYPE_POINT, 0, 0, &p);
    under.window.setRndLimits(GW_PICK | GW_BACKCULL);
    EXPECT_FALSE(square.select(&under.window, under.window.getMaterial(), &hr));
    // Region, mesh and culling flag are as before; only the two-sided flag is added, so it alone
    // accounts for the hit.
    under.window.setRndLimits(GW_PICK | GW_BACKCULL | GW_TWO_SIDED);
    EXPECT_TRUE(square.select(&under.window, under.window.getMaterial(), &hr));
}

TEST(TestViewports, BoxPicksTakeWhollyInsideOrCrossing) {
    TestViewport view(false, TestViewport::TopView(), 1.0f);
    GraphicsWindow* gw = view.getGW();
    gw->setRndLimits(GW_WIREFRAME | GW_PICK);
    Mesh square = Square(); // pixels x 200..210, y 140..150
    struct Case {
        IPoint2 a, b;
        int crossing;
        BOOL hit;
    };
    // A window box needs the whole square inside it, while a crossing box needs only to touch a
    // visible edge. The box from (202, 142) to (208, 148) lies within the square and over its
    // hidden diagonal, so it touches nothing that counts.
    const Case cases[] = {
        {{190, 130}, {220, 160}, 0, TRUE},  // around it
        {{205, 130}, {220, 160}, 0, FALSE}, // half of it, window
        {{220, 160}, {205, 130}, 1, TRUE},  // half of it, crossing; corners in any order
        {{202, 142}, {208, 148}, 1, FALSE}, // inside, touching no edge
        {{230, 130}, {240, 160}, 1, FALSE},
    };
    for (const Case& c : cases) {
        HitRegion hr;
        IPoint2 corners[2] = {c.a, c.b};
        MakeHitRegion(hr, HITTYPE_BOX, c.crossing, 0, corners);
        // The region's corners are sorted: for (220, 160) and (205, 130) left must be 205, or the
        // crossing case would test an inverted rectangle.
        EXPECT_EQ(hr.rect.left, std::min(c.a.x, c.b.x));
        EXPECT_EQ(square.select(gw, gw->getMaterial(), &hr), c.hit) << c.a.x << "," << c.b.x;
    }
}

TEST(TestViewports, PolylinesPickEachSegmentUntilTheCodeIsCleared) {
    TestViewport view(false, TestViewport::TopView(), 1.0f);
    GraphicsWindow* gw = view.getGW();
    gw->setRndLimits(GW_PICK | GW_WIREFRAME);
    HitRegion hr;
    IPoint2 p(230, 157); // on the second segment only
    MakeHitRegion(hr, HITTYPE_POINT, 0, 1, &p);
    gw->setHitRegion(&hr);
    // On screen these are (200, 150), (230, 150) and (230, 160). The pick point (230, 157) is 7
    // pixels from the first segment, far beyond the epsilon of 1, and right on the second.
    Point3 pts[3] = {Point3(0, 0, 0), Point3(30, 0, 0), Point3(30, -10, 0)};
    gw->clearHitCode();
    // A count of 2 sends only the first segment, so the miss shows that the third point is not
    // read.
    gw->polyline(2, pts, nullptr, FALSE, nullptr);
    EXPECT_FALSE(gw->checkHitCode());
    gw->polyline(3, pts, nullptr, FALSE, nullptr);
    EXPECT_TRUE(gw->checkHitCode());
    gw->clearHitCode();
    // The hit stays recorded until it is cleared, so a caller has to clear the code before each
    // object it wants to tell apart.
    EXPECT_FALSE(gw->checkHitCode());
}

TEST(Boxes, GrowByBoxesAndGoThroughTransforms) {
    Box3 box;
    // A default box is empty and must not pull the origin or its own starting limits into the
    // union.
    box += Box3(); // nothing
    EXPECT_TRUE(box.IsEmpty());
    box += Box3(Point3(0, 0, 0), Point3(1, 2, 3));
    box += Box3(Point3(-1, 1, 1), Point3(0, 1, 5));
    // Each axis is joined on its own: the lowest x comes from the second box, while the highest x
    // and y come from the first and the highest z from the second.
    EXPECT_EQ(box.Min(), Point3(-1, 0, 0));
    EXPECT_EQ(box.Max(), Point3(1, 2, 5));
    // A quarter turn about Z and a move: x becomes y.
    Matrix3 tm = RotateZMatrix(kHalfPi);
    tm.Translate(Point3(10, 0, 0));
    // The turn takes (x, y) to (-y, x), so x runs from -1 to 0 and then, after the move, from 9 to
    // 10, while y runs from 0 to 2. The minimum and maximum have to be taken again after the turn,
    // since the old corners no longer are the extremes.
    Box3 turned = Box3(Point3(0, 0, 0), Point3(2, 1, 1)) * tm;
    EXPECT_NEAR(turned.Min().x, 9.0f, 1e-5f);
    EXPECT_NEAR(turned.Max().y, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.Min().y, 0.0f, 1e-5f);
    // An empty box has no corners to transform, so it must stay empty and not turn into a box with
    // a size.
    EXPECT_TRUE((Box3() * tm).IsEmpty());
}

TEST(Matrices, LoseTheirScaleButKeepTheirTurnAndPlace) {
    // Scaling before the turn multiplies whole rows of the rotation, so the rows have lengths 2, 3
    // and 4 and can be brought back to 1 without changing their directions.
    Matrix3 tm = ScaleMatrix(Point3(2, 3, 4)) * RotateXMatrix(0.5f);
    tm.SetTrans(Point3(1, 2, 3));
    tm.NoScale();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(tm.GetRow(i).Length(), 1.0f, 1e-6f);
    // Row 1 of a turn about X has cos(0.5) as its y; with the scale still in, it would be three
    // times that.
    EXPECT_NEAR(tm.GetRow(1).y, std::cos(0.5f), 1e-6f);
    EXPECT_EQ(tm.GetTrans(), Point3(1, 2, 3));
}

TEST(Interfaces, PlaceNodesOnTheActiveConstructionPlane) {
    Interface* ip = GetCOREInterface();
    INode* node = CreateSceneNode("Placed");
    Matrix3 tm = TransMatrix(Point3(3.0f, 4.0f, 0.0f));
    {
        // The viewport lives only in this block: while it does, its plane is the active one, and
        // the checks after the block need it gone.
        TestViewport front;
        ip->SetNodeTMRelConstPlane(node, tm);
        // The front view's plane has world Z as its second axis, so the 4 in y ends up in z.
        EXPECT_EQ(node->GetNodeTM(0).GetTrans(), Point3(3.0f, 0.0f, 4.0f));
    }
    // With its only viewport gone there is no active one left, which is what makes the next call
    // fall back.
    EXPECT_EQ(GetActiveViewport(), nullptr);
    ip->SetNodeTMRelConstPlane(node, tm); // the world's own plane
    EXPECT_EQ(node->GetNodeTM(0).GetTrans(), Point3(3.0f, 4.0f, 0.0f));
    node->DeleteMe();
}

TEST(Interfaces, ThePromptLineShowsTheLatestText) {
    // Prompts are kept outside any one test, so they are cleared first for a known start and again
    // at the end for the tests that follow.
    ClearPrompts();
    EXPECT_EQ(CurrentPrompt(), "");
    GetCOREInterface()->ReplacePrompt("first");
    GetCOREInterface()->ReplacePrompt("second");
    EXPECT_EQ(CurrentPrompt(), "second");
    // The current line shows only the newest text, but the record keeps both, in order.
    EXPECT_EQ(PromptsShown(), (std::vector<std::string>{"first", "second"}));
    ClearPrompts();
}

TEST(Nodes, KeepTheirDisplayStates) {
    INode* node = CreateSceneNode("States");
    EXPECT_FALSE(node->IsFrozen());
    // The frozen state is set through the testing helper, while the other two states have setters
    // on the node itself.
    NodeTesting::SetFrozen(node, true);
    EXPECT_TRUE(node->IsFrozen());
    // A new node starts out renderable, not frozen and with a target pair value of 0; each state
    // is read before it is changed, so that the change shows.
    EXPECT_TRUE(node->Renderable());
    node->SetRenderable(FALSE);
    EXPECT_FALSE(node->Renderable());
    EXPECT_EQ(node->GetTargetNodePair(), 0);
    node->SetTargetNodePair(1);
    EXPECT_EQ(node->GetTargetNodePair(), 1);
    node->DeleteMe();
}

} // namespace
