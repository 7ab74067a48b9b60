// The shader base: creation through the descriptor, identity, references and sub-animatables by
// index, change notifications, reset, cloning, deletion and the index-of-refraction lookup.
#include <gtest/gtest.h>

#include "fixture_shaders.h"
#include "host/testing/blockaccess.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "shader_test_mtl.h"
#include "tests/common/descriptor_errors.h"

namespace {

// Records what a descriptor tells the user interface bound to it.
class RecordingUI : public ParamBlockUI {
public:
    // Binds the recorder to the descriptor for its own lifetime. The destructor removes the same
    // pointer, so the descriptor has to outlive the recorder; the tests pass the shared samplePB
    // and keep the recorder on the stack.
    explicit RecordingUI(ParamBlockDesc2& d) : desc(d) { ParamBlockTesting::AddUI(desc, this); }
    ~RecordingUI() override { ParamBlockTesting::RemoveUI(desc, this); }
    // Keeps the calls in order with their tab index, so a test can compare the whole list and
    // notice an extra or repeated call as well as a missing one.
    void InvalidateUI(ParamID id, int tabIndex) override { calls.push_back({id, tabIndex}); }
    ParamBlockDesc2& desc;
    std::vector<std::pair<ParamID, int>> calls;
};

// A material that uses a freshly made sample shader as its base shader.
class SampleInMtl : public ::testing::Test {
protected:
    // The shader goes under the material before its block is fetched. The fatal assertion matters
    // here: when it fails in SetUp, gtest skips the test body, which would otherwise use a null
    // block.
    void SetUp() override {
        shader = MakeShader(sampleShaderDesc);
        mtl.SetBaseShader(shader);
        block = shader->GetParamBlock(0);
        ASSERT_NE(nullptr, block);
    }
    // Tests on this fixture never call DeleteMe on the shader. The material's reference keeps it
    // alive, and losing its last dependent is what deletes it, as the ShaderDeletion test checks.
    ShaderTestMtl mtl;
    FixtureShader* shader = nullptr;
    IParamBlock2* block = nullptr;
};

TEST(ShaderCreation, TheFixtureTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

TEST(ShaderCreation, TheDescriptorMakesTheBlocksAsTheFirstReferences) {
    FixtureShader* s = MakeShader(pairShaderDesc);
    EXPECT_EQ(2, s->NumRefs());
    EXPECT_EQ(2, s->NumSubs());
    // Fatal, like the check inside the loop, because the block lookups below need the array.
    ASSERT_NE(nullptr, s->pblocks);
    for (int i = 0; i < 2; ++i) {
        IParamBlock2* b = s->GetParamBlock(i);
        ASSERT_NE(nullptr, b) << i;
        // The block at index i must come from the descriptor's block description i. Reference,
        // sub-animatable and block indices therefore all agree for the first entries.
        EXPECT_EQ(pairShaderDesc.GetParamBlockDesc(i), b->GetDesc());
        EXPECT_EQ(b, s->GetReference(i));
        EXPECT_EQ(b, s->SubAnim(i));
        EXPECT_EQ(s, b->GetOwner());
        EXPECT_EQ(TSTR("pblock"), s->SubAnimName(i));
    }
    // A new shader starts with nothing valid, no material and automatic deletion allowed.
    EXPECT_EQ(NEVER, s->ivalid);
    EXPECT_EQ(nullptr, s->GetMtl());
    EXPECT_EQ(0, s->noAutoDelete);
    // Nothing refers to this shader, so no dependent will ever let go of it and the test has to
    // delete it itself.
    s->DeleteMe();
}

TEST(ShaderCreation, IdentityComesFromTheDescriptor) {
    FixtureShader* s = MakeShader(sampleShaderDesc);
    TSTR name;
    s->GetClassName(name);
    EXPECT_EQ(TSTR("Sample Shader"), name);
    EXPECT_EQ(SHADER_CLASS_ID, s->SuperClassID());
    EXPECT_EQ(sampleShaderDesc.ClassID(), s->ClassID());
    EXPECT_EQ(TSTR("subtexmap"), s->GetSubTexmapSlotName(3));
    s->DeleteMe();
}

TEST(ShaderCreation, AShaderWithoutBlocksHasNoBlockArray) {
    FixtureShader* s = MakeShader(barrenShaderDesc);
    EXPECT_EQ(nullptr, s->pblocks);
    // The count is 2 although there is no block at all, so an index below NumRefs does not promise
    // a block. The lookups below have to cope with the null array.
    EXPECT_EQ(2, s->NumRefs());
    EXPECT_EQ(nullptr, s->GetParamBlock(0));
    EXPECT_EQ(nullptr, s->GetParamBlockByID(0));
    EXPECT_EQ(nullptr, s->GetReference(0));
    EXPECT_EQ(nullptr, s->SubAnim(1));
    s->DeleteMe();
}

// A shader with sub-texmaps that does not answer them itself: the base answers nothing for the
// indices past its blocks and stores nothing there.
TEST(ShaderReferences, IndicesPastTheBlocksReachNoBlock) {
    FixtureShader* s = MakeShader(mappedShaderDesc);
    IParamBlock2* b = s->GetParamBlock(0);
    ASSERT_NE(nullptr, b);
    // One block at index 0 plus two more indices, 1 and 2, that the base counts but cannot answer.
    ASSERT_EQ(3, s->NumRefs());
    TestTexmap map;
    struct Case {
        int index;
        IParamBlock2* block;
    };
    // Indices -1 and 3 lie just outside the counted range; 1 and 2 lie inside it but past the
    // single block. All four must give null without reading beyond the block array.
    const Case cases[] = {{-1, nullptr}, {0, b}, {1, nullptr}, {2, nullptr}, {3, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.block, s->GetReference(c.index)) << c.index;
        EXPECT_EQ(c.block, s->SubAnim(c.index)) << c.index;
        EXPECT_EQ(c.block, s->GetParamBlock(c.index)) << c.index;
        // Index 0 is left out because storing there would replace the real block. For the others
        // the map must not be kept.
        if (c.index != 0) s->SetReference(c.index, &map);
    }
    // Looks again after all the writes, since a store that went to the wrong slot would show up in
    // a different index than the one just tested.
    EXPECT_EQ(b, s->GetReference(0));
    EXPECT_EQ(nullptr, s->GetReference(1));
    s->DeleteMe();
}

TEST(ShaderReferences, BlocksAreFoundByIdPastAnEmptySlot) {
    FixtureShader* s = MakeShader(pairShaderDesc);
    IParamBlock2* second = s->GetParamBlock(1);
    // Emptying slot 0 does not move the second block down: it stays at index 1 with id 1. A search
    // by id has to step over the null slot instead of stopping at it or reading through it.
    ASSERT_EQ(REF_SUCCEED, s->DeleteReference(0));
    EXPECT_EQ(nullptr, s->GetParamBlock(0));
    EXPECT_EQ(nullptr, s->GetParamBlockByID(0));
    EXPECT_EQ(second, s->GetParamBlockByID(1));
    // No block has id 2, so the search runs through both slots and ends with null.
    EXPECT_EQ(nullptr, s->GetParamBlockByID(2));
    s->DeleteMe();
}

TEST_F(SampleInMtl, TheMaterialIsHandedToTheShader) { EXPECT_EQ(&mtl, shader->GetMtl()); }

TEST_F(SampleInMtl, AParameterChangeReachesTheMaterialAndInvalidatesTheShader) {
    RecordingUI ui(samplePB);
    // Set to the opposite of the expected result, so that NEVER below can only come from the
    // notification.
    shader->ivalid = FOREVER;
    ASSERT_TRUE(block->SetValue(sample_kd, 0, 2.0f));
    EXPECT_EQ(NEVER, shader->ivalid);
    EXPECT_TRUE(mtl.HeardChangeFrom(shader));
    // One SetValue must give exactly one call, with -1 as the tab index for a parameter set
    // without one.
    EXPECT_EQ((std::vector<std::pair<ParamID, int>>{{sample_kd, -1}}), ui.calls);
}

TEST_F(SampleInMtl, OnlyTheChangeMessageInvalidates) {
    shader->ivalid = FOREVER;
    PartID part = PART_ALL;
    // The message comes from the shader's own block, so it is the message kind and not the sender
    // that leaves the interval alone.
    EXPECT_EQ(REF_SUCCEED, shader->NotifyRefChanged(FOREVER, block, part, REFMSG_SUBANIM_STRUCTURE_CHANGED));
    EXPECT_EQ(FOREVER, shader->ivalid);
    // A change from something that is not one of the blocks still invalidates, without the UI.
    RecordingUI ui(samplePB);
    TestTexmap other;
    EXPECT_EQ(REF_SUCCEED, shader->NotifyRefChanged(FOREVER, &other, part, REFMSG_CHANGE));
    EXPECT_EQ(NEVER, shader->ivalid);
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(SampleInMtl, ResetRestoresTheBlockAndPushesTheDefaultsIntoTheMaterial) {
    // Block and material values are all moved away from the defaults first, otherwise the checks
    // after Reset would pass even if it did nothing.
    block->SetValue(sample_kd, 0, 3.0f);
    block->SetValue(sample_color, 0, Color(1.0f, 0.0f, 0.0f));
    mtl.cs = Color(0.0f, 0.0f, 0.0f);
    mtl.os = Color(0.0f, 0.0f, 0.0f);
    mtl.twoSided = 0;
    // Emptied so that the comparison at the end counts just the setter calls made by Reset: three,
    // each at time 0.
    mtl.setTimes.clear();

    shader->Reset();
    EXPECT_EQ(0.8f, block->GetFloat(sample_kd));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f), block->GetColor(sample_color));
    EXPECT_EQ(Color(0.25f, 0.5f, 0.75f), mtl.cs);
    EXPECT_EQ(Color(0.9f, 0.8f, 0.7f), mtl.os);
    EXPECT_EQ(1, mtl.twoSided);
    EXPECT_EQ((std::vector<TimeValue>{0, 0, 0}), mtl.setTimes);
}

TEST(ShaderReset, WithoutAMaterialOnlyTheBlocksReset) {
    FixtureShader* s = MakeShader(sampleShaderDesc);
    s->GetParamBlock(0)->SetValue(sample_kd, 0, 3.0f);
    // GetMtl is null here, so Reset has to restore the block and leave out the step that pushes
    // defaults into a material.
    s->Reset();
    EXPECT_EQ(0.8f, s->GetParamBlock(0)->GetFloat(sample_kd));
    s->DeleteMe();
}

TEST_F(SampleInMtl, ACloneCopiesTheBlocksButNotTheCaches) {
    block->SetValue(sample_kd, 0, 4.0f);
    block->SetValue(sample_mode, 0, 5);
    shader->SetName("original");
    shader->ivalid = FOREVER;
    // Fills cachedMode from the block, which holds 5 at this point; the value must be set before
    // this call.
    mtl.RenderBegin(0, 0);
    TestShadeContext sc;
    mtl.Shade(sc); // fills the snapshot
    // Proves that the original's caches are filled. If they were still zero, the zero checks on
    // the copy would pass without showing anything. Index 1 of paramFloats is the row of
    // sample_kd.
    ASSERT_EQ(5, shader->cachedMode);
    ASSERT_EQ(4.0f, shader->paramFloats[1]);

    DefaultRemapDir remap;
    auto* copy = static_cast<FixtureShader*>(shader->Clone(remap));
    ASSERT_NE(nullptr, copy);
    IParamBlock2* copied = copy->GetParamBlock(0);
    ASSERT_NE(nullptr, copied);
    // The clone needs a block of its own, owned by the copy; a shared block would let an edit of
    // one shader change the other.
    EXPECT_NE(block, copied);
    EXPECT_EQ(copy, copied->GetOwner());
    EXPECT_EQ(4.0f, copied->GetFloat(sample_kd));
    EXPECT_EQ(5, copied->GetInt(sample_mode));
    EXPECT_EQ(TSTR("original"), copy->GetName());
    // The original was set to FOREVER above, so NEVER shows that the interval is not copied along
    // with the parameters.
    EXPECT_EQ(NEVER, copy->ivalid);
    // The copy belongs to no material until one takes it, hence the explicit DeleteMe at the end.
    EXPECT_EQ(nullptr, copy->GetMtl());
    EXPECT_EQ(0, copy->cachedMode);
    EXPECT_EQ(0.0f, copy->paramFloats[1]);
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), copy->paramColors[0]);
    // The copy's block is its own.
    copied->SetValue(sample_kd, 0, 1.0f);
    EXPECT_EQ(4.0f, block->GetFloat(sample_kd));
    copy->DeleteMe();
}

TEST(ShaderDeletion, TheNoAutoDeleteFlagKeepsTheShaderAlive) {
    // The live count is static and shared by the tests, so results are compared with its value at
    // the start and not with zero.
    const int before = FixtureShader::live;
    ShaderTestMtl mtl;
    FixtureShader* s = MakeShader(sampleShaderDesc);
    mtl.SetBaseShader(s);
    s->noAutoDelete = 1;
    mtl.SetBaseShader(nullptr); // the last dependent lets go
    EXPECT_EQ(before + 1, FixtureShader::live);
    // With the flag set, all three ways are refused: losing the last dependent, AutoDelete, which
    // reports REF_FAIL, and DeleteThis.
    EXPECT_EQ(REF_FAIL, s->AutoDelete());
    s->DeleteThis();
    EXPECT_EQ(before + 1, FixtureShader::live);

    // The flag is cleared before the shader is attached and released once more, because deletion
    // is tried when a dependent lets go. After the second release s points to a deleted object, so
    // just the count is read.
    s->noAutoDelete = 0;
    mtl.SetBaseShader(s);
    mtl.SetBaseShader(nullptr);
    EXPECT_EQ(before, FixtureShader::live);
}

TEST(ShaderIor, FindIorParamFindsOnlyAFloatOrPercentageNamedIorAmount) {
    struct Case {
        FixtureShaderDesc* desc;
        int emptySlot; // a block slot emptied first, or -1
        // The id FindIorParam should return, with -1 meaning that no parameter qualifies.
        ParamID id;
    };
    // The pair shader shows the search order. Its match sits in the block at slot 1, so emptying
    // slot 0 still finds pair_ior, while emptying slot 1 leaves nothing and gives -1. A colour or
    // an integer with the right name does not count.
    const Case cases[] = {
        {&sampleShaderDesc, -1, sample_ior},
        {&pairShaderDesc, -1, pair_ior}, // past a nameless float and a colour of that name
        {&pairShaderDesc, 0, pair_ior},  // past an empty slot
        {&pairShaderDesc, 1, -1},
        {&colorIorShaderDesc, -1, -1},
        {&intIorShaderDesc, -1, -1},
        {&caseIorShaderDesc, -1, -1}, // the name is compared with its letter case
        {&barrenShaderDesc, -1, -1},
        {&mappedShaderDesc, -1, -1},
    };
    for (const Case& c : cases) {
        FixtureShader* s = MakeShader(*c.desc);
        if (c.emptySlot >= 0) s->DeleteReference(c.emptySlot);
        EXPECT_EQ(c.id, s->FindIorParam()) << c.desc->ClassName() << " " << c.emptySlot;
        s->DeleteMe();
    }
}

// A descriptor whose dialog the test chooses, counting the rollout-state restores.
class DialogShaderDesc : public FixtureShaderDesc {
public:
    class Dialog : public IAutoMParamDlg {
    public:
        Class_ID ClassID() override { return Class_ID(0, 0); }
        void SetThing(ReferenceTarget*) override {}
        ReferenceTarget* GetThing() override { return nullptr; }
        void SetTime(TimeValue) override {}
        void ReloadDialog() override {}
        void DeleteThis() override {}
        void ActivateDlg(BOOL) override {}
        int NumMaps() override { return 0; }
        IParamMap2* GetMap(int) override { return nullptr; }
        void InvalidateUI() override {}
    };
    DialogShaderDesc() : FixtureShaderDesc("Dialog Shader", 0x5ade0300, 0, 0, 0) {}
    // Notes the window and the shader of each request, then hands back whatever the test put in
    // answer, null included.
    IAutoMParamDlg* CreateParamDlgs(HWND hwMtlEdit, IMtlParams*, ReferenceTarget* obj) override {
        editors.push_back(hwMtlEdit);
        owners.push_back(obj);
        return answer;
    }
    void RestoreRolloutState() override { ++restores; }

    IAutoMParamDlg* answer = nullptr;
    std::vector<HWND> editors;
    std::vector<ReferenceTarget*> owners;
    int restores = 0;
};

TEST(ShaderDialog, TheDescriptorMakesTheDialogAndRestoresItsRolloutsWhenThereIsOne) {
    DialogShaderDesc desc;
    DialogShaderDesc::Dialog dialog;
    FixtureShader* s = MakeShader(desc);
    // An arbitrary handle value; the descriptor just records it for the comparison below.
    HWND editor = HWND(0x1234);
    // The first request gets no dialog, so there is nothing whose rollouts could be restored and
    // the count stays 0. The second gets one and raises it to 1. Both requests are recorded, which
    // is why the lists below hold two entries.
    EXPECT_EQ(nullptr, s->CreateParamDlg(editor, nullptr));
    EXPECT_EQ(0, desc.restores);
    desc.answer = &dialog;
    // The cast compares the dialog through the same base type the shader returns.
    EXPECT_EQ(static_cast<ParamDlg*>(&dialog), s->CreateParamDlg(editor, nullptr));
    EXPECT_EQ(1, desc.restores);
    EXPECT_EQ((std::vector<HWND>{editor, editor}), desc.editors);
    EXPECT_EQ((std::vector<ReferenceTarget*>{s, s}), desc.owners);
    s->DeleteMe();
}

TEST(ShaderDefaults, SurfacePropertiesFillNothingAndAnswerAbsorbed) {
    FixtureShader* s = MakeShader(sampleShaderDesc);
    OtShadePacket p;
    OtPhotonShadePacket photon;
    // Diffuse and ior get unusual values so that any write by the base would be noticed; reflect
    // and transmit are left as constructed and must still be black.
    photon.diffuse = Color(0.1f, 0.2f, 0.3f);
    photon.ior = 1.7f;
    EXPECT_EQ(ULONG(PHOTON_ABSORBED), s->GetSurfaceProps(p, photon));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f), photon.diffuse);
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), photon.reflect);
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), photon.transmit);
    EXPECT_EQ(1.7f, photon.ior);
    s->DeleteMe();
}

} // namespace
