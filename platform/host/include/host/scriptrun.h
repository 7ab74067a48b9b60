// The host's script engine as plug-ins reach it: a built-in global utility (super class
// GLOBAL_UTILITY_CLASS_ID, class SCRIPT_RUNNER_CLASS_ID) made through the class directory, whose
// RunScriptString hands one line of script text to the interpreter. The maker deletes the
// instance with DeleteThis.
#pragma once

#include "host/classid.h"
#include "host/hostapi.h"

constexpr SClass_ID GLOBAL_UTILITY_CLASS_ID = 0x10E0;
constexpr Class_ID SCRIPT_RUNNER_CLASS_ID(470000002, 0);

// A host service object that lives outside the scene.
class HOSTAPI GlobalUtility {
public:
    virtual ~GlobalUtility();
    virtual void DeleteThis() { delete this; }
};

class HOSTAPI ScriptRunner : public GlobalUtility {
public:
    // Runs the text as script; TRUE when the interpreter took it.
    virtual BOOL RunScriptString(const char* text) = 0;
};
