// INode: a node of the scene tree, with a name, a unique handle, a transform, a material and the
// object it shows (the node is a dependent of its object, so an object finds its nodes among its
// dependents). Nodes belong to the scene: the user makes and selects them (host/testing/scene.h)
// and DeleteMe removes them; losing their last dependent does not delete them.
#pragma once

#include <vector>
#include "host/matrix3.h"
#include "host/object.h"
#include "host/ref.h"

class Control;
class Mtl;
class Object;

constexpr SClass_ID BASENODE_CLASS_ID = 0x1;

class HOSTAPI INode : public ReferenceTarget {
public:
    ~INode() override;

    Class_ID ClassID() override { return Class_ID(0x1, 0); }
    SClass_ID SuperClassID() override { return BASENODE_CLASS_ID; }
    void GetClassName(TSTR& s) override { s = "Node"; }
    // Nodes stay in the scene until they are deleted themselves.
    RefResult AutoDelete() override { return REF_FAIL; }

    const char* GetName() const { return name_; }
    void SetName(const char* name) { name_ = name; }
    // Unique for the process; never reused after the node is gone.
    ULONG GetHandle() const { return handle_; }
    bool IsRootNode() const { return parent_ == nullptr && isRoot_; }

    // The node's transform (node space to world space); valid is narrowed to FOREVER's
    // intersection, as the transform is not animated.
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr);
    // Object space to world space: the object offset, then the node transform.
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr);

    INode* GetParentNode() { return parent_; }
    int NumberOfChildren() const { return int(children_.size()); }
    INode* GetChildNode(int i) { return i >= 0 && i < NumberOfChildren() ? children_[size_t(i)] : nullptr; }

    // A frozen node is drawn in the host's frozen colour and cannot be picked.
    BOOL IsFrozen() const { return frozen_ ? TRUE : FALSE; }
    // Whether the node takes part in renders; on for a new node.
    BOOL Renderable() const { return renderable_ ? TRUE : FALSE; }
    void SetRenderable(BOOL on) { renderable_ = on != FALSE; }
    // A pick of the node's object hit the line to its target: the node and its target count as
    // picked together. The host clears it before each pick.
    void SetTargetNodePair(int on) { targetNodePair_ = on != 0; }
    int GetTargetNodePair() const { return targetNodePair_ ? 1 : 0; }

    Mtl* GetMtl();
    void SetMtl(Mtl* mtl);
    // The object the node shows, or nullptr.
    Object* GetObjectRef();
    void SetObjectRef(Object* object);
    // Nonzero while the user has the node selected.
    int Selected() const { return selected_ ? 1 : 0; }
    // The node's object as the scene shows it at t: the object's own evaluation, or no object.
    ObjectState EvalWorldState(TimeValue t);

    // Sets the node transform at t through the node's transform controller.
    void SetNodeTM(TimeValue t, const Matrix3& tm);
    // The transform controller (host/tmcontrol.h); every node but the root has one from the
    // start, and the node transform is its value.
    Control* GetTMController();
    // Puts control in place of the node's transform controller (the old one goes once nothing
    // else keeps it); FALSE, changing nothing, for none or a controller of another kind.
    BOOL SetTMController(Control* control);
    // The node a look-at controller aims this node at; nullptr when there is none.
    INode* GetTarget();
    // The target node's transform at t into tm; FALSE, tm untouched, without a target node.
    BOOL GetTargetTM(TimeValue t, Matrix3& tm);
    // Marks the node as the target of another (a node that shows a target object).
    void SetIsTarget(BOOL on) { isTarget_ = on != FALSE; }
    BOOL IsTarget() const { return isTarget_ ? TRUE : FALSE; }

    // Reference 0 is the material, 1 the object, 2 the transform controller.
    int NumRefs() override { return 3; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

private:
    friend class Interface;
    friend class NodeTesting;
    friend class NodeCreateRestore;
    friend HOSTAPI INode* CreateSceneNode(const char* name);
    // The user's edits: the object offset and the place in the tree (child moves under this
    // node from wherever it was).
    void SetObjectOffset(const Matrix3& offset) { offset_ = offset; }
    void SetSelected(bool on) { selected_ = on; }
    void AttachChild(INode* child);
    explicit INode(const char* name);
    struct RootTag {};
    explicit INode(RootTag);
    // The scene's root; made once, never deleted.
    static INode* Root();
    void Unparent();

    TSTR name_;
    ULONG handle_;
    bool isRoot_ = false;
    bool frozen_ = false;
    bool renderable_ = true;
    bool targetNodePair_ = false;
    INode* parent_ = nullptr;
    std::vector<INode*> children_;
    Matrix3 tm_;
    Matrix3 offset_;
    ReferenceTarget* mtl_ = nullptr;
    ReferenceTarget* object_ = nullptr;
    bool selected_ = false;
    ReferenceTarget* tmControl_ = nullptr;
    bool isTarget_ = false;
};
