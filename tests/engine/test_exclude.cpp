// The engine's include/exclude list: its chunks inside the owner's chunk, its dialog button, its
// assignment and its conversions to and from script arrays.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "host/testing/excldlg.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/scene.h"
#include "host/testing/script.h"
#include "support/osexcludelist.h"

namespace {

// Gives each test a fresh scene and a list set up like one owned by a material's rollout. Tests
// change the list through GetListPtr and then check the saved bytes, the dialog button or the
// script values.
class ExcludeList : public ::testing::Test {
protected:
    void SetUp() override {
        // 1038 and 1057 are the control IDs of the list button and its indicator, the same ones
        // Rollout gives its child windows. The include and exclude labels double as the button's
        // text.
        list.Init(1038, 1057, 1, nullptr, CStr("Refract"), CStr("Reflection Include..."),
                  CStr("Reflection Exclude..."));
    }
    // The tests create script values with new and never delete them. Collecting after each test
    // keeps them from piling up.
    void TearDown() override { ScriptCollect(); }

    // The owner's chunk 0x5410 with the list inside, followed by the owner's next chunk.
    std::vector<uint8_t> SaveInOwner() {
        // The list writes its chunks while the owner's chunk is still open, so they nest inside
        // it. The 0x5420 chunk after it gives the load tests something to run into if Load reads
        // too far.
        ChunkWriter w;
        w.BeginChunk(0x5410);
        EXPECT_EQ(IO_OK, list.Save(&w));
        w.EndChunk();
        w.BeginChunk(0x5420);
        ULONG n;
        int v = 7;
        w.Write(&v, 4, &n);
        w.EndChunk();
        return w.Bytes();
    }

    TestNodeScene scene;
    OsExcludeList list;
};

TEST_F(ExcludeList, SavesByteExactInsideTheOwnersChunk) {
    list.GetListPtr()->AddNode(scene.Add("Teapot01"));
    list.GetListPtr()->AddNode(scene.Add("Plane"));
    std::vector<uint8_t> flags = {0x06, 0, 0, 0};
    // The flags chunk comes first, then one name chunk per node in the order they were added. The
    // last argument is true only for the owner's chunk, the one that holds other chunks.
    auto expected = Concat({ChunkBytes(0x5410,
                                       Concat({ChunkBytes(0x0010, flags, false),
                                               ChunkBytes(0x0011, TextBytes("Teapot01"), false),
                                               ChunkBytes(0x0011, TextBytes("Plane"), false)}),
                                       true),
                            ChunkBytes(0x5420, {7, 0, 0, 0}, false)});
    EXPECT_EQ(expected, SaveInOwner());
}

TEST_F(ExcludeList, LoadsInsideTheOwnersChunkAndLeavesTheNextChunkAlone) {
    INode* a = scene.Add("Teapot01");
    INode* b = scene.Add("Plane");
    // Plane goes in before Teapot01, so the order of the list differs from the order of the scene.
    list.GetListPtr()->AddNode(b);
    list.GetListPtr()->AddNode(a);
    list.GetListPtr()->SetFlag(NT_INCLUDE);
    auto bytes = SaveInOwner();

    OsExcludeList loaded;
    ChunkReader r(bytes.data(), bytes.size());
    // The owner opens its own chunk before calling Load and closes it afterwards. Load may consume
    // only the chunks inside, otherwise the next OpenChunk would not arrive at 0x5420.
    ASSERT_EQ(IO_OK, r.OpenChunk());
    ASSERT_EQ(IO_OK, loaded.Load(&r));
    r.CloseChunk();
    EXPECT_TRUE(*loaded.GetListPtr() == *list.GetListPtr());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    EXPECT_EQ(0x5420, r.CurChunkID());
}

TEST_F(ExcludeList, ANodeThatNoLongerExistsIsDroppedOnLoad) {
    INode* kept = scene.Add("Kept");
    list.GetListPtr()->AddNode(scene.Add("Renamed"));
    list.GetListPtr()->AddNode(kept);
    auto bytes = SaveInOwner();
    // The rename happens after saving. The file holds names, so the lookup for "Renamed" finds
    // nothing on load and that entry is skipped. Kept then moves up from index 1 to index 0.
    GetCOREInterface()->GetINodeByName("Renamed")->SetName("Other");
    OsExcludeList loaded;
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    ASSERT_EQ(IO_OK, loaded.Load(&r));
    ASSERT_EQ(1, loaded.GetListPtr()->Count());
    EXPECT_EQ(kept, (*loaded.GetListPtr())[0]);
}

TEST_F(ExcludeList, AssignmentCopiesTheListNotTheSetUp) {
    list.GetListPtr()->AddNode(scene.Add("N"));
    list.GetListPtr()->SetFlag(NT_INCLUDE);
    // Disabling the source first gives assignment a state to carry over: the copy must report 0
    // although it was never disabled itself.
    list.UpdateUI(0);
    OsExcludeList copy;
    copy.Init(1049, 1176, 1, &list, CStr("Reflect"), CStr("Refraction Include..."),
              CStr("Refraction Exclude..."));
    copy = list;
    EXPECT_TRUE(*copy.GetListPtr() == *list.GetListPtr());
    EXPECT_EQ(0, copy.Enabled());
    EXPECT_EQ(copy.GetListPtr(), copy.GetListVoidPtr());
}

// A dialog standing in for the owner's rollout: the list button and its indicator.
class Rollout {
public:
    Rollout() {
        window = CreateWindowA("STATIC", "rollout", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
        // For a child window the menu parameter carries the control ID, which is how the list can
        // find the button and the indicator from the rollout window alone.
        button = CreateWindowA("BUTTON", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, window, HMENU(1038),
                               nullptr, nullptr);
        indicator = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 90, 0, 20, 20, window, HMENU(1057),
                                  nullptr, nullptr);
    }
    // Destroying the parent window also destroys its two children.
    ~Rollout() { DestroyWindow(window); }
    std::string ButtonText() {
        char text[64] = "";
        GetWindowTextA(button, text, sizeof text);
        return text;
    }
    HWND window, button, indicator;
};

TEST_F(ExcludeList, UpdateUiSetsTheButtonByModeAndEnabling) {
    Rollout r;
    list.InitUI(r.window);
    struct Case {
        bool include;
        bool hasNode;
        int enable;
        const char* text;
        BOOL buttonOn, indicatorOn;
    };
    // The button follows the enable argument alone, while the indicator also needs a node in the
    // list. An empty enabled list therefore has its button on and its indicator off, and a filled
    // but disabled list has both off.
    const Case cases[] = {
        {false, false, 1, "Reflection Exclude...", TRUE, FALSE},
        {true, true, 1, "Reflection Include...", TRUE, TRUE},
        {true, true, 0, "Reflection Include...", FALSE, FALSE},
        {false, true, 1, "Reflection Exclude...", TRUE, TRUE},
    };
    INode* n = scene.Add("Box");
    for (const Case& c : cases) {
        // The list carries over from case to case, so its nodes and its mode are both set anew
        // each time.
        list.GetListPtr()->RemoveAllNodes();
        if (c.hasNode) list.GetListPtr()->AddNode(n);
        list.GetListPtr()->SetFlag(NT_INCLUDE, c.include);
        list.UpdateUI(c.enable);
        EXPECT_EQ(c.text, r.ButtonText());
        EXPECT_EQ(c.buttonOn, IsWindowEnabled(r.button));
        EXPECT_EQ(c.indicatorOn, IsWindowEnabled(r.indicator));
        EXPECT_EQ(c.enable, list.Enabled());
    }
}

// Plays the user in a modal dialog: the hook calls Run with the dialog's window, and Run performs
// the stored steps, which must end by closing the dialog.
struct DialogScript {
    std::function<void(HWND)> steps;
    std::string caption;
    static void Run(HWND dlg, void* self) {
        auto* d = static_cast<DialogScript*>(self);
        char text[64] = "";
        GetWindowTextA(dlg, text, sizeof text);
        // The caption is copied before the steps run, because they may close the dialog.
        d->caption = text;
        d->steps(dlg);
    }
    static void Click(HWND dlg, int id) {
        // Sends the dialog the message a real button click produces. SendMessage returns only
        // after it has been handled, so the steps take effect in order.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dlg, id)));
    }
};

TEST_F(ExcludeList, TheButtonOpensTheDialogThatEditsTheList) {
    Rollout r;
    list.InitUI(r.window);
    scene.Add("Box");
    INode* sphere = scene.Add("Sphere");
    DialogScript script;
    script.steps = [](HWND dlg) {
        HWND box = GetDlgItem(dlg, IDC_EXCL_SCENE);
        // Starting from -1 searches the whole list box. The index found goes in the last parameter
        // of LB_SETSEL, with TRUE before it to select the entry.
        LRESULT i = SendMessageA(box, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Sphere"));
        SendMessageA(box, LB_SETSEL, TRUE, i);
        DialogScript::Click(dlg, IDC_EXCL_ADD);
        CheckRadioButton(dlg, IDC_EXCL_INCLUDE, IDC_EXCL_EXCLUDE, IDC_EXCL_INCLUDE);
        DialogScript::Click(dlg, IDOK);
    };
    ExclusionDialogHook previous = SetExclusionDialogHook(&DialogScript::Run, &script);
    // Only BN_CLICKED may open the dialog. After a double click the caption is still empty, so the
    // script has not run.
    EXPECT_EQ(0, list.ProcessButtonMessage(BN_DOUBLECLICKED));
    EXPECT_EQ("", script.caption);
    EXPECT_EQ(1, list.ProcessButtonMessage(BN_CLICKED));
    // The old hook goes back before the test ends, since this script is a local object that a
    // later dialog must not reach.
    SetExclusionDialogHook(previous, nullptr);
    // The caption was read when the dialog opened, while the list still excluded, so it shows the
    // exclude label even though the script then switched the mode.
    EXPECT_EQ("Reflection Exclude...", script.caption);
    ASSERT_EQ(1, list.GetListPtr()->Count());
    EXPECT_EQ(sphere, (*list.GetListPtr())[0]);
    EXPECT_TRUE(list.GetListPtr()->TestFlag(NT_INCLUDE));
    // The button follows the list's new mode.
    EXPECT_EQ("Reflection Include...", r.ButtonText());
}

TEST_F(ExcludeList, ACancelledDialogChangesNothing) {
    list.GetListPtr()->AddNode(scene.Add("Box"));
    DialogScript script;
    // Clear empties what the dialog shows and Cancel then drops that edit. The list must still
    // hold Box, so changes may reach it only through OK.
    script.steps = [](HWND dlg) {
        DialogScript::Click(dlg, IDC_EXCL_CLEAR);
        DialogScript::Click(dlg, IDCANCEL);
    };
    ExclusionDialogHook previous = SetExclusionDialogHook(&DialogScript::Run, &script);
    EXPECT_EQ(0, list.ProcessButtonMessage(BN_CLICKED));
    SetExclusionDialogHook(previous, nullptr);
    EXPECT_EQ(1, list.GetListPtr()->Count());
}

TEST_F(ExcludeList, ScriptArraysInBothModes) {
    INode* a = scene.Add("Alpha");
    INode* b = scene.Add("Beta");
    list.GetListPtr()->AddNode(a);
    list.GetListPtr()->AddNode(b);
    Value* nodes = OtMSX_ListToMSArray(&list, OTMSX_NODES);
    EXPECT_EQ("#($Alpha, $Beta)", nodes->Describe());
    Value* names = OtMSX_ListToMSArray(&list, OTMSX_NAMES);
    EXPECT_EQ("#(\"Alpha\", \"Beta\")", names->Describe());

    // In node mode only the node is taken; the string and the integer are skipped. A count of 1
    // also shows that the earlier contents were replaced and not extended.
    auto* from = (new Array)->append(new NodeValue(b))->append(new String("Alpha"))->append(new Integer(3));
    OtMSX_MSArrayToList(&list, from, OTMSX_NODES);
    ASSERT_EQ(1, list.GetListPtr()->Count());
    EXPECT_EQ(b, (*list.GetListPtr())[0]);
    auto* byName =
        (new Array)->append(new String("Alpha"))->append(new Name("Nobody"))->append(new NodeValue(b));
    // In name mode "Alpha" resolves to its node, "Nobody" matches nothing and is skipped, and a
    // node value is still accepted, which leaves two entries in array order.
    OtMSX_MSArrayToList(&list, byName, OTMSX_NAMES);
    ASSERT_EQ(2, list.GetListPtr()->Count());
    EXPECT_EQ(a, (*list.GetListPtr())[0]);
    EXPECT_EQ(b, (*list.GetListPtr())[1]);
}

TEST_F(ExcludeList, ModeComesFromTheKeywordArgument) {
    struct Case {
        std::vector<Value*> args;
        int def;
        OTMSX_LIST_MODE mode;
    };
    // Arguments after the marker are name and value pairs. Without a marker the default decides: 0
    // gives nodes and 1 gives names. The mode may be a number or a name in either case, so NODES
    // overrides a default of 1. The value 7 and the unknown keyword both end in node mode, with a
    // default of 0.
    const Case cases[] = {
        {{new Integer(1), new String("reflection")}, 0, OTMSX_NODES},
        {{new Integer(1), new String("reflection")}, 1, OTMSX_NAMES},
        {{new Integer(1), &keyArgMarker, new Name("mode"), new Integer(1)}, 0, OTMSX_NAMES},
        {{new Integer(1), &keyArgMarker, new Name("mode"), new Name("names")}, 0, OTMSX_NAMES},
        {{new Integer(1), &keyArgMarker, new Name("mode"), new Name("NODES")}, 1, OTMSX_NODES},
        {{new Integer(1), &keyArgMarker, new Name("mode"), new Integer(7)}, 0, OTMSX_NODES},
        {{new Integer(1), &keyArgMarker, new Name("other"), new Integer(1)}, 0, OTMSX_NODES},
    };
    for (const Case& c : cases) {
        // The cases are const, but the function takes a pointer to modifiable elements, so each
        // call works on a copy.
        auto args = c.args;
        EXPECT_EQ(c.mode, OtMSX_GetModeByArg(args.data(), int(args.size()), c.def));
    }
}

// Anything that is not a node value gives null, including undefined and a null pointer, so callers
// can pass an argument on without checking its type first.
TEST_F(ExcludeList, ArgumentObjects) {
    INode* n = scene.Add("Obj");
    EXPECT_EQ(n, OtMSX_GetArgObject(new NodeValue(n)));
    EXPECT_EQ(nullptr, OtMSX_GetArgObject(new Integer(4)));
    EXPECT_EQ(nullptr, OtMSX_GetArgObject(&undefined));
    EXPECT_EQ(nullptr, OtMSX_GetArgObject(nullptr));
}

} // namespace
