// The advanced material module as the host sees it: its plug-in protocol, loaded with
// LoadLibrary, and the stand-in host's listing and create-save-reload round of every class.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include "host/classdesc.h"
#include "host/ref.h"
#include "host/testing/script.h"
#include "inventory.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"
#include "support/module.h"

namespace {

// All the tests here take the path from this one place, so they load the same module file.
std::string ModulePath() { return DefaultPluginFolder() + "\\OstrelMtl.dlt"; }

// Expected answers of one class descriptor. The strings are compared by content, so the empty
// category of the material must come back as an empty string; a null pointer would not match it.
struct ClassRow {
    Class_ID id;
    SClass_ID super;
    const char* name;
    const char* category;
    int isPublic;
    const char* internalName;
};

// Order matters: row i is compared with what LibClassDesc(i) returns. The four shader rows share
// the first half of their class id and differ only in the second, and "Plastic" and "Ostrel
// Default" also share the internal name "OShader", so neither value alone identifies a class.
const ClassRow kClasses[] = {
    {Class_ID(0x68253c74, 0x1fb72cd0), 0xC00, "Ostrel Advanced", "", 1, "ostrel_mtl"},
    {Class_ID(0x702d0a40, 0x4115331b), 0x200, "TexmapMgr", "Texmap_Mgr", 0, "Texmap_Mgr"},
    {Class_ID(0x4a3ddab8, 0x683ad6bc), 0x200, "Plastic", "OstrelBaseShader", 0, "OShader"},
    {Class_ID(0x4a3ddab8, 0x683ad6cf), 0x200, "Ostrel Default", "OstrelBaseShader", 1, "OShader"},
    {Class_ID(0x4a3ddab8, 0x683ad6bd), 0x200, "Phong Highlight", "OstrelHighlightShader", 1,
     "PhongHighlight"},
    {Class_ID(0x4a3ddab8, 0x68ddd6bd), 0x200, "(None)", "OstrelHighlightShader", 1, "OShader4"},
    {Class_ID(0x41ea1cb0, 0x78ab2e01), 0x200, "TexmapSlot", "Texmap_Slot", 0, "Texmap_Slot"},
    {Class_ID(0x27375dee, 0x7418069a), 0x200, "ReflectGen", "ReflectGen", 0, "ReflectGen"},
    {Class_ID(0x7fb90c9b, 0x703167ae), 0x200, "RefractGen", "RefractGen", 0, "RefractGen"},
};
// Comes to 9 with the rows above. The listing test spells the same count out in its text, so a row
// added to the table means editing that text too.
constexpr int kCount = int(std::size(kClasses));

TEST(AdvancedModule, AnswersThePluginProtocol) {
    ModuleProtocol m(ModulePath());
    // An assertion, not an expectation, because everything after it needs a loaded module. The
    // error code is added to the failure message.
    ASSERT_NE(m.module, nullptr) << "error " << GetLastError();
    HMODULE h = m.module;
    // The module's block tables were built as it loaded.
    EXPECT_TRUE(NoDescriptorErrors());
    // Stops the test here if HasAll fails, since the checks below call the module's functions
    // through m.
    ASSERT_TRUE(m.HasAll());
    EXPECT_STREQ(m.LibDescription(), "Ostrel Advanced Material");
    EXPECT_EQ(m.LibNumberClasses(), kCount);
    EXPECT_EQ(m.LibVersion(), 0x23281500u);
    EXPECT_EQ(m.CanAutoDefer(), 0u);
    // The two indices just outside the valid range 0 to 8, namely -1 and 9, have to give null.
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    EXPECT_EQ(m.LibClassDesc(kCount), nullptr);
    for (int i = 0; i < kCount; ++i) {
        const ClassRow& c = kClasses[i];
        SCOPED_TRACE(c.name);
        ClassDesc* cd = m.LibClassDesc(i);
        ASSERT_NE(cd, nullptr);
        EXPECT_EQ(cd->ClassID(), c.id);
        EXPECT_EQ(cd->SuperClassID(), c.super);
        EXPECT_STREQ(cd->ClassName(), c.name);
        EXPECT_STREQ(cd->Category(), c.category);
        EXPECT_EQ(cd->IsPublic(), c.isPublic);
        EXPECT_STREQ(cd->InternalName(), c.internalName);
        // The descriptor has to carry the handle of this loaded module, not that of the test
        // program, which is a module of its own.
        EXPECT_EQ(cd->HInstance(), h);
        // Create returns an untyped pointer and the cast is unchecked, so every class in the table
        // has to produce a ReferenceTarget.
        auto* object = static_cast<ReferenceTarget*>(cd->Create(FALSE));
        ASSERT_NE(object, nullptr);
        // Ties the instance to its descriptor: both must report the same class id.
        EXPECT_EQ(object->ClassID(), c.id);
        // Deleted inside the loop, while m is still in scope, because the object's code lives in
        // the module.
        object->DeleteMe();
    }
}

TEST(AdvancedModule, TheHostListsTheClassesAndCreatesSavesAndReloadsEach) {
    HostListing listing = ListAlone(ModulePath(), "ostrel-advanced-test");
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    // The whole text is compared at once, so spacing, line order and number format all count. Nine
    // class lines come first, then nine instance lines in the same order. The values are those of
    // kClasses in printed form: super 0xC00 reads "0xc00", and an isPublic of 1 or 0 reads
    // "public" or "private".
    EXPECT_EQ(
        listing.text,
        "module OstrelMtl.dlt \"Ostrel Advanced Material\" version 0x23281500 classes 9\n"
        "  class (0x68253c74, 0x1fb72cd0) super 0xc00 \"Ostrel Advanced\" category \"\" public\n"
        "  class (0x702d0a40, 0x4115331b) super 0x200 \"TexmapMgr\" category \"Texmap_Mgr\" private\n"
        "  class (0x4a3ddab8, 0x683ad6bc) super 0x200 \"Plastic\" category \"OstrelBaseShader\" private\n"
        "  class (0x4a3ddab8, 0x683ad6cf) super 0x200 \"Ostrel Default\" category \"OstrelBaseShader\" "
        "public\n"
        "  class (0x4a3ddab8, 0x683ad6bd) super 0x200 \"Phong Highlight\" category \"OstrelHighlightShader\" "
        "public\n"
        "  class (0x4a3ddab8, 0x68ddd6bd) super 0x200 \"(None)\" category \"OstrelHighlightShader\" public\n"
        "  class (0x41ea1cb0, 0x78ab2e01) super 0x200 \"TexmapSlot\" category \"Texmap_Slot\" private\n"
        "  class (0x27375dee, 0x7418069a) super 0x200 \"ReflectGen\" category \"ReflectGen\" private\n"
        "  class (0x7fb90c9b, 0x703167ae) super 0x200 \"RefractGen\" category \"RefractGen\" private\n"
        "  instance (0x68253c74, 0x1fb72cd0) \"Ostrel Advanced\": created, saved, loaded\n"
        "  instance (0x702d0a40, 0x4115331b) \"TexmapMgr\": created, saved, loaded\n"
        "  instance (0x4a3ddab8, 0x683ad6bc) \"Plastic\": created, saved, loaded\n"
        "  instance (0x4a3ddab8, 0x683ad6cf) \"Ostrel Default\": created, saved, loaded\n"
        "  instance (0x4a3ddab8, 0x683ad6bd) \"Phong Highlight\": created, saved, loaded\n"
        "  instance (0x4a3ddab8, 0x68ddd6bd) \"(None)\": created, saved, loaded\n"
        "  instance (0x41ea1cb0, 0x78ab2e01) \"TexmapSlot\": created, saved, loaded\n"
        "  instance (0x27375dee, 0x7418069a) \"ReflectGen\": created, saved, loaded\n"
        "  instance (0x7fb90c9b, 0x703167ae) \"RefractGen\": created, saved, loaded\n");
}

TEST(AdvancedModule, RegistersItsListPrimitivesAsItLoads) {
    // The lookups below run while m is in scope, and nothing but the load itself has been asked of
    // the module by then.
    ModuleProtocol m(ModulePath());
    ASSERT_NE(m.module, nullptr);
    EXPECT_NE(FindPrimitive("OtGetListAdvancedMtl"), nullptr);
    EXPECT_NE(FindPrimitive("OtSetListAdvancedMtl"), nullptr);
}

} // namespace
