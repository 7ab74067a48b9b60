// The macro recorder: turns what the artist does into lines of the host's script language.
// Code that changes parameters on its own (couplings, locks) disables it around those changes so
// that only the artist's own edit is recorded. Disable and Enable nest.
#pragma once

#include "host/hostapi.h"

class HOSTAPI MacroRecorder {
public:
    void Disable();
    // Ends one Disable; an Enable without a Disable does nothing.
    void Enable();
    BOOL Enabled() const { return disabled_ == 0; }

private:
    int disabled_ = 0;
};
