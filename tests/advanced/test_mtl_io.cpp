// The advanced material's chunks: what Save writes and answers, what Load takes and refuses, the
// upgrade its post-load callback makes, and a whole material through the host's scene files.
#include "fixtures.h"
#include "host/interface.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/texmap.h"
#include "materials/advanced/chunks.h"
#include "materials/advanced/default_shader.h"
#include "tests/common/chunk_failing_save.h"
#include "tests/shaders/fixture_shaders.h"

namespace {

using namespace ostrel_testing;
using Bytes = std::vector<uint8_t>;

// A map the host's scene files know.
constexpr Class_ID kSceneTexmapID{0x5ce17e01, 0x00001417};
// The scene test needs a map that can be created again from a file. The map reports the same class
// id as the descriptor registered for it, which is how the loaded data finds its class.
class SceneTexmap : public TestTexmap {
public:
    Class_ID ClassID() override { return kSceneTexmapID; }
    void GetClassName(TSTR& s) override { s = "SceneTexmap"; }
};
class SceneTexmapDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    // A void pointer forgets its type, so the object is turned into its Animatable part first.
    // With several base classes the address could otherwise be the wrong one.
    void* Create(BOOL) override { return static_cast<Animatable*>(new SceneTexmap); }
    const char* ClassName() override { return "SceneTexmap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return kSceneTexmapID; }
    const char* Category() override { return ""; }
} sceneTexmapDesc;
// The class is registered under this module number, so that TearDown can take it out again by the
// number alone.
constexpr int kSceneModule = 1417;

// The last argument tells a chunk of plain data (false) from one that holds other chunks (true),
// as in HostData below.
Bytes Word(USHORT id, uint32_t v) { return ChunkBytes(id, U32Bytes(v), false); }
// The host material's data inside chunk 0x100.
Bytes HostData(const char* name, uint32_t gbufID = 0) {
    return ChunkBytes(0x100, Concat({ChunkBytes(0x0001, TextBytes(name), false), Word(0x0002, gbufID)}),
                      true);
}
// Without an argument this gives the chunks Save writes today. Another version lets a test play an
// older or newer file without changing anything else.
Bytes AsSaved(uint32_t version = 257) {
    return Concat({HostData("Loaded"), Word(0x1000, version), Word(0x1001, 256), Word(0x1002, 256)});
}

class IOTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        GetCOREInterface()->GetDllDir().ClassDir().AddClass(&sceneTexmapDesc, kSceneModule);
    }
    void TearDown() override {
        // The class goes before the base fixture is taken down, the reverse of the order in SetUp.
        GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kSceneModule);
        MtlFixture::TearDown();
    }
    int CompType(OstrelMtl* m) {
        // The getter insists on an interval it can narrow; the tests want just the value.
        Interval valid = FOREVER;
        return m->GetCompType(0, valid);
    }
    int TranspShadows(OstrelMtl* m) { return m->GetTranspShadowsOn(0, FOREVER); }
};

TEST_F(IOTest, SaveWritesTheHostDataThenThreeVersionWords) {
    mtl->SetName("Glass Ball");
    mtl->SetGBufID(3);
    ChunkWriter w;
    ASSERT_EQ(mtl->Save(&w), IO_OK);
    // Balanced means that every chunk begun was also ended. It is checked apart from the bytes
    // because an open chunk would spoil whatever is written after it.
    EXPECT_TRUE(w.Balanced());
    EXPECT_EQ(w.Bytes(),
              Concat({HostData("Glass Ball", 3), Word(0x1000, 257), Word(0x1001, 256), Word(0x1002, 256)}));
}

// A failure in the host's data ends the save there; a failing version word is the answer too.
TEST_F(IOTest, AFailingWriteIsTheAnswer) {
    // The second field lists the top-level chunks that must still appear. An error in 0x1000 does
    // not stop the two words after it, and their success must not cover it up: the answer stays
    // IO_ERROR.
    struct Case {
        USHORT failIn;
        std::vector<USHORT> chunks;
    };
    const Case cases[] = {
        {0x100, {0x100}},
        {0x1000, {0x100, 0x1000, 0x1001, 0x1002}},
        {0x1001, {0x100, 0x1000, 0x1001, 0x1002}},
        {0x1002, {0x100, 0x1000, 0x1001, 0x1002}},
    };
    for (const Case& c : cases) {
        ChunkFailingSave w(c.failIn);
        EXPECT_EQ(mtl->Save(&w), IO_ERROR) << c.failIn;
        EXPECT_TRUE(w.Balanced()) << c.failIn;
        EXPECT_EQ(TopChunks(w.Bytes()), c.chunks) << c.failIn;
    }
}

// Loading takes the host data and the version; an error is the answer and registers nothing.
// The callback switches transparent shadows off below version 257.
TEST_F(IOTest, LoadTakesTheVersionAndRefusesBadWords) {
    Bytes truncated = AsSaved();
    // Two bytes less cuts the last version word in the middle of its data, so the error comes
    // after the host data and the version were readable.
    truncated.resize(truncated.size() - 2);
    struct Case {
        const char* what;
        Bytes data;
        IOResult want;
        int transpShadows; // after the callback
    };
    // The rows vary one thing each. A missing version counts as an old one, so the shadows go off,
    // while the later words may be absent and the order is free. The word of 2 bytes holds 1 and
    // 1, which would even spell 257 (256 + 1), so it is refused for its length and not its value.
    // Failed rows expect 1 because no callback was registered to switch anything off.
    const Case cases[] = {
        {"as saved", AsSaved(), IO_OK, 1},
        {"version 256", AsSaved(256), IO_OK, 0},
        {"version 258", AsSaved(258), IO_OK, 1},
        {"without the second and third words", Concat({HostData("Loaded"), Word(0x1000, 257)}), IO_OK, 1},
        {"without a version", HostData("Loaded"), IO_OK, 0},
        {"in another order, with a chunk of another id",
         Concat({Word(0x1002, 256), ChunkBytes(0x2000, Bytes(8, 0xAB), false), Word(0x1000, 257),
                 HostData("Loaded"), Word(0x1001, 256)}),
         IO_OK, 1},
        {"a version of 2 bytes", Concat({HostData("Loaded"), ChunkBytes(0x1000, {1, 1}, false)}), IO_ERROR,
         1},
        {"a version of 8 bytes",
         Concat({HostData("Loaded"), ChunkBytes(0x1000, Concat({U32Bytes(257), U32Bytes(0)}), false)}),
         IO_ERROR, 1},
        {"a third word of 3 bytes",
         Concat({HostData("Loaded"), Word(0x1000, 257), ChunkBytes(0x1002, {0, 1, 0}, false)}), IO_ERROR, 1},
        {"cut short", truncated, IO_ERROR, 1},
        {"broken host data",
         Concat({ChunkBytes(0x100, ChunkBytes(0x0002, {1, 2}, false), true), Word(0x1000, 257)}), IO_ERROR,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OstrelMtl* m = NewMtl();
        // In several failing rows the name Loaded comes before the bad chunk, so finding Before
        // afterwards shows that a failed load leaves the name alone.
        m->SetName("Before");
        Interval valid = FOREVER;
        // Update gives the material a validity other than NEVER, without which the check after a
        // good load would pass by itself.
        m->Update(0, valid);
        ChunkReader r(c.data.data(), c.data.size());
        EXPECT_EQ(m->Load(&r), c.want);
        const bool ok = c.want == IO_OK;
        EXPECT_EQ(r.PendingCallbacks(), ok ? 1u : 0u);
        EXPECT_EQ(m->baseEdited, ok ? 1 : 0);
        EXPECT_STREQ(m->GetName(), ok ? "Loaded" : "Before");
        if (ok) {
            EXPECT_EQ(m->ivalid, NEVER);
        }
        // The callbacks are run after a failed load too, where there must be none and the shadows
        // must stay on.
        r.RunPostLoadCallbacks();
        EXPECT_EQ(r.PendingCallbacks(), 0u);
        EXPECT_EQ(TranspShadows(m), c.transpShadows);
        m->DeleteMe();
    }
}

// Types the editor does not offer go back to "Normal" (2).
TEST_F(IOTest, ACompositeTypeOfThreeOrMoreBecomesNormal) {
    struct Case {
        int stored, loaded;
    };
    // Only the upper side is corrected: 3 and 7 become 2, while -1 passes through unchanged.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}, {-1, -1}};
    const Bytes data = AsSaved();
    for (const Case& c : cases) {
        OstrelMtl* m = NewMtl();
        // The chunks hold no highlight block, so the value set here before loading is the one the
        // callback finds and corrects.
        m->highlightBlock->SetValue(omtl_bcomp_type, 0, c.stored);
        m->SetTranspShadowsOn(0, 0);
        ChunkReader r(data.data(), data.size());
        ASSERT_EQ(m->Load(&r), IO_OK);
        r.RunPostLoadCallbacks();
        EXPECT_EQ(CompType(m), c.loaded) << c.stored;
        EXPECT_EQ(TranspShadows(m), 0) << "version 257 keeps the switch as it was";
        m->DeleteMe();
    }
}

// A material with maps on a manager row, on a generator and on itself, through the host's scene
// files: everything comes back where it was, and the loaded base is the artist's.
TEST_F(IOTest, ASceneBringsTheWholeMaterialBack) {
    mtl->SetSubTexmap(map_cs, new SceneTexmap);
    // The seven fixed maps have the numbers 0 to 6, so the manager's rows start at 7, and row 2 is
    // sub-texmap 9.
    mtl->SetSubTexmap(7 + 2, new SceneTexmap); // row "Ka"
    mtl->GetTexmapMgr()->SetAmount(2, 0.25f, 0);
    mtl->SetSubTexmap(mtl->GetReflectMapBase(), new SceneTexmap);
    mtl->SetCsColor(Color(0.1f, 0.2f, 0.3f), 0);
    mtl->SetCompType(1, 0);
    mtl->SetTranspShadowsOn(0, 0);
    mtl->GetShader(kBaseShader)->GetParamBlock(0)->SetValue(dflt_Kd, 0, 0.5f);

    // The counts are taken before the second material exists, so that deleting it at the end must
    // bring them back to exactly these numbers.
    const int rays = LiveRayClients(), lumas = LiveLumaClients();
    OstrelMtl* back = ThroughScene(mtl);
    ASSERT_NE(back, nullptr);

    TexmapMgr* mgr = back->GetTexmapMgr();
    ASSERT_NE(mgr, nullptr);
    // The manager, like the generator further down, must name the loaded material as its owner and
    // not the one that was saved.
    EXPECT_EQ(mgr->owner, back);
    EXPECT_EQ(mgr->NumRows(), 14) << "the callback read the shaders again";
    EXPECT_STREQ(mgr->GetRowName(2), "Ka");
    // Row 8 is the one row expected without a slot; the other thirteen must have one, whether or
    // not a map sits in it.
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(mgr->slots[row] != nullptr, row != 8) << row;
    ASSERT_NE(mgr->GetTexmap(2), nullptr);
    EXPECT_EQ(mgr->GetTexmap(2)->ClassID(), kSceneTexmapID);
    EXPECT_EQ(mgr->GetOn(2, 0), 1);
    EXPECT_FLOAT_EQ(mgr->GetAmount(2, 0), 0.25f);
    // The row next to the filled one must be empty, which would catch maps that come back shifted
    // by one.
    EXPECT_EQ(mgr->GetTexmap(3), nullptr);
    ASSERT_NE(back->GetSubTexmap(back->GetReflectMapBase()), nullptr);
    EXPECT_EQ(back->GetReflectGen()->owner, back);
    ASSERT_NE(back->GetSubTexmap(map_cs), nullptr);
    EXPECT_EQ(back->SubTexmapOn(map_cs), 1);
    EXPECT_FLOAT_EQ(back->GetShader(kBaseShader)->GetParamBlock(0)->GetFloat(dflt_Kd), 0.5f);
    EXPECT_EQ(CompType(back), 1);
    EXPECT_EQ(TranspShadows(back), 0);
    EXPECT_EQ(back->baseEdited, 1);

    // A new base shader keeps the loaded colours.
    back->SetShader(kBaseShader, MakeShader(sampleShaderDesc), REBUILD_KEEP_BY_NAME);
    // The colours set before saving must outlast the change of shader, which is what the
    // baseEdited flag checked above is about.
    EXPECT_EQ(back->GetCsColor(0, FOREVER), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(back->GetOsColor(0, FOREVER), Color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(back->GetTwoSided(0, FOREVER), 0);

    Interval valid = FOREVER;
    // The update brings the reflection ray client into being, so the counts after DeleteMe really
    // test that it is released.
    back->Update(0, valid);
    EXPECT_NE(back->GetReflectRayClient(), nullptr);
    back->DeleteMe();
    EXPECT_EQ(LiveRayClients(), rays);
    EXPECT_EQ(LiveLumaClients(), lumas);
}

} // namespace
