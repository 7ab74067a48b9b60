// The texture-map manager's slot: its class descriptor, its block tms_pb1 with the accessor that
// keeps the switch with the map, and the object. The block descriptor names the class
// descriptor, so it is defined first.
#include "texmap_slot.h"

#include "resource.h"
#include "support/module.h"

namespace {

// Holds one texture map with its amount and on switch, and hands out their values through a cache.
// The amount and the switch sit in a parameter block built from the table below, while the map is
// a reference of the slot itself that the block only points at. Setters write the block; Update
// reads everything once and keeps it with the interval over which it holds. A change message from
// the map or the block empties that interval, so the next Update reads again.
const ShaderClassRow kSlotRow = {TEXMAPSLOT_CLASS_ID, IDS_TEXMAPSLOT_NAME, "Texmap_Slot", "Texmap_Slot", 0};
TexmapSlotDesc texmapSlotDesc;

const char* Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

// A map switches its slot on, none switches it off.
class TexmapSlotPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) override {
        if (id != tms_map) return;
        auto* slot = dynamic_cast<TexmapSlot*>(owner);
        // Only tms_map carries this accessor, so writing the switch does not come back here. While
        // the slot has no block yet, nothing is switched.
        if (slot && slot->pblock) slot->pblock->SetValue(tms_map_on, t, v.r ? 1 : 0);
    }
};
TexmapSlotPBAccessor texmapSlotAccessor;

} // namespace

ClassDesc2* GetTexmapSlotDesc() { return &texmapSlotDesc; }

TexmapSlotDesc::TexmapSlotDesc() : BuiltinShaderDesc(kSlotRow) {}

void* TexmapSlotDesc::Create(BOOL loading) { return new TexmapSlot(nullptr, loading); }

// clang-format off
static ParamBlockDesc2 slotParamsDesc(
    tms_pb1, "tms_pb1", 0, &texmapSlotDesc, P_AUTO_CONSTRUCT, TexmapSlot::kBlockRef,
    // id          internal name   type         flags         local name
    tms_map_amt,   "tms_map_amt",  TYPE_FLOAT,  P_ANIMATABLE, IDS_MAP_AMOUNT,
        p_default, 1.0f, p_range, 0.0f, 1.0f, p_end,
    tms_map,       "tms_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_MAP,
        p_refno, TexmapSlot::kMapRef, p_subtexno, 0, p_accessor, &texmapSlotAccessor, p_end,
    tms_map_on,    "tms_map_on",   TYPE_BOOL,   0,            IDS_MAP_ON,
        p_default, 0, p_end,
    p_end);
// clang-format on

TexmapSlot::TexmapSlot(OstrelMtl* owner, BOOL loading) : owner(owner) {
    if (!loading) texmapSlotDesc.MakeAutoParamBlocks(this);
}

TexmapSlot* TexmapSlot::Create(OstrelMtl* owner) { return new TexmapSlot(owner, FALSE); }

void TexmapSlot::GetClassName(TSTR& s) { s = texmapSlotDesc.ClassName(); }

void TexmapSlot::DeleteThis() {
    if (!locked) delete this;
}

RefResult TexmapSlot::AutoDelete() { return locked ? REF_FAIL : ReferenceTarget::AutoDelete(); }

RefTargetHandle TexmapSlot::GetReference(int i) {
    return i == kMapRef ? static_cast<RefTargetHandle>(map) : i == kBlockRef ? pblock : nullptr;
}

void TexmapSlot::SetReference(int i, RefTargetHandle target) {
    if (i == kMapRef)
        map = dynamic_cast<Texmap*>(target);
    else if (i == kBlockRef)
        pblock = dynamic_cast<IParamBlock2*>(target);
}

TSTR TexmapSlot::SubAnimName(int i) {
    if (i == kMapRef) return TSTR(Text(IDS_SUB_TEXMAP));
    if (i == kBlockRef) return TSTR(Text(IDS_SUB_PARAMETERS));
    return TSTR();
}

IParamBlock2* TexmapSlot::GetParamBlockByID(BlockID id) {
    return pblock && pblock->ID() == id ? pblock : nullptr;
}

RefResult TexmapSlot::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) {
    if (message == REFMSG_CHANGE) ivalid = NEVER;
    return REF_SUCCEED;
}

RefTargetHandle TexmapSlot::Clone(RemapDir& remap) {
    auto* copy = TexmapSlot::Create(owner);
    copy->ReplaceReference(kMapRef, remap.CloneRef(map));
    // Takes the place of the fresh block that Create made. The switch comes over with the cloned
    // values, so the map set above needs no switching of its own. The lock is not handed on.
    copy->ReplaceReference(kBlockRef, remap.CloneRef(pblock));
    BaseClone(this, copy, remap);
    copy->ivalid = NEVER;
    return copy;
}

void TexmapSlot::SetTexmap(Texmap* m) {
    // The map goes in as a reference and not through the block, so the accessor does not run and
    // the switch has to be written here.
    if (pblock) pblock->SetValue(tms_map_on, 0, m ? 1 : 0);
    ReplaceReference(kMapRef, m);
}

float TexmapSlot::GetAmount(TimeValue t, Interval& valid) {
    float v = 0.0f;
    // Without a block the amount is 0 and valid stays as the caller gave it.
    if (pblock) pblock->GetValue(tms_map_amt, t, v, valid);
    return v;
}

void TexmapSlot::SetAmount(float v, TimeValue t) {
    if (pblock) pblock->SetValue(tms_map_amt, t, v);
}

int TexmapSlot::GetOn(TimeValue t, Interval& valid) {
    int v = 0;
    if (pblock) pblock->GetValue(tms_map_on, t, v, valid);
    return v;
}

void TexmapSlot::SetOn(int v, TimeValue t) {
    if (pblock) pblock->SetValue(tms_map_on, t, v);
}

BOOL TexmapSlot::AmountKeyAtTime(TimeValue t) {
    return pblock ? pblock->KeyFrameAtTime(tms_map_amt, t) : FALSE;
}

void TexmapSlot::Reset() {
    ivalid = NEVER;
    texmapSlotDesc.MakeAutoParamBlocks(this);
}

void TexmapSlot::Update(TimeValue t, Interval& valid) {
    if (!ivalid.InInterval(t)) {
        // Starts at the widest interval, which the map, the amount and the switch each narrow. If
        // the amount is animated and holds only at 160, a second call at 160 uses the cache and a
        // call at 320 reads again.
        ivalid = FOREVER;
        if (map) map->Update(t, ivalid);
        amount = GetAmount(t, ivalid);
        on = GetOn(t, ivalid);
    }
    // Done on a cache hit too, since the caller's interval must shrink whether or not anything was
    // read.
    valid &= ivalid;
}
