// The light's targets: the target position of a node, the target distance, and the target nodes
// that target_on makes and removes for every node that shows the light, also after a reload.
#include <algorithm>
#include "host/macrorec.h"
#include "host/targetobj.h"
#include "host/testing/refholder.h"
#include "host/testing/views.h"
#include "host/tmcontrol.h"
#include "light/light_targets.h"
#include "light_scene.h"
#include "render_fixture.h"

namespace {

// Most tests place a node, switch the target through bp_target_on and then look at three things
// that must agree: the node's target, the light's targetState and the stored target distance.
class LightTargetTest : public LightRenderTest {
protected:
    // The transform is a pure translation, so the node's Z axis is the world's and a new target
    // appears straight below it.
    INode* Placed(const char* name, Point3 position) {
        INode* node = AddNode(name);
        NodeTesting::SetNodeTM(node, TransMatrix(position));
        return node;
    }
    // Writes the parameter rather than calling SetTargetMode, so the tests also cover the light's
    // reaction to a changed parameter block.
    void Target(BOOL on) { Set(blk_base, bp_target_on, int(on)); }
    Interface* ip = GetCOREInterface();
};

TEST_F(LightTargetTest, TargetOnMakesATargetNodeAlongMinusZAndAimsTheLightAtIt) {
    INode* node = Placed("Lamp", Point3(1.0f, 2.0f, 3.0f));
    // The distance has to be in place before the switch, since it decides where the target is
    // made: 3 - 40 = -37 on Z.
    Set(blk_base, bp_target_distance, 40.0f);
    // Holds a reference to the light in order to record the messages it sends to its dependents.
    TestRefHolder watcher;
    watcher.ReplaceReference(0, light);
    Target(TRUE);
    EXPECT_EQ(light->targetState, 1);
    INode* target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(ip->GetINodeByName("Lamp.Target"), target);
    EXPECT_TRUE(target->IsTarget());
    ASSERT_NE(target->GetObjectRef(), nullptr);
    EXPECT_EQ(target->GetObjectRef()->ClassID(), TARGET_CLASS_ID);
    EXPECT_EQ(target->GetObjectRef()->SuperClassID(), GEOMOBJECT_CLASS_ID);
    ExpectNear(Point3(1.0f, 2.0f, -37.0f), target->GetNodeTM(0).GetTrans());
    // The light keeps its place and looks at its target.
    Matrix3 tm = node->GetNodeTM(0);
    ExpectNear(Point3(1.0f, 2.0f, 3.0f), tm.GetTrans());
    // The light looks along its minus Z, so row 2, the Z axis, points away from the target: up, as
    // the target is below.
    ExpectNear(Point3(0.0f, 0.0f, 1.0f), tm.GetRow(2));
    Point3 position;
    ASSERT_TRUE(GetTargetPos(0, node, position));
    ExpectNear(Point3(1.0f, 2.0f, -37.0f), position);
    // The dependents hear of it twice, then the views are drawn again.
    auto change = std::find(watcher.messages.begin(), watcher.messages.end(), REFMSG_CHANGE);
    // The search starts at the first REFMSG_CHANGE, so it succeeds only if the shape message comes
    // after one. With no change message at all it starts at the end and fails too.
    EXPECT_NE(std::find(change, watcher.messages.end(), REFMSG_LIGHT_SHAPE_CHANGED), watcher.messages.end());
    ASSERT_FALSE(ViewRedraws().empty());
    EXPECT_EQ(ViewRedraws().back().flags, DWORD(REDRAW_NORMAL));
    watcher.ReplaceReference(0, nullptr, false);
}

TEST_F(LightTargetTest, TargetOffRemovesTheTargetNodeKeepsTheAimAndTheDistance) {
    INode* node = Placed("Lamp", Point3(0.0f, 0.0f, 0.0f));
    Target(TRUE);
    INode* target = node->GetTarget();
    ASSERT_NE(target, nullptr);
    // The node is deleted when the target is switched off, so the test keeps its handle and looks
    // that up later instead of touching the old pointer.
    ULONG handle = target->GetHandle();
    // Moves the target 25 units along +Y. That turns the light and gives a distance that differs
    // from the stored one, so both can be recognised after the target is gone.
    NodeTesting::SetNodeTM(target, TransMatrix(Point3(0.0f, 25.0f, 0.0f)));
    ExpectNear(Point3(0.0f, -1.0f, 0.0f), node->GetNodeTM(0).GetRow(2)); // aimed along +Y
    ClearViewRedraws();
    Target(FALSE);
    EXPECT_EQ(light->targetState, 0);
    EXPECT_EQ(ip->GetINodeByHandle(handle), nullptr);
    EXPECT_EQ(node->GetTarget(), nullptr);
    ASSERT_NE(node->GetTMController(), nullptr);
    // The look-at controller must be replaced by another kind, because it would have nothing left
    // to aim at. The matrix checks that follow show that the new controller takes over the last
    // aim and position.
    EXPECT_EQ(dynamic_cast<LookatControl*>(node->GetTMController()), nullptr);
    Matrix3 tm = node->GetNodeTM(0);
    ExpectNear(Point3(0.0f, -1.0f, 0.0f), tm.GetRow(2));
    ExpectNear(Point3(0.0f, 0.0f, 0.0f), tm.GetTrans());
    // Switching off writes the measured distance back to the parameter, so a target made later
    // would start from there.
    EXPECT_NEAR(Float(blk_base, bp_target_distance), 25.0f, 1e-4f);
    EXPECT_FALSE(ViewRedraws().empty());
    // Switching off again changes nothing.
    ClearViewRedraws();
    Target(FALSE);
    EXPECT_TRUE(ViewRedraws().empty());
}

TEST_F(LightTargetTest, EveryNodeThatShowsTheLightGetsAndLosesItsOwnTarget) {
    INode* a = Placed("LampA", Point3(0.0f, 0.0f, 0.0f));
    INode* b = Placed("LampB", Point3(10.0f, 0.0f, 0.0f));
    Set(blk_base, bp_target_distance, 50.0f);
    Target(TRUE);
    ASSERT_NE(a->GetTarget(), nullptr);
    ASSERT_NE(b->GetTarget(), nullptr);
    EXPECT_NE(a->GetTarget(), b->GetTarget());
    EXPECT_STREQ(a->GetTarget()->GetName(), "LampA.Target");
    EXPECT_STREQ(b->GetTarget()->GetName(), "LampB.Target");
    // Each target is placed from its own node: LampB stands at x = 10, so its target does too, 50
    // below.
    ExpectNear(Point3(10.0f, 0.0f, -50.0f), b->GetTarget()->GetNodeTM(0).GetTrans());
    // The owner node is the first; its distance is the one kept.
    NodeTesting::SetNodeTM(a->GetTarget(), TransMatrix(Point3(0.0f, 0.0f, -20.0f)));
    Target(FALSE);
    EXPECT_EQ(ip->GetINodeByName("LampA.Target"), nullptr);
    EXPECT_EQ(ip->GetINodeByName("LampB.Target"), nullptr);
    EXPECT_NEAR(Float(blk_base, bp_target_distance), 20.0f, 1e-4f);
}

// The parameter and targetState can differ: with no node the parameter says on while the state
// stays 0. Adding a node does not start the work; it takes another write, even one of the same
// value.
TEST_F(LightTargetTest, WithoutANodeNothingChangesAndALaterWriteTriesAgain) {
    Target(TRUE);
    EXPECT_EQ(light->targetState, 0);
    EXPECT_EQ(Int(blk_base, bp_target_on), TRUE);
    EXPECT_TRUE(ViewRedraws().empty());
    INode* node = Placed("Lamp", Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(node->GetTarget(), nullptr);
    Target(TRUE);
    EXPECT_EQ(light->targetState, 1);
    EXPECT_NE(node->GetTarget(), nullptr);
}

TEST_F(LightTargetTest, TheTargetDistanceIsMeasuredAlongTheNodesZAxis) {
    Set(blk_base, bp_target_distance, 77.0f);
    Interval valid = FOREVER;
    // Without target_on, or without a node, or without a target position.
    EXPECT_EQ(light->GetTargetDist(nullptr, 0, valid), 77.0f);
    Set(blk_base, bp_target_on, TRUE); // no node yet: the state stays off
    EXPECT_EQ(light->GetTargetDist(nullptr, 0, valid), 0.0f);
    INode* free = scene.Add("Free");
    // A node without a target falls back to the stored distance, unlike the null node above, which
    // gives 0.
    EXPECT_EQ(light->GetTargetDist(free, 0, valid), 77.0f);

    INode* node = Placed("Lamp", Point3(0.0f, 0.0f, 0.0f));
    light->SetTargetMode(TRUE, 0);
    ASSERT_NE(node->GetTarget(), nullptr);
    // The distance is sqrt(30 * 30 + 40 * 40) = 50. The look-at turns the node's Z axis onto the
    // target, so measuring along that axis gives the full length.
    NodeTesting::SetNodeTM(node->GetTarget(), TransMatrix(Point3(0.0f, 30.0f, 40.0f)));
    EXPECT_NEAR(light->GetTargetDist(node, 0, valid), 50.0f, 1e-4f);
    // GetTDist takes no node, yet it must agree with the distance of the node that shows the
    // light.
    EXPECT_NEAR(light->GetTDist(0, valid), 50.0f, 1e-4f);
    // In the node's own units: an object scaled by 2 along Z halves it; no Z axis gives 0.
    NodeTesting::SetObjectOffset(node, ScaleMatrix(Point3(1.0f, 1.0f, 2.0f)));
    EXPECT_NEAR(light->GetTargetDist(node, 0, valid), 25.0f, 1e-4f);
    NodeTesting::SetObjectOffset(node, ScaleMatrix(Point3(1.0f, 1.0f, 0.0f)));
    EXPECT_EQ(light->GetTargetDist(node, 0, valid), 0.0f);
    EXPECT_TRUE(GetCOREInterface()->GetMacroRecorder()->Enabled());
}

TEST_F(LightTargetTest, TheTargetPositionIsWhatTheNodesTargetTransformSays) {
    INode* node = Placed("Lamp", Point3(0.0f, 0.0f, 0.0f));
    // These values are a marker: a failed call must leave the output untouched, so they have to
    // survive both failures below.
    Point3 out(7.0f, 8.0f, 9.0f);
    EXPECT_FALSE(GetTargetPos(0, node, out));
    EXPECT_EQ(out, Point3(7.0f, 8.0f, 9.0f));
    EXPECT_FALSE(GetTargetPos(0, nullptr, out));
    EXPECT_EQ(out, Point3(7.0f, 8.0f, 9.0f));
    INode* aim = scene.Add("Aim", Point3(4.0f, 5.0f, 6.0f));
    // The target comes from a look-at controller set by hand and target_on is never written, so
    // GetTargetPos depends on the node alone.
    LookatControl* lookat = CreateLookatControl();
    lookat->SetTarget(aim);
    node->SetTMController(lookat);
    EXPECT_TRUE(GetTargetPos(0, node, out));
    EXPECT_EQ(out, Point3(4.0f, 5.0f, 6.0f));
}

TEST_F(LightTargetTest, AReloadedTargetedLightRemovesItsTargetWhenSwitchedOff) {
    LightSceneClasses classes;
    INode* node = Placed("Lamp", Point3(0.0f, 0.0f, 0.0f));
    Target(TRUE);
    ASSERT_NE(node->GetTarget(), nullptr);
    // The target belongs to the scene, not to the light, so it outlives the change of light below
    // and can be checked by handle.
    ULONG handle = node->GetTarget()->GetHandle();
    std::string error;
    OLight* loaded = LoadLightScene(SaveLightScene(light), &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->Block(blk_base)->GetInt(bp_target_on), TRUE);
    // The loaded light must know that it is targeted; with a state of 0, switching off would look
    // like no change and leave the target behind.
    EXPECT_EQ(loaded->targetState, 1);
    // The scene's node shows the loaded light from now on; the test keeps the first one.
    TestRefHolder keeper;
    // Once the node shows the loaded light it no longer references the first one. This reference
    // keeps that light alive, as the fixture still points to it.
    keeper.ReplaceReference(0, light);
    node->SetObjectRef(loaded);
    // Target() would write to the fixture's first light, so the loaded light's own block is used.
    loaded->Block(blk_base)->SetValue(bp_target_on, 0, FALSE);
    EXPECT_EQ(ip->GetINodeByHandle(handle), nullptr);
    EXPECT_EQ(node->GetTarget(), nullptr);
    EXPECT_EQ(loaded->targetState, 0);
    node->SetObjectRef(nullptr);
    keeper.ReplaceReference(0, nullptr, false);
}

} // namespace
