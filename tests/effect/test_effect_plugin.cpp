// The render-effect module as the host sees it: its plug-in protocol, loaded with LoadLibrary,
// and the stand-in host's listing and create-save-reload round.
#include <gtest/gtest.h>

#include <sstream>
#include "host/iparamb2.h"
#include "inventory.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"
#include "support/module.h"
#include "tests/common/descriptor_errors.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\OstrelTestFX.dlv"; }

TEST(EffectModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    HMODULE h = m.module;
    // The module's block tables were built as it loaded, in the host's descriptor reader.
    EXPECT_TRUE(NoDescriptorErrors());
    // The calls below go through the module's exports, so the test stops here unless they were
    // found.
    ASSERT_TRUE(m.HasAll());
    EXPECT_STREQ(m.LibDescription(), "");
    EXPECT_EQ(m.LibNumberClasses(), 1);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    EXPECT_EQ(m.CanAutoDefer(), 0u);
    EXPECT_EQ(m.LibClassDesc(1), nullptr);
    // With one class, index 0 is the only valid one; both neighbours, 1 and -1, must answer null.
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    ClassDesc* cd = m.LibClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x709a1e02, 0x5c4c5d6f));
    EXPECT_EQ(cd->SuperClassID(), 0x1090u);
    EXPECT_EQ(cd->HInstance(), h);
    auto* fx = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->NumParamBlocks(), 7);
    // Index 6 is the last of the seven blocks.
    EXPECT_STREQ(fx->SubAnimName(6), "Ostrel: CSG Server Params");
    fx->DeleteMe();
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
