// The chunk bytes a material's load and save tests build by hand: an int chunk, a new material's
// base chunk, an empty node list, and a load of such bytes with its post-load callbacks run.
#pragma once

#include <cstdint>
#include <vector>
#include "host/ioapi.h"
#include "host/nametab.h"
#include "host/testing/chunkbytes.h"

inline std::vector<uint8_t> IntChunk(USHORT id, uint32_t v) { return ChunkBytes(id, U32Bytes(v), false); }

// The base chunk id as a new material writes it: the base's empty name and its flags, none set.
inline std::vector<uint8_t> NewMtlBaseChunk(USHORT id) {
    return ChunkBytes(id, Concat({ChunkBytes(0x0001, TextBytes(""), false), IntChunk(0x0002, 0)}), true);
}

// An empty exclusion list: its flags chunk alone, with the default flags.
inline std::vector<uint8_t> EmptyNodeListBytes() {
    return IntChunk(0x0010, NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST);
}

// Loads the bytes as m's data and runs what the load registered.
template <class M> IOResult LoadBytes(M* m, const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    IOResult res = m->Load(&r);
    r.RunPostLoadCallbacks();
    return res;
}
