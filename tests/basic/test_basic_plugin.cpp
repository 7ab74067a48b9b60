// The basic material's module as the host sees it: its plug-in protocol, loaded with
// LoadLibrary, and the stand-in host's listing and create-save-reload round of both classes.
#include <gtest/gtest.h>

#include <sstream>
#include "host/ref.h"
#include "inventory.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/plugin_module.h"
#include "support/module.h"
#include "support/qmclassdesc.h"

namespace {

std::string ModulePath() { return DefaultPluginFolder() + "\\ostreltestmtl.dlt"; }

TEST(BasicModule, AnswersThePluginProtocol) {
    HMODULE h = LoadLibraryA(ModulePath().c_str());
    ASSERT_NE(h, nullptr) << "error " << GetLastError();
    // Whatever tables the module builds as it loads read without a fault.
    EXPECT_TRUE(NoDescriptorErrors());
    PluginEntries entries(h);
    ASSERT_TRUE(entries.Complete());
    auto [description, count, classDesc, version, defer] = entries;
    EXPECT_STREQ(description(), "Ostrel: Test Material");
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(version(), 0x23281500u);
    EXPECT_EQ(defer(), 0u);
    EXPECT_EQ(classDesc(-1), nullptr);
    EXPECT_EQ(classDesc(2), nullptr);

    struct Row {
        const char* name;
        SClass_ID super;
        Class_ID id;
        int isPublic;
    };
    const Row rows[] = {
        {"Ostrel Basic Mtl", 0xC00, Class_ID(0x43c237ae, 0x5643592c), 1},
        {"Texmaps", 0x100, Class_ID(0x07ec102d, 0x170d0c36), 0},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ClassDesc* cd = classDesc(i);
        ASSERT_NE(cd, nullptr);
        EXPECT_STREQ(cd->ClassName(), rows[i].name);
        EXPECT_EQ(cd->SuperClassID(), rows[i].super);
        EXPECT_EQ(cd->ClassID(), rows[i].id);
        EXPECT_STREQ(cd->Category(), "");
        EXPECT_EQ(cd->IsPublic(), rows[i].isPublic);
        EXPECT_EQ(cd->InternalName(), nullptr);
        EXPECT_EQ(cd->HInstance(), nullptr);
        auto* made = static_cast<ReferenceTarget*>(cd->Create(FALSE));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassID(), rows[i].id);
        made->DeleteMe();
    }
    auto* qm = dynamic_cast<QMClassDesc*>(classDesc(0));
    ASSERT_NE(qm, nullptr);
    EXPECT_EQ(qm->GetVersion(), 1.0f);
    EXPECT_STREQ(qm->GetBuildDate(), "Nov 17 2006");
    EXPECT_EQ(qm->GetMaxVersion(), 0x23281500u);
    EXPECT_FALSE(qm->GetOwnerNotice().isNull());
    EXPECT_EQ(dynamic_cast<QMClassDesc*>(classDesc(1)), nullptr);
    FreeLibrary(h);
}

TEST(BasicModule, ExportsTheShadingInterfaceMembersUnderTheirNames) {
    HMODULE h = LoadLibraryA(ModulePath().c_str());
    ASSERT_NE(h, nullptr);
    for (const char* name :
         {"_ZN6RayMtl11NeedReflectEv", "_ZN6RayMtl11NeedRefractEv", "_ZN6RayMtl8NeedBRDFEv",
          "_ZN6RayMtl14OsRequirementsEv", "_ZN6RayMtl11OsBakeShadeER14OstrelSContext",
          "_ZN6RayMtl12OsQuickShadeER14OstrelSContext"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(h, name), nullptr);
    }
    FreeLibrary(h);
}

TEST(BasicModule, TheHostListsBothClassesAndCreatesSavesAndReloadsEach) {
    LonelyFolder folder(ModulePath(), "ostrel-basic-test");
    ASSERT_TRUE(folder.Ok());
    std::ostringstream out;
    {
        PluginInventory inventory;
        EXPECT_EQ(inventory.LoadFolder(folder.Path(), out), 1);
        EXPECT_EQ(inventory.CreateAll(folder.Path(), out), 0);
    }
    EXPECT_EQ(out.str(),
              "module ostreltestmtl.dlt \"Ostrel: Test Material\" version 0x23281500 classes 2\n"
              "  class (0x43c237ae, 0x5643592c) super 0xc00 \"Ostrel Basic Mtl\" category \"\" public\n"
              "  class (0x07ec102d, 0x170d0c36) super 0x100 \"Texmaps\" category \"\" private\n"
              "  instance (0x43c237ae, 0x5643592c) \"Ostrel Basic Mtl\": created, saved, loaded\n"
              "  instance (0x07ec102d, 0x170d0c36) \"Texmaps\": created, saved, loaded\n");
}

} // namespace
