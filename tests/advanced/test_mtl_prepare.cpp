// The advanced material's prepared values: what Update reads and when, its validity, the change
// notifications, the evaluations the shaders and the packet call, the engine clients it makes
// through its hook, and what it asks of an open editor.
#include "fixtures.h"
#include "host/testing/animate.h"
#include "host/control.h"
#include "host/testing/mtleditor.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "host/testing/ui.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/none_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/refract_gen.h"
#include "materials/advanced/texmap_mgr.h"
#include "tests/shaders/expect_color.h"
#include "tests/shaders/fixture_shaders.h"

namespace {

using namespace ostrel_testing;

// The tests drive one fixture material by hand: they write its parameter blocks or swap its
// references, call Update, and compare the plain members it fills or the Eval calls that work from
// them. The member ivalid ties this together. A change notification drops it to NEVER, and Update
// reads the blocks again once ivalid no longer covers the time asked for. Several tests assign
// ivalid directly to force or suppress that read, because swapping a reference does not by itself
// reset it. Tests that delete the material set mtl to null afterwards, so nothing later reaches
// the dead object.
class PrepareTest : public MtlFixture {};

TEST_F(PrepareTest, UpdateReadsTheBlocksIntoThePreparedValues) {
    IParamBlock2* pb = mtl->pblock;
    pb->SetValue(omtl_twosided_on, 0, 1);
    pb->SetValue(omtl_opaque_alpha_on, 0, 1);
    pb->SetValue(omtl_transp_shadows_on, 0, 0);
    pb->SetValue(omtl_Cs_color, 0, Color(0.1f, 0.2f, 0.3f));
    pb->SetValue(omtl_Cs_map_amt, 0, 0.4f);
    pb->SetValue(omtl_Os_color, 0, Color(0.6f, 0.7f, 0.8f));
    pb->SetValue(omtl_use_Os_as_Tx_on, 0, 1);
    pb->SetValue(omtl_xtra_light_color, 0, Color(0.9f, 0.0f, 0.5f));
    pb->SetValue(omtl_Ld_map_amt, 0, 0.25f);
    pb->SetValue(omtl_env_map_on, 0, 1);
    // The negative amount has to arrive as it is; clamping at zero would fail the check on
    // bumpAmount.
    pb->SetValue(omtl_bump_map_amt, 0, -1.5f);
    pb->SetValue(omtl_disp_map_amt, 0, 12.0f);
    // These two values live in the second block. A read of pblock alone would leave compType and
    // compAmount untouched.
    mtl->highlightBlock->SetValue(omtl_bcomp_type, 0, 1);
    mtl->highlightBlock->SetValue(omtl_bcomp_amt, 0, 0.75f);
    // None of these values is animated, so nothing narrows the interval and it comes back as
    // FOREVER. The colours and amounts all differ, so a value read into the wrong member shows up
    // below.
    EXPECT_EQ(Update(), FOREVER);

    EXPECT_EQ(mtl->twoSided, 1);
    // This switch is not set above, so it must still be off although its neighbours were turned
    // on.
    EXPECT_EQ(mtl->faceMap, 0);
    EXPECT_EQ(mtl->opaqueAlpha, 1);
    EXPECT_EQ(mtl->transpShadows, 0);
    EXPECT_EQ(mtl->cs, Color(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(mtl->csMapAmount, 0.4f);
    EXPECT_EQ(mtl->os, Color(0.6f, 0.7f, 0.8f));
    EXPECT_EQ(mtl->useOsAsTx, 1);
    EXPECT_EQ(mtl->extraLightColor, Color(0.9f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(mtl->diffusionAmount, 0.25f);
    EXPECT_EQ(mtl->envOn, 1);
    EXPECT_FLOAT_EQ(mtl->bumpAmount, -1.5f);
    EXPECT_FLOAT_EQ(mtl->dispAmount, 12.0f);
    EXPECT_EQ(mtl->compType, 1);
    EXPECT_FLOAT_EQ(mtl->compAmount, 0.75f);
}

TEST_F(PrepareTest, TheValidityIsWhatTheBlocksAndSubObjectsAllow) {
    // With animation on, the two calls below set keys at 0 and 1000 instead of one constant. It is
    // turned off again before the later edits so that they add no keys.
    AnimateOn();
    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->SetCsColor(Color(0.0f, 1.0f, 0.0f), 1000);
    AnimateOff();
    // The caller's interval starts wide so that the narrowing is visible: 0 to 5000 cut by a
    // colour that is right only at 500 leaves 500 to 500, both in ivalid and in the caller's
    // variable.
    Interval valid(0, 5000);
    mtl->Update(500, valid);
    EXPECT_EQ(mtl->ivalid, Interval(500, 500)) << "an animated colour holds for the instant";
    EXPECT_EQ(valid, Interval(500, 500));
    EXPECT_EQ(mtl->Validity(500), Interval(500, 500));
    // Time 500 is halfway between the red key and the green key, so red falls from 1 to 0.5 and
    // green rises from 0 to 0.5.
    ExpectColor(Color(0.5f, 0.5f, 0.0f), mtl->cs, "Cs at 500");

    // A sub-object's validity narrows the material's too.
    auto* map = new TestTexmap;
    mtl->SetSubTexmap(map_cs, map);
    // A highlight shader that claims to be valid from 0 to 100 whatever time it is asked about,
    // and counts its updates. It intersects with the incoming interval instead of assigning to it,
    // so limits set earlier survive.
    struct NarrowShader : FixtureShader {
        NarrowShader() : FixtureShader(&sampleShaderDesc) {}
        void Update(TimeValue, Interval& v) override {
            ++updates;
            v &= Interval(0, 100);
        }
        int updates = 0;
    };
    auto* highlight = new NarrowShader;
    mtl->ReplaceReference(kHighlightShaderRef, highlight);
    mtl->ReplaceReference(kReflectGenRef, ReflectGen::Create());
    mtl->ivalid = NEVER;
    // The assignment resets the caller's interval, still 500 to 500 from the first part, before it
    // is passed in. Time 2000 lies past the last key, so Cs no longer limits the result to an
    // instant. The shader's 0 to 100 does not contain 2000, which leaves the intersection empty.
    mtl->Update(2000, valid = FOREVER);
    EXPECT_EQ(mtl->ivalid, NEVER) << "Cs is constant after its last key, the shader is not valid at 2000";
    EXPECT_EQ(highlight->updates, 1);
    // The generator keeps an interval of its own. The shader's narrow range must not leak into it,
    // or it would be recalculated needlessly.
    EXPECT_EQ(mtl->GetReflectGen()->ivalid, FOREVER) << "the generator was brought up to date";
}

TEST_F(PrepareTest, AnUpdateInsideTheValidityKeepsTheBlockValues) {
    Update();
    EXPECT_EQ(mtl->ivalid, FOREVER);
    // Changed behind the material's back (a block change would have said so): not read again.
    mtl->pblock->SetValue(omtl_Cs_color, 0, Color(1.0f, 0.0f, 0.0f));
    // SetValue sends a change notification that drops ivalid to NEVER. Writing FOREVER back hides
    // the edit, so the next Update believes its copies are current.
    mtl->ivalid = FOREVER;
    mtl->pblock->SetValue(omtl_bump_map_on, 0, 1);
    mtl->ivalid = FOREVER;
    auto* bump = new TestTexmap;
    // Neither this swap nor the highlight one resets ivalid, so the Update that follows still
    // skips the blocks. The old grey Cs and the old bump switch prove it.
    mtl->ReplaceReference(kBumpMapRef, bump);
    auto* none = Make<OMaxShaderBase>(GetNoneHighlightDesc());
    mtl->ReplaceReference(kHighlightShaderRef, none);
    Update();
    EXPECT_EQ(mtl->cs, Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(mtl->bumpOn, 0);
    // ... but the flags are worked out again on every update.
    EXPECT_EQ(mtl->highlightPresent, 0);
    mtl->ReplaceReference(kHighlightShaderRef, Make<OMaxShaderBase>(GetPhongHighlightDesc()));
    Update();
    EXPECT_EQ(mtl->highlightPresent, 1);
    // With the interval emptied, both hidden edits come through at once: Cs turns red, and the
    // bump switch joins the map installed earlier to make bumpActive 1.
    mtl->ivalid = NEVER;
    Update();
    EXPECT_EQ(mtl->cs, Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->bumpActive, 1);
}

TEST_F(PrepareTest, BumpIsActiveWithSwitchMapAndAmount) {
    // One combination of switch, map and amount with the bumpActive it should give. The first row
    // has all three, the next three each lack one, and the last shows that a negative amount
    // counts as much as a positive one: the test is for nonzero, not for greater than zero.
    struct Case {
        int on;
        bool map;
        float amount;
        int active;
    };
    const Case cases[] = {
        {1, true, 0.3f, 1}, {0, true, 0.3f, 0}, {1, false, 0.3f, 0}, {1, true, 0.0f, 0}, {1, true, -2.0f, 1}};
    for (const Case& c : cases) {
        mtl->SetSubTexmap(map_bump, c.map ? new TestTexmap : nullptr);
        // The switch is written after the map, so the value from the table is the one in force
        // when Update runs.
        mtl->SetBumpMapOn(c.on, 0);
        mtl->SetBumpMapAmt(c.amount, 0);
        Update();
        EXPECT_EQ(mtl->bumpActive, c.active) << c.on << c.map << c.amount;
    }
}

TEST_F(PrepareTest, AChangeInvalidatesAndMarksTheBaseEdited) {
    auto* base = Make<OMaxShaderBase>(GetDefaultShaderDesc());
    auto* highlight = Make<OMaxShaderBase>(GetPhongHighlightDesc());
    auto* manager = TexmapMgr::Create(mtl);
    auto* reflect = ReflectGen::Create();
    auto* refract = RefractGen::Create();
    auto* csMap = new TestTexmap;
    auto* bump = new TestTexmap;
    mtl->ReplaceReference(kBaseShaderRef, base);
    mtl->ReplaceReference(kHighlightShaderRef, highlight);
    mtl->ReplaceReference(kTexmapMgrRef, manager);
    mtl->ReplaceReference(kReflectGenRef, reflect);
    mtl->ReplaceReference(kRefractGenRef, refract);
    mtl->ReplaceReference(kCsMapRef, csMap);
    mtl->ReplaceReference(kBumpMapRef, bump);
    // A reference target that reports a change, and whether that change must also set baseEdited.
    // Changes on the highlight side and in the bump map invalidate without marking the base;
    // changes in the base shader, the manager, the base block or the Cs map do both.
    struct Case {
        const char* what;
        ReferenceTarget* target;
        int edited;
    };
    const Case cases[] = {
        {"highlight shader", highlight, 0},
        {"highlight block", mtl->highlightBlock, 0},
        {"bump map", bump, 0},
        {"base shader", base, 1},
        {"manager", manager, 1},
        {"base block", mtl->pblock, 1},
        {"Cs map", csMap, 1},
    };
    for (const Case& c : cases) {
        // Cleared by hand so that a mark left by the setup or by an earlier row cannot pass for
        // this row's result.
        mtl->baseEdited = 0;
        Update();
        // These are preconditions. Unless Update has made the manager and both generators valid
        // first, finding NEVER after the notification would prove nothing.
        ASSERT_EQ(manager->ivalid, FOREVER) << c.what;
        ASSERT_EQ(reflect->ivalid, FOREVER) << c.what;
        ASSERT_EQ(refract->ivalid, FOREVER) << c.what;
        PartID part = PART_ALL;
        EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, c.target, part, REFMSG_CHANGE), REF_SUCCEED) << c.what;
        EXPECT_EQ(mtl->ivalid, NEVER) << c.what;
        EXPECT_EQ(mtl->baseEdited, c.edited) << c.what;
        // The change reaches the manager and the generators too.
        EXPECT_EQ(manager->ivalid, NEVER) << c.what;
        EXPECT_EQ(reflect->ivalid, NEVER) << c.what;
        EXPECT_EQ(refract->ivalid, NEVER) << c.what;
    }
    // A real edit of the block does the same.
    mtl->baseEdited = 0;
    Update();
    // Here the message comes from the block itself and not from a direct call, which shows that
    // the setter's edit really reaches NotifyRefChanged.
    mtl->SetCsColor(Color(0.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(mtl->ivalid, NEVER);
    EXPECT_EQ(mtl->baseEdited, 1);
}

TEST_F(PrepareTest, OtherMessagesOnlyAnswer) {
    // A message and the answer expected for it. None of them may touch ivalid or baseEdited, even
    // though the sender is the base block, whose REFMSG_CHANGE would alter both.
    struct Case {
        RefMessage message;
        RefResult want;
    };
    const Case cases[] = {{0xFB, REF_STOP},
                          {0xFC, REF_STOP},
                          {REFMSG_TARGET_DELETED, REF_SUCCEED},
                          {REFMSG_SUBANIM_STRUCTURE_CHANGED, REF_SUCCEED},
                          {0xFD, REF_SUCCEED}};
    for (const Case& c : cases) {
        // Makes ivalid FOREVER again before each message, so an invalidation caused by one row
        // cannot be blamed on another.
        Update();
        PartID part = PART_ALL;
        EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, mtl->pblock, part, c.message), c.want) << c.message;
        EXPECT_EQ(mtl->ivalid, FOREVER) << c.message;
        EXPECT_EQ(mtl->baseEdited, 0) << c.message;
    }
}

// Cs, Os and the extra light with their maps: the prepared colour, amount and switch.
TEST_F(PrepareTest, ColoursAreEvaluatedWithTheirMaps) {
    TestShadeContext sc;
    auto* green = new TestTexmap(AColor(0.0f, 1.0f, 0.0f, 1.0f));
    mtl->SetSubTexmap(map_cs, green);
    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->SetCsMapAmt(0.25f, 0);
    Update();
    // The map's weight is 0.25: red is 1 * 0.75 = 0.75 and green is 1 * 0.25 = 0.25.
    ExpectColor(Color(0.75f, 0.25f, 0.0f), mtl->EvalCs(sc), "Cs at a quarter");
    mtl->SetCsMapOn(0, 0);
    Update();
    ExpectColor(Color(1.0f, 0.0f, 0.0f), mtl->EvalCs(sc), "Cs map off");

    mtl->SetOsColor(Color(0.25f, 0.25f, 0.25f), 0);
    mtl->SetUseOsAsTx(1, 0);
    Update();
    // With the switch on, the colour is inverted: 1 - 0.25 = 0.75 in each channel.
    ExpectColor(Color(0.75f, 0.75f, 0.75f), mtl->EvalOs(sc), "Os as transparency");
    auto* clear = new TestTexmap(AColor(0.0f, 0.0f, 0.0f, 0.0f));
    mtl->SetSubTexmap(map_os, clear);
    mtl->SetUseOsAsTx(0, 0);
    Update();
    // The map is black with alpha 0, so it must add nothing. A blend that ignored alpha would pull
    // Os towards black. The inversion was switched off first, otherwise 0.75 would be expected
    // again.
    ExpectColor(Color(0.25f, 0.25f, 0.25f), mtl->EvalOs(sc), "a clear map leaves Os");

    auto* white = new TestTexmap(AColor(1.0f, 1.0f, 1.0f, 1.0f));
    mtl->SetSubTexmap(map_extra_light, white);
    mtl->SetExtraLightColor(Color(0.0f, 0.0f, 0.5f), 0);
    mtl->SetExtraLightMapAmt(0.5f, 0);
    Update();
    // White at half weight over (0, 0, 0.5): red and green are 0.5, and blue is 0.5 * 0.5 + 0.5 =
    // 0.75.
    ExpectColor(Color(0.5f, 0.5f, 0.75f), mtl->EvalExtraLight(sc), "extra light at half");
    // One evaluation of the extra light samples its map once; repeated sampling would cost time at
    // every shaded point.
    EXPECT_EQ(white->colorEvals, 1);
}

TEST_F(PrepareTest, TheEnvironmentIsItsMapWhileOnElseBlack) {
    TestShadeContext sc;
    auto* env = new TestTexmap(AColor(0.2f, 0.4f, 0.6f, 1.0f));
    mtl->SetSubTexmap(map_env, env);
    // GetEnvMap is asked before this test calls Update, so it has to find a newly set map without
    // waiting for that call.
    EXPECT_EQ(mtl->GetEnvMap(0, FOREVER), env);
    Update();
    ExpectColor(Color(0.2f, 0.4f, 0.6f), mtl->EvalEnvironment(sc), "map on");
    // The map stays in its slot and only the switch changes, so the black result comes from the
    // switch and not from a missing map.
    mtl->SetEnvMapOn(0, 0);
    Update();
    ExpectColor(Color(0.0f, 0.0f, 0.0f), mtl->EvalEnvironment(sc), "map off");
}

// Without generators, what the packet asks of them has the answers of a material without
// them; the base shader's mapping bits are read from the shader itself.
TEST_F(PrepareTest, GeneratorQueriesAnswerTheirNeutralValues) {
    mtl->ReplaceReference(kReflectGenRef, nullptr);
    mtl->ReplaceReference(kRefractGenRef, nullptr);
    // The last argument sets six separate bits, so a query that tests the wrong one, or returns
    // the whole mask, gives a different number below.
    FixtureShaderDesc desc("Everything Shader", 0x5ade1402, 0, 0, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40);
    mtl->ReplaceReference(kBaseShaderRef, MakeShader(desc));
    mtl->ReplaceReference(kXYZGenRef, GetNewDefaultXYZGen());
    mtl->ReplaceReference(kUVGenRef, GetNewDefaultUVGen());
    Update();
    TestShadeContext sc;
    EXPECT_EQ(mtl->IsReflectGlossOn(), 0);
    EXPECT_EQ(mtl->IsRefractGlossOn(), 0);
    EXPECT_EQ(mtl->IsRefractGlossMapOn(), 0);
    // White is the neutral answer here because multiplying by it changes nothing, while the
    // amounts and switches around it answer zero.
    EXPECT_EQ(mtl->GetAbsorptionColor(sc), Color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(mtl->GetRefractGloss(sc), 0.0f);
    EXPECT_EQ(mtl->IsDispersionOn(), 0);
    EXPECT_FALSE(mtl->HasReflectGlossMap());
    EXPECT_FALSE(mtl->HasRefractGlossMap());
    EXPECT_EQ(mtl->EvalReflectGloss(sc), 0.0f);
    EXPECT_EQ(mtl->EvalRefractGloss(sc), 0.0f);
    EXPECT_EQ(mtl->ReflectCausticsOff(), 0);
    EXPECT_EQ(mtl->RefractCausticsOff(), 0);
    // The result is the masked bit itself and not 0 or 1: 0x10 is 16 here, and 0x40 is 64 for the
    // 2D query.
    EXPECT_EQ(mtl->Uses3DMapping(), 16u);
    EXPECT_EQ(mtl->Uses2DMapping(), 64u);
    EXPECT_EQ(mtl->GetXYZGen(), mtl->GetReference(kXYZGenRef));
    EXPECT_EQ(mtl->GetUVGen(), mtl->GetReference(kUVGenRef));
    EXPECT_EQ(mtl->SetAuxFlag(7), 7);
    EXPECT_EQ(mtl->GetAuxFlag(), 7);
}

TEST_F(PrepareTest, WithAHookUpdateMakesTheClientsAndTheyGoWithTheMaterial) {
    mtl->ReplaceReference(kHookRef, nullptr);
    Update();
    EXPECT_EQ(mtl->GetReflectRayClient(), nullptr) << "no hook, no clients";
    // Live counts are taken as a baseline and compared by difference, so clients that exist for
    // other reasons do not disturb the test.
    int rays = LiveRayClients(), lumas = LiveLumaClients();
    mtl->ReplaceReference(kHookRef, NewOstrelHook());
    mtl->ivalid = NEVER; // as any change leaves it
    Update();
    ASSERT_NE(mtl->GetReflectRayClient(), nullptr);
    ASSERT_NE(mtl->GetRefractRayClient(), nullptr);
    ASSERT_NE(mtl->GetLumaClient(), nullptr);
    EXPECT_EQ(ClientKind(mtl->GetReflectRayClient()), OSTREL_CLIENT_MATERIAL);
    // The two ray clients are told apart by the last call each received: 2 for reflection, 4 for
    // refraction.
    EXPECT_EQ(CallLog(mtl->GetReflectRayClient()).back(), "SetRayKind(2)");
    EXPECT_EQ(CallLog(mtl->GetRefractRayClient()).back(), "SetRayKind(4)");
    EXPECT_EQ(LiveRayClients(), rays + 2);
    EXPECT_EQ(LiveLumaClients(), lumas + 1);
    OstrelRayClient* first = mtl->GetReflectRayClient();
    // This forces a full Update while the clients already exist. It must reuse them; making new
    // ones would change the pointer.
    mtl->ivalid = NEVER;
    Update();
    EXPECT_EQ(mtl->GetReflectRayClient(), first) << "made once";

    // The hook going takes the clients back to their servers; a new hook brings new ones.
    mtl->ReplaceReference(kHookRef, nullptr);
    // The pointers are cleared by the removal of the hook itself, with no Update in between, so
    // the material never holds clients whose hook is gone.
    EXPECT_EQ(mtl->GetReflectRayClient(), nullptr);
    EXPECT_EQ(mtl->GetRefractRayClient(), nullptr);
    EXPECT_EQ(mtl->GetLumaClient(), nullptr);
    EXPECT_EQ(LiveRayClients(), rays);
    EXPECT_EQ(LiveLumaClients(), lumas);
    mtl->ReplaceReference(kHookRef, NewOstrelHook());
    // Clients are made in the part of Update that runs when ivalid has lapsed. Swapping the hook
    // left ivalid at FOREVER, so this call makes none and the next one, after NEVER, does.
    Update();
    EXPECT_EQ(mtl->GetReflectRayClient(), nullptr) << "the prepared values are still valid";
    mtl->ivalid = NEVER;
    Update();
    EXPECT_NE(mtl->GetReflectRayClient(), nullptr);
    EXPECT_EQ(LiveRayClients(), rays + 2);

    // Deleting the material, as the host does, releases them too.
    mtl->DeleteMe();
    mtl = nullptr;
    EXPECT_EQ(LiveRayClients(), rays);
    EXPECT_EQ(LiveLumaClients(), lumas);
}

TEST_F(PrepareTest, AnOpenEditorHearsOfSwatchesAndMapUpdates) {
    TestMtlEditor window;
    RecordingEditor editor(window.GetHWnd());
    mtl->ReplaceReference(kReflectGenRef, ReflectGen::Create()); // one sub-texmap
    mtl->ReplaceReference(kRefractGenRef, RefractGen::Create()); // two
    mtl->PostMapUpdate(0, 1);
    // The map update is posted as a window message, so it has to be pumped before the window can
    // show whether anything arrived.
    PumpMessages();
    EXPECT_TRUE(window.TexmapButtons().empty()) << "no editor open";

    mtl->paramDlg = &editor;
    mtl->SetCsColor(Color(0.2f, 0.2f, 0.2f), 0);
    mtl->SetOsColor(Color(0.4f, 0.4f, 0.4f), 0);
    // The extra light has no swatch call among those counted, so both counters must stay at 1
    // after this edit.
    mtl->SetExtraLightColor(Color(0.4f, 0.4f, 0.4f), 0);
    EXPECT_EQ(editor.csSwatches, 1);
    EXPECT_EQ(editor.osSwatches, 1);
    mtl->PostMapUpdate(0, 1);
    PumpMessages();
    ASSERT_EQ(window.TexmapButtons().size(), 1u);
    // The sum is 267. The manager's slots start at 7 and take up 256 numbers, the reflection
    // generator adds one and the refraction generator two, and the final 1 is the index given to
    // PostMapUpdate.
    EXPECT_EQ(window.TexmapButtons()[0].subTex, 7 + 256 + 1 + 2 + 1);
    // The pointer is converted to Mtl* before it becomes an integer, because a base class pointer
    // may hold a different address from the derived one.
    EXPECT_EQ(window.TexmapButtons()[0].owner, LPARAM(static_cast<Mtl*>(mtl)));

    // The open editor goes with the material.
    mtl->DeleteMe();
    mtl = nullptr;
    // The editor is a local object that counts its deletion, so it can still be read after the
    // material has gone.
    EXPECT_EQ(editor.deleted, 1);
}

TEST_F(PrepareTest, ShaderSwatchesAreUpdatedBaseFirst) {
    // Writes its name and the swatch kind to a shared log, so one list shows the order across both
    // shaders. The log pointer must be set before a swatch call, since it is used without a null
    // check.
    struct CountingShader : FixtureShader {
        using FixtureShader::FixtureShader;
        void UpdateCsSwatch() override { log->push_back(name + " Cs"); }
        void UpdateOsSwatch() override { log->push_back(name + " Os"); }
        std::vector<std::string>* log = nullptr;
        std::string name;
    };
    std::vector<std::string> log;
    auto* base = new CountingShader(&sampleShaderDesc);
    auto* highlight = new CountingShader(&sampleShaderDesc);
    base->log = highlight->log = &log;
    base->name = "base";
    highlight->name = "highlight";
    // The highlight shader is installed first on purpose: base still has to come first in the log,
    // so the order cannot stem from installation.
    mtl->ReplaceReference(kHighlightShaderRef, highlight);
    mtl->ReplaceReference(kBaseShaderRef, base);
    mtl->UpdateShaderCsSwatches();
    mtl->UpdateShaderOsSwatches();
    EXPECT_EQ(log, (std::vector<std::string>{"base Cs", "highlight Cs", "base Os", "highlight Os"}));
}

TEST_F(PrepareTest, ResetRestoresTheBlocksAndRemovesEveryMap) {
    auto* reflect = ReflectGen::Create();
    mtl->ReplaceReference(kReflectGenRef, reflect);
    mtl->ReplaceReference(kBaseShaderRef, new MapShader);
    mtl->ReplaceReference(kTexmapMgrRef, TexmapMgr::Create(mtl)); // rows 0 and 1 have slots
    // The enum values are cast because a braced list in a range-for needs a single element type.
    // Slots 7 and 8 are the manager's rows 0 and 1, and 263, which is 7 + 256, is the first slot
    // after its range.
    for (int i : {int(map_cs), int(map_bump), int(map_extra_light), 7, 8, 263, 264, 265})
        mtl->SetSubTexmap(i, new TestTexmap);
    // Guards the loop below: if the manager had refused the map, finding the slot empty after
    // Reset would mean nothing.
    ASSERT_NE(mtl->GetSubTexmap(8), nullptr);
    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    // Moves the type away from its default, so the 2 read back at the end shows that Reset
    // restored the highlight block as well.
    mtl->SetCompType(0, 0);
    mtl->Reset();
    for (int i = 0; i < mtl->NumSubTexmaps(); ++i)
        EXPECT_EQ(mtl->GetSubTexmap(i), nullptr) << i;
    // The base shader's reset wrote its own default Cs over the block's.
    EXPECT_EQ(mtl->pblock->GetColor(omtl_Cs_color), Color(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(mtl->pblock->GetInt(omtl_Cs_map_on), 0);
    Interval valid = FOREVER;
    EXPECT_EQ(mtl->GetCompType(0, valid), 2);
    EXPECT_EQ(mtl->GetReference(kReflectGenRef), reflect) << "the sub-objects stay";
}

} // namespace
