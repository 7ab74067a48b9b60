// Saving and loading object graphs as scene data.
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include "host/control.h"
#include "host/hold.h"
#include "host/interface.h"
#include "host/node.h"
#include "host/scene.h"
#include "host/testing/animate.h"
#include "host/testing/hold.h"
#include "host/testing/scene.h"

namespace {

// UnknownClassIsRefusedWithItsId spells out this id's first part and the super class in its
// expected text, so a change here has to be made there too.
constexpr Class_ID kThingID(0x5ce7e, 0x1);
constexpr SClass_ID kThingSuper = 0xC10;
// Thing::Save writes its value under this id, and Load skips chunks with another one.
constexpr USHORT kValueChunk = 0x10;
constexpr int kUpgrades = 99; // a Thing of this value replaces its first reference after loading

// Counts Things through their constructor and destructor. It is not reset between tests, so an
// object left alive also fails the tests that follow.
int g_live = 0;
int g_callbacksRan = 0, g_callbacksDeleted = 0;

// What a Thing's Load does besides reading its value.
enum class Habit {
    kPlain,
    kMakesANode,         // makes a scene node
    kClosesTooMuch,      // tries to close chunks beyond its own data
    kEditsInItsCallback, // its post-load callback sets a key-able value and puts an undo record
    kOldInItsLoad,       // marks the load obsolete while it reads
    kOldInItsCallback,   // marks the load obsolete from its post-load callback
    kRunsOutOfMemory,    // an allocation of its Load fails
};
// The loader creates Things through their descriptor, which leaves no way to pass them a setting,
// so Load and its callback read this global. TearDown puts it back to kPlain.
Habit g_habit = Habit::kPlain;
bool g_animatingInCallback = false;

// An undo record that does nothing. Putting one is enough to show, through the undo count, whether
// the hold took it.
class NoteRestore : public RestoreObj {
public:
    void Restore(int) override {}
    void Redo() override {}
};

// A scene object with a value, two references, and a post-load check of its first reference.
class Thing : public ReferenceTarget {
public:
    Thing() { ++g_live; }
    ~Thing() override { --g_live; }
    Class_ID ClassID() override { return kThingID; }
    SClass_ID SuperClassID() override { return kThingSuper; }
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override { return refs[i]; }
    // Stores the bare pointer, with no check of i, which must be 0 or 1. Links and dependents are
    // the business of ReplaceReference, which tests call instead.
    void SetReference(int i, RefTargetHandle t) override { refs[i] = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    // Writes the value alone. The references are not written here; they come back through the
    // scene's own records.
    IOResult Save(ISave* s) override {
        s->BeginChunk(kValueChunk);
        ULONG n;
        IOResult r = s->Write(&value, sizeof value, &n);
        s->EndChunk();
        return r;
    }
    // The habits act before the first chunk is opened, except the allocation failure, which needs
    // the value. The loop skips unknown chunks and ends when OpenChunk no longer gives IO_OK; just
    // IO_ERROR counts as failure, as running out of chunks is the normal end.
    IOResult Load(ILoad* l) override {
        if (g_habit == Habit::kMakesANode) CreateSceneNode("made by a load");
        if (g_habit == Habit::kOldInItsLoad) l->SetObsolete();
        if (g_habit == Habit::kClosesTooMuch)
            while (l->CloseChunk() == IO_OK) {
            }
        IOResult r;
        while ((r = l->OpenChunk()) == IO_OK) {
            if (l->CurChunkID() == kValueChunk) {
                ULONG n;
                if (l->Read(&value, sizeof value, &n) != IO_OK) return IO_ERROR;
            }
            l->CloseChunk();
        }
        if (r == IO_ERROR) return IO_ERROR;
        // In the diamond the value 3 belongs to b alone, so one object's Load fails while the
        // others' do not.
        if (g_habit == Habit::kRunsOutOfMemory && value == 3) throw std::bad_alloc();
        // Comes last, so an object whose Load fails registers no callback.
        l->RegisterPostLoadCallback(new SeeFirstRef(this));
        return IO_OK;
    }

    int value = 0;
    RefTargetHandle refs[2] = {nullptr, nullptr};
    // -1 means that the callback did not run, 0 that it ran and found no first reference or one of
    // value 0.
    int firstRefValueAfterLoad = -1;

private:
    struct SeeFirstRef : PostLoadCallback {
        explicit SeeFirstRef(Thing* t) : thing(t) {}
        // Counts both ways out: proc deleting itself after a good load, and the loader deleting a
        // callback that it did not run.
        ~SeeFirstRef() override { ++g_callbacksDeleted; }
        void proc(ILoad* iload) override {
            ++g_callbacksRan;
            if (g_habit == Habit::kOldInItsCallback) iload->SetObsolete();
            auto* first = static_cast<Thing*>(thing->refs[0]);
            thing->firstRefValueAfterLoad = first ? first->value : 0;
            if (g_habit == Habit::kEditsInItsCallback) {
                // Holds what the latest callback saw. It stays false if none ran, so a test has to
                // check g_callbacksRan beside it.
                g_animatingInCallback = Animating() != FALSE;
                theHold.Put(new NoteRestore);
            }
            // What an upgrade does: the loaded reference gives way to a new object.
            if (thing->value == kUpgrades) {
                auto* t = new Thing;
                // A first reference of 5 is replaced by a Thing of 105. ReplaceReference then
                // deletes the old one if this was its last dependent.
                t->value = thing->firstRefValueAfterLoad + 100;
                thing->ReplaceReference(0, t);
            }
            // Must stay the final statement, as no member may be touched after it.
            delete this;
        }
        Thing* thing;
    };
};

class ThingDesc : public ClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new Thing; }
    const char* ClassName() override { return "Thing"; }
    SClass_ID SuperClassID() override { return kThingSuper; }
    Class_ID ClassID() override { return kThingID; }
    const char* Category() override { return "Test"; }
};

ThingDesc g_thingDesc;

class Scene : public ::testing::Test {
protected:
    // Registers the descriptor once for the whole suite; the directory is given its address, so it
    // has static storage.
    static void SetUpTestSuite() { GetCOREInterface()->GetDllDir().ClassDir().AddClass(&g_thingDesc); }
    void SetUp() override { g_callbacksRan = g_callbacksDeleted = 0; }
    void TearDown() override {
        g_habit = Habit::kPlain;
        EXPECT_EQ(0, g_live) << "objects left alive";
    }

    static Thing* Make(int value) {
        auto* t = new Thing;
        t->value = value;
        return t;
    }
    // root(1) -> a(2), b(3); a -> shared(4); b -> shared
    static Thing* Diamond() {
        Thing* root = Make(1);
        Thing* a = Make(2);
        Thing* b = Make(3);
        Thing* shared = Make(4);
        root->ReplaceReference(0, a);
        root->ReplaceReference(1, b);
        // The shared object sits in slot 0 of a and slot 1 of b, so a load that mixed up the slots
        // would show. Deleting the root takes the other three along.
        a->ReplaceReference(0, shared);
        b->ReplaceReference(1, shared);
        return root;
    }
    // Leaves the root alive and with the caller. EXPECT is used because ASSERT cannot return from
    // a function with a result.
    static std::vector<uint8_t> Saved(Thing* root) {
        ChunkWriter w;
        EXPECT_EQ(IO_OK, SaveScene(&w, {root}));
        return w.Bytes();
    }
    // The diamond's scene, the objects deleted again.
    static std::vector<uint8_t> SavedDiamond() {
        Thing* root = Diamond();
        std::vector<uint8_t> bytes = Saved(root);
        root->DeleteMe();
        return bytes;
    }
    // The diamond's scene with its root record naming an object it does not hold: every object
    // loads before the scene fails.
    static std::vector<uint8_t> FailingLate() {
        std::vector<uint8_t> bytes = SavedDiamond();
        // The scene ends with the root's object number, and the fourth byte from the end is its
        // lowest. With four objects in the scene, 9 names none of them.
        bytes[bytes.size() - 4] = 9;
        return bytes;
    }
    static IOResult Load(const std::vector<uint8_t>& bytes, std::vector<ReferenceTarget*>& roots) {
        ChunkReader r(bytes.data(), bytes.size());
        return LoadScene(r, roots);
    }
};

TEST_F(Scene, RoundTripKeepsValuesAndSharedReferences) {
    Thing* root = Diamond();
    std::vector<uint8_t> bytes = Saved(root);
    root->DeleteMe();

    ChunkReader r(bytes.data(), bytes.size());
    std::vector<ReferenceTarget*> roots;
    ASSERT_EQ(IO_OK, LoadScene(r, roots));
    ASSERT_EQ(1u, roots.size());
    auto* loaded = static_cast<Thing*>(roots[0]);
    auto* a = static_cast<Thing*>(loaded->refs[0]);
    auto* b = static_cast<Thing*>(loaded->refs[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(1, loaded->value);
    EXPECT_EQ(2, a->value);
    EXPECT_EQ(3, b->value);
    ASSERT_NE(nullptr, a->refs[0]);
    // Equal pointers show that the shared object was loaded once; two objects of value 4 would
    // pass a check of the values alone.
    EXPECT_EQ(a->refs[0], b->refs[1]);
    EXPECT_EQ(4, static_cast<Thing*>(a->refs[0])->value);
    EXPECT_EQ(2, static_cast<ReferenceTarget*>(a->refs[0])->NumDependents());
    // Post-load callbacks run once the references are in place.
    EXPECT_EQ(2, loaded->firstRefValueAfterLoad);
    EXPECT_EQ(4, a->firstRefValueAfterLoad);
    loaded->DeleteMe();
}

TEST_F(Scene, ACallbackMayReplaceALoadedObject) {
    Thing* root = Make(kUpgrades);
    root->ReplaceReference(0, Make(5));
    root->ReplaceReference(1, Make(6));
    std::vector<uint8_t> bytes = Saved(root);
    root->DeleteMe();

    ChunkReader r(bytes.data(), bytes.size());
    std::vector<ReferenceTarget*> roots;
    ASSERT_EQ(IO_OK, LoadScene(r, roots));
    ASSERT_EQ(1u, roots.size());
    auto* loaded = static_cast<Thing*>(roots[0]);
    EXPECT_EQ(105, static_cast<Thing*>(loaded->refs[0])->value);
    EXPECT_EQ(6, static_cast<Thing*>(loaded->refs[1])->value);
    // The root, the new object of 105 and the one of 6. The loaded object of 5 lost its last
    // dependent in the callback.
    EXPECT_EQ(3, g_live); // the replaced object went
    loaded->DeleteMe();
}

TEST_F(Scene, EveryTruncationFailsAndLeavesNothingBehind) {
    Thing* root = Diamond();
    std::vector<uint8_t> bytes = Saved(root);
    root->DeleteMe();
    // Runs from no bytes to one short of all, since the full length would load. The live count is
    // asserted in each round, so a leftover is reported with the length that caused it.
    for (size_t keep = 0; keep < bytes.size(); ++keep) {
        ChunkReader r(bytes.data(), keep);
        std::vector<ReferenceTarget*> roots;
        EXPECT_EQ(IO_ERROR, LoadScene(r, roots)) << "kept " << keep << " bytes";
        EXPECT_TRUE(roots.empty());
        ASSERT_EQ(0, g_live) << "kept " << keep << " bytes";
    }
}

TEST_F(Scene, UnknownClassIsRefusedWithItsId) {
    Thing* root = Make(9);
    std::vector<uint8_t> bytes = Saved(root);
    root->DeleteMe();
    // The class record follows the scene, version and object headers: 6 + 10 + 6 + 6 bytes, then
    // the super class; change part B of the class id.
    bytes[28 + 8] = 0x77;
    ChunkReader r(bytes.data(), bytes.size());
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    EXPECT_EQ(IO_ERROR, LoadScene(r, roots, &error));
    EXPECT_STREQ("unknown class (0x0005ce7e, 0x00000077) of super class 0xc10", error);
}

TEST_F(Scene, FilesRoundTripAndAnEmptyFileIsAnError) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // GetTempPathA returns a path ending in a backslash, so the name can follow directly.
    std::string path = std::string(dir) + "scene-test.scn";
    Thing* root = Make(5);
    ASSERT_EQ(IO_OK, SaveSceneFile(path.c_str(), {root}));
    root->DeleteMe();
    std::vector<ReferenceTarget*> roots;
    ASSERT_EQ(IO_OK, LoadSceneFile(path.c_str(), roots));
    ASSERT_EQ(1u, roots.size());
    EXPECT_EQ(5, static_cast<Thing*>(roots[0])->value);
    roots[0]->DeleteMe();

    // Opening for writing empties the file saved above. Once it is deleted, the last load covers a
    // missing file.
    FILE* f = fopen(path.c_str(), "wb");
    fclose(f);
    EXPECT_EQ(IO_ERROR, LoadSceneFile(path.c_str(), roots));
    DeleteFileA(path.c_str());
    EXPECT_EQ(IO_ERROR, LoadSceneFile(path.c_str(), roots));
}

TEST_F(Scene, AFailedLoadRunsNoCallbackAndDeletesThemAll) {
    std::vector<ReferenceTarget*> roots;
    EXPECT_EQ(IO_ERROR, Load(FailingLate(), roots));
    EXPECT_EQ(0, g_callbacksRan);
    // One for each object of the diamond, which shows that all four got through Load before the
    // scene failed.
    EXPECT_EQ(4, g_callbacksDeleted);
}

TEST_F(Scene, ALoadThatRunsOutOfMemoryFailsAndLeavesNothing) {
    std::vector<uint8_t> bytes = SavedDiamond();
    g_habit = Habit::kRunsOutOfMemory;
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    ChunkReader r(bytes.data(), bytes.size());
    // Calls LoadScene itself rather than the helper, to get at the error text. TearDown checks
    // that the objects loaded before the failure are gone.
    EXPECT_EQ(IO_ERROR, LoadScene(r, roots, &error));
    EXPECT_STREQ("out of memory", error);
    EXPECT_TRUE(roots.empty());
    EXPECT_EQ(0, g_callbacksRan);
}

TEST_F(Scene, NodesThatAFailedLoadMadeGo) {
    g_habit = Habit::kMakesANode;
    std::vector<ReferenceTarget*> roots;
    EXPECT_EQ(IO_ERROR, Load(FailingLate(), roots));
    // The Load of each Thing created a node of this name, and a failed load has to take these back
    // as well as its objects.
    EXPECT_EQ(nullptr, GetCOREInterface()->GetINodeByName("made by a load"));
}

// Loads inside an open undo step with animation on. The callbacks must see animation off and their
// records must not be held, yet both states must be back when the load returns.
TEST_F(Scene, ALoadIsNoEditEvenInsideAnOpenStep) {
    std::vector<uint8_t> bytes = SavedDiamond();
    g_habit = Habit::kEditsInItsCallback;
    int steps = UndoStack::UndoCount();
    theHold.Begin();
    AnimateOn();
    std::vector<ReferenceTarget*> roots;
    ASSERT_EQ(IO_OK, Load(bytes, roots));
    EXPECT_TRUE(Animating());
    AnimateOff();
    EXPECT_EQ(4, g_callbacksRan);
    EXPECT_FALSE(g_animatingInCallback);
    EXPECT_TRUE(theHold.Holding());
    theHold.Accept("around a load");
    // Each of the four callbacks put a record. Had the open step kept one, Accept would have added
    // an undo step; an empty step adds none.
    EXPECT_EQ(steps, UndoStack::UndoCount()); // nothing of the load was held
    roots[0]->DeleteMe();
}

TEST_F(Scene, DataOfAnOlderFormMarksTheLoadObsolete) {
    std::vector<uint8_t> bytes = SavedDiamond();
    // kPlain is the counter-check that a load does not count as obsolete by itself. The reader is
    // kept here because it holds the flag.
    for (Habit habit : {Habit::kPlain, Habit::kOldInItsLoad, Habit::kOldInItsCallback}) {
        g_habit = habit;
        ChunkReader r(bytes.data(), bytes.size());
        std::vector<ReferenceTarget*> roots;
        ASSERT_EQ(IO_OK, LoadScene(r, roots));
        EXPECT_EQ(habit != Habit::kPlain, r.IsObsolete()) << int(habit);
        roots[0]->DeleteMe();
    }
}

TEST_F(Scene, AnObjectCannotReadPastItsOwnData) {
    std::vector<uint8_t> bytes = SavedDiamond();
    g_habit = Habit::kClosesTooMuch;
    std::vector<ReferenceTarget*> roots;
    ASSERT_EQ(IO_OK, Load(bytes, roots));
    auto* loaded = static_cast<Thing*>(roots[0]);
    ASSERT_TRUE(loaded->refs[0] && loaded->refs[1]);
    // The right values show that the surplus closes were refused: each Thing still found its own
    // chunk afterwards.
    EXPECT_EQ(1, loaded->value);
    EXPECT_EQ(3, static_cast<Thing*>(loaded->refs[1])->value);
    loaded->DeleteMe();
}

TEST_F(Scene, ARootIsSavedOnce) {
    Thing* root = Diamond();
    ChunkWriter w;
    // The same root twice is an error, while null entries may repeat. The failed save leaves root
    // usable for the next one.
    EXPECT_EQ(IO_ERROR, SaveScene(&w, {root, root}));
    EXPECT_EQ(IO_OK, SaveScene(&w, {root, nullptr, nullptr}));
    root->DeleteMe();
}

} // namespace
