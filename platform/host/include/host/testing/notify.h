// Test control: the host's broadcasts of its notifications (host/notify.h).
#pragma once

#include "host/notify.h"

// Calls every procedure registered for code, in registration order; a procedure may register
// or unregister others while it runs.
HOSTAPI void BroadcastNotification(int code, void* callParam = nullptr);

// Registrations now held for this parameter and code, whatever the procedure.
HOSTAPI int NotificationRegistrations(void* param, int code);
