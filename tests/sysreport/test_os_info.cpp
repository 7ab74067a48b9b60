/*
 * Checks the system name that OperatingSystemInfo builds from a version record and an optional
 * product type. One table covers the naming; separate tests cover the record sizes tried, the
 * absence of any record, and a repeated Refresh. The source is filled before the object is
 * constructed, because the constructor already queries it and builds the name.
 */
#include <gtest/gtest.h>
#include "fakes.h"

namespace {

// The platform numbers Windows reports in its version record.
enum { kWin32s = 0, k9x = 1, kNT = 2, kCE = 3 };

struct Case {
    VersionRecord record;
    bool hasProductType;
    ULONG productType;
    const char* expected;
};

// Expected names are compared exactly, spaces included. An NT-platform version without a name of
// its own, such as 5.2 or 6.1, shows only service pack and build. The build is the low 16 bits:
// 0x05010A28 gives 0x0A28, which is 2600. An available product type 2 or 3 adds a suffix on the
// other platforms too, and type 1 adds nothing.
const Case cases[] = {
    {{kWin32s, 3, 10, 0, ""}, false, 0, "Microsoft Win32s "},
    {{k9x, 4, 0, 0x040003B6, ""}, false, 0, "Microsoft Windows 95 "},
    {{k9x, 4, 0, 0x04000457, " C"}, false, 0, "Microsoft Windows 95 OSR2 "},
    {{k9x, 4, 0, 0x04000457, " B"}, false, 0, "Microsoft Windows 95 B "},
    {{k9x, 4, 10, 0x040A07CE, " "}, false, 0, "Microsoft Windows 98 "},
    {{k9x, 4, 10, 0x040A08AE, " A "}, false, 0, "Microsoft Windows 98 SE "},
    {{k9x, 4, 90, 0x045A0BB8, " "}, false, 0, "Microsoft Windows Me "},
    {{k9x, 4, 3, 0, ""}, false, 0, ""},
    {{k9x, 3, 0, 0, ""}, false, 0, ""},
    {{kNT, 3, 51, 1057, "Service Pack 5"},
     false,
     0,
     "Microsoft Windows NT version 3.51 Service Pack 5 (Build 1057) "},
    {{kNT, 4, 0, 1381, "Service Pack 6"},
     true,
     1,
     "Microsoft Windows NT version 4.0 Service Pack 6 (Build 1381) "},
    {{kNT, 4, 0, 1381, "Service Pack 6"},
     true,
     3,
     "Microsoft Windows NT version 4.0 Service Pack 6 (Build 1381)  Advanced Server"},
    {{kNT, 5, 0, 2195, "Service Pack 4"}, true, 1, "Microsoft Windows 2000 Service Pack 4 (Build 2195)"},
    {{kNT, 5, 0, 2195, "Service Pack 4"},
     true,
     2,
     "Microsoft Windows 2000 Service Pack 4 (Build 2195) Server"},
    {{kNT, 5, 1, 2600, "Service Pack 2"}, true, 1, "Microsoft Windows XP Service Pack 2 (Build 2600)"},
    {{kNT, 5, 1, 2600, ""}, true, 1, "Microsoft Windows XP  (Build 2600)"},
    {{kNT, 5, 2, 3790, "Service Pack 1"}, true, 3, "Service Pack 1 (Build 3790) Advanced Server"},
    {{kNT, 6, 1, 7601, "Service Pack 1"}, true, 1, "Service Pack 1 (Build 7601)"},
    {{kNT, 5, 1, 0x05010A28, "Service Pack 3"}, true, 1, "Microsoft Windows XP Service Pack 3 (Build 2600)"},
    {{kCE, 4, 0, 0, ""}, true, 3, " Advanced Server"},
    {{k9x, 4, 10, 0, ""}, true, 2, "Microsoft Windows 98  Server"},
};

TEST(OperatingSystemInfo, NamesEveryPlatformAndVersion) {
    for (const Case& c : cases) {
        // A new source and object for each row, as names would otherwise pile up in one object.
        FakeVersionSource source;
        source.record = c.record;
        source.hasProductType = c.hasProductType;
        source.productType = c.productType;
        OperatingSystemInfo os(source);
        EXPECT_EQ(c.expected, os.GetName())
            << "platform " << c.record.platform << " version " << c.record.major << "." << c.record.minor
            << " type " << c.productType;
    }
}

TEST(OperatingSystemInfo, FallsBackToTheBasicRecord) {
    FakeVersionSource source;
    source.record = {kNT, 4, 0, 1381, "Service Pack 3"};
    source.acceptedSize = kVersionRecordBasic;
    OperatingSystemInfo os(source);
    // The extended size of 156 bytes is tried first, and the basic 148 only after it is refused.
    EXPECT_EQ((std::vector<DWORD>{156, 148}), source.askedSizes);
    EXPECT_EQ("Microsoft Windows NT version 4.0 Service Pack 3 (Build 1381) ", os.GetName());
}

TEST(OperatingSystemInfo, NoVersionRecordLeavesTheNameEmpty) {
    FakeVersionSource source;
    source.record = {kNT, 5, 1, 2600, "Service Pack 2"};
    source.acceptedSize = 0;
    // A product type is on offer, so an empty name also proves that no " Advanced Server" suffix
    // is added once both record sizes have failed.
    source.hasProductType = true;
    source.productType = 3;
    OperatingSystemInfo os(source);
    EXPECT_EQ((std::vector<DWORD>{156, 148}), source.askedSizes);
    EXPECT_EQ("", os.GetName());
}

TEST(OperatingSystemInfo, RefreshAppendsToTheName) {
    FakeVersionSource source;
    source.record = {kWin32s, 3, 11, 0, ""};
    OperatingSystemInfo os(source);
    // Construction has built the name once already, so a single further call makes two copies.
    os.Refresh();
    EXPECT_EQ("Microsoft Win32s Microsoft Win32s ", os.GetName());
}

} // namespace
