// What the host knows of its nodes beyond the interface (host sources only).
#pragma once

#include "host/hostapi.h"

// The handle that the next node made will get.
ULONG NextNodeHandle();
// Deletes the nodes made since NextNodeHandle() answered first, newest first.
void DeleteNodesFrom(ULONG first);
// While the hold is open, makes the creation of node a part of the undo step.
class INode;
void HoldNodeCreation(INode* node);
