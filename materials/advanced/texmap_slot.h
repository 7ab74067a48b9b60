// TexmapSlot: what one row of the texture-map manager holds for its shader parameter: a texture
// map, the amount by which it drives the parameter and an on switch. The map is reference 0, the
// amount and the switch live in the block tms_pb1 (reference 1), whose map parameter is the
// slot's reference 0.
//
// While the manager swaps shaders it drops and takes its slots again; a locked slot refuses the
// host's deletion meanwhile (DeleteThis and AutoDelete do nothing).
#pragma once

#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "host/mtl.h"
#include "shader_desc.h"

class OstrelMtl;

inline constexpr Class_ID TEXMAPSLOT_CLASS_ID{0x41ea1cb0, 0x78ab2e01};

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum TexmapSlotBlockID : BlockID { tms_pb1 = 0 };

// tms_pb1
enum TexmapSlotParam : ParamID {
    tms_map_amt = 0,
    tms_map = 1, // the slot's reference 0
    tms_map_on = 2,
};

class TexmapSlot : public ReferenceTarget {
public:
    enum : int { kMapRef = 0, kBlockRef = 1, kNumRefs = 2 };

    // A slot made for owner (nullptr when the host makes it); loading makes no block, as the
    // scene brings its own.
    explicit TexmapSlot(OstrelMtl* owner = nullptr, BOOL loading = FALSE);
    // A new slot for owner with a fresh tms_pb1.
    static TexmapSlot* Create(OstrelMtl* owner);

    // Host identity and references.
    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return TEXMAPSLOT_CLASS_ID; }
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    void DeleteThis() override;
    RefResult AutoDelete() override;
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    // Reference 0 takes a texture map, reference 1 a parameter block; anything else is kept as
    // none.
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return kNumRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    TSTR SubAnimName(int i) override;
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int) override { return pblock; }
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // What the manager asks of its slots.
    Texmap* GetTexmap() { return map; }
    // The switch follows the map at time 0, then the map takes reference 0.
    void SetTexmap(Texmap* m);
    float GetAmount(TimeValue t, Interval& valid);
    void SetAmount(float v, TimeValue t);
    int GetOn(TimeValue t, Interval& valid);
    void SetOn(int on, TimeValue t);
    BOOL AmountKeyAtTime(TimeValue t);
    void SetLocked(int flag) { locked = flag ? 1 : 0; }
    // A fresh tms_pb1 with the defaults; the map stays.
    void Reset();
    // The cached amount and switch for t, and the map's own update; narrows valid.
    void Update(TimeValue t, Interval& valid);

    Interval ivalid = NEVER;
    Texmap* map = nullptr;          // reference 0
    IParamBlock2* pblock = nullptr; // reference 1
    OstrelMtl* owner = nullptr;     // handed on to clones; nothing else reads it
    float amount = 0.0f;            // at the last Update
    int on = 0;                     // at the last Update
    int locked = 0;
};

class TexmapSlotDesc : public BuiltinShaderDesc {
public:
    TexmapSlotDesc();
    void* Create(BOOL loading) override;
};

ClassDesc2* GetTexmapSlotDesc();
