// Small answers the glass and chrome materials give the host alike: the highlight block's
// specular queries, the displacement map's value and validity, the bits that the maps add to the
// requirements and the mappings they read, and the 4-byte integer chunk of their versions.
#pragma once

#include <variant>
#include "host/ref.h"
#include "host/mtlreq.h"
#include "materials/special/glass/shared/highlight.h"

// specular_color, glossiness_amt / 100 and spec_level_amt / 100 at t while the block has a
// highlight; black and 0 without one or without the block.
inline Color HighlightSpecular(IParamBlock2* pb, TimeValue t) {
    return pb && pb->GetInt(highlight_type, t) != kHighlightNone ? pb->GetColor(specular_color, t)
                                                                 : Color(0.0f, 0.0f, 0.0f);
}
inline float HighlightFraction(IParamBlock2* pb, HighlightBlockParam amount, TimeValue t) {
    return pb && pb->GetInt(highlight_type, t) != kHighlightNone ? float(pb->GetInt(amount, t)) / 100.0f
                                                                 : 0.0f;
}

// The active displacement map's mono value times its amount, else 0; its validity at t.
inline float CachedDisplacement(const CachedMap& m, ShadeContext& sc) {
    return m.active ? m.map->EvalMono(sc) * m.amount : 0.0f;
}
inline Interval CachedDisplacementValidity(const CachedMap& m, TimeValue t) {
    Interval v = FOREVER;
    if (m.active) m.map->Update(t, v);
    return v;
}

// One value of a material's cache P: its block, its id and the member it is read into.
template <class P, class Block> struct CacheRow {
    Block block;
    ParamID id;
    std::variant<int P::*, float P::*, Color P::*> member;
};
// Reads every row at t from the block that blockOf answers for it (rows of a missing block are
// left), narrowing valid.
template <class P, class Block, size_t N, class BlockOf>
void ReadCacheRows(const CacheRow<P, Block> (&rows)[N], BlockOf blockOf, TimeValue t, Interval& valid, P& p) {
    for (const CacheRow<P, Block>& row : rows)
        if (IParamBlock2* pb = blockOf(row.block))
            std::visit([&](auto m) { pb->GetValue(row.id, t, p.*m, valid); }, row.member);
}

// One sub-map of a material's block read at t into the cache, narrowing valid: the map, its
// switch, its amount as a fraction, and whether it takes part (the switch, a map, the material
// switch it also needs where there is one, and an amount not 0 where the amount matters). slot
// has the members map, on, amount, condition (-1: none) and amountMatters.
template <class Slot>
void ReadSlotMap(IParamBlock2* pb, const Slot& slot, TimeValue t, Interval& valid, CachedMap& m) {
    m = CachedMap();
    if (!pb) return;
    int amount = 0, condition = 1;
    pb->GetValue(slot.map, t, m.map, valid);
    pb->GetValue(slot.on, t, m.on, valid);
    pb->GetValue(slot.amount, t, amount, valid);
    if (slot.condition >= 0) pb->GetValue(slot.condition, t, condition, valid);
    m.amount = float(amount) * 0.01f;
    m.active = condition && m.on && m.map && (!slot.amountMatters || m.amount != 0.0f);
}

// A bump map's bits with the bump vectors of the channels it reads; a displacement map's with
// the displacement flag.
inline ULONG BumpRequirements(ULONG b) {
    if (b & MTLREQ_UV) b |= MTLREQ_BUMPUV;
    if (b & MTLREQ_UV2) b |= MTLREQ_BUMPUV2;
    return b;
}
inline ULONG DisplaceRequirements(ULONG b) { return b | MTLREQ_DISPLACEMAP; }

// The bits the material's maps that are on add: each of maps as it answers, the bump map with
// its bump vectors, the displacement map with the displacement flag.
template <size_t N>
ULONG MapRequirements(MtlBase& mtl, int subMtlNum, const int (&maps)[N], int bump, int displace) {
    auto mapOf = [&](int i) { return mtl.SubTexmapOn(i) ? mtl.GetSubTexmap(i) : nullptr; };
    ULONG req = 0;
    for (int i : maps)
        if (Texmap* m = mapOf(i)) req |= m->Requirements(subMtlNum);
    if (Texmap* b = mapOf(bump)) req |= BumpRequirements(b->Requirements(subMtlNum));
    if (Texmap* d = mapOf(displace)) req |= DisplaceRequirements(d->Requirements(subMtlNum));
    return req;
}

// Every map of the material that is on fills in the channels it reads: the bump map's go to
// bumpreq, the others' to mapreq.
inline void MapMappingsRequired(MtlBase& mtl, int subMtlNum, int bump, BitArray& mapreq, BitArray& bumpreq) {
    for (int i = 0; i < mtl.NumSubTexmaps(); ++i) {
        Texmap* map = mtl.GetSubTexmap(i);
        if (!map || !mtl.SubTexmapOn(i)) continue;
        map->MappingsRequired(subMtlNum, i == bump ? bumpreq : mapreq, bumpreq);
    }
}

// One int as a chunk's payload.
inline IOResult WriteIntPayload(ISave* isave, int v) {
    ULONG written;
    return isave->Write(&v, sizeof v, &written);
}
// A 4-byte payload, nothing more nor less; v is left alone otherwise.
inline IOResult ReadIntPayload(ILoad* iload, int& v) {
    ULONG n;
    int read = 0;
    if (iload->CurChunkLength() != sizeof read) return IO_ERROR;
    IOResult res = iload->Read(&read, sizeof read, &n);
    if (res == IO_OK) v = read;
    return res;
}
