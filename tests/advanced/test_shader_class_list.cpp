// The shader drop-downs' class lists: public classes of one category from the class directory,
// sorted by name; and the editor's rollup callback that keeps the panels in their order.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fixtures.h"
#include "host/interface.h"
#include "host/mtl.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/shader_class_list.h"
#include "materials/advanced/shared/shader_categories.h"

namespace {

// Fills the class directory with small made-up shader classes and checks what the drop-down lists
// pick out of it, in which order, and what they answer for unknown classes and indices. The
// fixture registers the classes under this number before each test and removes them by it
// afterwards, so the directory returns to what the module registered. Lists are built from the
// directory as it stands, so classes must be added before a list is first filled. The last test
// needs no directory and calls the rollup callback directly.
constexpr int kTestDll = 1402;

// A shader class that only answers who it is.
class ListedDesc : public ClassDesc2 {
public:
    ListedDesc(const char* name, ULONG id, const char* category, int isPublic)
        : name(name), id(id), category(category), isPublic(isPublic) {}
    int IsPublic() override { return isPublic; }
    // The lists need just the name, category, class id and public flag, so no shader is ever made
    // from these classes.
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return name; }
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    // The second half is shared by the test classes, so the first half has to differ for each of
    // them.
    Class_ID ClassID() override { return Class_ID(id, 0x7e57b000); }
    const char* Category() override { return category; }

    // The strings are kept as plain pointers, so they must live as long as the description. The
    // tests pass literals and constants.
    const char* name;
    ULONG id;
    const char* category;
    int isPublic;
};

// Registered out of alphabetical order, with "alpha" in lower case, so that an unsorted list and
// one sorted without regard to case would both fail.
ListedDesc zeta("Zeta", 1, kBaseShaderCategory, 1);
ListedDesc alpha("alpha", 2, kBaseShaderCategory, 1);
ListedDesc hidden("Hidden", 3, kBaseShaderCategory, 0);
ListedDesc aBase("Anisotropic", 4, kBaseShaderCategory, 1);
// Its category differs in spelling from the one the lists ask for. It must stay out, which shows
// that categories are compared exactly.
ListedDesc wrongCase("Lower", 5, "ostrelbaseshader", 1);
ListedDesc bright("Bright Spot", 6, kHighlightShaderCategory, 1);
ListedDesc hiddenSpot("Hidden Spot", 7, kHighlightShaderCategory, 0);

class ShaderClassListTest : public AdvancedTest {
protected:
    void SetUp() override {
        AdvancedTest::SetUp();
        for (ListedDesc* d : {&zeta, &alpha, &hidden, &aBase, &wrongCase, &bright, &hiddenSpot})
            GetCOREInterface()->GetDllDir().ClassDir().AddClass(d, kTestDll);
    }
    void TearDown() override {
        // Removes every class added under the number at once. A class added under another number
        // has to be removed by the test that added it.
        GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kTestDll);
        AdvancedTest::TearDown();
    }
    static std::vector<std::string> Names(ShaderClassList& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.Count(); ++i)
            names.emplace_back(list.GetName(i));
        return names;
    }
};

TEST_F(ShaderClassListTest, PublicClassesOfTheCategoryInByteOrder) {
    struct Case {
        const char* category;
        std::vector<std::string> names;
    };
    // Capitals before lower case, "(None)" before letters; private classes ("Plastic", the
    // hidden ones) and other spellings of the category stay out.
    const Case cases[] = {
        {kBaseShaderCategory, {"Anisotropic", "Ostrel Default", "Zeta", "alpha"}},
        {kHighlightShaderCategory, {"(None)", "Bright Spot", "Phong Highlight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        ShaderClassList list(c.category);
        EXPECT_EQ(Names(list), c.names);
    }
}

TEST_F(ShaderClassListTest, LooksUpByIndexAndByClass) {
    ShaderClassList list(kHighlightShaderCategory);
    // Index 0 is "(None)" and 1 is "Bright Spot", which leaves 2 for the Phong highlight.
    EXPECT_EQ(list.IndexOf(PHONG_HIGHLIGHT_CLASS_ID), 2);
    EXPECT_EQ(list.GetClassID(2), PHONG_HIGHLIGHT_CLASS_ID);
    EXPECT_EQ(list.IndexOf(bright.ClassID()), 1);
    // A class not in the list (another category's, or a private one) shows as the first entry.
    EXPECT_EQ(list.IndexOf(DEFAULT_SHADER_CLASS_ID), 0);
    EXPECT_EQ(list.IndexOf(hiddenSpot.ClassID()), 0);
    // One below the range, one just past the last of the three entries, and one far outside. Each
    // gives an id of all ones and an empty name, never a null pointer.
    for (int out : {-1, 3, 100}) {
        SCOPED_TRACE(out);
        EXPECT_EQ(list.GetClassID(out), Class_ID(0xFFFFFFFF, 0xFFFFFFFF));
        EXPECT_STREQ(list.GetName(out), "");
    }
}

TEST_F(ShaderClassListTest, KeepsABuiltListAndRebuildsAnEmptyOne) {
    ShaderClassList kept(kHighlightShaderCategory);
    ShaderClassList empty("TestCategory");
    EXPECT_EQ(kept.Count(), 3);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_STREQ(empty.GetName(0), "");

    // These two are local, so they get a number of their own and are removed before the test
    // returns. TearDown clears only the fixture's number and would leave pointers to dead objects
    // in the directory.
    ListedDesc late("Late", 8, "TestCategory", 1);
    ListedDesc lateSpot("Late Spot", 9, kHighlightShaderCategory, 1);
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(&late, kTestDll + 1);
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(&lateSpot, kTestDll + 1);
    EXPECT_EQ(kept.Count(), 3); // a dialog's list stays as it was first built
    // An empty list looks in the directory again when asked, whereas a filled one keeps its
    // entries. The new class is therefore found here without making a new list.
    EXPECT_EQ(empty.Count(), 1);
    EXPECT_EQ(empty.GetClassID(0), late.ClassID());
    ShaderClassList next(kHighlightShaderCategory);
    EXPECT_EQ(next.Count(), 4); // the next dialog sees it
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kTestDll + 1);
}

TEST_F(ShaderClassListTest, TakesALongCategoryCut) {
    // No class has this category, so the list must simply come out empty despite the length.
    std::string longName(300, 'c');
    ShaderClassList list(longName.c_str());
    EXPECT_EQ(list.Count(), 0);
}

TEST(OMtlRollupCallbackTest, TakesEveryDropAndNothingElse) {
    IRollupCallback& cb = OMtlRollupCallback::Instance();
    EXPECT_EQ(&cb, &OMtlRollupCallback::Instance());
    // A drop is reported as handled even with null arguments, which shows that the callback does
    // not look at them.
    EXPECT_TRUE(cb.HandleDrop(nullptr, nullptr, true));
    SClass_ID sid = 0;
    Class_ID cid;
    EXPECT_FALSE(cb.GetEditObjClassID(sid, cid));
    EXPECT_FALSE(cb.HandleOpenAll());
    EXPECT_FALSE(cb.HandleCloseAll());
    EXPECT_EQ(cb.GetInterface(0), nullptr);
}

} // namespace
