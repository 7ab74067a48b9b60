// Parameter blocks in scenes: saving, loading by parameter id, cloning, and the block class that
// the scene loader creates blocks through.
//
// A block's data (the payload of its object's data chunk), all numbers little-endian:
//   0x0001 header: i16 block id, u16 0, u32 owner super class, u32 owner class id part A, part B
//   0x0002 name: the descriptor's internal name, terminated
//   0x0010 parameter, one per saved parameter: i16 id, u16 0, i32 type, u32 entry count, then per
//          entry: f32 (float types) | i32 (integers, switches) | 3 x f32 (colours, points) |
//          u32 length and the bytes (strings) | u8 0 (references: the value is a reference)
//   0x0020 references: u32 count, then per reference of the block: i16 parameter id, u16 0, i32 entry
// Transient parameters and those that the owner keeps (P_OWNERS_REF) are not saved. Controllers
// and referenced targets are the block's references, which the scene saves and reconnects.
//
// Loading refuses (IO_ERROR) a header or name given twice, a parameter given twice, a table of
// more than kMaxTableEntries entries, a float that is not finite, a record longer or shorter than
// its entries, and a reference entry given twice or for a negative table index.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include "host/control.h"
#include "host/debug.h"
#include "host/interface.h"
#include "chunkio.h"
#include "paramkind.h"

using pb2::Kind;
using pb2::KindOf;

namespace {

// Changing these values breaks scenes saved earlier.
enum : USHORT {
    PB2_HEADER_CHUNK = 0x0001,
    PB2_NAME_CHUNK = 0x0002,
    PB2_PARAM_CHUNK = 0x0010,
    PB2_REFS_CHUNK = 0x0020,
};

// The most entries a saved table may have: far beyond any the suite makes, and small enough that
// a table of this size fits in memory many times over.
constexpr uint32_t kMaxTableEntries = 1u << 20;

struct SavedParam {
    ParamID id = -1;
    int type = 0;
    std::vector<PB2Value> entries;
};

struct SavedBlock {
    bool header = false;
    bool named = false;
    bool haveRefs = false;
    BlockID id = -1;
    SClass_ID ownerSuper = 0;
    Class_ID ownerClass;
    TSTR name;
    std::vector<SavedParam> params;
    std::set<ParamID> paramIDs;
    std::vector<std::pair<ParamID, int>> refs;
};

IOResult WriteEntry(ISave* s, Kind k, const PB2Value& v) {
    switch (k) {
    case Kind::Float:
        return chunkio::Put(s, v.f);
    case Kind::Int:
        return chunkio::Put(s, int32_t(v.i));
    case Kind::Vector: {
        float xyz[3] = {v.p.x, v.p.y, v.p.z};
        return chunkio::Put(s, xyz);
    }
    case Kind::String: {
        uint32_t n = uint32_t(v.s.Length());
        ULONG written = 0;
        if (chunkio::Put(s, n) != IO_OK) return IO_ERROR;
        return n ? s->Write(v.s.data(), n, &written) : IO_OK;
    }
    default:
        return chunkio::Put(s, uint8_t(0));
    }
}

bool ReadEntry(chunkio::Reader& r, Kind k, PB2Value& v) {
    switch (k) {
    case Kind::Float:
        return r.Get(v.f) && std::isfinite(v.f);
    case Kind::Int: {
        int32_t i = 0;
        if (!r.Get(i)) return false;
        v.i = i;
        return true;
    }
    case Kind::Vector: {
        float xyz[3];
        if (!r.Get(xyz) || !std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
            return false;
        v.p = Point3(xyz[0], xyz[1], xyz[2]);
        return true;
    }
    case Kind::String: {
        uint32_t n = 0;
        if (!r.Get(n) || n > r.Remaining()) return false;
        std::string text(n, '\0');
        if (n && !r.GetBytes(text.data(), n)) return false;
        v.s = text;
        return true;
    }
    default: {
        uint8_t none = 0;
        return r.Get(none);
    }
    }
}

bool ReadHeader(chunkio::Reader& r, SavedBlock& b) {
    int16_t id = 0;
    uint16_t pad = 0;
    uint32_t sc = 0, a = 0, c = 0;
    if (b.header || !r.Get(id) || !r.Get(pad) || !r.Get(sc) || !r.Get(a) || !r.Get(c) || r.Remaining())
        return false;
    b.header = true;
    b.id = id;
    b.ownerSuper = sc;
    b.ownerClass = Class_ID(a, c);
    return true;
}

// An unknown type is skipped (nothing of it can be used); a short or oversized record is a fault.
bool ReadParam(chunkio::Reader& r, SavedBlock& b) {
    SavedParam p;
    int16_t id = 0;
    uint16_t pad = 0;
    int32_t type = 0;
    uint32_t count = 0;
    if (!r.Get(id) || !r.Get(pad) || !r.Get(type) || !r.Get(count)) return false;
    Kind k = KindOf(type);
    if (k == Kind::Unknown) return true;
    // Every entry takes at least one byte.
    if (count > r.Remaining() || count > kMaxTableEntries) return false;
    if (!b.paramIDs.insert(id).second) return false;
    p.id = id;
    p.type = type;
    p.entries.resize(count);
    for (PB2Value& v : p.entries)
        if (!ReadEntry(r, k, v)) return false;
    if (r.Remaining()) return false;
    b.params.push_back(std::move(p));
    return true;
}

// Each (parameter, entry) names one reference of the block, once.
bool ReadRefs(chunkio::Reader& r, SavedBlock& b) {
    uint32_t count = 0;
    if (b.haveRefs || !r.Get(count) || r.Remaining() % 8 || count != r.Remaining() / 8) return false;
    b.haveRefs = true;
    b.refs.resize(count);
    std::set<std::pair<ParamID, int>> named;
    for (auto& [id, entry] : b.refs) {
        int16_t i = 0;
        uint16_t pad = 0;
        int32_t e = 0;
        if (!r.Get(i) || !r.Get(pad) || !r.Get(e) || e < 0 || !named.insert({i, e}).second) return false;
        id = i;
        entry = e;
    }
    return true;
}

IOResult ReadBlock(ILoad* iload, SavedBlock& b) {
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        chunkio::Reader r(iload);
        bool ok = true;
        switch (iload->CurChunkID()) {
        case PB2_HEADER_CHUNK:
            ok = ReadHeader(r, b);
            break;
        case PB2_NAME_CHUNK: {
            char* text = nullptr;
            ok = !b.named && iload->ReadCStringChunk(&text) == IO_OK;
            if (ok) b.name = text;
            b.named = true;
            break;
        }
        case PB2_PARAM_CHUNK:
            ok = ReadParam(r, b);
            break;
        case PB2_REFS_CHUNK:
            ok = ReadRefs(r, b);
            break;
        default:
            break;
        }
        USHORT id = iload->CurChunkID();
        if (iload->CloseChunk() != IO_OK || !ok) {
            DebugPrint("Parameter block not loaded: chunk 0x%04x does not read\n", unsigned(id));
            return IO_ERROR;
        }
    }
    if (res == IO_ERROR) {
        DebugPrint("Parameter block not loaded: a malformed chunk header\n");
        return IO_ERROR;
    }
    if (!b.header) {
        DebugPrint("Parameter block not loaded: no header chunk 0x%04x\n", unsigned(PB2_HEADER_CHUNK));
        return IO_ERROR;
    }
    return IO_OK;
}

// The descriptor of a block that the host created for loading: the owner class's descriptor
// of that block id; of two with the same id, the one with the saved name.
ParamBlockDesc2* FindDesc(const SavedBlock& b) {
    ClassDesc* cd = GetCOREInterface()->GetDllDir().ClassDir().FindClass(b.ownerSuper, b.ownerClass);
    auto* cd2 = dynamic_cast<ClassDesc2*>(cd);
    if (!cd2) return nullptr;
    ParamBlockDesc2* first = nullptr;
    for (int i = 0; i < cd2->NumParamBlockDescs(); ++i) {
        ParamBlockDesc2* d = cd2->GetParamBlockDesc(i);
        if (d->ID != b.id) continue;
        if (d->int_name == b.name) return d;
        if (!first) first = d;
    }
    return first;
}

class ParamBlock2ClassDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return CreateParameterBlock2(nullptr, nullptr); }
    const char* ClassName() override { return "ParamBlock2"; }
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK2_CLASS_ID; }
    Class_ID ClassID() override { return PARAMBLOCK2_CLASS_ID; }
    const char* Category() override { return ""; }
};

ParamBlock2ClassDesc blockClassDesc;
const bool blockClassRegistered = GetCOREInterface()->GetDllDir().ClassDir().AddClass(&blockClassDesc);

} // namespace

IOResult IParamBlock2::Save(ISave* isave) {
    if (!desc_) return IO_ERROR;
    IOResult res = IO_OK;
    auto keep = [&](IOResult r) {
        if (r != IO_OK) res = r;
    };
    ClassDesc2* cd = desc_->cd;
    Class_ID owner = cd ? cd->ClassID() : Class_ID(0, 0);
    isave->BeginChunk(PB2_HEADER_CHUNK);
    keep(chunkio::Put(isave, int16_t(desc_->ID)));
    keep(chunkio::Put(isave, uint16_t(0)));
    keep(chunkio::Put(isave, uint32_t(cd ? cd->SuperClassID() : 0)));
    keep(chunkio::Put(isave, uint32_t(owner.PartA())));
    keep(chunkio::Put(isave, uint32_t(owner.PartB())));
    isave->EndChunk();
    isave->BeginChunk(PB2_NAME_CHUNK);
    keep(isave->WriteCString(desc_->int_name));
    isave->EndChunk();
    for (int i = 0; i < desc_->Count(); ++i) {
        const ParamDef& d = desc_->GetParamDefByIndex(i);
        if (d.flags & (P_TRANSIENT | P_OWNERS_REF)) continue;
        isave->BeginChunk(PB2_PARAM_CHUNK);
        keep(chunkio::Put(isave, int16_t(d.ID)));
        keep(chunkio::Put(isave, uint16_t(0)));
        keep(chunkio::Put(isave, int32_t(d.type)));
        keep(chunkio::Put(isave, uint32_t(slots_[size_t(i)].size())));
        for (const Slot& s : slots_[size_t(i)])
            keep(WriteEntry(isave, KindOf(d.type), s.value));
        isave->EndChunk();
    }
    isave->BeginChunk(PB2_REFS_CHUNK);
    keep(chunkio::Put(isave, uint32_t(refMap_.size())));
    for (auto [index, entry] : refMap_) {
        keep(chunkio::Put(isave, int16_t(desc_->IndextoID(index))));
        keep(chunkio::Put(isave, uint16_t(0)));
        keep(chunkio::Put(isave, int32_t(entry)));
    }
    isave->EndChunk();
    return res;
}

IOResult IParamBlock2::Load(ILoad* iload) {
    // Everything is read before anything changes, so a bad chunk leaves the block as it was.
    SavedBlock saved;
    if (ReadBlock(iload, saved) != IO_OK) return IO_ERROR;
    if (!desc_) {
        ParamBlockDesc2* d = FindDesc(saved);
        if (!d) {
            DebugPrint(
                "Parameter block not loaded: class (0x%08lx, 0x%08lx) has no block %d (chunk 0x%04x)\n",
                (unsigned long)saved.ownerClass.PartA(), (unsigned long)saved.ownerClass.PartB(),
                int(saved.id), unsigned(PB2_HEADER_CHUNK));
            return IO_ERROR;
        }
        desc_ = d;
        InitDefaults();
    } else if (saved.id != desc_->ID) {
        DebugPrint("Parameter block not loaded: block %d saved where block %d belongs (chunk 0x%04x)\n",
                   int(saved.id), int(desc_->ID), unsigned(PB2_HEADER_CHUNK));
        return IO_ERROR;
    }

    std::vector<bool> taken(slots_.size(), false);
    for (const SavedParam& p : saved.params) {
        int index = IDtoIndex(p.id);
        if (index < 0) continue;
        const ParamDef& d = desc_->GetParamDefByIndex(index);
        if (d.type != p.type || (d.flags & (P_TRANSIENT | P_OWNERS_REF))) continue;
        if (IsTabType(d.type))
            ResizeTable(index, int(p.entries.size()));
        else if (p.entries.size() != 1)
            continue;
        Kind k = KindOf(d.type);
        for (size_t e = 0; e < p.entries.size(); ++e) {
            PB2Value& v = slots_[size_t(index)][e].value;
            if (k == Kind::Float)
                v.f = p.entries[e].f;
            else if (k == Kind::Int)
                v.i = p.entries[e].i;
            else if (k == Kind::Vector)
                v.p = p.entries[e].p;
            else if (k == Kind::String)
                v.s = p.entries[e].s;
        }
        taken[size_t(index)] = true;
    }

    // Where each saved reference goes now; references of parameters that are gone or changed
    // type are dropped.
    std::unordered_map<uint64_t, int> refOf; // (parameter index, entry) -> reference index
    for (size_t i = 0; i < refMap_.size(); ++i)
        refOf.emplace(uint64_t(uint32_t(refMap_[i].first)) << 32 | uint32_t(refMap_[i].second), int(i));
    loadedRefs_.assign(saved.refs.size(), -1);
    for (size_t i = 0; i < saved.refs.size(); ++i) {
        int index = IDtoIndex(saved.refs[i].first);
        if (index < 0 || !taken[size_t(index)]) continue;
        auto it = refOf.find(uint64_t(uint32_t(index)) << 32 | uint32_t(saved.refs[i].second));
        if (it != refOf.end()) loadedRefs_[i] = it->second;
    }
    loaded_ = true;
    return IO_OK;
}

int IParamBlock2::RemapRefOnLoad(int iref) {
    if (!loaded_) return iref;
    return iref >= 0 && size_t(iref) < loadedRefs_.size() ? loadedRefs_[size_t(iref)] : -1;
}

RefTargetHandle IParamBlock2::Clone(RemapDir& remap) {
    auto* copy = new IParamBlock2(desc_, nullptr);
    if (desc_) {
        copy->slots_ = slots_;
        for (auto [index, entry] : refMap_) {
            Slot& s = copy->slots_[size_t(index)][size_t(entry)];
            s.control = nullptr;
            s.value.r = nullptr;
        }
        copy->RebuildRefMap();
        for (int i = 0; i < NumRefs(); ++i)
            copy->ReplaceReference(i, remap.CloneRef(GetReference(i)));
    }
    copy->aliases_ = aliases_;
    BaseClone(this, copy, remap);
    return copy;
}
