// The two script primitives of the material's lists as one table of calls to what the listener
// would print: the answer, or the error's exact text. No failing call changes a list.
#include "fixtures.h"
#include "tests/common/list_script_scene.h"
#include "materials/basic/shared/list_primitives.h"

namespace {

std::string Call(const char* name, std::vector<Value*> args) { return ScriptCallText(name, std::move(args)); }

class ScriptTest : public GlassFixture, protected ListScriptScene {
protected:
    void SetUp() override {
        GlassFixture::SetUp();
        mtl->reflectList.GetListPtr()->AddNode(vase);
        mtl->refractList.GetListPtr()->AddNode(table);
    }
    void TearDown() override {
        Release();
        GlassFixture::TearDown();
    }
    // The lists as the listener prints them: reflection, then refraction.
    std::string Lists() { return ListsText(&mtl->reflectList, &mtl->refractList); }
    Value* Glass() { return new MtlValue(mtl); }
};

TEST_F(ScriptTest, BothPrimitivesAreRegistered) {
    EXPECT_NE(FindPrimitive("OtGetListGlassMtl"), nullptr);
    EXPECT_NE(FindPrimitive("OtSetListGlassMtl"), nullptr);
}

TEST_F(ScriptTest, CallsAnswerOrFailWithTheirTexts) {
    ExpectCommonCalls(
        "OtGetListGlassMtl", "OtSetListGlassMtl", "The passed argument is not a Ostrel Glass Material",
        [this] { return Glass(); }, [this] { return Lists(); });
}

TEST_F(ScriptTest, ASetReplacesTheNamedListOnly) {
    EXPECT_EQ(Call("OtSetListGlassMtl", {Glass(), Str("Refraction"), Nodes({lamp, vase})}), "OK");
    EXPECT_EQ(Lists(), "#(\"Vase\") #(\"Lamp\", \"Vase\")");
    auto* names = new Array;
    names->append(Str("Table"))->append(Str("Nobody"));
    EXPECT_EQ(Call("OtSetListGlassMtl",
                   {Glass(), Str("reflection"), names, &keyArgMarker, new Name("mode"), new Name("names")}),
              "OK");
    EXPECT_EQ(Lists(), "#(\"Table\") #(\"Lamp\", \"Vase\")") << "names that name no node are left out";
    EXPECT_EQ(Call("OtGetListGlassMtl", {Glass(), Str("reflection")}), "#($Table)");
}

} // namespace

namespace {

// The shared routine for a material whose list lives in a sub-object that may be missing: its
// own error comes after the name's check and before the array's.
OsExcludeList gPresentList;

OsExcludeList* ListOfHalfMaterial(ReferenceTarget*, ExcludeListKind kind) {
    if (kind == kRefractionList) throw RuntimeError("refraction Generator not found in the material");
    return &gPresentList;
}

constexpr ExcludeListPrimitives kHalfLists = {"TestGetListHalfMtl", "TestSetListHalfMtl", GLASSMTL_CLASS_ID,
                                              "The passed argument is not a half material",
                                              &ListOfHalfMaterial};
ExcludeListPrimitivePair<kHalfLists> halfListPrimitives;

TEST_F(GlassFixture, AListOwnersOwnErrorComesBetweenTheNameAndTheArray) {
    EXPECT_EQ(Call("TestSetListHalfMtl", {new MtlValue(mtl), new String("refraction"), new Integer(1)}),
              "error: refraction Generator not found in the material");
    EXPECT_EQ(Call("TestSetListHalfMtl", {new MtlValue(mtl), new String("reflections"), new Integer(1)}),
              "error: list name can only be \"reflection\" or \"refraction\"");
    EXPECT_EQ(Call("TestGetListHalfMtl", {new MtlValue(mtl), new String("reflection")}), "#()");
    ScriptCollect();
}

} // namespace
