// BitArray: a resizable array of bits.
#pragma once

#include <cstddef>
#include <vector>

// Keeps one flag per index in a vector, with single-bit access and set operations on whole arrays.
// Indexed reads and writes are checked through In, so an index outside the array reads as false
// and writing to it does nothing.
class BitArray {
public:
    BitArray() = default;
    explicit BitArray(int n) { SetSize(n); }

    int GetSize() const { return int(bits_.size()); }
    // Resizes; with save the first bits keep their values, otherwise all are cleared.
    void SetSize(int n, bool save = false) {
        // A negative n gives size 0 on both paths.
        if (!save)
            bits_.assign(n < 0 ? 0 : size_t(n), false);
        else
            bits_.resize(n < 0 ? 0 : size_t(n), false);
    }
    void Set(int i) {
        if (In(i)) bits_[size_t(i)] = true;
    }
    void Clear(int i) {
        if (In(i)) bits_[size_t(i)] = false;
    }
    void Set(int i, bool v) {
        if (In(i)) bits_[size_t(i)] = v;
    }
    void SetAll() { bits_.assign(bits_.size(), true); }
    void ClearAll() { bits_.assign(bits_.size(), false); }
    bool operator[](int i) const { return In(i) && bits_[size_t(i)]; }
    int NumberSet() const {
        int n = 0;
        for (bool b : bits_)
            n += b;
        return n;
    }
    bool AnyBitSet() const { return NumberSet() > 0; }
    // Tests for no set bits, not for size 0: eight cleared bits count as empty.
    bool IsEmpty() const { return !AnyBitSet(); }

    BitArray operator~() const {
        BitArray r = *this;
        r.bits_.flip();
        return r;
    }
    // The left size stays. Bits past the end of b read as false, so 111 &= 11 gives 110.
    BitArray& operator&=(const BitArray& b) {
        for (int i = 0; i < GetSize(); ++i)
            Set(i, (*this)[i] && b[i]);
        return *this;
    }
    // Never grows the array: set bits of b beyond this size are dropped.
    BitArray& operator|=(const BitArray& b) {
        for (int i = 0; i < GetSize(); ++i)
            Set(i, (*this)[i] || b[i]);
        return *this;
    }
    BitArray& operator^=(const BitArray& b) {
        for (int i = 0; i < GetSize(); ++i)
            Set(i, (*this)[i] != b[i]);
        return *this;
    }
    BitArray operator&(const BitArray& b) const {
        BitArray r = *this;
        return r &= b;
    }
    BitArray operator|(const BitArray& b) const {
        BitArray r = *this;
        return r |= b;
    }
    BitArray operator^(const BitArray& b) const {
        BitArray r = *this;
        return r ^= b;
    }
    // Sizes must match too, so 10 and 100 differ.
    bool operator==(const BitArray& b) const { return bits_ == b.bits_; }
    bool operator!=(const BitArray& b) const { return bits_ != b.bits_; }

private:
    bool In(int i) const { return i >= 0 && i < GetSize(); }
    std::vector<bool> bits_;
};
