// The core interface's services for plug-in windows and cameras: time-change callbacks that
// SetTime calls, registered dialog windows, the render settings, the edit form of the interface,
// and the script engine's global utility.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "host/objparam.h"
#include "host/scriptrun.h"
#include "host/testing/dialogs.h"
#include "host/testing/rendersettings.h"
#include "host/testing/scriptrun.h"

namespace {

// Checks the services that plug-in windows and cameras ask of the core interface. Time changes
// reach RecordingCallback, which logs its name and the time into a string list that the two
// callbacks of the fixture share, so the list also shows their order. The other tests register a
// window, change render settings, compare interface pointers and run script lines. The host's time
// and render settings carry over between tests, so tests that change them put them back.
class RecordingCallback : public TimeChangeCallback {
public:
    explicit RecordingCallback(std::vector<std::string>& log, const char* name) : log(log), name(name) {}
    void TimeChanged(TimeValue t) override {
        log.push_back(name + std::to_string(t));
        // Runs after the log entry and changes the host's callback list while the host is still
        // going through it.
        if (dropOnCall) GetCOREInterface()->UnRegisterTimeChangeCallback(dropOnCall);
    }
    std::vector<std::string>& log;
    std::string name;
    TimeChangeCallback* dropOnCall = nullptr;
};

class TimeCallbacks : public ::testing::Test {
protected:
    // The callbacks are members and die with the fixture, so the host must let go of them first.
    // Unregistering before SetTime also keeps the reset out of the log. A test may already have
    // unregistered one, so doing it again must do no harm.
    void TearDown() override {
        GetCOREInterface()->UnRegisterTimeChangeCallback(&a);
        GetCOREInterface()->UnRegisterTimeChangeCallback(&b);
        GetCOREInterface()->SetTime(0);
    }
    std::vector<std::string> log;
    RecordingCallback a{log, "a"}, b{log, "b"};
};

TEST_F(TimeCallbacks, SetTimeCallsEachRegisteredCallbackOnceInOrder) {
    Interface* ip = GetCOREInterface();
    // Counts are compared with this start value, since other code may have callbacks registered.
    int before = RegisteredTimeChangeCallbacks();
    ip->RegisterTimeChangeCallback(&a);
    ip->RegisterTimeChangeCallback(&b);
    ip->RegisterTimeChangeCallback(&a); // once only
    EXPECT_EQ(RegisteredTimeChangeCallbacks(), before + 2);
    ip->SetTime(160);
    EXPECT_EQ(log, (std::vector<std::string>{"a160", "b160"}));
    ip->UnRegisterTimeChangeCallback(&a);
    ip->SetTime(320);
    EXPECT_EQ(log, (std::vector<std::string>{"a160", "b160", "b320"}));
}

// The callback a comes first and unregisters b before its turn. The host must notice this during
// the same pass, or b480 would follow.
TEST_F(TimeCallbacks, ACallbackUnregisteredDuringTheCallsIsNotCalled) {
    Interface* ip = GetCOREInterface();
    a.dropOnCall = &b;
    ip->RegisterTimeChangeCallback(&a);
    ip->RegisterTimeChangeCallback(&b);
    ip->SetTime(480);
    EXPECT_EQ(log, (std::vector<std::string>{"a480"}));
}

TEST(DialogWindows, TheHostKeepsRegisteredWindowsUntilTheyAreUnregistered) {
    // STATIC is a window class that Windows provides, so none has to be registered. The window is
    // not shown.
    HWND w = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    Interface* ip = GetCOREInterface();
    EXPECT_FALSE(IsRegisteredDlgWnd(w));
    ip->RegisterDlgWnd(w);
    EXPECT_TRUE(IsRegisteredDlgWnd(w));
    EXPECT_EQ(ip->UnRegisterDlgWnd(w), 1);
    EXPECT_FALSE(IsRegisteredDlgWnd(w));
    // The result tells whether the window was registered: 1 for the first removal, 0 for this
    // repeated one.
    EXPECT_EQ(ip->UnRegisterDlgWnd(w), 0);
    DestroyWindow(w);
}

TEST(RenderSettings, StartAtA35mmFrameOf640By480AndFollowTheTest) {
    Interface* ip = GetCOREInterface();
    EXPECT_FLOAT_EQ(ip->GetRendApertureWidth(), 36.0f);
    EXPECT_EQ(ip->GetRendWidth(), 640);
    EXPECT_EQ(ip->GetRendHeight(), 480);
    SetRendApertureWidth(24.0f);
    SetRendImageSize(800, 400);
    EXPECT_FLOAT_EQ(ip->GetRendApertureWidth(), 24.0f);
    EXPECT_EQ(ip->GetRendWidth(), 800);
    EXPECT_EQ(ip->GetRendHeight(), 400);
    // Puts back the starting values checked above, which other tests may depend on.
    SetRendApertureWidth(36.0f);
    SetRendImageSize(640, 480);
}

TEST(ObjectEditing, TheCommandPanelHandsObjectsTheCoreInterface) {
    IObjParam* ip = CommandPanelInterface();
    // Casting to the base first makes this a comparison of the same kind of pointer, and so of the
    // object itself.
    EXPECT_EQ(static_cast<Interface*>(ip), GetCOREInterface());
    GetCOREInterface()->SetTime(800);
    EXPECT_EQ(ip->GetTime(), 800);
    GetCOREInterface()->SetTime(0);
}

TEST(ScriptEngine, TheGlobalUtilityTakesEachLineItIsHanded) {
    ClearScriptLinesRun();
    // The cast is unchecked, so its correctness rests on the two class IDs naming a ScriptRunner.
    auto* runner = static_cast<ScriptRunner*>(
        GetCOREInterface()->CreateInstance(GLOBAL_UTILITY_CLASS_ID, SCRIPT_RUNNER_CLASS_ID));
    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(runner->RunScriptString("print 1"));
    EXPECT_TRUE(runner->RunScriptString("foo.bar()"));
    // A null line is refused and leaves no entry in the list compared below.
    EXPECT_FALSE(runner->RunScriptString(nullptr));
    runner->DeleteThis();
    EXPECT_EQ(ScriptLinesRun(), (std::vector<std::string>{"print 1", "foo.bar()"}));
    ClearScriptLinesRun();
}

} // namespace
