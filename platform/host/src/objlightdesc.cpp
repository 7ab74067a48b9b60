// The host's light descriptor: the light's transform from its node, and camera space.
#include "host/render.h"

#include "host/node.h"
#include "host/object.h"

ObjLightDesc::ObjLightDesc(INode* node) : inode(node) {}

ObjLightDesc::~ObjLightDesc() = default;

int ObjLightDesc::Update(TimeValue t, const RendContext&, RenderGlobalContext*, BOOL, BOOL) {
    // The object's transform, not the node's, so the object offset counts for the light as well.
    lightToWorld = inode ? inode->GetObjectTM(t) : Matrix3();
    // Without a node, or with an object that is not a light, ls stays as it was.
    if (auto* light = inode ? dynamic_cast<LightObject*>(inode->GetObjectRef()) : nullptr) {
        Interval valid = FOREVER;
        light->EvalLightState(t, valid, &ls);
    }
    return 1;
}

int ObjLightDesc::UpdateViewDepParams(const Matrix3& worldToCam) {
    // Builds on the lightToWorld that Update() stored, so Update() has to run first.
    lightToCam = lightToWorld * worldToCam;
    lightPos = lightToCam.GetTrans();
    return 1;
}
