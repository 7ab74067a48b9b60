/*
 * Wires the collectors to their sources and passes refresh settings on to them; the sockets
 * collector keeps pointers to its two sources, which must therefore outlive it.
 */
#include "system_info.h"

SystemSources RealSystemSources() {
    return SystemSources{SystemCpuSource(),    SystemCpuClock(),      SystemVersionSource(),
                         SystemMemorySource(), SystemNetworkSource(), SystemSnmpAgent(),
                         SystemDriveSource()};
}

SystemInfo::SystemInfo(bool measureClock, uint32_t driveSelection, uint8_t winsockMajor, uint8_t winsockMinor,
                       const SystemSources& sources)
    : processor_(measureClock, sources.cpu, sources.clock), os_(sources.version), memory_(sources.memory),
      sockets_(winsockMajor, winsockMinor, sources.network, sources.agent),
      drives_(driveSelection, sources.drives) {}

void SystemInfo::Refresh(bool measureClock, uint32_t driveSelection, uint8_t winsockMajor,
                         uint8_t winsockMinor) {
    processor_.Identify();
    // Identification is repeated on each refresh, but the measurement runs only when the caller
    // asks for it.
    if (measureClock) processor_.MeasureSpeed();
    drives_.Refresh(driveSelection);
    sockets_.Refresh(winsockMajor, winsockMinor);
    memory_.Refresh();
}
