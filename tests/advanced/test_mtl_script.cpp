// The script primitives of the advanced material's lists, which its generators hold: calls to
// what the listener would print, the generator checks, and get after set.
#include "fixtures.h"
#include "materials/advanced/reflect_gen.h"
#include "materials/advanced/refract_gen.h"
#include "tests/common/list_script_scene.h"

namespace {

// Joins the material fixture, which provides mtl, with the script scene, which provides the nodes
// and call helpers. Both need their own clean-up, and TearDown calls the two.
class AdvancedScriptTest : public MtlFixture, protected ListScriptScene {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        // The two lists start with different nodes, so a primitive that reads or writes the wrong
        // generator's list gives a visibly different text.
        mtl->GetReflectGen()->excludeList.GetListPtr()->AddNode(vase);
        mtl->GetRefractGen()->excludeList.GetListPtr()->AddNode(table);
    }
    void TearDown() override {
        Release();
        MtlFixture::TearDown();
    }
    // The generators' lists as the listener prints them: reflection, then refraction.
    std::string Lists() {
        // A generator may be missing, as in the test that deletes one. Its list is then passed as
        // null instead of forming an address from a null pointer.
        ReflectGen* reflect = mtl->GetReflectGen();
        RefractGen* refract = mtl->GetRefractGen();
        return ListsText(reflect ? &reflect->excludeList : nullptr,
                         refract ? &refract->excludeList : nullptr);
    }
    // Wraps whatever mtl points to at the time of the call, so it must be called again after a
    // test has replaced the material.
    Value* Advanced() { return new MtlValue(mtl); }
};

TEST_F(AdvancedScriptTest, CallsAnswerOrFailWithTheirTexts) {
    // The material and the lists are passed as lambdas, so the shared checks read them again after
    // a call has changed them.
    ExpectCommonCalls(
        "OtGetListAdvancedMtl", "OtSetListAdvancedMtl",
        "The passed argument is not a Ostrel Advanced Material", [this] { return Advanced(); },
        [this] { return Lists(); });
}

TEST_F(AdvancedScriptTest, AMissingGeneratorIsReportedAfterTheNameAndBeforeTheArray) {
    struct Case {
        int ref;
        const char* list;
        std::string error;
    } cases[] = {
        {kReflectGenRef, "reflection", "error: Reflection Generator not found in the material"},
        {kRefractGenRef, "refraction", "error: refraction Generator not found in the material"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Starts from a fresh material so that the second case lacks the refraction generator
        // alone. The replacement must be stored in mtl, because Advanced() reads it from there.
        mtl->DeleteMe();
        mtl = NewMtl();
        mtl->DeleteReference(c.ref);
        EXPECT_EQ(ScriptCallText("OtSetListAdvancedMtl", {Advanced(), Str(c.list), Nodes({lamp})}), c.error);
        // The Integer is not an array, yet the error is still the one about the generator, so the
        // generator is checked before the array.
        EXPECT_EQ(ScriptCallText("OtSetListAdvancedMtl", {Advanced(), Str(c.list), new Integer(5)}), c.error);
        EXPECT_EQ(ScriptCallText("OtGetListAdvancedMtl", {Advanced(), Str(c.list)}), c.error);
        // Here both the name and the generator are wrong, and the name is the one reported, so the
        // name is checked first.
        EXPECT_EQ(ScriptCallText("OtGetListAdvancedMtl", {Advanced(), Str("refl")}),
                  "error: list name can only be \"reflection\" or \"refraction\"");
    }
    // The other generator's list still answers.
    EXPECT_EQ(ScriptCallText("OtGetListAdvancedMtl", {Advanced(), Str("reflection")}), "#()");
}

TEST_F(AdvancedScriptTest, GetAfterSetInTheNodesAndNamesModes) {
    EXPECT_EQ(ScriptCallText("OtSetListAdvancedMtl", {Advanced(), Str("refraction"), Nodes({lamp, vase})}),
              "OK");
    EXPECT_EQ(ScriptCallText("OtGetListAdvancedMtl", {Advanced(), Str("refraction")}), "#($Lamp, $Vase)");
    // The set replaced Table with Lamp and Vase instead of adding to it, and the reflection list
    // still holds just Vase.
    EXPECT_EQ(Lists(), "#(\"Vase\") #(\"Lamp\", \"Vase\")");
    auto* names = new Array;
    names->append(Str("Table"));
    // The marker separates the positional arguments from the keyword pairs, here mode and names.
    // In this mode the array holds node names as strings instead of nodes.
    EXPECT_EQ(ScriptCallText("OtSetListAdvancedMtl", {Advanced(), Str("reflection"), names, &keyArgMarker,
                                                      new Name("mode"), new Name("names")}),
              "OK");
    // Asked in the names mode, the list comes back as quoted strings; without the mode the test
    // above gets nodes such as $Lamp.
    EXPECT_EQ(ScriptCallText("OtGetListAdvancedMtl", {Advanced(), Str("reflection"), &keyArgMarker,
                                                      new Name("mode"), new Name("names")}),
              "#(\"Table\")");
}

} // namespace
