// Test control: what a test compares before and after an operation to find what the operation
// left behind (objects, heap, nodes, undo records, classes).
#pragma once

#include <malloc.h>
#include <cstddef>
#include <string>
#include "host/classdesc.h"
#include "host/interface.h"
#include "host/node.h"
#include "host/testing/hold.h"

// The number of Animatables (objects of the reference graph, nodes included) that exist.
HOSTAPI int LiveAnimatables();

// Bytes in use on the C runtime heap, which the host, the modules and the test allocate from
// alike. Lazily made caches count as well: take a first measurement after one warm-up run.
inline size_t HeapInUse() {
    _HEAPINFO info;
    info._pentry = nullptr;
    size_t used = 0;
    while (_heapwalk(&info) == _HEAPOK)
        if (info._useflag == _USEDENTRY) used += info._size;
    return used;
}

// The host's state that a failed load must leave as it found it.
struct HostState {
    int objects = 0;
    size_t heap = 0;
    int nodes = 0; // below the root node, at any depth
    int undoSteps = 0, redoSteps = 0, holdLevel = 0;
    bool holding = false;
    int classes = 0;

    static HostState Now() {
        HostState s;
        s.objects = LiveAnimatables();
        s.nodes = CountNodes();
        s.undoSteps = UndoStack::UndoCount();
        s.redoSteps = UndoStack::RedoCount();
        s.holdLevel = UndoStack::Level();
        s.holding = theHold.Holding() != 0;
        ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
        for (int i = 0; i < dir.Count(); ++i)
            s.classes += dir[i].Count(ACC_ALL);
        s.heap = HeapInUse(); // last, after everything above that allocates
        return s;
    }
    bool operator==(const HostState& b) const {
        return objects == b.objects && heap == b.heap && nodes == b.nodes && undoSteps == b.undoSteps &&
               redoSteps == b.redoSteps && holdLevel == b.holdLevel && holding == b.holding &&
               classes == b.classes;
    }
    std::string Describe() const {
        return "objects " + std::to_string(objects) + ", heap " + std::to_string(heap) + " bytes, nodes " +
               std::to_string(nodes) + ", undo " + std::to_string(undoSteps) + "/" +
               std::to_string(redoSteps) + ", hold level " + std::to_string(holdLevel) +
               (holding ? " holding" : "") + ", classes " + std::to_string(classes);
    }

private:
    static int CountNodes() {
        int n = 0;
        std::vector<INode*> open{GetCOREInterface()->GetRootNode()};
        while (!open.empty()) {
            INode* node = open.back();
            open.pop_back();
            for (int i = 0; i < node->NumberOfChildren(); ++i) {
                open.push_back(node->GetChildNode(i));
                ++n;
            }
        }
        return n;
    }
};
