// Fake fact sources for the report's collectors: each answers from plain fields that a test
// sets, and counts or records the calls whose order or number matters.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "drive_info.h"
#include "memory_info.h"
#include "os_info.h"

// Imitates a system that refuses version records larger than it knows. Sizes are logged before the
// refusal, so askedSizes shows the failed attempts too.
class FakeVersionSource : public VersionSource {
public:
    VersionRecord record;
    DWORD acceptedSize = kVersionRecordExtended; // 0: no size is accepted
    bool hasProductType = false;
    ULONG productType = 0;
    std::vector<DWORD> askedSizes;

    bool QueryVersion(DWORD recordSize, VersionRecord& out) override {
        askedSizes.push_back(recordSize);
        // With acceptedSize at kVersionRecordBasic, a request for the extended size fails and a
        // following one for the basic size succeeds.
        if (acceptedSize == 0 || recordSize > acceptedSize) return false;
        out = record;
        return true;
    }
    bool QueryProductType(ULONG& type) override {
        if (hasProductType) type = productType;
        return hasProductType;
    }
};

class FakeMemorySource : public MemorySource {
public:
    MEMORYSTATUS status = {};
    MEMORYSTATUS QueryMemoryStatus() override { return status; }
};

// The byte totals feed the newer free-space call and `clusters` the older one. Neither is derived
// from the other, so a test of the older call has to set `clusters` itself.
struct FakeDrive {
    FakeDrive(char letter, UINT type, uint64_t totalBytes, uint64_t freeBytes,
              std::string fileSystem = "NTFS", DWORD serial = 0)
        : letter(letter), type(type), totalBytes(totalBytes), freeBytes(freeBytes), fileSystem(fileSystem),
          serial(serial) {}
    char letter;
    UINT type;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
    bool sizeAnswers = true;
    ClusterCounts clusters;
    bool volumeAnswers = true;
    std::string fileSystem;
    DWORD serial;
};

class FakeDriveSource : public DriveSource {
public:
    std::vector<FakeDrive> drives;
    bool kernelLoads = true;
    bool hasFreeSpaceEx = true;
    // Counted from 1 for A:, so 3 is C:.
    int currentDrive = 3;
    std::string systemDirectory = "C:\\WINDOWS\\system32";
    std::string windowsDirectory = "C:\\WINDOWS";
    // Roots in the order they were asked about, including those that match no drive.
    std::vector<std::string> typeQueries;
    int loads = 0, releases = 0;

    bool LoadKernel() override {
        ++loads;
        return kernelLoads;
    }
    bool HasFreeSpaceEx() override { return hasFreeSpaceEx; }
    void ReleaseKernel() override { ++releases; }
    DWORD QueryLogicalDrives() override {
        DWORD present = 0;
        // Bit 0 stands for A:, so drives C and E give 0x14. Letters must be upper case for the
        // shift to be valid.
        for (const FakeDrive& d : drives)
            present |= 1u << (d.letter - 'A');
        return present;
    }
    UINT QueryDriveType(const std::string& root) override {
        typeQueries.push_back(root);
        const FakeDrive* d = Find(root);
        // A root with no drive gets 1, the value GetDriveType uses for a path without a root
        // directory.
        return d ? d->type : 1;
    }
    bool QueryFreeSpaceEx(const std::string& root, uint64_t& total, uint64_t& free) override {
        const FakeDrive* d = Find(root);
        // ADD_FAILURE marks the test as failed but does not leave the function, so the query still
        // answers below.
        if (!hasFreeSpaceEx) ADD_FAILURE() << "the newer free-space call was used where it is missing";
        if (!d || !d->sizeAnswers) return false;
        total = d->totalBytes;
        free = d->freeBytes;
        return true;
    }
    bool QueryFreeSpace(const std::string& root, ClusterCounts& counts) override {
        const FakeDrive* d = Find(root);
        // The same sizeAnswers switch fails both free-space calls, and the caller's counts stay as
        // they were.
        if (!d || !d->sizeAnswers) return false;
        counts = d->clusters;
        return true;
    }
    int QueryCurrentDrive() override { return currentDrive; }
    std::string QuerySystemDirectory() override { return systemDirectory; }
    std::string QueryWindowsDirectory() override { return windowsDirectory; }
    bool QueryVolume(const std::string& root, std::string& fileSystem, DWORD& serial) override {
        const FakeDrive* d = Find(root);
        if (!d || !d->volumeAnswers) return false;
        fileSystem = d->fileSystem;
        serial = d->serial;
        return true;
    }

private:
    // Matches the exact form "C:\\" only; "C:" or "c:\\" finds nothing. The pointer refers into
    // `drives` and is valid only until that vector changes.
    const FakeDrive* Find(const std::string& root) const {
        for (const FakeDrive& d : drives)
            if (root.size() == 3 && root[0] == d.letter && root.substr(1) == ":\\") return &d;
        return nullptr;
    }
};
