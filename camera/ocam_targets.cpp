// The camera and its target: the camera's first node, its target distance, SetTDist, the dolly
// zoom of preserve view, and the target nodes that a change of the camera type makes or removes.
#include <algorithm>
#include <cmath>
#include <string>
#include "fov_math.h"
#include "host/hold.h"
#include "host/interface.h"
#include "host/node.h"
#include "light_targets.h"
#include "ocam.h"
#include "ocam_accessor.h"
#include "resource.h"
#include "support/module.h"

namespace {

// Preserve view keeps tan(FOV / 2) x distance; it has nothing to keep from half a turn on, nor at
// a distance that is not positive.
bool CanPreserve(float fov, float from, float to) { return fov < kPi && from > 0.0f && to > 0.0f; }

// The FOV that frames at distance to what fov framed at distance from.
float PreservedFov(float fov, float from, float to) {
    // Divides by the new distance, so callers check CanPreserve first. For example, 90 degrees at
    // distance 100 has a half-angle tangent of 1; at 200 that becomes 0.5, which gives about 53.1
    // degrees.
    return 2.0f * std::atan(std::tan(fov * 0.5f) * from / to);
}

float TargetDistanceParam(IParamBlock2* pb, TimeValue t) {
    Interval valid = FOREVER;
    float d = 0.0f;
    pb->GetValue(cam_target_distance_internal, t, d, valid);
    return d;
}

} // namespace

// Searches each direct dependent and, when it is not a node, its own dependents. A node behind one
// intermediate object is found, one behind two is not, so callers must handle nullptr.
INode* OCam::FirstNode() {
    for (int i = 0; i < NumDependents(); ++i) {
        ReferenceMaker* dependent = GetDependent(i);
        if (auto* node = dynamic_cast<INode*>(dependent)) return node;
        auto* target = dynamic_cast<ReferenceTarget*>(dependent);
        for (int k = 0; target && k < target->NumDependents(); ++k)
            if (auto* node = dynamic_cast<INode*>(target->GetDependent(k))) return node;
    }
    return nullptr;
}

// SetType gives a target node to types other than ocam_free, yet only ocam_target takes its
// distance from that node; the others read the block's parameter.
bool OCam::MeasuresTarget() { return Type() == ocam_target; }

// PreTranslate works in the node's own axes. The camera looks down its negative Z, so a positive
// distance backs it away from what it sees.
void OCam::MoveAlongZ(INode* node, TimeValue t, float distance) {
    Matrix3 tm = node->GetNodeTM(t);
    tm.PreTranslate(Point3(0.0f, 0.0f, distance));
    node->SetNodeTM(t, tm);
}

void OCam::UpdateTargDistance(TimeValue t, INode*) {
    if (!MeasuresTarget()) {
        targDist = std::max(TargetDistanceParam(pblock, t), 0.001f);
        return;
    }
    INode* node = FirstNode();
    Point3 target;
    targDist =
        node && GetTargetPos(t, node, target) ? TargetDistanceAlongZ(node->GetNodeTM(t), target) : 0.0f;
}

// With a target to measure, a node moves and the distance parameter stays untouched: the camera
// when preserve view can hold the framing, otherwise the target. Without one, the parameter stores
// the distance.
void OCam::SetTDist(TimeValue t, float d) {
    // The FOV and distance written below keep their couplings themselves.
    CameraBlockWrites writes;
    targDist = d;
    Interval valid = FOREVER;
    const float fov = GetFOV(t, valid);
    const bool preserve = pblock->GetInt(cam_preserve_view, t) != 0;
    INode* node = FirstNode();
    Point3 target;
    if (MeasuresTarget() && node && GetTargetPos(t, node, target)) {
        Matrix3 tm = node->GetNodeTM(t);
        float current = TargetDistanceAlongZ(tm, target);
        if (preserve && CanPreserve(fov, current, d)) {
            StoreCameraFov(this, t, PreservedFov(fov, current, d));
            MoveAlongZ(node, t, d - current);
        } else if (INode* targetNode = node->GetTarget()) {
            Matrix3 ttm = targetNode->GetNodeTM(t);
            // Row 2 is the camera's Z axis in world space. Going from 100 to 150 shifts the target
            // by -50 along it, 50 farther ahead.
            ttm.Translate(tm.GetRow(2) * (current - d));
            targetNode->SetNodeTM(t, ttm);
        }
        return;
    }
    if (preserve) {
        // targDist already holds the new distance, so the old one must come from the parameter
        // before the SetValue below replaces it.
        float current = TargetDistanceParam(pblock, t);
        if (CanPreserve(fov, current, d)) {
            StoreCameraFov(this, t, PreservedFov(fov, current, d));
            if (node) MoveAlongZ(node, t, d - current);
        }
    }
    pblock->SetValue(cam_target_distance_internal, t, d);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void OCam::PreserveViewOnFov(TimeValue t, float oldFov, float newFov) {
    if (newFov < kMinFov || oldFov >= kPi || newFov >= kPi) return;
    Interval valid = FOREVER;
    const float current = GetTDist(t, valid);
    if (current <= 0.0f) return;
    const float kept = current * std::tan(oldFov * 0.5f) / std::tan(newFov * 0.5f);
    if (kept == current || !(kept > 0.0f)) return;
    if (INode* node = FirstNode()) MoveAlongZ(node, t, kept - current);
    if (MeasuresTarget()) return;
    CameraBlockWrites writes;
    targDist = kept;
    pblock->SetValue(cam_target_distance_internal, t, kept);
}

void OCam::SetType(int type) {
    if (type == Type()) return;
    Interface* ip = GetCOREInterface();
    const TimeValue t = ip->GetTime();
    // With preserve view off, the SetTDist below stores the distance without moving the camera or
    // changing its FOV.
    if (pblock->GetInt(cam_preserve_view, t)) pblock->SetValue(cam_preserve_view, t, FALSE);
    if (!FirstNode()) return;
    // The distance has to be measured under the old type, while the target still exists. The local
    // copy then serves each node in the loop.
    UpdateTargDistance(t, nullptr);
    const float distance = targDist;
    const char* suffix = GetString(IDS_TARGET_SUFFIX);
    const std::string targetSuffix = suffix ? suffix : "";

    theHold.Begin();
    pblock->SetValue(cam_type, t, type);
    for (int i = 0; i < NumDependents(); ++i) {
        auto* node = dynamic_cast<INode*>(GetDependent(i));
        if (!node) continue;
        if (type == ocam_free) {
            RemoveTargetNode(node, t);
            // cam_type is already ocam_free here, so this writes the measured distance into the
            // parameter.
            SetTDist(t, distance);
        } else if (!node->GetTarget()) {
            // Between the two target types the target stays.
            Matrix3 tm = node->GetNodeTM(t);
            tm.PreTranslate(Point3(0.0f, 0.0f, -distance));
            AddTargetNode(node, tm, t, targetSuffix.c_str());
        }
    }
    const char* name = GetString(IDS_TYPE_CHANGE);
    theHold.Accept(name ? name : "");
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_OCAM_TYPE_CHANGED);
    ip->RedrawViews(t);
}
