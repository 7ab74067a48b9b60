// File dialogs in GoogleTest tests: FileDialogHook answers and records the open- and save-file
// dialogs a test expects.
#pragma once

#include <deque>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "host/testing/filedlganswer.h"

// Answers the dialogs a test expects, in order, and records every dialog while it lives. A dialog
// beyond the expected ones fails the test and is cancelled; an expected one that never came fails
// it at the end.
class FileDialogHook {
public:
    FileDialogHook() { previous_ = SetFileDialogAnswerer(&FileDialogHook::Answer, this, &previousParam_); }
    ~FileDialogHook() {
        SetFileDialogAnswerer(previous_, previousParam_, nullptr);
        if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " expected file dialog(s) never shown";
    }
    FileDialogHook(const FileDialogHook&) = delete;
    FileDialogHook& operator=(const FileDialogHook&) = delete;

    // The next dialog chooses path.
    void Expect(const std::string& path) { answers_.push_back({true, path}); }
    void ExpectCancel() { answers_.push_back({false, std::string()}); }
    const std::vector<FileDialogCall>& Calls() const { return calls_; }

private:
    struct Answer_ {
        bool chosen;
        std::string path;
    };
    static bool Answer(const FileDialogCall& call, std::string& path, void* param) {
        auto* self = static_cast<FileDialogHook*>(param);
        self->calls_.push_back(call);
        if (self->answers_.empty()) {
            ADD_FAILURE() << "unexpected file dialog \"" << call.title << "\"";
            return false;
        }
        Answer_ a = self->answers_.front();
        self->answers_.pop_front();
        path = a.path;
        return a.chosen;
    }
    std::deque<Answer_> answers_;
    std::vector<FileDialogCall> calls_;
    FileDialogAnswerer previous_ = nullptr;
    void* previousParam_ = nullptr;
};
