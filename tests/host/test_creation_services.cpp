// What the host offers interactive tools: node creation as part of an undo step, the stack of
// command modes, the macro recorder's create bracket, pick modes, the prompt stack, node
// selection and the conversion of a node's state into a triangle mesh.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/cmdmode.h"
#include "host/hold.h"
#include "host/interface.h"
#include "host/node.h"
#include "host/testing/boxobject.h"
#include "host/testing/hold.h"
#include "host/testing/macrorec.h"
#include "host/testing/object.h"
#include "host/testing/pick.h"
#include "host/testing/scene.h"
#include "host/testing/viewport.h"

namespace {

// Exercises the host's services for interactive tools through the one core interface that Core()
// fetches. The helper classes play the tool's side: the fixture makes nodes, the modes log their
// switches or catch a pick, and the tests compare what these saw with the host's own state. Undo
// history, mode stack, macro output and prompts live in the host, outside the test objects, so the
// tests that touch them clear or unwind them before they end.
Interface* Core() { return GetCOREInterface(); }

class NodeCreationUndo : public ::testing::Test {
protected:
    // The history goes first, so that no undo record is left referring to a node deleted below.
    // Nodes are looked up by handle because a test may already have deleted, cancelled or undone
    // them; the lookup then gives null and the node is skipped.
    void TearDown() override {
        UndoStack::Clear();
        for (ULONG h : handles)
            if (INode* n = Core()->GetINodeByHandle(h)) n->DeleteMe();
    }
    INode* Make() {
        INode* n = Core()->CreateObjectNode(new TestObject);
        handles.push_back(n->GetHandle());
        return n;
    }
    std::vector<ULONG> handles;
};

TEST_F(NodeCreationUndo, AnUndoneCreationLeavesTheSceneAndARedoBringsItBack) {
    theHold.Begin();
    INode* n = Make();
    Object* object = n->GetObjectRef();
    theHold.Accept("Create");
    ASSERT_TRUE(UndoStack::Undo());
    // Calling through n here relies on the undo taking the node out of the scene without freeing
    // it. The redo below must bring back this same pointer with its parent and object.
    EXPECT_EQ(Core()->GetINodeByHandle(n->GetHandle()), nullptr);
    int inTree = 0;
    for (int i = 0; i < Core()->GetRootNode()->NumberOfChildren(); ++i)
        inTree += Core()->GetRootNode()->GetChildNode(i) == n ? 1 : 0;
    EXPECT_EQ(inTree, 0);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(Core()->GetINodeByHandle(n->GetHandle()), n);
    EXPECT_EQ(n->GetParentNode(), Core()->GetRootNode());
    EXPECT_EQ(n->GetObjectRef(), object);
}

TEST_F(NodeCreationUndo, ACancelledHoldDeletesWhatItMadeAndNodesMadeOutsideAHoldStay) {
    theHold.Begin();
    ULONG made = Make()->GetHandle();
    theHold.Cancel();
    EXPECT_EQ(Core()->GetINodeByHandle(made), nullptr);
    INode* kept = Make();
    // The count is 0 for two reasons: the cancelled hold left no step, and creating a node outside
    // a hold records none.
    EXPECT_EQ(UndoStack::UndoCount(), 0);
    EXPECT_EQ(Core()->GetINodeByHandle(kept->GetHandle()), kept);
    // A node deleted after its creation was held is left alone by the undo.
    theHold.Begin();
    INode* gone = Make();
    theHold.Accept("Create");
    gone->DeleteMe();
    // The step stays on the stack although its node is gone, so undo and redo still report
    // success. The pointer gone must not be used after DeleteMe.
    EXPECT_TRUE(UndoStack::Undo());
    EXPECT_TRUE(UndoStack::Redo());
}

struct LoggedMode : public CommandMode, public MouseCallBack {
    // Both modes append to the one string they refer to, which keeps the order of their switches.
    // The string must outlive them.
    LoggedMode(std::string n, std::string& log) : name(std::move(n)), log(log) {}
    int Class() override { return CREATE_COMMAND; }
    int ID() override { return CID_USER; }
    MouseCallBack* MouseProc(int* numPoints) override {
        *numPoints = 2;
        return this;
    }
    void EnterMode() override { log += "+" + name; }
    void ExitMode() override { log += "-" + name; }
    int proc(ViewExp*, int, int, int, IPoint2) override { return TRUE; }
    std::string name;
    std::string& log;
};

// Pushing a gives +a, pushing b gives -a+b, and deleting the covered a logs nothing. Pushing a
// again gives -b+a, popping it -a+b, and deleting the running b -b. Had the quiet deletion left a
// on the stack, it would be entered again at the end.
TEST(CommandModes, TheTopModeRunsAndPushingOrPoppingSwitchesModes) {
    std::string log;
    LoggedMode a("a", log), b("b", log);
    Core()->PushCommandMode(&a);
    Core()->PushCommandMode(&b);
    EXPECT_EQ(Core()->GetCommandMode(), &b);
    Core()->DeleteMode(&a); // not running: taken out quietly
    Core()->PushCommandMode(&a);
    Core()->PopCommandMode();
    Core()->DeleteMode(&b);
    EXPECT_EQ(Core()->GetCommandMode(), nullptr);
    EXPECT_EQ(log, "+a-a+b-b+a-a+b-b");
}

class NamedDesc : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Thing"; }
    SClass_ID SuperClassID() override { return 0x20; }
    Class_ID ClassID() override { return Class_ID(0x7e570040, 0); }
    const char* Category() override { return ""; }
};

TEST(MacroCreateBracket, RecordsOneLineForTheCreationAndNothingOnCancel) {
    ClearEmittedMacroLines();
    MacroRecorder* rec = Core()->GetMacroRecorder();
    NamedDesc desc;
    TestNodeScene scene;
    INode* node = scene.Add("Thing01");
    rec->BeginCreate(&desc);
    // This line falls inside the bracket and does not appear in the output. The one line expected
    // for the creation holds the class name and the node's name.
    RecordMacroLine("$.fov = 45");
    rec->EndCreate(node);
    rec->BeginCreate(&desc);
    rec->Cancel();
    // Recorded after the cancel to show that a cancelled bracket also ends, and that later lines
    // come through again.
    RecordMacroLine("after");
    EXPECT_EQ(EmittedMacroLines(), (std::vector<std::string>{"Thing name:\"Thing01\"", "after"}));
    ClearEmittedMacroLines();
}

struct RefusingMode : public PickModeCallback, public PickNodeCallback {
    // The hit is copied during the call because the view no longer has it once the pick is over.
    // Returning TRUE accepts the pick, after which the test finds no active mode.
    BOOL Pick(IObjParam*, ViewExp* vpt) override {
        picked = vpt->GetClosestHit();
        return TRUE;
    }
    void EnterMode(IObjParam*) override { ++entered; }
    void ExitMode(IObjParam*) override { ++exited; }
    PickNodeCallback* GetFilter() override { return this; }
    // While refused is null, every real node passes.
    BOOL Filter(INode* node) override { return node != refused; }
    INode* refused = nullptr;
    INode* picked = nullptr;
    int entered = 0, exited = 0;
};

TEST(PickModes, AcceptedNodesArePickedAsTheViewsClosestHit) {
    TestNodeScene scene;
    TestViewport view;
    RefusingMode mode;
    mode.refused = scene.Add("no");
    INode* yes = scene.Add("yes");
    EXPECT_FALSE(PickNodeInView(&view, yes)); // no mode yet
    Core()->SetPickMode(&mode);
    EXPECT_EQ(mode.entered, 1);
    // A refused node does not reach Pick and does not end the mode, so the next attempt can still
    // succeed.
    EXPECT_FALSE(PickNodeInView(&view, mode.refused));
    EXPECT_EQ(mode.picked, nullptr);
    EXPECT_TRUE(PickNodeInView(&view, yes));
    EXPECT_EQ(mode.picked, yes);
    EXPECT_EQ(view.GetClosestHit(), nullptr);
    EXPECT_EQ(ActivePickMode(), nullptr);
    EXPECT_EQ(mode.exited, 1);
    // The accepted pick has already ended the mode, so clearing again must not call ExitMode a
    // second time.
    Core()->ClearPickMode();
    EXPECT_EQ(mode.exited, 1);
}

TEST(Prompts, APushedPromptShowsUntilItIsPopped) {
    ClearPrompts();
    Core()->ReplacePrompt("first");
    Core()->PushPrompt("second");
    EXPECT_EQ(CurrentPrompt(), "second");
    Core()->PopPrompt();
    EXPECT_EQ(CurrentPrompt(), "first");
    Core()->PopPrompt(); // nothing pushed: nothing changes
    EXPECT_EQ(CurrentPrompt(), "first");
    ClearPrompts();
}

TEST(Selection, SelectingANodeClearsTheOthersUnlessAsked) {
    TestNodeScene scene;
    INode* a = scene.Add("a");
    INode* b = scene.Add("b");
    Core()->SelectNode(a);
    // The 0 keeps the selection made before; without that argument, as below, the other nodes are
    // deselected. A null node just clears the selection.
    Core()->SelectNode(b, 0);
    EXPECT_TRUE(a->Selected() && b->Selected());
    Core()->SelectNode(b);
    EXPECT_FALSE(a->Selected());
    EXPECT_TRUE(b->Selected());
    Core()->SelectNode(nullptr);
    EXPECT_FALSE(b->Selected());
}

TEST(WorldState, NodesTurnIntoTriangleMeshesThroughTheirObjects) {
    TestNodeScene scene;
    INode* empty = scene.Add("empty");
    EXPECT_EQ(empty->EvalWorldState(0).obj, nullptr);
    INode* box = scene.Add("box");
    auto* object = new TestBoxObject(2.0f, 4.0f, 6.0f);
    box->SetObjectRef(object);
    ObjectState os = box->EvalWorldState(0);
    // The state holds the node's own object and not a copy, so a caller must not delete it.
    ASSERT_EQ(os.obj, object);
    ASSERT_TRUE(os.obj->CanConvertToType(triObjectClassID));
    auto* tri = static_cast<TriObject*>(os.obj->ConvertToType(0, triObjectClassID));
    ASSERT_NE(tri, nullptr);
    tri->GetMesh().buildBoundingBox();
    EXPECT_EQ(tri->GetMesh().getBoundingBox().Width(), Point3(2.0f, 4.0f, 6.0f));
    // Converting to the type an object already has gives back the same pointer. Code that deletes
    // a conversion result must first check that it differs from the source.
    EXPECT_EQ(tri->ConvertToType(0, triObjectClassID), tri);
    EXPECT_FALSE(TestObject().CanConvertToType(triObjectClassID));
    tri->DeleteMe();
}

} // namespace
