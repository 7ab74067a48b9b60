// Host notifications: registration, broadcast and unregistration while broadcasting.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "host/testing/notify.h"

namespace {

// Drives the host's notification list with one callback, Heard, whose parameter is a Listener.
// Each call appends name, code and text to a log shared by the listeners, so the log shows who was
// called and in what order. A listener may also remove another one from inside the callback.
// Registrations point at listeners on the test's stack and must be removed before the test
// returns.
struct Listener {
    std::string name;
    std::vector<std::string>* log;
    Listener* unregisterOnCall = nullptr;
};

void Heard(void* param, NotifyInfo* info) {
    auto* l = static_cast<Listener*>(param);
    // Yields entries such as "a 22 frame", with a dash when the broadcast carried no parameter.
    l->log->push_back(l->name + " " + std::to_string(info->intcode) + " " +
                      (info->callParam ? static_cast<const char*>(info->callParam) : "-"));
    if (l->unregisterOnCall) UnRegisterNotification(Heard, l->unregisterOnCall, info->intcode);
}

TEST(Notifications, ReachTheProceduresOfTheirCode) {
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    RegisterNotification(Heard, &a, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(Heard, &a, NOTIFY_PRE_RENDERFRAME); // once only
    RegisterNotification(Heard, &b, NOTIFY_POST_RENDERFRAME);
    char frame[] = "frame";
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, frame);
    BroadcastNotification(NOTIFY_POST_RENDERFRAME);
    EXPECT_EQ((std::vector<std::string>{"a 22 frame", "b 23 -"}), log);
    EXPECT_TRUE(UnRegisterNotification(Heard, &a, NOTIFY_PRE_RENDERFRAME));
    // The repeated registration left no second entry, so there is nothing more to remove.
    EXPECT_FALSE(UnRegisterNotification(Heard, &a, NOTIFY_PRE_RENDERFRAME));
    // Without a code, the call still finds b under the code it registered for.
    EXPECT_TRUE(UnRegisterNotification(Heard, &b));
    log.clear();
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    BroadcastNotification(NOTIFY_POST_RENDERFRAME);
    EXPECT_TRUE(log.empty());
}

TEST(Notifications, ProcedureUnregisteredDuringBroadcastIsNotCalled) {
    std::vector<std::string> log;
    Listener b{"b", &log};
    Listener a{"a", &log, &b};
    RegisterNotification(Heard, &a, NOTIFY_PRE_RENDERFRAME);
    RegisterNotification(Heard, &b, NOTIFY_PRE_RENDERFRAME);
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    // Registered first, a runs first and removes b before its turn.
    EXPECT_EQ((std::vector<std::string>{"a 22 -"}), log);
    UnRegisterNotification(Heard, &a);
}

} // namespace
