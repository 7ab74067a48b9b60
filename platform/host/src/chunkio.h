// Little-endian fixed-size reads and writes of plain values inside a chunk, with a count of the
// bytes a reader has taken so that length fields can be checked against what remains.
#pragma once

#include <cstring>
#include <type_traits>
#include "host/ioapi.h"

namespace chunkio {

template <class T> IOResult Put(ISave* s, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    ULONG n = 0;
    return s->Write(&v, ULONG(sizeof v), &n);
}

// Reads the open chunk's payload.
class Reader {
public:
    explicit Reader(ILoad* l) : l_(l), length_(l->CurChunkLength()) {}
    template <class T> bool Get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        ULONG n = 0;
        if (Remaining() < sizeof v || l_->Read(&v, ULONG(sizeof v), &n) != IO_OK) return false;
        used_ += sizeof v;
        return true;
    }
    bool GetBytes(void* buf, ULONG size) {
        ULONG n = 0;
        if (Remaining() < size || l_->Read(buf, size, &n) != IO_OK) return false;
        used_ += size;
        return true;
    }
    ULONG Remaining() const { return length_ - used_; }

private:
    ILoad* l_;
    ULONG length_;
    ULONG used_ = 0;
};

} // namespace chunkio
