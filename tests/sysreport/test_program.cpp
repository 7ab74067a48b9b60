// The real program under Wine, checked against what the same system calls answer here.
#include <gtest/gtest.h>
#include <direct.h>
#include <cmath>
#include "memory_info.h"
#include "byte_count.h"
#include "program_run.h"

namespace {

class Program : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new ProgramRun(RunSysreport()); }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static const std::vector<std::string>& Lines() { return run->lines; }
    static ProgramRun* run;
};
ProgramRun* Program::run = nullptr;

TEST_F(Program, ExitsZeroAndPrintsEveryHeadingInOrder) {
    ASSERT_TRUE(run->started);
    EXPECT_EQ(0u, run->exitCode);
    const char* const headings[] = {
        "PROCESSOR INFORMATION", "PROCESSOR FEATURES",     "OS INFORMATION",     "MEMORY INFORMATION",
        "SOCKET INFORMATION",    "HARD DRIVE INFORMATION", "3DSMAX INFORMATION", "OSTREL T/Q INFORMATION"};
    const std::vector<std::string>& lines = Lines();
    size_t at = 0;
    for (const char* heading : headings) {
        while (at < lines.size() && lines[at] != heading)
            ++at;
        ASSERT_LT(at + 1, lines.size()) << heading << " missing or out of order";
        ASSERT_GT(at, 0u);
        std::string dashes(strlen(heading), '-');
        EXPECT_EQ(dashes, lines[at - 1]) << heading;
        EXPECT_EQ(dashes, lines[at + 1]) << heading;
    }
    // Every line ends in the text stream's CR LF, and the report in "Versions:" and two empty lines.
    for (size_t i = run->output.find('\n'); i != std::string::npos; i = run->output.find('\n', i + 1))
        ASSERT_EQ('\r', run->output[i - 1]) << "bare newline at byte " << i;
    ASSERT_GE(run->output.size(), 22u);
    EXPECT_EQ("Versions:       \r\n\r\n\r\n", run->output.substr(run->output.size() - 22));
}

// Figures that move while the two processes run are compared within a tenth of their total.
void ExpectClose(SIZE_T figure, SIZE_T total, const std::string& shown, const char* what) {
    double expected = double(figure) + 655360.0;
    double parsed = ParseByteText(shown);
    ASSERT_GE(parsed, 0.0) << what << ": " << shown;
    EXPECT_LE(std::fabs(parsed - expected), 0.1 * double(total)) << what << ": " << shown;
}

TEST_F(Program, MemoryLinesAgreeWithTheMemoryStatus) {
    MEMORYSTATUS status = {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    const std::vector<std::string>& lines = Lines();
    EXPECT_EQ(FormatMemoryFigure(status.dwTotalPhys, 0), ValueOf(lines, "Total:         "));
    EXPECT_EQ(FormatMemoryFigure(status.dwTotalPageFile, 2), ValueOf(lines, "Total Page:    "));
    EXPECT_EQ(FormatMemoryFigure(status.dwTotalVirtual, 2), ValueOf(lines, "Total Virtual: "));
    ExpectClose(status.dwAvailPhys, status.dwTotalPhys, ValueOf(lines, "Available:     "), "available");
    ExpectClose(status.dwAvailPageFile, status.dwTotalPageFile, ValueOf(lines, "Avail Page:    "), "page");
    ExpectClose(status.dwAvailVirtual, status.dwTotalVirtual, ValueOf(lines, "Avail Virtual: "), "virtual");
}

struct ExpectedDrive {
    std::string head;  // root, file system, serial and total, up to " Free: "
    std::string marks; // the text after the free size
    uint64_t total = 0, free = 0;
};

// The fixed drives from C: on, as the drive calls answer them in this process.
std::vector<ExpectedDrive> FixedDrives() {
    char systemDir[MAX_PATH], windowsDir[MAX_PATH];
    GetSystemDirectoryA(systemDir, MAX_PATH);
    GetWindowsDirectoryA(windowsDir, MAX_PATH);
    DWORD present = GetLogicalDrives();
    std::vector<ExpectedDrive> drives;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        std::string root = std::string(1, letter) + ":\\";
        if (!(present & (1u << (letter - 'A'))) || GetDriveTypeA(root.c_str()) != DRIVE_FIXED) continue;
        ExpectedDrive d;
        ULARGE_INTEGER available, total, free;
        std::string totalText = "0";
        if (GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) {
            d.total = total.QuadPart;
            d.free = free.QuadPart;
            totalText = FormatByteCount(int64_t(d.total), 2);
        }
        char volume[32], fileSystem[32] = "Unknown";
        DWORD serial = 0, length, flags;
        if (!GetVolumeInformationA(root.c_str(), volume, sizeof volume, &serial, &length, &flags, fileSystem,
                                   sizeof fileSystem)) {
            strcpy(fileSystem, "Unknown");
            serial = 0;
        }
        char serialText[16];
        snprintf(serialText, sizeof serialText, "%lx", (unsigned long)serial);
        d.head = "(" + root + ") " + fileSystem + " SN:0x" + serialText + " Total: " + totalText + " Free: ";
        d.marks = " ";
        if (_getdrive() == letter - 'A' + 1) d.marks += " *C";
        if (systemDir[0] == letter) d.marks += " *S";
        if (windowsDir[0] == letter) d.marks += " *W";
        drives.push_back(d);
    }
    return drives;
}

TEST_F(Program, DriveLinesAgreeWithTheDriveCalls) {
    const std::vector<std::string>& lines = Lines();
    auto heading = std::find(lines.begin(), lines.end(), "HARD DRIVE INFORMATION");
    ASSERT_NE(lines.end(), heading);
    std::vector<std::string> shown;
    for (auto it = heading + 2; it != lines.end() && !it->empty(); ++it)
        shown.push_back(*it);

    std::vector<ExpectedDrive> expected = FixedDrives();
    ASSERT_EQ(expected.size(), shown.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& line = shown[i];
        const ExpectedDrive& d = expected[i];
        ASSERT_EQ(d.head, line.substr(0, d.head.size()));
        ASSERT_GT(line.size(), d.head.size() + d.marks.size());
        EXPECT_EQ(d.marks, line.substr(line.size() - d.marks.size())) << line;
        std::string freeText = line.substr(d.head.size(), line.size() - d.head.size() - d.marks.size());
        double parsed = ParseByteText(freeText);
        ASSERT_GE(parsed, 0.0) << line;
        EXPECT_LE(std::fabs(parsed - double(d.free)), 0.01 * double(d.total) + 1e9) << line;
    }
}

} // namespace
