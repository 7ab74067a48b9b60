// The shader base's scene-file data: the version chunk it writes, and how far its Load reads
// before the derived shader's own chunks.
#include <gtest/gtest.h>

#include <memory>
#include "fixture_shaders.h"
#include "host/testing/chunkbytes.h"

namespace {

// Writes the lowest byte first by shifting, whatever the byte order of the machine: 256 becomes 00
// 01 00 00.
std::vector<uint8_t> Int32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// Without a payload the result is a chunk with a header and no data, as in the empty version chunk
// case.
std::vector<uint8_t> Chunk(USHORT id, std::vector<uint8_t> payload = {}) {
    return ChunkBytes(id, payload, false);
}

// The pointer deletes the shader directly instead of through DeleteMe, which fits here because
// these tests attach the shader to no material.
std::unique_ptr<FixtureShader> NewSample() {
    return std::unique_ptr<FixtureShader>(MakeShader(sampleShaderDesc));
}

TEST(ShaderSave, WritesOneVersionChunkHolding256) {
    auto shader = NewSample();
    ChunkWriter w;
    EXPECT_EQ(IO_OK, shader->Save(&w));
    EXPECT_TRUE(w.Balanced());
    // Compares the complete output, so an additional chunk or a different size fails too. The
    // payload is 256 as a 32-bit value, lowest byte first.
    EXPECT_EQ(Chunk(0x100, {0x00, 0x01, 0x00, 0x00}), w.Bytes());
}

TEST(ShaderLoad, ReadsTheBaseChunksAndStopsBeforeTheDerivedShadersOwn) {
    const std::vector<uint8_t> version = Chunk(0x100, Int32(256));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        IOResult result;
        USHORT nextId; // the chunk left for the derived shader, 0 for none
    };
    // Load passes over ids up to 0x1000 and stops at the first one above. The two raw cases spell
    // out a header by hand: a two-byte id, 0x0100, then a four-byte size that includes the header.
    // Size 4 is less than those 6 bytes, and size 0x40 claims 64 bytes where 8 exist.
    const Case cases[] = {
        {"nothing at all", {}, IO_OK, 0},
        {"only the version chunk", version, IO_OK, 0},
        {"a version the base does not check", Chunk(0x100, Int32(7)), IO_OK, 0},
        {"a longer version chunk", Chunk(0x100, Concat({Int32(256), Int32(1)})), IO_OK, 0},
        {"version, then the derived shader's chunk", Concat({version, Chunk(0x1001, Int32(100))}), IO_OK,
         0x1001},
        {"no version chunk, only the derived shader's", Chunk(0x1001, Int32(100)), IO_OK, 0x1001},
        {"unknown chunks before and after the version, 0x1000 still the base's",
         Concat({Chunk(0x0200, Int32(1)), version, Chunk(0x1000, Int32(2)), Chunk(0x2000)}), IO_OK, 0x2000},
        {"an id above 0x7fff counts as above 0x1000", Concat({version, Chunk(0xffff, Int32(3))}), IO_OK,
         0xffff},
        {"a version chunk cut short", Chunk(0x100, {0x00, 0x01}), IO_ERROR, 0},
        {"an empty version chunk", Chunk(0x100), IO_ERROR, 0},
        {"a short read after an unknown chunk", Concat({Chunk(0x0200), Chunk(0x100, {0x01})}), IO_ERROR, 0},
        {"a chunk size below its header", {0x00, 0x01, 0x04, 0x00, 0x00, 0x00}, IO_ERROR, 0},
        {"a chunk running past the data", {0x00, 0x01, 0x40, 0x00, 0x00, 0x00, 0x00, 0x01}, IO_ERROR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shader = NewSample();
        ChunkReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.result, shader->Load(&r));
        // Checked for failed loads as well, so an error return must also close what it opened.
        EXPECT_EQ(0, r.Depth()); // every chunk the base opened is closed again
        if (c.result == IO_OK) {
            // Peeking shows that the derived shader's chunk is still unopened; an expected id of 0
            // goes together with the end of the data.
            EXPECT_EQ(c.nextId, r.PeekNextChunkID());
            EXPECT_EQ(c.nextId == 0, r.AtEnd());
        }
    }
}

TEST(ShaderLoad, ADerivedShaderReadsItsChunkAfterTheBase) {
    auto shader = NewSample();
    ChunkWriter w;
    ASSERT_EQ(IO_OK, shader->Save(&w));
    // Plays the part of a derived shader's Save by adding a chunk with an id above 0x1000 behind
    // the base's version chunk.
    w.BeginChunk(0x1001);
    int mine = 100;
    ULONG n = 0;
    w.Write(&mine, sizeof mine, &n);
    w.EndChunk();

    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    auto loaded = NewSample();
    ASSERT_EQ(IO_OK, loaded->Load(&r));
    // Works right after the base Load because that left the reader in front of this chunk, neither
    // opened nor skipped.
    ASSERT_EQ(IO_OK, r.OpenChunk());
    EXPECT_EQ(0x1001, r.CurChunkID());
    int got = 0;
    EXPECT_EQ(IO_OK, r.Read(&got, sizeof got, &n));
    EXPECT_EQ(100, got);
}

} // namespace
