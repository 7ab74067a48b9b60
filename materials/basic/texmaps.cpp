// The map slots: names, activity, references in the current and the old layout, chunks, cloning
// and the schematic view.
#include "texmaps.h"

#include "chunks.h"
#include "host/schematic.h"
#include "raymtl.h"
#include "resource.h"

namespace {

// clang-format off
const int kSlotNames[kNumMapSlots] = {
    IDS_SLOT_AMBIENT,      IDS_SLOT_DIFFUSE,        IDS_SLOT_SPEC_COLOR,   IDS_SLOT_GLOSSINESS,
    IDS_SLOT_SPEC_LEVEL,   IDS_SLOT_LUMINOSITY,     IDS_SLOT_OPACITY,      IDS_SLOT_TRANSPARENCY,
    IDS_SLOT_BUMP,         IDS_SLOT_ENVIRONMENT,    IDS_SLOT_TRANS_ENV,    IDS_SLOT_IOR,
    IDS_SLOT_REFLECT,      IDS_SLOT_TRANSLUCENCY,   IDS_SLOT_EXTRA_LIGHTING, IDS_SLOT_FLUORESCENCE,
    IDS_SLOT_COLOR_DENSITY, IDS_SLOT_FOG_COLOR,     IDS_SLOT_BLURRING,     IDS_SLOT_DEFOCUSING,
    IDS_SLOT_DISPLACEMENT, IDS_SLOT_DIFFUSION,
};
// clang-format on

// Loaded references of the old layout: one map per slot.
bool IsLegacyRef(int i) { return i >= 0 && i < kNumMapSlots; }

// Runs once the whole old file is loaded: from then on the references are the current layout.
class TexmapsPostLoad : public PostLoadCallback {
public:
    explicit TexmapsPostLoad(Texmaps* maps) : maps_(maps) {}
    void proc(ILoad*) override {
        // From here reference 3 means slot 1's map, no longer slot 3's. The flag is cleared before
        // the callback deletes itself, as maps_ is gone afterwards.
        maps_->loadingLegacy = 0;
        delete this;
    }
    int Priority() override { return 5; }

private:
    Texmaps* maps_;
};

IOResult Put(ISave* isave, USHORT id, const void* data, ULONG size) {
    ULONG written;
    isave->BeginChunk(id);
    // The result is kept until the chunk is closed, so BeginChunk and EndChunk stay paired even
    // when the write fails.
    IOResult res = isave->Write(data, size, &written);
    isave->EndChunk();
    return res;
}

} // namespace

TSTR MapSlotName(int slot, bool luminosityColorOn) {
    if (!IsMapSlot(slot)) return TSTR();
    if (slot == slot_luminosity && !luminosityColorOn) return RayText(IDS_SLOT_SELF_ILLUMINATION);
    return RayText(kSlotNames[slot]);
}

// Only reads: unlike Update, it leaves the stored amount alone and discards the controller's
// validity interval.
float RayMapSlot::GetAmount(TimeValue t) {
    if (!amtCtrl) return amount;
    float v = amount;
    Interval valid = FOREVER;
    amtCtrl->GetValue(t, &v, valid);
    return v;
}

void RayMapSlot::Update(TimeValue t, Interval& valid) {
    // An inactive slot leaves valid untouched, so a map that is switched off cannot shorten the
    // material's validity.
    if (!IsActive()) return;
    map->Update(t, valid);
    if (amtCtrl) amtCtrl->GetValue(t, &amount, valid);
}

void Texmaps::GetClassName(TSTR& s) { s = RayText(IDS_TEXMAPS); }

TSTR Texmaps::SubAnimName(int i) {
    if (i < 0 || i >= kNumRefs) return TSTR();
    // Two sub-animatables share a slot: 10 is the amount of slot 5 and 11 its map.
    int slot = i / 2;
    if (i % 2) return owner ? owner->GetSubTexmapTVName(slot) : MapSlotName(slot);
    // The slot name is a copy before the next string is loaded into the shared buffer.
    TSTR name = owner ? owner->GetSubTexmapSlotName(slot) : MapSlotName(slot);
    name += RayText(IDS_MAP_AMOUNT);
    return name;
}

BOOL Texmaps::AssignController(Animatable* control, int subAnim) {
    if (subAnim < 0 || subAnim >= kNumRefs) return FALSE;
    auto* target = dynamic_cast<ReferenceTarget*>(control);
    if (control && !target) return FALSE;
    ReplaceReference(subAnim, target);
    // SetReference stores null for an object of the wrong type, such as a controller that is not a
    // float one, so reading the reference back shows whether the assignment was taken. A null
    // control passes as a request to clear the reference.
    return GetReference(subAnim) == target;
}

SchematicNode* Texmaps::SvTraverseAnimGraph(SchematicViewManager* manager, Animatable* owner, int id,
                                            DWORD flags) {
    if (!manager || !manager->TestFilter(SV_FILTER_MAPS)) return nullptr;
    return SvStdTraverseAnimGraph(manager, owner, id, flags);
}

RefTargetHandle Texmaps::GetReference(int i) {
    // The old layout indexes slots directly, so reference 12 is slot 12's map here but slot 6's
    // amount controller in the current layout.
    if (loadingLegacy) return IsLegacyRef(i) ? slots[i].map : nullptr;
    if (i < 0 || i >= kNumRefs) return nullptr;
    const RayMapSlot& s = slots[i / 2];
    return i % 2 ? static_cast<RefTargetHandle>(s.map) : s.amtCtrl;
}

void Texmaps::SetReference(int i, RefTargetHandle target) {
    if (loadingLegacy) {
        if (IsLegacyRef(i)) slots[i].map = dynamic_cast<Texmap*>(target);
        return;
    }
    if (i < 0 || i >= kNumRefs) return;
    RayMapSlot& s = slots[i / 2];
    if (i % 2) {
        s.map = dynamic_cast<Texmap*>(target);
    } else {
        auto* c = dynamic_cast<Control*>(target);
        // Update and GetAmount read the controller's value into a single float, so another kind of
        // controller is dropped.
        s.amtCtrl = c && c->SuperClassID() == CTRL_FLOAT_CLASS_ID ? c : nullptr;
    }
}

int Texmaps::RemapRefOnLoad(int iref) { return loadingLegacy && !IsLegacyRef(iref) ? -1 : iref; }

IOResult Texmaps::Save(ISave* isave) {
    DWORD mask = 0;
    // Bit i stands for slot i: with slots 0 and 5 on, the mask is 1 + 32 = 33. The 22 slots fit in
    // the 32 bits.
    for (int i = 0; i < kNumMapSlots; ++i)
        if (slots[i].on) mask |= 1u << i;
    IOResult res = Put(isave, TEXMAPS_ON_CHUNK, &mask, sizeof mask);
    // Each amount gets its own chunk id, the base plus the slot number, and the first failed write
    // ends the loop.
    for (int i = 0; i < kNumMapSlots && res == IO_OK; ++i)
        res = Put(isave, USHORT(TEXMAPS_AMOUNT_CHUNK + i), &slots[i].amount, sizeof(float));
    return res;
}

IOResult Texmaps::Load(ILoad* iload) {
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        USHORT id = iload->CurChunkID();
        ULONG n;
        IOResult r = IO_OK;
        if (id == TEXMAPS_OLD_ON_CHUNK) {
            iload->SetObsolete();
            iload->RegisterPostLoadCallback(new TexmapsPostLoad(this));
            // The flag must be up before the references are set, so that GetReference and
            // SetReference use the old numbering; the callback registered above takes it down
            // again.
            loadingLegacy = 1;
        }
        if (id == TEXMAPS_ON_CHUNK || id == TEXMAPS_OLD_ON_CHUNK) {
            DWORD mask = 0;
            r = iload->Read(&mask, sizeof mask, &n);
            if (r == IO_OK)
                for (int i = 0; i < kNumMapSlots; ++i)
                    slots[i].on = (mask >> i) & 1;
        } else if (id >= TEXMAPS_AMOUNT_CHUNK && id < int(TEXMAPS_AMOUNT_CHUNK) + int(kNumMapSlots)) {
            float amount = 0.0f;
            r = iload->Read(&amount, sizeof amount, &n);
            if (r == IO_OK) slots[id - TEXMAPS_AMOUNT_CHUNK].amount = amount;
        }
        // Chunks with an unknown id are closed unread, and a failed read still closes its chunk
        // before the error is returned.
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    // Running out of chunks also ends the loop with something other than IO_OK, so only IO_ERROR
    // counts as a failure.
    return res == IO_ERROR ? IO_ERROR : IO_OK;
}

void Texmaps::RescaleWorldUnits(float f) {
    // The flag marks this object as done for the pass; without it, being reached twice with f = 2
    // would scale the maps by 4.
    if (TestAFlag(A_WORK1)) return;
    SetAFlag(A_WORK1);
    for (RayMapSlot& s : slots)
        if (s.map) s.map->RescaleWorldUnits(f);
}

RefResult Texmaps::NotifyRefChanged(Interval, RefTargetHandle, PartID& partID, RefMessage message) {
    switch (message) {
    case REFMSG_GET_PARAM_NAME:
        return REF_STOP;
    case REFMSG_GET_PARAM_DIM:
        // For this message partID carries a pointer to the request, and the answer is written
        // through it.
        reinterpret_cast<ParamDimRequest*>(partID)->dim = DefaultDimension();
        return REF_SUCCEED;
    default:
        return REF_SUCCEED;
    }
}

RefTargetHandle Texmaps::Clone(RemapDir& remap) {
    auto* copy = new Texmaps;
    for (int i = 0; i < kNumMapSlots; ++i) {
        copy->slots[i].amount = slots[i].amount;
        copy->slots[i].on = slots[i].on;
        // A new Texmaps starts with loadingLegacy at 0, so these indices use the current layout.
        // The owner is not copied; it stays null until a material sets it.
        copy->ReplaceReference(2 * i, remap.CloneRef(slots[i].amtCtrl));
        copy->ReplaceReference(2 * i + 1, remap.CloneRef(slots[i].map));
    }
    BaseClone(this, copy, remap);
    return copy;
}
