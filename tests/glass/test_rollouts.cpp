// The refraction and reflection rollouts made from their templates in a material editor and
// driven by messages: the lists, the enabling rules, the lock, the curve buttons and previews, the
// include/exclude buttons, and the material's reset; and the three blocks' accessors.
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/iparamm2.h"
#include "host/testing/animate.h"
#include "host/testing/excldlg.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "host/testing/uvgen.h"
#include "host/uvgen.h"
#include "materials/special/glass/glassmtl_dlg.h"
#include "materials/special/glass/resource.h"
#include "tests/common/lock_bracket_checks.h"
#include "tests/common/rollout_controls.h"

namespace {

typedef std::vector<std::string> Lines;

// A map with the host's standard coordinate generator.
class UVGenMap : public GlassTestMap {
public:
    // The generator is a member of the map, so the pointer is good only as long as the map lives.
    UVGen* GetTheUVGen() override { return &uv; }
    StdUVGen uv;
};

class GlassRollouts : public GlassFixture {
protected:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    // Tests set their parameters before calling this when they want to see how a rollout starts,
    // and afterwards when they want to see it react.
    void Open() {
        dlg = dynamic_cast<IAutoMParamDlg*>(mtl->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        // An assertion in a helper returns from the helper only, and the test goes on with
        // whatever handles were set by then.
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 5);
        // The maps are counted in the order of the rollouts: 1 is refraction and 2 is reflection.
        // The tests that call the dialog procedures directly use the same numbers.
        refraction = dlg->GetMap(1)->GetHWnd();
        reflection = dlg->GetMap(2)->GetHWnd();
        ASSERT_NE(refraction, nullptr);
        ASSERT_NE(reflection, nullptr);
        // Messages posted while the dialogs are made are handled before a test looks at any
        // control.
        PumpMessages();
    }
    void TearDown() override {
        // The dialog goes before the base class tears down the material it shows. Tests that close
        // it themselves set the pointer to null, so that it is not deleted twice.
        if (dlg) dlg->DeleteThis();
        PumpMessages();
        GlassFixture::TearDown();
    }
    Lines Items(HWND rollout, int id) {
        Lines items;
        HWND combo = GetDlgItem(rollout, id);
        for (int i = 0; i < int(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
            // CB_GETLBTEXT takes no buffer size, so an entry must fit into 64 bytes with its
            // terminating zero. A longer string in the table would need a larger buffer here.
            char text[64] = "";
            SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // Picks item i of a list as the user does: the parameter follows through the map.
    void Pick(HWND rollout, int id, int i) {
        HWND combo = GetDlgItem(rollout, id);
        // CB_SETCURSEL changes the selection without telling the parent, so the notification a
        // user's choice would cause is sent by hand. Without it the parameter would keep its old
        // value.
        SendMessageA(combo, CB_SETCURSEL, WPARAM(i), 0);
        SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        PumpMessages();
    }
    void Click(HWND rollout, int id) {
        HWND button = GetDlgItem(rollout, id);
        // Setting the check state sends no notification either. The state is flipped first, so
        // that the handler of the BN_CLICKED below reads the new one, as after a real click on a
        // check box.
        SendMessageA(button, BM_SETCHECK,
                     SendMessageA(button, BM_GETCHECK, 0, 0) ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        PumpMessages();
    }
    bool Enabled(HWND rollout, int id) { return IsWindowEnabled(GetDlgItem(rollout, id)) != FALSE; }
    // Shown by its own style: a closed rollout's controls are not visible on screen.
    bool Shown(HWND rollout, int id) {
        return (GetWindowLongA(GetDlgItem(rollout, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    IParamBlock2* Refr() { return Block(refraction_params); }
    IParamBlock2* Refl() { return Block(reflection_params); }

    // Null until Open has run, so TearDown also works for a test that never opens the dialog or
    // fails while doing so.
    IAutoMParamDlg* dlg = nullptr;
    HWND refraction = nullptr, reflection = nullptr;
};

TEST_F(GlassRollouts, ListsComeFromTheStringTable) {
    // Two parameters are set to values other than their defaults before the rollouts exist, so the
    // selections at the end must come from the parameters and not from a list's first entry.
    Refr()->SetValue(refr_absorption_type, 0, 2);
    Refl()->SetValue(reflection_compositor, 0, 1);
    Open();
    const Lines sources{"Environment Mapped", "Ray Traced"};
    const Lines gloss{"Phong (0..Infinite)", "Angular (0...100)"};
    EXPECT_EQ(Items(refraction, IDC_REFR_SOURCE), sources);
    EXPECT_EQ(Items(refraction, IDC_REFR_GLOSS_TYPE), gloss);
    EXPECT_EQ(Items(refraction, IDC_REFR_SPECTRAL_TYPE), Lines{"1964 CIE - D6500"});
    EXPECT_EQ(Items(refraction, IDC_REFR_ABSORPTION_TYPE), (Lines{"Linear", "Exponential", "Custom Curve"}));
    EXPECT_EQ(Items(reflection, IDC_REFL_SOURCE), sources);
    EXPECT_EQ(Items(reflection, IDC_REFL_GLOSS_TYPE), gloss);
    EXPECT_EQ(Items(reflection, IDC_REFL_COMPOSITOR), (Lines{"Default (Blend)", "Additive"}));
    EXPECT_EQ(Items(reflection, IDC_REFL_DECAY_TYPE), (Lines{"Linear", "Cubic", "Custom Curve"}));
    // The position in the list is the parameter's value, so reordering the strings would change
    // the meaning of saved materials.
    EXPECT_EQ(SendMessageA(GetDlgItem(refraction, IDC_REFR_ABSORPTION_TYPE), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(GetDlgItem(reflection, IDC_REFL_COMPOSITOR), CB_GETCURSEL, 0, 0), 1);
}

TEST_F(GlassRollouts, TheLockWearsTheBracketImagesWhileTheRolloutIsOpen) {
    Open();
    ExpectLockBracket(GetDlgItem(refraction, IDC_REFR_ABSORPTIVITY_LOCK), "Absorptivity Lock");
    // The dialog is deleted here and not left to TearDown, because the images can be checked only
    // after the rollout has gone.
    dlg->DeleteThis();
    dlg = nullptr;
    PumpMessages();
    EXPECT_EQ(hLockBracketImages, nullptr) << "the last rollout gave its use back";
}

TEST_F(GlassRollouts, EnvironmentMappedSourceDisablesTheTracedControls) {
    // Gloss, absorption and dispersion are all switched on first. Otherwise their controls would
    // be disabled by their own switches and the effect of the source could not be seen.
    Refr()->SetValue(refr_gloss_on, 0, 1);
    Refr()->SetValue(refr_absorption_on, 0, 1);
    Refr()->SetValue(refr_disperse_on, 0, 1);
    Open();
    const int traced[] = {IDC_REFR_GLOSS_ON,      IDC_REFR_GLOSSINESS_EDIT,       IDC_REFR_GLOSS_GROUP,
                          IDC_REFR_ABSORPTION_ON, IDC_REFR_ABSORPTIVITY_RED_EDIT, IDC_REFR_START_LABEL,
                          IDC_REFR_DISPERSE_ON,   IDC_REFR_SPECTRAL_STEPS_EDIT,   IDC_REFR_EXCLUDE};
    for (int id : traced)
        EXPECT_TRUE(Enabled(refraction, id)) << id;
    // Item 0 is the environment mapped source.
    Pick(refraction, IDC_REFR_SOURCE, 0);
    EXPECT_EQ(Refr()->GetInt(refraction_source, 0), 0);
    for (int id : traced)
        EXPECT_FALSE(Enabled(refraction, id)) << id;
    // The index of refraction is not one of the traced settings, so it stays open to the user.
    EXPECT_TRUE(Enabled(refraction, IDC_REFR_IOR_EDIT));
}

TEST_F(GlassRollouts, AbsorptionTypesShowTheirControls) {
    // Absorption has to be on, or its switch would disable the controls whatever the type.
    Refr()->SetValue(refr_absorption_on, 0, 1);
    Open();
    // Exponential (the default): no end, no curve.
    EXPECT_FALSE(Enabled(refraction, IDC_REFR_ABSORPTION_END_EDIT));
    EXPECT_FALSE(Shown(refraction, IDC_REFR_CURVE));
    EXPECT_FALSE(Shown(refraction, IDC_REFR_GRADIENT));
    EXPECT_TRUE(Enabled(refraction, IDC_REFR_ABSORPTIVITY_RED_EDIT));

    // Choosing the custom curve is enough to make the curve control; no click on the curve button
    // is needed. The curve also works over a distance, so the end becomes available together with
    // it.
    Pick(refraction, IDC_REFR_ABSORPTION_TYPE, kAbsorbCurve);
    EXPECT_NE(mtl->AbsorptivityCurve(), nullptr) << "the custom curve is made";
    EXPECT_TRUE(Shown(refraction, IDC_REFR_CURVE));
    EXPECT_TRUE(Shown(refraction, IDC_REFR_GRADIENT));
    EXPECT_TRUE(Enabled(refraction, IDC_REFR_CURVE));
    EXPECT_TRUE(Enabled(refraction, IDC_REFR_ABSORPTION_END_EDIT));
    EXPECT_FALSE(Enabled(refraction, IDC_REFR_ABSORPTIVITY_RED_EDIT)) << "the curve replaces the channels";
    EXPECT_EQ(std::string(mtl->AbsorptivityCurve()->GetTitle()), "Absorptivity Curve");

    // The linear type needs an end as well but has no curve. It is the case that tells the two
    // rules apart.
    Pick(refraction, IDC_REFR_ABSORPTION_TYPE, kAbsorbLinear);
    EXPECT_TRUE(Enabled(refraction, IDC_REFR_ABSORPTION_END_EDIT));
    EXPECT_FALSE(Shown(refraction, IDC_REFR_CURVE));

    // Going back to the starting type has to hide and disable everything again, so the state
    // depends on the type alone and not on the way there.
    Pick(refraction, IDC_REFR_ABSORPTION_TYPE, kAbsorbExponential);
    EXPECT_FALSE(Enabled(refraction, IDC_REFR_ABSORPTION_END_EDIT));
    EXPECT_FALSE(Shown(refraction, IDC_REFR_CURVE));
    EXPECT_FALSE(Shown(refraction, IDC_REFR_GRADIENT));
}

TEST_F(GlassRollouts, TheCurveButtonsMakeAndShowTheCurves) {
    Open();
    // The curve does not exist yet, so the first click has to make it as well as show it.
    ASSERT_EQ(mtl->AbsorptivityCurve(), nullptr);
    SendMessageA(refraction, WM_COMMAND, MAKEWPARAM(IDC_REFR_CURVE, BN_CLICKED), 0);
    ICurveCtl* absorptivity = mtl->AbsorptivityCurve();
    ASSERT_NE(absorptivity, nullptr);
    EXPECT_EQ(std::string(absorptivity->GetTitle()), "Absorptivity Curve");
    EXPECT_EQ(absorptivity->GetResetType(), 4);
    // The new curve is kept as a reference of the material, which is why it outlives the rollout
    // that made it.
    EXPECT_EQ(mtl->GetReference(kAbsorptivityCurveRef), absorptivity);
    EXPECT_TRUE(IsWindowVisible(absorptivity->GetHWND()));
    // The second click has to find the curve already there. A new one would throw away the user's
    // points.
    SendMessageA(refraction, WM_COMMAND, MAKEWPARAM(IDC_REFR_CURVE, BN_CLICKED), 0);
    EXPECT_EQ(mtl->AbsorptivityCurve(), absorptivity) << "made once";

    SendMessageA(reflection, WM_COMMAND, MAKEWPARAM(IDC_REFL_CURVE, BN_CLICKED), 0);
    ICurveCtl* decay = mtl->DecayCurve();
    ASSERT_NE(decay, nullptr);
    EXPECT_EQ(std::string(decay->GetTitle()), "Reflection Decay Curve");
    EXPECT_EQ(mtl->GetReference(kDecayCurveRef), decay);
    EXPECT_TRUE(IsWindowVisible(decay->GetHWND()));

    // Curve messages answer TRUE; other messages of the kind the rollouts do not take, FALSE.
    for (UINT msg : {WM_CURVE_SELECT, WM_CURVE_POINT_DELETED}) {
        // The procedures are called directly, because the answer wanted is the one they return
        // themselves and not the result of sending a message to the window.
        EXPECT_EQ(GetRefractParamsDlgProc()->DlgProc(0, dlg->GetMap(1), refraction, msg, 0, 0), TRUE);
        EXPECT_EQ(GetReflectParamsDlgProc()->DlgProc(0, dlg->GetMap(2), reflection, msg, 0, 0), TRUE);
    }
    EXPECT_EQ(GetRefractParamsDlgProc()->DlgProc(0, dlg->GetMap(1), refraction, WM_COMMAND, 4242, 0), FALSE);
    // The pointers can still be used after this, since the material holds both curves. Only their
    // windows are hidden when the dialog goes.
    dlg->DeleteThis();
    dlg = nullptr;
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(absorptivity->GetHWND())) << "hidden with the rollout";
    EXPECT_FALSE(IsWindowVisible(decay->GetHWND()));
}

TEST_F(GlassRollouts, ReflectionSwitchesEnableTheirControls) {
    // Decay is off by default, so it is switched on to have its controls enabled from the start.
    // Gloss is left off, to be switched by a click below.
    Refl()->SetValue(refl_decay_on, 0, 1);
    Open();
    EXPECT_TRUE(Enabled(reflection, IDC_REFL_IOR_EDIT));
    EXPECT_TRUE(Enabled(reflection, IDC_REFL_DECAY_START_EDIT));
    EXPECT_FALSE(Enabled(reflection, IDC_REFL_GLOSSINESS_EDIT));
    EXPECT_FALSE(Shown(reflection, IDC_REFL_CURVE));
    Click(reflection, IDC_REFL_GLOSS_ON);
    EXPECT_TRUE(Enabled(reflection, IDC_REFL_GLOSSINESS_EDIT));
    EXPECT_TRUE(Enabled(reflection, IDC_REFL_MAX_ERROR_LABEL));
    // Fresnel is on by default, so this click turns it off. The reflection's index of refraction,
    // which it uses, is then disabled together with its label.
    Click(reflection, IDC_REFL_FRESNEL_ON);
    EXPECT_FALSE(Enabled(reflection, IDC_REFL_IOR_EDIT));
    EXPECT_FALSE(Enabled(reflection, IDC_REFL_IOR_LABEL));
    // Item 2 is the custom curve. As on the refraction side, choosing it makes the curve and shows
    // its button and preview.
    Pick(reflection, IDC_REFL_DECAY_TYPE, 2);
    EXPECT_NE(mtl->DecayCurve(), nullptr);
    EXPECT_TRUE(Shown(reflection, IDC_REFL_CURVE));
    EXPECT_TRUE(Shown(reflection, IDC_REFL_GRADIENT));
    // This switches the reflection off. Gloss is still on from the earlier click, so its controls
    // are now disabled by the main switch alone.
    Click(reflection, IDC_REFL_ON);
    for (int id : {IDC_REFL_FILTER_AMT_EDIT, IDC_REFL_GLOSSINESS_EDIT, IDC_REFL_GLOSS_ON, IDC_REFL_EXCLUDE,
                   IDC_REFL_FRESNEL_ON})
        EXPECT_FALSE(Enabled(reflection, id)) << id;
    EXPECT_TRUE(Enabled(reflection, IDC_REFL_DECAY_START_EDIT)) << "decay follows its own switch";
}

// The caption of each include/exclude dialog the hook saw; it cancels them.
void NoteDialog(HWND dialog, void* param) {
    char text[128] = "";
    // The size is passed along, so a long caption is cut short and does not run over the buffer.
    GetWindowTextA(dialog, text, sizeof text);
    static_cast<Lines*>(param)->push_back(text);
    // Cancel ends the dialog. There is no user in the test to do it, and the click that opened the
    // dialog could not return otherwise.
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(GlassRollouts, ListButtonsOpenTheIncludeExcludeDialogs) {
    Open();
    // The procedures work on the material in their mtl field, so it has to be the one whose dialog
    // is open.
    EXPECT_EQ(GetRefractParamsDlgProc()->mtl, mtl);
    EXPECT_EQ(GetReflectParamsDlgProc()->mtl, mtl);
    Lines seen;
    // The hook is given the address of a local list, so it must be taken out again before the test
    // ends. The previous hook is kept for that.
    ExclusionDialogHook old = SetExclusionDialogHook(&NoteDialog, &seen);
    Click(refraction, IDC_REFR_EXCLUDE);
    Click(reflection, IDC_REFL_EXCLUDE);
    // Another notification than a click opens nothing.
    EXPECT_EQ(GetRefractParamsDlgProc()->DlgProc(0, dlg->GetMap(1), refraction, WM_COMMAND,
                                                 MAKEWPARAM(IDC_REFR_EXCLUDE, BN_SETFOCUS), 0),
              TRUE);
    SetExclusionDialogHook(old, nullptr);
    // Two clicks made two entries, and the focus notification in between added none although it
    // was answered with TRUE.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GlassRollouts, ResetRefreshesTheOpenRollouts) {
    Open();
    Pick(refraction, IDC_REFR_SOURCE, 0);
    // The rollout has to be in the changed state first, or the checks after the reset could pass
    // on a rollout that never reacted.
    ASSERT_FALSE(Enabled(refraction, IDC_REFR_GLOSS_ON));
    mtl->Reset();
    PumpMessages();
    EXPECT_EQ(Refr()->GetInt(refraction_source, 0), 1);
    EXPECT_TRUE(Enabled(refraction, IDC_REFR_GLOSS_ON));
    // The parameter, the enabling and the list's selection are checked apart, since a reset could
    // bring back the value without redrawing the open rollout.
    EXPECT_EQ(SendMessageA(GetDlgItem(refraction, IDC_REFR_SOURCE), CB_GETCURSEL, 0, 0), 1);
}

TEST_F(GlassRollouts, TheBaseAndSurfaceProceduresOnlyAcceptTheirDialog) {
    // The element type is written out because the two getters need not return the same pointer
    // type, and a plain braced list in a range loop has to have a single one.
    for (ParamMap2UserDlgProc* proc :
         std::initializer_list<ParamMap2UserDlgProc*>{GetBaseParamsDlgProc(), GetMiscParamsDlgProc()}) {
        // No map and no window are passed, so the procedures must answer these messages without
        // touching either.
        EXPECT_EQ(proc->DlgProc(0, nullptr, nullptr, WM_INITDIALOG, 0, 0), TRUE);
        EXPECT_EQ(proc->DlgProc(0, nullptr, nullptr, WM_COMMAND, 1000, 0), FALSE);
        proc->SetThing(mtl);
        proc->DeleteThis();
    }
}

// Accessors.

TEST_F(GlassFixture, LockedAbsorptivitiesKeepTheirAspect) {
    IParamBlock2* pb = Block(refraction_params);
    // The lock is taken off first, so that the three channels can be set apart from each other.
    // With it on, each call would move the others.
    pb->SetValue(refr_absorptivity_lock, 0, 0);
    pb->SetValue(refr_absorptivity_red, 0, 0.1f);
    pb->SetValue(refr_absorptivity_green, 0, 0.2f);
    pb->SetValue(refr_absorptivity_blue, 0, 0.4f);
    // Turning the lock on records the present channels as the aspect, here 0.1, 0.2 and 0.4. Later
    // changes are scaled from it.
    pb->SetValue(refr_absorptivity_lock, 0, 1);
    EXPECT_EQ(pb->GetPoint3(refr_absorptivity_aspect, 0), Point3(0.1f, 0.2f, 0.4f));
    // 0.3 is three times red's part of the aspect, so green becomes 0.6 and blue 1.2. Blue is not
    // cut to 1, since that would spoil the aspect.
    pb->SetValue(refr_absorptivity_red, 0, 0.3f);
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_green, 0), 0.6f, 1e-6f);
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_blue, 0), 1.2f, 1e-6f);
    // Any channel can lead: 0.4 is twice green's 0.2, so red becomes 0.2 and blue 0.8.
    pb->SetValue(refr_absorptivity_green, 0, 0.4f);
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_red, 0), 0.2f, 1e-6f);
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_blue, 0), 0.8f, 1e-6f);

    // Off: the aspect is forgotten and the channels are free.
    pb->SetValue(refr_absorptivity_lock, 0, 0);
    // Minus one in all three parts stands for no aspect. An absorptivity is not negative, so it
    // cannot be mistaken for a recorded one.
    EXPECT_EQ(pb->GetPoint3(refr_absorptivity_aspect, 0), Point3(-1.0f, -1.0f, -1.0f));
    pb->SetValue(refr_absorptivity_red, 0, 0.9f);
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_green, 0), 0.4f, 1e-6f);
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_blue, 0), 0.8f, 1e-6f);
}

TEST_F(GlassFixture, TheLockWritesTheOtherChannelsAtTimeZero) {
    IParamBlock2* pb = Block(refraction_params);
    // Taking the lock off and on again makes it record the aspect from the default channels.
    pb->SetValue(refr_absorptivity_lock, 0, 0);
    pb->SetValue(refr_absorptivity_lock, 0, 1); // aspect (0.1, 0.1, 0.1)
    AnimateOn();
    // Red is set at time 100, to five times its part of the aspect. Green and blue follow with
    // 0.5, but at time 0, which is where the checks below read them.
    pb->SetValue(refr_absorptivity_red, 100, 0.5f);
    AnimateOff();
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_green, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(pb->GetFloat(refr_absorptivity_blue, 0), 0.5f, 1e-6f);
}

TEST_F(GlassFixture, SpectralStepsKeepToTheGridOfThree) {
    struct Case {
        // The steps go to the nearest multiple of three and stay between 3 and 81: 7 becomes 6, 8
        // becomes 9, 2 is raised to 3 and 90 is cut to 81. Values already on the grid do not
        // change.
        int in, out;
    } const cases[] = {{7, 6}, {8, 9}, {2, 3}, {90, 81}, {9, 9}, {81, 81}, {3, 3}};
    for (const Case& c : cases) {
        Block(refraction_params)->SetValue(refr_spectral_steps, 0, c.in);
        EXPECT_EQ(Block(refraction_params)->GetInt(refr_spectral_steps, 0), c.out) << c.in;
        // The plain function has to agree with the block's accessor, so both are held to the same
        // table.
        EXPECT_EQ(SpectralStepsOnGrid(c.in), c.out);
    }
}

TEST_F(GlassFixture, StartsStayBeforeTheirEnds) {
    struct Case {
        GlassBlockID block;
        ParamID start, end;
    } const cases[] = {{refraction_params, refr_absorption_start, refr_absorption_end},
                       {reflection_params, refl_decay_start, refl_decay_end}};
    for (const Case& c : cases) {
        IParamBlock2* pb = Block(c.block);
        // The end is 100 by default, so a start of 150 would pass it and pushes it along to 150.
        pb->SetValue(c.start, 0, 150.0f);
        EXPECT_FLOAT_EQ(pb->GetFloat(c.end, 0), 150.0f);
        // It works the other way too: an end of 40 pulls the start down from 150 to 40. The value
        // set last wins.
        pb->SetValue(c.end, 0, 40.0f);
        EXPECT_FLOAT_EQ(pb->GetFloat(c.start, 0), 40.0f);
        pb->SetValue(c.start, 0, 10.0f);
        EXPECT_FLOAT_EQ(pb->GetFloat(c.end, 0), 40.0f) << "an earlier start leaves the end";
    }
}

TEST_F(GlassFixture, MapsSwitchTheirSwitches) {
    struct Case {
        GlassBlockID block;
        ParamID map, on;
    } const cases[] = {
        {refraction_params, refr_filter_map, refr_filter_map_on},
        {refraction_params, refr_env_map, refr_env_map_on},
        {refraction_params, refr_ior_map, refr_ior_map_on},
        {refraction_params, refr_focus_map, refr_focus_map_on},
        {refraction_params, refr_absorption_map, refr_absorption_map_on},
        {reflection_params, refl_filter_map, refl_filter_map_on},
        {reflection_params, refl_env_map, refl_env_map_on},
        {reflection_params, refl_ior_map, refl_ior_map_on},
        {reflection_params, refl_focus_map, refl_focus_map_on},
        {miscellaneous_params, bump_map, bump_map_on},
        {miscellaneous_params, displace_map, displace_map_on},
    };
    for (const Case& c : cases) {
        IParamBlock2* pb = Block(c.block);
        // The map is set through its block, which is enough to turn on the switch next to it. The
        // cast picks the SetValue overload for references, and the null pointer further down needs
        // it for the same reason.
        pb->SetValue(c.map, 0, static_cast<ReferenceTarget*>(new GlassTestMap));
        EXPECT_EQ(pb->GetInt(c.on, 0), 1) << c.map;
        // Removing the map turns its switch off again, so a switch is not left on with nothing
        // behind it.
        pb->SetValue(c.map, 0, static_cast<ReferenceTarget*>(nullptr));
        EXPECT_EQ(pb->GetInt(c.on, 0), 0) << c.map;
    }
}

TEST_F(GlassFixture, AScriptSetReflectionFilterMapTurnsItsSwitchOn) {
    auto* map = new GlassTestMap;
    // This goes through the material's sub-map call instead of the block's SetValue, and the
    // switch must follow in the same way.
    mtl->SetSubTexmap(sub_refl_filter, map);
    EXPECT_EQ(Block(reflection_params)->GetInt(refl_filter_map_on, 0), 1);
    // The material's own record of the map is filled in by the update, so active can be asked for
    // only after it.
    Update();
    EXPECT_TRUE(mtl->Map(sub_refl_filter).active);
}

TEST_F(GlassFixture, EnvironmentMapsTakeEnvironmentCoordinates) {
    for (GlassBlockID block : {refraction_params, reflection_params}) {
        auto* map = new UVGenMap;
        // The two parameters are both turned into ParamID so that the conditional has one type on
        // either side.
        Block(block)->SetValue(block == refraction_params ? ParamID(refr_env_map) : ParamID(refl_env_map), 0,
                               static_cast<ReferenceTarget*>(map));
        ASSERT_NE(map->GetTheUVGen(), nullptr);
        // The generator starts with explicit coordinates, as the filter map at the end shows, so
        // the spherical mapping and the environment slot must have been set when the map was put
        // into the block.
        EXPECT_EQ(map->GetTheUVGen()->GetCoordMapping(), UVMAP_SPHERE_ENV);
        EXPECT_EQ(map->GetTheUVGen()->GetSlotType(), MAPSLOT_ENVIRON);
    }
    // The filter map goes into the same refraction block, so the change of coordinates depends on
    // the parameter and not on the block.
    auto* filter = new UVGenMap;
    Block(refraction_params)->SetValue(refr_filter_map, 0, static_cast<ReferenceTarget*>(filter));
    EXPECT_EQ(filter->GetTheUVGen()->GetCoordMapping(), UVMAP_EXPLICIT) << "other maps keep theirs";
}

} // namespace
