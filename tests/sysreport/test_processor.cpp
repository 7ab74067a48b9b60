/*
 * Checks what ProcessorInfo derives from recorded CPUID leaves and how it measures the clock rate
 * against a scripted clock. A test loads a FakeCpu, makes a FakeClock, and constructs a
 * ProcessorInfo, which does all its work in the constructor; the first argument says whether to
 * measure. Results are then read through the getters, and the course of a measurement through the
 * samples, priority changes and reads the clock has logged. The scan of cache descriptors is
 * static and is tested directly.
 */
#include <gtest/gtest.h>
#include "recorded_cpus.h"

namespace {

TEST(ProcessorInfo, NamesRecordedProcessors) {
    for (const RecordedCpu& c : kRecordedCpus) {
        FakeCpu cpu;
        cpu.Record(c.leaves);
        // A null brand marks a processor recorded without a brand string.
        if (c.brand) cpu.RecordBrand(c.brand);
        FakeClock clock({}, 0, 0);
        ProcessorInfo processor(false, cpu, clock);
        CpuId id = processor.GetCpuId();
        EXPECT_TRUE(id.GetHasCpuid()) << c.what;
        EXPECT_EQ(c.vendor, id.GetVendorText()) << c.what;
        EXPECT_EQ(c.vendorCode, id.GetVendor()) << c.what;
        EXPECT_EQ(c.name, processor.GetName()) << c.what;
        EXPECT_EQ(c.family, processor.GetFamily()) << c.what;
        EXPECT_EQ(c.model, processor.GetModel()) << c.what;
        EXPECT_EQ(c.stepping, processor.GetStepping()) << c.what;
    }
}

TEST(ProcessorInfo, KeepsTheCacheLeavesThatExist) {
    struct Expect {
        const char* what;
        CpuIdRegs cache, leaf80000006;
    };
    // The first field must repeat the label of an entry in kRecordedCpus exactly, since it is the
    // key for the lookup below.
    const Expect expected[] = {
        {"Xeon with extended leaves up to 0x80000008", CpuIdRegs(0, 0, 0, 0), CpuIdRegs(0, 0, 0x01006040, 0)},
        {"Pentium III Coppermine", CpuIdRegs(0x03020101, 0, 0, 0x0c040882), CpuIdRegs()},
        {"leaf 2 with a repeat count of 2 is not used", CpuIdRegs(), CpuIdRegs()},
        {"Athlon, extended leaves beyond 0x80000006",
         CpuIdRegs(0x0408ff08, 0xff20ff10, 0x40020140, 0x40020140), CpuIdRegs(0, 0x41004100, 0x01004120, 0)},
        {"K6-2, highest extended leaf 0x80000005", CpuIdRegs(0, 0x02800140, 0x20020220, 0x20020220),
         CpuIdRegs()},
    };
    auto same = [](const CpuIdRegs& a, const CpuIdRegs& b) {
        return a.GetEax() == b.GetEax() && a.GetEbx() == b.GetEbx() && a.GetEcx() == b.GetEcx() &&
               a.GetEdx() == b.GetEdx();
    };
    for (const Expect& e : expected) {
        const RecordedCpu* c =
            std::find_if(std::begin(kRecordedCpus), std::end(kRecordedCpus),
                         [&](const RecordedCpu& k) { return strcmp(k.what, e.what) == 0; });
        // ASSERT_NE leaves the test when no label matches; otherwise the end pointer would be
        // dereferenced below.
        ASSERT_NE(std::end(kRecordedCpus), c) << e.what;
        FakeCpu cpu;
        cpu.Record(c->leaves);
        if (c->brand) cpu.RecordBrand(c->brand);
        FakeClock clock({}, 0, 0);
        CpuId id = ProcessorInfo(false, cpu, clock).GetCpuId();
        EXPECT_TRUE(same(e.cache, id.GetCacheRegs())) << e.what;
        EXPECT_TRUE(same(e.leaf80000006, id.GetLeaf80000006())) << e.what;
    }
}

TEST(ProcessorInfo, WithoutCpuidEverythingKeepsItsInitialValue) {
    FakeCpu cpu;
    cpu.hasCpuid = false;
    cpu.processors = 2;
    FakeClock clock({}, 0, 0);
    // Measuring is requested, yet without CPUID it does not take place: the speed stays "0" and
    // the priority is not touched. The processor count is still reported.
    ProcessorInfo processor(true, cpu, clock);
    CpuId id = processor.GetCpuId();
    EXPECT_FALSE(id.GetHasCpuid());
    EXPECT_EQ("Unknown", id.GetVendorText());
    EXPECT_EQ(0, id.GetVendor());
    EXPECT_EQ("", processor.GetName());
    EXPECT_EQ("0", processor.GetSpeedText());
    EXPECT_EQ(0, processor.GetFamily() + processor.GetModel() + processor.GetStepping());
    // The OR is zero only if both feature words are zero.
    EXPECT_EQ(0u, id.GetFeatures() | id.GetExtFeatures());
    EXPECT_EQ("2", processor.GetCountText());
    EXPECT_EQ(2, processor.GetCount());
    EXPECT_TRUE(clock.prioritySets.empty());
}

TEST(ProcessorInfo, ScanCacheDescriptorReadsEveryByteButTheSkippedOne) {
    struct Scan {
        uint32_t reg;
        bool skipLowest;
        bool noL2, largeL2;
    };
    // Each of the four bytes is a descriptor of its own: 0x40 sets noL2, 0x44 and 0x45 set
    // largeL2. In 0x43424140 with the lowest byte skipped, 0x43, 0x42 and 0x41 set neither flag
    // and the 0x40 is not looked at. In 0x40440000 two bytes set both.
    const Scan scans[] = {
        {0x40000000, true, true, false},  {0x00400000, true, true, false},  {0x00004000, true, true, false},
        {0x00000040, true, false, false}, {0x00000040, false, true, false}, {0x44000000, false, false, true},
        {0x00450000, false, false, true}, {0x00000045, true, false, false}, {0x00004400, true, false, true},
        {0x40440000, false, true, true},  {0x43424140, true, false, false}, {0x03020101, false, false, false},
    };
    for (const Scan& s : scans) {
        // The scan only sets flags and does not reset them, so each row needs fresh ones.
        bool noL2 = false, largeL2 = false;
        ProcessorInfo::ScanCacheDescriptor(s.reg, noL2, largeL2, s.skipLowest);
        EXPECT_EQ(s.noL2, noL2) << std::hex << s.reg;
        EXPECT_EQ(s.largeL2, largeL2) << std::hex << s.reg;
    }
    // Flags already set stay set.
    bool noL2 = true, largeL2 = true;
    ProcessorInfo::ScanCacheDescriptor(0, noL2, largeL2, false);
    EXPECT_TRUE(noL2 && largeL2);
}

// Clock measurement on a processor that is measured: an Intel Pentium.
class ClockMeasurement : public ::testing::Test {
protected:
    void SetUp() override {
        // Signature 0x543 reads as family 5, model 4, stepping 3, which is above the family limit
        // for measuring Intel processors. Leaf 0x80000000 answers 0, so there are no extended
        // leaves.
        cpu.Record({{0, 1, VENDOR_INTEL}, {1, 0x543, 0, 0, 0x008001bf}, {0x80000000, 0, 0, 0, 0}});
    }
    FakeCpu cpu;
};

TEST_F(ClockMeasurement, SettlesWhenTwoSamplesAgree) {
    struct Run {
        std::vector<uint32_t> samples;
        size_t taken;
        const char* speed;
    };
    // Each sample is compared with the one before it. For {700, 733, 733}, 700 is checked against
    // 0, 733 against 700, and the third against the second, which ends the run after three
    // samples.
    const Run runs[] = {
        {{733, 733}, 2, "733 MHz"},
        {{700, 733, 733}, 3, "733 MHz"},
        {{0}, 1, "0 MHz"}, // the first sample is compared with 0
        {{1, 2, 3, 4, 5, 6, 7, 8, 8}, 9, "8 MHz"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 10, "0"}, // ten samples taken: no speed, even though they agree
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, "0"},
    };
    for (const Run& r : runs) {
        FakeClock clock(r.samples, 1000, 0);
        ProcessorInfo processor(true, cpu, clock);
        EXPECT_EQ(r.taken, clock.SamplesTaken()) << r.speed;
        EXPECT_EQ(r.speed, processor.GetSpeedText());
        // atoi stops at the space, so "733 MHz" gives 733 and ties the number to the text.
        EXPECT_EQ(atoi(r.speed), processor.GetSpeed());
    }
}

TEST_F(ClockMeasurement, RaisesThePriorityAndRestoresIt) {
    FakeClock clock({450, 450}, 1000, 0);
    // An unusual starting priority shows that the old value is read and put back, and not replaced
    // by a fixed one.
    clock.priority = 0x4000;
    ProcessorInfo processor(true, cpu, clock);
    EXPECT_EQ((std::vector<DWORD>{0x80, 0x4000}), clock.prioritySets);
}

// Each sample starts more than 1 ms after its first clock reading and ends more than 500 ms
// after that, also where the millisecond clock and the counter wrap.
TEST_F(ClockMeasurement, SampleWaitsOnTheMillisecondClock) {
    // The millisecond clock starts 256 ms before its wrap. The counter has 700000000 counts left,
    // about 0.27 s at 2600 MHz, so both wrap inside the first sample of more than 500 ms.
    FakeClock clock({2600, 2600}, 0xFFFFFF00, 0xFFFFFFFF - 700000000u);
    ProcessorInfo processor(true, cpu, clock);
    EXPECT_EQ("2600 MHz", processor.GetSpeedText());
    ASSERT_EQ(2u, clock.SamplesTaken());
    bool sawFirst = false;
    // For the sample in progress, `first` is its first millisecond reading, `last` the latest one,
    // and `start` the latest one before its opening counter read.
    DWORD first = 0, last = 0, start = 0;
    int counterReads = 0;
    for (const FakeClock::Read& read : clock.reads) {
        if (!read.counter) {
            if (!sawFirst) first = read.value;
            sawFirst = true;
            last = read.value;
            continue;
        }
        // Counter reads come in pairs, so even ones open a sample and odd ones close it. The
        // unsigned difference stays right across a wrap: 2 - 0xFFFFFFFF is 3.
        if (counterReads++ % 2 == 0) {
            EXPECT_GT(int32_t(last - first), 1);
            start = last;
        } else {
            EXPECT_GT(int32_t(last - start), 500);
            // Makes the next millisecond reading count as the first of a new sample.
            sawFirst = false;
        }
    }
}

TEST(ClockMeasurementVendors, OnlyIntelAbove4AndAmdAbove5AreMeasured) {
    struct Machine {
        std::vector<RecordedLeaf> leaves;
        bool measure;
        bool measured;
    };
    // The family is the third hex digit from the right in these signatures: 0x435 is family 4 and
    // 0x58c family 5, one short of what Intel and AMD need respectively. The Cyrix and Centaur
    // rows have family 6 and are still not measured, and the third row shows that a false first
    // argument prevents measuring on a processor that qualifies.
    const Machine machines[] = {
        {{{0, 1, VENDOR_INTEL}, {1, 0x435, 0, 0, 0x3}, {0x80000000, 0, 0, 0, 0}}, true, false},
        {{{0, 1, VENDOR_INTEL}, {1, 0x543, 0, 0, 0x1bf}, {0x80000000, 0, 0, 0, 0}}, true, true},
        {{{0, 1, VENDOR_INTEL}, {1, 0x543, 0, 0, 0x1bf}, {0x80000000, 0, 0, 0, 0}}, false, false},
        {{{0, 1, VENDOR_AMD}, {1, 0x58c, 0, 0, 0x1bf}, {0x80000000, 0, 0, 0, 0}}, true, false},
        {{{0, 1, VENDOR_AMD}, {1, 0x642, 0, 0, 0x1bf}, {0x80000000, 0, 0, 0, 0}}, true, true},
        {{{0, 1, VENDOR_CYRIX}, {1, 0x601, 0, 0, 0x1bf}, {0x80000000, 0, 0, 0, 0}}, true, false},
        {{{0, 1, VENDOR_CENTAUR}, {1, 0x678, 0, 0, 0x1bf}, {0x80000000, 0, 0, 0, 0}}, true, false},
    };
    for (const Machine& m : machines) {
        FakeCpu cpu;
        cpu.Record(m.leaves);
        // Two equal samples let a measurement settle at once, so a measured machine takes exactly
        // two.
        FakeClock clock({300, 300}, 0, 0);
        ProcessorInfo processor(m.measure, cpu, clock);
        std::string what =
            processor.GetCpuId().GetVendorText() + " family " + std::to_string(processor.GetFamily());
        EXPECT_EQ(m.measured ? "300 MHz" : "0", processor.GetSpeedText()) << what;
        EXPECT_EQ(m.measured ? 2u : 0u, clock.SamplesTaken()) << what;
        // Two priority changes are one raise and one restore; an unmeasured machine must make
        // neither.
        EXPECT_EQ(m.measured ? 2u : 0u, clock.prioritySets.size()) << what;
    }
}

} // namespace
