// The macro recorder and its record.
#include "host/macrorec.h"

#include <string>
#include "host/classdesc.h"
#include "host/interface.h"
#include "host/node.h"
#include "host/testing/macrorec.h"

namespace {
// Collects macro script lines in one process-wide list, built on first use. BeginCreate holds the
// class until EndCreate turns it and the node's name into a line, or Cancel drops it.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
} // namespace

void MacroRecorder::Disable() { ++disabled_; }

// Disable calls nest, so each needs its own Enable; a surplus Enable at zero is ignored.
void MacroRecorder::Enable() {
    if (disabled_ > 0) --disabled_;
}

void RecordMacroLine(const char* line) {
    MacroRecorder* recorder = GetCOREInterface()->GetMacroRecorder();
    if (recorder->Enabled() && !recorder->Creating() && line) Lines().push_back(line);
}

const std::vector<std::string>& EmittedMacroLines() { return Lines(); }

void ClearEmittedMacroLines() { Lines().clear(); }

void MacroRecorder::BeginCreate(ClassDesc* cd) { creating_ = cd; }

void MacroRecorder::EndCreate(INode* node) {
    ClassDesc* cd = creating_;
    // Cleared before recording, because RecordMacroLine drops lines while Creating() holds.
    creating_ = nullptr;
    if (!cd || !node) return;
    const char* name = cd->InternalName();
    std::string line = std::string(name ? name : cd->ClassName()) + " name:\"" + node->GetName() + "\"";
    RecordMacroLine(line.c_str());
}

void MacroRecorder::Cancel() { creating_ = nullptr; }
