// The macro recorder: turns what the artist does into lines of the host's script language.
// Code that changes parameters on its own (couplings, locks) disables it around those changes so
// that only the artist's own edit is recorded. Disable and Enable nest.
#pragma once

#include "host/hostapi.h"

class ClassDesc;
class INode;

class HOSTAPI MacroRecorder {
public:
    void Disable();
    // Ends one Disable; an Enable without a Disable does nothing.
    void Enable();
    BOOL Enabled() const { return disabled_ == 0; }
    // The bracket of an interactive creation: what is recorded between BeginCreate and
    // EndCreate is dropped, and EndCreate records the one line that makes the class's object on
    // node; Cancel closes the bracket and records nothing.
    void BeginCreate(ClassDesc* cd);
    void EndCreate(INode* node);
    void Cancel();
    BOOL Creating() const { return creating_ != nullptr; }

private:
    int disabled_ = 0;
    ClassDesc* creating_ = nullptr;
};
