// The light stub as the host sees it: loaded with LoadLibrary, asked through its exports.
#include <gtest/gtest.h>

#include "plugin_path.h"

namespace {

// Loads the built stub afresh for each test and looks its exports up by name, so the checks pass
// through the same exported functions a host would call.
class StubModule : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA(PluginPath("lampstub.dlo").c_str());
        ASSERT_NE(nullptr, module) << "error " << GetLastError();
    }
    void TearDown() override {
        // TearDown also runs after a failed load, when there is nothing to free.
        if (module) FreeLibrary(module);
    }
    template <class Fn> Fn Export(const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    HMODULE module = nullptr;
};

TEST_F(StubModule, AnswersTheProtocolWithNoClasses) {
    auto description = Export<const char* (*)()>("LibDescription");
    auto count = Export<int (*)()>("LibNumberClasses");
    auto classDesc = Export<void* (*)(int)>("LibClassDesc");
    auto version = Export<ULONG (*)()>("LibVersion");
    // A missing export comes back as null, so all four are checked before any is called.
    ASSERT_TRUE(description && count && classDesc && version);
    EXPECT_STREQ("", description());
    EXPECT_EQ(0, count());
    // Below, at and just past the start of an empty range.
    for (int i : {-1, 0, 1})
        EXPECT_EQ(nullptr, classDesc(i)) << i;
    EXPECT_EQ(0x23281500u, version());
}

TEST_F(StubModule, ExportsNoCanAutoDefer) { EXPECT_EQ(nullptr, GetProcAddress(module, "CanAutoDefer")); }

} // namespace
