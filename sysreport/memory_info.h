// The memory section: the six figures of the system's memory status as short byte texts.
#pragma once

#include <string>
#include <windows.h>

class MemorySource {
public:
    virtual ~MemorySource() = default;
    // GlobalMemoryStatus.
    virtual MEMORYSTATUS QueryMemoryStatus() = 0;
};

MemorySource& SystemMemorySource();

class MemoryInfo {
public:
    explicit MemoryInfo(MemorySource& source = SystemMemorySource());
    MemoryInfo(const MemoryInfo&) = default;
    virtual ~MemoryInfo() = default;
    virtual std::string GetTotalPhysical() const { return totalPhysical_; }
    virtual std::string GetAvailablePhysical() const { return availablePhysical_; }
    virtual std::string GetTotalPageFile() const { return totalPageFile_; }
    virtual std::string GetAvailablePageFile() const { return availablePageFile_; }
    virtual std::string GetTotalVirtual() const { return totalVirtual_; }
    virtual std::string GetAvailableVirtual() const { return availableVirtual_; }
    // Replaces the six texts from one new memory-status call.
    void Refresh();
    MemoryInfo& operator=(const MemoryInfo&) = default;

private:
    MemorySource* source_;
    std::string totalPhysical_, availablePhysical_, totalPageFile_, availablePageFile_, totalVirtual_,
        availableVirtual_;
    MEMORYSTATUS status_ = {};
};

// One memory-status figure as the report shows it: the figure plus the 640 KB below the first
// megabyte that the status leaves out, in 64-bit arithmetic so that 4 GB figures never wrap.
std::string FormatMemoryFigure(SIZE_T figure, int precision);
