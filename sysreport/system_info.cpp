#include "system_info.h"

SystemSources RealSystemSources() {
    return SystemSources{SystemVersionSource(), SystemMemorySource(), SystemDriveSource()};
}

SystemInfo::SystemInfo(bool measureClock, uint32_t driveSelection, uint8_t winsockMajor, uint8_t winsockMinor,
                       const SystemSources& sources)
    : processor_(measureClock), os_(sources.version), memory_(sources.memory),
      sockets_(winsockMajor, winsockMinor), drives_(driveSelection, sources.drives) {}

void SystemInfo::Refresh(bool measureClock, uint32_t driveSelection, uint8_t winsockMajor,
                         uint8_t winsockMinor) {
    processor_.Refresh(measureClock);
    drives_.Refresh(driveSelection);
    sockets_.Refresh(winsockMajor, winsockMinor);
    memory_.Refresh();
}
