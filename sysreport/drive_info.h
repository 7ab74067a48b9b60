// The drives section: the logical drives of the selected types with their sizes, file system,
// serial number and whether they hold the current, system or Windows directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

// Drive-type selection bits of DriveList's mask.
enum DriveSelection : uint32_t {
    kSelectFixed = 1,     // type 3
    kSelectNetwork = 2,   // type 4
    kSelectRemovable = 4, // type 2; the walk then starts at A: instead of C:
    kSelectCdRom = 8,     // type 5
};

// The system's drive-type codes.
enum DriveTypeCode : int {
    kDriveNoRoot = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveNetwork = 4,
    kDriveCdRom = 5,
};

struct ClusterCounts {
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
};

// Where the drive facts come from; the system's own answers them through Win32.
class DriveSource {
public:
    virtual ~DriveSource() = default;
    // Loads "KERNEL32.DLL" by name, for the look-up of the newer free-space call.
    virtual bool LoadKernel() = 0;
    // Whether the loaded library exports GetDiskFreeSpaceExA.
    virtual bool HasFreeSpaceEx() = 0;
    virtual void ReleaseKernel() = 0;
    virtual DWORD QueryLogicalDrives() = 0;
    virtual UINT QueryDriveType(const std::string& root) = 0;
    // GetDiskFreeSpaceExA: the volume's total bytes and its free bytes (not the caller's share).
    virtual bool QueryFreeSpaceEx(const std::string& root, uint64_t& totalBytes, uint64_t& freeBytes) = 0;
    // GetDiskFreeSpaceA, for systems without the newer call.
    virtual bool QueryFreeSpace(const std::string& root, ClusterCounts& counts) = 0;
    // The process's current drive, 1 for A:.
    virtual int QueryCurrentDrive() = 0;
    virtual std::string QuerySystemDirectory() = 0;
    virtual std::string QueryWindowsDirectory() = 0;
    // GetVolumeInformationA: the file-system name and the volume serial number.
    virtual bool QueryVolume(const std::string& root, std::string& fileSystem, DWORD& serial) = 0;
};

DriveSource& SystemDriveSource();

class DriveInfo {
public:
    ~DriveInfo() = default;
    void SetTypeName(const std::string& name) { typeName_ = name; }
    void SetType(int type) { type_ = type; }
    std::string GetTypeName() const { return typeName_; }
    int GetType() const { return type_; }
    void SetRoot(const std::string& root) { root_ = root; }
    std::string GetRoot() const { return root_; }
    void SetTotal(const std::string& total) { total_ = total; }
    std::string GetTotal() const { return total_; }
    void SetFree(const std::string& free) { free_ = free; }
    std::string GetFree() const { return free_; }
    void SetFileSystem(const std::string& fileSystem) { fileSystem_ = fileSystem; }
    std::string GetFileSystem() const { return fileSystem_; }
    void SetSerial(DWORD serial) { serial_ = serial; }
    DWORD GetSerial() const { return serial_; }
    void SetCurrent(int current) { current_ = current; }
    int GetCurrent() const { return current_; }
    void SetSystem(int system) { system_ = system; }
    int GetSystem() const { return system_; }
    void SetWindows(int windows) { windows_ = windows; }
    int GetWindows() const { return windows_; }
    DriveInfo& operator=(const DriveInfo&) = default;

private:
    int type_ = 0;
    std::string typeName_ = "Unknown";
    std::string root_;
    std::string total_;
    std::string free_;
    std::string fileSystem_ = "Unknown";
    DWORD serial_ = 0;
    int current_ = 0;
    int system_ = 0;
    int windows_ = 0;
};

class DriveList {
public:
    explicit DriveList(uint32_t selection, DriveSource& source = SystemDriveSource());
    DriveList(const DriveList&) = default;
    ~DriveList() = default;
    // Rebuilds the list from the drives of the selected types; a kernel library that cannot be
    // loaded leaves it as it was.
    void Refresh(uint32_t selection);
    std::vector<DriveInfo> GetDrives() const { return drives_; }
    DriveList& operator=(const DriveList&) = default;

private:
    DriveInfo Describe(char letter, bool hasFreeSpaceEx);
    DriveSource* source_;
    std::vector<DriveInfo> drives_;
};
