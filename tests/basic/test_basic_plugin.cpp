// The basic material's module as the host sees it: its plug-in protocol, loaded with
// LoadLibrary, and the stand-in host's listing and create-save-reload round of both classes.
#include <gtest/gtest.h>

#include "host/ref.h"
#include "host/testing/script.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"
#include "support/module.h"
#include "support/qmclassdesc.h"

namespace {

// Checks the built plug-in from outside, the way a host meets it: by path, through its exported
// functions, class descriptors and exported names. The tests that look inside the module each load
// it through a ModuleProtocol of their own and assert the handle before using it, so a failed load
// stops the test there. The listing test hands the same path to ListAlone and compares a whole
// text report instead.
std::string ModulePath() { return DefaultPluginFolder() + "\\ostreltestmtl.dlt"; }

TEST(BasicModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    // Whatever tables the module builds as it loads read without a fault.
    EXPECT_TRUE(NoDescriptorErrors());
    ASSERT_TRUE(m.HasAll());
    EXPECT_STREQ(m.LibDescription(), "Ostrel: Test Material");
    EXPECT_EQ(m.LibNumberClasses(), 2);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    EXPECT_EQ(m.CanAutoDefer(), 0u);
    // With two classes the valid indices are 0 and 1, so -1 and 2 probe the first index beyond
    // either end; both must answer null rather than read past the table.
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    EXPECT_EQ(m.LibClassDesc(2), nullptr);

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
        ClassDesc* cd = m.LibClassDesc(i);
        ASSERT_NE(cd, nullptr);
        EXPECT_STREQ(cd->ClassName(), rows[i].name);
        EXPECT_EQ(cd->SuperClassID(), rows[i].super);
        EXPECT_EQ(cd->ClassID(), rows[i].id);
        EXPECT_STREQ(cd->Category(), "");
        EXPECT_EQ(cd->IsPublic(), rows[i].isPublic);
        EXPECT_EQ(cd->InternalName(), nullptr);
        EXPECT_EQ(cd->HInstance(), nullptr);
        // The descriptor makes the object inside the module, so it is released through its own
        // DeleteMe and not with a delete in the test.
        auto* made = static_cast<ReferenceTarget*>(cd->Create(FALSE));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassID(), rows[i].id);
        made->DeleteMe();
    }
    auto* qm = dynamic_cast<QMClassDesc*>(m.LibClassDesc(0));
    ASSERT_NE(qm, nullptr);
    EXPECT_EQ(qm->GetVersion(), 1.0f);
    EXPECT_STREQ(qm->GetBuildDate(), "Nov 17 2006");
    EXPECT_EQ(qm->GetMaxVersion(), 0x23281500u);
    EXPECT_FALSE(qm->GetOwnerNotice().isNull());
    // The extended descriptor belongs to class 0 alone; for class 1 the cast has to give null.
    EXPECT_EQ(dynamic_cast<QMClassDesc*>(m.LibClassDesc(1)), nullptr);
}

TEST(BasicModule, ExportsTheShadingInterfaceMembersUnderTheirNames) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr);
    // GetProcAddress matches the decorated name exactly, so a changed class name, method name or
    // parameter type breaks the look-up. In _ZN6RayMtl11NeedReflectEv the numbers are name
    // lengths, 6 for RayMtl and 11 for NeedReflect, and the closing v means no parameters.
    for (const char* name :
         {"_ZN6RayMtl11NeedReflectEv", "_ZN6RayMtl11NeedRefractEv", "_ZN6RayMtl8NeedBRDFEv",
          "_ZN6RayMtl14OsRequirementsEv", "_ZN6RayMtl11OsBakeShadeER14OstrelSContext",
          "_ZN6RayMtl12OsQuickShadeER14OstrelSContext"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(GetProcAddress(m.module, name), nullptr);
    }
}

TEST(BasicModule, TheHostListsBothClassesAndCreatesSavesAndReloadsEach) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-basic-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    // The text is compared whole, so the order of the classes counts as well: it follows the
    // descriptor indices 0 and 1 of the protocol test.
    EXPECT_EQ(listing.text,
              "module ostreltestmtl.dlt \"Ostrel: Test Material\" version 0x23281500 classes 2\n"
              "  class (0x43c237ae, 0x5643592c) super 0xc00 \"Ostrel Basic Mtl\" category \"\" public\n"
              "  class (0x07ec102d, 0x170d0c36) super 0x100 \"Texmaps\" category \"\" private\n"
              "  instance (0x43c237ae, 0x5643592c) \"Ostrel Basic Mtl\": created, saved, loaded\n"
              "  instance (0x07ec102d, 0x170d0c36) \"Texmaps\": created, saved, loaded\n");
}

TEST(BasicModule, RegistersItsListPrimitivesAsItLoads) {
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr);
    // Nothing is called on the module between the load and this look-up, so loading alone has to
    // register the names.
    EXPECT_NE(FindPrimitive("OtGetListBasicMtl"), nullptr);
    EXPECT_NE(FindPrimitive("OtSetListBasicMtl"), nullptr);
}

} // namespace
