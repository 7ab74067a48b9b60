// The host's object model: Animatable, and the reference graph of ReferenceMaker and
// ReferenceTarget. A maker holds numbered references to targets; a target knows its dependents,
// notifies them of changes, and is auto-deleted when its last dependent lets go of it.
#pragma once

#include <unordered_map>
#include <vector>
#include "host/classid.h"
#include "host/interval.h"
#include "host/strings.h"

class ISave;
class ILoad;
class IParamBlock2;
class AuxFileEnumerator;
class SchematicNode;
class SchematicViewManager;
class ReferenceMaker;
class ReferenceTarget;
class RemapDir;
typedef ReferenceTarget* RefTargetHandle;
typedef ReferenceMaker* RefMakerHandle;
typedef short BlockID;

typedef int RefResult;
enum : int { REF_FAIL = 0, REF_SUCCEED = 1, REF_DONTCARE = 2, REF_STOP = 3, REF_INVALID = 4 };

typedef unsigned int RefMessage;
constexpr RefMessage REFMSG_TARGET_DELETED = 0x20;
constexpr RefMessage REFMSG_CHANGE = 0x50;
constexpr RefMessage REFMSG_SUBANIM_STRUCTURE_CHANGED = 0x102;
constexpr RefMessage REFMSG_USER = 0x00010000;

typedef ULONG_PTR PartID;
constexpr PartID PART_ALL = 0x7fffffff;

// Flags that passes over the scene keep on each object; the work flags are free for any pass
// that must visit an object only once (a pass clears its flag everywhere first).
enum : DWORD { A_WORK1 = 0x1, A_WORK2 = 0x2 };

// Super-class masks for NotifyDependents: every mask at or above NOTIFY_MASK_ANY reaches every
// dependent; any other value reaches only dependents of that super class.
constexpr SClass_ID NOTIFY_ALL = 0xfffffff0;
constexpr SClass_ID NOTIFY_MASK_ANY = 0xffffff00;

class HOSTAPI Animatable {
public:
    Animatable();
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    virtual ~Animatable();

    virtual void GetClassName(TSTR& s) { s = "Animatable"; }
    virtual Class_ID ClassID() { return Class_ID(0, 0); }
    virtual SClass_ID SuperClassID() { return 0; }
    // Frees the object; the host calls it once nothing refers to the object any more.
    virtual void DeleteThis() { delete this; }
    // Interfaces by id; nullptr when the object has none of that id.
    virtual void* GetInterface(ULONG /*id*/) { return nullptr; }

    // Sub-animatables, as the host's track view shows them.
    virtual int NumSubs() { return 0; }
    virtual Animatable* SubAnim(int /*i*/) { return nullptr; }
    virtual TSTR SubAnimName(int /*i*/) { return TSTR(); }
    virtual bool IsRefMaker() { return false; }
    virtual bool IsRefTarget() { return false; }
    // The reference that sub-animatable subNum is, or -1 when it is none.
    virtual int SubNumToRefNum(int /*subNum*/) { return -1; }
    // Puts control in place of sub-animatable subAnim; FALSE when the object takes none there.
    virtual BOOL AssignController(Animatable* /*control*/, int /*subAnim*/) { return FALSE; }
    // Scales every length the object keeps by f; each object once per rescale pass (A_WORK1
    // marks the visited). By default the object passes f on to its sub-animatables.
    virtual void RescaleWorldUnits(float f);
    // Adds the object to a schematic view under owner (as its sub-animatable id) and answers its
    // node, or nullptr when the object shows none. By default the standard traversal.
    virtual SchematicNode* SvTraverseAnimGraph(SchematicViewManager* manager, Animatable* owner, int id,
                                               DWORD flags);
    // The standard traversal: a node for the object and, the first time it is met, the nodes of
    // its sub-animatables linked below it.
    SchematicNode* SvStdTraverseAnimGraph(SchematicViewManager* manager, Animatable* owner, int id,
                                          DWORD flags);

    void SetAFlag(DWORD mask) { aflag_ |= mask; }
    void ClearAFlag(DWORD mask) { aflag_ &= ~mask; }
    BOOL TestAFlag(DWORD mask) const { return (aflag_ & mask) != 0; }

    // Nonzero when the object is the kind of object that `id` names; 0 for every id by default.
    virtual int GetProperty(ULONG /*id*/) { return 0; }
    // A render is about to begin or has ended; objects that take part answer 1.
    virtual int RenderBegin(TimeValue /*t*/, ULONG /*flags*/ = 0) { return 0; }
    virtual int RenderEnd(TimeValue /*t*/) { return 0; }
    // The parameter blocks the object keeps; none by default. GetParamBlockByID answers the
    // first of GetParamBlock(0 .. NumParamBlocks() - 1) whose ID() equals id, else nullptr.
    virtual int NumParamBlocks() { return 0; }
    virtual IParamBlock2* GetParamBlock(int /*i*/) { return nullptr; }
    virtual IParamBlock2* GetParamBlockByID(BlockID id);
    // Reports the names of the files the object needs besides the scene (host/auxfiles.h); an
    // object that uses none reports nothing.
    virtual void EnumAuxFiles(AuxFileEnumerator& /*files*/, DWORD /*flags*/) {}

private:
    DWORD aflag_ = 0;
};

class HOSTAPI ReferenceMaker : public Animatable {
public:
    ReferenceMaker() = default;
    ~ReferenceMaker() override;

    bool IsRefMaker() override { return true; }

    virtual int NumRefs() { return 0; }
    virtual RefTargetHandle GetReference(int /*i*/) { return nullptr; }
    // Stores a reference; only the reference machinery calls it.
    virtual void SetReference(int /*i*/, RefTargetHandle /*target*/) {}
    virtual RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                                       RefMessage message) = 0;
    virtual IOResult Save(ISave* isave);
    virtual IOResult Load(ILoad* iload);
    // The index that the reference saved as iref has now, or -1 to drop it; the scene loader
    // asks before it reconnects each loaded reference.
    virtual int RemapRefOnLoad(int iref) { return iref; }

    // Points reference `which` at `target`, registering this maker as a dependent of it. The old
    // target loses this dependent and, with delOld, is auto-deleted when it has no dependents
    // left. Refuses an index out of range, a target that is being deleted and a reference that
    // would close a loop.
    RefResult ReplaceReference(int which, RefTargetHandle target, bool delOld = true);
    RefResult MakeRefByID(Interval refInterval, int which, RefTargetHandle target);
    RefResult DeleteReference(int which);
    RefResult DeleteAllRefsFromMe();
    // Drops every reference of this maker and, for a target, every reference to it.
    virtual RefResult DeleteAllRefs();
    // Deletes the object: dependents hear REFMSG_TARGET_DELETED and lose their references to it,
    // its own references are dropped (auto-deleting orphaned targets, each before the next
    // reference goes), then DeleteThis. Called while another deletion is under way (from a
    // notification or an AutoDelete), it marks the object and the deletion under way takes it
    // next, so that a long chain of objects goes without one nested call per link.
    void DeleteMe();
    // Index of the first reference that points at target, or -1.
    int FindRef(RefTargetHandle target);

private:
    friend class ReferenceTarget;
    friend struct RefLinks;
    // True when this maker is `other` or refers to it directly or through other targets.
    bool DependsOn(ReferenceMaker* other);
    void Unlink(RefTargetHandle target);
    // Mirror of the targets this maker refers to (one entry per reference), so that the links
    // stay consistent however the derived class stores its pointers.
    std::vector<ReferenceTarget*> linked_;
};

class HOSTAPI ReferenceTarget : public ReferenceMaker {
public:
    ReferenceTarget() = default;
    ~ReferenceTarget() override;

    bool IsRefTarget() override { return true; }

    // Sends `message` to the dependents that match `sclass`; with propagate, each dependent that
    // is itself a target and does not answer REF_STOP passes it on to its own dependents.
    RefResult NotifyDependents(Interval changeInt, PartID partID, RefMessage message,
                               SClass_ID sclass = NOTIFY_ALL, bool propagate = true,
                               RefTargetHandle hTarget = nullptr);

    // Copies the object for the host; references are cloned through remap.CloneRef so that a
    // target shared in the original is shared in the copy. nullptr when the class cannot clone.
    virtual RefTargetHandle Clone(RemapDir& remap);
    // Copies what the base classes own from `from` to `to`; every Clone calls it.
    virtual void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap);
    // Called when the last dependent lets go of this target; deletes it unless overridden.
    // REF_FAIL: the target refused and still lives.
    virtual RefResult AutoDelete();
    RefResult DeleteAllRefsToMe();
    RefResult DeleteAllRefs() override;

    int NumDependents() const { return int(dependents_.size()); }
    ReferenceMaker* GetDependent(int i) const { return dependents_[size_t(i)]; }

private:
    friend class ReferenceMaker;
    friend struct RefLinks;
    // AutoDelete once no dependent is left, unless the target is being deleted already.
    void MaybeAutoDelete();
    bool IsDeleting() const { return deleting_; }
    std::vector<ReferenceMaker*> dependents_; // one entry per reference held on this target
    bool deleting_ = false;
};

// Maps originals to their copies during one clone, so that shared targets are copied once.
class HOSTAPI RemapDir {
public:
    virtual ~RemapDir();
    virtual RefTargetHandle FindMapping(RefTargetHandle from);
    virtual void AddEntry(RefTargetHandle from, RefTargetHandle to);
    // The copy of `from`: the one made earlier in this clone, else a new one from from->Clone.
    // The outermost call first copies the targets below `from` (through GetReference), deepest
    // first, so that each Clone finds the copies of its references made already and no chain
    // is copied with one nested call per link; a copy made ahead that no object refers to once
    // `from` is copied is deleted again.
    virtual RefTargetHandle CloneRef(RefTargetHandle from);
    template <class T> T* CloneRefT(T* from) { return static_cast<T*>(CloneRef(from)); }
    virtual void DeleteThis() { delete this; }

private:
    struct Ahead;
    RefTargetHandle CloneOne(RefTargetHandle from);
    std::unordered_map<RefTargetHandle, RefTargetHandle> map_;
    Ahead* ahead_ = nullptr; // the copies of the outermost CloneRef under way
};

// The remap directory a plug-in makes on the stack for one clone.
class HOSTAPI DefaultRemapDir : public RemapDir {
public:
    explicit DefaultRemapDir(BOOL /*useA_WORK2*/ = FALSE) {}
    void DeleteThis() override {}
};

HOSTAPI RemapDir* NewRemapDir();
// Clones a target and everything it refers to that its Clone copies, in one remap directory.
HOSTAPI RefTargetHandle CloneRefHierarchy(RefTargetHandle target);
