// Replaces the non-throwing allocation functions of the test program (the code under test is
// linked in statically, so its allocations come here). The memory comes from malloc, which the
// default operator delete gives back.
#include "tests/common/failing_alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Allocations still to succeed before one fails; -1 while none is to fail.
std::atomic<int> countdown{-1};

void* Allocate(size_t n) {
    int left = countdown.load();
    while (left >= 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) return nullptr;
    return std::malloc(n ? n : 1);
}
} // namespace

void failing_alloc::FailNextNothrow() { countdown = 0; }
void failing_alloc::FailNothrowAfter(int successes) { countdown = successes < 0 ? -1 : successes; }

void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
