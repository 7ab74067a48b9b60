// What the light's rollouts share before their dialogs exist: the procedures' refresh chain, the
// photon child panel's block, and the accessors' guarded Set.
#include "light/olight_accessors.h"
#include "light/olight_dlgprocs.h"
#include "light_fixture.h"

namespace {

// A rollout procedure that counts its UpdateUI calls.
class CountingProc : public OLight_DlgProcBase {
public:
    // Bound to the focus block, so the tests reach this procedure by putting a RecordingMap over a
    // light's blk_focus.
    CountingProc() : OLight_DlgProcBase(blk_focus) {}
    INT_PTR DlgProc(TimeValue, IParamMap2*, HWND, UINT, WPARAM, LPARAM) override { return FALSE; }
    // Keeps the map and the init flag of each call in order, so a test can tell which map was
    // refreshed as well as how often.
    void UpdateUI(TimeValue, IParamMap2* map, int init) override { calls.push_back({map, init}); }
    struct Call {
        IParamMap2* map;
        int init;
    };
    std::vector<Call> calls;
};

class LightRolloutTest : public LightTest {};

TEST_F(LightRolloutTest, EachProcedureShowsItsOwnBlockOfTheLight) {
    struct Case {
        OLight_DlgProcBase* proc;
        BlockID block;
    };
    const Case cases[] = {
        {&theBaseParamsDlgProc, blk_base},
        {&theComColorParamsDlgProc, blk_common_color},
        {&theIESColorParamsDlgProc, blk_ies_color},
        {&theAreaParamsDlgProc, blk_area},
        {&theAttenParamsDlgProc, blk_atten},
        {&theFocusParamsDlgProc, blk_focus},
        {&theSurfaceParamsDlgProc, blk_surfaces},
        {&theIndirectParamsDlgProc, blk_indirect},
        {&theComPhotonParamsDlgProc, blk_common_photon},
        {&thePhotonParamsDlgProc, blk_global_photon},
        {&theShadowParamsDlgProc, blk_shadow},
        {&theDisplayParamsDlgProc, blk_display},
    };
    for (const Case& c : cases) {
        // Names the block in a failure message, since every row runs through the same two checks.
        SCOPED_TRACE(c.block);
        EXPECT_EQ(c.proc->GetBlock(light), light->GetParamBlock(c.block));
        EXPECT_EQ(c.proc->GetBlock(nullptr), nullptr);
    }
    // The automatic rollouts name their procedures in their blocks.
    EXPECT_EQ(light->Block(blk_shadow)->GetDesc()->dlgProc, &theShadowParamsDlgProc);
    EXPECT_EQ(light->Block(blk_common_photon)->GetDesc()->dlgProc, &theComPhotonParamsDlgProc);
}

TEST_F(LightRolloutTest, ThePhotonChildShowsTheBlockOfItsPhotonType) {
    // The child starts on block 0. It lives on the stack while thePhotonParamsDlgProc is shared,
    // so childMap has to be cleared before the test returns.
    RecordingMap child(light->GetPhotonBlock(0));
    thePhotonParamsDlgProc.childMap = &child;
    struct Case {
        int type;
        IParamBlock2* shown;
        IParamBlock2* block;
    };
    // The order of the rows matters. Type 1 moves the child off its starting block, type 0 moves
    // it back, and type 2 has no block: GetBlock gives null while the child keeps block 0 from the
    // row before.
    const Case cases[] = {{1, light->GetPhotonBlock(1), light->GetPhotonBlock(1)},
                          {0, light->GetPhotonBlock(0), light->GetPhotonBlock(0)},
                          {2, light->GetPhotonBlock(0), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        thePhotonParamsDlgProc.SetPhotonType(c.type, light);
        EXPECT_EQ(child.GetParamBlock(), c.shown);
        EXPECT_EQ(thePhotonParamsDlgProc.GetBlock(light), c.block);
    }
    // Puts the shared procedure back to type 0, so later tests don't start with type 2, which has
    // no block.
    thePhotonParamsDlgProc.SetPhotonType(0, light);
    thePhotonParamsDlgProc.childMap = nullptr;
}

TEST_F(LightRolloutTest, RefreshesReachOnlyAMapThatShowsTheLightsOwnBlock) {
    CountingProc proc;
    IParamBlock2* focus = light->Block(blk_focus);
    proc.UpdateLightUI(0, light, 1); // no map: nothing
    EXPECT_TRUE(proc.calls.empty());
    {
        // The inner scope limits the map's life, so the light's focus block has no map again when
        // the other light is tried below.
        RecordingMap map(focus);
        proc.UpdateLightUI(0, light, 1);
        // A null light adds no call, which is why the count below is 1 after two updates.
        proc.UpdateLightUI(0, nullptr, 1);
        ASSERT_EQ(proc.calls.size(), 1u);
        EXPECT_EQ(proc.calls[0].map, &map);
        EXPECT_EQ(proc.calls[0].init, 1);
        // A map registered under the block but showing another block is left alone.
        map.block = light->Block(blk_atten);
        // Passes the block directly. The map now shows the attenuation block, so the count stays
        // at 1.
        proc.UpdateBlockUI(0, focus, 0);
        EXPECT_EQ(proc.calls.size(), 1u);
        // Gives the map its own block back before it goes out of scope.
        map.block = focus;
    }
    // A block of another owner is not this light's rollout.
    OLight* other = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
    RecordingMap otherMap(other->Block(blk_focus));
    // The only live map belongs to the other light's block, so refreshing this light adds nothing.
    // The same procedure does reach that map when it is given the other light.
    proc.UpdateLightUI(0, light, 0);
    EXPECT_EQ(proc.calls.size(), 1u);
    proc.UpdateLightUI(0, other, 0);
    EXPECT_EQ(proc.calls.size(), 2u);
    // otherMap is destroyed only at the end of the test, after its block's owner is deleted. The
    // link is therefore cut on both sides first: the block forgets the map, then the map forgets
    // the block.
    ParamBlockTesting::SetMap(*otherMap.block, nullptr);
    otherMap.block = nullptr;
    other->DeleteMe();
}

TEST_F(LightRolloutTest, InvalidatingAControlOrTheWholeMap) {
    RecordingMap map(light->Block(blk_focus));
    theFocusParamsDlgProc.InvalidateLightParam(light, fo_focus_hotspot);
    // The id 0xFFFF stands for no single control and invalidates the whole map. It counts in
    // wholeInvalidations and adds nothing to the list of ids.
    theFocusParamsDlgProc.InvalidateMapParam(&map, ParamID(0xFFFF));
    // A null map, block or light is accepted and does nothing, so the exact counts below come from
    // the first two calls alone.
    theFocusParamsDlgProc.InvalidateMapParam(nullptr, fo_focus_on);
    theFocusParamsDlgProc.InvalidateBlockParam(nullptr, fo_focus_on);
    theFocusParamsDlgProc.InvalidateLightParam(nullptr, fo_focus_on);
    EXPECT_EQ(map.invalidated, std::vector<int>{fo_focus_hotspot});
    EXPECT_EQ(map.wholeInvalidations, 1);
}

TEST_F(LightRolloutTest, AProcedureServesOnlyLights) {
    CountingProc proc;
    proc.SetThing(light);
    EXPECT_EQ(proc.light, light);
    RecordingMap map(light->Block(blk_focus));
    // No map is passed here; it is found through the light that SetThing stored.
    proc.Update(0);
    EXPECT_EQ(proc.calls.size(), 1u);
    Interval valid = FOREVER;
    // This overload is handed its map and refreshes it with init 0.
    proc.Update(0, valid, &map);
    EXPECT_EQ(proc.calls.size(), 2u);
    EXPECT_EQ(proc.calls[1].init, 0);
    // A parameter block is not a light, so SetThing clears the stored light. The map is still
    // there, yet the next Update adds no call.
    proc.SetThing(light->Block(blk_focus));
    EXPECT_EQ(proc.light, nullptr);
    proc.Update(0);
    EXPECT_EQ(proc.calls.size(), 2u);
}

// An accessor whose handler sets its own parameter again, once per call.
class ResettingAccessor : public OstrelAccessor_Base {
public:
    void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override {
        ++runs;
        // The limit of 5 ends the recursion when nothing else does. In the reentrant case each run
        // starts the next until runs is 5, and then both conditions fail on the way back out.
        if (runs < 5) Set(v, owner, id, tabIndex, t); // stopped by the guard unless reentrant
        // The guard tells owners apart. The first run sets the other owner, which makes run 2;
        // inside that run both owners are already being handled, so both calls stop and the total
        // is 2.
        if (runs < 5 && other) Set(v, other, id, tabIndex, t);
    }
    int runs = 0;
    ReferenceMaker* other = nullptr;
};

TEST(OstrelAccessorBase, AHandlerSettingItsOwnParameterDoesNotRunAgain) {
    struct Case {
        const char* what;
        bool disabled, reentrant, otherOwner;
        int runs;
    };
    const Case cases[] = {
        {"guarded", false, false, false, 1},
        {"another owner runs", false, false, true, 2},
        {"disabled", true, false, false, 0},
        {"reentrant", false, true, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResettingAccessor accessor;
        // Made-up addresses that serve only as identities. Nothing may dereference them.
        ReferenceMaker* owner = reinterpret_cast<ReferenceMaker*>(0x1000);
        if (c.otherOwner) accessor.other = reinterpret_cast<ReferenceMaker*>(0x2000);
        if (c.disabled) accessor.Disable();
        // SetReentrant returns the setting just given, here checked for both values.
        EXPECT_EQ(accessor.SetReentrant(c.reentrant), c.reentrant);
        PB2Value v;
        accessor.Set(v, owner, 3, 0, 0);
        EXPECT_EQ(accessor.runs, c.runs);
        EXPECT_EQ(accessor.IsDisabled(), c.disabled);
        EXPECT_EQ(accessor.IsEnabled(), !c.disabled);
        EXPECT_EQ(accessor.IsReentrant(), c.reentrant);
        accessor.Enable();
        EXPECT_TRUE(accessor.IsEnabled());
    }
}

TEST(OstrelAccessorBase, TheGuardKnowsTheEntryAndLetsGoWhenTheHandlerEnds) {
    class EntryAccessor : public OstrelAccessor_Base {
    public:
        void SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override {
            ++runs;
            // Entry 1 does not set again, so each outer call makes exactly two runs.
            if (tabIndex == 0) Set(v, owner, id, 1, t); // another entry of the same table runs
        }
        int runs = 0;
    } accessor;
    PB2Value v;
    accessor.Set(v, nullptr, 7, 0, 0);
    EXPECT_EQ(accessor.runs, 2);
    // If entry 0 were still held from the first call, this one would be stopped and runs would
    // stay at 2.
    accessor.Set(v, nullptr, 7, 0, 0); // the stack is empty again between calls
    EXPECT_EQ(accessor.runs, 4);
}

} // namespace
