// Scenes of every shape of bad input the loader has met: each loads to its clear answer and
// leaves the host as it found it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include "host/testing/debug.h"
#include "host/testing/leaks.h"
#include "pb_fixture.h"
#include "rich_scene.h"
#include "scene_bytes.h"

namespace {

using namespace scenebytes;

// A class whose older layout kept two references that now share one slot.
constexpr SClass_ID kFoldingSuper = 0x7702;
constexpr Class_ID kFoldingClass(0x11110007, 0x22220008);

class FoldingLink : public ReferenceTarget {
public:
    Class_ID ClassID() override { return kFoldingClass; }
    SClass_ID SuperClassID() override { return kFoldingSuper; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return ref; }
    void SetReference(int, RefTargetHandle t) override { ref = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    int RemapRefOnLoad(int) override { return 0; }
    RefTargetHandle ref = nullptr;
};

class FoldingDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new FoldingLink; }
    const char* ClassName() override { return "Folding Link"; }
    SClass_ID SuperClassID() override { return kFoldingSuper; }
    Class_ID ClassID() override { return kFoldingClass; }
    const char* Category() override { return ""; }
} foldingDesc;

// A second owner class with a block of its own.
constexpr Class_ID kOtherOwnerClass(0x11110009, 0x2222000a);
TestOwnerDesc otherOwnerDesc("Other Owner", kOtherOwnerClass);
// clang-format off
ParamBlockDesc2 otherBlock(
    0, "other", 0, &otherOwnerDesc, P_AUTO_CONSTRUCT, TestOwner::kBlockRef,
    0, "value", TYPE_FLOAT, 0, 0, p_default, 1.0f, p_end,
    p_end);
// clang-format on

std::string DataPath(const char* name) { return std::string(OSTREL_HOST_DATA) + name; }

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back(uint8_t(c));
        fclose(f);
    }
    return bytes;
}

// Registers the classes the scenes name while it lives.
class CorpusClasses {
public:
    CorpusClasses() {
        ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
        dir.AddClass(&foldingDesc, kDll);
        dir.AddClass(&otherOwnerDesc, kDll);
    }
    ~CorpusClasses() { GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kDll); }

private:
    static constexpr int kDll = 2000;
    RegisteredClasses classes_;
};

// Deletes the roots of a load that answered IO_OK; answers how many objects they held.
int DeleteRoots(std::vector<ReferenceTarget*>& roots, int objectsBefore) {
    int held = LiveAnimatables() - objectsBefore;
    for (ReferenceTarget* r : roots)
        if (r) r->DeleteMe();
    roots.clear();
    return held;
}

struct Shape {
    const char* what;
    const char* file;             // in tests/host/data
    std::function<Bytes()> build; // for scenes too large to keep as files
    IOResult result;
    const char* where; // what the debug output names, for a scene that does not load
    int objects;       // objects that a scene that loads holds
};

constexpr int kChain = 30000;
constexpr int kWide = 200000;

// Test owners, each referring to the next one through its second reference (from the first
// down), or to the one before it (from the last up); closed, the last refers to the first.
Bytes Chain(bool down, bool closed) {
    std::vector<Bytes> objects;
    for (int i = 0; i < kChain; ++i) {
        int32_t next = down ? i + 1 : i - 1;
        if (next < 0 || next >= kChain) next = closed ? (down ? 0 : kChain - 1) : -1;
        objects.push_back(scenebytes::Object(kOwnerSuper, kOwnerClass, {}, {-1, next}));
    }
    return Scene(objects, {down ? 0 : kChain - 1});
}

// A test owner whose block has a table of kWide references, each to object `target` (-1: none).
Bytes WideBlock(bool toOneThing) {
    std::vector<std::pair<ParamID, int32_t>> entries;
    for (int e = 0; e < kWide; ++e)
        entries.push_back({mp_refs, e});
    std::vector<int32_t> targets(size_t(kWide), toOneThing ? 2 : -1);
    std::vector<Bytes> objects = {
        scenebytes::Object(kOwnerSuper, kOwnerClass, {}, {1, -1}),
        scenebytes::Object(PARAMETER_BLOCK2_CLASS_ID, PARAMBLOCK2_CLASS_ID,
                           {BlockHeader(0, kOwnerSuper, kOwnerClass), BlockName("main"),
                            BlockParam(mp_refs, TYPE_REFTARG_TAB, kWide, Bytes(size_t(kWide), 0)),
                            BlockRefs(entries)},
                           targets),
    };
    if (toOneThing)
        objects.push_back(
            scenebytes::Object(kThingSuper, kThingClass, {ChunkBytes(1, Raw(int32_t(5)), false)}, {}));
    return Scene(objects, {0});
}

const Shape kShapes[] = {
    {"a block names one reference slot twice", "slot_named_twice.scn", nullptr, IO_ERROR,
     "chunk 0x5312 of object 1", 0},
    {"two saved references go to one slot", "two_refs_one_slot.scn", nullptr, IO_ERROR,
     "chunk 0x5313 of object 0", 0},
    {"the root is what an orphan referred to", "root_after_orphans.scn", nullptr, IO_OK, nullptr, 1},
    {"two objects refer to each other", "loop_of_two.scn", nullptr, IO_ERROR, "chunk 0x5313 of object 0", 0},
    {"an object refers to itself", "self_reference.scn", nullptr, IO_ERROR, "chunk 0x5313 of object 0", 0},
    {"an object with two class records", "two_class_records.scn", nullptr, IO_ERROR,
     "chunk 0x5311 of object 0", 0},
    {"an object with two data records", "two_data_records.scn", nullptr, IO_ERROR, "chunk 0x5312 of object 0",
     0},
    {"a block without its data record", "no_data_record.scn", nullptr, IO_ERROR, "chunk 0x5310 of object 0",
     0},
    {"a reference to an object the scene does not hold", "missing_object.scn", nullptr, IO_ERROR,
     "chunk 0x5313 of object 0", 0},
    {"a reference count past its record", "refs_count_past_record.scn", nullptr, IO_ERROR,
     "chunk 0x5313 of object 0", 0},
    {"a root the scene does not hold", "missing_root.scn", nullptr, IO_ERROR, "chunk 0x5320)", 0},
    {"one object listed twice as a root", "root_twice.scn", nullptr, IO_ERROR, "chunk 0x5320)", 0},
    {"a scene without roots", "scene_without_roots.scn", nullptr, IO_ERROR, "chunk 0x5320)", 0},
    {"a block where a controller belongs", "block_for_controller.scn", nullptr, IO_ERROR,
     "chunk 0x5313 of object 1", 0},
    {"a point controller where a float controller belongs", "point_controller_for_float.scn", nullptr,
     IO_ERROR, "chunk 0x5313 of object 1", 0},
    {"a block of another class than its owner", "block_of_another_class.scn", nullptr, IO_ERROR,
     "chunk 0x5313 of object 0", 0},
    {"a block float that is not a number", "nan_float.scn", nullptr, IO_ERROR, "chunk 0x5312 of object 1", 0},
    {"an infinite block colour", "inf_color.scn", nullptr, IO_ERROR, "chunk 0x5312 of object 1", 0},
    {"a controller key that is not a number", "nan_key.scn", nullptr, IO_ERROR, "chunk 0x5312 of object 0",
     0},
    {"an infinite controller constant", "inf_constant.scn", nullptr, IO_ERROR, "chunk 0x5312 of object 0", 0},
    {"a curve point that is not a number", "nan_curve_point.scn", nullptr, IO_ERROR,
     "chunk 0x5312 of object 0", 0},
    {"an infinite curve range", "inf_curve_range.scn", nullptr, IO_ERROR, "chunk 0x5312 of object 0", 0},
    {"a chain of owners from the first down", nullptr, [] { return Chain(true, false); }, IO_OK, nullptr,
     kChain},
    {"a chain of owners from the last up", nullptr, [] { return Chain(false, false); }, IO_OK, nullptr,
     kChain},
    {"a chain of owners closed into a loop", nullptr, [] { return Chain(true, true); }, IO_ERROR,
     "chunk 0x5313 of object 0", 0},
    {"a block with a table of references to one object", nullptr, [] { return WideBlock(true); }, IO_OK,
     nullptr, 3},
    {"a block with a table of empty references", nullptr, [] { return WideBlock(false); }, IO_OK, nullptr, 2},
};

Bytes BytesOf(const Shape& s) { return s.file ? ReadFile(DataPath(s.file)) : s.build(); }

TEST(SceneCorpus, EachShapeLoadsToItsAnswer) {
    CorpusClasses classes;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.what);
        Bytes bytes = BytesOf(s);
        ASSERT_FALSE(bytes.empty());
        int before = LiveAnimatables();
        std::vector<ReferenceTarget*> roots;
        TSTR error;
        DebugCapture debug;
        ChunkReader r(bytes.data(), bytes.size());
        ASSERT_EQ(s.result, LoadScene(r, roots, &error)) << error.data();
        if (s.result != IO_OK) {
            EXPECT_TRUE(roots.empty());
            EXPECT_FALSE(error.isNull());
            EXPECT_NE(std::string::npos, debug.All().find(s.where)) << debug.All();
            EXPECT_NE(std::string::npos, debug.All().find(error.data())) << debug.All();
            EXPECT_EQ(before, LiveAnimatables());
            continue;
        }
        EXPECT_EQ(s.objects, LiveAnimatables() - before);
        // What loaded saves again and loads back the same.
        ChunkWriter again;
        ASSERT_EQ(IO_OK, SaveScene(&again, roots));
        std::vector<ReferenceTarget*> copies;
        ChunkReader r2(again.Bytes().data(), again.Bytes().size());
        ASSERT_EQ(IO_OK, LoadScene(r2, copies, &error)) << error.data();
        EXPECT_EQ(s.objects, DeleteRoots(copies, before + s.objects));
        // And so does a clone.
        ReferenceTarget* clone = CloneRefHierarchy(roots[0]);
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ(s.objects, LiveAnimatables() - before - s.objects);
        clone->DeleteMe();
        EXPECT_EQ(s.objects, DeleteRoots(roots, before));
        EXPECT_EQ(before, LiveAnimatables());
    }
}

// Objects, heap, nodes, undo records and classes are as before, whatever the answer.
TEST(SceneCorpus, EachShapeLeavesTheHostAsItWas) {
    CorpusClasses classes;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.what);
        Bytes bytes = BytesOf(s);
        for (int round = 0; round < 2; ++round) { // the first warms up what the host makes once
            HostState before = HostState::Now();
            {
                std::vector<ReferenceTarget*> roots;
                ChunkReader r(bytes.data(), bytes.size());
                LoadScene(r, roots);
                for (ReferenceTarget* t : roots)
                    if (t) t->DeleteMe();
            }
            HostState after = HostState::Now();
            if (round == 1) {
                EXPECT_TRUE(before == after) << before.Describe() << "\n" << after.Describe();
            }
        }
    }
}

// Every cut of a scene that holds every kind of chunk the host writes fails, and leaves no object
// and no byte of heap behind.
TEST(SceneCuts, EveryCutFailsAndLeavesTheHostAsItWas) {
    RichScene scene;
    const Bytes& bytes = scene.Bytes();
    int objects = LiveAnimatables();
    std::vector<ReferenceTarget*> roots;
    {
        ChunkReader whole(bytes.data(), bytes.size());
        TSTR error;
        ASSERT_EQ(IO_OK, LoadScene(whole, roots, &error)) << error.data();
    }
    EXPECT_EQ(scene.Objects(), LiveAnimatables() - objects);
    DeleteRoots(roots);
    roots = std::vector<ReferenceTarget*>();
    {
        // A failure says why through the debug output, which makes what it needs once.
        ChunkReader warmUp(bytes.data(), 0);
        ASSERT_EQ(IO_ERROR, LoadScene(warmUp, roots));
    }
    Bytes closed = bytes;
    HostState before = HostState::Now();
    for (size_t keep = 0; keep < bytes.size(); ++keep) {
        if (keep >= 6) {
            uint32_t word = uint32_t(keep) | 0x80000000u;
            memcpy(&closed[2], &word, 4);
        }
        for (const Bytes* cut : {static_cast<const Bytes*>(&bytes), static_cast<const Bytes*>(&closed)}) {
            {
                ChunkReader r(cut->data(), keep);
                ASSERT_EQ(IO_ERROR, LoadScene(r, roots)) << "kept " << keep << " of " << bytes.size()
                                                         << " bytes" << (cut == &closed ? ", closed" : "");
            }
            HostState after = HostState::Now();
            ASSERT_TRUE(before == after) << "kept " << keep << " bytes\n"
                                         << before.Describe() << "\n"
                                         << after.Describe();
        }
    }
}

} // namespace
