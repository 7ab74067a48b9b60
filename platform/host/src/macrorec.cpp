// The macro recorder and its record.
#include "host/macrorec.h"

#include "host/interface.h"
#include "host/testing/macrorec.h"

namespace {
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
} // namespace

void MacroRecorder::Disable() { ++disabled_; }

void MacroRecorder::Enable() {
    if (disabled_ > 0) --disabled_;
}

void RecordMacroLine(const char* line) {
    if (GetCOREInterface()->GetMacroRecorder()->Enabled() && line) Lines().push_back(line);
}

const std::vector<std::string>& EmittedMacroLines() { return Lines(); }

void ClearEmittedMacroLines() { Lines().clear(); }
