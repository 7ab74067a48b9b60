#include <gtest/gtest.h>
#include "fakes.h"

namespace {

const DWORD MB = 1024 * 1024;

struct Case {
    const char* what;
    MEMORYSTATUS status; // length, load, then the six figures
    const char* expected[6];
};

const Case cases[] = {
    // Each figure distinct, so that a figure shown on another line is seen.
    {"distinct figures",
     {sizeof(MEMORYSTATUS), 0, 511 * MB, 100 * MB + 300000, 1024 * MB, 700 * MB + 123456, 2047 * MB,
      1500 * MB},
     {"512 MB", "100.91 MB", "1.00 GB", "700.74 MB", "2.00 GB", "1.47 GB"}},
    // The 640 KB are added in 64 bits: the largest figure must not wrap to a small one.
    {"largest figures",
     {sizeof(MEMORYSTATUS), 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
     {"4 GB", "4.00 GB", "4.00 GB", "4.00 GB", "4.00 GB", "4.00 GB"}},
    {"zero figures",
     {sizeof(MEMORYSTATUS), 0, 0, 0, 0, 0, 0, 0},
     {"640 KB", "640.00 KB", "640.00 KB", "640.00 KB", "640.00 KB", "640.00 KB"}},
};

TEST(MemoryInfo, FormatsTheSixFigures) {
    for (const Case& c : cases) {
        FakeMemorySource source;
        source.status = c.status;
        MemoryInfo memory(source);
        const std::string shown[6] = {memory.GetTotalPhysical(), memory.GetAvailablePhysical(),
                                      memory.GetTotalPageFile(), memory.GetAvailablePageFile(),
                                      memory.GetTotalVirtual(),  memory.GetAvailableVirtual()};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.expected[i], shown[i]) << c.what << ", figure " << i;
    }
}

TEST(MemoryInfo, RefreshReplacesTheTexts) {
    FakeMemorySource source;
    source.status.dwTotalPhys = 100 * MB;
    MemoryInfo memory(source);
    source.status.dwTotalPhys = 200 * MB;
    memory.Refresh();
    EXPECT_EQ("201 MB", memory.GetTotalPhysical());
}

} // namespace
