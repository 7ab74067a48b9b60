// Finding the scene node that shows an object: the node among the object's dependents (directly,
// or through dependents that are themselves referenced), preferring a selected one.
#pragma once

#include "host/node.h"

// Flags of the search, ORed.
enum OwnerNodeFlags : int {
    OWNER_NODE_FOUND = 1,     // at least one node
    OWNER_NODE_SEVERAL = 2,   // more than one node
    OWNER_NODE_AMBIGUOUS = 4, // several nodes and none, or more than one, selected
};

// The node that shows the object (nullptr for none) and the flags. The first node wins unless a
// later one is selected and it is not.
int FindOwnerNode(ReferenceTarget* object, INode*& node);
// One step of the search: the maker itself when it is a node, else the search over its own
// dependents when it is a reference target, else nothing (0).
int FindNodeOf(ReferenceMaker* maker, INode*& node);
