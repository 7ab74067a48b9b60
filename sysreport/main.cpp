// sysreport: prints the machine's configuration as a fixed-layout report on standard output.
#include <cstdio>
#include "report.h"
#include "system_info.h"

namespace {
const bool kMeasureClock = true;
const uint32_t kReportedDrives = kSelectFixed | kSelectNetwork;
const uint8_t kWinsockMajor = 2, kWinsockMinor = 0;
} // namespace

int main() {
    SystemInfo info(kMeasureClock, kReportedDrives, kWinsockMajor, kWinsockMinor);
    PrintReport(ReportLines(info), stdout);
    return 0;
}
