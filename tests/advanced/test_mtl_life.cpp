// The advanced material's life: its default sub-objects and engine clients, a change of shader,
// reset, clone and destruction, the base-edited flag, a material whose engine links are missing,
// and references of the wrong kind.
#include <functional>
#include "fixtures.h"
#include "generator_fixture.h"
#include "host/interface.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/leaks.h"
#include "host/testing/refholder.h"
#include "host/testing/texmap.h"
#include "host/testing/uvgen.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/refract_gen.h"
#include "tests/shaders/fixture_shaders.h"

namespace {

using namespace ostrel_testing;
using Texts = std::vector<std::string>;

// Builds one engine-record entry that carries a pointer, in the form the record itself is compared
// in. With it a test can tell which client was released, where a bare name would show just that
// some client was.
std::string Call(const char* name, const void* p) { return std::string(name) + "(" + Ptr(p) + ")"; }

class LifeTest : public MtlFixture {
protected:
    // The manager's row names below N1 + N2 + 1.
    Texts RowNames(TexmapMgr* m) {
        // The row count runs one past the sum of both shaders' rows because one row lies between
        // the two groups. With the default shaders that is 8 + 5 + 1 = 14 names, which is the
        // length of kDefaultRows.
        Texts names;
        for (int r = 0; r < m->NumBaseRows() + m->NumHighlightRows() + 1; ++r)
            names.push_back(m->GetRowName(r).data());
        return names;
    }
    // Copies the slot pointers, not the slots. Two such snapshots are equal when the manager still
    // holds the same objects in the same rows; a change inside a slot does not show here.
    std::vector<TexmapSlot*> Slots(TexmapMgr* m) { return {m->slots, m->slots + TexmapMgr::kRows}; }
    // The base shader's block.
    IParamBlock2* BaseShaderBlock() { return mtl->GetShader(kBaseShader)->GetParamBlock(0); }
};

// The position in this list is the row number. Rows 0 to 7 come from the base shader, row 8 is the
// untitled separator, and the highlight shader's five rows start at 9. Tests that use 7 + 2 or 7 +
// 9 as a sub-map index mean rows 2 and 9 of this list, since the material's own seven maps come
// first.
const Texts kDefaultRows = {"Ambient",     "Luminosity",  "Ka",     "Kd",         "Kl",
                            "Reflect",     "Kr",          "IOR",    "(untitled)", "Highlight Color",
                            "Spec. Level", "Spec. Gloss", "Soften", "Gain"};

// Everything up to the Update call is checked on a material that has had no update yet, so the
// validity must still be NEVER. The record comparison is exact: an extra client, or a different
// order of creation, fails it.
TEST_F(LifeTest, ANewMaterialMakesItsSubObjectsAndClients) {
    TexmapMgr* mgr = mtl->GetTexmapMgr();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(RowNames(mgr), kDefaultRows) << "the manager read both default shaders";
    EXPECT_NE(mgr->slots[0], nullptr);
    EXPECT_EQ(mtl->GetShader(kBaseShader)->GetMtl(), static_cast<IOShaderBaseMtl*>(mtl));
    EXPECT_EQ(mtl->GetShader(kHighlightShader)->GetMtl(), static_cast<IOShaderBaseMtl*>(mtl));
    EXPECT_EQ(mtl->ivalid, NEVER);
    EXPECT_EQ(mtl->baseEdited, 0);
    EXPECT_EQ(mtl->useOsAsTx, 0);

    // Two ray clients and a lighting client, in that order, kinds 2 and 4.
    ASSERT_NE(mtl->GetReflectRayClient(), nullptr);
    ASSERT_NE(mtl->GetRefractRayClient(), nullptr);
    ASSERT_NE(mtl->GetLumaClient(), nullptr);
    // Both ray clients are asked for with the same number 2, so the creation calls cannot tell
    // them apart. What separates reflection from refraction is the SetRayKind call that each
    // client logs for itself, compared below.
    EXPECT_EQ(EngineRecord(), (Texts{"CreateRayClient(2)", "CreateRayClient(2)", "CreateLumaClient(2)"}));
    EXPECT_EQ(CallLog(mtl->GetReflectRayClient()), Texts{"SetRayKind(2)"});
    EXPECT_EQ(CallLog(mtl->GetRefractRayClient()), Texts{"SetRayKind(4)"});

    // After the first update the generators' glossiness and the IOR row are prepared.
    Update();
    EXPECT_EQ(mtl->iorParam, dflt_ior_amount);
    // The IOR row is found at index 7, the last base row in kDefaultRows. These values are read
    // after the update because the update is what prepares them.
    EXPECT_EQ(mtl->iorRow, 7);
    EXPECT_EQ(mtl->highlightPresent, 1);
    EXPECT_FLOAT_EQ(mtl->reflectGlossiness, 0.8f);
}

// A scene or a script may put any object in any slot: each reference keeps only its own kind.
TEST_F(LifeTest, AReferenceKeepsOnlyItsOwnKind) {
    // The holders keep the six objects alive through the whole table. A material that refuses or
    // drops a reference may be the last one to let go of it, and later cases and the pointers
    // taken below still need the objects.
    TestRefHolder keep[6];
    ReferenceTarget* others[] = {new TestTexmap,       TexmapSlot::Create(nullptr),  ReflectGen::Create(),
                                 RefractGen::Create(), MakeShader(sampleShaderDesc), GetNewDefaultUVGen()};
    for (int k = 0; k < 6; ++k)
        keep[k].ReplaceReference(0, others[k]);
    ReferenceTarget* texmap = others[0];
    ReferenceTarget* slot = others[1];
    ReferenceTarget* reflect = others[2];
    ReferenceTarget* refract = others[3];
    ReferenceTarget* shader = others[4];
    ReferenceTarget* uvgen = others[5];
    // A block has the right C++ type for a block reference, so a cast alone would accept it. The
    // first three cases therefore offer blocks that belong elsewhere: a shader's block, and the
    // material's own two blocks swapped.
    IParamBlock2* shaderBlock = static_cast<OMaxShaderBase*>(shader)->GetParamBlock(0);
    struct Case {
        int ref;
        ReferenceTarget* wrong;
    };
    const Case cases[] = {
        {kBaseBlockRef, shaderBlock},
        {kBaseBlockRef, mtl->highlightBlock},
        {kHighlightBlockRef, mtl->pblock},
        {kBaseShaderRef, texmap},
        {kHighlightShaderRef, reflect},
        {kCsMapRef, shader},
        {kOsMapRef, slot},
        {kBumpMapRef, reflect},
        {kTexmapMgrRef, slot},
        {kHookRef, texmap},
        {kDiffusionMapRef, uvgen},
        {kReflectGenRef, refract},
        {kRefractGenRef, reflect},
        {kXYZGenRef, uvgen},
        {kUVGenRef, texmap},
        {kExtraLightMapRef, shader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // A new material per case keeps the hole made by one reference from hiding the next. The
        // client counts are taken after it is made, so the differences below come from the
        // replacement alone.
        OstrelMtl* m = NewMtl();
        int rays = LiveRayClients(), lumas = LiveLumaClients();
        m->ReplaceReference(c.ref, c.wrong);
        // The result is null and not the object held before: the old reference is let go first and
        // the wrong one is then not kept. For the hook this has a side effect, because the
        // material's clients cannot stay without it.
        EXPECT_EQ(m->GetReference(c.ref), nullptr);
        if (c.ref == kHookRef) {
            EXPECT_EQ(LiveRayClients(), rays - 2) << "the clients went with the hook";
            EXPECT_EQ(LiveLumaClients(), lumas - 1);
        }
        // The material must stay usable with the hole in it. An update, a requirements query and
        // the deletion are run for their own sake here; their results are not compared.
        Interval valid = FOREVER;
        m->Update(0, valid);
        (void)m->Requirements(-1);
        m->DeleteMe();
    }
    for (TestRefHolder& k : keep)
        k.DeleteReference(0);
}

// A scene whose material holds an object of the wrong class is refused whole, and leaves nothing.
TEST_F(LifeTest, ASceneWithAReferenceOfTheWrongKindIsRefused) {
    // Writes one scene object: a class chunk with super class and the two halves of the class id,
    // an empty data chunk, and a reference list. The list is the count followed by one object
    // index per reference, with -1 for none. With refs 3, refAt 1 and target 1 it holds 3, -1, 1,
    // -1.
    auto object = [](SClass_ID super, Class_ID id, int refs, int refAt, int target) {
        std::vector<uint8_t> list = U32Bytes(uint32_t(refs));
        for (int i = 0; i < refs; ++i)
            list = Concat({list, U32Bytes(uint32_t(i == refAt ? target : -1))});
        return ChunkBytes(
            SCENE_OBJECT_CHUNK,
            Concat({ChunkBytes(SCENE_CLASS_CHUNK,
                               Concat({U32Bytes(super), U32Bytes(id.PartA()), U32Bytes(id.PartB())}), false),
                    ChunkBytes(SCENE_DATA_CHUNK, {}, false), ChunkBytes(SCENE_REFS_CHUNK, list, false)}),
            true);
    };
    struct Case {
        const char* what;
        int ref;
        Class_ID target;
        int targetRefs;
        IOResult want;
    };
    // The first case is the control: the same scene layout with a right target loads, so the
    // refusals that follow are due to the class and not to a malformed scene. It must stay first,
    // since the warm-up load below expects the first case to succeed.
    const Case cases[] = {
        {"a reflection generator in its place", kReflectGenRef, REFLECTGEN_CLASS_ID, 3, IO_OK},
        {"a reflection generator as the refraction's", kRefractGenRef, REFLECTGEN_CLASS_ID, 3, IO_ERROR},
        {"a manager as the base shader", kBaseShaderRef, TEXMAPMGR_CLASS_ID, 257, IO_ERROR},
        {"a slot as the Cs map", kCsMapRef, TEXMAPSLOT_CLASS_ID, 2, IO_ERROR},
        {"a manager as the hook", kHookRef, TEXMAPMGR_CLASS_ID, 257, IO_ERROR},
        {"a generator as the manager", kTexmapMgrRef, REFRACTGEN_CLASS_ID, 4, IO_ERROR},
    };
    auto load = [](const std::vector<uint8_t>& scene, std::vector<ReferenceTarget*>& roots, TSTR& error) {
        ChunkReader r(scene.data(), scene.size());
        return LoadScene(r, roots, &error);
    };
    bool warm = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Object 0 is the material and object 1 the target, so the value 1 in the material's list
        // points at the second object. The roots chunk says one root, index 0. The target has no
        // references of its own, hence -1 twice.
        std::vector<uint8_t> scene =
            ChunkBytes(SCENE_CHUNK,
                       Concat({ChunkBytes(SCENE_VERSION_CHUNK, U32Bytes(1), false),
                               object(MATERIAL_CLASS_ID, OSTRELMTL_CLASS_ID, kNumRefs, c.ref, 1),
                               object(SHADER_CLASS_ID, c.target, c.targetRefs, -1, -1),
                               ChunkBytes(SCENE_ROOTS_CHUNK, Concat({U32Bytes(1), U32Bytes(0)}), false)}),
                       true);
        std::vector<ReferenceTarget*> roots;
        TSTR error;
        if (!warm) { // the host makes what it keeps for every load on the first one
            ASSERT_EQ(load(scene, roots, error), IO_OK) << error.data();
            roots[0]->DeleteMe();
            roots.clear();
            warm = true;
        }
        // The baseline is taken after the warm-up and before the load under test. Taken earlier,
        // it would count the objects the host keeps from its first load as leaks.
        const int objects = LiveAnimatables(), rays = LiveRayClients();
        ASSERT_EQ(load(scene, roots, error), c.want) << error.data();
        // A refused load hands nothing to the test, so there is nothing to delete in that branch.
        // The counts after it then show that the loader took down both the material and its
        // clients by itself.
        if (c.want == IO_OK) {
            EXPECT_EQ(static_cast<OstrelMtl*>(roots[0])->GetReflectGen()->ClassID(), REFLECTGEN_CLASS_ID);
            roots[0]->DeleteMe();
        }
        EXPECT_EQ(LiveAnimatables(), objects);
        EXPECT_EQ(LiveRayClients(), rays);
    }
}

TEST_F(LifeTest, ANewShaderTakesItsPlaceAndTheOldOneGoes) {
    TestRefHolder watcher; // hears what the material tells its dependents
    watcher.ReplaceReference(0, mtl);
    // Baseline for the number of fixture shaders alive, taken before any is made here. The
    // material starts with its default shader, which is not a fixture shader and so does not enter
    // the count.
    const int live = FixtureShader::live;
    FixtureShader* first = MakeShader(sampleShaderDesc);
    mtl->SetShader(kBaseShader, first, REBUILD_KEEP_BY_NAME);
    EXPECT_EQ(mtl->GetShader(kBaseShader), first);
    EXPECT_EQ(first->GetMtl(), static_cast<IOShaderBaseMtl*>(mtl));
    EXPECT_EQ(first->noAutoDelete, 0);
    EXPECT_EQ(mtl->ivalid, NEVER);
    EXPECT_TRUE(watcher.Heard(REFMSG_SUBANIM_STRUCTURE_CHANGED));
    // The new base shader brings 3 rows, 0 to 2, and row 3 is the separator. The highlight rows
    // therefore start at 4 where they started at 9 before, although the highlight shader itself
    // was not changed.
    EXPECT_EQ(mtl->GetTexmapMgr()->NumBaseRows(), 3) << "the rows are the new shader's";
    EXPECT_STREQ(mtl->GetTexmapMgr()->GetRowName(4), "Highlight Color");

    // The replaced shader goes when nothing refers to it, and lives on while something does.
    mtl->SetShader(kBaseShader, MakeShader(sampleShaderDesc), REBUILD_KEEP_BY_NAME);
    EXPECT_EQ(FixtureShader::live, live + 1) << "the first shader is gone";
    TestRefHolder other;
    // A second holder takes the current shader before it is replaced. After the next change two
    // fixture shaders live, the new one and the one held here, giving live + 2; when the holder
    // lets go the count returns to live + 1.
    other.ReplaceReference(0, mtl->GetShader(kBaseShader));
    auto* kept = static_cast<FixtureShader*>(mtl->GetShader(kBaseShader));
    mtl->SetShader(kBaseShader, MakeShader(sampleShaderDesc), REBUILD_FRESH);
    EXPECT_EQ(FixtureShader::live, live + 2);
    EXPECT_EQ(other.ref, kept);
    EXPECT_EQ(kept->noAutoDelete, 0);
    EXPECT_EQ(kept->GetParamBlock(0)->GetColor(sample_color), Color(0.2f, 0.4f, 0.6f)) << "still whole";
    other.DeleteReference(0);
    EXPECT_EQ(FixtureShader::live, live + 1);

    // Taking the shader it has already changes nothing of the shader.
    FixtureShader* same = static_cast<FixtureShader*>(mtl->GetShader(kBaseShader));
    // Offering the shader already in place is the dangerous order: if the old reference were
    // dropped before the new one was taken, the shader would lose its last holder and be deleted
    // while being installed. The same pointer and an unchanged count show that it survives.
    mtl->SetShader(kBaseShader, same, REBUILD_KEEP_BY_NAME);
    EXPECT_EQ(mtl->GetShader(kBaseShader), same);
    EXPECT_EQ(FixtureShader::live, live + 1);
    watcher.ReplaceReference(0, nullptr, false); // the material is the test's
}

// While the engine renders, and for a `which` that names no shader, nothing changes and nothing
// is reported.
TEST_F(LifeTest, ARefusedShaderChangeChangesNothing) {
    struct Case {
        const char* what;
        int which;
        int rendering;
        int mode;
    };
    const Case cases[] = {
        {"base, while rendering", kBaseShader, 1, REBUILD_KEEP_BY_NAME},
        {"highlight, while rendering", kHighlightShader, 1, REBUILD_FRESH},
        {"which 2, keeping by name", 2, 0, REBUILD_KEEP_BY_NAME},
        {"which -1, fresh", -1, 0, REBUILD_FRESH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TexmapMgr* mgr = mtl->GetTexmapMgr();
        // Puts a map in row 2 so that a manager rebuild would have something to lose or move. An
        // empty manager could be rebuilt without the map comparison noticing.
        mgr->SetTexmap(2, new TestTexmap);
        OMaxShaderBase* base = mtl->GetShader(kBaseShader);
        OMaxShaderBase* highlight = mtl->GetShader(kHighlightShader);
        const std::vector<TexmapSlot*> slots = Slots(mgr);
        Texmap* map = mgr->GetTexmap(2);
        // The update replaces the initial NEVER with a real validity. Without it a refused change
        // that still invalidated the material would compare NEVER with NEVER and pass.
        Update();
        const Interval before = mtl->ivalid;
        TestRefHolder watcher;
        // The watcher is attached after the map has been set and the update run, so the messages
        // of that setup are not in its list and the list can be required to be empty.
        watcher.ReplaceReference(0, mtl);

        FixtureShader* offered = MakeShader(sampleShaderDesc);
        TestRefHolder caller; // the caller's shader stays the caller's
        caller.ReplaceReference(0, offered);
        // The flag is up only around the call. The cases with a bad index run with it down, which
        // shows that the index by itself is enough for a refusal.
        Settings().rendering = c.rendering;
        mtl->SetShader(c.which, offered, c.mode);
        Settings().rendering = 0;

        EXPECT_EQ(mtl->GetShader(kBaseShader), base);
        EXPECT_EQ(mtl->GetShader(kHighlightShader), highlight);
        EXPECT_EQ(mtl->GetReference(kBaseShaderRef), base);
        EXPECT_EQ(Slots(mgr), slots);
        EXPECT_EQ(mgr->GetTexmap(2), map);
        EXPECT_EQ(RowNames(mgr), kDefaultRows);
        EXPECT_EQ(mtl->ivalid, before);
        EXPECT_TRUE(watcher.messages.empty());
        // The offered shader must not have been told about the material either. A back pointer set
        // before the refusal would outlive the call, as the caller keeps the shader.
        EXPECT_EQ(offered->GetMtl(), nullptr);
        watcher.ReplaceReference(0, nullptr, false); // the material is the test's
        caller.DeleteReference(0);
    }
}

// A new base shader writes its default Cs, Os and two-sided switch only while the material's
// base is unedited; a highlight shader never does.
TEST_F(LifeTest, ANewBaseShaderKeepsAnEditedBase) {
    EXPECT_EQ(mtl->baseEdited, 0);
    // With the flag still 0, the new shader's own colours and two-sided switch arrive in the
    // material. The edits that follow use other values, red for Cs, grey for Os and 0 for
    // two-sided, so an overwrite would be visible in each of the three.
    mtl->SetShader(kBaseShader, MakeShader(sampleShaderDesc), REBUILD_KEEP_BY_NAME);
    EXPECT_EQ(mtl->GetCsColor(0, FOREVER), Color(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(mtl->GetOsColor(0, FOREVER), Color(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(mtl->GetTwoSided(0, FOREVER), 1);

    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->SetOsColor(Color(0.5f, 0.5f, 0.5f), 0);
    mtl->SetTwoSided(0, 0);
    EXPECT_EQ(mtl->baseEdited, 1);
    mtl->SetShader(kBaseShader, MakeShader(sampleShaderDesc), REBUILD_KEEP_BY_NAME);
    mtl->SetShader(kHighlightShader, MakeShader(sampleShaderDesc), REBUILD_KEEP_BY_NAME);
    EXPECT_EQ(mtl->GetCsColor(0, FOREVER), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->GetOsColor(0, FOREVER), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(mtl->GetTwoSided(0, FOREVER), 0);
}

// Base-edited is cleared by making the default sub-objects and set by a real change of any of
// the five things the base is made of; other changes leave it.
TEST_F(LifeTest, TheBaseIsEditedByItsFiveParts) {
    // The three maps are set once and notified later through these pointers. The cases thus rely
    // on SetDefaultSubObjects leaving the material's own maps in place, unlike Reset, which clears
    // them.
    auto* cs = new TestTexmap;
    auto* os = new TestTexmap;
    auto* bump = new TestTexmap;
    mtl->SetSubTexmap(map_cs, cs);
    mtl->SetSubTexmap(map_os, os);
    mtl->SetSubTexmap(map_bump, bump);
    struct Case {
        const char* what;
        std::function<void()> change;
        int edited;
    };
    // The changes are lambdas that look up the shader, manager or generator when they run.
    // SetDefaultSubObjects is called before each of them and may put other objects in place, so a
    // pointer fetched while the table is built could be out of date.
    const Case cases[] = {
        {"a base shader parameter", [&] { BaseShaderBlock()->SetValue(dflt_Kd, 0, 0.25f); }, 1},
        {"a manager row's amount", [&] { mtl->GetTexmapMgr()->SetAmount(0, 0.5f, 0); }, 1},
        {"the Cs colour", [&] { mtl->SetCsColor(Color(0.0f, 1.0f, 0.0f), 0); }, 1},
        {"the Cs map", [&] { cs->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }, 1},
        {"the Os map", [&] { os->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }, 1},
        {"the bump map", [&] { bump->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }, 0},
        {"the highlight shader",
         [&] { mtl->GetShader(kHighlightShader)->GetParamBlock(0)->SetValue(hl_glossiness, 0, 0.1f); }, 0},
        {"the composite amount", [&] { mtl->SetCompAmt(0.5f, 0); }, 0},
        {"the reflection generator", [&] { mtl->GetReflectGen()->pblock->SetValue(refl_gloss_on, 0, 1); }, 0},
    };
    for (const Case& c : cases) {
        mtl->SetDefaultSubObjects();
        ASSERT_EQ(mtl->baseEdited, 0) << c.what;
        c.change();
        EXPECT_EQ(mtl->baseEdited, c.edited) << c.what;
    }
    mtl->Reset();
    EXPECT_EQ(mtl->baseEdited, 0) << "reset";
}

// Reset: defaults everywhere and no map at all, the same shaders, a new hook and new clients.
TEST_F(LifeTest, ResetKeepsTheObjectsAndRenewsTheHookAndClients) {
    TexmapMgr* mgr = mtl->GetTexmapMgr();
    ReflectGen* reflect = mtl->GetReflectGen();
    RefractGen* refract = mtl->GetRefractGen();
    OMaxShaderBase* base = mtl->GetShader(kBaseShader);
    OMaxShaderBase* highlight = mtl->GetShader(kHighlightShader);
    auto* uv = static_cast<StdUVGen*>(mtl->GetUVGen());
    ReferenceTarget* hook = mtl->GetReference(kHookRef);
    // One map goes into each kind of range: own maps, a base row, a highlight row, the
    // reflection's focus map, and the refraction's two maps. 7 + 9 is row 9, the first highlight
    // row, past the separator at row 8.
    for (int i : {int(map_cs), int(map_env), 7 + 2, 7 + 9, mtl->GetReflectMapBase(), mtl->GetRefractMapBase(),
                  mtl->GetRefractMapBase() + 1})
        mtl->SetSubTexmap(i, new TestTexmap);
    mgr->SetAmount(0, 0.25f, 0);
    BaseShaderBlock()->SetValue(dflt_Kd, 0, 0.25f);
    reflect->pblock->SetValue(refl_gloss_on, 0, 1);
    uv->SetUScl(3.0f, 0);
    mtl->SetCompType(0, 0);
    // Holding the old hook keeps its address in use. Were it freed during the reset, the new hook
    // could be given the same address and the comparison of old and new hook would fail for no
    // real reason.
    TestRefHolder hookWatch;
    hookWatch.ReplaceReference(0, hook);
    const void* old[3] = {mtl->GetReflectRayClient(), mtl->GetRefractRayClient(), mtl->GetLumaClient()};
    const int rays = LiveRayClients(), lumas = LiveLumaClients();
    // Empties the engine record so that it holds the reset's calls and nothing from the setup. The
    // client addresses were saved before, because the reset replaces them and they are needed
    // afterwards as text.
    ResetEngine();

    mtl->Reset();
    for (int i = 0; i < mtl->NumSubTexmaps(); ++i)
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr) << i;
    EXPECT_EQ(mtl->GetTexmapMgr(), mgr);
    EXPECT_EQ(mtl->GetReflectGen(), reflect);
    EXPECT_EQ(mtl->GetRefractGen(), refract);
    EXPECT_EQ(mtl->GetShader(kBaseShader), base);
    EXPECT_EQ(mtl->GetShader(kHighlightShader), highlight);
    EXPECT_EQ(mtl->GetUVGen(), uv);
    EXPECT_FLOAT_EQ(mgr->GetAmount(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(BaseShaderBlock()->GetFloat(dflt_Kd), 1.0f);
    EXPECT_EQ(reflect->pblock->GetInt(refl_gloss_on), 0);
    EXPECT_FLOAT_EQ(uv->GetUScl(0), 1.0f);
    Interval valid = FOREVER;
    // Type 2 is the default; the setup stored 0, so the value has really been put back.
    EXPECT_EQ(mtl->GetCompType(0, valid), 2);
    EXPECT_EQ(RowNames(mgr), kDefaultRows);

    EXPECT_NE(mtl->GetReference(kHookRef), nullptr);
    EXPECT_NE(mtl->GetReference(kHookRef), hook);
    EXPECT_EQ(hookWatch.ref, hook) << "the old hook was let go of, not deleted under its holders";
    // All three releases come before the first creation. The live counts alone could not show
    // this, as they are the same before and after in either order.
    EXPECT_EQ(EngineRecord(), (Texts{Call("ReleaseRayClient", old[0]), Call("ReleaseRayClient", old[1]),
                                     Call("ReleaseLumaClient", old[2]), "CreateRayClient(2)",
                                     "CreateRayClient(2)", "CreateLumaClient(2)"}));
    EXPECT_EQ(LiveRayClients(), rays);
    EXPECT_EQ(LiveLumaClients(), lumas);
    hookWatch.DeleteReference(0);
}

TEST_F(LifeTest, NoClientOutlivesTheMaterial) {
    const int rays = LiveRayClients(), lumas = LiveLumaClients();
    OstrelMtl* other = NewMtl();
    EXPECT_EQ(LiveRayClients(), rays + 2);
    EXPECT_EQ(LiveLumaClients(), lumas + 1);
    RecordingEditor editor;
    // The editor is a local object standing in for an open dialog. Deleting the material must tell
    // it so, exactly once, which the counter checks.
    other->paramDlg = &editor;
    other->DeleteMe();
    EXPECT_EQ(editor.deleted, 1);
    EXPECT_EQ(LiveRayClients(), rays);
    EXPECT_EQ(LiveLumaClients(), lumas);
    // Released through their servers.
    int releases = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test,
    // and its bool adds 0 or 1. The record also holds the creations, which start with another
    // word; two ray clients and one lighting client make 3.
    for (const std::string& s : EngineRecord())
        releases += s.rfind("Release", 0) == 0;
    EXPECT_EQ(releases, 3);
}

// Clearing the hook first gives all three clients back to the engine.
TEST_F(LifeTest, DroppingTheHookReleasesEveryClient) {
    // The pointers are saved while the clients exist. After the hook is cleared the material
    // answers null for them, and the addresses are used only to build the expected text.
    const void* clients[3] = {mtl->GetReflectRayClient(), mtl->GetRefractRayClient(), mtl->GetLumaClient()};
    const int rays = LiveRayClients(), lumas = LiveLumaClients();
    ResetEngine();
    mtl->ReplaceReference(kHookRef, nullptr);
    EXPECT_EQ(EngineRecord(),
              (Texts{Call("ReleaseRayClient", clients[0]), Call("ReleaseRayClient", clients[1]),
                     Call("ReleaseLumaClient", clients[2])}));
    EXPECT_EQ(mtl->GetLumaClient(), nullptr);
    EXPECT_EQ(LiveRayClients(), rays - 2);
    EXPECT_EQ(LiveLumaClients(), lumas - 1);
}

// Without a hook, a management object or its servers the material makes no clients and asks
// nothing of what is missing, and none of its operations leaves a client behind.
TEST_F(LifeTest, AMaterialWithoutItsEngineLinksWorks) {
    struct Case {
        const char* what;
        bool dropHook;               // after the material is made
        int management, rays, lumas; // the engine's links while it is made
        int wantRays, wantLumas;     // clients it holds then
        bool engine;                 // whether it reaches an engine at all
    };
    // The two servers are independent: without a ray server the lighting client is still made, and
    // the other way round. The last case starts like a complete engine and differs in what happens
    // later, when the reset asks for new ray clients and gets none.
    const Case cases[] = {
        {"no hook", true, 1, 1, 1, 0, 0, false},
        {"no management", false, 0, 1, 1, 0, 0, false},
        {"no ray server", false, 1, 0, 1, 0, 1, true},
        {"no lighting server", false, 1, 1, 0, 2, 0, true},
        {"no servers", false, 1, 0, 0, 0, 0, true},
        {"a ray server that makes no more", false, 1, 1, 1, 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEngine();
        // These settings must be in place before NewMtl, since the clients are made along with the
        // material. The dropped hook is the exception: it is cleared afterwards, and its clients
        // go with it.
        Settings().hooksHaveManagement = c.management;
        Settings().hasRayServer = c.rays;
        Settings().hasLumaServer = c.lumas;
        Settings().reflectionBits = 0x1000;
        const int rays = LiveRayClients(), lumas = LiveLumaClients();
        OstrelMtl* m = NewMtl();
        if (c.dropHook) m->ReplaceReference(kHookRef, nullptr);
        EXPECT_EQ(LiveRayClients() - rays, c.wantRays);
        EXPECT_EQ(LiveLumaClients() - lumas, c.wantLumas);

        // From here on the engine makes no ray clients, so the reset further down releases the old
        // ones and cannot replace them. The final counts show that such a half-equipped material
        // still leaves nothing behind.
        Settings().rayClientsLeft = 0; // whatever the engine still has, it makes no more
        Settings().rendering = 1;      // an engine that is there refuses the change
        m->ivalid = NEVER;
        Interval valid = FOREVER;
        m->Update(0, valid);
        EXPECT_EQ((m->Requirements(-1) & 0x1000) != 0, c.engine)
            << "the requirement source, when there is one";
        // With rendering on, an engine that can be reached refuses the change, and one that cannot
        // be reached has no say, so the shader is taken. The extra holder covers both outcomes: a
        // refused shader has an owner, and a taken one is released at the end.
        FixtureShader* offered = MakeShader(sampleShaderDesc);
        TestRefHolder caller;
        caller.ReplaceReference(0, offered);
        m->SetShader(kBaseShader, offered, REBUILD_KEEP_BY_NAME);
        EXPECT_EQ(m->GetShader(kBaseShader) == offered, !c.engine);
        Settings().rendering = 0;
        m->Reset();
        m->DeleteMe();
        caller.DeleteReference(0);
        EXPECT_EQ(LiveRayClients(), rays);
        EXPECT_EQ(LiveLumaClients(), lumas);
    }
}

// The reference order of a clone, as the remap directory is asked.
class RecordingRemap : public DefaultRemapDir {
public:
    // Notes the handle and leaves the cloning to the default directory, so watching does not alter
    // the result. The list also collects what the sub-objects ask for, which is why the test
    // filters it.
    RefTargetHandle CloneRef(RefTargetHandle from) override {
        asked.push_back(from);
        return DefaultRemapDir::CloneRef(from);
    }
    std::vector<RefTargetHandle> asked;
};

TEST_F(LifeTest, ACloneSharesNothingButClonedReferences) {
    mtl->SetSubTexmap(map_cs, new RequiringTexmap);
    mtl->SetSubTexmap(7 + 2, new RequiringTexmap);                    // manager row "Ka"
    mtl->SetSubTexmap(mtl->GetReflectMapBase(), new RequiringTexmap); // the reflection's focus map
    mtl->SetCsColor(Color(0.1f, 0.2f, 0.3f), 0);
    mtl->SetName("Source");
    mtl->scrollPos = 120;
    mtl->rollupClosed[0] = 0;
    mtl->rollupClosed[1] = 0;
    mtl->rollupClosed[2] = 1;
    mtl->managerRollupClosed = 1;
    const int rays = LiveRayClients(), lumas = LiveLumaClients();

    RecordingRemap remap;
    auto* copy = static_cast<OstrelMtl*>(mtl->Clone(remap));
    ASSERT_NE(copy, nullptr);
    // Reference numbers in the order they are cloned, blocks 6 and 0 first. Numbers 9 and 10 hold
    // nothing. The hook, 11, is not asked for through the directory, yet the clone must have one
    // of its own, as the loop over all references shows.
    const int order[] = {6, 0, 1, 7, 2, 3, 18, 12, 13, 4, 5, 14, 15, 8, 16, 17};
    std::vector<RefTargetHandle> mine;
    for (RefTargetHandle from : remap.asked)
        if (from && mtl->FindRef(from) >= 0) mine.push_back(from);
    // Empty references are left out of the expected list, so the order is compared for those the
    // material really holds, whichever maps the setup has placed.
    std::vector<RefTargetHandle> want;
    for (int i : order)
        if (mtl->GetReference(i)) want.push_back(mtl->GetReference(i));
    EXPECT_EQ(mine, want) << "the references are cloned in their order";

    for (int i = 0; i < kNumRefs; ++i) {
        if (!mtl->GetReference(i)) {
            EXPECT_EQ(copy->GetReference(i), nullptr) << i;
            continue;
        }
        // Same class at a different address means a true copy and not a shared object. The
        // assertion stops the test on null, since the next lines call through the pointer.
        ASSERT_NE(copy->GetReference(i), nullptr) << i;
        EXPECT_NE(copy->GetReference(i), mtl->GetReference(i)) << i;
        EXPECT_EQ(copy->GetReference(i)->ClassID(), mtl->GetReference(i)->ClassID()) << i;
    }
    EXPECT_NE(copy->GetReflectRayClient(), mtl->GetReflectRayClient());
    EXPECT_NE(copy->GetLumaClient(), nullptr);
    EXPECT_EQ(LiveRayClients(), rays + 2) << "only the clone's own two";
    EXPECT_EQ(LiveLumaClients(), lumas + 1);

    EXPECT_STREQ(copy->GetName(), "Source");
    EXPECT_EQ(copy->GetCsColor(0, FOREVER), Color(0.1f, 0.2f, 0.3f));
    // The scroll position starts again at 0 although the source had 120, while the rollup states
    // are carried over. The source's rollups were set against their initial values so that a copy
    // can be told from a default.
    EXPECT_EQ(copy->scrollPos, 0);
    EXPECT_EQ(copy->rollupClosed[0], 0);
    EXPECT_EQ(copy->rollupClosed[1], 0);
    EXPECT_EQ(copy->rollupClosed[2], 1);
    EXPECT_EQ(copy->managerRollupClosed, 1);
    EXPECT_EQ(copy->ivalid, NEVER);
    EXPECT_EQ(copy->GetShader(kBaseShader)->GetMtl(), static_cast<IOShaderBaseMtl*>(copy));
    TexmapMgr* mgr = copy->GetTexmapMgr();
    // The back pointers must lead to the clone. A manager or generator still naming the source as
    // its owner would report its changes to the wrong material and dangle once the source is
    // deleted.
    EXPECT_EQ(mgr->owner, copy);
    EXPECT_EQ(RowNames(mgr), kDefaultRows) << "the clone's manager read its shaders";
    EXPECT_NE(mgr->GetTexmap(2), nullptr);
    EXPECT_NE(mgr->GetTexmap(2), mtl->GetTexmapMgr()->GetTexmap(2));
    EXPECT_NE(copy->GetSubTexmap(copy->GetReflectMapBase()), nullptr);
    EXPECT_EQ(copy->GetReflectGen()->owner, copy);

    copy->DeleteMe();
    EXPECT_EQ(LiveRayClients(), rays);
    EXPECT_EQ(LiveLumaClients(), lumas);
}

} // namespace
