// Class_ID: the two-word identifier of a plug-in class, unique within its super class.
#pragma once

#include "host/hostapi.h"

// Behaves as a plain value: ids are equal only when both words match, and ordering goes by the
// first word, then the second, so an id can be a key in a sorted container.
class Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(ULONG a, ULONG b) : a_(a), b_(b) {}
    constexpr ULONG PartA() const { return a_; }
    constexpr ULONG PartB() const { return b_; }
    void SetPartA(ULONG a) { a_ = a; }
    void SetPartB(ULONG b) { b_ = b; }
    constexpr bool operator==(const Class_ID& c) const { return a_ == c.a_ && b_ == c.b_; }
    constexpr bool operator!=(const Class_ID& c) const { return !(*this == c); }
    constexpr bool operator<(const Class_ID& c) const { return a_ < c.a_ || (a_ == c.a_ && b_ < c.b_); }

private:
    // A default-constructed id has all bits set in both words, so it differs from Class_ID(0, 0).
    ULONG a_ = 0xffffffff;
    ULONG b_ = 0xffffffff;
};
