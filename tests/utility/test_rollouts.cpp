// The two rollouts made from the module's templates in a material editor and driven by the
// messages their controls send: which controls each enables, the refreshes through the map
// accessor and the editor's SetThing, the map buttons, and the template's texts.
#include <functional>
#include "fixtures.h"
#include "host/custcont.h"
#include "host/iparamm2.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "materials/special/utility/outilitymtl_dlg.h"
#include "materials/special/utility/resource.h"
#include "tests/common/rollout_controls.h"

namespace {

// Both rollouts of a material in a material editor. One editor on screen serves every test.
class RolloutTest : public MtlFixture {
protected:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    // Creates the dialog and keeps the windows of its two maps, 0 for the base rollout and 1 for
    // the GI rollout. What a test sets on the material before this call decides how the rollouts
    // open. A failed ASSERT leaves this helper but not the calling test.
    void Open() {
        dlg = dynamic_cast<IAutoMParamDlg*>(mtl->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 2);
        base = dlg->GetMap(0)->GetHWnd();
        gi = dlg->GetMap(1)->GetHWnd();
        PumpMessages();
    }
    // Closes the rollouts before the fixture tears down, and pumps messages in between so that
    // whatever the closing posted is handled first. The pointer is null when a test never opened
    // the dialog.
    void TearDown() override {
        if (dlg) dlg->DeleteThis();
        PumpMessages();
        MtlFixture::TearDown();
    }
    // Every control of parameter id of the block's rollout, and whether each is enabled.
    std::vector<bool> ParamEnabled(HWND rollout, IParamBlock2* pb, ParamID id) {
        // The controls come from the parameter's own definition, so one parameter can yield
        // several entries, and a control added to the definition is checked without a change here.
        std::vector<bool> on;
        for (int ctrl : pb->GetParamDef(id).ctrl_IDs)
            on.push_back(ControlEnabled(GetDlgItem(rollout, ctrl)));
        return on;
    }
    // All of a parameter's controls enabled (1), all disabled (0), or mixed (-1).
    int State(HWND rollout, IParamBlock2* pb, ParamID id) {
        std::vector<bool> on = ParamEnabled(rollout, pb, id);
        // Both flags start true, so a parameter without controls counts as enabled. A mixed result
        // of -1 equals neither 0 nor 1, so a half-updated parameter fails whichever state a test
        // expects.
        bool all = true, none = true;
        for (bool b : on) {
            all = all && b;
            none = none && !b;
        }
        return all ? 1 : none ? 0 : -1;
    }
    // Labels belong to no parameter, so they are looked up by control ID. The result is an int to
    // be comparable with State.
    int StaticState(HWND rollout, int id) { return ControlEnabled(GetDlgItem(rollout, id)) ? 1 : 0; }
    // The base rollout's enabled controls, against the switch states.
    void ExpectBase(bool colour, bool shadowsSwitch, bool shadowsAmount) {
        for (ParamID id : {ou_color, ou_color_map_amt, ou_color_map, ou_color_map_on, ou_trans_color,
                           ou_trans_map_amt, ou_trans_map, ou_trans_map_on})
            EXPECT_EQ(State(base, Base(), id), colour ? 1 : 0) << "parameter " << id;
        EXPECT_EQ(StaticState(base, IDC_COLOR_LABEL), colour ? 1 : 0);
        EXPECT_EQ(StaticState(base, IDC_TRANS_LABEL), colour ? 1 : 0);
        // The shadow switch depends on the bump map being on, while the amount needs the bump map
        // and the shadow switch both on. That is why they are passed as two separate expectations.
        EXPECT_EQ(State(base, Base(), ou_bump_shadows_on), shadowsSwitch ? 1 : 0);
        EXPECT_EQ(State(base, Base(), ou_bump_shadows_amt), shadowsAmount ? 1 : 0);
        // The rest never changes.
        for (ParamID id : {ou_two_sided, ou_sub_material_on, ou_sub_material, ou_bump_map, ou_bump_map_on,
                           ou_bump_map_amt, ou_displace_map})
            EXPECT_EQ(State(base, Base(), id), 1) << "parameter " << id;
    }

    IAutoMParamDlg* dlg = nullptr;
    HWND base = nullptr, gi = nullptr;
};

TEST_F(RolloutTest, TheBaseRolloutFollowsItsSwitchesAsTheyAreClicked) {
    auto* sub = new HostSubMtl;
    sub->SetName("Marble");
    mtl->SetSubMaterial(sub, 0);
    // Setting a sub-material also turns its switch on, so the switch has to be cleared after the
    // assignment. The bump map below needs the same order.
    mtl->SetSubMaterialOn(0, 0);
    auto* bump = new TestTexmap;
    mtl->SetBumpMap(bump, 0);
    mtl->SetBumpMapOn(0, 0);
    Open();
    struct Step {
        const char* name;
        int click; // 0: as the rollout opened
        bool colour, shadowsSwitch, shadowsAmount;
    };
    // The steps are cumulative: each click toggles one switch and leaves the others as earlier
    // steps put them. In the last step the bump goes off while the shadow switch is still set, and
    // both shadow controls are disabled all the same.
    const Step steps[] = {
        {"opened: sub-material off, bump off", 0, true, false, false},
        {"sub-material on", IDC_SUB_MTL_ON, false, false, false},
        {"bump on", IDC_BUMP_MAP_ON, false, true, false},
        {"bump shadows on", IDC_BUMP_SHADOWS_ON, false, true, true},
        {"sub-material off", IDC_SUB_MTL_ON, true, true, true},
        {"bump off", IDC_BUMP_MAP_ON, true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.click) ClickControl(GetDlgItem(base, s.click));
        ExpectBase(s.colour, s.shadowsSwitch, s.shadowsAmount);
    }
    // The shadow controls are disabled by now, yet the value is still 1: disabling a control does
    // not clear its parameter.
    EXPECT_EQ(Base()->GetInt(ou_bump_shadows_on), 1) << "the clicks went into the block";
}

TEST_F(RolloutTest, TheGIRolloutFollowsItsSwitchesAsTheyAreClicked) {
    Open();
    struct Step {
        const char* name;
        int click;
        bool generate, receive, minShade, rates;
    };
    // The switches add up from row to row. Turning receive off disables the minimum rate and the
    // local rates although their own switches stay on, and turning it on again brings both back
    // without another click. Generate and receive do not affect each other: in the last row
    // generate is still off while all of the receive side is enabled.
    const Step steps[] = {
        {"opened", 0, true, true, false, false},
        {"minimum shade rate on", IDC_GI_MIN_SHADE_ON, true, true, true, false},
        {"local rates on", IDC_GI_LOCAL_RATES_ON, true, true, true, true},
        {"receive off", IDC_GI_RECEIVE_ON, true, false, false, false},
        {"generate off", IDC_GI_GENERATE_ON, false, false, false, false},
        {"receive on", IDC_GI_RECEIVE_ON, false, true, true, true},
    };
    // The parameters that follow the generate switch. The switch itself is left out because it has
    // to stay enabled, and it is checked separately below.
    const ParamID generated[] = {gi_gen_mtl,         gi_gen_mtl_on,        gi_gen_filter_col,
                                 gi_gen_filter_map,  gi_gen_filter_map_on, gi_gen_filter_map_amt,
                                 gi_gen_mult,        gi_gen_mult_map,      gi_gen_mult_map_on,
                                 gi_gen_mult_map_amt};
    // The parameters that depend on the receive switch alone. The minimum shade rate and the two
    // local rates need a second switch as well, so they have their own checks.
    const ParamID received[] = {gi_rcv_filter_col,     gi_rcv_filter_map,   gi_rcv_filter_map_on,
                                gi_rcv_filter_map_amt, gi_rcv_mult,         gi_rcv_mult_map,
                                gi_rcv_mult_map_on,    gi_rcv_mult_map_amt, gi_rcv_min_shade_on,
                                gi_rcv_local_rates_on};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.click) ClickControl(GetDlgItem(gi, s.click));
        for (ParamID id : generated)
            EXPECT_EQ(State(gi, GI(), id), s.generate ? 1 : 0) << "parameter " << id;
        for (int id : {IDC_GI_GEN_FILTER_LABEL, IDC_GI_GEN_LEVEL_LABEL})
            EXPECT_EQ(StaticState(gi, id), s.generate ? 1 : 0) << "static " << id;
        for (ParamID id : received)
            EXPECT_EQ(State(gi, GI(), id), s.receive ? 1 : 0) << "parameter " << id;
        for (int id : {IDC_GI_RCV_FILTER_LABEL, IDC_GI_RCV_LEVEL_LABEL})
            EXPECT_EQ(StaticState(gi, id), s.receive ? 1 : 0) << "static " << id;
        EXPECT_EQ(State(gi, GI(), gi_rcv_minshade), s.minShade ? 1 : 0);
        for (ParamID id : {gi_rcv_view_rate, gi_rcv_sec_rate})
            EXPECT_EQ(State(gi, GI(), id), s.rates ? 1 : 0) << "parameter " << id;
        for (int id : {IDC_GI_RATES_LABEL, IDC_GI_VIEW_LABEL, IDC_GI_SEC_LABEL})
            EXPECT_EQ(StaticState(gi, id), s.rates ? 1 : 0) << "static " << id;
        // The two main switches stay enabled in every step; a disabled one could not be clicked on
        // again.
        EXPECT_EQ(State(gi, GI(), gi_generate_on), 1);
        EXPECT_EQ(State(gi, GI(), gi_receive_on), 1);
    }
}

TEST_F(RolloutTest, AMapOrMaterialSetElsewhereRefreshesItsOwnRolloutAtOnce) {
    Open();
    // A script sets the bump map: its switch goes on and the shadow switch is enabled with it.
    Base()->SetValue(ou_bump_map, 0, new TestTexmap);
    EXPECT_EQ(IsDlgButtonChecked(base, IDC_BUMP_MAP_ON), BST_CHECKED);
    EXPECT_EQ(State(base, Base(), ou_bump_shadows_on), 1);
    // Assigning a sub-material turns its switch on, which disables the colour group. Removing it
    // enables the group again, with no click and no message pumping in between.
    mtl->SetSubMaterial(new HostSubMtl, 0);
    EXPECT_EQ(IsDlgButtonChecked(base, IDC_SUB_MTL_ON), BST_CHECKED);
    EXPECT_EQ(State(base, Base(), ou_color), 0);
    mtl->SetSubMaterial(nullptr, 0);
    EXPECT_EQ(State(base, Base(), ou_color), 1);
    // The cast gives the null a type, so that the overload of SetValue taking a reference is
    // chosen.
    Base()->SetValue(ou_bump_map, 0, static_cast<ReferenceTarget*>(nullptr));
    EXPECT_EQ(State(base, Base(), ou_bump_shadows_on), 0);

    // A switch set without the rollout leaves its enabling as it was until a refresh; a GI map
    // refreshes the GI rollout and not the base one.
    GI()->SetValue(gi_generate_on, 0, 0);
    // These three lines make the base rollout stale on purpose. Assigning the map refreshes it
    // while the bump switch is on, and the switch then goes off without a refresh, so the shadow
    // switch is still shown enabled. A later refresh is thereby visible as a change.
    Base()->SetValue(ou_bump_map_on, 0, 1);
    Base()->SetValue(ou_bump_map, 0, new TestTexmap);
    Base()->SetValue(ou_bump_map_on, 0, 0);
    ASSERT_EQ(State(gi, GI(), gi_gen_mult), 1) << "not refreshed yet";
    ASSERT_EQ(State(base, Base(), ou_bump_shadows_on), 1) << "not refreshed yet";
    // A map on the receive side also corrects the generate controls, so the GI rollout is
    // refreshed as a whole and not just around the changed map. The stale base rollout is left as
    // it was.
    mtl->SetGIRcvFilterMap(new TestTexmap, 0);
    EXPECT_EQ(State(gi, GI(), gi_gen_mult), 0);
    EXPECT_EQ(State(base, Base(), ou_bump_shadows_on), 1);
    // The colour map has nothing to do with the bump, yet assigning it corrects the shadow switch:
    // the base rollout too is refreshed as a whole.
    mtl->SetColorMap(new TestTexmap, 0);
    EXPECT_EQ(State(base, Base(), ou_bump_shadows_on), 0);
}

// No messages are pumped between a write and the read that follows, so the control has to be
// updated inside the call that sets the value.
TEST_F(RolloutTest, ABaseParameterSetElsewhereShowsAtOnce) {
    Open();
    Base()->SetValue(ou_bump_map_amt, 0, 55);
    EXPECT_EQ(TextOf(GetDlgItem(base, IDC_BUMP_AMT_EDIT)), "55");
    mtl->SetColor(Color(1.0f, 0.0f, 0.0f), 0);
    // The swatch interface is obtained from the window and has to be released after use. The float
    // colour (1, 0, 0) arrives as the byte colour 255, 0, 0.
    IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(base, IDC_COLOR_SWATCH));
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->GetColor(), RGB(255, 0, 0));
    ReleaseIColorSwatch(swatch);
}

TEST_F(RolloutTest, ShowingAnotherMaterialRefreshesBothRollouts) {
    Open();
    // The second material differs from the first in each value read below: it has a sub-material,
    // receive is off and its view rate is 77. Passing by accident with the first material still
    // shown is therefore ruled out.
    OUtilityMtl* other = NewMtl();
    other->SetSubMaterial(new HostSubMtl, 0);
    other->giBlock->SetValue(gi_receive_on, 0, 0);
    other->giBlock->SetValue(gi_rcv_view_rate, 0, 77);
    dlg->SetThing(other);
    EXPECT_EQ(State(base, other->pblock, ou_color), 0);
    EXPECT_EQ(State(gi, other->giBlock, gi_rcv_filter_col), 0);
    EXPECT_EQ(TextOf(GetDlgItem(gi, IDC_GI_VIEW_RATE_EDIT)), "77");
    // The rollouts go back to the first material before the other one is deleted, so the dialog
    // does not keep showing a deleted material.
    dlg->SetThing(mtl);
    EXPECT_EQ(State(base, Base(), ou_color), 1);
    EXPECT_EQ(State(gi, GI(), gi_rcv_filter_col), 1);
    // A material without open rollouts is left alone.
    OUtilityMtl* closed = NewMtl();
    // The dialog procedures are shared objects and not tied to one material, so they can be handed
    // a material that has no rollouts at all.
    theUtilityParamsDlgProc.SetThing(closed);
    theUtilityGIParamsDlgProc.SetThing(closed);
    closed->DeleteMe();
    other->DeleteMe();
}

TEST_F(RolloutTest, TheProceduresAnswerTheirMessages) {
    Open();
    IParamMap2* baseMap = dlg->GetMap(0);
    IParamMap2* giMap = dlg->GetMap(1);
    struct Case {
        ParamMap2UserDlgProc* proc;
        IParamMap2* map;
        UINT msg;
        int control;
        INT_PTR answer;
    };
    // TRUE means the procedure dealt with the message, FALSE that it passes the message on. Among
    // the clicks, the switches listed with TRUE are those that enable or disable other controls.
    const Case cases[] = {
        {&theUtilityParamsDlgProc, baseMap, WM_INITDIALOG, 0, TRUE},
        {&theUtilityParamsDlgProc, baseMap, WM_COMMAND, IDC_SUB_MTL_ON, TRUE},
        {&theUtilityParamsDlgProc, baseMap, WM_COMMAND, IDC_BUMP_MAP_ON, TRUE},
        {&theUtilityParamsDlgProc, baseMap, WM_COMMAND, IDC_BUMP_SHADOWS_ON, TRUE},
        // The map and material buttons refresh but leave the click to the editor.
        {&theUtilityParamsDlgProc, baseMap, WM_COMMAND, IDC_BUMP_MAP, FALSE},
        {&theUtilityParamsDlgProc, baseMap, WM_COMMAND, IDC_SUB_MTL, FALSE},
        {&theUtilityParamsDlgProc, baseMap, WM_COMMAND, IDC_TWO_SIDED, FALSE},
        {&theUtilityParamsDlgProc, baseMap, WM_PAINT, 0, FALSE},
        {&theUtilityGIParamsDlgProc, giMap, WM_INITDIALOG, 0, TRUE},
        {&theUtilityGIParamsDlgProc, giMap, WM_COMMAND, IDC_GI_RECEIVE_ON, TRUE},
        {&theUtilityGIParamsDlgProc, giMap, WM_COMMAND, IDC_GI_GENERATE_ON, TRUE},
        {&theUtilityGIParamsDlgProc, giMap, WM_COMMAND, IDC_GI_MIN_SHADE_ON, TRUE},
        {&theUtilityGIParamsDlgProc, giMap, WM_COMMAND, IDC_GI_LOCAL_RATES_ON, TRUE},
        {&theUtilityGIParamsDlgProc, giMap, WM_COMMAND, IDC_GI_GEN_MTL_ON, FALSE},
        {&theUtilityGIParamsDlgProc, giMap, WM_TIMER, 0, FALSE},
    };
    for (const Case& c : cases) {
        // A command message carries the control ID in the low word and the notification code in
        // the high word. The other messages need no parameter here. The procedure is called
        // directly because its answer would not be seen through a real click.
        WPARAM w = c.msg == WM_COMMAND ? MAKEWPARAM(c.control, BN_CLICKED) : 0;
        EXPECT_EQ(c.proc->DlgProc(0, c.map, c.map->GetHWnd(), c.msg, w, 0), c.answer)
            << "message " << c.msg << " control " << c.control;
    }
}

// The dialog procedure answers FALSE to this button, and this test follows the click further: it
// has to arrive at the editor as a request to open the bump slot.
TEST_F(RolloutTest, TheBumpMapButtonStillOpensTheMap) {
    Open();
    // The editor is shared by all the tests of this fixture and may hold earlier requests, so the
    // count is compared with its value before the click.
    size_t before = Editor().TexmapButtons().size();
    ClickControl(GetDlgItem(base, IDC_BUMP_MAP));
    PumpMessages();
    ASSERT_EQ(Editor().TexmapButtons().size(), before + 1);
    EXPECT_EQ(Editor().TexmapButtons().back().subTex, int(sub_bump));
    // The material has several base classes, so a pointer to it may have a different address from
    // its Mtl part. The cast makes the comparison use the Mtl address.
    EXPECT_EQ(Editor().TexmapButtons().back().owner, LPARAM(static_cast<Mtl*>(mtl)));
}

TEST_F(RolloutTest, TheTemplatesCarryTheirTexts) {
    Open();
    struct Case {
        HWND* rollout;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {&base, IDC_COLOR_LABEL, "Color"},        {&base, IDC_TRANS_LABEL, "Trans"},
        {&gi, IDC_GI_GEN_FILTER_LABEL, "Filter"}, {&gi, IDC_GI_GEN_LEVEL_LABEL, "Level"},
        {&gi, IDC_GI_RCV_FILTER_LABEL, "Filter"}, {&gi, IDC_GI_RCV_LEVEL_LABEL, "Level"},
        {&gi, IDC_GI_VIEW_LABEL, "View"},         {&gi, IDC_GI_SEC_LABEL, "Sec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(GetDlgItem(*c.rollout, c.id)), c.text) << c.id;
    // The material buttons name what they hold.
    auto* sub = new HostSubMtl;
    sub->SetName("Marble");
    mtl->SetSubMaterial(sub, 0);
    EXPECT_EQ(TextOf(GetDlgItem(base, IDC_SUB_MTL)), "Marble");
}

} // namespace

namespace {

// Everything is set before Open, so no later change can cause a refresh and the enabling has to
// come from opening the rollout. Assigning the sub-material and the bump map turned their switches
// on: the colours are disabled, the shadow switch is enabled, and its amount is disabled because
// shadows are off.
TEST_F(RolloutTest, ARolloutOpensWithTheEnablingOfItsMaterial) {
    mtl->SetSubMaterial(new HostSubMtl, 0);
    mtl->SetBumpMap(new TestTexmap, 0);
    GI()->SetValue(gi_generate_on, 0, 0);
    Open();
    ExpectBase(false, true, false);
    EXPECT_EQ(State(gi, GI(), gi_gen_filter_col), 0);
}

} // namespace
