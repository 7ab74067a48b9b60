// Scene files built by hand, chunk by chunk, in the format of host/scene.h: for shapes that the
// saver never writes and for scenes too large to keep as fixture files.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>
#include "host/iparamb2.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"

namespace scenebytes {

using Bytes = std::vector<uint8_t>;

template <class T> Bytes Raw(const T& v) {
    Bytes b(sizeof v);
    memcpy(b.data(), &v, sizeof v);
    return b;
}

inline Bytes Indices(const std::vector<int32_t>& values) {
    Bytes b = Raw(uint32_t(values.size()));
    for (int32_t v : values) {
        Bytes e = Raw(v);
        b.insert(b.end(), e.begin(), e.end());
    }
    return b;
}

inline Bytes ClassRecord(SClass_ID super, Class_ID id) {
    return ChunkBytes(SCENE_CLASS_CHUNK,
                      Concat({Raw(uint32_t(super)), Raw(uint32_t(id.PartA())), Raw(uint32_t(id.PartB()))}),
                      false);
}

// A data record holding sub-chunks (or nothing).
inline Bytes DataRecord(const std::vector<Bytes>& chunks) {
    Bytes all;
    for (const Bytes& c : chunks)
        all.insert(all.end(), c.begin(), c.end());
    return ChunkBytes(SCENE_DATA_CHUNK, all, !chunks.empty());
}

inline Bytes RefsRecord(const std::vector<int32_t>& refs) {
    return ChunkBytes(SCENE_REFS_CHUNK, Indices(refs), false);
}

inline Bytes Object(SClass_ID super, Class_ID id, const std::vector<Bytes>& data,
                    const std::vector<int32_t>& refs) {
    return ChunkBytes(SCENE_OBJECT_CHUNK,
                      Concat({ClassRecord(super, id), DataRecord(data), RefsRecord(refs)}), true);
}

// The object records given as they are, a version record before them, the roots after.
inline Bytes Scene(const std::vector<Bytes>& objects, const std::vector<int32_t>& roots) {
    Bytes all = ChunkBytes(SCENE_VERSION_CHUNK, Raw(uint32_t(1)), false);
    for (const Bytes& o : objects)
        all.insert(all.end(), o.begin(), o.end());
    Bytes r = ChunkBytes(SCENE_ROOTS_CHUNK, Indices(roots), false);
    all.insert(all.end(), r.begin(), r.end());
    return ChunkBytes(SCENE_CHUNK, all, true);
}

// The chunks of a parameter block's data.
inline Bytes BlockHeader(BlockID id, SClass_ID ownerSuper, Class_ID owner) {
    return ChunkBytes(0x0001,
                      Concat({Raw(int16_t(id)), Raw(uint16_t(0)), Raw(uint32_t(ownerSuper)),
                              Raw(uint32_t(owner.PartA())), Raw(uint32_t(owner.PartB()))}),
                      false);
}
inline Bytes BlockName(const char* name) { return ChunkBytes(0x0002, TextBytes(name), false); }
// One parameter: entries already in their saved form.
inline Bytes BlockParam(ParamID id, int type, uint32_t count, const Bytes& entries) {
    return ChunkBytes(
        0x0010, Concat({Raw(int16_t(id)), Raw(uint16_t(0)), Raw(int32_t(type)), Raw(count), entries}), false);
}
// The block's references: (parameter id, table entry) per saved reference.
inline Bytes BlockRefs(const std::vector<std::pair<ParamID, int32_t>>& refs) {
    Bytes b = Raw(uint32_t(refs.size()));
    for (auto [id, entry] : refs) {
        Bytes e = Concat({Raw(int16_t(id)), Raw(uint16_t(0)), Raw(entry)});
        b.insert(b.end(), e.begin(), e.end());
    }
    return ChunkBytes(0x0020, b, false);
}

// The chunks of a keyframe controller's data: the constant, then keys of (time, value).
inline Bytes KeyValue(uint32_t dimension, float x, float y, float z) {
    return ChunkBytes(0x0001, Concat({Raw(dimension), Raw(x), Raw(y), Raw(z)}), false);
}
inline Bytes Keys(const std::vector<std::pair<int32_t, float>>& keys) {
    Bytes b = Raw(uint32_t(keys.size()));
    for (auto [t, v] : keys) {
        Bytes e = Concat({Raw(t), Raw(v), Raw(0.0f), Raw(0.0f)});
        b.insert(b.end(), e.begin(), e.end());
    }
    return ChunkBytes(0x0002, b, false);
}

} // namespace scenebytes
