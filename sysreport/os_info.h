// The operating-system line: the Windows product name composed from the version record, with
// the server suffix that ntdll's product type gives.
#pragma once

#include <string>
#include <windows.h>

// The fields of the system's version record that the name is made of.
struct VersionRecord {
    DWORD platform = 0;
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    std::string servicePack; // up to its first NUL
};

// Where the version facts come from; the system's own answers them through Win32.
class VersionSource {
public:
    virtual ~VersionSource() = default;
    // GetVersionExA on a zeroed record whose size field is `recordSize`.
    virtual bool QueryVersion(DWORD recordSize, VersionRecord& record) = 0;
    // RtlGetNtProductType of the ntdll.dll loaded in the process; false when either is missing.
    virtual bool QueryProductType(ULONG& type) = 0;
};

VersionSource& SystemVersionSource();

enum VersionRecordSize : DWORD {
    kVersionRecordExtended = 156, // the record with service-pack numbers and product type
    kVersionRecordBasic = 148,    // what systems before the extended record accept
};

// The product and version text for one record, without the server suffix.
std::string ComposeOsName(const VersionRecord& record);
// " Advanced Server", " Server" or nothing, by ntdll's product type.
const char* ProductTypeSuffix(ULONG productType);

class OperatingSystemInfo {
public:
    explicit OperatingSystemInfo(VersionSource& source = SystemVersionSource());
    ~OperatingSystemInfo() = default;
    std::string GetName() const { return name_; }
    OperatingSystemInfo& operator=(const OperatingSystemInfo&) = default;
    OperatingSystemInfo(const OperatingSystemInfo&) = default;
    // Appends the composed name to the name text.
    void Refresh();

private:
    VersionSource* source_;
    std::string name_;
};
