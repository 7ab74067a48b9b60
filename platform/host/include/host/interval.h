// Interval: a closed range of host time over which a value is valid.
#pragma once

#include "host/hostapi.h"

// Does set arithmetic on two inclusive tick bounds. The setters store bounds unchecked, so an end
// may precede its start. Containment, duration and the operators therefore consult Empty() before
// they rely on the bounds.
constexpr TimeValue TIME_NegInfinity = int(0x80000000);
constexpr TimeValue TIME_PosInfinity = 0x7fffffff;

class Interval {
public:
    constexpr Interval() = default; // empty (NEVER)
    constexpr Interval(TimeValue s, TimeValue e) : start(s), end(e) {}

    void Set(TimeValue s, TimeValue e) {
        start = s;
        end = e;
    }
    void SetStart(TimeValue s) { start = s; }
    void SetEnd(TimeValue e) { end = e; }
    void SetInfinite() {
        start = TIME_NegInfinity;
        end = TIME_PosInfinity;
    }
    void SetEmpty() {
        start = TIME_NegInfinity;
        end = TIME_NegInfinity;
    }
    void SetInstant(TimeValue t) { start = end = t; }
    TimeValue Start() const { return start; }
    TimeValue End() const { return end; }
    TimeValue Duration() const { return Empty() ? 0 : end - start + 1; }

    // Two forms count as empty: the NEVER pair, which an instant at TIME_NegInfinity also matches,
    // and reversed bounds such as 10 to 5.
    bool Empty() const { return (start == TIME_NegInfinity && end == TIME_NegInfinity) || end < start; }
    bool InInterval(TimeValue t) const { return !Empty() && t >= start && t <= end; }
    bool InInterval(const Interval& i) const {
        // Without the first test, a reversed 8 to 2 would pass as part of 0 to 10.
        return !i.Empty() && InInterval(i.start) && InInterval(i.end);
    }

    // Intersection.
    Interval operator&(const Interval& i) const {
        if (Empty() || i.Empty()) return Interval();
        Interval r(start > i.start ? start : i.start, end < i.end ? end : i.end);
        // 0 to 5 with 6 to 9 gives 6 to 5, normalised to NEVER; with 5 to 9 the instant 5 remains.
        return r.end < r.start ? Interval() : r;
    }
    Interval& operator&=(const Interval& i) { return *this = *this & i; }
    // Widens the interval to hold time t.
    Interval& operator+=(TimeValue t) {
        // Plain widening would keep the start of NEVER at TIME_NegInfinity.
        if (Empty())
            SetInstant(t);
        else {
            if (t < start) start = t;
            if (t > end) end = t;
        }
        return *this;
    }
    bool operator==(const Interval& i) const {
        // Empty intervals are equal whatever their bounds.
        return (Empty() && i.Empty()) || (start == i.start && end == i.end);
    }
    bool operator!=(const Interval& i) const { return !(*this == i); }

private:
    TimeValue start = TIME_NegInfinity;
    TimeValue end = TIME_NegInfinity;
};

inline constexpr Interval FOREVER{TIME_NegInfinity, TIME_PosInfinity};
inline constexpr Interval NEVER{TIME_NegInfinity, TIME_NegInfinity};
