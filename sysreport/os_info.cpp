/*
 * Turns a version record into a Windows product name and stores the text for GetName. The platform
 * field picks the naming rule, and a platform without one gives an empty text instead of an error.
 * The constructor runs Refresh, which tries the extended record first, then the basic one.
 */
#include "os_info.h"

namespace {

enum Platform : DWORD { kWin32s = 0, kWindows9x = 1, kWindowsNT = 2 };

char SecondChar(const std::string& text) { return text.size() > 1 ? text[1] : '\0'; }

std::string Windows9xName(const VersionRecord& r) {
    if (r.major != 4) return "";
    std::string name;
    // For version 4.0 a service-pack text of " C" yields the marker C and adds "OSR2 ", while " B"
    // adds "B ".
    char marker = SecondChar(r.servicePack);
    switch (r.minor) {
    case 0:
        name = "Microsoft Windows 95 ";
        if (marker == 'C')
            name += "OSR2 ";
        else if (marker != '\0')
            name += std::string(1, marker) + " ";
        break;
    case 10:
        name = "Microsoft Windows 98 ";
        if (marker == 'A') name += "SE ";
        break;
    case 90:
        name = "Microsoft Windows Me ";
        break;
    }
    return name;
}

std::string WindowsNtName(const VersionRecord& r) {
    std::string name;
    if (r.major <= 4)
        name = "Microsoft Windows NT ";
    else if (r.major == 5 && r.minor == 0)
        name = "Microsoft Windows 2000 ";
    else if (r.major == 5 && r.minor == 1)
        name = "Microsoft Windows XP ";
    std::string build = std::to_string(r.build & 0xFFFF);
    // Record 5.1, build 2600, "Service Pack 2" gives "Microsoft Windows XP Service Pack 2 (Build
    // 2600)".
    if (r.major > 4) return name + r.servicePack + " (Build " + build + ")";
    return name + "version " + std::to_string(r.major) + "." + std::to_string(r.minor) + " " + r.servicePack +
           " (Build " + build + ") ";
}

} // namespace

std::string ComposeOsName(const VersionRecord& record) {
    switch (record.platform) {
    case kWin32s:
        return "Microsoft Win32s ";
    case kWindows9x:
        return Windows9xName(record);
    case kWindowsNT:
        return WindowsNtName(record);
    }
    return "";
}

const char* ProductTypeSuffix(ULONG productType) {
    switch (productType) {
    case 3:
        return " Advanced Server";
    case 2:
        return " Server";
    }
    return "";
}

OperatingSystemInfo::OperatingSystemInfo(VersionSource& source) : source_(&source) { Refresh(); }

void OperatingSystemInfo::Refresh() {
    VersionRecord record;
    if (!source_->QueryVersion(kVersionRecordExtended, record)) {
        // Clears whatever the failed attempt may have written, so that the basic query starts from
        // defaults.
        record = VersionRecord();
        if (!source_->QueryVersion(kVersionRecordBasic, record)) return;
    }
    name_ += ComposeOsName(record);
    ULONG productType = 0;
    if (source_->QueryProductType(productType)) name_ += ProductTypeSuffix(productType);
}
