/*
 * Lays out the values of a SystemInfo as a list of lines and writes such a list to a stream.
 * ReportLines passes one Report through the section functions, which append headings, values and
 * closing blank lines, so the order of those calls is the order of the page. Several sections are
 * driven by tables that pair a label with a mask or a getter. Nothing is written until PrintReport
 * gets the finished list.
 */
#include "report.h"

#include <cstdint>

namespace {

// One output line: two labels, each with the mask of its flag. Labels are nine characters wide, so
// the values line up.
struct FeaturePair {
    const char* left;
    uint32_t leftMask;
    const char* right;
    uint32_t rightMask;
};

// CPUID leaf 1 EDX bits, two to a line.
// clang-format off
const FeaturePair kFeaturePairs[] = {
    {"FPU:     ", 0x1,    "CMOV:    ", 0x8000},
    {"VME:     ", 0x2,    "PAT:     ", 0x10000},
    {"DE:      ", 0x4,    "PSE36:   ", 0x20000},
    {"PSE:     ", 0x8,    "PSNUM:   ", 0x40000},
    {"TSC:     ", 0x10,   "CLFLUSH: ", 0x80000},
    {"MSR:     ", 0x20,   "DTS:     ", 0x200000},
    {"PAE:     ", 0x40,   "ACPI:    ", 0x400000},
    {"MCE:     ", 0x80,   "MMX:     ", 0x800000},
    {"CX8:     ", 0x100,  "FXSR:    ", 0x1000000},
    {"APIC:    ", 0x200,  "SSE:     ", 0x2000000},
    {"SEP:     ", 0x800,  "SSE2:    ", 0x4000000},
    {"MTRR:    ", 0x1000, "SS:      ", 0x8000000},
    {"PGE:     ", 0x2000, "TM:      ", 0x20000000},
};
// clang-format on

enum FeatureMask : uint32_t {
    kMca = 0x4000,       // leaf 1 EDX
    k3dNow = 0x80000000, // leaf 0x80000001 EDX
    k3dNowExtended = 0x40000000,
    kSseMmx = 0x400000,
};

const char kFeatureGap[] = "              "; // 14 blanks between the two columns

// A text value ends at its first NUL, as the C string it is written from.
std::string Text(const std::string& value) { return value.c_str(); }

std::string Bit(bool set) { return set ? "1" : "0"; }

class Report {
public:
    void Heading(const std::string& title) {
        // The dashes match the title's length: "OS INFORMATION" gets 14 above and 14 below.
        lines.push_back(std::string(title.size(), '-'));
        lines.push_back(title);
        lines.push_back(std::string(title.size(), '-'));
    }
    void Line(const std::string& label, const std::string& value) { lines.push_back(label + Text(value)); }
    void Empty() { lines.push_back(""); }
    std::vector<std::string> lines;
};

void ProcessorSection(Report& r, const SystemInfo& info) {
    r.Heading("PROCESSOR INFORMATION");
    r.Line("CPU String:     ", info.GetProcessorName());
    r.Line("CPU Speed:      ", info.GetProcessorSpeedText());
    r.Line("Number of CPUs: ", info.GetProcessorCountText());
    r.Line("Family:         ", std::to_string(info.GetFamily()));
    r.Line("Model:          ", std::to_string(info.GetModel()));
    r.Line("Stepping:       ", std::to_string(info.GetStepping()));
    r.Empty();
}

void FeatureSection(Report& r, const SystemInfo& info) {
    r.Heading("PROCESSOR FEATURES");
    // The right-hand label and both bits travel as part of the value. With FPU set and CMOV clear
    // the line reads "FPU:     1", 14 blanks, then "CMOV:    0".
    for (const FeaturePair& pair : kFeaturePairs)
        r.Line(pair.left, Bit(info.HasFeature(pair.leftMask)) + kFeatureGap + pair.right +
                              Bit(info.HasFeature(pair.rightMask)));
    r.Line("MCA:     ", Bit(info.HasFeature(kMca)));
    // "3dNow!Ex:" fills all nine label characters, which is why it has no trailing blank.
    r.Line("3dNow!:  ", Bit(info.HasExtFeature(k3dNow)) + kFeatureGap +
                            "3dNow!Ex:" + Bit(info.HasExtFeature(k3dNowExtended)));
    r.Line("SSE MMX: ", Bit(info.HasExtFeature(kSseMmx)));
    r.Empty();
}

// A section of text values, one labelled line each.
struct TextLine {
    const char* label;
    // A pointer to a const getter, called later on the SystemInfo being printed; a getter with
    // another signature does not fit the table.
    std::string (SystemInfo::*value)() const;
};

const TextLine kOsLines[] = {
    {"OS:   ", &SystemInfo::GetOsName},
};

const TextLine kMemoryLines[] = {
    {"Total:         ", &SystemInfo::GetTotalPhysical},
    {"Available:     ", &SystemInfo::GetAvailablePhysical},
    {"Total Page:    ", &SystemInfo::GetTotalPageFile},
    {"Avail Page:    ", &SystemInfo::GetAvailablePageFile},
    {"Total Virtual: ", &SystemInfo::GetTotalVirtual},
    {"Avail Virtual: ", &SystemInfo::GetAvailableVirtual},
};

const TextLine kSocketLines[] = {
    {"Version:       ", &SystemInfo::GetWinsockVersion},
    {"Highest Ver:   ", &SystemInfo::GetWinsockHighestVersion},
    {"Description:   ", &SystemInfo::GetWinsockDescription},
    {"System Status: ", &SystemInfo::GetWinsockSystemStatus},
    {"Max:           ", &SystemInfo::GetWinsockMaxSockets},
    {"IP Address:    ", &SystemInfo::GetIpAddress},
    {"Domain Name:   ", &SystemInfo::GetHostName},
    {"User Name:     ", &SystemInfo::GetUserName},
    {"Mac Address:   ", &SystemInfo::GetMacAddress},
    {"UDP Max:       ", &SystemInfo::GetMaxUdpDatagram},
};

// N is deduced from the table, so a row added there is printed without any change here.
template <size_t N>
void TextSection(Report& r, const SystemInfo& info, const char* title, const TextLine (&lines)[N]) {
    r.Heading(title);
    for (const TextLine& line : lines)
        r.Line(line.label, (info.*line.value)());
    r.Empty();
}

void DriveSection(Report& r, const SystemInfo& info) {
    r.Heading("HARD DRIVE INFORMATION");
    // Drives of other types, such as network drives, are passed over; with no fixed drive the
    // heading is followed directly by the blank line.
    for (const DriveInfo& drive : info.GetDrives())
        if (drive.GetType() == kDriveFixed) r.lines.push_back(DriveLine(drive));
    r.Empty();
}

// Sections kept for the host's and the renderer's versions; nothing is gathered for them.
void VersionSections(Report& r) {
    r.Heading("3DSMAX INFORMATION");
    r.Line("Versions:       ", "");
    r.Empty();
    r.Heading("OSTREL T/Q INFORMATION");
    r.Line("Versions:       ", "");
    r.Empty();
    // A second blank line ends the whole report.
    r.Empty();
}

} // namespace

std::string DriveLine(const DriveInfo& drive) {
    char serial[16];
    // The buffer holds at most eight hex digits and the NUL, as unsigned long has 32 bits on
    // Windows. Leading zeros are dropped, so 0x0012ABCD ends up as "SN:0x12abcd".
    snprintf(serial, sizeof serial, "%lx", (unsigned long)drive.GetSerial());
    std::string line = "(" + Text(drive.GetRoot()) + ") " + Text(drive.GetFileSystem()) + " SN:0x" + serial +
                       " Total: " + Text(drive.GetTotal()) + " Free: " + Text(drive.GetFree()) + " ";
    // The marks are independent, so one drive can carry all three, in the order C, S, W.
    if (drive.GetCurrent()) line += " *C";
    if (drive.GetSystem()) line += " *S";
    if (drive.GetWindows()) line += " *W";
    return line;
}

std::vector<std::string> ReportLines(const SystemInfo& info) {
    Report r;
    ProcessorSection(r, info);
    FeatureSection(r, info);
    TextSection(r, info, "OS INFORMATION", kOsLines);
    TextSection(r, info, "MEMORY INFORMATION", kMemoryLines);
    TextSection(r, info, "SOCKET INFORMATION", kSocketLines);
    DriveSection(r, info);
    VersionSections(r);
    return r.lines;
}

// The stream stays the caller's: it is flushed but not closed.
void PrintReport(const std::vector<std::string>& lines, std::FILE* out) {
    for (const std::string& line : lines) {
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
}
