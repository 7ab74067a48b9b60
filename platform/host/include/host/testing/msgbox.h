// Message boxes in GoogleTest tests: MessageBoxHook answers and records the boxes a test expects.
// Including this header also runs every test of the program under a guard: a message box that no
// MessageBoxHook of the test expects fails the test with its caption and text and is answered
// with its safe button (Cancel, No, Abort or OK), so that no test ever waits on a modal box.
#pragma once

#include <deque>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "host/testing/msganswer.h"

struct MessageBoxCall {
    HWND owner;
    std::string caption, text;
    UINT flags;
    int answer;
};

// The button a box without an expected answer gets: the one that changes nothing.
inline int SafeMessageBoxAnswer(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
    case MB_CANCELTRYCONTINUE:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

// Answers the boxes a test expects, in order, and records every box while it lives. A box beyond
// the expected ones fails the test; an expected box that never came fails it at the end.
class MessageBoxHook {
public:
    MessageBoxHook() { previous_ = SetMessageBoxAnswerer(&MessageBoxHook::Answer, this, &previousParam_); }
    ~MessageBoxHook() {
        SetMessageBoxAnswerer(previous_, previousParam_, nullptr);
        if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " expected message box(es) never shown";
    }
    MessageBoxHook(const MessageBoxHook&) = delete;
    MessageBoxHook& operator=(const MessageBoxHook&) = delete;

    // The next box not yet answered gets this button.
    void Expect(int button) { answers_.push_back(button); }
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }

private:
    static int Answer(HWND owner, const char* text, const char* caption, UINT flags, void* param) {
        auto* self = static_cast<MessageBoxHook*>(param);
        int answer;
        if (self->answers_.empty()) {
            answer = SafeMessageBoxAnswer(flags);
            ADD_FAILURE() << "unexpected message box \"" << caption << "\": " << text;
        } else {
            answer = self->answers_.front();
            self->answers_.pop_front();
        }
        self->calls_.push_back({owner, caption, text, flags, answer});
        return answer;
    }

    std::deque<int> answers_;
    std::vector<MessageBoxCall> calls_;
    MessageBoxAnswerer previous_ = nullptr;
    void* previousParam_ = nullptr;
};

namespace host_testing_detail {
class MessageBoxGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { hook_ = new MessageBoxHook; }
    void OnTestEnd(const ::testing::TestInfo&) override {
        delete hook_;
        hook_ = nullptr;
    }
    MessageBoxHook* hook_ = nullptr;
};
inline const bool kMessageBoxGuard =
    (::testing::UnitTest::GetInstance()->listeners().Append(new MessageBoxGuard), true);
} // namespace host_testing_detail
