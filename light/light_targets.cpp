// The target position of a node, and target nodes made and removed.
#include "light_targets.h"

#include "host/interface.h"
#include "host/targetobj.h"
#include "host/tmcontrol.h"

BOOL GetTargetPos(TimeValue t, INode* node, Point3& out) {
    if (!node) return FALSE;
    Matrix3 tm;
    // The node's own answer is all there is: a node with a target transform but no target node
    // still has a position.
    if (!node->GetTargetTM(t, tm)) return FALSE;
    out = tm.GetTrans();
    return TRUE;
}

float TargetDistanceAlongZ(const Matrix3& tm, const Point3& target) {
    float len = Length(tm.GetRow(2));
    return len == 0.0f ? 0.0f : Length(tm.GetTrans() - target) / len;
}

INode* AddTargetNode(INode* node, const Matrix3& targetTM, TimeValue placeAt, const char* suffix) {
    Interface* ip = GetCOREInterface();
    auto* object = static_cast<Object*>(ip->CreateInstance(GEOMOBJECT_CLASS_ID, TARGET_CLASS_ID));
    INode* targetNode = ip->CreateObjectNode(object);
    if (!targetNode) return nullptr;
    TSTR name = node->GetName();
    if (suffix) name += suffix;
    targetNode->SetName(name.data());
    targetNode->SetNodeTM(placeAt, targetTM);
    LookatControl* lookat = CreateLookatControl();
    lookat->SetTarget(targetNode);
    lookat->Copy(node->GetTMController());
    node->SetTMController(lookat);
    targetNode->SetIsTarget(TRUE);
    return targetNode;
}

void RemoveTargetNode(INode* node, TimeValue t) {
    INode* target = node->GetTarget();
    Matrix3 tm = node->GetNodeTM(t);
    if (target) GetCOREInterface()->DeleteNode(target, TRUE);
    Control* free = NewDefaultMatrix3Controller();
    free->Copy(node->GetTMController());
    node->SetTMController(free);
    node->SetNodeTM(t, tm);
}
