// The chunk writer and reader, and post-load callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "host/ioapi.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ASSERT_EQ returns from the function it stands in, so it compiles only in a void one; that is why
// this helper returns nothing. A failure here is recorded, but the caller goes on building its
// tree.
void WriteU32(ISave& s, uint32_t v) {
    ULONG n;
    ASSERT_EQ(IO_OK, s.Write(&v, 4, &n));
    ASSERT_EQ(4u, n);
}

// 0x100 { 0x1 { u32 7 }, 0x2 { 0x3 { "ab" } } }, 0x200 { }
Bytes SampleTree() {
    ChunkWriter w;
    w.BeginChunk(0x100);
    w.BeginChunk(0x1);
    WriteU32(w, 7);
    w.EndChunk();
    w.BeginChunk(0x2);
    w.BeginChunk(0x3);
    w.WriteCString("ab");
    w.EndChunk();
    w.EndChunk();
    w.EndChunk();
    w.BeginChunk(0x200);
    w.EndChunk();
    // EXPECT rather than ASSERT, because this function returns a value. Balanced holds once each
    // BeginChunk has met its EndChunk; bytes taken earlier could still have an unfinished length.
    EXPECT_TRUE(w.Balanced());
    return w.Bytes();
}

TEST(Chunks, NestedTreeHasTheDocumentedBytes) {
    // A length counts its own six header bytes: 0x3 is 6 + 3 = 9, 0x2 is 6 + 9 = 15, and 0x100 is
    // 6 + 10 + 15 = 31. The high bit of the length word (0x80 in its last byte) marks sub-chunks,
    // so the empty 0x200 does not carry it.
    const Bytes expected = {
        0x00, 0x01, 0x1f, 0x00, 0x00, 0x80, // 0x100, 31 bytes, sub-chunks
        0x01, 0x00, 0x0a, 0x00, 0x00, 0x00, // 0x1, 10 bytes
        0x07, 0x00, 0x00, 0x00,             //   u32 7
        0x02, 0x00, 0x0f, 0x00, 0x00, 0x80, // 0x2, 15 bytes, sub-chunks
        0x03, 0x00, 0x09, 0x00, 0x00, 0x00, // 0x3, 9 bytes
        'a',  'b',  0x00,                   //   "ab"
        0x00, 0x02, 0x06, 0x00, 0x00, 0x00, // 0x200, empty
    };
    EXPECT_EQ(expected, SampleTree());
}

// Reads any chunk tree and writes it again: a reader and writer that agree give the same bytes.
IOResult Copy(ILoad& in, ISave& out) {
    IOResult r;
    // Each pass copies one chunk at the current depth and recurses for its children. The loop ends
    // on anything but IO_OK, be it the end of this level or an error.
    while ((r = in.OpenChunk()) == IO_OK) {
        out.BeginChunk(in.CurChunkID());
        // An empty chunk also takes this branch: the inner call meets IO_END at once and writes
        // nothing, so only the header is copied and no zero-length read is made.
        if (in.PeekNextChunkID() != 0 || in.CurChunkLength() == 0) {
            if (IOResult inner = Copy(in, out); inner != IO_OK) return inner;
        } else {
            std::vector<char> data(in.CurChunkLength());
            ULONG n;
            if (in.Read(data.data(), ULONG(data.size()), &n) != IO_OK) return IO_ERROR;
            out.Write(data.data(), n, &n);
        }
        out.EndChunk();
        in.CloseChunk();
    }
    // IO_END is how each level finishes normally, so it becomes IO_OK for the caller; any other
    // result is passed up through all the levels.
    return r == IO_END ? IO_OK : r;
}

TEST(Chunks, RoundTripIsByteExact) {
    Bytes bytes = SampleTree();
    ChunkReader r(bytes.data(), bytes.size());
    ChunkWriter w;
    ASSERT_EQ(IO_OK, Copy(r, w));
    // Equal bytes alone would not show that the reader had used up its input, so its end is
    // checked as well.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(bytes, w.Bytes());
}

TEST(Chunks, ReaderWalksIdsLengthsAndData) {
    Bytes bytes = SampleTree();
    ChunkReader r(bytes.data(), bytes.size());
    EXPECT_EQ(0x100, r.PeekNextChunkID());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    EXPECT_EQ(0x100, r.CurChunkID());
    // The length reported leaves out the header: 31 - 6 = 25.
    EXPECT_EQ(25u, r.CurChunkLength());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    uint32_t v = 0;
    ULONG n;
    EXPECT_EQ(IO_OK, r.Read(&v, 4, &n));
    EXPECT_EQ(7u, v);
    EXPECT_EQ(IO_END, r.OpenChunk()); // a data chunk has no sub-chunks
    r.CloseChunk();
    ASSERT_EQ(IO_OK, r.OpenChunk());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    char* text = nullptr;
    ASSERT_EQ(IO_OK, r.ReadCStringChunk(&text));
    EXPECT_STREQ("ab", text);
    r.CloseChunk();
    // 0x3 was the only child of 0x2, so the level is used up although 0x200 still follows further
    // out. An open chunk bounds what OpenChunk can find.
    EXPECT_EQ(IO_END, r.OpenChunk());
    r.CloseChunk();
    r.CloseChunk();
    ASSERT_EQ(IO_OK, r.OpenChunk());
    EXPECT_EQ(0x200, r.CurChunkID());
    EXPECT_EQ(0u, r.CurChunkLength());
    r.CloseChunk();
    EXPECT_EQ(IO_END, r.OpenChunk());
    EXPECT_EQ(0, r.PeekNextChunkID());
    EXPECT_TRUE(r.AtEnd());
}

TEST(Chunks, UnreadChunksAreSkippedOnClose) {
    Bytes bytes = SampleTree();
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(IO_OK, r.OpenChunk()); // 0x100, not read at all
    // Closing has to move past the whole chunk, to offset 31, and not just past its header;
    // otherwise the next open would find 0x1 instead of 0x200.
    r.CloseChunk();
    ASSERT_EQ(IO_OK, r.OpenChunk());
    EXPECT_EQ(0x200, r.CurChunkID());
}

TEST(Chunks, ReadingPastTheChunkGivesErrorWithWhatWasThere) {
    ChunkWriter w;
    w.BeginChunk(0x10);
    w.Write("xyz", 3, nullptr);
    w.EndChunk();
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    char buf[8] = {};
    // Starts at a value no read here can give, so the check below proves that the count is written
    // even when the read fails.
    ULONG n = 99;
    EXPECT_EQ(IO_ERROR, r.Read(buf, 8, &n));
    EXPECT_EQ(3u, n);
    EXPECT_EQ(0, memcmp(buf, "xyz", 3));
    // The failed read still consumed the three bytes, so a further one finds nothing and reports a
    // count of 0.
    EXPECT_EQ(IO_ERROR, r.Read(buf, 1, &n));
    EXPECT_EQ(0u, n);
}

TEST(Chunks, WriterRefusesDataBesideSubChunks) {
    ChunkWriter w;
    EXPECT_EQ(IO_ERROR, w.Write("a", 1, nullptr)); // outside any chunk
    w.BeginChunk(0x1);
    w.BeginChunk(0x2);
    w.EndChunk();
    // The sub-chunk is already closed, but 0x1 now holds children, and a chunk holds either data
    // or sub-chunks, as the single flag in its header requires.
    EXPECT_EQ(IO_ERROR, w.Write("a", 1, nullptr));
    w.EndChunk();
}

struct Malformed {
    const char* what;
    Bytes bytes;
};

// Every malformed input ends in IO_ERROR while walking it, and never reads out of bounds.
class MalformedChunks : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedChunks, GiveIoError) {
    const Bytes& b = GetParam().bytes;
    ChunkReader r(b.data(), b.size());
    ChunkWriter ignored;
    // Copy serves as the walker: it opens, reads and closes whatever it can reach, and hands the
    // first error back from any depth. What it wrote by then is of no interest.
    EXPECT_EQ(IO_ERROR, Copy(r, ignored)) << GetParam().what;
}

Bytes Truncated(size_t keep) {
    Bytes b = SampleTree();
    b.resize(keep);
    return b;
}

// The whole sample is 37 bytes. Keeping 20 leaves 0x100 claiming 31 bytes; keeping 34 leaves three
// of the six header bytes of 0x200. The child case has a parent of 12 bytes, with room for 6,
// around a child that claims 16.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MalformedChunks,
    ::testing::Values(Malformed{"header cut short", {0x00, 0x01, 0x25}},
                      Malformed{"file truncated inside a sub-chunk", Truncated(20)},
                      Malformed{"file truncated inside the last header", Truncated(34)},
                      Malformed{"length below the header size", {0x01, 0x00, 0x05, 0x00, 0x00, 0x00}},
                      Malformed{"child longer than its parent",
                                {0x01, 0x00, 0x0c, 0x00, 0x00, 0x80, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00}},
                      Malformed{"length far past the end", {0x01, 0x00, 0xff, 0xff, 0xff, 0x7f, 0x00}}));

TEST(Chunks, EmptyDataHasNoChunks) {
    ChunkReader r(nullptr, 0);
    EXPECT_EQ(IO_END, r.OpenChunk());
    EXPECT_EQ(0, r.PeekNextChunkID());
    ULONG n;
    char c;
    EXPECT_EQ(IO_ERROR, r.Read(&c, 1, &n));
    // With no chunk open, closing is an error and not a silent no-op.
    EXPECT_EQ(IO_ERROR, r.CloseChunk());
}

TEST(Chunks, TextWithoutTerminatorIsCutAtTheChunkEnd) {
    ChunkWriter w;
    w.BeginChunk(0x5);
    // Written raw, without the zero that WriteCString adds, so the reader has to end the text
    // itself.
    w.Write("abc", 3, nullptr);
    w.EndChunk();
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    char* text = nullptr;
    ASSERT_EQ(IO_OK, r.ReadCStringChunk(&text));
    EXPECT_STREQ("abc", text);
}

// Post-load callbacks: priority order, registration order within a priority, self-deletion,
// and callbacks registered while others run.
struct CallbackLog {
    std::vector<std::string> ran;
    int deleted = 0;
};

// Holds a reference to the log, so the log must outlive each callback, including those the reader
// deletes in its destructor. Declaring the log before the reader ensures this.
class RecordingCallback : public PostLoadCallback {
public:
    RecordingCallback(CallbackLog& log, std::string name, int priority,
                      PostLoadCallback* registerNext = nullptr)
        : log_(log), name_(std::move(name)), priority_(priority), next_(registerNext) {}
    ~RecordingCallback() override { ++log_.deleted; }
    int Priority() override { return priority_; }
    void proc(ILoad* iload) override {
        log_.ran.push_back(name_);
        // The next callback belongs to nobody but this object until it is registered here; the
        // destructor does not delete it, so proc must run for it to be released.
        if (next_) iload->RegisterPostLoadCallback(next_);
        // Must stay last, since no member may be touched afterwards.
        delete this;
    }

private:
    CallbackLog& log_;
    std::string name_;
    int priority_;
    PostLoadCallback* next_;
};

TEST(PostLoad, CallbacksRunByPriorityAndDeleteThemselves) {
    CallbackLog log;
    ChunkReader r(nullptr, 0);
    r.RegisterPostLoadCallback(new RecordingCallback(log, "late", 7));
    r.RegisterPostLoadCallback(
        new RecordingCallback(log, "first 5", 5, new RecordingCallback(log, "added", 6)));
    r.RegisterPostLoadCallback(new RecordingCallback(log, "early", 0));
    r.RegisterPostLoadCallback(new RecordingCallback(log, "second 5", 5));
    // "added" is not counted yet: it is registered only when "first 5" runs. With priority 6 it
    // then has to run after "second 5" and before "late", in the same pass.
    EXPECT_EQ(4u, r.PendingCallbacks());
    r.RunPostLoadCallbacks();
    EXPECT_EQ((std::vector<std::string>{"early", "first 5", "second 5", "added", "late"}), log.ran);
    EXPECT_EQ(5, log.deleted);
    EXPECT_EQ(0u, r.PendingCallbacks());
}

TEST(PostLoad, CallbacksThatNeverRanAreDeletedWithTheReader) {
    CallbackLog log;
    {
        ChunkReader r(nullptr, 0);
        r.RegisterPostLoadCallback(new RecordingCallback(log, "never", 5));
        r.RegisterPostLoadCallback(new RecordingCallback(log, "nor this", 0));
    }
    // The inner scope has destroyed the reader by now, which must delete pending callbacks without
    // running them.
    EXPECT_TRUE(log.ran.empty());
    EXPECT_EQ(2, log.deleted);
}

TEST(ChunkReader, AnObjectMarksTheLoadObsolete) {
    ChunkReader r(nullptr, 0);
    EXPECT_FALSE(r.IsObsolete());
    // Set through the ILoad interface, which is what a loading object is given, and read back from
    // the concrete reader.
    ILoad* iload = &r;
    iload->SetObsolete();
    EXPECT_TRUE(r.IsObsolete());
}

} // namespace
