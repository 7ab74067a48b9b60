#include <gtest/gtest.h>
#include <cstdio>
#include "fakes.h"
#include "report.h"

namespace {

const DWORD MB = 1024 * 1024;
const uint64_t GB = 1024ull * MB;

// A Windows XP machine with 512 MB, a fixed system drive, a CD drive, a network drive and a
// second fixed drive.
class ReportFacts : public ::testing::Test {
protected:
    void SetUp() override {
        version.record = {2, 5, 1, 2600, "Service Pack 2"};
        version.hasProductType = true;
        version.productType = 1;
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
        drives.currentDrive = 3;
    }
    SystemSources Sources() { return SystemSources{version, memory, drives}; }

    // The report as the program writes it: through a text-mode stream.
    std::string Printed(const SystemInfo& info) {
        char path[MAX_PATH], folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "rep", 0, path);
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

    FakeVersionSource version;
    FakeMemorySource memory;
    FakeDriveSource drives;
};

std::string Joined(const std::vector<const char*>& lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

const std::vector<const char*> kGolden = {
    "---------------------",
    "PROCESSOR INFORMATION",
    "---------------------",
    "CPU String:     ",
    "CPU Speed:      0",
    "Number of CPUs: ",
    "Family:         0",
    "Model:          0",
    "Stepping:       0",
    "",
    "------------------",
    "PROCESSOR FEATURES",
    "------------------",
    "FPU:     0              CMOV:    0",
    "VME:     0              PAT:     0",
    "DE:      0              PSE36:   0",
    "PSE:     0              PSNUM:   0",
    "TSC:     0              CLFLUSH: 0",
    "MSR:     0              DTS:     0",
    "PAE:     0              ACPI:    0",
    "MCE:     0              MMX:     0",
    "CX8:     0              FXSR:    0",
    "APIC:    0              SSE:     0",
    "SEP:     0              SSE2:    0",
    "MTRR:    0              SS:      0",
    "PGE:     0              TM:      0",
    "MCA:     0",
    "3dNow!:  0              3dNow!Ex:0",
    "SSE MMX: 0",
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
    "Version:       ",
    "Highest Ver:   ",
    "Description:   ",
    "System Status: ",
    "Max:           ",
    "IP Address:    ",
    "Domain Name:   ",
    "User Name:     ",
    "Mac Address:   ",
    "UDP Max:       ",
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
    SystemInfo info(true, kSelectFixed | kSelectNetwork, 2, 0, Sources());
    EXPECT_EQ(Joined(kGolden), Printed(info));
}

TEST_F(ReportFacts, NoFixedDriveLeavesOnlyTheHeading) {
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
    memory.status.dwTotalPhys = 1023 * MB;
    drives.drives.pop_back();
    info.Refresh(true, kSelectFixed | kSelectNetwork, 2, 0);
    EXPECT_EQ("1 GB", info.GetTotalPhysical());
    EXPECT_EQ(2u, info.GetDrives().size());
    EXPECT_EQ("Microsoft Windows XP Service Pack 2 (Build 2600)", info.GetOsName());
    EXPECT_EQ(1u, version.askedSizes.size());
}

} // namespace
