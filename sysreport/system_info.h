// The whole of what the report shows: one collector per section, each gathering its facts in
// its own constructor, in member order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "drive_info.h"
#include "memory_info.h"
#include "os_info.h"
#include "processor_info.h"
#include "socket_info.h"

// The sources the collectors ask; RealSystemSources() answers through Win32.
struct SystemSources {
    // References, not owned objects: whoever fills the struct must keep the network and agent
    // objects alive as long as a SystemInfo built from it, since its sockets collector stores
    // their addresses. Reference members also mean that a filled struct cannot be assigned to.
    CpuSource& cpu;
    CpuClock& clock;
    VersionSource& version;
    MemorySource& memory;
    NetworkSource& network;
    SnmpAgent& agent;
    DriveSource& drives;
};

// The struct is new on each call, but it refers to the same function-local static objects every
// time.
SystemSources RealSystemSources();

class SystemInfo {
public:
    // The default struct is a temporary that ends with the constructing expression. That is
    // enough, because the collectors receive the objects it refers to and not the struct itself.
    SystemInfo(bool measureClock, uint32_t driveSelection, uint8_t winsockMajor, uint8_t winsockMinor,
               const SystemSources& sources = RealSystemSources());
    // Copies the gathered facts without gathering again; the copied sockets collector goes on
    // using the same sources as the original.
    SystemInfo(const SystemInfo&) = default;
    virtual ~SystemInfo() = default;

    // Gathers everything again but the operating system.
    virtual void Refresh(bool measureClock, uint32_t driveSelection, uint8_t winsockMajor,
                         uint8_t winsockMinor);

    virtual std::string GetProcessorName() const { return processor_.GetName(); }
    virtual std::string GetProcessorVendorText() const { return processor_.GetCpuId().GetVendorText(); }
    virtual int GetProcessorSpeed() const { return processor_.GetSpeed(); }
    virtual std::string GetProcessorSpeedText() const { return processor_.GetSpeedText(); }
    virtual int GetProcessorCount() const { return processor_.GetCount(); }
    virtual std::string GetProcessorCountText() const { return processor_.GetCountText(); }
    virtual int GetFamily() const { return processor_.GetFamily(); }
    virtual int GetModel() const { return processor_.GetModel(); }
    virtual int GetStepping() const { return processor_.GetStepping(); }
    // (mask AND CPUID leaf 1 EDX) equals mask.
    virtual bool HasFeature(uint32_t mask) const { return processor_.GetCpuId().HasFeature(mask); }
    // (mask AND CPUID leaf 0x80000001 EDX) equals mask.
    virtual bool HasExtFeature(uint32_t mask) const { return processor_.GetCpuId().HasExtFeature(mask); }

    // Refresh leaves os_ alone, so this changes only by assignment.
    virtual std::string GetOsName() const { return os_.GetName(); }

    virtual std::string GetTotalPhysical() const { return memory_.GetTotalPhysical(); }
    virtual std::string GetAvailablePhysical() const { return memory_.GetAvailablePhysical(); }
    virtual std::string GetTotalPageFile() const { return memory_.GetTotalPageFile(); }
    virtual std::string GetAvailablePageFile() const { return memory_.GetAvailablePageFile(); }
    virtual std::string GetTotalVirtual() const { return memory_.GetTotalVirtual(); }
    virtual std::string GetAvailableVirtual() const { return memory_.GetAvailableVirtual(); }

    // The socket getters return texts stored by the last refresh and make no network call.
    virtual std::string GetWinsockVersion() const { return sockets_.GetVersion(); }
    virtual std::string GetWinsockHighestVersion() const { return sockets_.GetHighestVersion(); }
    virtual std::string GetWinsockDescription() const { return sockets_.GetDescription(); }
    virtual std::string GetWinsockSystemStatus() const { return sockets_.GetSystemStatus(); }
    virtual std::string GetWinsockMaxSockets() const { return sockets_.GetMaxSockets(); }
    virtual std::string GetIpAddress() const { return sockets_.GetIpAddress(); }
    virtual std::string GetUserName() const { return sockets_.GetUserName(); }
    virtual std::string GetHostName() const { return sockets_.GetHostName(); }
    virtual std::string GetMaxUdpDatagram() const { return sockets_.GetMaxUdpDatagram(); }
    // May hold words such as "DUN adapter" or nothing at all, so check it before reading it as
    // hexadecimal.
    virtual std::string GetMacAddress() const { return sockets_.GetMacAddress(); }

    // Returned by value, so a later Refresh does not alter a list the caller already holds.
    virtual std::vector<DriveInfo> GetDrives() const { return drives_.GetDrives(); }

    // Takes over the source pointers of the sockets collector too: a later Refresh asks the
    // right-hand side's network and agent.
    virtual SystemInfo& operator=(const SystemInfo&) = default;

private:
    // C++ initialises members in the order declared here, whatever the constructor's list says, so
    // moving one changes when its facts are gathered.
    ProcessorInfo processor_;
    OperatingSystemInfo os_;
    MemoryInfo memory_;
    SocketInfo sockets_;
    DriveList drives_;
};
