// The shader library's classes: the descriptors of the class table, what every shader answers
// its material (requirement words, surface-property mask, material requirements, default colours,
// index of refraction), reset, clone, deletion and what a failed construction leaves.
#include <new>
#include "fixtures.h"
#include "host/ioapi.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/refholder.h"
#include "shaders/blinn.h"
#include "shaders/car_paint.h"
#include "shaders/cloth.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/oren_nayar.h"
#include "shaders/sheen.h"
#include "shaders/skin.h"
#include "shaders/velvet.h"
#include "shaders/volume.h"
#include "shaders/wax.h"
#include "support/module.h"
#include "support/qmclassdesc.h"
#include "tests/shaders/expect_color.h"

namespace {

const Color kGrey(0.5f, 0.5f, 0.5f), kWhite(1.0f, 1.0f, 1.0f);

// One expected row per shader class. The tests below loop over these rows, so a new shader gets
// the descriptor, answer, reset, clone and save checks as soon as its row is added.
struct ClassCase {
    ClassDesc2* (*desc)();
    Class_ID id;
    const char* name;
    const char* internalName;
    const char* category;
    int isPublic;
    ULONG requirements, mask, mtlRequirements; // with the blocks' defaults
    Color cs, os;
    BOOL twoSided;
    // What GetIorParamID must answer: a parameter id of the shader's block, or -1 in the rows of
    // shaders that name none.
    ParamID ior;
    int blocks;
};

// Rows must use these two constants and not spell the text out again: the reset test tells a
// highlight from a base shader by comparing the pointers, not the characters.
constexpr const char* kBase = "OstrelBaseShader";
constexpr const char* kHighlight = "OstrelHighlightShader";

// clang-format off
const ClassCase kClasses[] = {
    {GetVelvetDesc, Class_ID(0x370e6599, 0x72725aad), "Velvet", "Velvet", kBase, 1, 7, 14, 0, Color(0.35f, 0.0f, 0.0f), kWhite, FALSE, 14, 1},
    {GetLambertDesc, Class_ID(0x5ec22927, 0x4eaf4ca0), "Lambert", "Lambert", kBase, 1, 0, 2, 0, kGrey, kWhite, FALSE, -1, 1},
    {GetBlinnHighlightDesc, Class_ID(0x3de857c5, 0x60033cfb), "Blinn Highlight", "BlinnHighlight", kHighlight, 1, 0, 0, 0, kGrey, kWhite, FALSE, -1, 1},
    {GetWaxDesc, Class_ID(0x20bf19d9, 0x56cb6b25), "Wax", "Wax", kBase, 1, 7, 14, 0, Color(0.87f, 0.85f, 0.76f), kWhite, TRUE, 23, 1},
    {GetOrenNayarDesc, Class_ID(0x52470ef8, 0x1b39732c), "Oren-Nayar", "OrenNayar", kBase, 1, 7, 14, 0, kGrey, kWhite, FALSE, 9, 1},
    {GetGhostDesc, Class_ID(0x19c01bcd, 0x799b7a00), "Ghost", "Ghost", kBase, 1, 0, 0, 8, kWhite, kWhite, FALSE, -1, 1},
    {GetGlowWormDesc, Class_ID(0x1289652b, 0x74a86c74), "Glow Worm", "GlowWorm", kBase, 1, 0, 2, 0, Color(0.878f, 1.0f, 0.69f), kWhite, FALSE, -1, 1},
    {GetSheenDesc, Class_ID(0x15033354, 0x18596a0f), "Sheen Highlight", "Sheen", kHighlight, 1, 0, 0, 0, kGrey, kWhite, FALSE, -1, 1},
    {GetCarPaintDesc, Class_ID(0x52338ef8, 0x1b36732c), "Car Paint", "CarPaint", kBase, 1, 2, 6, 0, Color(1.0f, 0.0f, 0.0f), kWhite, FALSE, -1, 1},
    {GetOtSkinDesc, Class_ID(0x6b544b4d, 0x616636c2), "Skin", "Skin", kBase, 1, 194, 2, 0, Color(0.765f, 0.655f, 0.49f), kWhite, FALSE, -1, 1},
    {GetVolumeDesc, Class_ID(0x52470212, 0x1b36242c), "Volume", "Volume", kBase, 0, 7, 14, 8, kGrey, kWhite, FALSE, 9, 2},
    {GetOtClothDesc, Class_ID(0x71e60103, 0x721b44b7), "Cloth", "OtCloth", kBase, 0, 0x100, 2, 0, kGrey, kWhite, FALSE, -1, 2},
};
// clang-format on

TEST_F(ShaderLibTest, EachDescriptorIsItsRowOfTheClassTable) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        ClassDesc2* d = c.desc();
        EXPECT_EQ(dynamic_cast<QMBaseClassDesc*>(d), nullptr) << "a plain host descriptor";
        EXPECT_EQ(d->ClassID(), c.id);
        EXPECT_EQ(d->SuperClassID(), 0x200u);
        EXPECT_STREQ(d->ClassName(), c.name);
        EXPECT_STREQ(d->InternalName(), c.internalName);
        EXPECT_STREQ(d->Category(), c.category);
        EXPECT_EQ(d->IsPublic(), c.isPublic);
        EXPECT_EQ(d->HInstance(), hInstance);
        // Both values of the loading flag must give a complete shader; the checks below, block
        // references included, are the same for either.
        for (BOOL loading : {FALSE, TRUE}) {
            auto* s = static_cast<OMaxShaderBase*>(d->Create(loading));
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->ClassID(), c.id);
            EXPECT_EQ(s->SuperClassID(), 0x200u);
            EXPECT_EQ(s->GetDesc(), d);
            TSTR name;
            s->GetClassName(name);
            EXPECT_STREQ(name, c.name);
            EXPECT_EQ(s->NumParamBlocks(), c.blocks);
            EXPECT_EQ(s->NumRefs(), c.blocks + s->NumSubTexmaps()) << "the blocks, then the maps";
            // Reference i and the block with id i must be the same object, so a class with two
            // blocks has to number them 0 and 1 in reference order. Sub-texmaps may only follow
            // after them.
            for (int i = 0; i < c.blocks; ++i)
                EXPECT_EQ(s->GetReference(i), s->GetParamBlockByID(BlockID(i))) << "block " << i;
            s->DeleteMe();
        }
    }
}

TEST_F(ShaderLibTest, EachShaderAnswersItsMaterialAsItsRowSays) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        // Nothing is set on the new shader before it is asked, so the row's words are those of the
        // default parameters. Where an answer depends on a parameter, the next two tests change
        // it.
        auto* s = Make(c.desc());
        EXPECT_EQ(s->GetShaderRequirements(), c.requirements);
        EXPECT_EQ(s->GetSurfacePropsMask(), c.mask);
        EXPECT_EQ(s->GetMtlRequirements(), c.mtlRequirements);
        ExpectColor(c.cs, s->GetDefaultCs(), "default Cs");
        ExpectColor(c.os, s->GetDefaultOs(), "default Os");
        EXPECT_EQ(s->GetDefaultTwoSided(), c.twoSided);
        EXPECT_EQ(s->GetIorParamID(), c.ior);
        s->DeleteMe();
    }
}

// Each bake switch counts only together with its own effect. Scatter on with only the translucency
// bake on, the row {1, 0, 0, 1}, gives 0, while {1, 1, 0, 0} gives 0x100.
TEST_F(ShaderLibTest, ClothAsksForTheBakeWhileABakeIsSwitchedOn) {
    struct Case {
        int scatter, scatterBake, translucency, translucencyBake;
        ULONG requirements;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0x100}, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 1, 1, 0x100},
        {0, 0, 1, 0, 0},     {0, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {0, 1, 1, 0, 0},
    };
    // One shader serves all rows. Every round sets all four switches, so no row depends on what
    // the one before it left behind.
    auto* cloth = Make(GetOtClothDesc());
    IParamBlock2* pb = cloth->GetParamBlock(0);
    for (const Case& c : cases) {
        pb->SetValue(cloth_illum_scatter_on, 0, c.scatter);
        pb->SetValue(cloth_illum_bake_on, 0, c.scatterBake);
        pb->SetValue(cloth_translucency_on, 0, c.translucency);
        pb->SetValue(cloth_trans_bake_on, 0, c.translucencyBake);
        EXPECT_EQ(cloth->GetShaderRequirements(), c.requirements)
            << c.scatter << c.scatterBake << c.translucency << c.translucencyBake;
    }
    cloth->DeleteMe();
}

TEST_F(ShaderLibTest, VolumeNeedsTransparencyOnlyWhileItDoesNotRefract) {
    auto* volume = Make(GetVolumeDesc());
    IParamBlock2* pb = volume->GetParamBlock(0);
    // Refraction goes on first and then off again, which shows that the answer follows the
    // parameter both ways: 0 while on, then back to the 8 that the class table lists for the
    // defaults.
    for (int on : {1, 0}) {
        pb->SetValue(vol_refraction_on, 0, on);
        EXPECT_EQ(volume->GetMtlRequirements(), on ? 0u : 8u) << on;
    }
    volume->DeleteMe();
}

// A base shader pushes its colours into its material at time 0; a highlight leaves the
// material alone. Both put their blocks back.
TEST_F(ShaderLibTest, ResetPutsTheBlocksBackAndPushesABaseShadersColours) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        ShaderTestMtl mtl;
        mtl.cs = Color(0.1f, 0.2f, 0.3f);
        mtl.os = Color(0.4f, 0.5f, 0.6f);
        // The opposite of the class default, so that a push is visible: Wax, two-sided by default,
        // starts from 0 and the others from 1. Starting from the default would let a missing push
        // go unnoticed.
        mtl.twoSided = c.twoSided ? 0 : 1;
        auto* s = Make(c.desc());
        // The shader is handed to the material here, and unlike in the other tests nothing calls
        // DeleteMe on it.
        mtl.SetBaseShader(s);
        IParamBlock2* pb = s->GetParamBlock(0);
        ParamID first = pb->IndextoID(0);
        const ParamDef& def = pb->GetParamDef(first);
        // The first parameter stands for the whole block and is taken to be either a colour or a
        // float. A class whose block starts with another type would need a branch of its own here
        // and in the clone test.
        if (def.type == TYPE_RGBA)
            pb->SetValue(first, 0, Color(0.25f, 0.25f, 0.25f));
        else
            pb->SetValue(first, 0, 0.25f);
        // Attaching the shader may already have set values on the material, so the record is
        // emptied just before Reset and holds nothing but what Reset pushes.
        mtl.setTimes.clear();
        s->Reset();
        // The expected value comes from the parameter's own definition, so a changed default needs
        // no change here. A colour default is stored as a point and has to be converted.
        if (def.type == TYPE_RGBA)
            EXPECT_EQ(pb->GetColor(first), Color(def.def.p));
        else
            EXPECT_EQ(pb->GetFloat(first), def.def.f);
        bool highlight = c.category == kHighlight;
        ExpectColor(highlight ? Color(0.1f, 0.2f, 0.3f) : c.cs, mtl.cs, "the material's Cs");
        ExpectColor(highlight ? Color(0.4f, 0.5f, 0.6f) : c.os, mtl.os, "the material's Os");
        EXPECT_EQ(mtl.twoSided, highlight ? (c.twoSided ? 0 : 1) : c.twoSided);
        // Three entries, all at time 0, match the three values checked above: Cs, Os and the
        // two-sided flag. A highlight must leave the list empty.
        const std::vector<TimeValue> pushed =
            highlight ? std::vector<TimeValue>{} : std::vector<TimeValue>{0, 0, 0};
        EXPECT_EQ(mtl.setTimes, pushed);
    }
}

// Reset has to cope with a shader that no material holds. Ks goes from 3 back to its default of 1.
TEST_F(ShaderLibTest, AResetShaderWithoutMaterialOnlyPutsItsBlocksBack) {
    auto* s = Make(GetVelvetDesc());
    s->GetParamBlock(0)->SetValue(vel_Ks, 0, 3.0f);
    s->Reset();
    EXPECT_EQ(s->GetParamBlock(0)->GetFloat(vel_Ks), 1.0f);
    s->DeleteMe();
}

TEST_F(ShaderLibTest, AClonesBlocksAreItsOwnAndItsCachesEmpty) {
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        auto* s = Make(c.desc());
        s->SetName(TSTR("original"));
        IParamBlock2* pb = s->GetParamBlock(0);
        ParamID first = pb->IndextoID(0);
        bool colour = pb->GetParameterType(first) == TYPE_RGBA;
        // The values are sums of powers of two, so they survive storage as floats exactly and the
        // copy can be compared with EXPECT_EQ.
        if (colour)
            pb->SetValue(first, 0, Color(0.125f, 0.25f, 0.5f));
        else
            pb->SetValue(first, 0, 0.125f);
        // The original claims to be valid for all time. If the clone took that over, it would
        // never be evaluated again, hence the check for NEVER below.
        s->ivalid = FOREVER;
        DefaultRemapDir remap;
        auto* copy = static_cast<OMaxShaderBase*>(s->Clone(remap));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ClassID(), c.id);
        // The host material's state comes along: by assignment, or (the Blinn highlight, as the
        // advanced material's Phong highlight, and Volume) through the host's BaseClone alone.
        EXPECT_STREQ(copy->GetName(), "original");
        EXPECT_EQ(copy->ivalid, NEVER);
        ASSERT_EQ(copy->NumParamBlocks(), s->NumParamBlocks());
        for (int i = 0; i < s->NumParamBlocks(); ++i) {
            // A different block alone is not enough: it must also name the copy as its owner, not
            // the original.
            EXPECT_NE(copy->GetParamBlock(i), s->GetParamBlock(i)) << "block " << i;
            EXPECT_EQ(copy->GetParamBlock(i)->GetOwner(), copy) << "block " << i;
        }
        if (colour)
            EXPECT_EQ(copy->GetParamBlock(0)->GetColor(first), Color(0.125f, 0.25f, 0.5f));
        else
            EXPECT_EQ(copy->GetParamBlock(0)->GetFloat(first), 0.125f);
        copy->DeleteMe();
        s->DeleteMe();
    }
}

TEST_F(ShaderLibTest, CachesFilledAtRenderSetUpAreNotCloned) {
    auto* velvet = Make<Velvet>(GetVelvetDesc());
    velvet->GetParamBlock(0)->SetValue(vel_lock_reflect_to_sheen, 0, 1);
    velvet->GetParamBlock(0)->SetValue(vel_reflect_comp_mode, 0, 1);
    // OnPreRender reads the block's parameters into plain members. The assertion after it makes
    // sure the original's cache is filled, as otherwise the zeros expected of the clone would
    // prove nothing.
    velvet->OnPreRender(0);
    ASSERT_EQ(velvet->lockReflectToSheen, 1);
    DefaultRemapDir remap;
    auto* copy = static_cast<Velvet*>(velvet->Clone(remap));
    EXPECT_EQ(copy->lockReflectToSheen, 0);
    EXPECT_EQ(copy->reflectCompMode, 0);
    // The clone's members were 0 although its block already held both values, so its own set-up is
    // enough to fill them.
    copy->OnPreRender(0);
    EXPECT_EQ(copy->lockReflectToSheen, 1);
    EXPECT_EQ(copy->reflectCompMode, 1);
    copy->DeleteMe();
    velvet->DeleteMe();
}

// The shaders' own scene data is the base's version chunk (the Blinn highlight's also its
// parameter version, 100); their blocks are saved by the host as references.
TEST_F(ShaderLibTest, EveryShaderSavesTheBaseChunkAndLoadsItBack) {
    const std::vector<uint8_t> base = ChunkBytes(0x100, {0x00, 0x01, 0x00, 0x00}, false);
    const std::vector<uint8_t> blinn = Concat({base, ChunkBytes(0x1001, {100, 0x00, 0x00, 0x00}, false)});
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        auto* s = Make(c.desc());
        ChunkWriter w;
        EXPECT_EQ(s->Save(&w), IO_OK);
        // The descriptor function identifies the one class with a second chunk; all others must
        // write the base chunk and nothing more.
        EXPECT_EQ(w.Bytes(), c.desc == GetBlinnHighlightDesc ? blinn : base);
        // Created with the loading flag set, as for a scene being read, and then fed the bytes
        // just saved.
        auto* loaded = static_cast<OMaxShaderBase*>(c.desc()->Create(TRUE));
        ChunkReader r(w.Bytes().data(), w.Bytes().size());
        EXPECT_EQ(loaded->Load(&r), IO_OK);
        loaded->DeleteMe();
        s->DeleteMe();
    }
}

// A Lambert that says when it goes.
class CountedLambert : public Lambert {
public:
    ~CountedLambert() override { ++gone; }
    // Shared by all instances and kept between runs in one process, so the test that uses it sets
    // it to 0 first.
    static inline int gone = 0;
};

TEST_F(ShaderLibTest, TheNoAutoDeleteFlagHoldsBackOnlyTheHostsAutomaticDeletion) {
    CountedLambert::gone = 0;
    auto* s = new CountedLambert;
    s->noAutoDelete = 1;
    {
        TestRefHolder holder;
        holder.ReplaceReference(0, s);
        // The holder has the only reference, so dropping it is what would normally delete the
        // shader.
        holder.DeleteAllRefsFromMe(); // the last reference goes
    }
    EXPECT_EQ(CountedLambert::gone, 0) << "kept by the flag";
    EXPECT_EQ(s->GetParamBlock(0)->GetOwner(), s);
    s->DeleteThis();
    EXPECT_EQ(CountedLambert::gone, 1) << "DeleteThis deletes whatever the flag says";

    s = new CountedLambert;
    {
        TestRefHolder holder;
        holder.ReplaceReference(0, s);
        holder.DeleteAllRefsFromMe();
    }
    // The count goes from 1 to 2: this second shader was deleted by the released reference alone,
    // with no DeleteThis.
    EXPECT_EQ(CountedLambert::gone, 2) << "without the flag the last reference takes the shader";
}

// A shader that runs out of memory after its blocks were made: a watcher also holds the block.
class StarvedLambert : public Lambert {
public:
    // The throw comes after the Lambert base is complete, so C++ runs the base destructor but not
    // one for this class. The watcher's reference keeps the block alive past that, so the test can
    // look at it.
    StarvedLambert() {
        watcher->ReplaceReference(0, GetParamBlock(0));
        throw std::bad_alloc();
    }
    // Static because NewLibShader builds the shader without arguments; it must be set before the
    // shader is made.
    static inline TestRefHolder* watcher = nullptr;
};

TEST_F(ShaderLibTest, AFailedConstructionLetsGoOfWhatItBuiltAndAnswersNothing) {
    TestRefHolder watcher;
    StarvedLambert::watcher = &watcher;
    // The bad_alloc must not get out of NewLibShader; it is turned into a null result.
    EXPECT_EQ(NewLibShader<StarvedLambert>(), nullptr);
    auto* block = static_cast<IParamBlock2*>(watcher.ref);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->NumDependents(), 1) << "only the watcher holds the block now";
    // A block that still named the destroyed shader as its owner would hold a dangling pointer.
    EXPECT_EQ(block->GetOwner(), nullptr);
    watcher.DeleteAllRefsFromMe();
}

} // namespace
