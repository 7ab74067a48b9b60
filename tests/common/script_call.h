// A call of a registered script primitive as the listener shows it: the answer's printed form,
// or "error: " and the script error's exact text.
#pragma once

#include <string>
#include <vector>
#include "host/testing/script.h"

inline std::string ScriptCallText(const char* name, std::vector<Value*> args) {
    try {
        Value* v = CallPrimitive(name, args.data(), int(args.size()));
        return v ? v->Describe() : "(null)";
    } catch (const ScriptError& e) {
        return std::string("error: ") + e.Text();
    }
}
