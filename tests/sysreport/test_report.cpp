/*
 * Builds a whole report from fake system sources and compares its text with fixed expectations, so
 * no result depends on the machine running the tests. The fixture fills the fakes, SystemInfo
 * gathers from them in its constructor, ReportLines turns the result into lines, and PrintReport
 * writes those to a stream. Tests therefore change the fakes before they build a SystemInfo, or
 * call Refresh afterwards. Only the golden test goes through a real file, to see the line ends;
 * the others look at the lines or the getters directly.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "fake_network.h"
#include "fakes.h"
#include "recorded_cpus.h"
#include "report.h"

namespace {

// MB has 32 bits, enough for products below 4096 * MB such as 2047 * MB. Drive sizes go beyond
// that, so GB is 64 bits wide to keep 80 * GB from wrapping.
const DWORD MB = 1024 * 1024;
const uint64_t GB = 1024ull * MB;

// A Windows XP machine with two Athlon processors, 512 MB, Winsock 2.2 with one Ethernet
// adapter, a fixed system drive, a CD drive, a network drive and a second fixed drive.
class ReportFacts : public ::testing::Test {
protected:
    void SetUp() override {
        cpu.processors = 2;
        // The last number in a row is EDX, which holds the feature bits. 0x0183f9ff has bit 9
        // clear and bits 23 and 24 set, hence APIC 0, MMX 1 and FXSR 1 in the golden text. In
        // 0xc1c3f9ff, bits 31, 30 and 22 give 3dNow!, 3dNow!Ex and SSE MMX. The signature 0x642
        // gives family 6, model 4, stepping 2.
        cpu.Record({{0, 1, VENDOR_AMD},
                    {1, 0x642, 0, 0, 0x0183f9ff},
                    {0x80000000, 0x80000004, 0, 0, 0},
                    {0x80000001, 0x742, 0, 0, 0xc1c3f9ff}});
        cpu.RecordBrand("AMD Athlon(tm) Processor");
        agent.interfaces = {{24, {}}, {6, {0x00, 0x0c, 0x29, 0x3a, 0x4b, 0x5c}}};
        version.record = {2, 5, 1, 2600, "Service Pack 2"};
        version.hasProductType = true;
        version.productType = 1;
        // The report adds 655360 bytes, or 0.625 MB, to each figure. So 511 MB becomes 511.625 and
        // rounds to "512 MB", and 200 MB + 300000 bytes becomes 200.91 MB. The page file total of
        // 1247.625 MB is shown as 1.22 GB.
        memory.status.dwTotalPhys = 511 * MB;
        memory.status.dwAvailPhys = 200 * MB + 300000;
        memory.status.dwTotalPageFile = 1247 * MB;
        memory.status.dwAvailPageFile = 900 * MB + 123456;
        memory.status.dwTotalVirtual = 2047 * MB;
        memory.status.dwAvailVirtual = 2000 * MB;
        drives.drives = {
            {'C', kDriveFixed, 80 * GB, 20 * GB, "NTFS", 0x1c2d3e4f},
            {'D', kDriveCdRom, 650000000, 0, "CDFS", 0x1234},
            {'E', kDriveNetwork, 2 * GB, GB, "NTFS", 0x77},
            {'F', kDriveFixed, 10 * GB, 5 * GB, "FAT32", 0xa0b},
        };
        // Drives count from 1 for A:, so 3 puts the *C mark on C:.
        drives.currentDrive = 3;
    }
    // The sources refer to the fixture's fakes and do not copy them, so a change made after
    // construction is seen by the next Refresh.
    SystemSources Sources() { return SystemSources{cpu, clock, version, memory, network, agent, drives}; }

    // The report as the program writes it: through a text-mode stream.
    std::string Printed(const SystemInfo& info) {
        char path[MAX_PATH], folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        // With 0 as its number, GetTempFileNameA picks a free name and creates the file, so the
        // file must be deleted at the end.
        GetTempFileNameA(folder, "rep", 0, path);
        // Text mode turns each newline into CR LF. The file is read back in binary so that those
        // bytes reach the comparison unchanged.
        FILE* out = fopen(path, "w");
        PrintReport(ReportLines(info), out);
        fclose(out);
        FILE* in = fopen(path, "rb");
        std::string bytes;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
            bytes.append(buffer, n);
        fclose(in);
        DeleteFileA(path);
        return bytes;
    }

    FakeCpu cpu;
    FakeClock clock{{1200, 1200, 1200, 1200}, 0, 0};
    FakeVersionSource version;
    FakeMemorySource memory;
    FakeNetwork network;
    FakeSnmpAgent agent;
    FakeDriveSource drives;
};

std::string Joined(const std::vector<const char*>& lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Trailing spaces count: the F: line ends in one because it has no marks, and the Versions lines
// keep their padding. The two empty strings at the end yield the two empty lines that close the
// report.
const std::vector<const char*> kGolden = {
    "---------------------",
    "PROCESSOR INFORMATION",
    "---------------------",
    "CPU String:     AMD Athlon(tm) Processor",
    "CPU Speed:      1200 MHz",
    "Number of CPUs: 2",
    "Family:         6",
    "Model:          4",
    "Stepping:       2",
    "",
    "------------------",
    "PROCESSOR FEATURES",
    "------------------",
    "FPU:     1              CMOV:    1",
    "VME:     1              PAT:     1",
    "DE:      1              PSE36:   1",
    "PSE:     1              PSNUM:   0",
    "TSC:     1              CLFLUSH: 0",
    "MSR:     1              DTS:     0",
    "PAE:     1              ACPI:    0",
    "MCE:     1              MMX:     1",
    "CX8:     1              FXSR:    1",
    "APIC:    0              SSE:     0",
    "SEP:     1              SSE2:    0",
    "MTRR:    1              SS:      0",
    "PGE:     1              TM:      0",
    "MCA:     1",
    "3dNow!:  1              3dNow!Ex:1",
    "SSE MMX: 1",
    "",
    "--------------",
    "OS INFORMATION",
    "--------------",
    "OS:   Microsoft Windows XP Service Pack 2 (Build 2600)",
    "",
    "------------------",
    "MEMORY INFORMATION",
    "------------------",
    "Total:         512 MB",
    "Available:     200.91 MB",
    "Total Page:    1.22 GB",
    "Avail Page:    900.74 MB",
    "Total Virtual: 2.00 GB",
    "Avail Virtual: 1.95 GB",
    "",
    "------------------",
    "SOCKET INFORMATION",
    "------------------",
    "Version:       2.0",
    "Highest Ver:   2.2",
    "Description:   WinSock 2.0",
    "System Status: Running",
    "Max:           32767",
    "IP Address:    10.0.0.5",
    "Domain Name:   studio7",
    "User Name:     operator",
    "Mac Address:   000c293a4b5c",
    "UDP Max:       65467",
    "",
    "----------------------",
    "HARD DRIVE INFORMATION",
    "----------------------",
    "(C:\\) NTFS SN:0x1c2d3e4f Total: 80.00 GB Free: 20.00 GB  *C *S *W",
    "(F:\\) FAT32 SN:0xa0b Total: 10.00 GB Free: 5.00 GB ",
    "",
    "------------------",
    "3DSMAX INFORMATION",
    "------------------",
    "Versions:       ",
    "",
    "----------------------",
    "OSTREL T/Q INFORMATION",
    "----------------------",
    "Versions:       ",
    "",
    "",
};

TEST_F(ReportFacts, WholeReportMatchesTheGoldenText) {
    // The CD drive is not selected. The network drive is selected and gathered, but the golden
    // text has no line for it, because the report prints fixed drives only.
    SystemInfo info(true, kSelectFixed | kSelectNetwork, 2, 0, Sources());
    EXPECT_EQ(Joined(kGolden), Printed(info));
}

// The labels of the feature section whose bit is 1, in report order.
std::string SetFeatures(const std::vector<std::string>& lines) {
    auto heading = std::find(lines.begin(), lines.end(), "PROCESSOR FEATURES");
    std::string set;
    // A field is a label padded to nine characters with its digit at index 9. "3dNow!Ex:1" fills
    // the label completely, so the position has to be used and not a search for a space. Padding
    // is trimmed first, which leaves the colon last and ready to be removed.
    auto take = [&](const std::string& field) {
        std::string label = field.substr(0, 9);
        label.erase(label.find_last_not_of(' ') + 1);
        if (!label.empty() && label.back() == ':') label.pop_back();
        if (field[9] == '1') set += (set.empty() ? "" : " ") + label;
    };
    // The section has 16 feature lines, from heading + 2 up to heading + 17.
    for (auto line = heading + 2; line != heading + 18 && line < lines.end(); ++line) {
        take(*line);
        // The second column starts at character 24. Lines such as "MCA:     1" are exactly ten
        // characters long and have none, and substr(24) would throw on them.
        if (line->size() > 10) take(line->substr(24));
    }
    return set;
}

TEST_F(ReportFacts, FeatureLinesShowTheRecordedFlags) {
    for (const RecordedCpu& c : kRecordedCpus) {
        // Without clearing, leaves that the next processor lacks would still be answered with the
        // previous one's values, its brand included.
        cpu.leaves.clear();
        cpu.Record(c.leaves);
        if (c.brand) cpu.RecordBrand(c.brand);
        SystemInfo info(false, kSelectFixed, 2, 0, Sources());
        EXPECT_EQ(c.features, SetFeatures(ReportLines(info))) << c.what;
    }
}

TEST_F(ReportFacts, WithoutCpuidTheProcessorLinesAreEmptyOrZero) {
    cpu.hasCpuid = false;
    std::vector<std::string> lines = ReportLines(SystemInfo(true, kSelectFixed, 2, 0, Sources()));
    auto heading = std::find(lines.begin(), lines.end(), "PROCESSOR INFORMATION");
    ASSERT_LT(heading + 8, lines.end());
    // The processor count stays 2 because it does not come from CPUID.
    const std::vector<std::string> expected = {"CPU String:     ",  "CPU Speed:      0", "Number of CPUs: 2",
                                               "Family:         0", "Model:          0", "Stepping:       0"};
    EXPECT_EQ(expected, std::vector<std::string>(heading + 2, heading + 8));
    EXPECT_EQ("", SetFeatures(lines));
}

TEST_F(ReportFacts, NoFixedDriveLeavesOnlyTheHeading) {
    // The only drive left is a network drive. It is selected, yet the section stays empty:
    // heading[3] is already the line of dashes above the next heading.
    drives.drives = {{'E', kDriveNetwork, 2 * GB, GB}};
    std::vector<std::string> lines =
        ReportLines(SystemInfo(true, kSelectFixed | kSelectNetwork, 2, 0, Sources()));
    auto heading = std::find(lines.begin(), lines.end(), "HARD DRIVE INFORMATION");
    ASSERT_LT(heading + 2, lines.end());
    EXPECT_EQ("----------------------", heading[1]);
    EXPECT_EQ("", heading[2]);
    EXPECT_EQ("------------------", heading[3]);
}

TEST_F(ReportFacts, RefreshGathersAllButTheOperatingSystem) {
    SystemInfo info(true, kSelectFixed | kSelectNetwork, 2, 0, Sources());
    // 1023 MB plus 0.625 MB is 0.9996 GB, which rounds to "1 GB" with no decimals.
    memory.status.dwTotalPhys = 1023 * MB;
    // This removes F:, which leaves the fixed C: and the network drive E:, so two drives are
    // gathered.
    drives.drives.pop_back();
    info.Refresh(true, kSelectFixed | kSelectNetwork, 2, 0);
    EXPECT_EQ("1 GB", info.GetTotalPhysical());
    EXPECT_EQ(2u, info.GetDrives().size());
    EXPECT_EQ("Microsoft Windows XP Service Pack 2 (Build 2600)", info.GetOsName());
    // One entry in total means the version was asked for by the constructor and not again by
    // Refresh.
    EXPECT_EQ(1u, version.askedSizes.size());
}

} // namespace
