// The script primitives of the basic material's lists as one table of calls to what the listener
// would print: the answer, or the error's exact text. No failing call changes a list.
#include "basic_fixture.h"
#include "tests/common/descriptor_errors.h"
#include "tests/common/list_script_scene.h"

namespace {

TEST(BasicScriptBlocks, NoDescriptorErrors) { EXPECT_TRUE(NoDescriptorErrors()); }

class BasicScriptTest : public BasicMtlTest, protected ListScriptScene {
protected:
    void SetUp() override {
        BasicMtlTest::SetUp();
        mtl->reflectList.GetListPtr()->AddNode(vase);
        mtl->refractList.GetListPtr()->AddNode(table);
    }
    void TearDown() override {
        Release();
        BasicMtlTest::TearDown();
    }
    // The lists as the listener prints them: reflection, then refraction.
    std::string Lists() { return ListsText(&mtl->reflectList, &mtl->refractList); }
    Value* Basic() { return new MtlValue(mtl); }
};

TEST_F(BasicScriptTest, BothPrimitivesAreRegistered) {
    EXPECT_NE(FindPrimitive("OtGetListBasicMtl"), nullptr);
    EXPECT_NE(FindPrimitive("OtSetListBasicMtl"), nullptr);
}

TEST_F(BasicScriptTest, CallsAnswerOrFailWithTheirTexts) {
    ExpectCommonCalls(
        "OtGetListBasicMtl", "OtSetListBasicMtl", "The passed argument is not a Ostrel Basic Material",
        [this] { return Basic(); }, [this] { return Lists(); });
}

TEST_F(BasicScriptTest, GetAfterSetInTheNodesAndNamesModes) {
    EXPECT_EQ(ScriptCallText("OtSetListBasicMtl", {Basic(), Str("refraction"), Nodes({lamp, vase})}), "OK");
    EXPECT_EQ(ScriptCallText("OtGetListBasicMtl", {Basic(), Str("refraction")}), "#($Lamp, $Vase)");
    EXPECT_EQ(Lists(), "#(\"Vase\") #(\"Lamp\", \"Vase\")");

    auto* names = new Array;
    names->append(Str("Table"))->append(Str("Lamp"));
    EXPECT_EQ(ScriptCallText("OtSetListBasicMtl", {Basic(), Str("Reflection"), names, &keyArgMarker,
                                                   new Name("mode"), new Name("names")}),
              "OK");
    EXPECT_EQ(ScriptCallText("OtGetListBasicMtl", {Basic(), Str("reflection"), &keyArgMarker,
                                                   new Name("mode"), new Name("names")}),
              "#(\"Table\", \"Lamp\")");
    EXPECT_EQ(ScriptCallText("OtGetListBasicMtl", {Basic(), Str("reflection")}), "#($Table, $Lamp)");
}

} // namespace
