// Objects for the parameter-block tests: a target to put into reference parameters, an owner
// class whose descriptor holds one block of every parameter type, and an accessor that logs.
#pragma once

#include <string>
#include <vector>
#include "host/classdesc.h"
#include "host/control.h"
#include "host/interface.h"
#include "host/iparamb2.h"

constexpr SClass_ID kThingSuper = 0x7700;
constexpr Class_ID kThingClass(0x11110001, 0x22220002);
constexpr SClass_ID kOwnerSuper = 0x7701;
constexpr Class_ID kOwnerClass(0x11110003, 0x22220004);

// A reference target with one saved number; live counts the things that exist.
class Thing : public ReferenceTarget {
public:
    explicit Thing(int t = 0) : tag(t) { ++live; }
    ~Thing() override { --live; }
    static inline int live = 0;
    Class_ID ClassID() override { return kThingClass; }
    SClass_ID SuperClassID() override { return kThingSuper; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    int tag;
};

// References: 0..NumBlockRefs-1 the descriptor's blocks, then one map kept for a P_OWNERS_REF
// parameter. Records what its references tell it.
class TestOwner : public ReferenceTarget {
public:
    enum { kBlockRef = 0, kOwnedMapRef = 1, kNumRefs = 2 };
    TestOwner(ClassDesc2* cd, bool loading);
    Class_ID ClassID() override { return cd_->ClassID(); }
    SClass_ID SuperClassID() override { return cd_->SuperClassID(); }
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < kNumRefs ? refs_[i] : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i >= 0 && i < kNumRefs) refs_[i] = t;
    }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override {
        return i == 0 ? dynamic_cast<IParamBlock2*>(refs_[kBlockRef]) : nullptr;
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) override;
    // A copy with copies of both references.
    RefTargetHandle Clone(RemapDir& remap) override;
    IParamBlock2* Block() { return GetParamBlock(0); }

    struct Heard {
        RefMessage message;
        ParamID id;
        int tab;
    };
    std::vector<Heard> heard;

private:
    ClassDesc2* cd_;
    RefTargetHandle refs_[kNumRefs] = {};
};

class TestOwnerDesc : public ClassDesc2 {
public:
    TestOwnerDesc(const char* name, Class_ID id) : name_(name), id_(id) {}
    int IsPublic() override { return 0; }
    void* Create(BOOL loading) override { return new TestOwner(this, loading != FALSE); }
    const char* ClassName() override { return name_; }
    SClass_ID SuperClassID() override { return kOwnerSuper; }
    Class_ID ClassID() override { return id_; }
    const char* Category() override { return ""; }

private:
    const char* name_;
    Class_ID id_;
};

// Logs Set and TabChanged; clamps mp_clamped to 0..10; produces mp_transient as twice mp_float
// and answers its keys from mp_float; names entries of mp_refs "Item <n>".
class LogAccessor : public PBAccessor {
public:
    struct SetCall {
        ParamID id;
        int tab;
        int value;      // the value handed to Set (integer parameters)
        int storedThen; // what the block held while Set ran
    };
    void Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t,
             Interval& valid) override;
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    BOOL KeyFrameAtTime(ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
    TSTR GetLocalName(ReferenceMaker* owner, ParamID id, int tabIndex) override;
    void TabChanged(tab_changes change, ReferenceMaker* owner, ParamID id, int tabIndex, int count) override;

    std::vector<SetCall> sets;
    std::vector<std::string> tabChanges;
};

enum MainParam : ParamID {
    mp_float = 0,
    mp_int = 1,
    mp_bool = 2,
    mp_color = 3,
    mp_point = 4,
    mp_pcnt = 5,
    mp_world = 6,
    mp_string = 7,
    mp_map = 8,
    mp_owned = 9,
    mp_ref = 10,
    mp_ints = 11,
    mp_floats = 12,
    mp_refs = 13,
    mp_transient = 14,
    mp_clamped = 15,
};

extern TestOwnerDesc ownerDesc;  // class kOwnerClass
extern ParamBlockDesc2 mainDesc; // its block 0 "main", reference 0
extern LogAccessor logAccessor;

// Registers the owner and target classes in the class directory while it lives.
class RegisteredClasses {
public:
    explicit RegisteredClasses(ClassDesc* owner = &ownerDesc);
    ~RegisteredClasses();

private:
    int dll_;
};

// A new owner with its blocks made by the descriptor; delete with DeleteMe.
TestOwner* NewOwner();

// Sets the plain parameters of a block of mainDesc away from their defaults: mp_float keyed to
// 8.25 at 10 and mp_color to (0.9, 0.8, 0.7) at 20, mp_int 9, mp_bool FALSE, mp_point (1, 2, 3),
// mp_pcnt 0.125, mp_world 12.5, mp_string "saved text".
void SetPlainValues(IParamBlock2* pb);
