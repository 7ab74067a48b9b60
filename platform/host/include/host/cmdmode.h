// Command modes: what the viewports do with the mouse. The host keeps a stack of them; the mode
// on top takes every mouse event of the viewports through its mouse procedure. A class that makes
// its objects its own way (ClassDesc::BeginCreate) pushes a creation mode of its own.
#pragma once

#include "host/hostapi.h"
#include "host/point.h"

class ViewExp;

// The class of a command mode: creating objects.
enum : int { CREATE_COMMAND = 9 };
// Ids of plug-in command modes.
enum : int { CID_USER = 0x10000 };
// The command panel's own rollup, which a mode may keep open while it runs.
enum : int { CMDPANEL_ROLLUP_ID = 1000000 };

// The mouse procedure of a command mode: one event at screen point m of the view (messages and
// points as for CreateMouseCallBack, host/createcb.h). FALSE ends the sequence of points, and the
// next press starts at point 0 again.
class MouseCallBack {
public:
    virtual ~MouseCallBack() = default;
    virtual int proc(ViewExp* vpt, int msg, int point, int flags, IPoint2 m) = 0;
};

class CommandMode {
public:
    virtual ~CommandMode() = default;
    virtual int Class() = 0;
    virtual int ID() = 0;
    // The procedure, and in numPoints the most points one sequence takes.
    virtual MouseCallBack* MouseProc(int* numPoints) = 0;
    // The id of the command-panel rollup that stays open while the mode runs; 0 for none.
    virtual int KeptRollup() { return 0; }
    virtual void EnterMode() {}
    virtual void ExitMode() {}
};
