// Watches the allocations of this test program: the size of the largest single one since Reset.
#pragma once

#include <cstddef>

namespace alloc_probe {
void Reset();
size_t Largest();
} // namespace alloc_probe
