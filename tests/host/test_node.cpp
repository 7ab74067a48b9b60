// The scene's node tree.
#include <gtest/gtest.h>

#include "host/interface.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"

namespace {

TEST(Nodes, AreFoundByNameAndHandleWhileTheyLive) {
    Interface* ip = GetCOREInterface();
    INode* a = CreateSceneNode("NodeA");
    INode* b = CreateSceneNode("NodeB");
    EXPECT_NE(a->GetHandle(), b->GetHandle());
    EXPECT_EQ(a, ip->GetINodeByName("NodeA"));
    EXPECT_EQ(b, ip->GetINodeByHandle(b->GetHandle()));
    EXPECT_EQ(ip->GetRootNode(), a->GetParentNode());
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
    parent->DeleteMe();
    EXPECT_EQ(ip->GetRootNode(), child->GetParentNode());
    child->DeleteMe();
}

TEST(Nodes, ObjectTransformAppliesTheOffsetFirst) {
    TestNodeScene scene;
    INode* n = scene.Add("Moved", Point3(10.0f, 0.0f, 0.0f));
    NodeTesting::SetObjectOffset(n, TransMatrix(Point3(0.0f, 2.0f, 0.0f)));
    EXPECT_EQ(Point3(10.0f, 0.0f, 0.0f), n->GetNodeTM(0).GetTrans());
    EXPECT_EQ(Point3(10.0f, 2.0f, 0.0f), Point3(0.0f, 0.0f, 0.0f) * n->GetObjectTM(0));
}

TEST(Nodes, LosingTheirLastDependentDoesNotDeleteThem) {

    TestNodeScene scene;
    INode* n = scene.Add("Held");
    TestRefHolder h;
    h.ReplaceReference(0, n);
    h.DeleteReference(0);
    EXPECT_EQ(n, GetCOREInterface()->GetINodeByName("Held"));
}

} // namespace
