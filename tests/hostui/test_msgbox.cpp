// The message-box hook: every box the code under test shows is answered without a window.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include "host/testing/msgbox.h"

namespace {

// Shows message boxes through several user32 entry points and checks that MessageBoxHook answers
// and records them. A test queues answers with Expect, shows its boxes, and reads Calls while the
// hook is still alive. Boxes without a queued answer, and answers without a box, must turn into
// test failures, which the tests catch with EXPECT_NONFATAL_FAILURE.
typedef int(WINAPI* BoxA)(HWND, LPCSTR, LPCSTR, UINT);

struct BoxCase {
    const char* name;
    int (*show)(const char* text, const char* caption, UINT flags);
};

int ShowA(const char* text, const char* caption, UINT flags) {
    return MessageBoxA(nullptr, text, caption, flags);
}
int ShowW(const char* text, const char* caption, UINT flags) {
    wchar_t t[128], c[128];
    // A length of -1 converts the terminating null as well, so the wide buffer is a finished
    // string.
    MultiByteToWideChar(CP_ACP, 0, text, -1, t, 128);
    MultiByteToWideChar(CP_ACP, 0, caption, -1, c, 128);
    return MessageBoxW(nullptr, t, c, flags);
}
int ShowEx(const char* text, const char* caption, UINT flags) {
    return MessageBoxExA(nullptr, text, caption, flags, 0);
}
int ShowIndirect(const char* text, const char* caption, UINT flags) {
    MSGBOXPARAMSA p = {};
    p.cbSize = sizeof p;
    p.lpszText = text;
    p.lpszCaption = caption;
    p.dwStyle = flags;
    return MessageBoxIndirectA(&p);
}
// As a module that looked the entry point up itself would call it.
int ShowLookedUp(const char* text, const char* caption, UINT flags) {
    // The address comes from user32 itself and not from this module's import table, so a hook that
    // only replaced imports would miss this call.
    auto box = reinterpret_cast<BoxA>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "MessageBoxA")));
    return box(nullptr, text, caption, flags);
}

const BoxCase boxCases[] = {
    {"MessageBoxA", &ShowA},
    {"MessageBoxW", &ShowW},
    {"MessageBoxExA", &ShowEx},
    {"MessageBoxIndirectA", &ShowIndirect},
    {"LookedUpEntryPoint", &ShowLookedUp},
};

class EveryBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(EveryBox, IsAnsweredAndRecorded) {
    MessageBoxHook hook;
    hook.Expect(IDNO);
    UINT flags = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    EXPECT_EQ(GetParam().show("Replace the map?", "Texmap", flags), IDNO);
    ASSERT_EQ(hook.Calls().size(), 1u);
    const MessageBoxCall& call = hook.Calls()[0];
    EXPECT_EQ(call.caption, "Texmap");
    EXPECT_EQ(call.text, "Replace the map?");
    EXPECT_EQ(call.flags, flags);
    EXPECT_EQ(call.answer, IDNO);
}

// The generator names each case after its entry point, so names in the table must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MessageBox, EveryBox, ::testing::ValuesIn(boxCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxHook, AnswersInTheOrderExpected) {
    MessageBoxHook hook;
    hook.Expect(IDRETRY);
    hook.Expect(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "first", "A", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(MessageBoxA(nullptr, "second", "B", MB_RETRYCANCEL), IDCANCEL);
    ASSERT_EQ(hook.Calls().size(), 2u);
    EXPECT_EQ(hook.Calls()[1].text, "second");
}

struct SafeCase {
    UINT type;
    int answer;
};

// The expected answer is the one that declines: Cancel where the box has it, No for a plain yes/no
// box, Abort for abort/retry/ignore. A box with only OK leaves no other choice than IDOK.
const SafeCase safeCases[] = {
    {MB_OK, IDOK},
    {MB_OKCANCEL, IDCANCEL},
    {MB_YESNO, IDNO},
    {MB_YESNOCANCEL, IDCANCEL},
    {MB_ABORTRETRYIGNORE, IDABORT},
    {MB_RETRYCANCEL, IDCANCEL},
};

class UnexpectedBox : public ::testing::TestWithParam<SafeCase> {};

TEST_P(UnexpectedBox, FailsTheTestWithItsTextAndGetsTheSafeAnswer) {
    int answer = 0;
    // The icon flag shares the value with the button type, as in MB_YESNO | MB_ICONSTOP = 0x14, so
    // the answer must depend on the type bits alone.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxHook hook;
            answer = MessageBoxA(nullptr, "Disk full", "Save", GetParam().type | MB_ICONSTOP);
        },
        "unexpected message box \"Save\": Disk full");
    EXPECT_EQ(answer, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(MessageBox, UnexpectedBox, ::testing::ValuesIn(safeCases));

TEST(MessageBoxHook, ExpectedBoxThatNeverCameFails) {
    // The hook's scope ends inside the macro's block, so a failure raised when it is destroyed is
    // still caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxHook hook;
            hook.Expect(IDOK);
        },
        "never shown");
}

TEST(MessageBoxHook, BoxOutsideAnyHookFailsThroughTheGuard) {
    int answer = 0;
    // No hook is alive here, yet the box must be answered and its text reported.
    EXPECT_NONFATAL_FAILURE(answer = MessageBoxA(nullptr, "Out of memory", "Render", MB_OK), "Out of memory");
    EXPECT_EQ(answer, IDOK);
}

TEST(MessageBoxHook, InnerHookGivesWayToTheOuterOne) {
    MessageBoxHook outer;
    outer.Expect(IDYES);
    {
        MessageBoxHook inner;
        inner.Expect(IDOK);
        EXPECT_EQ(MessageBoxA(nullptr, "inner", "I", MB_OK), IDOK);
    }
    EXPECT_EQ(MessageBoxA(nullptr, "outer", "O", MB_YESNO), IDYES);
    // The inner box is missing from the outer hook's record, so only one call is counted.
    ASSERT_EQ(outer.Calls().size(), 1u);
    EXPECT_EQ(outer.Calls()[0].text, "outer");
}

} // namespace
