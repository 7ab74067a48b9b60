// The macro recorder and its record.
#include "host/macrorec.h"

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

void MacroRecorder::EmitScript(const char* line) {
    if (Enabled() && line) Lines().push_back(line);
}

const std::vector<std::string>& EmittedMacroLines() { return Lines(); }

void ClearEmittedMacroLines() { Lines().clear(); }
