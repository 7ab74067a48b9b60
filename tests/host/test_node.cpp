// The scene's node tree.
#include <gtest/gtest.h>

#include "host/interface.h"
#include "host/object.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"

namespace {

// Exercises the scene's node tree through the interface singleton: lookup by name and handle,
// parenting, object offsets, shown objects and selection. Nodes made with CreateSceneNode are
// deleted by the tests themselves, while tests that use a TestNodeScene add nodes to it and make
// no delete call for them. The scene is shared, so a node left behind could still be found by name
// in a later test.
TEST(Nodes, AreFoundByNameAndHandleWhileTheyLive) {
    Interface* ip = GetCOREInterface();
    INode* a = CreateSceneNode("NodeA");
    INode* b = CreateSceneNode("NodeB");
    EXPECT_NE(a->GetHandle(), b->GetHandle());
    EXPECT_EQ(a, ip->GetINodeByName("NodeA"));
    EXPECT_EQ(b, ip->GetINodeByHandle(b->GetHandle()));
    EXPECT_EQ(ip->GetRootNode(), a->GetParentNode());
    // Read the handle before DeleteMe; afterwards a must not be dereferenced.
    ULONG handle = a->GetHandle();
    a->DeleteMe();
    EXPECT_EQ(nullptr, ip->GetINodeByName("NodeA"));
    EXPECT_EQ(nullptr, ip->GetINodeByHandle(handle));
    b->DeleteMe();
}

TEST(Nodes, ChildrenOfADeletedNodeMoveToTheRoot) {
    Interface* ip = GetCOREInterface();
    INode* parent = CreateSceneNode("Parent");
    INode* child = CreateSceneNode("Child");
    NodeTesting::AttachChild(parent, child);
    EXPECT_EQ(parent, child->GetParentNode());
    EXPECT_EQ(child, ip->GetINodeByName("Child"));
    // A node cannot become its own ancestor.
    NodeTesting::AttachChild(child, parent);
    EXPECT_EQ(ip->GetRootNode(), parent->GetParentNode());
    // Deleting the parent must spare the child, which is used and deleted below.
    parent->DeleteMe();
    EXPECT_EQ(ip->GetRootNode(), child->GetParentNode());
    child->DeleteMe();
}

TEST(Nodes, ObjectTransformAppliesTheOffsetFirst) {
    TestNodeScene scene;
    INode* n = scene.Add("Moved", Point3(10.0f, 0.0f, 0.0f));
    NodeTesting::SetObjectOffset(n, TransMatrix(Point3(0.0f, 2.0f, 0.0f)));
    EXPECT_EQ(Point3(10.0f, 0.0f, 0.0f), n->GetNodeTM(0).GetTrans());
    // The origin takes the offset to (0, 2, 0), then the node's translation to (10, 2, 0);
    // GetNodeTM above does not show the offset.
    EXPECT_EQ(Point3(10.0f, 2.0f, 0.0f), Point3(0.0f, 0.0f, 0.0f) * n->GetObjectTM(0));
}

TEST(Nodes, LosingTheirLastDependentDoesNotDeleteThem) {

    TestNodeScene scene;
    INode* n = scene.Add("Held");
    TestRefHolder h;
    h.ReplaceReference(0, n);
    // A plain reference target goes away with its last dependent; a node belongs to the scene and
    // has to survive this.
    h.DeleteReference(0);
    EXPECT_EQ(n, GetCOREInterface()->GetINodeByName("Held"));
}

// A plain scene object.
class Thing : public Object {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570050, 1); }
    SClass_ID SuperClassID() override { return 0x10; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
};

TEST(Nodes, AreDependentsOfTheObjectTheyShow) {
    TestNodeScene scene;
    INode* a = scene.Add("ShowsA");
    INode* b = scene.Add("ShowsB");
    auto* thing = new Thing;
    a->SetObjectRef(thing);
    b->SetObjectRef(thing);
    EXPECT_EQ(a->GetObjectRef(), thing);
    // Dependents are listed in the order in which the nodes took the object, so a is 0 and b is 1.
    ASSERT_EQ(thing->NumDependents(), 2);
    EXPECT_EQ(thing->GetDependent(0), a);
    EXPECT_EQ(thing->GetDependent(1), b);
    EXPECT_EQ(a->GetReference(1), thing);
    EXPECT_EQ(a->GetMtl(), nullptr);
    // A deleted object leaves its nodes showing nothing.
    thing->DeleteMe();
    EXPECT_EQ(a->GetObjectRef(), nullptr);
    EXPECT_EQ(b->GetObjectRef(), nullptr);
}

TEST(Nodes, AreSelectedByTheUser) {
    TestNodeScene scene;
    INode* n = scene.Add("Picked");
    EXPECT_EQ(n->Selected(), 0);
    NodeTesting::SetSelected(n, true);
    EXPECT_EQ(n->Selected(), 1);
    NodeTesting::SetSelected(n, false);
    EXPECT_EQ(n->Selected(), 0);
}

} // namespace
