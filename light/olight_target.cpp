// The light's targets: the distance to a node's target, and the target nodes made and removed
// when target_on changes.
#include "block_read.h"
#include "light_targets.h"
#include "macro_off.h"
#include "olight.h"
#include "owner_node.h"
#include "resource.h"
#include "support/module.h"

namespace {

// Nodes that show the light: each dependent's node, or nullptr for a dependent that leads to none.
INode* NodeOfDependent(ReferenceTarget* light, int i) {
    INode* node = nullptr;
    FindNodeOf(light->GetDependent(i), node);
    return node;
}

} // namespace

float OLight::GetTargetDist(INode* node, TimeValue t, Interval& valid) {
    // Asking for a distance records nothing, whatever the reads below touch.
    MacroRecorderOff quiet;
    IParamBlock2* base = Block(blk_base);
    if (!GetTargetOn(t, valid)) return ReadBlockValue<float>(base, bp_target_distance, t, valid);
    if (!node) FindOwnerNode(this, node);
    if (!node) return 0.0f;
    Point3 target;
    if (!GetTargetPos(t, node, target)) return ReadBlockValue<float>(base, bp_target_distance, t, valid);
    return TargetDistanceAlongZ(node->GetObjectTM(t, &valid), target);
}

void OLight::SetTargetMode(int on, TimeValue t) {
    on = on ? 1 : 0;
    if (on == targetState) return;
    INode* owner = nullptr;
    // Without a node there is nothing to aim; the state stays, so a later write tries again.
    if (!FindOwnerNode(this, owner) || !owner) return;
    Interval valid = FOREVER;
    float d = GetTargetDist(owner, t, valid);
    Interface* ip = GetCOREInterface();

    for (int i = 0; i < NumDependents(); ++i) {
        INode* node = NodeOfDependent(this, i);
        if (!node) continue;
        if (!on) {
            RemoveTargetNode(node, 0);
            SetTargetDistance(d, t);
            continue;
        }
        if (node->GetTarget()) continue;
        Matrix3 tm = node->GetNodeTM(t);
        tm.PreTranslate(Point3(0.0f, 0.0f, -d));
        AddTargetNode(node, tm, 0, GetString(IDS_TARGET_SUFFIX));
    }

    targetState = on;
    NotifyDependents(FOREVER, PART_OBJECT_DISPLAY, REFMSG_CHANGE, NOTIFY_ALL, true);
    NotifyDependents(FOREVER, PART_OBJECT_DISPLAY, REFMSG_LIGHT_SHAPE_CHANGED, NOTIFY_ALL, true);
    ip->RedrawViews(ip->GetTime(), REDRAW_NORMAL);
}

void OLight::TargetStateFromParams() {
    Interval valid = FOREVER;
    targetState = GetTargetOn(0, valid) ? 1 : 0;
}
