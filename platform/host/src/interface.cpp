// The core interface and the host's debug output.
#include "host/interface.h"
#include "host/objparam.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include "host/testing/debug.h"
#include "parammap_internal.h"
#include "timechange_internal.h"

Interface::~Interface() = default;

TimeValue Interface::GetTime() { return time_; }

void Interface::SetTime(TimeValue t, BOOL) {
    time_ = t;
    // The command panel's rollouts follow the scene time.
    hostui::CommandPanelTimeChanged(t);
    hostui::RunTimeChangeCallbacks(t);
}

void* Interface::CreateInstance(SClass_ID superID, Class_ID classID) {
    ClassDesc* cd = dlls_.ClassDir().FindClass(superID, classID);
    return cd ? cd->Create(FALSE) : nullptr;
}

DllDir& Interface::GetDllDir() { return dlls_; }

Interface* GetCOREInterface() {
    // The core interface is also the one the command panel hands the objects it edits.
    static IObjParam core;
    return &core;
}

namespace {
DebugSink g_sink = nullptr;
void* g_sinkParam = nullptr;
} // namespace

DebugSink SetDebugSink(DebugSink sink, void* param, void** previousParam) {
    DebugSink previous = g_sink;
    if (previousParam) *previousParam = g_sinkParam;
    g_sink = sink;
    g_sinkParam = param;
    return previous;
}

void DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CStr text;
    text.vprintf(format, args);
    va_end(args);
    OutputDebugStringA(text.data());
    if (g_sink) g_sink(text.data(), g_sinkParam);
}
