// The texture-map manager's chunks: the bytes Save writes, the first failing write, loading, the
// malformed data that Load refuses without a change, and the manager and its slots through a
// whole scene.
#include <cstring>
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "manager_fixture.h"
#include "materials/advanced/chunks.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/phong_highlight.h"

namespace {

// A table of 256 ints: head, then rest.
std::vector<uint8_t> Table(const std::vector<int>& head, int rest) {
    std::vector<uint8_t> bytes;
    // Rows past the end of head get the filler, so a table always has 256 entries of four bytes,
    // 1024 in all, however few rows a test names.
    for (int r = 0; r < 256; ++r)
        for (uint8_t b : U32Bytes(uint32_t(size_t(r) < head.size() ? head[size_t(r)] : rest)))
            bytes.push_back(b);
    return bytes;
}

// The seven chunks in the order Save writes them: two versions, the two row counts, then types,
// parameter ids and shader indices. The fillers 3, -1 and -1 are also what the separator row
// holds, so a separator can be left to the filler.
std::vector<uint8_t> SavedChunks(int base, int highlight, const std::vector<int>& types,
                                 const std::vector<int>& ids, const std::vector<int>& shaders) {
    return Concat({ChunkBytes(0x1000, U32Bytes(256), false), ChunkBytes(0x1001, U32Bytes(256), false),
                   ChunkBytes(0x2000, U32Bytes(uint32_t(base)), false),
                   ChunkBytes(0x2001, U32Bytes(uint32_t(highlight)), false),
                   ChunkBytes(0x3000, Table(types, 3), false), ChunkBytes(0x3001, Table(ids, -1), false),
                   ChunkBytes(0x3002, Table(shaders, -1), false)});
}

// Compares the three tables over their full 256 entries, not just the rows the counts cover, so a
// stray write behind the last row is noticed too.
bool SameLoaded(const TexmapMgr::LoadedRows& a, const TexmapMgr::LoadedRows& b) {
    return a.version[0] == b.version[0] && a.version[1] == b.version[1] && a.baseRows == b.baseRows &&
           a.highlightRows == b.highlightRows && std::memcmp(a.types, b.types, sizeof a.types) == 0 &&
           std::memcmp(a.paramIds, b.paramIds, sizeof a.paramIds) == 0 &&
           std::memcmp(a.shaderIndex, b.shaderIndex, sizeof a.shaderIndex) == 0;
}

// A writer whose write number failAt fails, outright or by writing only half.
class WriteFailsAt : public ChunkWriter {
public:
    WriteFailsAt(int failAt, bool halfWritten) : failAt(failAt), halfWritten(halfWritten) {}
    // The half-written case still answers IO_OK, and only the written count gives it away. Save
    // must therefore compare that count with the size it asked for: 2 of 4 bytes for a count, 512
    // of 1024 for a table.
    IOResult Write(const void* buf, ULONG n, ULONG* written) override {
        // The counter moves on even for the failing write, so failAt 0 means the first one, and
        // writes ends at failAt + 1 if nothing more is tried.
        if (writes++ != failAt) return ChunkWriter::Write(buf, n, written);
        if (!halfWritten) return IO_ERROR;
        ChunkWriter::Write(buf, n / 2, written);
        return IO_OK;
    }
    int writes = 0;

private:
    int failAt;
    bool halfWritten;
};

class ChunksTest : public ManagerTest {};

TEST_F(ChunksTest, SaveWritesTheCountsAndTheThreeTables) {
    Build(Make<OMaxShaderBase>(GetDefaultShaderDesc()), Make<OMaxShaderBase>(GetPhongHighlightDesc()));
    ChunkWriter w;
    ASSERT_EQ(mgr->Save(&w), IO_OK);
    // Eight base rows take indices 0 to 7, the separator is at 8 with type 3 and -1 in the other
    // two tables, and five highlight rows follow at 9 to 13. The shader index is 0 for base rows
    // and 1 for highlight rows.
    EXPECT_EQ(w.Bytes(), SavedChunks(8, 5, {2, 2, 0, 0, 0, 2, 0, 0, 3, 2, 1, 1, 0, 0},
                                     {0, 2, 5, 6, 8, 1, 7, 4, -1, 0, 1, 2, 3, 4},
                                     {0, 0, 0, 0, 0, 0, 0, 0, -1, 1, 1, 1, 1, 1}));

    // A manager without rows writes the separator alone.
    TexmapMgr alone(nullptr, FALSE);
    ChunkWriter empty;
    ASSERT_EQ(alone.Save(&empty), IO_OK);
    EXPECT_EQ(empty.Bytes(), SavedChunks(0, 0, {}, {}, {}));
}

// Every write that fails ends the save with its error; none after it is tried.
TEST_F(ChunksTest, SaveAnswersTheFirstFailingWrite) {
    Build(MakeNamed(baseADesc), MakeNamed(highADesc));
    // Seven rounds, one for each chunk, since each chunk's data goes out in a single write.
    for (int failAt = 0; failAt < 7; ++failAt) {
        for (bool half : {false, true}) {
            SCOPED_TRACE(std::to_string(failAt) + (half ? " half" : " failed"));
            WriteFailsAt w(failAt, half);
            EXPECT_EQ(mgr->Save(&w), IO_ERROR);
            EXPECT_EQ(w.writes, failAt + 1);
            // Even when a write fails, the chunk that was begun must be closed again before Save
            // returns.
            EXPECT_TRUE(w.Balanced());
        }
    }
}

TEST_F(ChunksTest, LoadKeepsWhatTheChunksGiveAndSkipsOthers) {
    auto* m = static_cast<TexmapMgr*>(GetTexmapMgrDesc()->Create(TRUE));
    // Holds a reference so that the manager has an owner during the test. Dropping that reference
    // at the end disposes of it, so m must not be used afterwards.
    TestRefHolder keep;
    keep.ReplaceReference(0, m);
    // Before any chunk: no counts, every table entry 0xFEFEFEFE.
    EXPECT_EQ(m->loaded.baseRows, -1);
    EXPECT_EQ(m->loaded.highlightRows, -1);
    // The same bit pattern read as a signed int: 0xFEFEFEFE is -16843010.
    EXPECT_EQ(m->loaded.paramIds[0], -16843010);
    EXPECT_EQ(m->loaded.types[255], -16843010);
    EXPECT_EQ(m->loaded.shaderIndex[100], -16843010);

    // The first chunk has an id the manager does not know and must be stepped over. In the tables,
    // two base rows are followed by the separator at index 2 and one highlight row at index 3.
    std::vector<uint8_t> bytes = Concat({ChunkBytes(0x0042, U32Bytes(7), false),
                                         SavedChunks(2, 1, {0, 2, 3, 1}, {5, 9, -1, 4}, {0, 0, -1, 1})});
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(m->Load(&r), IO_OK);
    EXPECT_EQ(m->loaded.version[0], 256);
    EXPECT_EQ(m->loaded.version[1], 256);
    EXPECT_EQ(m->loaded.baseRows, 2);
    EXPECT_EQ(m->loaded.highlightRows, 1);
    EXPECT_EQ(m->loaded.paramIds[1], 9);
    EXPECT_EQ(m->loaded.paramIds[3], 4);
    EXPECT_EQ(m->loaded.types[1], 2);
    EXPECT_EQ(m->loaded.shaderIndex[3], 1);
    // Only the separator exists so far. Load fills the loaded record and makes no rows from it.
    EXPECT_EQ(m->NumRows(), 1) << "the rows wait for the owner's rebuild";

    // A later load of fewer chunks leaves what they do not give.
    std::vector<uint8_t> counts = ChunkBytes(0x2001, U32Bytes(4), false);
    ChunkReader r2(counts.data(), counts.size());
    ASSERT_EQ(m->Load(&r2), IO_OK);
    EXPECT_EQ(m->loaded.baseRows, 2);
    EXPECT_EQ(m->loaded.highlightRows, 4);
    EXPECT_EQ(m->loaded.paramIds[1], 9);
    keep.DeleteReference(0);
}

// Malformed data is refused with IO_ERROR and changes nothing that a good load had given.
TEST_F(ChunksTest, LoadRefusesMalformedDataAndChangesNothing) {
    // Three base rows, the separator at index 3 and three highlight rows, a valid state for each
    // refused load to leave intact.
    const std::vector<uint8_t> good =
        SavedChunks(3, 3, {0, 2, 1, 3, 2, 1, 0}, {0, 1, 2, -1, 0, 1, 2}, {0, 0, 0, -1, 1, 1, 1});
    std::vector<uint8_t> shortTable = Table({}, -1);
    // One entry short: 255 x 4 bytes instead of 256 x 4.
    shortTable.resize(1020);
    std::vector<uint8_t> cut = SavedChunks(1, 1, {}, {}, {});
    // The cut falls inside the last table, so its header promises more bytes than are there.
    cut.resize(cut.size() - 10);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The row limit includes the separator: 200 + 56 + 1 is 257, one more than the tables hold,
    // and 256 base rows alone leave no room for it. In the last case the count of 9 is well
    // formed, yet it must not be kept, because the chunk after it fails.
    const Case cases[] = {
        {"a short table", ChunkBytes(0x3001, shortTable, false)},
        {"a long count", ChunkBytes(0x2000, Concat({U32Bytes(1), U32Bytes(0)}), false)},
        {"a short version", ChunkBytes(0x1000, {0, 1}, false)},
        {"base rows -1", SavedChunks(-1, 3, {}, {}, {})},
        {"highlight rows -1", SavedChunks(3, -1, {}, {}, {})},
        {"base rows 300", SavedChunks(300, 0, {}, {}, {})},
        {"base and highlight rows 256", SavedChunks(200, 56, {}, {}, {})},
        {"base rows 256 alone", ChunkBytes(0x2000, U32Bytes(256), false)},
        {"a chunk cut short", cut},
        {"a good chunk, then a bad length",
         Concat({ChunkBytes(0x2000, U32Bytes(9), false), ChunkBytes(0x3000, {1, 2, 3}, false)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case, given the good data first, so that one case cannot hide a
        // change made by another.
        auto* m = static_cast<TexmapMgr*>(GetTexmapMgrDesc()->Create(TRUE));
        TestRefHolder keep;
        keep.ReplaceReference(0, m);
        ChunkReader first(good.data(), good.size());
        ASSERT_EQ(m->Load(&first), IO_OK);
        // A full copy, since the record itself is what the refused load might alter.
        const TexmapMgr::LoadedRows before = m->loaded;
        ChunkReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(m->Load(&r), IO_ERROR);
        EXPECT_TRUE(SameLoaded(m->loaded, before));
        keep.DeleteReference(0);
    }
    // 255 rows in all still fit.
    auto* m = static_cast<TexmapMgr*>(GetTexmapMgrDesc()->Create(TRUE));
    TestRefHolder keep;
    keep.ReplaceReference(0, m);
    // The largest accepted size: 200 + 1 + 55 is exactly 256 rows.
    std::vector<uint8_t> full = SavedChunks(200, 55, {}, {}, {});
    ChunkReader r(full.data(), full.size());
    EXPECT_EQ(m->Load(&r), IO_OK);
    keep.DeleteReference(0);
}

// The manager and its slots as a scene saves and loads them with their material; the material's
// after-load rebuild (run here by hand) puts each slot back on its row.
TEST_F(ChunksTest, ASceneBringsTheManagerAndItsSlotsBack) {
    Build(MakeNamed(baseADesc), MakeNamed(highADesc));
    // Seven rows: three base, the separator at index 3 and three highlight. The separator has no
    // slot, so its entry is just a placeholder. The other amounts all differ, so slots restored in
    // the wrong order would show.
    const float amounts[7] = {0.1f, 0.2f, 0.3f, 0.0f, 0.5f, 0.6f, 0.7f};
    for (int r = 0; r < 7; ++r)
        mgr->SetAmount(r, amounts[r], 0);
    mgr->SetOn(5, 1, 0);

    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {mtl}), IO_OK);
    // Only the material is passed to SaveScene. The manager and its slots must be saved through
    // the material's references.
    ChunkReader reader(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    ASSERT_EQ(LoadScene(reader, roots, &error), IO_OK) << error.data();
    ASSERT_EQ(roots.size(), 1u);
    auto* back = dynamic_cast<OstrelMtl*>(roots[0]);
    ASSERT_NE(back, nullptr);
    TexmapMgr* loaded = back->GetTexmapMgr();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->owner, back) << "the material took the manager as its reference 8";
    // Load has stored the counts, but the slots are not yet matched to rows. The rebuild below
    // does that, and the row checks depend on it.
    EXPECT_EQ(loaded->loaded.baseRows, 3);
    EXPECT_EQ(loaded->loaded.highlightRows, 3);
    loaded->Rebuild(0, nullptr, REBUILD_AFTER_LOAD);
    EXPECT_EQ(loaded->NumRows(), 7);
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        // Every row but the separator has its slot back.
        EXPECT_EQ(loaded->slots[r] != nullptr, r != 3);
        if (r != 3) {
            EXPECT_FLOAT_EQ(loaded->GetAmount(r, 0), amounts[r]);
        }
        if (r != 3) {
            // The original material is still alive, so the loaded slots must be new objects and
            // not pointers to the old ones.
            EXPECT_NE(loaded->slots[r], mgr->slots[r]);
        }
    }
    EXPECT_EQ(loaded->GetOn(5, 0), 1);
    // Row 5 is the second highlight row, since the highlight rows start at 4. Its name is checked
    // because the tables hold numbers and no names.
    EXPECT_STREQ(loaded->GetRowName(5), "Level");
    back->DeleteMe();
}

} // namespace
