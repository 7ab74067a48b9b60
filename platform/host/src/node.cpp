// Scene nodes and the node tree of the core interface.
#include "host/node.h"

#include <algorithm>
#include <cstring>
#include <map>
#include "host/hold.h"
#include "host/interface.h"
#include "host/mtl.h"
#include "host/object.h"
#include "host/tmcontrol.h"
#include "nodes_internal.h"

namespace {

// Live nodes by handle; handles are never reused.
std::map<ULONG, INode*>& Registry() {
    // Built on first use, so a node made during static initialisation of another source file
    // already finds the map.
    static std::map<ULONG, INode*> nodes;
    return nodes;
}

// NextNodeHandle() reads this without advancing it, which makes the value a mark: a node made
// later gets this handle or a higher one.
ULONG g_nextHandle = 1;

ULONG NextHandle() { return g_nextHandle++; }

// Depth first, a node before its children and the children in list order, so of several nodes with
// the same name the first met wins. The comparison is case-sensitive, and the root is left out by
// name though its children are searched.
INode* FindByName(INode* node, const char* name) {
    if (!node->IsRootNode() && strcmp(node->GetName(), name) == 0) return node;
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        if (INode* found = FindByName(node->GetChildNode(i), name)) return found;
    return nullptr;
}

} // namespace

// A node from this constructor starts with a default controller in reference slot 2, so
// GetNodeTM() and SetNodeTM() go through that controller and not through tm_.
INode::INode(const char* name) : name_(name), handle_(NextHandle()) {
    Registry()[handle_] = this;
    ReplaceReference(2, NewDefaultMatrix3Controller());
}

// The root gets no controller here, so its transform is the plain tm_ until one is set.
INode::INode(RootTag) : name_("Scene Root"), handle_(NextHandle()), isRoot_(true) {
    Registry()[handle_] = this;
}

// AttachChild() takes the child out of this node's list through Unparent(); that shrinks children_
// and ends the loop.
INode::~INode() {
    Registry().erase(handle_);
    // Children of a deleted node move up to the root rather than lose their parent.
    while (!children_.empty())
        Root()->AttachChild(children_.back());
    Unparent();
}

// The root takes a handle from the same counter when it is first asked for, so the first call
// decides which number it gets.
INode* INode::Root() {
    static INode* root = new INode(RootTag{});
    return root;
}

// The interval behind valid is narrowed, not set, so the caller has to start it off, for example
// with FOREVER. The parent's transform is not multiplied in here.
Matrix3 INode::GetNodeTM(TimeValue t, Interval* valid) {
    auto* control = static_cast<Control*>(tmControl_);
    if (!control) {
        if (valid) *valid &= FOREVER;
        return tm_;
    }
    Matrix3 tm;
    Interval iv = FOREVER;
    control->GetValue(t, &tm, iv);
    if (valid) *valid &= iv;
    return tm;
}

void INode::SetNodeTM(TimeValue t, const Matrix3& tm) {
    if (auto* control = static_cast<Control*>(tmControl_)) {
        Matrix3 value = tm;
        control->SetValue(t, &value);
    } else {
        tm_ = tm;
    }
}

Control* INode::GetTMController() { return static_cast<Control*>(tmControl_); }

// Null is refused, so this call cannot take the controller away; a controller of another
// superclass is refused as well.
BOOL INode::SetTMController(Control* control) {
    if (!control || control->SuperClassID() != CTRL_MATRIX3_CLASS_ID) return FALSE;
    return ReplaceReference(2, control) == REF_SUCCEED;
}

// A dynamic_cast of null gives null, so a node without a controller needs no test of its own.
INode* INode::GetTarget() {
    auto* lookat = dynamic_cast<LookatControl*>(static_cast<Control*>(tmControl_));
    return lookat ? lookat->GetTarget() : nullptr;
}

// On FALSE tm is left as the caller had it.
BOOL INode::GetTargetTM(TimeValue t, Matrix3& tm) {
    INode* target = GetTarget();
    if (!target) return FALSE;
    tm = target->GetNodeTM(t);
    return TRUE;
}

// The left factor applies first: the object offset, then the node's transform. The offset has no
// time of its own, so the node alone narrows valid.
Matrix3 INode::GetObjectTM(TimeValue t, Interval* valid) { return offset_ * GetNodeTM(t, valid); }

void INode::Unparent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

// Refused calls return silently and leave the tree as it was. With A the parent of B,
// B->AttachChild(A) walks up from B, meets A and stops.
void INode::AttachChild(INode* child) {
    if (!child || child == this || child->isRoot_) return;
    // A node never becomes its own ancestor.
    for (INode* p = this; p; p = p->parent_)
        if (p == child) return;
    // Leaving the old list first keeps a node in one children_ list at a time. A child attached
    // again to the same parent moves to the end.
    child->Unparent();
    child->parent_ = this;
    children_.push_back(child);
}

Mtl* INode::GetMtl() { return static_cast<Mtl*>(mtl_); }

void INode::SetMtl(Mtl* mtl) { ReplaceReference(0, mtl); }

Object* INode::GetObjectRef() { return static_cast<Object*>(object_); }

void INode::SetObjectRef(Object* object) { ReplaceReference(1, object); }

// The slot numbers 0, 1 and 2 are shared with SetReference() and with the ReplaceReference() calls
// above; change them together.
RefTargetHandle INode::GetReference(int i) {
    return i == 0 ? mtl_ : i == 1 ? object_ : i == 2 ? tmControl_ : nullptr;
}

void INode::SetReference(int i, RefTargetHandle target) {
    if (i == 0)
        mtl_ = target;
    else if (i == 1)
        object_ = target;
    else if (i == 2)
        tmControl_ = target;
}

INode* Interface::GetRootNode() { return INode::Root(); }

INode* Interface::GetINodeByName(const char* name) {
    return name ? FindByName(INode::Root(), name) : nullptr;
}

// Null also for a node whose creation is undone at the moment, since NodeCreateRestore takes its
// handle out of the registry.
INode* Interface::GetINodeByHandle(ULONG handle) {
    auto it = Registry().find(handle);
    return it == Registry().end() ? nullptr : it->second;
}

INode* CreateSceneNode(const char* name) {
    auto* node = new INode(name);
    INode::Root()->AttachChild(node);
    return node;
}

ULONG NextNodeHandle() {
    GetCOREInterface()->GetRootNode(); // made once, never by a load that could then take it along
    return g_nextHandle;
}

void DeleteNodesFrom(ULONG first) {
    // The handles are gathered first because deleting a node changes the map under the iterator.
    // With first = 5 and nodes 3, 5, 6 and 8 the list is 5, 6, 8, and the deletions go 8, 6, 5.
    // Each handle is looked up again, as an earlier deletion may have taken that node along.
    std::vector<ULONG> made;
    for (auto it = Registry().lower_bound(first); it != Registry().end(); ++it)
        made.push_back(it->first);
    for (auto handle = made.rbegin(); handle != made.rend(); ++handle)
        if (auto it = Registry().find(*handle); it != Registry().end() && !it->second->IsRootNode())
            it->second->DeleteMe();
}

// The undo of a node's creation takes the node out of the scene (out of the tree and the handle
// lookup) and keeps it, with what it refers to, for a redo; a creation undone for good (the step
// dropped, or the hold cancelled) deletes it.
class NodeCreateRestore : public RestoreObj {
public:
    explicit NodeCreateRestore(INode* node) : node_(node), handle_(node->GetHandle()) {}
    ~NodeCreateRestore() override {
        // A node that is still in the scene belongs to the scene, so the record leaves it alone.
        if (!out_) return;
        Registry()[handle_] = node_;
        node_->DeleteMe();
    }
    void Restore(int) override {
        // If the handle no longer leads to this node, it was deleted in the meantime. The test
        // compares the pointer without following it.
        if (out_ || GetCOREInterface()->GetINodeByHandle(handle_) != node_) return;
        node_->Unparent();
        Registry().erase(handle_);
        out_ = true;
    }
    void Redo() override {
        if (!out_) return;
        Registry()[handle_] = node_;
        // A redo puts the node under the root, whatever parent it had before the undo.
        INode::Root()->AttachChild(node_);
        out_ = false;
    }
    TSTR Description() override { return TSTR("Create node"); }

private:
    INode* node_;
    ULONG handle_;
    bool out_ = false;
};

// With no hold open nothing is recorded, and the creation cannot be undone.
void HoldNodeCreation(INode* node) {
    if (node && theHold.Holding()) theHold.Put(new NodeCreateRestore(node));
}
