// The processor member of the report: the processor count, the identification through CPUID
// (vendor, signature, feature flags and a name) and, for the vendors whose time-stamp counter
// runs at the core clock, the clock rate measured against the millisecond clock.
#pragma once

#include <cstdint>
#include <string>
#include <windows.h>

// One set of CPUID output registers.
class CpuIdRegs {
public:
    CpuIdRegs() = default;
    CpuIdRegs(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx)
        : eax_(eax), ebx_(ebx), ecx_(ecx), edx_(edx) {}
    ~CpuIdRegs() = default;
    uint32_t GetEax() const { return eax_; }
    void SetEax(uint32_t v) { eax_ = v; }
    uint32_t GetEbx() const { return ebx_; }
    void SetEbx(uint32_t v) { ebx_ = v; }
    uint32_t GetEcx() const { return ecx_; }
    void SetEcx(uint32_t v) { ecx_ = v; }
    uint32_t GetEdx() const { return edx_; }
    void SetEdx(uint32_t v) { edx_ = v; }
    CpuIdRegs& operator=(const CpuIdRegs&) = default;
    CpuIdRegs(const CpuIdRegs&) = default;

private:
    uint32_t eax_ = 0, ebx_ = 0, ecx_ = 0, edx_ = 0;
};

enum CpuVendor : int {
    kVendorOther = 0,
    kVendorIntel = 1,   // "GenuineIntel"
    kVendorAmd = 2,     // "AuthenticAMD"
    kVendorCyrix = 3,   // "CyrixInstead"
    kVendorCentaur = 4, // "CentaurHauls"
};

// What CPUID answered.
class CpuId {
public:
    ~CpuId() = default;
    void SetHasCpuid(bool has) { hasCpuid_ = has; }
    bool GetHasCpuid() const { return hasCpuid_; }
    uint32_t GetSignature() const { return leaf1_.GetEax(); }
    // The 4-bit fields of the signature alone; the extended family and model are not used.
    int GetFamily() const { return int((GetSignature() >> 8) & 0xF); }
    int GetModel() const { return int((GetSignature() >> 4) & 0xF); }
    int GetStepping() const { return int(GetSignature() & 0xF); }
    std::string GetName() const { return name_; }
    std::string GetVendorText() const { return vendorText_; }
    int GetVendor() const { return vendor_; }
    bool HasFeature(uint32_t mask) const { return (mask & leaf1_.GetEdx()) == mask; }
    bool HasExtFeature(uint32_t mask) const { return (mask & extFeatures_) == mask; }
    uint32_t GetFeatures() const { return leaf1_.GetEdx(); }
    uint32_t GetExtFeatures() const { return extFeatures_; }
    uint32_t GetBrandInfo() const { return leaf1_.GetEbx(); }
    uint32_t GetFeaturesEcx() const { return leaf1_.GetEcx(); }
    CpuIdRegs GetCacheRegs() const { return cache_; }
    CpuIdRegs GetLeaf80000006() const { return leaf80000006_; }

    void SetSignature(uint32_t v) { leaf1_.SetEax(v); }
    void SetName(const std::string& name) { name_ = name; }
    // Stores the 12-character vendor text and the vendor code it names.
    void SetVendor(const std::string& text);
    void SetFeatures(uint32_t v) { leaf1_.SetEdx(v); }
    void SetExtFeatures(uint32_t v) { extFeatures_ = v; }
    void SetBrandInfo(uint32_t v) { leaf1_.SetEbx(v); }
    void SetFeaturesEcx(uint32_t v) { leaf1_.SetEcx(v); }
    void SetCacheRegs(const CpuIdRegs& regs) { cache_ = regs; }
    void SetLeaf80000006(const CpuIdRegs& regs) { leaf80000006_ = regs; }
    CpuId& operator=(const CpuId&) = default;

private:
    bool hasCpuid_ = false;
    uint32_t extFeatures_ = 0;
    std::string vendorText_ = "Unknown";
    std::string name_;
    int vendor_ = kVendorOther;
    CpuIdRegs leaf1_;
    CpuIdRegs cache_; // leaf 2, replaced by leaf 0x80000005 where it exists
    CpuIdRegs leaf80000006_;
};

// The processor's own instructions and the processor count.
class CpuSource {
public:
    virtual ~CpuSource() = default;
    // Whether bit 21 of EFLAGS can be toggled, which says that CPUID exists.
    virtual bool HasCpuid() = 0;
    virtual CpuIdRegs Cpuid(uint32_t leaf) = 0;
    // The number of processors from GetSystemInfo.
    virtual DWORD QueryProcessorCount() = 0;
};

// The clocks of the measurement and the process priority it raises.
class CpuClock {
public:
    virtual ~CpuClock() = default;
    virtual DWORD Milliseconds() = 0;    // timeGetTime
    virtual uint32_t TimeStampLow() = 0; // the low 32 bits of the time-stamp counter
    virtual DWORD GetPriorityClass() = 0;
    virtual void SetPriorityClass(DWORD priorityClass) = 0;
};

CpuSource& SystemCpuSource();
CpuClock& SystemCpuClock();

// The low 32 bits of the time-stamp counter (RDTSC).
uint32_t ReadTimeStampLow();

class ProcessorInfo {
public:
    explicit ProcessorInfo(bool measureClock, CpuSource& cpu = SystemCpuSource(),
                           CpuClock& clock = SystemCpuClock());
    ProcessorInfo(const ProcessorInfo&) = default;
    virtual ~ProcessorInfo() = default;
    // Counts the processors and identifies the processor.
    void Init();
    // Measures the clock of Intel processors above family 4 and AMD processors above family 5;
    // the speed stays "0" for others and when ten samples do not settle.
    void MeasureSpeed();
    std::string GetName() const { return cpuId_.GetName(); }
    int GetSpeed() const;
    std::string GetSpeedText() const { return speed_; }
    int GetCount() const;
    std::string GetCountText() const { return count_; }
    int GetFamily() const { return cpuId_.GetFamily(); }
    int GetModel() const { return cpuId_.GetModel(); }
    int GetStepping() const { return cpuId_.GetStepping(); }
    CpuId GetCpuId() const { return cpuId_; }
    ProcessorInfo& operator=(const ProcessorInfo&) = default;

    bool HasCpuid() { return cpu_->HasCpuid(); }
    void Identify();
    // One leaf-2 register as cache descriptors, highest byte first (the lowest only when
    // skipLowestByte is off): 0x40 says there is no L2 cache, 0x44 and 0x45 a large one.
    // Flags are only ever set.
    static void ScanCacheDescriptor(uint32_t reg, bool& noL2, bool& largeL2, bool skipLowestByte);
    // One clock sample in MHz: time-stamp ticks over a little more than 500 ms, / 500000.
    uint32_t SampleMhz();

private:
    uint32_t ReadLeaf0();
    void ReadLeaf1();
    void ReadLeaf2();
    void NameIntelCpu();
    uint32_t ReadMaxExtendedLeaf();
    void ReadLeaf80000001();
    void ReadBrandString();
    void ReadLeaf80000005();
    void ReadLeaf80000006();

    CpuSource* cpu_;
    CpuClock* clock_;
    CpuId cpuId_;
    std::string speed_ = "0";
    std::string count_;
};
