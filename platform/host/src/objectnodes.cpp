// Nodes the host makes for objects and deletes again, the record of views drawn again, and the
// host's target object.
#include "host/interface.h"
#include "host/node.h"
#include "host/targetobj.h"
#include "nodes_internal.h"
#include "host/testing/views.h"

namespace {

std::vector<ViewRedraw>& Redraws() {
    static std::vector<ViewRedraw> redraws;
    return redraws;
}

// What a target node shows: nothing of its own; it marks a point.
class TargetObject : public Object {
public:
    void GetClassName(TSTR& s) override { s = "Target"; }
    Class_ID ClassID() override { return TARGET_CLASS_ID; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    const char* GetObjectName() override { return "Target"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        // The class has no fields of its own, so a new object and BaseClone() make up the whole
        // copy.
        auto* copy = new TargetObject;
        BaseClone(this, copy, remap);
        return copy;
    }
};

class TargetClassDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new TargetObject; }
    const char* ClassName() override { return "Target"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return TARGET_CLASS_ID; }
    const char* Category() override { return ""; }
};

TargetClassDesc targetDesc;
// Initialising this constant is what registers the class. It has to stand below targetDesc, as
// objects in one source file are initialised in the order of their definitions.
const bool targetRegistered = GetCOREInterface()->GetDllDir().ClassDir().AddClass(&targetDesc);

} // namespace

INode* Interface::CreateObjectNode(Object* obj) {
    if (!obj) return nullptr;
    auto* node = new INode("");
    // The node hangs under the root and has its object before its creation is put on hold, so an
    // undo takes out a finished node.
    INode::Root()->AttachChild(node);
    node->SetObjectRef(obj);
    HoldNodeCreation(node);
    return node;
}

// Null and the root are ignored, and then no redraw is recorded either.
void Interface::DeleteNode(INode* node, BOOL redraw) {
    if (!node || node->IsRootNode()) return;
    node->DeleteMe();
    if (redraw) RedrawViews(GetTime());
}

void Interface::RedrawViews(TimeValue t, DWORD vpFlags, ReferenceTarget*) {
    // Nothing is drawn here: the time and flags are appended to a list, and the reference target
    // is ignored.
    Redraws().push_back({t, vpFlags});
}

// This is the live list and not a copy, so it grows with later redraws and is emptied by
// ClearViewRedraws().
const std::vector<ViewRedraw>& ViewRedraws() { return Redraws(); }

void ClearViewRedraws() { Redraws().clear(); }
