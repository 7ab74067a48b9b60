// The render-effect module as the host sees it: its plug-in protocol, loaded with LoadLibrary,
// and the stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include <sstream>
#include "host/iparamb2.h"
#include "inventory.h"
#include "tests/common/host_listing.h"
#include "support/module.h"
#include "tests/common/descriptor_errors.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\OstrelTestFX.dlv"; }

template <class Fn> Fn Proc(HMODULE h, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(h, name)));
}

TEST(EffectModule, AnswersThePluginProtocol) {
    HMODULE h = LoadLibraryA(ModulePath().c_str());
    ASSERT_NE(h, nullptr) << "error " << GetLastError();
    // The module's block tables were built as it loaded, in the host's descriptor reader.
    EXPECT_TRUE(NoDescriptorErrors());
    auto description = Proc<const char* (*)()>(h, "LibDescription");
    auto count = Proc<int (*)()>(h, "LibNumberClasses");
    auto classDesc = Proc<ClassDesc* (*)(int)>(h, "LibClassDesc");
    auto version = Proc<ULONG (*)()>(h, "LibVersion");
    auto defer = Proc<ULONG (*)()>(h, "CanAutoDefer");
    ASSERT_TRUE(description && count && classDesc && version && defer);
    EXPECT_STREQ(description(), "");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(version(), 0x23281500u);
    EXPECT_EQ(defer(), 0u);
    EXPECT_EQ(classDesc(1), nullptr);
    EXPECT_EQ(classDesc(-1), nullptr);
    ClassDesc* cd = classDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x709a1e02, 0x5c4c5d6f));
    EXPECT_EQ(cd->SuperClassID(), 0x1090u);
    EXPECT_EQ(cd->HInstance(), h);
    auto* fx = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->NumParamBlocks(), 7);
    EXPECT_STREQ(fx->SubAnimName(6), "Ostrel: CSG Server Params");
    fx->DeleteMe();
    FreeLibrary(h);
}

TEST(EffectModule, TheHostListsOnePrivateEffectAndCreatesSavesAndReloadsIt) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-effect-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    EXPECT_EQ(listing.text,
              "module OstrelTestFX.dlv \"\" version 0x23281500 classes 1\n"
              "  class (0x709a1e02, 0x5c4c5d6f) super 0x1090 \"Ostrel Render Effect\" category \"\" private\n"
              "  instance (0x709a1e02, 0x5c4c5d6f) \"Ostrel Render Effect\": created, saved, loaded\n");
}

} // namespace
