// The script layer: values, the errors primitives throw and their texts, keyword arguments and
// the primitive registry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "host/interface.h"
#include "host/node.h"
#include "host/script.h"
#include "host/testing/scene.h"
#include "host/testing/script.h"

namespace {

class ScriptTest : public ::testing::Test {
protected:
    // The tests make values with plain new and never delete them; collecting after each test frees
    // them, so none carries over into the next.
    void TearDown() override { ScriptCollect(); }
};

TEST_F(ScriptTest, ErrorsCarryTheirTexts) {
    struct Case {
        const char* name;
        // The throw is wrapped in a function so that it happens inside the loop's try block and
        // not while the table is built.
        std::function<void()> raise;
        const char* text;
    };
    const Case cases[] = {
        {"argument count", [] { throw ArgCountError("OtGetListBasicMtl", 2, 1); },
         "Argument count error: OtGetListBasicMtl wanted 2, got 1"},
        {"type", [&] { throw TypeError("OtSetListBasicMtl", new Integer(5), &Array_class); },
         "Type error: OtSetListBasicMtl needs a Array, got 5"},
        {"runtime", [] { throw RuntimeError("list name can only be \"reflection\" or \"refraction\""); },
         "list name can only be \"reflection\" or \"refraction\""},
        {"conversion of a number to text", [] { (new Integer(3))->to_string(); },
         "Type error: to_string needs a String, got 3"},
    };
    for (const Case& c : cases) {
        // A raise that returns normally reaches ADD_FAILURE, so a primitive that stops throwing
        // fails the test instead of passing unnoticed. Catching the base class by reference takes
        // every kind of error in the table without cutting off its derived part.
        try {
            c.raise();
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const ScriptError& e) {
            // Text() and what() are checked separately, because callers may catch the error as a
            // script error or as a standard exception.
            EXPECT_STREQ(c.text, e.Text()) << c.name;
            EXPECT_STREQ(c.text, e.what()) << c.name;
        }
    }
}

TEST_F(ScriptTest, ErrorsKeepTheirParts) {
    try {
        // The expected count comes first and the given count second; different numbers, 3 and 4,
        // would show a swap.
        throw ArgCountError("f", 3, 4);
    } catch (const ArgCountError& e) {
        EXPECT_STREQ("f", e.function);
        EXPECT_EQ(3, e.expected);
        EXPECT_EQ(4, e.given);
    }
    // The value is kept in a variable because the error must hand back this very pointer, not an
    // equal value.
    Value* v = new Float(0.5f);
    try {
        throw TypeError("g", v, &Array_class);
    } catch (const TypeError& e) {
        EXPECT_EQ(v, e.value);
        EXPECT_EQ(&Array_class, e.wanted);
    }
}

TEST_F(ScriptTest, ValuesDescribeThemselves) {
    INode* node = CreateSceneNode("Box01");
    // The result of append takes the next append, so the array is built in one expression and
    // holds 1 and then "a".
    auto* array = (new Array)->append(new Integer(1))->append(new String("a"));
    struct Case {
        Value* value;
        const char* text;
        ValueClass* cls;
    };
    // Each row pairs a value with its printed form and its class. Strings keep their quotes inside
    // an array too, names are led by # and nodes by $, and 0.25 can be held exactly by a float, so
    // its text has no rounding tail.
    const Case cases[] = {
        {new Integer(-7), "-7", &Integer_class},         {new Float(0.25f), "0.25", &Float_class},
        {new String("text"), "\"text\"", &String_class}, {new Name("mode"), "#mode", &Name_class},
        {&true_value, "true", &Boolean_class},           {array, "#(1, \"a\")", &Array_class},
        {new NodeValue(node), "$Box01", &Node_class},    {&ok, "OK", &Ok_class},
        {&undefined, "undefined", &Undefined_class},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.value->Describe());
        EXPECT_TRUE(c.value->is_kind_of(c.cls)) << c.text;
    }
    // The node belongs to the scene and not to the script heap, so the collection in TearDown does
    // not stand in for this call.
    node->DeleteMe();
}

TEST_F(ScriptTest, NodeValueOfADeletedNodeAnswersNone) {
    INode* node = CreateSceneNode("Gone");
    // The value outlives its node here, so it has to learn of the deletion; a plain stored pointer
    // would dangle in the calls after DeleteMe.
    auto* v = new NodeValue(node);
    EXPECT_EQ(node, v->to_node());
    EXPECT_EQ(node, v->to_reftarg());
    node->DeleteMe();
    EXPECT_EQ(nullptr, v->to_node());
    EXPECT_EQ(nullptr, v->to_reftarg());
    // Describe must not ask the deleted node for its name, so it answers a fixed text.
    EXPECT_EQ("$<deleted>", v->Describe());
}

TEST_F(ScriptTest, KeywordArgumentsAreNotPositional) {
    Value* a = new Integer(1);
    Value* b = new String("reflection");
    Value* mode = new Integer(1);
    struct Case {
        std::vector<Value*> args;
        int positional;
        Value* modeValue;
    };
    // Positional arguments end at the marker: a, b, marker, name, value counts 2, and a list that
    // starts with the marker counts 0. Keyword names match whatever their case, so "MODE" is found
    // by "mode", and a keyword of another name yields null.
    const Case cases[] = {
        {{a, b}, 2, nullptr},
        {{a, b, &keyArgMarker, new Name("mode"), mode}, 2, mode},
        {{a, &keyArgMarker, new Name("MODE"), mode}, 1, mode},
        {{&keyArgMarker, new Name("other"), mode}, 0, nullptr},
        // A marker without a value after its name offers no keyword.
        {{a, &keyArgMarker, new Name("mode")}, 1, nullptr},
        {{}, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The cases are const, so a copy is taken to get a plain Value** such as a primitive
        // receives. For the empty case the count is 0 and the pointer must not be read.
        auto args = c.args;
        EXPECT_EQ(c.positional, PositionalCount(args.data(), int(args.size())));
        EXPECT_EQ(c.modeValue, KeyArg(args.data(), int(args.size()), "mode"));
    }
}

// The result is a new script value, so it too is left to the collector.
Value* CountArgs(Value** args, int count) { return new Integer(PositionalCount(args, count)); }

TEST_F(ScriptTest, PrimitivesAreCalledByNameWhileTheyLive) {
    {
        // The primitive is registered for as long as this object lives; the inner block ends its
        // life before the lookups that must fail.
        Primitive p("TestCountArgs", CountArgs);
        EXPECT_EQ(&p, FindPrimitive("TestCountArgs"));
        Value* args[] = {new Integer(1), &keyArgMarker, new Name("k"), new Integer(2)};
        Value* r = CallPrimitive("TestCountArgs", args, 4);
        // Four arguments are passed but only the first stands before the marker, so the answer is
        // 1.
        EXPECT_EQ(1, r->to_int());
    }
    EXPECT_EQ(nullptr, FindPrimitive("TestCountArgs"));
    try {
        // The name is looked up before any argument matters, so null with a count of 0 is enough
        // to reach the error.
        CallPrimitive("TestCountArgs", nullptr, 0);
        ADD_FAILURE() << "no error for a missing primitive";
    } catch (const RuntimeError& e) {
        EXPECT_STREQ("No function named TestCountArgs", e.Text());
    }
}

TEST_F(ScriptTest, CollectFreesTheHeapButNotTheSingletons) {
    // Starting from an emptied heap makes the count of 2 below stand for exactly the two values
    // made here.
    ScriptCollect();
    // The pointer is dropped on purpose: the heap itself keeps track of the value, which is how
    // the collector can find it.
    new Integer(1);
    new Array;
    EXPECT_EQ(2, ScriptHeapCount());
    ScriptCollect();
    EXPECT_EQ(0, ScriptHeapCount());
    // The singletons are still used after a collection, so the collector must neither free nor
    // count them.
    EXPECT_EQ("OK", ok.Describe());
    EXPECT_EQ("false", false_value.Describe());
}

} // namespace
