#include <gtest/gtest.h>
#include "byte_count.h"

namespace {

const int64_t KB = 1024, MB = KB * KB, GB = MB * KB, TB = GB * KB;

struct Case {
    int64_t count;
    int precision;
    const char* expected;
};

const Case cases[] = {
    {0, 2, "0.00 bytes"},
    {999, 2, "999.00 bytes"},
    {1000, 2, "1000.00 bytes"}, // only values above 1000 move to the next unit
    {1001, 2, "0.98 KB"},
    {1536, 2, "1.50 KB"},
    {1000 * KB, 2, "1000.00 KB"},
    {1000 * KB + 1, 2, "0.98 MB"},
    {511 * MB + 629146, 0, "512 MB"}, // 511.6 MB rounds to the nearest whole number
    {3 * GB / 2, 2, "1.50 GB"},
    {int64_t(0xFFFFFFFF) + 655360, 2, "4.00 GB"}, // past 32 bits, no wrap
    {40 * GB, 2, "40.00 GB"},
    {2 * TB, 2, "2.00 TB"},
    {1000 * TB, 2, "1000.00 TB"},
    {1001 * TB, 2, "0.98"}, // past the last unit the number stands alone
    {5 * TB * KB * KB, 1, "5.0"},
    {1536, 0, "2 KB"},
    {1536, 3, "1.500 KB"},
};

TEST(FormatByteCount, ScalesAndNamesTheUnit) {
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FormatByteCount(c.count, c.precision))
            << c.count << " precision " << c.precision;
}

} // namespace
