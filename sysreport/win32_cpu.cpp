// The processor's own instructions and the clocks of the measurement, as the program runs them.
#include "processor_info.h"

#include <cpuid.h>
#include <mmsystem.h>

namespace {

// Bit 21 of EFLAGS, which software can flip only on a processor that has CPUID.
const uint32_t kEflagsId = 0x200000;

class Win32CpuSource : public CpuSource {
public:
    bool HasCpuid() override {
        // Read EFLAGS, write it back with the ID bit inverted, read again; the original flags
        // are put back afterwards.
        uint32_t before, after;
        // The early-clobber outputs keep the two values in separate registers, since the first is
        // needed again at the end to restore the flags. With 0x246 read first, 0x200246 is
        // written; reading that back means CPUID exists, reading 0x246 means it does not.
        asm volatile("pushfl\n\t"
                     "popl %0\n\t"
                     "movl %0, %1\n\t"
                     "xorl %2, %1\n\t"
                     "pushl %1\n\t"
                     "popfl\n\t"
                     "pushfl\n\t"
                     "popl %1\n\t"
                     "pushl %0\n\t"
                     "popfl"
                     : "=&r"(before), "=&r"(after)
                     : "i"(kEflagsId)
                     : "cc");
        return before != after;
    }
    CpuIdRegs Cpuid(uint32_t leaf) override {
        unsigned eax, ebx, ecx, edx;
        // Clears ECX as well, so leaves with subleaves answer for subleaf 0.
        __cpuid_count(leaf, 0, eax, ebx, ecx, edx);
        return CpuIdRegs(eax, ebx, ecx, edx);
    }
    DWORD QueryProcessorCount() override {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwNumberOfProcessors;
    }
};

class Win32CpuClock : public CpuClock {
public:
    DWORD Milliseconds() override { return timeGetTime(); }
    uint32_t TimeStampLow() override { return ReadTimeStampLow(); }
    // Without the leading :: the name would find this member instead of the Win32 function.
    DWORD GetPriorityClass() override { return ::GetPriorityClass(GetCurrentProcess()); }
    void SetPriorityClass(DWORD priorityClass) override {
        ::SetPriorityClass(GetCurrentProcess(), priorityClass);
    }
};

} // namespace

uint32_t ReadTimeStampLow() {
    uint32_t low, high;
    // RDTSC also overwrites EDX, so it has to be named as an output although only the low half is
    // returned. That half wraps after 2^32 ticks, about 4.29 seconds at 1 GHz.
    asm volatile("rdtsc" : "=a"(low), "=d"(high));
    return low;
}

CpuSource& SystemCpuSource() {
    static Win32CpuSource source;
    return source;
}

CpuClock& SystemCpuClock() {
    static Win32CpuClock clock;
    return clock;
}
