// Placing a free camera with the mouse: a press puts the camera down, a drag moves it, the
// release completes it.
#include "ocam_create.h"

#include <cmath>
#include "host/hold.h"
#include "host/interface.h"
#include "host/macrorec.h"
#include "host/node.h"
#include "host/objparam.h"
#include "host/viewexp.h"
#include "light_targets.h"
#include "ocam.h"
#include "resource.h"
#include "support/module.h"

namespace {
OCamCreateCallBack theCreateCallBack;
} // namespace

CreateMouseCallBack* OCam::GetCreateMouseCallBack() {
    theCreateCallBack.camera = this;
    return &theCreateCallBack;
}

int OCamCreateCallBack::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat) {
    if (camera) camera->Enable(1);
    switch (msg) {
    case MOUSE_ABORT:
        return CREATE_ABORT;
    case MOUSE_FREEMOVE:
        if (vpt) {
            IPoint2 out;
            vpt->SnapPreview(m, out, nullptr, 0);
        }
        return CREATE_CONTINUE;
    case MOUSE_POINT:
    case MOUSE_MOVE: {
        if (!vpt) return CREATE_CONTINUE;
        IPoint2 out;
        mat.SetTrans(vpt->SnapPoint(m, out, nullptr, 0));
        return msg == MOUSE_POINT && point >= 1 ? CREATE_STOP : CREATE_CONTINUE;
    }
    default:
        return CREATE_CONTINUE;
    }
}

// ---- target cameras ----

namespace {

// The target starts this far down the camera's view, and a click leaves it there.
constexpr float kClickTargetDistance = 160.0f;
// Clicks no more than this many pixels apart are one click.
constexpr int kClickPixels = 1;
enum : int { kCameraNodeRef = 0, kTargetNodeRef = 1 };
// The mode takes points until its procedure ends the sequence.
constexpr int kUnlimitedPoints = 1000000;

OCamCreateMode theCreateMode;

Point3 SnapAt(ViewExp* vpt, IPoint2 m) {
    IPoint2 out;
    return vpt->SnapPoint(m, out, nullptr, 0);
}

} // namespace

OCamCreateMode* TheOCamCreateMode() { return &theCreateMode; }

MouseCallBack* OCamCreateMode::MouseProc(int* numPoints) {
    if (numPoints) *numPoints = kUnlimitedPoints;
    return &manager;
}

void OCamCreationManager::Begin(IObjParam* ipIn, ClassDesc* cdIn) {
    ip = ipIn;
    cd = cdIn;
    Forget();
}

void OCamCreationManager::End() {
    if (holding) AbortCreation();
    Forget();
    ip = nullptr;
    cd = nullptr;
}

RefTargetHandle OCamCreationManager::GetReference(int i) {
    return i == kCameraNodeRef ? cameraNode : i == kTargetNodeRef ? targetNode : nullptr;
}

void OCamCreationManager::SetReference(int i, RefTargetHandle target) {
    if (i == kCameraNodeRef) cameraNode = static_cast<INode*>(target);
    if (i == kTargetNodeRef) targetNode = static_cast<INode*>(target);
    if (!cameraNode) camera = nullptr;
}

RefResult OCamCreationManager::NotifyRefChanged(Interval, RefTargetHandle target, PartID&,
                                                RefMessage message) {
    if (message != REFMSG_TARGET_DELETED) return REF_SUCCEED;
    // The reference itself goes with the deletion; what is left to do waits for the next event.
    if (target == cameraNode) camera = nullptr;
    return REF_SUCCEED;
}

void OCamCreationManager::Forget() {
    DeleteAllRefsFromMe();
    cameraNode = targetNode = nullptr;
    camera = nullptr;
}

int OCamCreationManager::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m) {
    if (!ip || !cd || !vpt) return FALSE;
    // The camera went while it was being made (an undo, a delete): this creation is over, and the
    // next press starts a fresh one.
    if (holding && !cameraNode) {
        AbortCreation();
        return FALSE;
    }
    switch (msg) {
    case MOUSE_ABORT:
        AbortCreation();
        return FALSE;
    case MOUSE_FREEMOVE: {
        IPoint2 out;
        vpt->SnapPreview(m, out, nullptr, 0);
        return TRUE;
    }
    case MOUSE_POINT:
        if (point == 0) {
            pressed = m;
            Place(vpt, m);
            return TRUE;
        }
        if (targetNode) {
            Matrix3 tm = TransMatrix(SnapAt(vpt, m));
            ip->SetNodeTMRelConstPlane(targetNode, tm);
        }
        Complete(m);
        return FALSE;
    case MOUSE_MOVE:
        if (point >= 1 && targetNode) {
            Matrix3 tm = TransMatrix(SnapAt(vpt, m));
            ip->SetNodeTMRelConstPlane(targetNode, tm);
            ip->RedrawViews(ip->GetTime());
        }
        return TRUE;
    default:
        return TRUE;
    }
}

void OCamCreationManager::Place(ViewExp* vpt, IPoint2 m) {
    Forget();
    const TimeValue t = ip->GetTime();
    theHold.Begin();
    ip->GetMacroRecorder()->BeginCreate(cd);
    holding = true;
    camera = static_cast<OCam*>(static_cast<Animatable*>(cd->Create(FALSE)));
    INode* node = ip->CreateObjectNode(camera);
    TSTR name;
    camera->InitNodeName(name);
    node->SetName(name.data());
    const char* suffix = GetString(IDS_TARGET_SUFFIX);
    INode* target = AddTargetNode(node, Matrix3(), t, suffix ? suffix : "");
    ReplaceReference(kCameraNodeRef, node);
    ReplaceReference(kTargetNodeRef, target);
    camera = static_cast<OCam*>(node->GetObjectRef());

    const Point3 p = SnapAt(vpt, m);
    Matrix3 tm = TransMatrix(p);
    ip->SetNodeTMRelConstPlane(node, tm);
    if (target) {
        Matrix3 ttm = TransMatrix(p + Point3(0.0f, 0.0f, -kClickTargetDistance));
        ip->SetNodeTMRelConstPlane(target, ttm);
    }
    camera->Enable(1);
    ip->SelectNode(node);
    ip->RedrawViews(t);
}

void OCamCreationManager::Complete(IPoint2 m) {
    const TimeValue t = ip->GetTime();
    const float dx = float(m.x - pressed.x), dy = float(m.y - pressed.y);
    if (camera && std::sqrt(dx * dx + dy * dy) <= float(kClickPixels)) {
        // A click: a free camera looking down at the distance the target had.
        if (targetNode) {
            Matrix3 tm = cameraNode->GetNodeTM(t);
            Matrix3 ttm = TransMatrix(tm.GetTrans() + Point3(0.0f, 0.0f, -kClickTargetDistance));
            targetNode->SetNodeTM(t, ttm);
        }
        camera->SetType(ocam_free);
        camera->SetTDist(t, kClickTargetDistance);
    }
    holding = false;
    const char* name = GetString(IDS_CREATE_OCAM);
    theHold.Accept(name ? name : "");
    ip->GetMacroRecorder()->EndCreate(cameraNode);
    Forget();
    ip->RedrawViews(t);
}

void OCamCreationManager::AbortCreation() {
    if (!holding) {
        Forget();
        return;
    }
    holding = false;
    ip->GetMacroRecorder()->Cancel();
    // The cancelled hold takes the nodes it made (and their objects) away; what is still here
    // goes now.
    INode* node = cameraNode;
    INode* target = targetNode;
    Forget();
    ULONG nodeHandle = node ? node->GetHandle() : 0, targetHandle = target ? target->GetHandle() : 0;
    theHold.Cancel();
    for (ULONG h : {targetHandle, nodeHandle})
        if (INode* left = h ? ip->GetINodeByHandle(h) : nullptr) ip->DeleteNode(left, FALSE);
    ip->RedrawViews(ip->GetTime());
}

// ---- the descriptor's creation ----

int OCamClassDesc::BeginCreate(Interface* i) {
    auto* ip = static_cast<IObjParam*>(i);
    theCreateMode.manager.Begin(ip, this);
    ip->PushCommandMode(&theCreateMode);
    return TRUE;
}

int OCamClassDesc::EndCreate(Interface* i) {
    theCreateMode.manager.End();
    i->DeleteMode(&theCreateMode);
    return TRUE;
}
