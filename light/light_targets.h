// Where a node's target is: the one rule that the light and the camera share for targeted nodes.
#pragma once

#include "host/node.h"

// The world position of the node's target at t into out, TRUE; FALSE, out untouched, when the
// node reports no target transform.
BOOL GetTargetPos(TimeValue t, INode* node, Point3& out);
