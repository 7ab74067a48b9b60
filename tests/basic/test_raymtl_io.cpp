// The material's chunks: the bytes of a reset material, loading them back with their rules and
// faults, write errors, and a scene round trip of a material with everything set.
#include <algorithm>
#include <cstring>
#include "basic_fixture.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/scene.h"
#include "tests/common/chunk_failing_save.h"
#include "test_maps.h"

namespace {

// The false builds a chunk whose payload is plain data; containers, whose payload is itself a run
// of chunks, are built with true. A negative value has to be cast first, so -1 goes in as
// 0xFFFFFFFF.
std::vector<uint8_t> IntChunk(USHORT id, uint32_t v) { return ChunkBytes(id, U32Bytes(v), false); }

// Loads the bytes as the material's data and runs what the load registered.
IOResult LoadBytes(RayMtl* m, const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    // The result is kept before the callbacks run, so callers get the answer of Load alone. The
    // callbacks run after a failed load as well.
    IOResult res = m->Load(&r);
    r.RunPostLoadCallbacks();
    return res;
}

TEST_F(BasicMtlTest, AResetMaterialSavesItsChunksInOrder) {
    ChunkWriter w;
    ASSERT_EQ(mtl->Save(&w), IO_OK);
    const uint32_t listFlags = NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST;
    // The comparison is byte for byte, so order, nesting and widths all count. The empty name
    // still gets a chunk of its own inside 0x4000, and each of the three node lists writes its
    // flags in a 0x0010 chunk within its own container, even with no nodes in it.
    std::vector<uint8_t> expected = Concat({
        ChunkBytes(0x4000, Concat({ChunkBytes(0x0001, TextBytes(""), false), IntChunk(0x0002, 0)}), true),
        IntChunk(0x5000, 0x10000030),
        IntChunk(0x5009, 1),
        IntChunk(0x5007, 0),
        IntChunk(0x5004, 1),
        IntChunk(0x5300, 11),
        ChunkBytes(0x4001, IntChunk(0x0010, listFlags), true),
        ChunkBytes(0x5410, IntChunk(0x0010, listFlags), true),
        ChunkBytes(0x5420, IntChunk(0x0010, listFlags), true),
        IntChunk(0x5010, 0),
        IntChunk(0x5011, 0),
    });
    EXPECT_EQ(w.Bytes(), expected);
}

TEST_F(BasicMtlTest, AWriteThatFailsInAnyChunkIsReported) {
    // These are the top-level ids a reset material saves, in the same order as the test above
    // expects them. A new top-level chunk in Save has to be added to both lists.
    const USHORT chunks[] = {0x4000, 0x5000, 0x5009, 0x5007, 0x5004, 0x5300,
                             0x4001, 0x5410, 0x5420, 0x5010, 0x5011};
    for (USHORT id : chunks) {
        SCOPED_TRACE(id);
        // One failing id per pass, because a single ignored write result would stay hidden if
        // another chunk failed in the same save.
        ChunkFailingSave w(id);
        EXPECT_EQ(mtl->Save(&w), IO_ERROR);
        EXPECT_TRUE(w.Balanced());
    }
}

TEST_F(BasicMtlTest, LoadedShadingTypesBecomePhongWithFacetingForZero) {
    struct Case {
        int stored;
        int facetedBefore;
        int type, faceted;
    };
    // Stored 1 to 3 are kept. Stored 0 becomes type 1 and turns faceting on, although the chunk
    // before it said 0. Anything else, here 4, 7 and -1, becomes type 1 and leaves faceting as
    // loaded, which is why 7 appears with faceting both 0 and 1.
    const Case cases[] = {
        {0, 0, 1, 1}, {1, 0, 1, 0}, {2, 0, 2, 0}, {3, 0, 3, 0},
        {4, 0, 1, 0}, {7, 0, 1, 0}, {7, 1, 1, 1}, {-1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new material for each case keeps the faceting switched on by one case from showing up
        // in the next.
        RayMtl* m = NewRayMtl();
        std::vector<uint8_t> bytes =
            Concat({IntChunk(0x5007, uint32_t(c.facetedBefore)), IntChunk(0x5004, uint32_t(c.stored))});
        EXPECT_EQ(LoadBytes(m, bytes), IO_OK);
        EXPECT_EQ(m->GetShadingType(), c.type);
        EXPECT_EQ(m->GetFaceted(), c.faceted);
        m->DeleteMe();
    }
}

TEST_F(BasicMtlTest, UnknownChunksAreSkipped) {
    // Both kinds of unknown chunk, plain data and container, stand between two known ones. The
    // switches start at 1 and 0 and are loaded as 0 and 1, so the second one only changes if the
    // reader lands exactly behind the skipped chunks.
    std::vector<uint8_t> bytes = Concat({
        IntChunk(0x5009, 0),
        ChunkBytes(0x7777, {1, 2, 3}, false),
        ChunkBytes(0x7778, IntChunk(0x0001, 5), true),
        IntChunk(0x5010, 1),
    });
    EXPECT_EQ(LoadBytes(mtl, bytes), IO_OK);
    EXPECT_EQ(mtl->GetEnvLock(), 0);
    EXPECT_EQ(mtl->GetTransparentShadows(), 1);
}

TEST_F(BasicMtlTest, AShortOrLongChunkFailsAndKeepsWhatWasReadBefore) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bad;
    };
    // A payload has to be exactly four bytes: two are too few for the flags and eight too many.
    // The bad list shows that a fault inside a container also fails the whole load.
    const Case cases[] = {
        {"short flags", ChunkBytes(0x5000, {1, 2}, false)},
        {"long flags", ChunkBytes(0x5000, Concat({U32Bytes(1), U32Bytes(2)}), false)},
        {"short version", ChunkBytes(0x5300, {}, false)},
        {"short switch", ChunkBytes(0x5011, {1}, false)},
        {"bad list", ChunkBytes(0x5410, ChunkBytes(0x0010, {1}, false), true)},
        {"malformed header", {0x00, 0x50, 0x02, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RayMtl* m = NewRayMtl();
        // The bad chunk sits between two good ones. Env lock goes from 1 to 0 before it, while
        // transparent shadows would go from 0 to 1 after it, so the two values show where loading
        // stopped.
        std::vector<uint8_t> bytes = Concat({IntChunk(0x5009, 0), c.bad, IntChunk(0x5010, 1)});
        EXPECT_EQ(LoadBytes(m, bytes), IO_ERROR);
        EXPECT_EQ(m->GetEnvLock(), 0);    // read before
        EXPECT_EQ(m->flags, 0x10000030u); // not taken from the bad chunk
        EXPECT_EQ(m->GetPreventInternalReflections(), 0);
        EXPECT_EQ(m->GetTransparentShadows(), 0); // not reached
        m->DeleteMe();
    }
}

TEST_F(BasicMtlTest, ASceneKeepsEverythingTheMaterialHolds) {
    TestNodeScene scene;
    INode* node = scene.Add("Sphere01");
    mtl->SetName("Mirror");
    mtl->SetGBufID(4);
    mtl->SetFlag(RAYMTL_2SIDE, TRUE);
    mtl->SetFlag(RAYMTL_ROLLUP_MAPS_OPEN, TRUE);
    mtl->SetEnvLock(0);
    mtl->SetFaceted(1);
    mtl->SetShadingType(SHADE_METAL);
    mtl->SetTransparentShadows(1);
    mtl->SetPreventInternalReflections(1);
    mtl->legacyNames.AddName("Old01");
    mtl->refractList.GetListPtr()->AddNode(node);
    mtl->SetReflect(Color(0.2f, 0.4f, 0.6f), 0);
    // The key at 160 gives the index of refraction a controller while the colour above stays a
    // constant, so both ways of storing a parameter go through the file. Time 0 still reads the
    // default 1.55.
    AnimateOn();
    mtl->SetIOR(1.8f, 160);
    AnimateOff();
    mtl->SetSubTexmap(slot_reflect, new SlotMap);
    // The reflect slot already has a map, so this amount is held by a controller; the fog colour
    // slot below has no map and keeps its amount as a plain number.
    mtl->SetMapAmount(slot_reflect, 0.45f, 0);
    mtl->SetMapAmount(slot_fog_color, 0.55f, 0);

    std::vector<ReferenceTarget*> loaded = RoundTrip(mtl);
    ASSERT_EQ(loaded.size(), 1u);
    auto* m = dynamic_cast<RayMtl*>(loaded[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->GetName(), "Mirror");
    EXPECT_EQ(m->GetGBufID(), 4u);
    EXPECT_EQ(m->flags, mtl->flags);
    EXPECT_EQ(m->GetEnvLock(), 0);
    EXPECT_EQ(m->GetFaceted(), 1);
    EXPECT_EQ(m->GetShadingType(), SHADE_METAL);
    EXPECT_EQ(m->GetTransparentShadows(), 1);
    EXPECT_EQ(m->GetPreventInternalReflections(), 1);
    ASSERT_EQ(m->legacyNames.Count(), 1);
    EXPECT_STREQ(m->legacyNames[0], "Old01");
    ASSERT_EQ(m->refractList.GetListPtr()->Count(), 1);
    // Only the material is copied by the round trip; the loaded list refers to the very node of
    // the scene.
    EXPECT_EQ((*m->refractList.GetListPtr())[0], node);
    EXPECT_EQ(m->reflectList.GetListPtr()->Count(), 0);
    ASSERT_NE(m->pblock, nullptr);
    EXPECT_EQ(m->pblock->GetVersion(), 11u);
    EXPECT_EQ(ColorAt(m->pblock, pb_reflect), Color(0.2f, 0.4f, 0.6f));
    ASSERT_NE(m->pblock->GetController(pb_ior), nullptr);
    EXPECT_EQ(FloatAt(m->pblock, pb_ior, 160), 1.8f);
    EXPECT_EQ(FloatAt(m->pblock, pb_ior, 0), 1.55f);
    ASSERT_NE(m->maps, nullptr);
    // The maps object points back at its material, and after loading that must be the new one and
    // not the one that was saved.
    EXPECT_EQ(m->maps->owner, m);
    EXPECT_NE(dynamic_cast<SlotMap*>(m->GetSubTexmap(slot_reflect)), nullptr);
    EXPECT_EQ(m->maps->slots[slot_reflect].on, 1);
    EXPECT_NE(m->maps->slots[slot_reflect].amtCtrl, nullptr);
    EXPECT_EQ(m->maps->slots[slot_reflect].GetAmount(0), 0.45f);
    EXPECT_EQ(m->GetMapAmount(slot_fog_color), 0.55f);
    EXPECT_EQ(m->GetMapAmount(slot_bump), 0.3f);
    EXPECT_NE(m->hook, nullptr);
    m->DeleteMe();
}

} // namespace
