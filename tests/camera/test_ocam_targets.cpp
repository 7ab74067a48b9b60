// The camera in the scene: the target distance it measures, SetTDist with and without preserve
// view for target and free cameras, the dolly zoom of a FOV change, and the target nodes that a
// change of type makes and removes in one undo step.
#include <cmath>
#include <string>
#include "camera_fixture.h"
#include "fov_math.h"
#include "host/interface.h"
#include "host/testing/hold.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "host/testing/views.h"
#include "host/tmcontrol.h"

namespace {

// Compares the axes one by one, so a failure tells which coordinate is off. The tolerance is
// absolute and per axis. Failures are reported from inside this helper, which is why callers with
// several points to tell apart wrap it in SCOPED_TRACE.
void ExpectNear(const Point3& want, const Point3& got, float tol = 1e-3f) {
    EXPECT_NEAR(want.x, got.x, tol);
    EXPECT_NEAR(want.y, got.y, tol);
    EXPECT_NEAR(want.z, got.z, tol);
}

// At distance d a camera sees d * tan(FOV / 2) to each side of its axis. A dolly zoom keeps that
// product: at FOV 90 and distance 100 it is 100, so at distance 200 the tangent must fall from 1
// to 0.5. The tests therefore compare tangents and not angles.
float HalfTan(float fov) { return std::tan(fov * 0.5f); }

// A camera of the type shown by the node "Cam01" at the origin, looking down -Z, with target
// distance 100.
class CameraNodeTest : public CameraTest {
public:
    void SetUp() override {
        CameraTest::SetUp();
        // Tests below count the recorded redraws, so none from before may be left in the list.
        ClearViewRedraws();
        cam = NewCamera(ocam_free);
        // Goes straight to the internal parameter, which sets the distance without moving
        // anything. Writing cam_target_distance instead acts like SetTDist and can move the node.
        cam->pblock->SetValue(cam_target_distance_internal, 0, 100.0f);
        node = scene.Add("Cam01");
        node->SetObjectRef(cam);
    }
    void TearDown() override {
        cam->DeleteMe();
        // A target node is made by SetType and not through the scene member, so it has to be
        // removed here. It is looked up by name because a test may never have made it or may have
        // deleted it already; the lookup then gives null.
        if (INode* target = GetCOREInterface()->GetINodeByName("Cam01.Target"))
            GetCOREInterface()->DeleteNode(target, FALSE);
        ClearViewRedraws();
        CameraTest::TearDown();
    }
    // The camera made a target camera, its target node 100 ahead.
    INode* Targeted() {
        // SetType also switches preserve view off, so a test that wants it on must call
        // PreserveView(true) after this, not before.
        cam->SetType(ocam_target);
        return node->GetTarget();
    }
    void PreserveView(bool on) { cam->pblock->SetValue(cam_preserve_view, 0, on ? TRUE : FALSE); }
    float Fov() { return cam->pblock->GetFloat(cam_fov_internal); }
    // Takes the distance from the scene afresh and then reads it back. Calling GetTDist alone
    // would give what the camera last held, which does not show whether the nodes really stand
    // that far apart.
    float Measured() {
        cam->UpdateTargDistance(0, node);
        Interval valid = FOREVER;
        return cam->GetTDist(0, valid);
    }
    Point3 Position(INode* n) { return n->GetNodeTM(0).GetTrans(); }

    TestNodeScene scene;
    OCam* cam = nullptr;
    INode* node = nullptr;
};

TEST_F(CameraNodeTest, TheFirstNodeIsTheNodeThatShowsTheCamera) {
    EXPECT_EQ(cam->FirstNode(), node);
    TestRefHolder other; // a dependent that is no node
    other.ReplaceReference(0, cam);
    EXPECT_EQ(cam->FirstNode(), node);
    // With no node showing it, a camera has nothing to find and answers null.
    OCam* lone = NewCamera();
    EXPECT_EQ(lone->FirstNode(), nullptr);
    lone->DeleteMe();
}

TEST_F(CameraNodeTest, ATargetCameraMeasuresToItsTargetInTheNodesScale) {
    INode* target = Targeted();
    ASSERT_NE(target, nullptr);
    EXPECT_NEAR(Measured(), 100.0f, 1e-3f);
    // Twice as long a Z axis: half the distance in the node's units.
    NodeTesting::SetNodeTM(node, ScaleMatrix(Point3(1.0f, 1.0f, 2.0f)));
    EXPECT_NEAR(Measured(), 50.0f, 1e-3f);
    // An axis of length 0 cannot serve as a divisor; the expected answer is a plain 0, not
    // infinity.
    NodeTesting::SetNodeTM(node, ScaleMatrix(Point3(1.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Measured(), 0.0f) << "a Z axis of no length";
    // Without its target the distance is 0; a free or parallel camera's is its parameter's.
    NodeTesting::SetNodeTM(node, Matrix3());
    GetCOREInterface()->DeleteNode(target, FALSE);
    EXPECT_EQ(Measured(), 0.0f);
    // The type is written as a parameter, not through SetType, so that no target node is made or
    // removed. The 100 read next is the one from SetUp, which shows that the measurements of 50
    // and 0 did not overwrite the stored distance.
    cam->pblock->SetValue(cam_type, 0, int(ocam_parallel));
    EXPECT_FLOAT_EQ(Measured(), 100.0f);
    cam->pblock->SetValue(cam_type, 0, int(ocam_free));
    // The lower limit concerns the measured answer. The stored parameter may be smaller: SetTDist
    // to 0 leaves 0 in it, as a case further down checks.
    cam->pblock->SetValue(cam_target_distance_internal, 0, 0.0005f);
    EXPECT_FLOAT_EQ(Measured(), 0.001f) << "at least 0.001";
}

TEST_F(CameraNodeTest, SetTDistMovesTheTargetOfATargetCamera) {
    INode* target = Targeted();
    ASSERT_NE(target, nullptr);
    ExpectNear(Point3(0.0f, 0.0f, -100.0f), Position(target));
    const float fov = Fov();
    // Preserve view is off after the change of type, so the target slides along the camera's -Z
    // from 100 to 150 while the camera and its FOV stay.
    cam->SetTDist(0, 150.0f);
    ExpectNear(Point3(0.0f, 0.0f, -150.0f), Position(target));
    ExpectNear(Point3(0.0f, 0.0f, 0.0f), Position(node));
    EXPECT_FLOAT_EQ(Fov(), fov);
    Interval valid = FOREVER;
    // Read before Measured is called, so SetTDist itself must have updated the distance the camera
    // holds; the next check compares it with the nodes.
    EXPECT_FLOAT_EQ(cam->GetTDist(0, valid), 150.0f);
    EXPECT_NEAR(Measured(), 150.0f, 1e-3f);
}

TEST_F(CameraNodeTest, SetTDistWithPreserveViewDollyZoomsATargetCamera) {
    INode* target = Targeted();
    // Has to follow Targeted(), because the change to a target type clears the flag.
    PreserveView(true);
    const float fov = Fov();
    cam->pblock->SetValue(cam_target_distance, 0, 200.0f); // as the rollout's spinner writes it
    {
        SCOPED_TRACE("back by the difference");
        ExpectNear(Point3(0.0f, 0.0f, 100.0f), Position(node));
    }
    {
        SCOPED_TRACE("the target stays");
        ExpectNear(Point3(0.0f, 0.0f, -100.0f), Position(target));
    }
    // Going from 100 to 200 doubles the distance, so the tangent halves and 200 * tan / 2 equals
    // the old 100 * tan.
    EXPECT_NEAR(HalfTan(Fov()), HalfTan(fov) / 2, 1e-5f);
    EXPECT_EQ(cam->pblock->GetInt(cam_preserve_view), 1) << "still on";
    EXPECT_NEAR(Measured(), 200.0f, 1e-3f);
}

TEST_F(CameraNodeTest, SetTDistOfAFreeCamera) {
    // With preserve view, 100 to 200: back by 100 and tan(FOV / 2) halves.
    const float fov = Fov();
    PreserveView(true);
    cam->pblock->SetValue(cam_target_distance, 0, 200.0f);
    // A free camera has no target node; the point 100 ahead that it keeps framed is given by its
    // distance parameter alone.
    ExpectNear(Point3(0.0f, 0.0f, 100.0f), Position(node));
    EXPECT_NEAR(HalfTan(Fov()), HalfTan(fov) / 2, 1e-5f);
    EXPECT_FLOAT_EQ(cam->pblock->GetFloat(cam_target_distance_internal), 200.0f);
    Interval valid = FOREVER;
    EXPECT_FLOAT_EQ(cam->GetTDist(0, valid), 200.0f);
    EXPECT_FLOAT_EQ(cam->pblock->GetFloat(cam_target_distance), 200.0f);

    // Without it only the distance changes.
    PreserveView(false);
    // Taken after the dolly zoom, so the second half starts from the narrowed FOV and from a node
    // already at Z 100. Both must survive the step from 200 to 250.
    const float kept = Fov();
    cam->SetTDist(0, 250.0f);
    EXPECT_FLOAT_EQ(cam->pblock->GetFloat(cam_target_distance_internal), 250.0f);
    ExpectNear(Point3(0.0f, 0.0f, 100.0f), Position(node));
    EXPECT_FLOAT_EQ(Fov(), kept);
}

TEST_F(CameraNodeTest, ASceneNodeMovesInItsOwnScale) {
    NodeTesting::SetNodeTM(node, ScaleMatrix(Point3(2.0f, 2.0f, 2.0f)));
    PreserveView(true);
    // The distance grows from 100 to 150 in the node's units. One such unit is 2 world units here,
    // so the node backs off by 50 * 2 = 100.
    cam->SetTDist(0, 150.0f);
    SCOPED_TRACE("50 units of a node twice the size");
    ExpectNear(Point3(0.0f, 0.0f, 100.0f), Position(node));
}

// Where preserve view has nothing to keep, SetTDist acts as with it off.
TEST_F(CameraNodeTest, PreserveViewKeepsNothingFromHalfATurnOrAtNoDistance) {
    struct Case {
        const char* what;
        float fov, from, to;
    };
    // The dolly zoom needs a finite, positive tangent and two distances above 0. At half a turn
    // tan(FOV / 2) has no finite value, and at FOV 4 it is tan(2), about -2.19. At distance 0 the
    // framed width is 0, so no ratio of distances can carry it over.
    const Case cases[] = {
        {"half a turn", kPi, 100.0f, 200.0f},
        {"more than half a turn", 4.0f, 100.0f, 200.0f},
        {"to no distance", 1.0f, 100.0f, 0.0f},
        {"from no distance", 1.0f, 0.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodeTesting::SetNodeTM(node, Matrix3());
        // The flag must be off while the start values are set, or the set-up itself could move the
        // node or change the FOV. It is switched on just before the step under test.
        PreserveView(false);
        cam->SetFOV(0, c.fov);
        cam->SetTDist(0, c.from);
        PreserveView(true);
        cam->SetTDist(0, c.to);
        ExpectNear(Point3(0.0f, 0.0f, 0.0f), Position(node));
        EXPECT_FLOAT_EQ(Fov(), c.fov);
        EXPECT_FLOAT_EQ(cam->pblock->GetFloat(cam_target_distance_internal), c.to);
    }
    // A target camera's target moves instead.
    INode* target = Targeted();
    // Set while preserve view is still off from the change of type, so only the SetTDist below
    // runs with the flag on.
    cam->SetFOV(0, kPi);
    PreserveView(true);
    cam->SetTDist(0, 40.0f);
    EXPECT_NEAR(Measured(), 40.0f, 1e-3f);
    ExpectNear(Point3(0.0f, 0.0f, 0.0f), Position(node));
    ExpectNear(Point3(0.0f, 0.0f, -40.0f), Position(target));
}

TEST_F(CameraNodeTest, AFovChangeWithPreserveViewKeepsTheFramingAtTheTarget) {
    struct Case {
        const char* what;
        ParamID param;
        float value;
    };
    const Case cases[] = {
        {"shown FOV", cam_fov, 60.0f},
        {"focal length", cam_focal_length, 40.0f},
        {"film gate", cam_filmgate, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodeTesting::SetNodeTM(node, Matrix3());
        PreserveView(false);
        // FOV 90 makes the tangent 1, so the width to keep is 100. The shown FOV of 60 then needs
        // 100 / tan(30 degrees) = 173.2, and the node backs off by 73.2.
        cam->SetFOV(0, kHalfPi);
        cam->SetTDist(0, 100.0f);
        PreserveView(true);
        const float before = Fov();
        cam->pblock->SetValue(c.param, 0, c.value);
        const float after = Fov();
        // If the write had left the FOV as it was, kept would be 100 and the position check would
        // pass with nothing having moved.
        ASSERT_NE(after, before);
        const float kept = 100.0f * HalfTan(before) / HalfTan(after);
        ExpectNear(Point3(0.0f, 0.0f, kept - 100.0f), Position(node));
        EXPECT_NEAR(cam->pblock->GetFloat(cam_target_distance_internal), kept, 1e-2f);
        EXPECT_NEAR(kept * HalfTan(after), 100.0f * HalfTan(before), 1e-2f) << "the same framing";
    }
    // No dolly zoom to or from half a turn.
    NodeTesting::SetNodeTM(node, Matrix3());
    cam->pblock->SetValue(cam_fov, 0, 200.0f);
    ExpectNear(Point3(0.0f, 0.0f, 0.0f), Position(node));
}

TEST_F(CameraNodeTest, ATargetTypeMakesTheTargetNodeInOneUndoStep) {
    // Off the origin, so a target placed relative to the world and not to the node would show up
    // at X 0.
    NodeTesting::SetNodeTM(node, TransMatrix(Point3(5.0f, 0.0f, 0.0f)));
    TestRefHolder watcher;
    watcher.ReplaceReference(0, cam);
    // Switched on so that the check below can see the type change clear it.
    PreserveView(true);
    const int steps = UndoStack::UndoCount();
    cam->SetType(ocam_target);
    EXPECT_EQ(cam->Type(), ocam_target);
    EXPECT_EQ(cam->pblock->GetInt(cam_preserve_view), 0);
    INode* target = GetCOREInterface()->GetINodeByName("Cam01.Target");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsTarget());
    EXPECT_EQ(node->GetTarget(), target);
    EXPECT_NE(dynamic_cast<LookatControl*>(node->GetTMController()), nullptr);
    ExpectNear(Point3(5.0f, 0.0f, -100.0f), Position(target));
    ExpectNear(Point3(5.0f, 0.0f, 0.0f), Position(node));
    // The type, the target node and the look-at controller all change, yet one undo must take back
    // all of them.
    EXPECT_EQ(UndoStack::UndoCount(), steps + 1);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("oCam Type Change"));
    EXPECT_TRUE(watcher.Heard(REFMSG_CHANGE));
    EXPECT_TRUE(watcher.Heard(REFMSG_OCAM_TYPE_CHANGED));
    EXPECT_EQ(ViewRedraws().size(), 1u);

    // Between the target types the node keeps its one target.
    cam->SetType(ocam_parallel);
    EXPECT_EQ(node->GetTarget(), target);
    EXPECT_EQ(UndoStack::UndoCount(), steps + 2);
    cam->SetType(ocam_target);
    EXPECT_EQ(node->GetTarget(), target);
    // GetINodeByName gives a single node and would hide a duplicate, so the root's children are
    // counted by name.
    int targets = 0;
    INode* root = GetCOREInterface()->GetRootNode();
    for (int i = 0; i < root->NumberOfChildren(); ++i)
        targets += std::string(root->GetChildNode(i)->GetName()) == "Cam01.Target";
    EXPECT_EQ(targets, 1);
    watcher.DeleteAllRefsFromMe();
}

TEST_F(CameraNodeTest, TheFreeTypeDeletesTheTargetAndKeepsTheViewAndTheDistance) {
    INode* target = Targeted();
    ASSERT_NE(target, nullptr);
    // The look-at controller turns the camera towards +Y, and the distance becomes 80. Both differ
    // from the start values of -Z and 100, so stale values would be noticed.
    NodeTesting::SetNodeTM(target, TransMatrix(Point3(0.0f, 80.0f, 0.0f)));
    // Recorded before the change, because SetType takes away the controller that produces this
    // orientation; the node must then hold the same matrix by itself.
    const Matrix3 aimed = node->GetNodeTM(0);
    const int steps = UndoStack::UndoCount();
    cam->SetType(ocam_free);
    EXPECT_EQ(cam->Type(), ocam_free);
    EXPECT_EQ(GetCOREInterface()->GetINodeByName("Cam01.Target"), nullptr);
    EXPECT_EQ(node->GetTarget(), nullptr);
    EXPECT_EQ(dynamic_cast<LookatControl*>(node->GetTMController()), nullptr);
    EXPECT_EQ(node->GetNodeTM(0), aimed) << "looking where the target was";
    EXPECT_NEAR(cam->pblock->GetFloat(cam_target_distance_internal), 80.0f, 1e-3f);
    EXPECT_EQ(UndoStack::UndoCount(), steps + 1);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("oCam Type Change"));
}

TEST_F(CameraNodeTest, NoTypeChangeWithoutANodeOrAChange) {
    const int steps = UndoStack::UndoCount();
    cam->SetType(ocam_free);
    EXPECT_EQ(UndoStack::UndoCount(), steps) << "the type it has";
    OCam* lone = NewCamera(ocam_free);
    // There is no node to give a target to, so the request is dropped whole: the type stays free
    // and neither an undo step nor a redraw is left behind.
    lone->SetType(ocam_target);
    EXPECT_EQ(lone->Type(), ocam_free);
    EXPECT_EQ(UndoStack::UndoCount(), steps);
    EXPECT_TRUE(ViewRedraws().empty());
    lone->DeleteMe();
}

} // namespace
