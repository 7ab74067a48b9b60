// Pick modes: a plug-in asks the host to let the user click a node in a viewport. While the mode
// is active (Interface::SetPickMode until ClearPickMode, or until Pick or RightClick ends it) the
// host offers every node under the cursor to the mode's filter, and hands a click on a node the
// filter accepts to Pick, with that node as the view's closest hit (ViewExp::GetClosestHit).
#pragma once

#include <windows.h>

class IObjParam;
class INode;
class ViewExp;

// Which nodes a pick mode may pick.
class PickNodeCallback {
public:
    virtual ~PickNodeCallback() = default;
    virtual BOOL Filter(INode* node) = 0;
};

class PickModeCallback {
public:
    virtual ~PickModeCallback() = default;
    // A click on a node the filter accepts; TRUE ends the mode.
    virtual BOOL Pick(IObjParam* ip, ViewExp* vpt) = 0;
    // The mode begins and ends (SetPickMode, ClearPickMode, another mode, or an end by Pick or
    // RightClick).
    virtual void EnterMode(IObjParam* /*ip*/) {}
    virtual void ExitMode(IObjParam* /*ip*/) {}
    // None: every node can be picked.
    virtual PickNodeCallback* GetFilter() { return nullptr; }
    // A right click in a viewport; TRUE ends the mode.
    virtual BOOL RightClick(IObjParam* /*ip*/, ViewExp* /*vpt*/) { return FALSE; }
};
