// Test control: the bytes of the scene chunk format (host/ioapi.h), built by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>
#include "host/hostapi.h"

// One chunk: id, size word (with the container bit when the payload is chunks), payload.
inline std::vector<uint8_t> ChunkBytes(USHORT id, const std::vector<uint8_t>& payload, bool container) {
    uint32_t size = uint32_t(payload.size() + 6) | (container ? 0x80000000u : 0);
    std::vector<uint8_t> b = {uint8_t(id), uint8_t(id >> 8)};
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(size >> (8 * i)));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// A 32-bit number and a float, little-endian.
inline std::vector<uint8_t> U32Bytes(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
inline std::vector<uint8_t> F32Bytes(float f) {
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    return U32Bytes(bits);
}

// A text and its terminator.
inline std::vector<uint8_t> TextBytes(const char* s) { return std::vector<uint8_t>(s, s + strlen(s) + 1); }

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
