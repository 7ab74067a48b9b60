// The host's main window: one hidden top-level window of the host for the process, which owns
// what plug-ins open.
#include <gtest/gtest.h>
#include "host/interface.h"

namespace {

// Asks the core interface for its main window and checks with plain window queries that it is
// hidden, has neither parent nor owner, and belongs to the host's module and the calling thread.
// It must outlive a window it owns, and a new one must appear on the next request after it was
// destroyed.
HMODULE HostModule() { return GetModuleHandleA("host.dll"); }

TEST(MainWindow, IsOneHiddenTopLevelWindowOfTheHost) {
    HWND main = GetCOREInterface()->GetMainWindow();
    ASSERT_TRUE(IsWindow(main));
    EXPECT_EQ(main, GetCOREInterface()->GetMainWindow());
    EXPECT_EQ(nullptr, GetParent(main));
    EXPECT_EQ(nullptr, GetWindow(main, GW_OWNER));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(HostModule()), GetClassLongPtrA(main, GCLP_HMODULE));
    EXPECT_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(main, nullptr));
}

TEST(MainWindow, OwnsTheWindowsMadeForIt) {
    HWND main = GetCOREInterface()->GetMainWindow();
    // With WS_POPUP the window passed as parent becomes the owner instead.
    HWND owned =
        CreateWindowExA(0, "STATIC", "owned", WS_POPUP, 0, 0, 10, 10, main, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owned);
    EXPECT_EQ(main, GetWindow(owned, GW_OWNER));
    DestroyWindow(owned);
    EXPECT_TRUE(IsWindow(main));
}

TEST(MainWindow, ComesBackWhenItWasDestroyed) {
    HWND first = GetCOREInterface()->GetMainWindow();
    ASSERT_TRUE(DestroyWindow(first));
    HWND second = GetCOREInterface()->GetMainWindow();
    EXPECT_TRUE(IsWindow(second));
    EXPECT_FALSE(IsWindowVisible(second));
}

} // namespace
