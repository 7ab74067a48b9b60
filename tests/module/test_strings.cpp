// The module string loader over the stub's string table and this test's own long text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "resource.h"
#include "support/module.h"

namespace {

// Id of a table entry whose text is longer than the loader's buffer.
constexpr int kLongText = 900;

// GetString reads the global hInstance, so it is cleared on both sides of each test and none
// inherits a handle from another.
class ModuleStrings : public ::testing::Test {
protected:
    void SetUp() override { hInstance = nullptr; }
    void TearDown() override { hInstance = nullptr; }
};

TEST_F(ModuleStrings, NothingWithoutAModuleHandle) { EXPECT_EQ(nullptr, GetString(IDS_STUB_NAME)); }

TEST_F(ModuleStrings, LoadsFromTheModulesTable) {
    // A null name gives the handle of the running test program, whose own resources hold the
    // strings.
    hInstance = GetModuleHandleA(nullptr);
    const char* text = GetString(IDS_STUB_NAME);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("Lamp Stub", text);
}

TEST_F(ModuleStrings, NothingForAnIdTheTableLacks) {
    hInstance = GetModuleHandleA(nullptr);
    EXPECT_EQ(nullptr, GetString(4711));
}

TEST_F(ModuleStrings, LongTextIsCutToTheBuffer) {
    hInstance = GetModuleHandleA(nullptr);
    const char* text = GetString(kLongText);
    ASSERT_NE(nullptr, text);
    // 255 characters and the terminator make 256.
    ASSERT_EQ(255u, strlen(text));
    EXPECT_EQ(0, strncmp(text, "0123456789abcdefghijklmnopqrstuvwxyz0123456789", 46));
}

TEST_F(ModuleStrings, EachCallReusesTheOneBuffer) {
    hInstance = GetModuleHandleA(nullptr);
    const char* first = GetString(IDS_STUB_NAME);
    const char* second = GetString(kLongText);
    // Compares addresses, not text: the second call has overwritten what first pointed at, so a
    // caller must copy a string it wants to keep.
    EXPECT_EQ(first, second);
}

} // namespace
