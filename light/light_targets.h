// Where a node's target is: the one rule that the light and the camera share for targeted nodes,
// and the target nodes that both make and remove.
#pragma once

#include "host/node.h"

// The world position of the node's target at t into out, TRUE; FALSE, out untouched, when the
// node reports no target transform.
BOOL GetTargetPos(TimeValue t, INode* node, Point3& out);

// |position of tm - target| / |Z axis of tm|: the distance along tm's Z axis in tm's own units;
// 0 for a Z axis of no length.
float TargetDistanceAlongZ(const Matrix3& tm, const Point3& target);

// Gives node a target: a new node that shows a target object, named after node followed by
// suffix, with targetTM as its transform at time placeAt and marked as a target; node is aimed
// at it by a look-at controller that takes over node's transform controller. nullptr, changing
// nothing, when no target node can be made.
INode* AddTargetNode(INode* node, const Matrix3& targetTM, TimeValue placeAt, const char* suffix);
// Takes node's target away: the target node, if any, is deleted, and a default transform
// controller that takes over node's controller keeps the transform node had at t.
void RemoveTargetNode(INode* node, TimeValue t);
