// Node lists and name lists: their chunks, loading against the scene, and deleted nodes.
#include <gtest/gtest.h>

#include <vector>
#include "host/nametab.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/scene.h"

namespace {

// The list's chunks inside an owner chunk 0x1000, as an owner writes them.
std::vector<uint8_t> SaveInOwner(ExclList& list) {
    // Save writes its chunks into whichever chunk is open, so the helper has to open and close the
    // owner's chunk around it.
    ChunkWriter w;
    w.BeginChunk(0x1000);
    // An ASSERT cannot be used in a function that returns a value, so a failed save is reported
    // and the bytes are still returned.
    EXPECT_EQ(IO_OK, list.Save(&w));
    w.EndChunk();
    return w.Bytes();
}

IOResult LoadFromOwner(ExclList& list, const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    if (r.OpenChunk() != IO_OK) return IO_ERROR;
    // The result is kept so that the owner's chunk is closed after a failed load as well.
    IOResult res = list.Load(&r);
    r.CloseChunk();
    return res;
}

TEST(ExclList, SavesFlagsAndNodeNamesInsideTheOwnersChunk) {
    TestNodeScene scene;
    ExclList list;
    list.AddNode(scene.Add("Box01"));
    list.AddNode(scene.Add("Sphere"));
    list.SetFlag(NT_INCLUDE);
    // The flags are stored as four bytes, lowest first. The value 7 is the default flags with
    // NT_INCLUDE added.
    std::vector<uint8_t> flags = {0x07, 0, 0, 0};
    // The last argument of ChunkBytes is true for the owner, which holds other chunks, and false
    // for chunks holding plain data. The flags come first, followed by one name chunk per node in
    // list order.
    auto expected =
        ChunkBytes(0x1000,
                   Concat({ChunkBytes(0x0010, flags, false), ChunkBytes(0x0011, TextBytes("Box01"), false),
                           ChunkBytes(0x0011, TextBytes("Sphere"), false)}),
                   true);
    EXPECT_EQ(expected, SaveInOwner(list));
}

TEST(ExclList, LoadsWhatItSaved) {
    TestNodeScene scene;
    INode* a = scene.Add("A");
    INode* b = scene.Add("B");
    ExclList list;
    // B is added before A, the reverse of the scene's order, so the check on loaded[0] shows that
    // the list keeps its own order.
    list.AddNode(b);
    list.AddNode(a);
    list.SetFlags(NT_AFFECT_SHADOWCAST);
    ExclList loaded;
    ASSERT_EQ(IO_OK, LoadFromOwner(loaded, SaveInOwner(list)));
    EXPECT_TRUE(loaded == list);
    EXPECT_EQ(b, loaded[0]);
}

TEST(ExclList, LoadsWithoutNamesThatNoNodeHas) {
    TestNodeScene scene;
    INode* kept = scene.Add("Kept");
    ExclList list;
    list.AddNode(kept);
    list.AddNode(scene.Add("Removed"));
    // Saved while both nodes exist, so the bytes still name the node deleted next. Loading skips
    // that name without failing and leaves no empty slot for it.
    auto bytes = SaveInOwner(list);
    GetCOREInterface()->GetINodeByName("Removed")->DeleteMe();
    ExclList loaded;
    ASSERT_EQ(IO_OK, LoadFromOwner(loaded, bytes));
    ASSERT_EQ(1, loaded.Count());
    EXPECT_EQ(kept, loaded[0]);
}

TEST(ExclList, ABrokenChunkLeavesTheListAsItWas) {
    TestNodeScene scene;
    // The same list goes through every case, so each failed load must leave the node and the flags
    // intact for the next one.
    ExclList list;
    list.AddNode(scene.Add("Old"));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first case gives the flags two bytes instead of four. In the second, the inner header
    // has id 0x0011 and claims a length of 0x40, or 64 bytes, while the owner holds only the six
    // bytes of the header itself.
    const Case cases[] = {
        {"short flags", ChunkBytes(0x1000, ChunkBytes(0x0010, {1, 0}, false), true)},
        {"length past the owner", Concat({ChunkBytes(0x1000, {0x11, 0x00, 0x40, 0, 0, 0}, true)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IO_ERROR, LoadFromOwner(list, c.bytes)) << c.name;
        ASSERT_EQ(1, list.Count()) << c.name;
        EXPECT_STREQ("Old", list[0]->GetName()) << c.name;
        EXPECT_EQ(NT_DEFAULT_FLAGS, list.Flags()) << c.name;
    }
}

TEST(ExclList, ADeletedNodeReadsAsNoneAndIsNotSaved) {
    TestNodeScene scene;
    ExclList list;
    INode* gone = scene.Add("Gone");
    list.AddNode(gone);
    list.AddNode(scene.Add("Stays"));
    gone->DeleteMe();
    // The slot stays in place and reads as null, so code walking a list has to expect null
    // entries. Saving leaves it out, which is why the loaded list has one node.
    EXPECT_EQ(nullptr, list[0]);
    ExclList loaded;
    ASSERT_EQ(IO_OK, LoadFromOwner(loaded, SaveInOwner(list)));
    ASSERT_EQ(1, loaded.Count());
    EXPECT_STREQ("Stays", loaded[0]->GetName());
}

TEST(ExclList, ListsEachNodeOnce) {
    TestNodeScene scene;
    INode* n = scene.Add("N");
    ExclList list;
    EXPECT_EQ(0, list.AddNode(n));
    // Adding a node already listed returns its existing index, here 0, and does not add a second
    // entry. A null node gives -1 and is not stored.
    EXPECT_EQ(0, list.AddNode(n));
    EXPECT_EQ(-1, list.AddNode(nullptr));
    EXPECT_EQ(1, list.Count());
}

TEST(NameTab, RoundTripsNamesAndFlags) {
    NameTab names;
    names.AddName("Light01");
    names.AddName("Light02");
    names.SetFlag(NT_INCLUDE);
    // Passing FALSE clears the flag. The defaults include NT_AFFECT_ILLUM and
    // NT_AFFECT_SHADOWCAST, so after these two calls NT_INCLUDE and NT_AFFECT_SHADOWCAST remain.
    names.SetFlag(NT_AFFECT_ILLUM, FALSE);
    ChunkWriter w;
    w.BeginChunk(0x4001);
    ASSERT_EQ(IO_OK, names.Save(&w));
    w.EndChunk();
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    NameTab loaded;
    ASSERT_EQ(IO_OK, loaded.Load(&r));
    ASSERT_EQ(2, loaded.Count());
    EXPECT_STREQ("Light02", loaded[1]);
    EXPECT_EQ(NT_INCLUDE | NT_AFFECT_SHADOWCAST, loaded.Flags());
    EXPECT_EQ(1, loaded.FindName("Light02"));
    // The search is case-sensitive, and -1 means no such name.
    EXPECT_EQ(-1, loaded.FindName("light02"));
}

} // namespace
