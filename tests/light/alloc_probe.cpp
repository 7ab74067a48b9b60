// Replaces the global allocation functions of the test program (the reader is linked in
// statically, so its allocations come here) to record the largest request and count what is not
// yet freed.
#include "alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> largest{0};
std::atomic<size_t> live{0};

void* Allocate(size_t n) {
    size_t seen = largest.load();
    while (n > seen && !largest.compare_exchange_weak(seen, n)) {
    }
    void* p = std::malloc(n ? n : 1);
    if (p) ++live;
    return p;
}

void Free(void* p) {
    if (!p) return;
    --live;
    std::free(p);
}
} // namespace

void alloc_probe::Reset() { largest = 0; }
size_t alloc_probe::Largest() { return largest; }
size_t alloc_probe::Live() { return live; }

void* operator new(size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
