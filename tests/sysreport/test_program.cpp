// The real program under Wine, checked against what the same system calls answer here.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <cpuid.h>
#include <direct.h>
#include <iphlpapi.h>
#include <snmp.h>
#include <cmath>
#include "byte_count.h"
#include "memory_info.h"
#include "processor_info.h"
#include "program_run.h"

namespace {

// Google Test calls SetUpTestSuite once before the first test here and TearDownTestSuite after the
// last, so the program is started a single time. The tests share that one captured run and only
// read it, which keeps them independent of their order.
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
    // The index carries over from one heading to the next and is never reset. A heading that
    // stands before its predecessor in the report is therefore not found, and the search runs to
    // the end and fails the assertion below.
    size_t at = 0;
    for (const char* heading : headings) {
        while (at < lines.size() && lines[at] != heading)
            ++at;
        ASSERT_LT(at + 1, lines.size()) << heading << " missing or out of order";
        // Without a line above the heading, the index at - 1 below would wrap around to a huge
        // value.
        ASSERT_GT(at, 0u);
        std::string dashes(strlen(heading), '-');
        EXPECT_EQ(dashes, lines[at - 1]) << heading;
        EXPECT_EQ(dashes, lines[at + 1]) << heading;
    }
    // Every line ends in the text stream's CR LF, and the report in "Versions:" and two empty lines.
    for (size_t i = run->output.find('\n'); i != std::string::npos; i = run->output.find('\n', i + 1))
        ASSERT_EQ('\r', run->output[i - 1]) << "bare newline at byte " << i;
    // The closing text is 22 bytes: 16 for "Versions:" with its seven spaces, and three CR LF
    // pairs. A shorter output would make the start position in substr wrap, so the size is
    // asserted first.
    ASSERT_GE(run->output.size(), 22u);
    EXPECT_EQ("Versions:       \r\n\r\n\r\n", run->output.substr(run->output.size() - 22));
}

// Figures that move while the two processes run are compared within a tenth of their total.
void ExpectClose(SIZE_T figure, SIZE_T total, const std::string& shown, const char* what) {
    // The constant is 640 * 1024 bytes, or 0.625 MB, and is added to the figure before the
    // comparison, as the shown text includes it.
    double expected = double(figure) + 655360.0;
    double parsed = ParseByteText(shown);
    // A negative parse result counts as unreadable text. ASSERT returns from this helper only, so
    // the calling test goes on to its other figures.
    ASSERT_GE(parsed, 0.0) << what << ": " << shown;
    EXPECT_LE(std::fabs(parsed - expected), 0.1 * double(total)) << what << ": " << shown;
}

TEST_F(Program, MemoryLinesAgreeWithTheMemoryStatus) {
    MEMORYSTATUS status = {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    const std::vector<std::string>& lines = Lines();
    // Totals are compared as exact text, since they stay the same between the two processes; the
    // physical total is formatted with no decimals and the others with two.
    EXPECT_EQ(FormatMemoryFigure(status.dwTotalPhys, 0), ValueOf(lines, "Total:         "));
    EXPECT_EQ(FormatMemoryFigure(status.dwTotalPageFile, 2), ValueOf(lines, "Total Page:    "));
    EXPECT_EQ(FormatMemoryFigure(status.dwTotalVirtual, 2), ValueOf(lines, "Total Virtual: "));
    ExpectClose(status.dwAvailPhys, status.dwTotalPhys, ValueOf(lines, "Available:     "), "available");
    ExpectClose(status.dwAvailPageFile, status.dwTotalPageFile, ValueOf(lines, "Avail Page:    "), "page");
    ExpectClose(status.dwAvailVirtual, status.dwTotalVirtual, ValueOf(lines, "Avail Virtual: "), "virtual");
}

// A drive line is split in three because its middle part, the free size, can change between the
// two processes. The text before and after it must match exactly, while free and total serve a
// comparison with a tolerance.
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
        // Bit 0 of the drive mask stands for A:, so C: is tested with 1 << 2. GetDriveTypeA needs
        // the root with its trailing backslash.
        if (!(present & (1u << (letter - 'A'))) || GetDriveTypeA(root.c_str()) != DRIVE_FIXED) continue;
        ExpectedDrive d;
        ULARGE_INTEGER available, total, free;
        std::string totalText = "0";
        // If the call fails, as it can on an unformatted volume, both sizes stay 0 and the total
        // is written as a plain "0".
        if (GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) {
            d.total = total.QuadPart;
            d.free = free.QuadPart;
            totalText = FormatByteCount(int64_t(d.total), 2);
        }
        char volume[32], fileSystem[32] = "Unknown";
        DWORD serial = 0, length, flags;
        // A failed call may have touched the output buffers, so both values are set again. The
        // line then reads "Unknown SN:0x0".
        if (!GetVolumeInformationA(root.c_str(), volume, sizeof volume, &serial, &length, &flags, fileSystem,
                                   sizeof fileSystem)) {
            strcpy(fileSystem, "Unknown");
            serial = 0;
        }
        char serialText[16];
        // The serial is printed in lower-case hex without leading zeros, so 0x00000a0b gives
        // "a0b".
        snprintf(serialText, sizeof serialText, "%lx", (unsigned long)serial);
        d.head = "(" + root + ") " + fileSystem + " SN:0x" + serialText + " Total: " + totalText + " Free: ";
        // The space stands after the free size even on a drive without marks. Each mark brings its
        // own leading space, so a marked drive shows two spaces before the first one, as in "20.00
        // GB  *C *S".
        d.marks = " ";
        // _getdrive counts from 1 for A:, so C: is 3. It reports the current drive of this test
        // process, so the mark agrees only if the program ran with the same current drive.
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
    // Two lines on from the heading, past the dashes below it, the drive lines begin; the first
    // empty line ends the section.
    for (auto it = heading + 2; it != lines.end() && !it->empty(); ++it)
        shown.push_back(*it);

    std::vector<ExpectedDrive> expected = FixedDrives();
    ASSERT_EQ(expected.size(), shown.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& line = shown[i];
        const ExpectedDrive& d = expected[i];
        ASSERT_EQ(d.head, line.substr(0, d.head.size()));
        // The strict comparison leaves at least one character for the free size. It also keeps the
        // length computed for freeText from wrapping below zero.
        ASSERT_GT(line.size(), d.head.size() + d.marks.size());
        EXPECT_EQ(d.marks, line.substr(line.size() - d.marks.size())) << line;
        std::string freeText = line.substr(d.head.size(), line.size() - d.head.size() - d.marks.size());
        double parsed = ParseByteText(freeText);
        ASSERT_GE(parsed, 0.0) << line;
        // Free space may move by one percent of the drive plus 1e9 bytes. For a drive of 80 GB,
        // about 85.9e9 bytes, that allows roughly 1.86e9 bytes.
        EXPECT_LE(std::fabs(parsed - double(d.free)), 0.01 * double(d.total) + 1e9) << line;
    }
}

// Unpacks each register from its lowest byte up, the order in which CPUID stores text: 0x756e6547
// becomes "Genu". The registers are joined in the order the caller lists them.
std::string RegisterText(std::initializer_list<unsigned> regs) {
    std::string text;
    for (unsigned r : regs)
        for (int i = 0; i < 4; ++i)
            text += char(r >> (8 * i));
    // Going through c_str() cuts the text at its first NUL, which drops the padding after a short
    // brand string.
    return text.c_str();
}

TEST_F(Program, ProcessorLinesAgreeWithCpuid) {
    unsigned a, b, c, d;
    __cpuid_count(0, 0, a, b, c, d);
    // Leaf 0 spreads the vendor name over EBX, EDX and ECX, in that order and not alphabetically.
    std::string vendor = RegisterText({b, d, c});
    EXPECT_EQ(vendor, ProcessorInfo(false).GetCpuId().GetVendorText());

    __cpuid_count(1, 0, a, b, c, d);
    const std::vector<std::string>& lines = Lines();
    // EAX of leaf 1 holds the stepping in bits 0 to 3, the model in bits 4 to 7 and the family in
    // bits 8 to 11. A value of 0x642 gives family 6, model 4, stepping 2. The extended family and
    // model in the higher bits are left out of the expected numbers.
    EXPECT_EQ(std::to_string((a >> 8) & 0xF), ValueOf(lines, "Family:         "));
    EXPECT_EQ(std::to_string((a >> 4) & 0xF), ValueOf(lines, "Model:          "));
    EXPECT_EQ(std::to_string(a & 0xF), ValueOf(lines, "Stepping:       "));
    struct Bit {
        const char* label;
        unsigned mask;
    };
    // The masks pick bits 0, 4, 8 and 14 of EDX. A feature line can carry a second column after
    // the first digit, so only the first character of the value is compared.
    const Bit bits[] = {{"FPU:     ", 0x1}, {"TSC:     ", 0x10}, {"CX8:     ", 0x100}, {"MCA:     ", 0x4000}};
    for (const Bit& bit : bits)
        EXPECT_EQ((d & bit.mask) ? "1" : "0", ValueOf(lines, bit.label).substr(0, 1)) << bit.label;

    __cpuid_count(0x80000000, 0, a, b, c, d);
    // Leaf 0x80000000 returns the highest extended leaf in EAX. The brand string needs all three
    // leaves up to 0x80000004, 16 bytes from each; on a processor without them the CPU String line
    // is not compared.
    if (a >= 0x80000004) {
        std::string brand;
        for (unsigned leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
            __cpuid_count(leaf, 0, a, b, c, d);
            brand += RegisterText({a, b, c, d});
        }
        EXPECT_EQ(brand.c_str(), ValueOf(lines, "CPU String:     "));
    }

    SYSTEM_INFO system;
    GetSystemInfo(&system);
    EXPECT_EQ(std::to_string(system.dwNumberOfProcessors), ValueOf(lines, "Number of CPUs: "));
    std::string speed = ValueOf(lines, "CPU Speed:      ");
    // The measured speed varies, so only its form is checked: digits up to the last four
    // characters, which must be " MHz". In "1200 MHz" the first non-digit is at 4, which is 8 - 4.
    // The size test rules out a bare " MHz".
    bool measured = speed.size() > 4 && speed.compare(speed.size() - 4, 4, " MHz") == 0 &&
                    speed.find_first_not_of("0123456789") == speed.size() - 4;
    EXPECT_TRUE(speed == "0" || measured) << speed;
}

TEST_F(Program, SocketLinesAgreeWithWinsock) {
    WSADATA wsa;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &wsa));
    const std::vector<std::string>& lines = Lines();
    // Winsock keeps the major version in the low byte and the minor in the high byte, so 0x0202
    // reads "2.2".
    auto version = [](WORD v) { return std::to_string(LOBYTE(v)) + "." + std::to_string(HIBYTE(v)); };
    EXPECT_EQ(version(wsa.wVersion), ValueOf(lines, "Version:       "));
    EXPECT_EQ(version(wsa.wHighVersion), ValueOf(lines, "Highest Ver:   "));
    EXPECT_EQ(wsa.szDescription, ValueOf(lines, "Description:   "));

    char host[128] = "";
    // These values stand when the host has no name or the name does not resolve. The user name is
    // asked for only after a successful lookup, so until then it is expected to be empty.
    std::string expectedHost = "Unknown", expectedIp = "Unknown", expectedUser;
    if (gethostname(host, sizeof host) == 0) {
        if (hostent* entry = gethostbyname(host)) {
            for (char** address = entry->h_addr_list; *address; ++address) {
                // Clearing the text for each address leaves the last one in the list as the
                // expected address.
                expectedIp.clear();
                // The cast to unsigned char keeps bytes above 127 positive: 192 would otherwise
                // come out as -64 where char is signed.
                for (int i = 0; i < entry->h_length; ++i)
                    expectedIp += (i ? "." : "") + std::to_string(static_cast<unsigned char>((*address)[i]));
            }
            expectedHost = host;
            char user[128];
            DWORD size = sizeof user;
            if (GetUserNameA(user, &size)) expectedUser = user;
        }
    }
    // The host entry belongs to Winsock, so its contents are copied into strings before the
    // cleanup.
    WSACleanup();
    EXPECT_EQ(expectedHost, ValueOf(lines, "Domain Name:   "));
    EXPECT_EQ(expectedIp, ValueOf(lines, "IP Address:    "));
    EXPECT_EQ(expectedUser, ValueOf(lines, "User Name:     "));
}

// Whether the system's agent answers the physical-address column at all.
bool AgentHasAddressColumn() {
    char dir[MAX_PATH];
    GetSystemDirectoryA(dir, MAX_PATH);
    HMODULE agent = LoadLibraryA((std::string(dir) + "\\inetmib1.dll").c_str());
    if (!agent) return false;
    typedef BOOL(WINAPI * InitFn)(DWORD, HANDLE*, AsnObjectIdentifier*);
    typedef BOOL(WINAPI * QueryFn)(BYTE, SnmpVarBindList*, AsnInteger32*, AsnInteger32*);
    auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(agent, "SnmpExtensionInit")));
    auto query =
        reinterpret_cast<QueryFn>(reinterpret_cast<void*>(GetProcAddress(agent, "SnmpExtensionQuery")));
    if (!init || !query) return false;
    HANDLE trap = nullptr;
    AsnObjectIdentifier view = {};
    // The agent has to be initialised before it can be queried; the trap handle and view it
    // returns are not used here.
    init(GetTickCount(), &trap, &view);
    // This is ifPhysAddress in the interface table of the standard MIB, without a row number, so
    // that get-next lands on the first row.
    UINT column[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 6};
    AsnObjectIdentifier columnId = {10, column};
    SnmpVarBind binding = {};
    // The binding gets its own heap copy of the identifier, because the agent may replace the name
    // and SnmpUtilVarBindFree releases it. The array on the stack stays unchanged for the
    // comparison afterwards.
    SnmpUtilOidCpy(&binding.name, &columnId);
    binding.value.asnType = ASN_NULL;
    SnmpVarBindList list = {&binding, 1};
    AsnInteger32 status = 0, index = 0;
    // 0xA1 is the get-next request. An agent without this column moves on to some later object,
    // whose name differs within the first ten subidentifiers.
    bool answered = query(0xA1, &list, &status, &index) && status == 0 &&
                    SnmpUtilOidNCmp(&binding.name, &columnId, 10) == 0;
    SnmpUtilVarBindFree(&binding);
    return answered;
}

TEST_F(Program, MacAddressIsOneOfTheMachinesOrNone) {
    std::string shown = ValueOf(Lines(), "Mac Address:   ");
    if (!AgentHasAddressColumn()) {
        EXPECT_EQ("", shown);
        return;
    }
    // These two texts take the place of hex digits for an all-zero address and for a dial-up
    // adapter, so no interface row would produce them.
    std::vector<std::string> known = {"NULL address", "DUN adapter"};
    ULONG size = 0;
    // With no buffer the call only stores the needed size. The second call fills the table, and
    // fails the assertion if the table has outgrown the buffer in between.
    GetIfTable(nullptr, &size, TRUE);
    std::vector<BYTE> buffer(size);
    MIB_IFTABLE* table = reinterpret_cast<MIB_IFTABLE*>(buffer.data());
    ASSERT_EQ(DWORD(NO_ERROR), GetIfTable(table, &size, TRUE));
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_IFROW& row = table->table[i];
        // Type 6 is Ethernet. Shorter addresses are passed over because six bytes are read below.
        if (row.dwType != 6 || row.dwPhysAddrLen < 6) continue;
        char text[16];
        snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", row.bPhysAddr[0], row.bPhysAddr[1],
                 row.bPhysAddr[2], row.bPhysAddr[3], row.bPhysAddr[4], row.bPhysAddr[5]);
        known.push_back(text);
    }
    // With several adapters the agent and GetIfTable may order the rows differently, so the
    // address of any Ethernet row is accepted.
    EXPECT_NE(known.end(), std::find(known.begin(), known.end(), shown)) << shown;
}

} // namespace
