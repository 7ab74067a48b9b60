// What the tests of the include/exclude-list script primitives share: three scene nodes, a host
// material that no pair accepts, the script values the calls take and the lists as the listener
// prints them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "host/testing/mtl.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "host/testing/script.h"
#include "support/osexcludelist.h"
#include "tests/common/script_call.h"

// Sets up three nodes, a material and a reference holder, then runs one table of script calls
// against whichever get and set primitives a test names. ExpectCommonCalls takes the material
// under test as a function making its script value, and its lists as a function giving their text,
// which a caller can build with ListsText. Each case creates its arguments just before its call
// and compares the printed answer, then the lists. The cases use the nodes and the other material,
// so they must run before Release.
class ListScriptScene {
public:
    ListScriptScene() {
        other = new TestMtlOf<Mtl>;
        // The holder's reference keeps the material in use until Release drops it; the member
        // other is a plain pointer.
        holder.ReplaceReference(0, other);
    }
    // The destructor's body runs before the members are destroyed, so the script values are
    // collected while the scene still exists. After an explicit Release this is a second call.
    ~ListScriptScene() { Release(); }
    // A copy would hold node pointers into the first object's scene.
    ListScriptScene(const ListScriptScene&) = delete;
    ListScriptScene& operator=(const ListScriptScene&) = delete;

    // Lets go of the other material and of the values the calls made; call it before the
    // material under test goes.
    void Release() {
        holder.DeleteAllRefsFromMe();
        ScriptCollect();
    }

    static Value* Str(const char* s) { return new String(s); }
    static Array* Nodes(std::initializer_list<INode*> nodes) {
        auto* a = new Array;
        for (INode* n : nodes)
            a->append(new NodeValue(n));
        return a;
    }
    // Two lists by their nodes' names, "none" for a missing one: "#("Vase") #("Table")".
    static std::string ListsText(OsExcludeList* first, OsExcludeList* second) {
        return Text(first) + " " + Text(second);
    }

    // The calls every pair answers alike, each to the printed answer or the error's text, for a
    // material (self) whose reflection list holds the vase and whose refraction list the table;
    // after each, lists() must print as it did before the first: no failing call touches a list.
    void ExpectCommonCalls(const char* get, const char* set, const char* wrongObject,
                           std::function<Value*()> self, std::function<std::string()> lists) {
        // ExpectCommonCalls adds the "error: " prefix here, so wrongObject is passed without it.
        const std::string notIt = std::string("error: ") + wrongObject;
        const std::string badName = "error: list name can only be \"reflection\" or \"refraction\"";
        // Both count texts stop after "got " and each case appends its own number, as in getCount
        // + "3".
        const std::string getCount = std::string("error: Argument count error: ") + get + " wanted 2, got ";
        const std::string setCount = std::string("error: Argument count error: ") + set + " wanted 3, got ";
        Value* marker = &keyArgMarker;
        struct Case {
            const char* name;
            const char* primitive;
            // A function rather than a ready vector, so that no values exist for a case before its
            // turn.
            std::function<std::vector<Value*>()> args;
            std::string answer;
        };
        using Args = std::vector<Value*>;
        // The cases with two faults pin the order of the checks: argument count, then object, then
        // list name, then array type.
        const Case cases[] = {
            {"get, one argument", get, [&] { return Args{self()}; }, getCount + "1"},
            {"get, three positional", get,
             [&] {
                 return Args{self(), Str("reflection"), Str("x")};
             },
             getCount + "3"},
            {"get, no arguments", get, [&] { return Args{}; }, getCount + "0"},
            {"get, a keyword too early", get,
             [&] {
                 // Four values are passed but the answer counts one, since only those before the
                 // marker are positional.
                 return Args{self(), marker, new Name("mode"), new Name("names")};
             },
             getCount + "1"},
            {"get", get,
             [&] {
                 return Args{self(), Str("reflection")};
             },
             "#($Vase)"},
            {"get, Reflection", get,
             [&] {
                 return Args{self(), Str("Reflection")};
             },
             "#($Vase)"},
            {"get, REFRACTION as a name", get,
             [&] {
                 // List names match in any letter case and may be a name value as well as a
                 // string.
                 return Args{self(), new Name("REFRACTION")};
             },
             "#($Table)"},
            {"get with keyword arguments", get,
             [&] {
                 // With mode names the answer holds strings, "Table", where the plain call gives
                 // the node, $Table.
                 return Args{self(), Str("refraction"), marker, new Name("mode"), new Name("names")};
             },
             "#(\"Table\")"},
            {"get, another material", get,
             [&] {
                 return Args{new MtlValue(other), Str("reflection")};
             },
             notIt},
            {"get, no object", get,
             [&] {
                 return Args{new Integer(5), Str("reflection")};
             },
             notIt},
            {"get, a node", get,
             [&] {
                 return Args{new NodeValue(vase), Str("reflection")};
             },
             notIt},
            {"get, the object before the name", get,
             [&] {
                 return Args{new Integer(5), Str("refl")};
             },
             notIt},
            {"get, refl", get,
             [&] {
                 // A shortened list name is refused; only the full word matches.
                 return Args{self(), Str("refl")};
             },
             badName},
            {"get, a name that is no text", get,
             [&] {
                 return Args{self(), new Integer(1)};
             },
             badName},
            {"set, two arguments", set,
             [&] {
                 return Args{self(), Str("reflection")};
             },
             setCount + "2"},
            {"set, four positional", set,
             [&] {
                 // The lamp is in neither list, so a call that stored it by mistake would change
                 // the printed lists.
                 return Args{self(), Str("reflection"), Nodes({lamp}), Str("x")};
             },
             setCount + "4"},
            {"set, a number for the array", set,
             [&] {
                 return Args{self(), Str("reflection"), new Integer(5)};
             },
             std::string("error: Type error: ") + set + " needs a Array, got 5"},
            {"set, another material with an array", set,
             [&] {
                 return Args{new MtlValue(other), Str("reflection"), Nodes({lamp})};
             },
             notIt},
            {"set, the object before the array", set,
             [&] {
                 return Args{new MtlValue(other), Str("reflection"), new Integer(5)};
             },
             notIt},
            {"set, the name before the array", set,
             [&] {
                 // Both the name and the array are wrong here, and the name's error is the one
                 // reported.
                 return Args{self(), Str("reflections"), new Integer(5)};
             },
             badName},
            {"set, the count before the object", set, [&] { return Args{new Integer(5)}; }, setCount + "1"},
        };
        // Taken once, so every case is compared with the state before the first call, and a change
        // made by one case also shows in those after it.
        const std::string before = lists();
        for (const Case& c : cases) {
            EXPECT_EQ(ScriptCallText(c.primitive, c.args()), c.answer) << c.name;
            EXPECT_EQ(lists(), before) << c.name << ": the lists are untouched";
        }
    }

    // Must stay declared before the nodes, whose initializers call scene.Add, because members are
    // initialized in declaration order.
    TestNodeScene scene;
    INode* vase = scene.Add("Vase");
    INode* table = scene.Add("Table");
    INode* lamp = scene.Add("Lamp");
    Mtl* other = nullptr;
    TestRefHolder holder;

private:
    static std::string Text(OsExcludeList* list) {
        return list ? OtMSX_ListToMSArray(list, OTMSX_NAMES)->Describe() : "none";
    }
};
