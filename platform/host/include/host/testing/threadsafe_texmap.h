// Test control: a texture map that render threads may evaluate at once. It answers as TestTexmap
// does (host/testing/texmap.h) and counts its evaluations atomically. Set its answers before the
// threads start; the colour function is called from every thread at once and must bear that.
#pragma once

#include <atomic>
#include "host/testing/texmap.h"

class ThreadSafeTexmap : public CountingTexmap<std::atomic<int>> {
public:
    explicit ThreadSafeTexmap(AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f)) : CountingTexmap(color) {}
    Class_ID ClassID() override { return Class_ID(0x7e570003, 0x7e570003); }
    void GetClassName(TSTR& s) override { s = "ThreadSafeTexmap"; }
    int Evaluations() const { return colorEvals.load() + monoEvals.load() + perturbEvals.load(); }
};
