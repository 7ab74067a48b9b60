// Creating cameras with the mouse: the free camera's procedure, and the target camera's own
// command mode with its undo step, target node and macro line.
#include "camera_fixture.h"
#include "host/interface.h"
#include "host/testing/cmdmode.h"
#include "host/testing/dialogs.h"
#include "host/testing/hold.h"
#include "host/testing/macrorec.h"
#include "host/testing/viewport.h"
#include "ocam_create.h"
#include "tests/common/descriptor_errors.h"

namespace {

// A tolerance of a thousandth of a unit absorbs the rounding from projecting a pixel and
// multiplying by the plane's matrix.
bool Same(const Point3& a, const Point3& b) { return Length(a - b) < 1e-3f; }

TEST_F(CameraFixture, TheFreeCameraIsPlacedAtThePressAndCompleteAtTheRelease) {
    EXPECT_TRUE(NoDescriptorErrors());
    TestViewport view;
    CreationDriver driver(&view, cam);
    // A fresh camera is disabled until the first press, so it is neither drawn nor picked before
    // it has a place.
    EXPECT_EQ(cam->enabled, 0);
    EXPECT_EQ(driver.Point(IPoint2(220, 140)), CREATE_CONTINUE);
    EXPECT_EQ(cam->enabled, 1);
    Matrix3 plane;
    view.GetConstructionTM(plane);
    // PlanePoint answers in the construction plane's own coordinates, so the product with the
    // plane's matrix gives the world position to compare with.
    EXPECT_TRUE(Same(driver.node->GetNodeTM(0).GetTrans(), view.PlanePoint(IPoint2(220, 140)) * plane));
    EXPECT_EQ(driver.Move(IPoint2(240, 150)), CREATE_CONTINUE);
    // Here the drag moves the camera itself, whereas in the target camera's mode it moves the
    // target and the camera stays at the press.
    EXPECT_TRUE(Same(driver.node->GetNodeTM(0).GetTrans(), (view.PlanePoint(IPoint2(240, 150)) * plane)));
    EXPECT_EQ(driver.Point(IPoint2(250, 150)), CREATE_STOP);
    EXPECT_TRUE(Same(driver.node->GetNodeTM(0).GetTrans(), (view.PlanePoint(IPoint2(250, 150)) * plane)));
    EXPECT_EQ(driver.Abort(), CREATE_ABORT);
    cam = nullptr; // goes with the driver's node
}

class OCamCreateTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // Lines left by an earlier test would otherwise be counted in this one; the drag test
        // expects exactly one.
        ClearEmittedMacroLines();
        ip = CommandPanelInterface();
        ASSERT_TRUE(GetOCamDesc()->BeginCreate(ip));
    }
    void TearDown() override {
        // The creation mode is ended first, while the nodes it may be following still exist. The
        // undo steps are then dropped before the nodes they recorded are deleted.
        GetOCamDesc()->EndCreate(ip);
        UndoStack::Clear();
        // A name is looked up again until no node carries it, so a test may leave none, one or
        // several behind.
        for (const char* name : {"OCam.Target", "OCam"})
            while (INode* n = ip->GetINodeByName(name))
                n->DeleteMe();
        CameraTest::TearDown();
    }
    Point3 World(IPoint2 pixel) {
        Matrix3 plane;
        view.GetConstructionTM(plane);
        return view.PlanePoint(pixel) * plane;
    }
    // The offset is added before the plane's matrix is applied, so it is measured along the
    // plane's own axes: (0, 0, -160) lies 160 off the plane on its negative side, however the
    // plane is turned in the world.
    Point3 PlaneOffset(IPoint2 pixel, Point3 offset) {
        Matrix3 plane;
        view.GetConstructionTM(plane);
        return (view.PlanePoint(pixel) + offset) * plane;
    }
    INode* CameraNode() { return ip->GetINodeByName("OCam"); }
    INode* TargetNode() { return ip->GetINodeByName("OCam.Target"); }
    // Gives nullptr while there is no camera node. The cast relies on the name "OCam" belonging to
    // a node that holds this class.
    OCam* Camera() {
        INode* n = CameraNode();
        return n ? static_cast<OCam*>(n->GetObjectRef()) : nullptr;
    }

    IObjParam* ip = nullptr;
    TestViewport view;
    CommandModeDriver driver{&view};
};

TEST_F(OCamCreateTest, TheCreationModeIsTheModulesOwn) {
    CommandMode* mode = ip->GetCommandMode();
    ASSERT_EQ(mode, TheOCamCreateMode());
    EXPECT_EQ(mode->Class(), 9);
    EXPECT_EQ(mode->ID(), 0x10000);
    EXPECT_EQ(mode->KeptRollup(), 1000000);
    GetOCamDesc()->EndCreate(ip);
    EXPECT_EQ(ip->GetCommandMode(), nullptr);
    // Creation is begun again because TearDown ends it once more and expects one to be running.
    GetOCamDesc()->BeginCreate(ip);
}

TEST_F(OCamCreateTest, ADragPutsTheTargetAtTheReleaseAndIsOneUndoStep) {
    const IPoint2 press(200, 150), release(260, 120);
    const int undoSteps = UndoStack::UndoCount();
    EXPECT_TRUE(driver.Point(press));
    INode* node = CameraNode();
    INode* target = TargetNode();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(node->GetTarget(), target);
    EXPECT_EQ(Camera()->enabled, 1);
    EXPECT_TRUE(node->Selected());
    EXPECT_TRUE(Same(node->GetNodeTM(0).GetTrans(), World(press)));
    // Until the mouse moves, the target stands off the plane at the default distance of 160, so
    // the camera has a direction even without a drag.
    EXPECT_TRUE(Same(target->GetNodeTM(0).GetTrans(), PlaneOffset(press, Point3(0.0f, 0.0f, -160.0f))));

    EXPECT_TRUE(driver.Move(IPoint2(230, 130)));
    EXPECT_TRUE(Same(target->GetNodeTM(0).GetTrans(), World(IPoint2(230, 130))));
    EXPECT_FALSE(driver.Point(release));
    EXPECT_EQ(driver.point, 0);
    EXPECT_TRUE(Same(target->GetNodeTM(0).GetTrans(), World(release)));
    EXPECT_EQ(Camera()->Type(), ocam_target);
    // Level 0 means that no hold is left open after the release, and the count grows by one:
    // camera, target and their link form a single step.
    EXPECT_EQ(UndoStack::Level(), 0);
    EXPECT_EQ(UndoStack::UndoCount(), undoSteps + 1);
    EXPECT_EQ(UndoStack::UndoName(), TSTR("Create OCam"));
    const std::vector<std::string> lines = EmittedMacroLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "OCam name:\"OCam\"");

    // One undo takes the camera and its target away; a redo brings them back.
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(CameraNode(), nullptr);
    EXPECT_EQ(TargetNode(), nullptr);
    ASSERT_TRUE(UndoStack::Redo());
    // The pointers are compared, not the names: redo must bring back the same nodes, since other
    // records may still refer to them.
    EXPECT_EQ(CameraNode(), node);
    EXPECT_EQ(TargetNode(), target);
    EXPECT_EQ(node->GetTarget(), target);
}

TEST_F(OCamCreateTest, AClickWithoutADragMakesAFreeCameraAtDistance160) {
    const IPoint2 click(180, 160);
    EXPECT_TRUE(driver.Point(click));
    // A release one pixel from the press still counts as a click. The target made at the press is
    // removed again and the camera becomes a free one, standing where it was pressed.
    EXPECT_FALSE(driver.Point(IPoint2(181, 160)));
    ASSERT_NE(CameraNode(), nullptr);
    EXPECT_EQ(TargetNode(), nullptr);
    EXPECT_EQ(CameraNode()->GetTarget(), nullptr);
    EXPECT_EQ(Camera()->Type(), ocam_free);
    EXPECT_FLOAT_EQ(Camera()->pblock->GetFloat(cam_target_distance_internal, 0), 160.0f);
    EXPECT_TRUE(Same(CameraNode()->GetNodeTM(0).GetTrans(), World(click)));
    EXPECT_EQ(UndoStack::UndoName(), TSTR("Create OCam"));
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(CameraNode(), nullptr);
}

TEST_F(OCamCreateTest, AnAbortTakesAwayWhatWasMadeAndRecordsNothing) {
    const int undoSteps = UndoStack::UndoCount();
    EXPECT_TRUE(driver.Point(IPoint2(200, 150)));
    ASSERT_NE(CameraNode(), nullptr);
    // The driver reports false because the creation is over. The open hold must be cancelled
    // rather than accepted, so the undo count stays as it was before the press.
    EXPECT_FALSE(driver.Abort());
    EXPECT_EQ(CameraNode(), nullptr);
    EXPECT_EQ(TargetNode(), nullptr);
    EXPECT_EQ(UndoStack::Level(), 0);
    EXPECT_EQ(UndoStack::UndoCount(), undoSteps);
    EXPECT_TRUE(EmittedMacroLines().empty());
    EXPECT_FALSE(ip->GetMacroRecorder()->Creating());

    // The next press starts afresh.
    EXPECT_TRUE(driver.Point(IPoint2(210, 150)));
    EXPECT_FALSE(driver.Point(IPoint2(250, 150)));
    EXPECT_NE(TargetNode(), nullptr);
}

TEST_F(OCamCreateTest, ACameraDeletedWhileMadeEndsItsCreation) {
    EXPECT_TRUE(driver.Point(IPoint2(200, 150)));
    INode* target = TargetNode();
    CameraNode()->DeleteMe();
    EXPECT_EQ(TheOCamCreateMode()->manager.cameraNode, nullptr);
    // With its camera gone, the next mouse move must end the creation and also close the hold and
    // the macro line, or both would stay open for whatever follows.
    EXPECT_FALSE(driver.Move(IPoint2(230, 150)));
    EXPECT_EQ(UndoStack::Level(), 0);
    EXPECT_FALSE(ip->GetMacroRecorder()->Creating());
    EXPECT_NE(ip->GetINodeByHandle(target ? target->GetHandle() : 0), target);

    // Deleting the target forgets it: the release completes the camera all the same.
    driver.point = 0;
    EXPECT_TRUE(driver.Point(IPoint2(200, 150)));
    TargetNode()->DeleteMe();
    // The manager must drop its pointer when the node is deleted, because the release below would
    // otherwise move a node that no longer exists.
    EXPECT_EQ(TheOCamCreateMode()->manager.targetNode, nullptr);
    EXPECT_FALSE(driver.Point(IPoint2(260, 150)));
    EXPECT_NE(CameraNode(), nullptr);
    EXPECT_EQ(UndoStack::Level(), 0);
}

} // namespace
