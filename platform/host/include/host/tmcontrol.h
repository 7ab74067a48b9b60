// Transform controllers: what a node's transform is at each time. GetValue and SetValue point at
// a Matrix3 (node space to world space); Copy takes over another transform controller's value at
// time 0. Every node has one (INode::GetTMController).
#pragma once

#include "host/control.h"

class INode;

constexpr SClass_ID CTRL_MATRIX3_CLASS_ID = 0x9008;

// The node transform as the user sets it: one matrix for all times.
HOSTAPI Control* NewDefaultMatrix3Controller();

// Aims a node at a target node: the position comes from the controller's own matrix, and the
// node's -Z axis points at the target's position with its X axis level (in the world's XY
// plane); its axes keep the lengths of the own matrix's (the node's scale). Without a target, or
// with the target at the node's position, the own matrix is the transform. A target that is
// deleted leaves the controller without one.
class HOSTAPI LookatControl : public Control {
public:
    ~LookatControl() override;
    virtual void SetTarget(INode* target) = 0;
    virtual INode* GetTarget() = 0;
};

HOSTAPI LookatControl* CreateLookatControl();
