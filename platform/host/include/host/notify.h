// Host notifications: procedures registered for a code are called when the host broadcasts it.
#pragma once

#include "host/hostapi.h"

struct NotifyInfo {
    int intcode;
    void* callParam;
};

typedef void (*NOTIFYPROC)(void* param, NotifyInfo* info);

constexpr int NOTIFY_PRE_RENDERFRAME = 22;
constexpr int NOTIFY_POST_RENDERFRAME = 23;

// Registering the same procedure, parameter and code twice keeps one registration.
HOSTAPI int RegisterNotification(NOTIFYPROC proc, void* param, int code);
HOSTAPI int UnRegisterNotification(NOTIFYPROC proc, void* param, int code);
// Unregisters the procedure with this parameter from every code.
HOSTAPI int UnRegisterNotification(NOTIFYPROC proc, void* param);
