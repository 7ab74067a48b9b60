// Replaces the non-throwing allocation functions of the test program (the projections are linked
// in statically, so their allocations come here). The memory comes from malloc, which the
// default operator delete gives back.
#include "failing_alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> failNext{false};

void* Allocate(size_t n) {
    if (failNext.exchange(false)) return nullptr;
    return std::malloc(n ? n : 1);
}
} // namespace

void failing_alloc::FailNextNothrow() { failNext = true; }

void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
