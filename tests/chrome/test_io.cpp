// The material's chunks: the bytes of a new material, write failures, loading with unknown and
// malformed chunks, the upgrade of older files after loading, and a scene round trip.
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/scene.h"
#include "tests/common/chunk_failing_save.h"
#include "tests/common/mtl_chunks.h"

namespace {

// The base chunk of a new material. It serves as the start of the expected save and, alone or with
// a version chunk, as a small file for the upgrade test.
const std::vector<uint8_t> kBase = NewMtlBaseChunk(0x100);
const std::vector<uint8_t> kEmptyList = EmptyNodeListBytes();

TEST_F(ChromeFixture, ANewMaterialSavesItsChunksInOrder) {
    ChunkWriter w;
    ASSERT_EQ(mtl->Save(&w), IO_OK);
    // Comparing all bytes fixes the order of base, node list and version, and rules out anything
    // more. The version written is 2 although a new material's fileVersion is -1, so the save does
    // not write that field.
    EXPECT_EQ(w.Bytes(), Concat({kBase, ChunkBytes(0x1000, kEmptyList, true), IntChunk(0x1010, 2)}));
}

// The base's failure ends the save; a later failure is answered but the rest is still written.
TEST_F(ChromeFixture, TheFirstFailingChunkIsTheAnswer) {
    // The failing chunk's id stands in the written list too, since its header is out before the
    // failure. A failure in 0x1000 still lets 0x1010 follow, while one in 0x100 ends the save
    // there.
    struct Case {
        USHORT failing;
        std::vector<USHORT> written;
    };
    const Case cases[] = {
        {0x100, {0x100}}, {0x1000, {0x100, 0x1000, 0x1010}}, {0x1010, {0x100, 0x1000, 0x1010}}};
    for (const Case& c : cases) {
        ChunkFailingSave w(c.failing);
        EXPECT_EQ(mtl->Save(&w), IO_ERROR) << c.failing;
        EXPECT_TRUE(w.Balanced()) << c.failing;
        EXPECT_EQ(TopChunks(w.Bytes()), c.written) << c.failing;
    }
}

TEST_F(ChromeFixture, UnknownChunksAreSkipped) {
    // One unknown chunk stands before the version and one after it, the second a container with a
    // chunk inside. The version is read correctly only if the first is skipped by its exact
    // length.
    std::vector<uint8_t> bytes = Concat({ChunkBytes(0x7777, {1, 2, 3}, false), IntChunk(0x1010, 2),
                                         ChunkBytes(0x1030, IntChunk(0x0001, 5), true)});
    EXPECT_EQ(LoadBytes(mtl, bytes), IO_OK);
    EXPECT_EQ(mtl->fileVersion, 2);
}

TEST_F(ChromeTest, AMalformedChunkEndsTheLoadAndLeavesTheVersion) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bad;
    };
    // The version must be exactly four bytes: two, eight and none are each refused. In the bad
    // list the fault lies one level down, inside the container, and must still end the whole load.
    const Case cases[] = {
        {"short version", ChunkBytes(0x1010, {2, 0}, false)},
        {"long version", ChunkBytes(0x1010, Concat({U32Bytes(2), U32Bytes(0)}), false)},
        {"empty version", ChunkBytes(0x1010, {}, false)},
        {"bad list", ChunkBytes(0x1000, ChunkBytes(0x0010, {1}, false), true)},
        {"malformed header", {0x10, 0x10, 0x02, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChromeMtl* m = NewChrome();
        // The good version chunk behind the bad one is a probe: had the load gone on, fileVersion
        // would be 1 and not the -1 of construction.
        std::vector<uint8_t> bytes = Concat({c.bad, IntChunk(0x1010, 1)});
        ChunkReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(m->Load(&reader), IO_ERROR);
        EXPECT_EQ(m->fileVersion, -1) << "neither the bad chunk nor the one after it is taken";
        m->DeleteMe();
    }
}

// Older files: what the upgrade changes by the version the file had.
TEST_F(ChromeTest, TheUpgradeFollowsTheFilesVersion) {
    struct Case {
        const char* name;
        int version; // -1: no version chunk
        int highlightType;
        int adaptive;
    };
    // A file without a version loses both settings, version 1 keeps the highlight type but loses
    // adaptive gloss, and version 2 keeps both.
    const Case cases[] = {
        {"no version", -1, 0, 0},
        {"version 1", 1, 2, 0},
        {"version 2", 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChromeMtl* m = NewChrome();
        // Both parameters start at values the upgrade would change to 0. The file holds no
        // parameter blocks, so a difference after the load comes from the upgrade.
        m->GetParamBlockByID(highlight_params)->SetValue(highlight_type, 0, 2);
        m->GetParamBlockByID(chrome_params)->SetValue(gloss_adapt_on, 0, 1);
        std::vector<uint8_t> bytes = kBase;
        if (c.version >= 0) bytes = Concat({bytes, IntChunk(0x1010, uint32_t(c.version))});
        ASSERT_EQ(LoadBytes(m, bytes), IO_OK);
        EXPECT_EQ(m->GetParamBlockByID(highlight_params)->GetInt(highlight_type), c.highlightType);
        EXPECT_EQ(m->GetParamBlockByID(chrome_params)->GetInt(gloss_adapt_on), c.adaptive);
        EXPECT_FALSE(m->ivalid.InInterval(0)) << "the loaded base makes the cache stale";
        m->DeleteMe();
    }
}

TEST_F(ChromeFixture, ASceneKeepsWhatTheMaterialHolds) {
    TestNodeScene scene;
    INode* node = scene.Add("Kettle");
    mtl->SetName("Mirror");
    mtl->reflectList.GetListPtr()->AddNode(node);
    // Type 2 is a value the upgrade clears in files without a version; it survives here because
    // the scene is saved with version 2.
    Block(highlight_params)->SetValue(highlight_type, 0, 2);
    Chrome()->SetValue(decay_type, 0, 2);
    Chrome()->SetValue(filter_color, 0, Color(0.3f, 0.6f, 0.9f));
    mtl->ReplaceReference(kDecayCurveRef, NewCurveControl());

    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {mtl}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> loaded;
    TSTR error;
    ASSERT_EQ(LoadScene(r, loaded, &error), IO_OK) << error.data();
    ASSERT_EQ(loaded.size(), 1u);
    auto* m = dynamic_cast<ChromeMtl*>(loaded[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetName(), TSTR("Mirror"));
    EXPECT_EQ(m->fileVersion, 2);
    ASSERT_EQ(m->reflectList.GetListPtr()->Count(), 1);
    // The very same node comes back, not a copy: the scene is still alive and the loaded list
    // finds the node in it.
    EXPECT_EQ((*m->reflectList.GetListPtr())[0], node);
    EXPECT_EQ(m->GetParamBlockByID(highlight_params)->GetInt(highlight_type), 2);
    EXPECT_EQ(m->GetParamBlockByID(chrome_params)->GetInt(decay_type), 2);
    EXPECT_EQ(m->GetParamBlockByID(chrome_params)->GetColor(filter_color), Color(0.3f, 0.6f, 0.9f));
    EXPECT_NE(m->DecayCurve(), nullptr);
    EXPECT_NE(m->hook, nullptr);
    // The fixture owns the original alone, so the loaded material is deleted here.
    m->DeleteMe();
}

} // namespace
