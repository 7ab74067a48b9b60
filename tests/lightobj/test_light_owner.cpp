// The node that shows the light: the search over its dependents and the selection rule.
#include <string>
#include "host/testing/refholder.h"
#include "light/owner_node.h"
#include "render_fixture.h"

namespace {

// An object between a node and the light (as a modifier stack would be): it refers to the light.
class Wrapper : public Object {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570060, 1); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return inner; }
    void SetReference(int, RefTargetHandle t) override { inner = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle inner = nullptr;
};

class LightOwnerTest : public LightRenderTest {
protected:
    int Find(INode*& node) { return FindOwnerNode(light, node); }
};

TEST_F(LightOwnerTest, TheFirstNodeWinsUnlessALaterOneIsSelectedAndItIsNot) {
    struct Case {
        const char* name;
        std::vector<bool> selected; // one entry per node, in the order they show the light
        int flags;
        int chosen; // index of the node found, -1 for none
    };
    const Case cases[] = {
        {"no node", {}, 0, -1},
        {"one node", {false}, 1, 0},
        {"one selected node", {true}, 1, 0},
        {"two, none selected", {false, false}, 7, 0},
        {"two, the second selected", {false, true}, 3, 1},
        {"two, the first selected", {true, false}, 3, 0},
        {"two, both selected", {true, true}, 7, 0},
        {"three, the last selected", {false, false, true}, 3, 2},
        {"three, two selected", {false, true, true}, 7, 1},
    };
    TestRefHolder keeper; // keeps the light while the cases come and go
    keeper.ReplaceReference(0, light);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestNodeScene nodes;
        std::vector<INode*> made;
        for (size_t i = 0; i < c.selected.size(); ++i) {
            INode* n = nodes.Add(("Node" + std::to_string(i)).c_str());
            n->SetObjectRef(light);
            NodeTesting::SetSelected(n, c.selected[i]);
            made.push_back(n);
        }
        INode* found = reinterpret_cast<INode*>(1);
        EXPECT_EQ(Find(found), c.flags);
        EXPECT_EQ(found, c.chosen < 0 ? nullptr : made[size_t(c.chosen)]);
        for (INode* n : made)
            n->SetObjectRef(nullptr);
    }
    keeper.ReplaceReference(0, nullptr, false);
}

TEST_F(LightOwnerTest, NodesAreFoundThroughTheTargetsBetweenAndNothingElseCounts) {
    TestRefHolder watcher; // a dependent that is no target and shows nothing
    watcher.ReplaceReference(0, light);
    INode* found = nullptr;
    EXPECT_EQ(Find(found), 0);
    auto* wrapper = new Wrapper;
    wrapper->ReplaceReference(0, light);
    INode* node = scene.Add("Wrapped");
    node->SetObjectRef(wrapper);
    EXPECT_EQ(Find(found), 1);
    EXPECT_EQ(found, node);
    // A second node showing the light directly: the nested result and this one merge.
    INode* direct = AddNode("Direct");
    EXPECT_EQ(Find(found), 7);
    EXPECT_EQ(found, node);
    NodeTesting::SetSelected(direct, true);
    EXPECT_EQ(Find(found), 3);
    EXPECT_EQ(found, direct);
    EXPECT_EQ(FindNodeOf(direct, found), 1);
    EXPECT_EQ(found, direct);
    EXPECT_EQ(FindNodeOf(&watcher, found), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(FindNodeOf(nullptr, found), 0);
    watcher.ReplaceReference(0, nullptr, false);
}

} // namespace
