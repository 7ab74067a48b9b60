// Test control: capture what the code under test sends to DebugPrint.
#pragma once

#include <string>
#include <vector>
#include "host/debug.h"

typedef void (*DebugSink)(const char* text, void* param);
// Installs a sink (nullptr removes it) and answers the previous one.
HOSTAPI DebugSink SetDebugSink(DebugSink sink, void* param, void** previousParam);

// Collects every DebugPrint text while it lives.
class DebugCapture {
public:
    DebugCapture() { previous_ = SetDebugSink(&DebugCapture::Collect, this, &previousParam_); }
    ~DebugCapture() { SetDebugSink(previous_, previousParam_, nullptr); }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::vector<std::string>& Texts() const { return texts_; }
    std::string All() const {
        std::string all;
        for (auto& t : texts_)
            all += t;
        return all;
    }

private:
    static void Collect(const char* text, void* self) {
        static_cast<DebugCapture*>(self)->texts_.push_back(text);
    }
    std::vector<std::string> texts_;
    DebugSink previous_ = nullptr;
    void* previousParam_ = nullptr;
};
