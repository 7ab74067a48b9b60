// The material's one chunk: the bytes it saves, a failing base, loading with other and malformed
// chunks, and a scene round trip with its blocks.
#include "fixtures.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "tests/common/chunk_failing_save.h"

namespace {

// Checks the material's Save and Load byte for byte, then through a whole scene. Expected and
// input bytes share one builder, which puts a name chunk 0x0001 and then a G-buffer id chunk
// 0x0002 inside a 0x4000 container, so the order of the two is checked as well. Direct loads go
// through one helper that also expects the reader to be left with no pending callbacks, while the
// scene case uses SaveScene and LoadScene.
std::vector<uint8_t> Base(const char* name, uint32_t gbufID) {
    return ChunkBytes(0x4000, Concat({ChunkBytes(0x0001, TextBytes(name), false),
                                      ChunkBytes(0x0002, U32Bytes(gbufID), false)}),
                      true);
}

IOResult LoadBytes(OstrelToon* m, const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    IOResult res = m->Load(&r);
    EXPECT_EQ(r.PendingCallbacks(), 0u) << "nothing to upgrade";
    return res;
}

TEST_F(ToonFixture, SaveWritesTheBaseInChunk4000) {
    mtl->SetName("Cel");
    mtl->SetGBufID(7);
    ChunkWriter w;
    ASSERT_EQ(mtl->Save(&w), IO_OK);
    EXPECT_EQ(w.Bytes(), Base("Cel", 7));
}

TEST_F(ToonFixture, AFailingBaseIsTheAnswer) {
    ChunkFailingSave w(0x4000);
    EXPECT_EQ(mtl->Save(&w), IO_ERROR);
    EXPECT_TRUE(w.Balanced());
}

TEST_F(ToonFixture, LoadTakesTheBaseAndSkipsOtherChunks) {
    // Makes the cache valid first: a new material starts stale, so the staleness check below would
    // otherwise pass whatever Load did.
    Update();
    // The base sits between two unknown chunks. The last is a container with a nested 0x0001, the
    // id the base uses for its name, so skipping must drop the contents too.
    std::vector<uint8_t> bytes = Concat({ChunkBytes(0x7777, {1, 2, 3}, false), Base("Sketch", 3),
                                         ChunkBytes(0x1000, ChunkBytes(0x0001, U32Bytes(5), false), true)});
    EXPECT_EQ(LoadBytes(mtl, bytes), IO_OK);
    EXPECT_EQ(mtl->GetName(), TSTR("Sketch"));
    EXPECT_EQ(mtl->GetGBufID(), 3u);
    EXPECT_FALSE(mtl->ivalid.InInterval(0)) << "a load makes the cache stale";
    EXPECT_EQ(LoadBytes(mtl, {}), IO_OK) << "no chunk at all";
}

// A malformed chunk anywhere ends the load with an error, and the material keeps what it had,
// even what a good base chunk before the bad one brought.
TEST_F(ToonTest, AMalformedChunkFailsAndLeavesTheMaterialAsItWas) {
    const std::vector<uint8_t> base = Base("Sketch", 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The G-buffer id ends the base, so cutting 3 bytes leaves 1 of its 4 after a complete name
    // chunk, and that name must still not reach the material. In the third case the second header
    // claims a length of 0xff with nothing behind it.
    const Case cases[] = {
        {"truncated base", std::vector<uint8_t>(base.begin(), base.end() - 3)},
        {"short G-buffer id", ChunkBytes(0x4000, ChunkBytes(0x0002, {3, 0}, false), true)},
        {"base length past the data", Concat({ChunkBytes(0x4000, {}, true), {0x00, 0x40, 0xff, 0x00, 0x00, 0x00}})},
        {"good base, then a truncated one", Concat({base, std::vector<uint8_t>(base.begin(), base.end() - 1)})},
        {"malformed header after the base", Concat({base, {0x00, 0x40, 0x02}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OstrelToon* m = NewToon();
        // Both values differ from the base's Sketch and 3, so a partly applied load would show.
        m->SetName("Before");
        m->SetGBufID(9);
        EXPECT_EQ(LoadBytes(m, c.bytes), IO_ERROR);
        EXPECT_EQ(m->GetName(), TSTR("Before"));
        EXPECT_EQ(m->GetGBufID(), 9u);
        m->DeleteMe();
    }
}

TEST_F(ToonFixture, ASceneKeepsTheBlocksAndMakesClientsOfItsOwn) {
    mtl->SetName("Cel");
    Paint()->SetValue(otoon_paint_type, 0, int(kPaintMultilevel));
    Paint()->SetValue(otoon_paint_levels, 0, 4);
    Ink()->SetValue(otoon_ink_color, 0, Color(0.2f, 0.1f, 0.0f));
    Advanced()->SetValue(otoon_adv_ink_toggles_on, 0, 1);
    Shader()->SetValue(otoon_bump_mapamt, 0, -12.5f);
    Ink()->SetValue(otoon_ink_color_mapon, 0, 1);

    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {mtl}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> loaded;
    TSTR error;
    ASSERT_EQ(LoadScene(r, loaded, &error), IO_OK) << error.data();
    ASSERT_EQ(loaded.size(), 1u);
    auto* m = dynamic_cast<OstrelToon*>(loaded[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetName(), TSTR("Cel"));
    IParamBlock2* paint = m->GetParamBlockByID(paint_params);
    // The plain 3 pins the stored number of kPaintMultilevel, so renumbering the paint types fails
    // here.
    EXPECT_EQ(paint->GetInt(otoon_paint_type), 3);
    EXPECT_EQ(paint->GetInt(otoon_paint_levels), 4);
    EXPECT_EQ(m->GetParamBlockByID(ink_params)->GetColor(otoon_ink_color), Color(0.2f, 0.1f, 0.0f));
    EXPECT_EQ(m->GetParamBlockByID(ink_params)->GetInt(otoon_ink_color_mapon), 1);
    EXPECT_EQ(m->GetParamBlockByID(advanced_params)->GetInt(otoon_adv_ink_toggles_on), 1);
    EXPECT_FLOAT_EQ(m->GetParamBlockByID(shader_params)->GetFloat(otoon_bump_mapamt), -12.5f);
    EXPECT_NE(m->hook, nullptr);
    // The loaded material renders with clients of its own hook.
    Interval valid = FOREVER;
    m->Update(0, valid);
    EXPECT_NE(m->inkClient, nullptr);
    EXPECT_NE(m->lumaClient, nullptr);
    // The loaded material is separate from the fixture's, so the test deletes it itself.
    m->DeleteMe();
}

} // namespace
