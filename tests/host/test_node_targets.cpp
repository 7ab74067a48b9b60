// Nodes with targets: transform controllers, the look-at controller and its target node, the
// nodes the host makes for objects and deletes again, the target object, the system unit.
#include <gtest/gtest.h>

#include <cmath>
#include "host/interface.h"
#include "host/targetobj.h"
#include "host/testing/scene.h"
#include "host/testing/units.h"
#include "host/testing/views.h"
#include "host/tmcontrol.h"

namespace {

// Checks how a node's transform passes through its controller, how a look-at controller derives
// rotation from a second node, how the host creates and deletes nodes for objects, and how the
// system unit converts. The fixture's tests share the interface, a scene of their own and the
// global log of view redraws. A look-at controller is prepared before it is installed: it gets its
// target, copies the node's current controller, and then replaces it. This helper compares points
// per component, because rotations computed in floats seldom come out exact.
void ExpectNear(const Point3& want, const Point3& got) {
    EXPECT_NEAR(want.x, got.x, 1e-5f);
    EXPECT_NEAR(want.y, got.y, 1e-5f);
    EXPECT_NEAR(want.z, got.z, 1e-5f);
}

// The redraw log outlives a test, so it is cleared on both sides; the sizes checked below then
// count just the redraws of the running test.
class NodeTargets : public ::testing::Test {
protected:
    void SetUp() override { ClearViewRedraws(); }
    void TearDown() override { ClearViewRedraws(); }
    Interface* ip = GetCOREInterface();
    TestNodeScene scene;
};

TEST_F(NodeTargets, TheNodeTransformIsItsControllersValue) {
    INode* node = scene.Add("Moved", Point3(1.0f, 2.0f, 3.0f));
    Control* first = node->GetTMController();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->SuperClassID(), CTRL_MATRIX3_CLASS_ID);
    EXPECT_EQ(node->GetNodeTM(0).GetTrans(), Point3(1.0f, 2.0f, 3.0f));
    // Another controller takes over from the first one's value.
    Control* second = NewDefaultMatrix3Controller();
    // The copy comes before the installation: the node shows whatever its controller holds, so
    // without it the position (1, 2, 3) would be lost.
    second->Copy(first);
    EXPECT_TRUE(node->SetTMController(second));
    EXPECT_EQ(node->GetTMController(), second);
    EXPECT_EQ(node->GetNodeTM(0).GetTrans(), Point3(1.0f, 2.0f, 3.0f));
    node->SetNodeTM(0, TransMatrix(Point3(4.0f, 5.0f, 6.0f)));
    Matrix3 value;
    Interval valid = FOREVER;
    // Asking the controller directly proves that SetNodeTM wrote through to it and kept no
    // separate matrix in the node.
    second->GetValue(0, &value, valid);
    EXPECT_EQ(value.GetTrans(), Point3(4.0f, 5.0f, 6.0f));
    // Neither nothing nor a controller of floats takes its place.
    EXPECT_FALSE(node->SetTMController(nullptr));
    Control* floats = NewDefaultFloatController();
    EXPECT_FALSE(node->SetTMController(floats));
    // A refused controller was not taken over by the node, so the test still has to delete it.
    floats->DeleteMe();
    EXPECT_EQ(node->GetTMController(), second);
}

TEST_F(NodeTargets, ALookatControllerAimsMinusZAtItsTargetAndKeepsItsPosition) {
    INode* node = scene.Add("Lamp", Point3(0.0f, 0.0f, 0.0f));
    INode* target = scene.Add("Lamp.Target", Point3(0.0f, 10.0f, 0.0f));
    Matrix3 unused;
    EXPECT_EQ(node->GetTarget(), nullptr);
    EXPECT_FALSE(node->GetTargetTM(0, unused));

    LookatControl* lookat = CreateLookatControl();
    lookat->SetTarget(target);
    // Takes the position over from the controller that is about to be replaced.
    lookat->Copy(node->GetTMController());
    ASSERT_TRUE(node->SetTMController(lookat));
    EXPECT_EQ(node->GetTarget(), target);
    Matrix3 tm = node->GetNodeTM(0);
    ExpectNear(Point3(0.0f, 0.0f, 0.0f), tm.GetTrans());
    // The direction from (0, 0, 0) to (0, 10, 0) is +Y, so the Z row is its opposite, (0, -1, 0).
    ExpectNear(Point3(0.0f, -1.0f, 0.0f), tm.GetRow(2)); // -Z towards the target
    EXPECT_NEAR(tm.GetRow(0).z, 0.0f, 1e-6f);            // X level
    // The axes stay right-handed: Z is the cross product of X and Y.
    ExpectNear(tm.GetRow(2), tm.GetRow(0) ^ tm.GetRow(1));
    Matrix3 targetTM;
    ASSERT_TRUE(node->GetTargetTM(0, targetTM));
    EXPECT_EQ(targetTM.GetTrans(), Point3(0.0f, 10.0f, 0.0f));

    // The node follows its target; straight down keeps the world's X.
    NodeTesting::SetNodeTM(target, TransMatrix(Point3(0.0f, 0.0f, -5.0f)));
    // The direction is now (0, 0, -1). Any horizontal X would be level here, so the controller
    // needs a fixed choice.
    tm = node->GetNodeTM(0);
    ExpectNear(Point3(0.0f, 0.0f, 1.0f), tm.GetRow(2));
    ExpectNear(Point3(1.0f, 0.0f, 0.0f), tm.GetRow(0));
    // Setting the node transform moves its position only.
    node->SetNodeTM(0, TransMatrix(Point3(0.0f, 0.0f, 5.0f)));
    ExpectNear(Point3(0.0f, 0.0f, 5.0f), node->GetNodeTM(0).GetTrans());
    // From z = 5 the target at z = -5 is still straight below, so the Z row does not change.
    ExpectNear(Point3(0.0f, 0.0f, 1.0f), node->GetNodeTM(0).GetRow(2));

    // A deleted target leaves the controller aiming at nothing; the views are drawn again.
    ip->DeleteNode(target);
    EXPECT_EQ(ip->GetINodeByName("Lamp.Target"), nullptr);
    EXPECT_EQ(node->GetTarget(), nullptr);
    EXPECT_FALSE(node->GetTargetTM(0, unused));
    // One entry in total: the deletion logged it, and none of the transform changes above did.
    ASSERT_EQ(ViewRedraws().size(), 1u);
    EXPECT_EQ(ViewRedraws()[0].t, ip->GetTime());
    EXPECT_EQ(ViewRedraws()[0].flags, DWORD(REDRAW_NORMAL));
    ExpectNear(Point3(0.0f, 0.0f, 5.0f), node->GetNodeTM(0).GetTrans());
}

TEST_F(NodeTargets, ALookatControllerKeepsTheNodesScale) {
    INode* node = scene.Add("Scaled");
    INode* target = scene.Add("Scaled.Target", Point3(10.0f, 0.0f, 0.0f));
    // The scale has to be in the node's controller before the look-at controller copies it.
    NodeTesting::SetNodeTM(node, ScaleMatrix(Point3(1.0f, 3.0f, 2.0f)));
    LookatControl* lookat = CreateLookatControl();
    lookat->SetTarget(target);
    lookat->Copy(node->GetTMController());
    ASSERT_TRUE(node->SetTMController(lookat));
    Matrix3 tm = node->GetNodeTM(0);
    // The target lies along +X, so the unit Z row would be (-1, 0, 0); the Z scale of 2 stretches
    // it to (-2, 0, 0).
    ExpectNear(Point3(-2.0f, 0.0f, 0.0f), tm.GetRow(2)); // -Z towards the target, twice as long
    EXPECT_NEAR(Length(tm.GetRow(0)), 1.0f, 1e-6f);
    EXPECT_NEAR(Length(tm.GetRow(1)), 3.0f, 1e-6f);
}

TEST_F(NodeTargets, TheHostMakesNodesForItsTargetObjectsAndDeletesThemQuietlyOnRequest) {
    auto* object = static_cast<Object*>(ip->CreateInstance(GEOMOBJECT_CLASS_ID, TARGET_CLASS_ID));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ClassID(), Class_ID(0x1020, 0));
    EXPECT_EQ(object->SuperClassID(), 0x10u);
    INode* node = ip->CreateObjectNode(object);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetObjectRef(), object);
    EXPECT_EQ(node->GetParentNode(), ip->GetRootNode());
    EXPECT_STREQ(node->GetName(), "");
    EXPECT_TRUE(node->GetNodeTM(0).IsIdentity());
    EXPECT_FALSE(node->IsTarget());
    node->SetIsTarget(TRUE);
    EXPECT_TRUE(node->IsTarget());
    ULONG handle = node->GetHandle();
    // FALSE suppresses the redraw that a deletion otherwise asks for, hence the empty log below.
    ip->DeleteNode(node, FALSE);
    EXPECT_EQ(ip->GetINodeByHandle(handle), nullptr);
    EXPECT_TRUE(ViewRedraws().empty());
    EXPECT_EQ(ip->CreateObjectNode(nullptr), nullptr);
    // An explicit request is logged with its time, which shows that the log was working while it
    // stayed empty.
    ip->RedrawViews(40);
    ASSERT_EQ(ViewRedraws().size(), 1u);
    EXPECT_EQ(ViewRedraws()[0].t, 40);
}

TEST(SystemUnit, TheMasterScaleConvertsOneSystemUnit) {
    Interface* ip = GetCOREInterface();
    // The unit is global host state: reset it first so as not to depend on earlier tests, and
    // again at the end for later ones.
    ResetSystemUnit();
    EXPECT_DOUBLE_EQ(ip->GetMasterScale(UNITS_INCHES), 1.0);
    EXPECT_DOUBLE_EQ(ip->GetMasterScale(UNITS_METERS), 0.0254);
    SetSystemUnit(UNITS_METERS, 2.0);
    struct Case {
        int type;
        double expected;
    };
    // With a unit of 2 metres, centimetres give 2 / 0.01 = 200 and kilometres 2 / 1000 = 0.002.
    // Type numbers the host does not know, 7 and -1, answer 1.
    const Case cases[] = {
        {UNITS_METERS, 2.0},
        {UNITS_CENTIMETERS, 200.0},
        {UNITS_MILLIMETERS, 2000.0},
        {UNITS_KILOMETERS, 0.002},
        {UNITS_FEET, 2.0 / 0.3048},
        {UNITS_INCHES, 2.0 / 0.0254},
        {UNITS_MILES, 2.0 / 1609.344},
        {7, 1.0},
        {-1, 1.0},
    };
    // The tolerance scales with the expected value, so small results are held to the same relative
    // precision as large ones.
    for (const Case& c : cases)
        EXPECT_NEAR(ip->GetMasterScale(c.type), c.expected, 1e-12 * c.expected) << c.type;
    // A unit the host does not know, or no length, leaves the unit.
    SetSystemUnit(9, 5.0);
    SetSystemUnit(UNITS_METERS, 0.0);
    SetSystemUnit(UNITS_METERS, std::nan(""));
    // Still 2 metres after the three refused calls: unknown type, zero length and NaN.
    EXPECT_DOUBLE_EQ(ip->GetMasterScale(UNITS_METERS), 2.0);
    ResetSystemUnit();
}

} // namespace
