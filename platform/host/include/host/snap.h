// Object snapping: while the user moves the cursor with snapping on, the host asks each object
// near it (BaseObject::Snap) to offer its snap points; an object takes the best so far over when
// its point lies within the strength of the cursor, nearer than the best, and of at least the
// best's priority.
#pragma once

#include "host/point.h"

struct SnapInfo {
    int strength = 8;       // pixels around the cursor
    int priority = 0;       // of the best point so far; 0 while there is none
    int pivotPriority = 1;  // the user's priority of pivot points
    float bestDist = 1e30f; // screen distance of the best point so far
    Point3 bestWorld{0.0f, 0.0f, 0.0f};
    IPoint2 bestScreen;
    int found = 0; // points taken over
};
