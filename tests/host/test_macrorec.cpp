// The macro recorder: counted disabling and the record of emitted lines.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/interface.h"
#include "host/testing/macrorec.h"

namespace {

struct RecorderCase {
    const char* name;
    // The letters 'd' and 'e' are taken as operations, so neither can appear in these strings as
    // an emitted line.
    const char* ops; // d disable, e enable, a-z emit that letter as a line
    std::vector<std::string> recorded;
    bool enabledAfter;
};

// In "ddeaeb" two disables followed by one enable leave one outstanding, so a is dropped. The
// second enable balances it and b is recorded.
const RecorderCase recorderCases[] = {
    {"EnabledRecords", "ab", {"a", "b"}, true}, {"DisabledDrops", "daeb", {"b"}, true},
    {"DisablesNest", "ddeaeb", {"b"}, true},    {"EnableWithoutDisableIsIgnored", "edae", {}, true},
    {"StillDisabled", "ddea", {}, false},
};

class Recorder : public ::testing::TestWithParam<RecorderCase> {
protected:
    // The recorder is reached through the core interface and outlives a case. "ddea" ends with one
    // disable outstanding, so enabling repeats until the recorder is on again; otherwise the next
    // case would start disabled.
    void TearDown() override {
        while (!rec()->Enabled())
            rec()->Enable();
        ClearEmittedMacroLines();
    }
    MacroRecorder* rec() { return GetCOREInterface()->GetMacroRecorder(); }
};

TEST_P(Recorder, KeepsOnlyLinesEmittedWhileEnabled) {
    // Starts from an empty record, so lines emitted by other tests cannot enter the comparison.
    ClearEmittedMacroLines();
    for (const char* op = GetParam().ops; *op; ++op) {
        if (*op == 'd')
            rec()->Disable();
        else if (*op == 'e')
            rec()->Enable();
        else
            RecordMacroLine(std::string(1, *op).c_str());
    }
    EXPECT_EQ(EmittedMacroLines(), GetParam().recorded);
    EXPECT_EQ(bool(rec()->Enabled()), GetParam().enabledAfter);
}

INSTANTIATE_TEST_SUITE_P(MacroRecorder, Recorder, ::testing::ValuesIn(recorderCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
