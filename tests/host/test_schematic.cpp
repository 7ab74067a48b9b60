// The schematic view's standard traversal and the rescale pass over the work flags.
#include <gtest/gtest.h>

#include "host/testing/rescale.h"
#include "host/testing/schematic.h"

namespace {

// A target with numbered sub-animatables that are its references; counts the rescales it gets.
class Node : public ReferenceTarget {
public:
    // Every slot starts null, so a test may fill only some of them; the traversal test leaves slot
    // 1 empty on purpose.
    explicit Node(int n = 0) : refs(size_t(n), nullptr) {}
    int NumRefs() override { return int(refs.size()); }
    RefTargetHandle GetReference(int i) override { return refs[size_t(i)]; }
    void SetReference(int i, RefTargetHandle t) override { refs[size_t(i)] = t; }
    // Sub-animatables and references share one numbering, so sub i is the object that
    // ReplaceReference(i, ...) put there, or null for an empty slot.
    int NumSubs() override { return NumRefs(); }
    Animatable* SubAnim(int i) override { return refs[size_t(i)]; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    void RescaleWorldUnits(float f) override {
        // The flag has to be tested before the factor is recorded: an object already marked in
        // this pass adds nothing to scaled and does not go down to its references again.
        if (TestAFlag(A_WORK1)) return;
        scaled.push_back(f);
        ReferenceTarget::RescaleWorldUnits(f);
    }
    std::vector<RefTargetHandle> refs;
    std::vector<float> scaled;
};

TEST(Schematic, TheStandardTraversalAddsEachObjectOnceWithItsSubsBelow) {
    auto* root = new Node(3);
    auto* a = new Node(1);
    auto* leaf = new Node;
    root->ReplaceReference(0, a);
    // Slot 1 stays null. The graph is root to a and leaf, and a to leaf, so leaf can be reached by
    // two paths.
    root->ReplaceReference(2, leaf);
    a->ReplaceReference(0, leaf); // shared
    SchematicView view(SV_FILTER_MAPS);
    SchematicNode* top = root->SvTraverseAnimGraph(&view, nullptr, 0, 0);
    ASSERT_NE(top, nullptr);
    // Three objects over three filled slots: leaf is met twice but gets a single node.
    EXPECT_EQ(view.NumNodes(), 3);
    EXPECT_EQ(top->GetAnim(), root);
    // The empty slot gives no child, so child 1 is leaf although leaf sits in slot 2.
    ASSERT_EQ(top->NumChildren(), 2);
    EXPECT_EQ(top->GetChild(0)->GetAnim(), a);
    EXPECT_EQ(top->GetChild(1)->GetAnim(), leaf);
    SchematicNode* aNode = view.FindNode(a);
    ASSERT_EQ(aNode->NumChildren(), 1);
    EXPECT_EQ(aNode->GetChild(0), view.FindNode(leaf));
    EXPECT_EQ(aNode->GetOwner(), root);
    EXPECT_EQ(aNode->GetID(), 0);
    // Slot 0 is followed to its end before slot 2, so leaf is reached through a first and keeps a
    // as its owner, even though root refers to it as well.
    EXPECT_EQ(view.FindNode(leaf)->GetOwner(), a); // where it was met first
    root->DeleteMe();
}

TEST(Schematic, TheFilterTestNeedsEveryBit) {
    SchematicView view(SV_FILTER_MAPS | 0x1);
    EXPECT_TRUE(view.TestFilter(SV_FILTER_MAPS));
    EXPECT_TRUE(view.TestFilter(0x1 | SV_FILTER_MAPS));
    // 0x4 shares no bit with the view's filter, while the mask of two bits above passes because
    // both are set.
    EXPECT_FALSE(view.TestFilter(0x4));
    EXPECT_FALSE(SchematicView(0).TestFilter(SV_FILTER_MAPS));
}

TEST(RescaleWorldUnits, ReachesEveryObjectOncePerPass) {
    auto* root = new Node(2);
    auto* shared = new Node;
    root->ReplaceReference(0, shared);
    root->ReplaceReference(1, shared);
    RescaleWorldUnits(root, 2.0f);
    // A second pass must find the work flags cleared again, or 0.5 would be missing from both
    // lists below.
    RescaleWorldUnits(root, 0.5f);
    EXPECT_EQ(root->scaled, (std::vector<float>{2.0f, 0.5f}));
    // root holds shared in both slots, so without the flag test each factor would appear twice
    // here.
    EXPECT_EQ(shared->scaled, (std::vector<float>{2.0f, 0.5f}));
    root->DeleteMe();
}

TEST(Animatable, WorkFlagsAndDefaults) {
    Node n;
    EXPECT_FALSE(n.TestAFlag(A_WORK1));
    n.SetAFlag(A_WORK1 | A_WORK2);
    n.ClearAFlag(A_WORK2);
    EXPECT_TRUE(n.TestAFlag(A_WORK1));
    EXPECT_FALSE(n.TestAFlag(A_WORK2));
    // Node does not override the mapping, so the default answers -1 even though its subs and
    // references do line up.
    EXPECT_EQ(n.SubNumToRefNum(0), -1);
    EXPECT_FALSE(n.AssignController(nullptr, 0));
}

} // namespace
