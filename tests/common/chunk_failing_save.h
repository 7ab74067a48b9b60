// A chunk writer that fails every write inside an open chunk of one id (nested chunks included),
// for tests of what an object answers when one of its chunks cannot be written, and the ids of
// the top-level chunks it wrote.
#pragma once

#include <algorithm>
#include <vector>
#include "host/ioapi.h"

class ChunkFailingSave : public ChunkWriter {
public:
    explicit ChunkFailingSave(USHORT id) : failIn_(id) {}
    void BeginChunk(USHORT id) override {
        open_.push_back(id);
        ChunkWriter::BeginChunk(id);
    }
    void EndChunk() override {
        open_.pop_back();
        ChunkWriter::EndChunk();
    }
    IOResult Write(const void* buf, ULONG n, ULONG* written) override {
        if (std::find(open_.begin(), open_.end(), failIn_) != open_.end()) return IO_ERROR;
        return ChunkWriter::Write(buf, n, written);
    }

private:
    USHORT failIn_;
    std::vector<USHORT> open_;
};

// The ids of the top-level chunks of bytes, in order.
inline std::vector<USHORT> TopChunks(const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    std::vector<USHORT> ids;
    while (r.OpenChunk() == IO_OK) {
        ids.push_back(r.CurChunkID());
        r.CloseChunk();
    }
    return ids;
}
