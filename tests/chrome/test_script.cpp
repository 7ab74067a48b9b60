// The two script primitives of the material's list as one table of calls to what the listener
// would print: the answer, or the error's exact text. No failing call changes the list.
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
    // Only ScriptError is turned into text; another kind of exception passes through and fails the
    // test.
    try {
        Value* v = CallPrimitive(name, args.data(), int(args.size()));
        return v ? v->Describe() : "(null)";
    } catch (const ScriptError& e) {
        return std::string("error: ") + e.Text();
    }
}

// The scene has three nodes, of which only the vase is in the material's list at the start. A
// second, plain material serves as the object that both primitives must refuse.
class ScriptTest : public ChromeFixture {
protected:
    void SetUp() override {
        ChromeFixture::SetUp();
        vase = scene.Add("Vase");
        table = scene.Add("Table");
        lamp = scene.Add("Lamp");
        mtl->reflectList.GetListPtr()->AddNode(vase);
        other = new TestMtlOf<Mtl>;
        // The holder's reference keeps the plain material in use for the whole test, whatever
        // happens to the script values that wrap it.
        holder.ReplaceReference(0, other);
    }
    void TearDown() override {
        // The reference goes first, then the script values are collected, and only then does the
        // base fixture take down the chrome material that many of those values point to.
        holder.DeleteAllRefsFromMe();
        ScriptCollect();
        ChromeFixture::TearDown();
    }
    // The list as the listener prints it.
    std::string Lists() { return OtMSX_ListToMSArray(&mtl->reflectList, OTMSX_NAMES)->Describe(); }
    // Each call makes a new script value that the test does not delete; ScriptCollect in TearDown
    // clears them up.
    Value* Mine() { return new MtlValue(mtl); }
    Value* Str(const char* s) { return new String(s); }
    // The nodes are appended in the order given, which is the order the printed list is expected
    // to show.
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
    EXPECT_NE(FindPrimitive("OtGetListChromeMtl"), nullptr);
    EXPECT_NE(FindPrimitive("OtSetListChromeMtl"), nullptr);
}

TEST_F(ScriptTest, CallsAnswerOrFailWithTheirTexts) {
    const std::string kNotChrome = "error: The passed argument is not a Ostrel Chrome Material";
    const std::string kBadName = "error: list name can only be \"reflection\"";
    struct Case {
        const char* name;
        const char* primitive;
        // A function and not a ready vector, so that the script values of a row are made just
        // before its call and not all together when the table is built.
        std::function<std::vector<Value*>()> args;
        std::string answer;
    };
    // Marks where the keyword arguments begin; the name and value pairs after it are not counted
    // as positional.
    Value* marker = &keyArgMarker;
    const Case cases[] = {
        {"get, one argument", "OtGetListChromeMtl", [&] { return std::vector<Value*>{Mine()}; },
         "error: Argument count error: OtGetListChromeMtl wanted 2, got 1"},
        {"get, three positional", "OtGetListChromeMtl",
         [&] {
             return std::vector<Value*>{Mine(), Str("reflection"), Str("x")};
         },
         "error: Argument count error: OtGetListChromeMtl wanted 2, got 3"},
        {"get, no arguments", "OtGetListChromeMtl", [&] { return std::vector<Value*>{}; },
         "error: Argument count error: OtGetListChromeMtl wanted 2, got 0"},
        {"get, a keyword too early", "OtGetListChromeMtl",
         [&] {
             // Four values are passed, but the marker comes second, so only the material counts
             // and the error says it got 1.
             return std::vector<Value*>{Mine(), marker, new Name("mode"), new Name("names")};
         },
         "error: Argument count error: OtGetListChromeMtl wanted 2, got 1"},
        {"get", "OtGetListChromeMtl",
         [&] {
             return std::vector<Value*>{Mine(), Str("reflection")};
         },
         "#($Vase)"},
        {"get, any letter case", "OtGetListChromeMtl",
         [&] {
             // The list name is compared without regard to letter case.
             return std::vector<Value*>{Mine(), Str("Reflection")};
         },
         "#($Vase)"},
        {"get, refraction is no list of chrome", "OtGetListChromeMtl",
         [&] {
             return std::vector<Value*>{Mine(), new Name("REFRACTION")};
         },
         kBadName},
        {"get with keywords", "OtGetListChromeMtl",
         [&] {
             // With the mode set to names the answer holds strings, printed \"Vase\", where the
             // plain call gives the node itself, printed $Vase.
             return std::vector<Value*>{Mine(), Str("reflection"), marker, new Name("mode"),
                                        new Name("names")};
         },
         "#(\"Vase\")"},

        {"get, another material", "OtGetListChromeMtl",
         [&] {
             // This is a real material in the right kind of wrapper, so the refusal has to come
             // from its class.
             return std::vector<Value*>{new MtlValue(other), Str("reflection")};
         },
         kNotChrome},
        {"get, no object", "OtGetListChromeMtl",
         [&] {
             return std::vector<Value*>{new Integer(5), Str("reflection")};
         },
         kNotChrome},
        {"get, a node", "OtGetListChromeMtl",
         [&] {
             return std::vector<Value*>{new NodeValue(vase), Str("reflection")};
         },
         kNotChrome},
        {"get, a wrong name", "OtGetListChromeMtl",
         [&] {
             return std::vector<Value*>{Mine(), Str("refl")};
         },
         kBadName},
        {"get, a name that is no text", "OtGetListChromeMtl",
         [&] {
             // A number in place of the name gives the same text as a wrong name, not a type
             // error.
             return std::vector<Value*>{Mine(), new Integer(1)};
         },
         kBadName},
        {"set, two arguments", "OtSetListChromeMtl",
         [&] {
             return std::vector<Value*>{Mine(), Str("reflection")};
         },
         "error: Argument count error: OtSetListChromeMtl wanted 3, got 2"},
        {"set, four positional", "OtSetListChromeMtl",
         [&] {
             return std::vector<Value*>{Mine(), Str("reflection"), Nodes({lamp}), Str("x")};
         },
         "error: Argument count error: OtSetListChromeMtl wanted 3, got 4"},
        {"set, a number for the array", "OtSetListChromeMtl",
         [&] {
             // The type error prints the offending value, here the 5.
             return std::vector<Value*>{Mine(), Str("reflection"), new Integer(5)};
         },
         "error: Type error: OtSetListChromeMtl needs a Array, got 5"},
        {"set, the object is checked before the array", "OtSetListChromeMtl",
         [&] {
             // Both the object and the array are wrong, so the text that comes back tells which
             // check runs first.
             return std::vector<Value*>{new MtlValue(other), Str("reflection"), new Integer(5)};
         },
         kNotChrome},
        {"set, the name is checked before the array", "OtSetListChromeMtl",
         [&] {
             // Here the name and the array are wrong, and the name's error must win. Together with
             // the rows around it this fixes the order: count, object, name, array.
             return std::vector<Value*>{Mine(), Str("reflections"), new Integer(5)};
         },
         kBadName},
        {"set, the count is checked before the object", "OtSetListChromeMtl",
         [&] { return std::vector<Value*>{new Integer(5)}; },
         "error: Argument count error: OtSetListChromeMtl wanted 3, got 1"},
    };
    // Taken once before the table and compared after each call, so a failing set that had already
    // emptied or filled the list would show up in its own row.
    const std::string before = Lists();
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.primitive, c.args()), c.answer) << c.name;
        EXPECT_EQ(Lists(), before) << c.name << ": the lists are untouched";
    }
}

TEST_F(ScriptTest, ASetReplacesTheList) {
    // The vase was in the list already, yet it appears once and after the lamp: the old content is
    // dropped, not added to.
    EXPECT_EQ(Call("OtSetListChromeMtl", {Mine(), Str("Reflection"), Nodes({lamp, vase})}), "OK");
    EXPECT_EQ(Lists(), "#(\"Lamp\", \"Vase\")");
    auto* names = new Array;
    // append returns the array, which lets the calls be chained.
    names->append(Str("Table"))->append(Str("Nobody"));
    // In names mode the array holds strings that are looked up in the scene. \"Nobody\" matches no
    // node and is skipped, while the call still answers OK.
    EXPECT_EQ(Call("OtSetListChromeMtl",
                   {Mine(), Str("reflection"), names, &keyArgMarker, new Name("mode"), new Name("names")}),
              "OK");
    EXPECT_EQ(Lists(), "#(\"Table\")") << "names that name no node are left out";
    EXPECT_EQ(Call("OtGetListChromeMtl", {Mine(), Str("reflection")}), "#($Table)");
}

} // namespace
