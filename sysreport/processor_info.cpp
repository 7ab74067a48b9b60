/*
 * Identifies the processor through CPUID and measures its clock by counting time-stamp ticks over
 * about half a second. Init stores the processor count and runs Identify, which fills cpuId_ leaf
 * by leaf; MeasureSpeed then relies on the vendor and family found there. The order inside
 * Identify matters: a name from the Intel tables needs leaves 1 and 2, and extended leaves can
 * later overwrite both the cache registers and that name. Without CPUID the defaults stay: an
 * unknown vendor, an empty name and a speed of "0".
 */
#include "processor_info.h"

#include <cstdlib>
#include <cstring>

namespace {

enum CpuidLeaf : uint32_t {
    kLeafVendor = 0,
    kLeafSignature = 1,
    kLeafCacheDescriptors = 2,
    kLeafMaxExtended = 0x80000000,
    kLeafExtFeatures = 0x80000001,
    kLeafBrand1 = 0x80000002,
    kLeafBrand2 = 0x80000003,
    kLeafBrand3 = 0x80000004,
    kLeafL1Cache = 0x80000005,
    kLeafL2Cache = 0x80000006,
};

const uint32_t kFeatureMmx = 0x800000;
const DWORD kHighPriority = 0x80;
const int kMaxSamples = 10;

struct VendorRow {
    const char* text;
    CpuVendor code;
};
const VendorRow kVendors[] = {
    {"GenuineIntel", kVendorIntel},
    {"AuthenticAMD", kVendorAmd},
    {"CyrixInstead", kVendorCyrix},
    {"CentaurHauls", kVendorCentaur},
};

// Intel names by family and model; model -1 stands for any model of its family. Family 6
// models 5 and 7 and the models without a row are named further on.
struct IntelNameRow {
    int family, model;
    const char* name;
};
// The first match wins, so rows with a model must stand before the -1 row of their family: family
// 4 model 8 gives IntelDX4, while model 6 falls through to "Intel 486 processor".
const IntelNameRow kIntelNames[] = {
    {4, 0, "Intel486(TM) DX processor"},
    {4, 1, "Intel486(TM) DX processor"},
    {4, 2, "Intel486(TM) SX processor"},
    {4, 3, "IntelDX2(TM) processor"},
    {4, 4, "Intel486(TM) processor"},
    {4, 5, "IntelSX2(TM) processor"},
    {4, 7, "Writeback Enhanced IntelDX2(TM) processor"},
    {4, 8, "IntelDX4(TM) processor"},
    {4, -1, "Intel 486 processor"},
    {5, -1, "Intel Pentium(R) processor"},
    {6, 1, "Intel Pentium(R) Pro processor"},
    {6, 3, "Intel Pentium(R) II processor, model 3"},
    {6, 6, "Intel Celeron(TM) processor, model 6"},
    {6, 8, "Intel Pentium(R) III Coppermine processor"},
};

// Family 6 models 5 and 7, told apart by their L2 cache.
struct CacheNameRow {
    int model;
    const char* largeL2;
    const char* other;
};
const char kCeleronModel5[] = "Intel Celeron(TM) processor, model 5";
const CacheNameRow kCacheNames[] = {
    {5, "Intel Pentium(R) II Xeon(TM) processor", "Intel Pentium(R) II processor, model 5"},
    {7, "Intel Pentium(R) III Xeon(TM) processor", "Intel Pentium(R) III processor"},
};

// The other family 6 models by the brand index, the low byte of leaf-1 EBX.
struct BrandRow {
    uint32_t index;
    const char* name;
};
const BrandRow kBrandNames[] = {
    {1, "Genuine Intel Celeron(TM) processor"},
    {2, "Genuine Intel Pentium(R) III processor"},
    {3, "Genuine Intel Pentium(R) III Xeon(TM) processor"},
    {8, "Genuine Intel Pentium(R) 4 processor"},
};
const char kUnknownIntel[] = "Unknown Genuine Intel processor";

// The leading decimal number of a text ("733 MHz" gives 733).
int LeadingNumber(const std::string& text) { return int(strtoul(text.c_str(), nullptr, 10)); }

// Adds the four bytes lowest first, the order in which CPUID packs text: 0x756E6547 becomes
// "Genu".
void AppendRegister(std::string& text, uint32_t reg) {
    for (int i = 0; i < 4; ++i)
        text += char((reg >> (8 * i)) & 0xFF);
}

} // namespace

// The code falls back to kVendorOther first, so an unlisted text cannot keep an earlier vendor.
void CpuId::SetVendor(const std::string& text) {
    vendorText_ = text;
    vendor_ = kVendorOther;
    for (const VendorRow& row : kVendors)
        if (text == row.text) vendor_ = row.code;
}

ProcessorInfo::ProcessorInfo(bool measureClock, CpuSource& cpu, CpuClock& clock)
    : cpu_(&cpu), clock_(&clock) {
    Init();
    if (measureClock) MeasureSpeed();
}

int ProcessorInfo::GetSpeed() const { return LeadingNumber(speed_); }
int ProcessorInfo::GetCount() const { return LeadingNumber(count_); }

void ProcessorInfo::Init() {
    count_ = std::to_string(cpu_->QueryProcessorCount());
    Identify();
}

void ProcessorInfo::Identify() {
    if (!HasCpuid()) return;
    cpuId_.SetHasCpuid(true);
    uint32_t maxLeaf = ReadLeaf0();
    if (maxLeaf == 0) return;
    // Leaf 2 exists only when the highest leaf is above 1; otherwise the cache registers keep
    // their initial zeros and no descriptor is found.
    if (maxLeaf != 1) ReadLeaf2();
    ReadLeaf1();
    // Must run before leaf 0x80000005 is read, which replaces the leaf-2 descriptors this naming
    // scans.
    if (cpuId_.GetVendor() == kVendorIntel) NameIntelCpu();

    uint32_t maxExtended = ReadMaxExtendedLeaf();
    if (maxExtended >= kLeafL2Cache) ReadLeaf80000006();
    if (maxExtended >= kLeafL1Cache) ReadLeaf80000005();
    // A brand string, where the processor has one, replaces the table name together with its MMX
    // suffix.
    if (maxExtended >= kLeafBrand3) ReadBrandString();
    if (maxExtended >= kLeafExtFeatures) ReadLeaf80000001();
}

uint32_t ProcessorInfo::ReadLeaf0() {
    CpuIdRegs r = cpu_->Cpuid(kLeafVendor);
    if (r.GetEax() == 0) return 0;
    std::string vendor;
    // The vendor text is spread over EBX, EDX and ECX in that order: "Genu", "ineI", "ntel".
    AppendRegister(vendor, r.GetEbx());
    AppendRegister(vendor, r.GetEdx());
    AppendRegister(vendor, r.GetEcx());
    cpuId_.SetVendor(vendor);
    return r.GetEax();
}

void ProcessorInfo::ReadLeaf1() {
    CpuIdRegs r = cpu_->Cpuid(kLeafSignature);
    cpuId_.SetSignature(r.GetEax());
    cpuId_.SetBrandInfo(r.GetEbx());
    cpuId_.SetFeaturesEcx(r.GetEcx());
    cpuId_.SetFeatures(r.GetEdx());
}

void ProcessorInfo::ReadLeaf2() {
    CpuIdRegs r = cpu_->Cpuid(kLeafCacheDescriptors);
    // A repeat count other than 1 would need further reads; such descriptors are not used.
    cpuId_.SetCacheRegs((r.GetEax() & 0xFF) == 1 ? r : CpuIdRegs());
}

void ProcessorInfo::ScanCacheDescriptor(uint32_t reg, bool& noL2, bool& largeL2, bool skipLowestByte) {
    int lowest = skipLowestByte ? 1 : 0;
    for (int byte = 3; byte >= lowest; --byte) {
        uint32_t descriptor = (reg >> (8 * byte)) & 0xFF;
        if (descriptor == 0x40) noL2 = true;
        if (descriptor == 0x44 || descriptor == 0x45) largeL2 = true;
    }
}

void ProcessorInfo::NameIntelCpu() {
    int family = cpuId_.GetFamily(), model = cpuId_.GetModel();
    const char* name = nullptr;
    for (const IntelNameRow& row : kIntelNames) {
        if (row.family == family && (row.model == model || row.model == -1)) {
            name = row.name;
            break;
        }
    }
    if (!name && family == 6) {
        for (const CacheNameRow& row : kCacheNames) {
            if (row.model != model) continue;
            bool noL2 = false, largeL2 = false;
            CpuIdRegs cache = cpuId_.GetCacheRegs();
            // The lowest byte of EAX is the repeat count, not a descriptor, so it is skipped for
            // this register alone.
            ScanCacheDescriptor(cache.GetEax(), noL2, largeL2, true);
            ScanCacheDescriptor(cache.GetEbx(), noL2, largeL2, false);
            ScanCacheDescriptor(cache.GetEcx(), noL2, largeL2, false);
            ScanCacheDescriptor(cache.GetEdx(), noL2, largeL2, false);
            // A missing L2 cache outranks a large one; with neither flag, as when leaf 2 was not
            // usable, the plain name is taken. Model 5 with a 0x44 descriptor and no 0x40 becomes
            // the Xeon.
            name = noL2 ? kCeleronModel5 : largeL2 ? row.largeL2 : row.other;
            break;
        }
        if (!name) {
            // This name stays when the brand index has no row, for example 0.
            name = kUnknownIntel;
            for (const BrandRow& row : kBrandNames)
                if (row.index == (cpuId_.GetBrandInfo() & 0xFF)) {
                    name = row.name;
                    break;
                }
        }
    }
    if (name) cpuId_.SetName(name);
    if (cpuId_.HasFeature(kFeatureMmx)) cpuId_.SetName(cpuId_.GetName() + " with MMX");
}

uint32_t ProcessorInfo::ReadMaxExtendedLeaf() { return cpu_->Cpuid(kLeafMaxExtended).GetEax(); }

void ProcessorInfo::ReadLeaf80000001() { cpuId_.SetExtFeatures(cpu_->Cpuid(kLeafExtFeatures).GetEdx()); }

void ProcessorInfo::ReadBrandString() {
    std::string brand;
    for (uint32_t leaf : {kLeafBrand1, kLeafBrand2, kLeafBrand3}) {
        CpuIdRegs r = cpu_->Cpuid(leaf);
        AppendRegister(brand, r.GetEax());
        AppendRegister(brand, r.GetEbx());
        AppendRegister(brand, r.GetEcx());
        AppendRegister(brand, r.GetEdx());
    }
    // c_str() cuts the 48 collected bytes at the first NUL, so NUL padding does not enter the
    // name.
    cpuId_.SetName(brand.c_str());
}

void ProcessorInfo::ReadLeaf80000005() { cpuId_.SetCacheRegs(cpu_->Cpuid(kLeafL1Cache)); }

void ProcessorInfo::ReadLeaf80000006() { cpuId_.SetLeaf80000006(cpu_->Cpuid(kLeafL2Cache)); }

void ProcessorInfo::MeasureSpeed() {
    int vendor = cpuId_.GetVendor(), family = cpuId_.GetFamily();
    bool countsCoreClock = (vendor == kVendorIntel && family > 4) || (vendor == kVendorAmd && family > 5);
    if (!countsCoreClock) return;

    DWORD priority = clock_->GetPriorityClass();
    // High priority makes it less likely that other processes interrupt a sample; the old class is
    // put back once the loop ends.
    clock_->SetPriorityClass(kHighPriority);
    uint32_t previous = 0, sample = 0;
    int count = 0;
    while (count < kMaxSamples) {
        sample = SampleMhz();
        ++count;
        // Two equal samples in a row end the measurement: 733, 734, 734 stops after the third with
        // "734 MHz".
        if (sample == previous) break;
        previous = sample;
    }
    clock_->SetPriorityClass(priority);

    if (count < kMaxSamples) speed_ = std::to_string(sample) + " MHz";
}

uint32_t ProcessorInfo::SampleMhz() {
    // Start on a fresh millisecond so that the interval does not begin part-way through one.
    DWORD t0 = clock_->Milliseconds();
    DWORD t1 = clock_->Milliseconds();
    // The signed difference stays right when the millisecond counter wraps; the loop ends once at
    // least 2 ms have passed.
    while (int32_t(t1 - t0) <= 1)
        t1 = clock_->Milliseconds();
    uint32_t c0 = clock_->TimeStampLow();
    while (int32_t(clock_->Milliseconds() - t1) <= 500) {
    }
    uint32_t c1 = clock_->TimeStampLow();
    // Ticks per microsecond are MHz, and 500 ms are 500000 microseconds: 367,000,000 ticks give
    // 734. The unsigned subtraction bears one wrap of the counter.
    return (c1 - c0) / 500000;
}
