// The basic ray material's 22 texture-map slots, kept in their own reference target Texmaps (the
// material's reference 1). Each slot holds a map, an amount with an optional animation
// controller, and an on switch. Older files held only the maps, as references 0 to 21; Texmaps
// reads that layout while a load of such a file is under way.
#pragma once

#include "host/classdesc.h"
#include "host/control.h"
#include "host/mtl.h"

class RayMtl;

constexpr SClass_ID TEXMAPS_SUPER_CLASS_ID = 0x100;
constexpr Class_ID TEXMAPS_CLASS_ID(0x07ec102d, 0x170d0c36);

// The slots, by number.
enum RayMapSlotID : int {
    slot_ambient = 0,
    slot_diffuse = 1,
    slot_spec_color = 2,
    slot_glossiness = 3,
    slot_spec_level = 4,
    slot_luminosity = 5,
    slot_opacity = 6,
    slot_transparency = 7,
    slot_bump = 8,
    slot_environment = 9,
    slot_trans_env = 10,
    slot_ior = 11,
    slot_reflect = 12,
    slot_translucency = 13,
    slot_extra_lighting = 14,
    slot_fluorescence = 15,
    slot_color_density = 16,
    slot_fog_color = 17,
    slot_blurring = 18,
    slot_defocusing = 19,
    slot_displacement = 20,
    slot_diffusion = 21,
    kNumMapSlots = 22,
};

inline bool IsMapSlot(int slot) { return slot >= 0 && slot < kNumMapSlots; }

// The module's string id as text, empty when the table lacks it.
TSTR RayText(int id);

// The name of a slot; the Luminosity slot is named "Self-Illumination" while the material's
// luminosity colour is off. Empty for a number outside the slots.
TSTR MapSlotName(int slot, bool luminosityColorOn = true);

struct RayMapSlot {
    float amount = 1.0f;
    Control* amtCtrl = nullptr;
    Texmap* map = nullptr;
    int on = 0;

    // A map, switched on, with a controller or a non-zero amount.
    bool IsActive() const { return map && on && (amtCtrl || amount != 0.0f); }
    // The controller's value at t, else the stored amount.
    float GetAmount(TimeValue t);
    // For an active slot: updates the map at t and takes the controller's value at t as the
    // stored amount, both narrowing valid.
    void Update(TimeValue t, Interval& valid);

    // The evaluations of every shading path (texmap_slot_eval.cpp); the caller checks IsActive
    // and hands in a working value of its own stack.
    // v + amount x (mono - v)
    float BlendMono(ShadeContext& sc, float v);
    // The map's colour (negative channels and alpha raised to 0) laid over base and mixed in by
    // the amount; the result is also written back into base.
    Color BlendColor(ShadeContext& sc, Color& base);
    // amount x the map's colour
    Color EvalColorScaled(ShadeContext& sc);
    // amount x the map's normal perturbation
    Point3 PerturbNormal(ShadeContext& sc);
};

// References: 2i is slot i's amount controller, 2i + 1 its map; the sub-animatables are the
// same 44.
class Texmaps : public ReferenceTarget {
public:
    enum { kNumRefs = 2 * kNumMapSlots };

    Texmaps() = default;

    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return TEXMAPS_CLASS_ID; }
    SClass_ID SuperClassID() override { return TEXMAPS_SUPER_CLASS_ID; }
    void DeleteThis() override { delete this; }

    int NumSubs() override { return kNumRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    // Odd: the owner's track-view name of the slot's map; even: the slot name and " Map Amount".
    // Without an owner both are the slot name.
    TSTR SubAnimName(int i) override;
    BOOL AssignController(Animatable* control, int subAnim) override;
    int SubNumToRefNum(int subNum) override { return subNum; }
    // Shown in a schematic view only while the view shows maps.
    SchematicNode* SvTraverseAnimGraph(SchematicViewManager* manager, Animatable* owner, int id,
                                       DWORD flags) override;

    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    // Keeps only a float controller in an even reference and a map in an odd one; while an old
    // file loads, reference i below 22 is slot i's map and the others are ignored.
    void SetReference(int i, RefTargetHandle target) override;
    // While an old file loads, its references from 22 on have no place.
    int RemapRefOnLoad(int iref) override;

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    // Once per rescale pass: every slot's map rescales.
    void RescaleWorldUnits(float f) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // 1 between reading an old file's on mask and the end of that load.
    int loadingLegacy = 0;
    // The material that holds this as its reference 1; it sets and clears this.
    RayMtl* owner = nullptr;
    RayMapSlot slots[kNumMapSlots];
};

ClassDesc* GetTexmapsDesc();
