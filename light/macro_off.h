// The host's macro recorder switched off for a scope: writes that follow from another change
// record no script lines of their own.
#pragma once

#include "host/interface.h"
#include "host/macrorec.h"

class MacroRecorderOff {
public:
    MacroRecorderOff() : recorder(GetCOREInterface()->GetMacroRecorder()) { recorder->Disable(); }
    ~MacroRecorderOff() { recorder->Enable(); }
    MacroRecorderOff(const MacroRecorderOff&) = delete;
    MacroRecorderOff& operator=(const MacroRecorderOff&) = delete;

private:
    MacroRecorder* recorder;
};
