// Interactive creation: the mouse procedure through which an object places itself in a viewport
// while the user clicks, drags and moves. The host counts the points: a press is point 0, moves
// with the button held and the release are point 1, the moves and the click after the release
// point 2, and so on; it places the new object's node at mat (relative to the construction
// plane) after every call.
#pragma once

#include "host/hostapi.h"
#include "host/matrix3.h"
#include "host/point.h"

class ViewExp;

// Mouse messages.
enum : int {
    MOUSE_ABORT = 0,
    MOUSE_POINT = 1, // a press or a release: the point counter moves on after it
    MOUSE_MOVE = 2,
    MOUSE_DBLCLICK = 3,
    MOUSE_INIT = 4,
    MOUSE_UNINIT = 5,
    MOUSE_FREEMOVE = 6, // moving before the first press
};

// Keys held with a mouse message.
enum : int { MOUSE_CTRL = 2 };

// Answers of a creation procedure.
enum : int {
    CREATE_STOP = 0,     // the object is complete
    CREATE_CONTINUE = 1, // more points to come
    CREATE_ABORT = -1,   // the object is to go
};

class CreateMouseCallBack {
public:
    virtual ~CreateMouseCallBack() = default;
    // One mouse event at screen point m with the keys of flags; mat is the node's transform
    // relative to the construction plane.
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, Matrix3& mat) = 0;
    // The command mode the creation runs in: the host's own by default.
    virtual int override(int mode) { return mode; }
    // After CREATE_STOP the next press starts another object of the class.
    virtual BOOL StartNewCreation() { return TRUE; }
    // Whether the host's orthogonal mouse mode may constrain the points.
    virtual BOOL TolerateOrthoMode() { return FALSE; }
};
