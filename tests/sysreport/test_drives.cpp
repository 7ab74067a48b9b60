/*
 * Checks which drives DriveList picks from a fake source, what it records about them, and how
 * DriveLine prints one. The walk tests share a fixture that fills the source with eight drives. A
 * test adjusts the source before constructing a DriveList, because construction already performs
 * the walk, and then reads the result through GetDrives. The line test needs no source: it fills a
 * DriveInfo by hand.
 */
#include <gtest/gtest.h>
#include "fakes.h"
#include "report.h"

namespace {

const uint64_t GB = 1024ull * 1024 * 1024;

// A machine with one drive of every kind the walk meets.
class DriveWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests reach into this list by position, with index 1 for C: and index 4 for F:, so new
        // entries belong at the end. G:, H: and I: have types that no selection bit covers.
        source.drives = {
            {'A', kDriveRemovable, 1474560, 0},
            {'C', kDriveFixed, 80 * GB, 20 * GB, "NTFS", 0x1c2d3e4f},
            {'D', kDriveCdRom, 650000000, 0, "CDFS", 0x1234},
            {'E', kDriveNetwork, 2 * GB, GB, "NTFS", 0x77},
            {'F', kDriveFixed, 10 * GB, 5 * GB},
            {'G', 6, GB, GB}, // RAM disk
            {'H', 0, GB, GB}, // unknown type
            {'I', kDriveNoRoot, GB, GB},
        };
        source.drives[4].volumeAnswers = false; // F: holds no medium
    }
    std::vector<char> Letters(const DriveList& list) {
        std::vector<char> letters;
        for (const DriveInfo& d : list.GetDrives())
            letters.push_back(d.GetRoot()[0]);
        return letters;
    }
    FakeDriveSource source;
};

TEST_F(DriveWalk, SelectsTheDriveTypesOfTheMask) {
    struct Case {
        uint32_t selection;
        std::vector<char> expected;
    };
    // Even with all four bits set, G:, H: and I: stay out, and an empty mask lists nothing.
    const Case cases[] = {
        {kSelectFixed | kSelectNetwork, {'C', 'E', 'F'}},
        {kSelectFixed, {'C', 'F'}},
        {kSelectNetwork, {'E'}},
        {kSelectCdRom, {'D'}},
        {kSelectRemovable, {'A'}},
        {kSelectRemovable | kSelectCdRom | kSelectFixed | kSelectNetwork, {'A', 'C', 'D', 'E', 'F'}},
        {0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Letters(DriveList(c.selection, source))) << c.selection;
}

TEST_F(DriveWalk, StartsAtCUnlessRemovableDrivesAreSelected) {
    // B: is fixed and therefore matches the mask, yet it is left out because the walk begins at
    // C:. It is appended last here but listed second below, which shows that letters set the
    // order, not the source's vector.
    source.drives.push_back({'B', kDriveFixed, GB, GB});
    DriveList list(kSelectFixed | kSelectNetwork, source);
    EXPECT_EQ("C:\\", source.typeQueries.front());
    EXPECT_EQ((std::vector<char>{'C', 'E', 'F'}), Letters(list));

    // The log grows across walks; without clearing it, front() would still be the root asked first
    // by the previous list.
    source.typeQueries.clear();
    DriveList withRemovable(kSelectRemovable | kSelectFixed, source);
    EXPECT_EQ("A:\\", source.typeQueries.front());
    EXPECT_EQ((std::vector<char>{'A', 'B', 'C', 'F'}), Letters(withRemovable));
}

TEST_F(DriveWalk, RecordsTypeSizesAndVolume) {
    // Copying into a local vector lets the drives outlive the temporary DriveList, which is gone
    // at the end of this statement.
    std::vector<DriveInfo> drives = DriveList(kSelectFixed | kSelectNetwork, source).GetDrives();
    ASSERT_EQ(3u, drives.size());
    EXPECT_EQ(kDriveFixed, drives[0].GetType());
    EXPECT_EQ("Fixed drive", drives[0].GetTypeName());
    EXPECT_EQ("80.00 GB", drives[0].GetTotal());
    EXPECT_EQ("20.00 GB", drives[0].GetFree());
    EXPECT_EQ("NTFS", drives[0].GetFileSystem());
    EXPECT_EQ(0x1c2d3e4fu, drives[0].GetSerial());
    EXPECT_EQ("Network drive", drives[1].GetTypeName());
    // A drive whose volume cannot be read is still listed.
    EXPECT_EQ("Unknown", drives[2].GetFileSystem());
    EXPECT_EQ(0u, drives[2].GetSerial());
    EXPECT_EQ(1, source.loads);
    EXPECT_EQ(1, source.releases);
}

TEST_F(DriveWalk, MarksCurrentSystemAndWindowsDrives) {
    struct Case {
        int current;
        const char* systemDirectory;
        const char* windowsDirectory;
        int expected[3][3]; // current, system, Windows of C:, E:, F:
    };
    // Current drives count from 1 for A:, so 6 marks F: and 1 marks nothing, as A: is not
    // selected. The second row puts the system and Windows directories on different drives to show
    // that each mark is set on its own. Lower-case paths match no root, while the numeric current
    // drive still marks E:.
    const Case cases[] = {
        {3, "C:\\WINDOWS\\system32", "C:\\WINDOWS", {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
        {6, "F:\\WINNT\\system32", "C:\\WINNT", {{0, 0, 1}, {0, 0, 0}, {1, 1, 0}}},
        {5, "c:\\windows\\system32", "c:\\windows", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}}, // exact comparison
        {1, "", "", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        source.currentDrive = c.current;
        source.systemDirectory = c.systemDirectory;
        source.windowsDirectory = c.windowsDirectory;
        std::vector<DriveInfo> drives = DriveList(kSelectFixed | kSelectNetwork, source).GetDrives();
        ASSERT_EQ(3u, drives.size());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.expected[i][0], drives[i].GetCurrent()) << c.systemDirectory << " drive " << i;
            EXPECT_EQ(c.expected[i][1], drives[i].GetSystem()) << c.systemDirectory << " drive " << i;
            EXPECT_EQ(c.expected[i][2], drives[i].GetWindows()) << c.systemDirectory << " drive " << i;
        }
    }
}

TEST_F(DriveWalk, FailedSizeQueries) {
    // C: is entry 1 in the source but entry 0 in the result, since A: is not selected.
    source.drives[1].sizeAnswers = false;
    std::vector<DriveInfo> drives = DriveList(kSelectFixed, source).GetDrives();
    EXPECT_EQ("0", drives[0].GetTotal());
    EXPECT_EQ("0", drives[0].GetFree());

    // The failure text depends on the call used: the newer call leaves a plain "0", while the
    // older one yields a formatted zero.
    source.hasFreeSpaceEx = false;
    drives = DriveList(kSelectFixed, source).GetDrives();
    EXPECT_EQ("0.00 bytes", drives[0].GetTotal());
    EXPECT_EQ("0.00 bytes", drives[0].GetFree());
}

TEST_F(DriveWalk, OlderFreeSpaceCallCountsPast4GB) {
    // The counts below are sectors per cluster, bytes per sector, free clusters and total
    // clusters. 8 * 512 is 4096 bytes per cluster; times 10485760 gives 40 GB and times 2621440
    // gives 10 GB, so the products need 64 bits.
    source.hasFreeSpaceEx = false;
    // 40 GB in 4 KB clusters, 10 GB of them free.
    source.drives[1].clusters = {8, 512, 2621440, 10485760};
    std::vector<DriveInfo> drives = DriveList(kSelectFixed, source).GetDrives();
    EXPECT_EQ("40.00 GB", drives[0].GetTotal());
    EXPECT_EQ("10.00 GB", drives[0].GetFree());
}

TEST_F(DriveWalk, KernelLibraryMissingKeepsTheList) {
    DriveList list(kSelectFixed, source);
    source.kernelLoads = false;
    // With no drives left in the source, a walk would empty the list. That C: and F: remain proves
    // that a failed load ends Refresh before the old entries are touched.
    source.drives.clear();
    list.Refresh(kSelectFixed);
    EXPECT_EQ((std::vector<char>{'C', 'F'}), Letters(list));
    EXPECT_TRUE(DriveList(kSelectFixed, source).GetDrives().empty());
}

TEST(DriveLine, RootFileSystemSerialSizesAndMarks) {
    struct Case {
        int current, system, windows;
        DWORD serial;
        const char* expected;
    };
    // The text ends in a space after the free size even without marks, and each mark brings its
    // own leading space, hence two spaces before the first. Serials are lower-case hex without
    // leading zeros.
    const Case cases[] = {
        {1, 1, 1, 0xABCDEF01, "(C:\\) NTFS SN:0xabcdef01 Total: 80.00 GB Free: 20.00 GB  *C *S *W"},
        {0, 0, 0, 0x00001234, "(C:\\) NTFS SN:0x1234 Total: 80.00 GB Free: 20.00 GB "},
        {0, 1, 0, 0, "(C:\\) NTFS SN:0x0 Total: 80.00 GB Free: 20.00 GB  *S"},
        {1, 0, 1, 7, "(C:\\) NTFS SN:0x7 Total: 80.00 GB Free: 20.00 GB  *C *W"},
    };
    for (const Case& c : cases) {
        DriveInfo drive;
        drive.SetRoot("C:\\");
        drive.SetFileSystem("NTFS");
        drive.SetTotal("80.00 GB");
        drive.SetFree("20.00 GB");
        drive.SetSerial(c.serial);
        drive.SetCurrent(c.current);
        drive.SetSystem(c.system);
        drive.SetWindows(c.windows);
        EXPECT_EQ(c.expected, DriveLine(drive));
    }
}

} // namespace
