// Watches the allocations of this test program: the size of the largest single one since Reset,
// and the number of allocations not yet freed.
#pragma once

#include <cstddef>

namespace alloc_probe {
void Reset();
size_t Largest();
size_t Live();
} // namespace alloc_probe
