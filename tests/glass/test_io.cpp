// The material's chunks: the bytes of a new material, write failures, loading with unknown and
// malformed chunks, the upgrade of older files after loading, and a scene round trip.
#include <algorithm>
#include "fixtures.h"
#include "host/control.h"
#include "host/curvectl.h"
#include "host/scene.h"
#include "host/testing/animate.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/scene.h"
#include "tests/common/chunk_failing_save.h"
#include "tests/common/mtl_chunks.h"

namespace {

// The base chunk of a new material under id 0x100, built once and used in two ways: as the
// expected start of a save and as the smallest input that loads.
const std::vector<uint8_t> kBase = NewMtlBaseChunk(0x100);
// The content of a list without nodes. It has no header of its own, so each use wraps it in a
// container chunk with the list's id.
const std::vector<uint8_t> kEmptyList = EmptyNodeListBytes();

// The comparison is byte for byte, so ids, order and nesting are all fixed here: base, two lists,
// then the version. The version written is 3 although a new material's own fileVersion is still
// -1, so it does not come from that field.
TEST_F(GlassFixture, ANewMaterialSavesItsChunksInOrder) {
    ChunkWriter w;
    ASSERT_EQ(mtl->Save(&w), IO_OK);
    EXPECT_EQ(w.Bytes(), Concat({kBase, ChunkBytes(0x1000, kEmptyList, true),
                                 ChunkBytes(0x1010, kEmptyList, true), IntChunk(0x1030, 3)}));
}

// The base's failure ends the save; a list's failure is answered but the rest is still written.
TEST_F(GlassFixture, TheFirstFailingChunkIsTheAnswer) {
    struct Case {
        USHORT failing;
        std::vector<USHORT> written;
    };
    const Case cases[] = {{0x100, {0x100}},
                          {0x1000, {0x100, 0x1000, 0x1010, 0x1030}},
                          {0x1010, {0x100, 0x1000, 0x1010, 0x1030}},
                          {0x1030, {0x100, 0x1000, 0x1010, 0x1030}}};
    for (const Case& c : cases) {
        // A new writer for each case keeps the bytes of one failure out of the next comparison.
        ChunkFailingSave w(c.failing);
        EXPECT_EQ(mtl->Save(&w), IO_ERROR) << c.failing;
        EXPECT_TRUE(w.Balanced()) << c.failing;
        // The failing chunk's own id is in each expected list, so its header counts as written
        // even though its content fails. Only the failure of 0x100 keeps the later ids out.
        EXPECT_EQ(TopChunks(w.Bytes()), c.written) << c.failing;
    }
}

TEST_F(GlassFixture, UnknownChunksAreSkipped) {
    // One unknown chunk is plain data and the other a container, and the version sits between
    // them. Reading 3 shows that the loader went on at the right byte after the first. The stream
    // has no base chunk, which is no error either.
    std::vector<uint8_t> bytes = Concat({ChunkBytes(0x7777, {1, 2, 3}, false), IntChunk(0x1030, 3),
                                         ChunkBytes(0x7778, IntChunk(0x0001, 5), true)});
    EXPECT_EQ(LoadBytes(mtl, bytes), IO_OK);
    EXPECT_EQ(mtl->fileVersion, 3);
}

TEST_F(GlassTest, AMalformedChunkEndsTheLoadAndLeavesTheVersion) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bad;
    };
    // A version has to be exactly four bytes: two, eight and none are all refused. The bad list
    // fails one level down, in a chunk inside the container, and that error has to come up through
    // the list to the material's answer.
    const Case cases[] = {
        {"short version", ChunkBytes(0x1030, {3, 0}, false)},
        {"long version", ChunkBytes(0x1030, Concat({U32Bytes(3), U32Bytes(0)}), false)},
        {"empty version", ChunkBytes(0x1030, {}, false)},
        {"bad list", ChunkBytes(0x1000, ChunkBytes(0x0010, {1}, false), true)},
        {"malformed header", {0x30, 0x10, 0x02, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own material, because the check relies on fileVersion still being -1
        // from construction.
        GlassMtl* m = NewGlass();
        // The bad chunk is followed by a good version 2. A loader that carried on after the error
        // would leave fileVersion at 2 instead of -1.
        std::vector<uint8_t> bytes = Concat({c.bad, IntChunk(0x1030, 2)});
        ChunkReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(m->Load(&reader), IO_ERROR);
        EXPECT_EQ(m->fileVersion, -1) << "neither the bad chunk nor the one after it is taken";
        m->DeleteMe();
    }
}

// Older files: what the upgrade changes by the version the file had.
TEST_F(GlassTest, TheUpgradeFollowsTheFilesVersion) {
    struct Case {
        const char* name;
        int version; // -1: no version chunk
        int highlightType;
        int adaptive;
        float green, blue;
        int absorptionType;
    };
    // The changes add up as the version gets lower. Below 3, green and blue take red's 0.7 and the
    // absorption type becomes 1; below 2, adaptive gloss also goes off in both blocks; without a
    // version the highlight type becomes 0 as well. Version 3 keeps 0.2, 0.3 and type 2.
    const Case cases[] = {
        {"no version", -1, 0, 0, 0.7f, 0.7f, 1},
        {"version 1", 1, 2, 0, 0.7f, 0.7f, 1},
        {"version 2", 2, 2, 1, 0.7f, 0.7f, 1},
        {"version 3", 3, 2, 1, 0.2f, 0.3f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlassMtl* m = NewGlass();
        IParamBlock2* refr = m->GetParamBlockByID(refraction_params);
        // The bytes loaded below carry just the base and perhaps a version, so the values set here
        // play the part of an older file's parameters. They differ from what the upgrade writes,
        // so each change shows.
        m->GetParamBlockByID(highlight_params)->SetValue(highlight_type, 0, 2);
        // Channels that differ, as an older file may hold them: the lock would keep them in step.
        refr->SetValue(refr_absorptivity_lock, 0, 0);
        refr->SetValue(refr_absorptivity_red, 0, 0.7f);
        refr->SetValue(refr_absorptivity_green, 0, 0.2f);
        refr->SetValue(refr_absorptivity_blue, 0, 0.3f);
        refr->SetValue(refr_absorption_type, 0, 2);
        std::vector<uint8_t> bytes = kBase;
        // For -1 the chunk is left out altogether, which is not the same as a chunk that holds a
        // low number.
        if (c.version >= 0) bytes = Concat({bytes, IntChunk(0x1030, uint32_t(c.version))});
        ASSERT_EQ(LoadBytes(m, bytes), IO_OK);
        EXPECT_EQ(m->GetParamBlockByID(highlight_params)->GetInt(highlight_type), c.highlightType);
        EXPECT_EQ(refr->GetInt(refr_gloss_adapt_on), c.adaptive);
        EXPECT_EQ(m->GetParamBlockByID(reflection_params)->GetInt(refl_gloss_adapt_on), c.adaptive);
        EXPECT_FLOAT_EQ(refr->GetFloat(refr_absorptivity_red), 0.7f);
        EXPECT_FLOAT_EQ(refr->GetFloat(refr_absorptivity_green), c.green);
        EXPECT_FLOAT_EQ(refr->GetFloat(refr_absorptivity_blue), c.blue);
        EXPECT_EQ(refr->GetInt(refr_absorption_type), c.absorptionType);
        // Red has a constant value here, so the upgrade copies a number and must not give green a
        // controller.
        EXPECT_EQ(refr->GetController(refr_absorptivity_green), nullptr);
        m->DeleteMe();
    }
}

// An animated red absorptivity gives green and blue a copy each of its controller.
TEST_F(GlassFixture, AnAnimatedAbsorptivityIsClonedForTheOtherChannels) {
    IParamBlock2* refr = Block(refraction_params);
    AnimateOn();
    // A value set at time 100 with animation on gives red a controller. Without one the upgrade
    // would copy a constant and the test would prove nothing.
    refr->SetValue(refr_absorptivity_red, 100, 0.9f);
    AnimateOff();
    Control* red = refr->GetController(refr_absorptivity_red);
    ASSERT_NE(red, nullptr);
    // Version 2 is the newest one for which the upgrade still copies red to the other channels.
    ASSERT_EQ(LoadBytes(mtl, Concat({kBase, IntChunk(0x1030, 2)})), IO_OK);
    Control* green = refr->GetController(refr_absorptivity_green);
    Control* blue = refr->GetController(refr_absorptivity_blue);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(green, red);
    EXPECT_NE(blue, red);
    EXPECT_NE(green, blue) << "a clone each";
    // Time 50 lies between the keys, so the copies have to interpolate like red and not merely
    // agree where a key was set.
    for (TimeValue t : {0, 50, 100}) {
        EXPECT_FLOAT_EQ(refr->GetFloat(refr_absorptivity_green, t), refr->GetFloat(refr_absorptivity_red, t))
            << t;
        EXPECT_FLOAT_EQ(refr->GetFloat(refr_absorptivity_blue, t), refr->GetFloat(refr_absorptivity_red, t))
            << t;
    }
    // Each channel animates on its own from now on.
    AnimateOn();
    // If a controller were shared, this 0.4 would show in red or blue at time 100 too, where both
    // must still read 0.9.
    refr->SetValue(refr_absorptivity_green, 100, 0.4f);
    AnimateOff();
    EXPECT_FLOAT_EQ(refr->GetFloat(refr_absorptivity_red, 100), 0.9f);
    EXPECT_FLOAT_EQ(refr->GetFloat(refr_absorptivity_blue, 100), 0.9f);
}

TEST_F(GlassFixture, TheUpgradeRunsOnceAndTheCallbackGoes) {
    // The reader is driven by hand here, so that the moment between the load and its callbacks can
    // be looked at. Load only queues the upgrade, and it runs when the reader is told to run its
    // callbacks.
    ChunkReader r(kBase.data(), kBase.size());
    ASSERT_EQ(mtl->Load(&r), IO_OK);
    EXPECT_EQ(r.PendingCallbacks(), 1u);
    r.RunPostLoadCallbacks();
    EXPECT_EQ(r.PendingCallbacks(), 0u);
    EXPECT_FALSE(mtl->ivalid.InInterval(0)) << "the loaded base makes the cache stale";
}

TEST_F(GlassFixture, ASceneKeepsWhatTheMaterialHolds) {
    TestNodeScene scene;
    INode* node = scene.Add("Bottle");
    mtl->SetName("Crystal");
    mtl->reflectList.GetListPtr()->AddNode(node);
    // Highlight type 2, absorption type 0 and adaptive gloss on are values that the upgrade of a
    // file without a version would overwrite. They survive because the save writes version 3.
    Block(highlight_params)->SetValue(highlight_type, 0, 2);
    Block(refraction_params)->SetValue(refr_absorptivity_green, 0, 0.5f);
    Block(refraction_params)->SetValue(refr_absorption_type, 0, 0);
    Block(reflection_params)->SetValue(refl_gloss_adapt_on, 0, 1);
    // Only the decay curve is set. The absorptivity curve stays empty, so the round trip covers a
    // filled and an empty reference.
    mtl->ReplaceReference(kDecayCurveRef, NewCurveControl());

    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {mtl}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> loaded;
    TSTR error;
    ASSERT_EQ(LoadScene(r, loaded, &error), IO_OK) << error.data();
    ASSERT_EQ(loaded.size(), 1u);
    auto* m = dynamic_cast<GlassMtl*>(loaded[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetName(), TSTR("Crystal"));
    EXPECT_EQ(m->fileVersion, 3);
    ASSERT_EQ(m->reflectList.GetListPtr()->Count(), 1);
    // The nodes are compared by pointer: the loaded list has to find the node that is in the
    // scene, not a copy of it.
    EXPECT_EQ((*m->reflectList.GetListPtr())[0], node);
    EXPECT_EQ(m->refractList.GetListPtr()->Count(), 0);
    EXPECT_EQ(m->GetParamBlockByID(highlight_params)->GetInt(highlight_type), 2);
    EXPECT_FLOAT_EQ(m->GetParamBlockByID(refraction_params)->GetFloat(refr_absorptivity_green), 0.5f);
    EXPECT_EQ(m->GetParamBlockByID(refraction_params)->GetInt(refr_absorption_type), 0);
    EXPECT_EQ(m->GetParamBlockByID(reflection_params)->GetInt(refl_gloss_adapt_on), 1);
    EXPECT_NE(m->DecayCurve(), nullptr);
    EXPECT_EQ(m->AbsorptivityCurve(), nullptr);
    EXPECT_NE(m->hook, nullptr);
    // The loaded material is a second one beside the fixture's, so the test deletes it itself.
    m->DeleteMe();
}

} // namespace
