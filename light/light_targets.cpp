// The target position of a node.
#include "light_targets.h"

BOOL GetTargetPos(TimeValue t, INode* node, Point3& out) {
    if (!node) return FALSE;
    Matrix3 tm;
    // The node's own answer is all there is: a node with a target transform but no target node
    // still has a position.
    if (!node->GetTargetTM(t, tm)) return FALSE;
    out = tm.GetTrans();
    return TRUE;
}
