// The processor member of the report: name, clock, count, signature and feature flags.
// Identification is not gathered yet: every value is the one for a processor that cannot be
// identified.
#pragma once

#include <cstdint>
#include <string>

class ProcessorInfo {
public:
    explicit ProcessorInfo(bool /*measureClock*/) {}
    virtual ~ProcessorInfo() = default;
    std::string GetName() const { return ""; }
    std::string GetVendorText() const { return "Unknown"; }
    int GetSpeed() const { return 0; }
    std::string GetSpeedText() const { return "0"; }
    int GetCount() const { return 0; }
    std::string GetCountText() const { return ""; }
    int GetFamily() const { return 0; }
    int GetModel() const { return 0; }
    int GetStepping() const { return 0; }
    bool HasFeature(uint32_t) const { return false; }
    bool HasExtFeature(uint32_t) const { return false; }
    void Refresh(bool /*measureClock*/) {}
};
