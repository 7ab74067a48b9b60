// The script primitives of the light's lists: argument checks and their errors, the two lists by
// name, and set-then-get round trips in both list modes.
#include <functional>
#include "host/testing/script.h"
#include "host/interface.h"
#include "host/scriptobj.h"
#include "host/testing/object.h"
#include "host/testing/scene.h"
#include "light_fixture.h"

namespace {

// Adds two scene nodes to the light fixture, along with helpers that wrap objects as script values
// and turn script errors into plain strings.
class LightScriptTest : public LightTest {
protected:
    void SetUp() override {
        LightTest::SetUp();
        a = scene.Add("a");
        b = scene.Add("b");
    }
    void TearDown() override {
        // The tests create script values with new and never delete them. They are collected here,
        // before the base fixture's own teardown.
        ScriptCollect();
        LightTest::TearDown();
    }
    Value* L() { return new RefTargetValue(light); }
    static Value* S(const char* s) { return new String(s); }
    static Array* Nodes(std::vector<INode*> nodes) {
        auto* array = new Array;
        for (INode* n : nodes)
            array->append(new NodeValue(n));
        return array;
    }
    // Runs a primitive; the text of the error it raised, or "" when it raised none.
    std::string Call(const char* name, std::vector<Value*> args, Value** result = nullptr) {
        // Only ScriptError becomes text; any other exception leaves the helper and fails the test.
        try {
            Value* r = CallPrimitive(name, args.data(), int(args.size()));
            // Written only on success, so callers start their result at nullptr.
            if (result) *result = r;
            return "";
        } catch (const ScriptError& e) {
            return e.Text();
        }
    }
    // Copies the nodes in list order, so a comparison checks the order as well as the content.
    std::vector<INode*> ListNodes(OsExcludeList& list) {
        std::vector<INode*> nodes;
        for (int i = 0; i < list.GetListPtr()->Count(); ++i)
            nodes.push_back((*list.GetListPtr())[i]);
        return nodes;
    }

    TestNodeScene scene;
    INode* a = nullptr;
    INode* b = nullptr;
};

TEST_F(LightScriptTest, WrongCallsRaiseTheirErrorsInOrderAndChangeNoList) {
    // Each list holds a different node, so a change to either one, or a mix-up of the two, shows
    // in the checks after each call.
    light->illumList.GetListPtr()->AddNode(a);
    light->shadowList.GetListPtr()->AddNode(b);
    auto* camera = new TestObject;
    // Has the light class id but is not an OLight, so it must be refused just like the camera.
    auto* otherLight = new TestObject(LIGHT_CLASS_ID);
    const std::string notALight = "The passed argument is not a OLight";
    const std::string badName = "list name can only be \"illum\" or \"shadow\"";
    struct Case {
        const char* what;
        const char* primitive;
        std::vector<Value*> args;
        std::string error;
    };
    // The checks run in the order count, object, name, array. Rows with two faults prove it by
    // expecting the earlier error: a lone 3 gives the count error, 3 with name 1 gives the object
    // error, and "both" with 5 gives the name error. Arguments from the keyword marker on are not
    // counted, so five values can still be "got 2".
    const Case cases[] = {
        {"get, one argument",
         "OtGetListLight",
         {L()},
         "Argument count error: OtGetListLight wanted 2, got 1"},
        {"get, three",
         "OtGetListLight",
         {L(), S("illum"), Nodes({})},
         "Argument count error: OtGetListLight wanted 2, got 3"},
        {"set, two",
         "OtSetListLight",
         {L(), S("illum")},
         "Argument count error: OtSetListLight wanted 3, got 2"},
        {"set, keyword too early",
         "OtSetListLight",
         {L(), S("illum"), &keyArgMarker, new Name("mode"), new Integer(1)},
         "Argument count error: OtSetListLight wanted 3, got 2"},
        {"a camera", "OtGetListLight", {new RefTargetValue(camera), S("illum")}, notALight},
        {"a light of another class",
         "OtGetListLight",
         {new RefTargetValue(otherLight), S("illum")},
         notALight},
        {"no object", "OtSetListLight", {new Integer(3), S("illum"), Nodes({a})}, notALight},
        {"the count before the object",
         "OtGetListLight",
         {new Integer(3)},
         "Argument count error: OtGetListLight wanted 2, got 1"},
        {"another name", "OtGetListLight", {L(), S("illumination")}, badName},
        {"a number as name", "OtSetListLight", {L(), new Integer(1), Nodes({a})}, badName},
        {"the object before the name", "OtGetListLight", {new Integer(3), new Integer(1)}, notALight},
        {"a number for the array",
         "OtSetListLight",
         {L(), S("shadow"), new Integer(5)},
         "Type error: OtSetListLight needs a Array, got 5"},
        {"the name before the array", "OtSetListLight", {L(), S("both"), new Integer(5)}, badName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Call(c.primitive, c.args), c.error);
        // Checked after every row, so a call that touches a list before raising its error is
        // caught at that row.
        EXPECT_EQ(ListNodes(light->illumList), std::vector<INode*>{a});
        EXPECT_EQ(ListNodes(light->shadowList), std::vector<INode*>{b});
    }
    // These two objects were never put in the scene, so the test deletes them itself.
    camera->DeleteMe();
    otherLight->DeleteMe();
}

TEST_F(LightScriptTest, TheListNameIsComparedWithoutRegardToCase) {
    light->illumList.GetListPtr()->AddNode(a);
    light->shadowList.GetListPtr()->AddNode(b);
    struct Case {
        Value* name;
        INode* node;
    };
    // The last row passes a Name instead of a String; both kinds are accepted as list names.
    const Case cases[] = {
        {S("illum"), a}, {S("ILLUM"), a}, {S("shadow"), b}, {S("SHADOW"), b}, {new Name("Shadow"), b}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name->Describe());
        Value* result = nullptr;
        // Has to be an ASSERT: after a failed call result is still null, and the next line
        // dereferences it.
        ASSERT_EQ(Call("OtGetListLight", {L(), c.name}, &result), "");
        // Makes the static_cast below valid.
        ASSERT_TRUE(result->is_kind_of(&Array_class));
        auto* array = static_cast<Array*>(result);
        ASSERT_EQ(array->size(), 1);
        EXPECT_EQ((*array)[0]->to_node(), c.node);
    }
}

TEST_F(LightScriptTest, ASetThenGetGivesTheListBackInBothModes) {
    struct Case {
        const char* list;
        int mode; // -1: no keyword
        OsExcludeList* target;
    };
    // Without the keyword, or with mode 0, the primitives exchange nodes; with mode 1 they
    // exchange node names. The last two rows set lists that the first two have already filled, and
    // they must still end with two nodes.
    const Case cases[] = {
        {"illum", -1, &light->illumList},
        {"shadow", 0, &light->shadowList},
        {"illum", 1, &light->illumList},
        {"shadow", 1, &light->shadowList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.mode));
        std::vector<Value*> set = {L(), S(c.list)};
        if (c.mode == 1) {
            auto* names = new Array;
            // No scene node is called "nobody", so that name is dropped without an error: three
            // names go in and two nodes are stored.
            names->append(S("b"))->append(S("a"))->append(S("nobody"));
            set.push_back(names);
        } else {
            // The reverse of the order in which the nodes were added to the scene, so the result
            // shows that the caller's order is kept.
            set.push_back(Nodes({b, a}));
        }
        std::vector<Value*> get = {L(), S(c.list)};
        if (c.mode >= 0) {
            // Both calls get the same mode. The marker goes after the positional arguments, which
            // keeps their counts at the required 3 and 2.
            for (auto* args : {&set, &get}) {
                args->push_back(&keyArgMarker);
                args->push_back(new Name("mode"));
                args->push_back(new Integer(c.mode));
            }
        }
        Value* result = nullptr;
        ASSERT_EQ(Call("OtSetListLight", set, &result), "");
        // A set returns the script's ok value, not the list.
        EXPECT_EQ(result, &ok);
        // The list stores nodes in either mode; the mode only decides what the script passes in
        // and gets back.
        EXPECT_EQ(ListNodes(*c.target), (std::vector<INode*>{b, a}));
        ASSERT_EQ(Call("OtGetListLight", get, &result), "");
        auto* array = static_cast<Array*>(result);
        ASSERT_EQ(array->size(), 2);
        if (c.mode == 1) {
            // In mode 1 the get returns strings, and the dropped name does not come back.
            EXPECT_STREQ((*array)[0]->to_string(), "b");
            EXPECT_STREQ((*array)[1]->to_string(), "a");
        } else {
            EXPECT_EQ((*array)[0]->to_node(), b);
            EXPECT_EQ((*array)[1]->to_node(), a);
        }
    }
}

TEST_F(LightScriptTest, ASetRefreshesTheListButton) {
    HWND rollout =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument is the control id, so this makes a control with id 1176
    // inside the rollout. It starts enabled, so the disabled state checked below comes from
    // UpdateUI.
    HWND swatch = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 20, 20, rollout, HMENU(INT_PTR(1176)),
                                  nullptr, nullptr);
    // Ties the list to the rollout window, which has to exist with its child by now.
    light->illumList.InitUI(rollout);
    light->illumList.UpdateUI(1);
    EXPECT_FALSE(IsWindowEnabled(swatch)); // an empty list shows no state
    ASSERT_EQ(Call("OtSetListLight", {L(), S("illum"), Nodes({a})}), "");
    // The test does not call UpdateUI after the set, so the swatch can only have been enabled by
    // the primitive itself.
    EXPECT_TRUE(IsWindowEnabled(swatch));
    // Detaches the list before the window is destroyed, so it doesn't keep a dead handle.
    // DestroyWindow then takes the child swatch with it.
    light->illumList.InitUI(nullptr);
    DestroyWindow(rollout);
}

} // namespace
