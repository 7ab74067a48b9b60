// The schematic view's graph, the standard traversal and the rescale of world units.
#include "host/testing/schematic.h"
#include "host/testing/rescale.h"

#include <algorithm>

// Builds a graph with one node per animatable and passes a change of world units down a tree of
// objects. The traversal asks the manager for a node, goes on to the sub-anims only when that node
// is new, and links what each of them returns to its parent. The view owns the nodes, and their
// child lists merely point at them.
void SchematicNode::AddChild(SchematicNode* child) {
    if (child && std::find(children_.begin(), children_.end(), child) == children_.end())
        children_.push_back(child);
}

SchematicViewManager::~SchematicViewManager() = default;
SchematicView::~SchematicView() = default;

SchematicNode* SchematicView::AddAnimatable(Animatable* anim, Animatable* owner, int id, bool& isNew) {
    isNew = false;
    if (!anim) return nullptr;
    // An object already in the graph keeps the owner and id of its first meeting.
    if (SchematicNode* node = FindNode(anim)) return node;
    isNew = true;
    nodes_.push_back(std::make_unique<SchematicNode>(anim, owner, id));
    return nodes_.back().get();
}

void SchematicView::AddReference(SchematicNode* parent, SchematicNode* child) {
    if (parent) parent->AddChild(child);
}

SchematicNode* SchematicView::FindNode(Animatable* anim) const {
    for (auto& node : nodes_)
        if (node->GetAnim() == anim) return node.get();
    return nullptr;
}

SchematicNode* Animatable::SvTraverseAnimGraph(SchematicViewManager* manager, Animatable* owner, int id,
                                               DWORD flags) {
    return SvStdTraverseAnimGraph(manager, owner, id, flags);
}

SchematicNode* Animatable::SvStdTraverseAnimGraph(SchematicViewManager* manager, Animatable* owner, int id,
                                                  DWORD flags) {
    if (!manager) return nullptr;
    bool isNew = false;
    SchematicNode* node = manager->AddAnimatable(this, owner, id, isNew);
    // An object met again (shared, or on a loop) is linked where it is met but not walked twice.
    if (!isNew) return node;
    for (int i = 0; i < NumSubs(); ++i)
        if (Animatable* sub = SubAnim(i))
            manager->AddReference(node, sub->SvTraverseAnimGraph(manager, this, i, flags));
    return node;
}

// The mark is set before the sub-anims are visited, so a loop back to this object ends at the
// test. Nothing is scaled here; f is just handed on.
void Animatable::RescaleWorldUnits(float f) {
    if (TestAFlag(A_WORK1)) return;
    SetAFlag(A_WORK1);
    for (int i = 0; i < NumSubs(); ++i)
        if (Animatable* sub = SubAnim(i)) sub->RescaleWorldUnits(f);
}

namespace {

// Keeps its own list of visited objects, because A_WORK1 may be set or clear on arrival and so
// cannot show where the walk has been.
void ClearWork1(ReferenceMaker* maker, std::vector<ReferenceMaker*>& seen) {
    if (!maker || std::find(seen.begin(), seen.end(), maker) != seen.end()) return;
    seen.push_back(maker);
    maker->ClearAFlag(A_WORK1);
    for (int i = 0; i < maker->NumRefs(); ++i)
        ClearWork1(maker->GetReference(i), seen);
}

} // namespace

void RescaleWorldUnits(ReferenceTarget* root, float f) {
    if (!root) return;
    std::vector<ReferenceMaker*> seen;
    // A rescale leaves A_WORK1 set, so without this step a second call would stop at the root.
    ClearWork1(root, seen);
    root->RescaleWorldUnits(f);
}
