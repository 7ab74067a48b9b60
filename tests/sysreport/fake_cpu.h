// Fake processors and clocks: recorded CPUID answers, and a millisecond clock and time-stamp
// counter that give scripted clock samples.
#pragma once

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "processor_info.h"

struct RecordedLeaf {
    uint32_t leaf;
    uint32_t eax, ebx, ecx, edx;
};

class FakeCpu : public CpuSource {
public:
    bool hasCpuid = true;
    DWORD processors = 1;
    std::map<uint32_t, CpuIdRegs> leaves;

    void Record(const std::vector<RecordedLeaf>& recorded) {
        for (const RecordedLeaf& r : recorded)
            leaves[r.leaf] = CpuIdRegs(r.eax, r.ebx, r.ecx, r.edx);
    }
    // Leaves 0x80000002 to 0x80000004 holding a brand text of up to 48 characters.
    void RecordBrand(const std::string& brand) {
        char bytes[48] = {};
        brand.copy(bytes, sizeof bytes);
        for (uint32_t i = 0; i < 3; ++i) {
            uint32_t regs[4];
            memcpy(regs, bytes + 16 * i, 16);
            leaves[0x80000002 + i] = CpuIdRegs(regs[0], regs[1], regs[2], regs[3]);
        }
    }
    bool HasCpuid() override { return hasCpuid; }
    CpuIdRegs Cpuid(uint32_t leaf) override {
        auto it = leaves.find(leaf);
        if (it == leaves.end()) {
            ADD_FAILURE() << "CPUID leaf 0x" << std::hex << leaf << " read beyond what the processor reports";
            return CpuIdRegs();
        }
        return it->second;
    }
    DWORD QueryProcessorCount() override { return processors; }
};

// Each millisecond read advances the clock by one. Each sample reads the counter twice; the
// two readings differ by the scripted sample times 500000 plus a remainder that the division
// drops. Every read is logged, so that the waits between them can be checked.
class FakeClock : public CpuClock {
public:
    FakeClock(std::vector<uint32_t> samples, DWORD start, uint32_t counterStart)
        : samples_(samples), now_(start), counter_(counterStart) {}

    struct Read {
        bool counter;
        DWORD value;
    };
    std::vector<Read> reads;
    std::vector<DWORD> prioritySets;
    DWORD priority = 0x20;

    size_t SamplesTaken() const { return counterReads_ / 2; }

    DWORD Milliseconds() override {
        reads.push_back({false, now_});
        return now_++;
    }
    uint32_t TimeStampLow() override {
        size_t sample = counterReads_ / 2;
        bool second = counterReads_ % 2 == 1;
        ++counterReads_;
        if (sample >= samples_.size()) {
            ADD_FAILURE() << "more clock samples taken than scripted";
            return 0;
        }
        if (second)
            counter_ += samples_[sample] * 500000u + 499999u;
        else
            counter_ += 12345;
        reads.push_back({true, counter_});
        return counter_;
    }
    DWORD GetPriorityClass() override { return priority; }
    void SetPriorityClass(DWORD priorityClass) override {
        prioritySets.push_back(priorityClass);
        priority = priorityClass;
    }

private:
    std::vector<uint32_t> samples_;
    DWORD now_;
    uint32_t counter_;
    size_t counterReads_ = 0;
};
