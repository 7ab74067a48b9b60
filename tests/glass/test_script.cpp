// The two script primitives of the material's lists as one table of calls to what the listener
// would print: the answer, or the error's exact text. No failing call changes a list.
#include <functional>
#include "fixtures.h"
#include "host/testing/refholder.h"
#include "host/testing/mtl.h"
#include "host/testing/scene.h"
#include "host/testing/script.h"
#include "materials/basic/shared/list_primitives.h"

namespace {

// What a call answers: the value as the listener prints it, or the error's text.
std::string Call(const char* name, std::vector<Value*> args) {
    try {
        Value* v = CallPrimitive(name, args.data(), int(args.size()));
        return v ? v->Describe() : "(null)";
    } catch (const ScriptError& e) {
        return std::string("error: ") + e.Text();
    }
}

class ScriptTest : public GlassFixture {
protected:
    void SetUp() override {
        GlassFixture::SetUp();
        vase = scene.Add("Vase");
        table = scene.Add("Table");
        lamp = scene.Add("Lamp");
        mtl->reflectList.GetListPtr()->AddNode(vase);
        mtl->refractList.GetListPtr()->AddNode(table);
        other = new TestMtlOf<Mtl>;
        holder.ReplaceReference(0, other);
    }
    void TearDown() override {
        holder.DeleteAllRefsFromMe();
        ScriptCollect();
        GlassFixture::TearDown();
    }
    // The lists as the listener prints them: reflection, then refraction.
    std::string Lists() {
        return OtMSX_ListToMSArray(&mtl->reflectList, OTMSX_NAMES)->Describe() + " " +
               OtMSX_ListToMSArray(&mtl->refractList, OTMSX_NAMES)->Describe();
    }
    Value* Glass() { return new MtlValue(mtl); }
    Value* Str(const char* s) { return new String(s); }
    Array* Nodes(std::initializer_list<INode*> nodes) {
        auto* a = new Array;
        for (INode* n : nodes)
            a->append(new NodeValue(n));
        return a;
    }

    TestNodeScene scene;
    INode *vase = nullptr, *table = nullptr, *lamp = nullptr;
    Mtl* other = nullptr;
    TestRefHolder holder;
};

TEST_F(ScriptTest, BothPrimitivesAreRegistered) {
    EXPECT_NE(FindPrimitive("OtGetListGlassMtl"), nullptr);
    EXPECT_NE(FindPrimitive("OtSetListGlassMtl"), nullptr);
}

TEST_F(ScriptTest, CallsAnswerOrFailWithTheirTexts) {
    const std::string kNotGlass = "error: The passed argument is not a Ostrel Glass Material";
    const std::string kBadName = "error: list name can only be \"reflection\" or \"refraction\"";
    struct Case {
        const char* name;
        const char* primitive;
        std::function<std::vector<Value*>()> args;
        std::string answer;
    };
    Value* marker = &keyArgMarker;
    const Case cases[] = {
        {"get, one argument", "OtGetListGlassMtl", [&] { return std::vector<Value*>{Glass()}; },
         "error: Argument count error: OtGetListGlassMtl wanted 2, got 1"},
        {"get, three positional", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("reflection"), Str("x")};
         },
         "error: Argument count error: OtGetListGlassMtl wanted 2, got 3"},
        {"get, no arguments", "OtGetListGlassMtl", [&] { return std::vector<Value*>{}; },
         "error: Argument count error: OtGetListGlassMtl wanted 2, got 0"},
        {"get, a keyword too early", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), marker, new Name("mode"), new Name("names")};
         },
         "error: Argument count error: OtGetListGlassMtl wanted 2, got 1"},
        {"get", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("reflection")};
         },
         "#($Vase)"},
        {"get, any letter case", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("Reflection")};
         },
         "#($Vase)"},
        {"get refraction as a name", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), new Name("REFRACTION")};
         },
         "#($Table)"},
        {"get with keywords", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("refraction"), marker, new Name("mode"),
                                        new Name("names")};
         },
         "#(\"Table\")"},
        {"get, another material", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{new MtlValue(other), Str("reflection")};
         },
         kNotGlass},
        {"get, no object", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{new Integer(5), Str("reflection")};
         },
         kNotGlass},
        {"get, a node", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{new NodeValue(vase), Str("reflection")};
         },
         kNotGlass},
        {"get, a wrong name", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("refl")};
         },
         kBadName},
        {"get, a name that is no text", "OtGetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), new Integer(1)};
         },
         kBadName},
        {"set, two arguments", "OtSetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("reflection")};
         },
         "error: Argument count error: OtSetListGlassMtl wanted 3, got 2"},
        {"set, four positional", "OtSetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("reflection"), Nodes({lamp}), Str("x")};
         },
         "error: Argument count error: OtSetListGlassMtl wanted 3, got 4"},
        {"set, a number for the array", "OtSetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("reflection"), new Integer(5)};
         },
         "error: Type error: OtSetListGlassMtl needs a Array, got 5"},
        {"set, the object is checked before the array", "OtSetListGlassMtl",
         [&] {
             return std::vector<Value*>{new MtlValue(other), Str("reflection"), new Integer(5)};
         },
         kNotGlass},
        {"set, the name is checked before the array", "OtSetListGlassMtl",
         [&] {
             return std::vector<Value*>{Glass(), Str("reflections"), new Integer(5)};
         },
         kBadName},
        {"set, the count is checked before the object", "OtSetListGlassMtl",
         [&] { return std::vector<Value*>{new Integer(5)}; },
         "error: Argument count error: OtSetListGlassMtl wanted 3, got 1"},
    };
    const std::string before = Lists();
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.primitive, c.args()), c.answer) << c.name;
        EXPECT_EQ(Lists(), before) << c.name << ": the lists are untouched";
    }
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
