// Little-endian packing of the photometric record's fixed-size blocks, and whole reads and
// writes through the host's chunk interfaces.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include "host/ioapi.h"

class RecordBytes {
public:
    explicit RecordBytes(uint8_t* data) : data(data) {}
    void PutInt(int32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at++] = uint8_t(uint32_t(v) >> (8 * i));
    }
    void PutFloat(float f) {
        int32_t v;
        std::memcpy(&v, &f, 4);
        PutInt(v);
    }
    void PutBytes(const void* p, size_t n) {
        std::memcpy(data + at, p, n);
        at += n;
    }
    int32_t GetInt() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(data[at++]) << (8 * i);
        return int32_t(v);
    }
    float GetFloat() {
        int32_t v = GetInt();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    void GetBytes(void* p, size_t n) {
        std::memcpy(p, data + at, n);
        at += n;
    }

private:
    uint8_t* data;
    size_t at = 0;
};

// One 4-byte field of a record: a member of T, an int32 or a float32, with its empty value. A
// reader lists its fields once in a table of these, and resets, stores, restores and copies them
// all through it.
template <class T> struct RecordField {
    int T::*asInt; // exactly one of the two is set
    float T::*asFloat;
    int empty;

    void Reset(T& t) const {
        if (asInt)
            t.*asInt = empty;
        else
            t.*asFloat = float(empty);
    }
    void Copy(const T& from, T& to) const {
        if (asInt)
            to.*asInt = from.*asInt;
        else
            to.*asFloat = from.*asFloat;
    }
    void Put(const T& t, RecordBytes& out) const {
        if (asInt)
            out.PutInt(t.*asInt);
        else
            out.PutFloat(t.*asFloat);
    }
    void Get(T& t, RecordBytes& in) const {
        if (asInt)
            t.*asInt = in.GetInt();
        else
            t.*asFloat = in.GetFloat();
    }
    // Every float a record holds must be finite.
    bool Finite(const T& t) const { return asInt || std::isfinite(t.*asFloat); }
};

// Writes all n bytes: the writer's own failure, or IO_ERROR when it took fewer.
inline IOResult WriteAll(ISave* isave, const void* p, size_t n) {
    ULONG written = 0;
    IOResult res = isave->Write(p, ULONG(n), &written);
    if (res != IO_OK) return res;
    return written == n ? IO_OK : IO_ERROR;
}

// Reads exactly n bytes: the reader's own failure, or IO_ERROR on a shortfall.
inline IOResult ReadAll(ILoad* iload, void* p, size_t n) {
    ULONG got = 0;
    IOResult res = iload->Read(p, ULONG(n), &got);
    if (res != IO_OK) return res;
    return got == n ? IO_OK : IO_ERROR;
}

inline IOResult WriteInt(ISave* isave, int32_t v) {
    uint8_t b[4];
    RecordBytes(b).PutInt(v);
    return WriteAll(isave, b, 4);
}

inline IOResult ReadInt(ILoad* iload, int32_t* v) {
    uint8_t b[4];
    IOResult res = ReadAll(iload, b, 4);
    if (res == IO_OK) *v = RecordBytes(b).GetInt();
    return res;
}
