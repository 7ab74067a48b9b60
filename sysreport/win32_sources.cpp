// The sources that the program runs on: each answers through the Win32 call its interface names.
#include <direct.h>
#include <cstring>
#include "win32_util.h"
#include "drive_info.h"
#include "memory_info.h"
#include "os_info.h"

namespace {

class Win32VersionSource : public VersionSource {
public:
    bool QueryVersion(DWORD recordSize, VersionRecord& record) override {
        OSVERSIONINFOEXA info;
        memset(&info, 0, sizeof info);
        // The size tells Windows which record it is filling. OSVERSIONINFOA (148 bytes) is the
        // leading part of the extended record (156 bytes), so the cast and the fields read below
        // suit either size. When the call refuses the size, the caller's record stays untouched.
        info.dwOSVersionInfoSize = recordSize;
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return false;
        record.platform = info.dwPlatformId;
        record.major = info.dwMajorVersion;
        record.minor = info.dwMinorVersion;
        record.build = info.dwBuildNumber;
        record.servicePack = BoundedText(info.szCSDVersion, sizeof info.szCSDVersion);
        return true;
    }
    bool QueryProductType(ULONG& type) override {
        typedef BOOLEAN(WINAPI * ProductTypeFn)(ULONG*);
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        if (!ntdll) return false;
        // Looked up at run time, so a system without the export yields false instead of keeping
        // the program from starting. GetModuleHandleA adds no reference, hence no FreeLibrary.
        ProductTypeFn productType = Proc<ProductTypeFn>(ntdll, "RtlGetNtProductType");
        if (!productType) return false;
        type = 0;
        productType(&type);
        return true;
    }
};

class Win32MemorySource : public MemorySource {
public:
    MEMORYSTATUS QueryMemoryStatus() override {
        MEMORYSTATUS status;
        memset(&status, 0, sizeof status);
        status.dwLength = sizeof status;
        // Returns nothing, so a failure cannot be reported to the caller.
        GlobalMemoryStatus(&status);
        return status;
    }
};

class Win32DriveSource : public DriveSource {
public:
    bool LoadKernel() override {
        kernel_ = LoadLibraryA("KERNEL32.DLL");
        // A missing export does not fail the load; HasFreeSpaceEx reports it separately.
        freeSpaceEx_ = kernel_ ? Proc<FreeSpaceExFn>(kernel_, "GetDiskFreeSpaceExA") : nullptr;
        return kernel_ != nullptr;
    }
    bool HasFreeSpaceEx() override { return freeSpaceEx_ != nullptr; }
    // Ends the use begun by LoadKernel. Clearing both members makes a second call do nothing and
    // QueryFreeSpaceEx answer false.
    void ReleaseKernel() override {
        freeSpaceEx_ = nullptr;
        if (kernel_) FreeLibrary(kernel_);
        kernel_ = nullptr;
    }
    // One bit per drive with A: in bit 0, so 0xC means C: and D:.
    DWORD QueryLogicalDrives() override { return GetLogicalDrives(); }
    UINT QueryDriveType(const std::string& root) override { return GetDriveTypeA(root.c_str()); }
    bool QueryFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& freeBytes) override {
        if (!freeSpaceEx_) return false;
        ULARGE_INTEGER available, total, free;
        // The first output is what the calling user may still use under quotas; it is dropped in
        // favour of the volume's whole free space.
        if (!freeSpaceEx_(root.c_str(), &available, &total, &free)) return false;
        totalBytes = total.QuadPart;
        freeBytes = free.QuadPart;
        return true;
    }
    bool QueryFreeSpace(const std::string& root, ClusterCounts& c) override {
        // Hands back raw counts. With 8 sectors of 512 bytes a cluster has 4096 bytes, so from
        // 1048576 clusters on the product no longer fits in 32 bits.
        return GetDiskFreeSpaceA(root.c_str(), &c.sectorsPerCluster, &c.bytesPerSector, &c.freeClusters,
                                 &c.totalClusters) != 0;
    }
    // Counts from 1 for A:, so C: is 3 here but bit 2 in QueryLogicalDrives.
    int QueryCurrentDrive() override { return _getdrive(); }
    std::string QuerySystemDirectory() override {
        char path[260];
        UINT n = GetSystemDirectoryA(path, sizeof path);
        // Zero means failure and a value of at least the buffer size means it was too small; both
        // give an empty string.
        return n && n < sizeof path ? std::string(path, n) : std::string();
    }
    std::string QueryWindowsDirectory() override {
        char path[260];
        UINT n = GetWindowsDirectoryA(path, sizeof path);
        return n && n < sizeof path ? std::string(path, n) : std::string();
    }
    bool QueryVolume(const std::string& root, std::string& fileSystem, DWORD& serial) override {
        char volumeName[32], fileSystemName[32];
        DWORD maxComponent = 0, flags = 0;
        // The root needs its trailing backslash, as in C:\. The label, component length and flags
        // are not passed on.
        if (!GetVolumeInformationA(root.c_str(), volumeName, sizeof volumeName, &serial, &maxComponent,
                                   &flags, fileSystemName, sizeof fileSystemName))
            return false;
        fileSystem = BoundedText(fileSystemName, sizeof fileSystemName);
        return true;
    }

private:
    typedef BOOL(WINAPI* FreeSpaceExFn)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    HMODULE kernel_ = nullptr;
    FreeSpaceExFn freeSpaceEx_ = nullptr;
};

} // namespace

VersionSource& SystemVersionSource() {
    static Win32VersionSource source;
    return source;
}

MemorySource& SystemMemorySource() {
    static Win32MemorySource source;
    return source;
}

DriveSource& SystemDriveSource() {
    static Win32DriveSource source;
    return source;
}
