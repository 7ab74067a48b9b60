// The search for the node that shows an object.
#include "owner_node.h"

int FindNodeOf(ReferenceMaker* maker, INode*& node) {
    node = nullptr;
    if (!maker) return 0;
    if (maker->SuperClassID() == BASENODE_CLASS_ID) {
        node = static_cast<INode*>(maker);
        return OWNER_NODE_FOUND;
    }
    if (maker->IsRefTarget()) return FindOwnerNode(static_cast<ReferenceTarget*>(maker), node);
    return 0;
}

int FindOwnerNode(ReferenceTarget* object, INode*& node) {
    node = nullptr;
    int flags = 0;
    if (!object) return flags;
    for (int i = 0; i < object->NumDependents(); ++i) {
        INode* found = nullptr;
        // The flags of a nested search are merged in, so several nodes or an ambiguity found
        // deeper still count here, even when this level sees one node.
        flags |= FindNodeOf(object->GetDependent(i), found);
        if (!found) continue;
        flags |= OWNER_NODE_FOUND;
        if (!node) {
            node = found;
            continue;
        }
        flags |= OWNER_NODE_SEVERAL;
        if (node->Selected()) {
            if (found->Selected()) flags |= OWNER_NODE_AMBIGUOUS;
        } else if (found->Selected()) {
            node = found;
        }
    }
    // With no selected node among several, the first is returned but flagged: two unselected nodes
    // give 1 + 2 + 4 = 7, one selected of two gives 3.
    if ((flags & OWNER_NODE_FOUND) && (flags & OWNER_NODE_SEVERAL) && !node->Selected())
        flags |= OWNER_NODE_AMBIGUOUS;
    return flags;
}
