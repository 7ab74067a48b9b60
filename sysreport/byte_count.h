// The short byte-count text of the memory and drive lines: a value scaled by 1024 until it is
// at most 1000, with a fixed number of decimals and its unit.
#pragma once

#include <cstdint>
#include <string>

// 1536 with precision 2 gives "1.50 KB"; 1000 stays "1000.00 bytes"; from 1000 TB on the
// number stands alone, without a unit.
std::string FormatByteCount(int64_t count, int precision);
