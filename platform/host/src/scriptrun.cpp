// The script engine's global utility and its class in the class directory.
#include "host/interface.h"
#include "host/testing/scriptrun.h"

// Registers a script engine that records each text it is given instead of executing it, and
// reports success for any text but null. All runners append to one shared list, which
// ScriptLinesRun exposes by reference and ClearScriptLinesRun empties.
GlobalUtility::~GlobalUtility() = default;

namespace {

std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

class HostScriptRunner final : public ScriptRunner {
public:
    BOOL RunScriptString(const char* text) override {
        if (!text) return FALSE;
        Lines().push_back(text);
        return TRUE;
    }
};

class ScriptRunnerClassDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    // The cast comes before the conversion to void*, so the receiver must cast back to exactly
    // ScriptRunner*.
    void* Create(BOOL) override { return static_cast<ScriptRunner*>(new HostScriptRunner); }
    const char* ClassName() override { return "Script Engine"; }
    SClass_ID SuperClassID() override { return GLOBAL_UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return SCRIPT_RUNNER_CLASS_ID; }
    const char* Category() override { return ""; }
};

ScriptRunnerClassDesc scriptRunnerDesc;
const bool scriptRunnerRegistered = GetCOREInterface()->GetDllDir().ClassDir().AddClass(&scriptRunnerDesc);

} // namespace

const std::vector<std::string>& ScriptLinesRun() { return Lines(); }
void ClearScriptLinesRun() { Lines().clear(); }
