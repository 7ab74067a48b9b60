// Test control: mouse events in a viewport for the command mode on top, as the host hands them
// on: it counts the points of a sequence (a press is point 0, the release point 1, ...) and starts
// again at 0 once the procedure answers FALSE.
#pragma once

#include "host/cmdmode.h"
#include "host/createcb.h"
#include "host/interface.h"

class CommandModeDriver {
public:
    explicit CommandModeDriver(ViewExp* view) : view_(view) {}

    int Point(IPoint2 m, int flags = 0) {
        int result = Call(MOUSE_POINT, m, flags);
        point = result ? point + 1 : 0;
        return result;
    }
    int Move(IPoint2 m, int flags = 0) { return Call(MOUSE_MOVE, m, flags); }
    int FreeMove(IPoint2 m) { return Call(MOUSE_FREEMOVE, m, 0); }
    int Abort() {
        int result = Call(MOUSE_ABORT, IPoint2(0, 0), 0);
        point = 0;
        return result;
    }

    int point = 0;

private:
    int Call(int msg, IPoint2 m, int flags) {
        CommandMode* mode = GetCOREInterface()->GetCommandMode();
        int numPoints = 0;
        MouseCallBack* proc = mode ? mode->MouseProc(&numPoints) : nullptr;
        return proc ? proc->proc(view_, msg, point, flags, m) : FALSE;
    }
    ViewExp* view_;
};
