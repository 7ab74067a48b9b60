/*
 * Takes one memory-status snapshot from the source and turns six of its figures into texts, so the
 * getters serve stored strings until Refresh runs again.
 */
#include "memory_info.h"

#include <cstdint>
#include "byte_count.h"

namespace {
const int64_t kConventionalMemory = 655360;
}

std::string FormatMemoryFigure(SIZE_T figure, int precision) {
    // Widening comes before the addition: 4294967295 + 655360 gives 4295622655, past the 32-bit
    // range.
    return FormatByteCount(int64_t(figure) + kConventionalMemory, precision);
}

MemoryInfo::MemoryInfo(MemorySource& source) : source_(&source) { Refresh(); }

void MemoryInfo::Refresh() {
    status_ = source_->QueryMemoryStatus();
    totalPhysical_ = FormatMemoryFigure(status_.dwTotalPhys, 0);
    availablePhysical_ = FormatMemoryFigure(status_.dwAvailPhys, 2);
    totalPageFile_ = FormatMemoryFigure(status_.dwTotalPageFile, 2);
    availablePageFile_ = FormatMemoryFigure(status_.dwAvailPageFile, 2);
    totalVirtual_ = FormatMemoryFigure(status_.dwTotalVirtual, 2);
    availableVirtual_ = FormatMemoryFigure(status_.dwAvailVirtual, 2);
}
