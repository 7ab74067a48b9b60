// The four rollouts made from the module's templates in a material editor and driven by the
// messages their controls send: the paint rollout's combo box, enabling, padlock and locked shade
// swatch; the ink rollout's enabling and sample count; and the templates' texts.
#include <set>
#include "fixtures.h"
#include "host/custcont.h"
#include "host/iparamm2.h"
#include "host/testing/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "materials/basic/shared/lock_buttons.h"
#include "materials/special/toon/ostreltoon_dlg.h"
#include "materials/special/toon/resource.h"
#include "support/module.h"
#include "tests/common/block_probes.h"
#include "tests/common/rollout_controls.h"

namespace {

// Every text of a window's children.
std::set<std::string> ChildTexts(HWND parent) {
    // Equal texts collapse into one entry, so a caller can ask whether a text is there but not how
    // often.
    std::set<std::string> texts;
    // GW_CHILD gives the first child and GW_HWNDNEXT walks its siblings, so only direct children
    // are read; a window without children gives an empty set.
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        texts.insert(TextOf(w));
    return texts;
}

// Answers TRUE to WM_INITDIALOG, which leaves the first focus to Windows, and FALSE to the rest.
// It touches no control, so a dialog made with it keeps the template's own texts.
INT_PTR CALLBACK PlainDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// The four rollouts of a material in a material editor. One editor on screen serves every test.
class RolloutTest : public ToonFixture {
protected:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    // Called by each test rather than from SetUp, so that a test can put values into the blocks
    // before the rollouts are built from them.
    void Open() {
        dlg = dynamic_cast<IAutoMParamDlg*>(mtl->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        ASSERT_NE(dlg, nullptr);
        // The map order is fixed: 0 shader, 1 paint, 2 ink, 3 advanced. The window handles below
        // and the tests' own GetMap calls rely on it.
        ASSERT_EQ(dlg->NumMaps(), 4);
        shader = dlg->GetMap(0)->GetHWnd();
        paint = dlg->GetMap(1)->GetHWnd();
        ink = dlg->GetMap(2)->GetHWnd();
        advanced = dlg->GetMap(3)->GetHWnd();
        // Messages queued while the rollouts were built are handled here, before a test looks at
        // the controls.
        PumpMessages();
    }
    // The dialog goes before the base fixture is torn down. A null dlg means that Open was not
    // called, did not succeed, or that the test closed the dialog itself.
    void TearDown() override {
        if (dlg) dlg->DeleteThis();
        PumpMessages();
        ToonFixture::TearDown();
    }
    // All of a parameter's controls enabled (1), all disabled (0), or mixed (-1).
    int State(HWND rollout, IParamBlock2* pb, ParamID id) {
        // Each control clears one of the two flags: a parameter with one enabled and one disabled
        // control clears both and gives -1, which matches neither 1 nor 0 in a comparison. A
        // parameter without controls keeps both flags and counts as enabled.
        bool all = true, none = true;
        for (int ctrl : pb->GetParamDef(id).ctrl_IDs) {
            bool on = ControlEnabled(GetDlgItem(rollout, ctrl));
            all = all && on;
            none = none && !on;
        }
        return all ? 1 : none ? 0 : -1;
    }
    // For controls looked up by their own id instead of through a parameter; it uses the same 1
    // and 0 as State, so both results compare alike.
    int StaticState(HWND rollout, int id) { return ControlEnabled(GetDlgItem(rollout, id)) ? 1 : 0; }
    // CB_SETCURSEL moves the selection without sending CBN_SELCHANGE, so the notification a user's
    // choice would cause is sent by hand; without it the rollout would not hear of the change.
    void SelectPaintType(int type) {
        HWND combo = GetDlgItem(paint, IDC_PAINT_TYPE);
        SendMessageA(combo, CB_SETCURSEL, WPARAM(type), 0);
        SendMessageA(paint, WM_COMMAND, MAKEWPARAM(IDC_PAINT_TYPE, CBN_SELCHANGE), LPARAM(combo));
    }
    // CB_GETCURSEL answers CB_ERR, which is -1, when no entry is selected.
    int ComboSelection() { return int(SendMessageA(GetDlgItem(paint, IDC_PAINT_TYPE), CB_GETCURSEL, 0, 0)); }
    COLORREF Swatch(HWND rollout, int id) { return SwatchColor(GetDlgItem(rollout, id)); }

    IAutoMParamDlg* dlg = nullptr;
    HWND shader = nullptr, paint = nullptr, ink = nullptr, advanced = nullptr;
};

TEST_F(RolloutTest, TheComboShowsThePaintTypesAndSelectsTheCurrentOne) {
    // Set before Open, so the rollout has to cope with the bad value while it first fills the
    // combo box.
    Paint()->SetValue(otoon_paint_type, 0, 7);
    Open();
    HWND combo = GetDlgItem(paint, IDC_PAINT_TYPE);
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
    const char* const names[] = {"Background", "Material Pass-through", "Gooch", "Multilevel Paint"};
    for (int i = 0; i < 4; ++i) {
        // Emptied for each entry, so a failed CB_GETLBTEXT compares as an empty string and not as
        // the previous name. The longest name has 21 characters and fits well.
        char text[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        EXPECT_STREQ(text, names[i]);
    }
    EXPECT_EQ(ComboSelection(), -1) << "a paint type outside 0 to 3 selects no entry";
    // The entry's index is the stored paint type, so choosing entry 1 also brings the block back
    // from 7 into the range.
    SelectPaintType(1);
    EXPECT_EQ(Paint()->GetInt(otoon_paint_type), 1);
    EXPECT_EQ(ComboSelection(), 1);
    // Choosing the type it has changes nothing.
    BlockProbe probe;
    // Attached only after the first choice, so the probe records nothing but what the repeated
    // choice causes.
    probe.ReplaceReference(0, Paint());
    SelectPaintType(1);
    EXPECT_TRUE(probe.changes.empty());
    // Detached before the next choice, which does change the block and is not meant to be counted.
    probe.DeleteReference(0);
    SelectPaintType(3);
    EXPECT_EQ(Paint()->GetInt(otoon_paint_type), 3);
    EXPECT_EQ(ComboSelection(), 3) << "refilled and selected again";
}

// The enabling table of the paint rollout, against the paint type, the lock, "Specular Color On"
// and "Receive Shadows".
TEST_F(RolloutTest, ThePaintRolloutEnablesByItsTable) {
    Open();
    struct Setup {
        int type;
        bool lock, spec, receive;
    };
    // When param is true, id is a parameter id and State checks all its controls; otherwise id is
    // a control id for StaticState. The lambdas capture nothing, which lets them convert to the
    // plain function pointer.
    struct What {
        bool param;
        int id;
        bool (*on)(const Setup&);
    };
    // Each row gives the condition under which its item is enabled. At type 2, locked, with the
    // other two off, the Gooch colours, the lit colour and the shade amount are on, while the
    // shade colour, the levels, the specular colour and the blend switch are off.
    const What whats[] = {
        {true, otoon_mtl, [](const Setup& s) { return s.type == 1; }},
        {true, otoon_gooch_b, [](const Setup& s) { return s.type == 2; }},
        {true, otoon_gooch_y, [](const Setup& s) { return s.type == 2; }},
        {false, IDC_GOOCH_B_LABEL, [](const Setup& s) { return s.type == 2; }},
        {false, IDC_GOOCH_Y_LABEL, [](const Setup& s) { return s.type == 2; }},
        {true, otoon_paint_lock_on, [](const Setup& s) { return s.type >= 2; }},
        {true, otoon_paint_lit_color, [](const Setup& s) { return s.type >= 2; }},
        {true, otoon_paint_lit_color_map, [](const Setup& s) { return s.type >= 2; }},
        {true, otoon_paint_lit_color_mapamt, [](const Setup& s) { return s.type >= 2; }},
        {true, otoon_paint_lit_color_mapon, [](const Setup& s) { return s.type >= 2; }},
        {false, IDC_LIT_LABEL, [](const Setup& s) { return s.type >= 2; }},
        {true, otoon_paint_shad_color, [](const Setup& s) { return s.type >= 2 && !s.lock; }},
        {true, otoon_paint_shad_color_map, [](const Setup& s) { return s.type >= 2 && !s.lock; }},
        {true, otoon_paint_shad_color_mapamt, [](const Setup& s) { return s.type >= 2 && !s.lock; }},
        {true, otoon_paint_shad_color_mapon, [](const Setup& s) { return s.type >= 2 && !s.lock; }},
        {false, IDC_SHADE_LABEL, [](const Setup& s) { return s.type >= 2 && !s.lock; }},
        {true, otoon_paint_shade_amt, [](const Setup& s) { return s.type >= 2 && s.lock; }},
        {true, otoon_paint_levels, [](const Setup& s) { return s.type == 3; }},
        {false, IDC_LEVELS_LABEL, [](const Setup& s) { return s.type == 3; }},
        {true, otoon_paint_spec_color_on, [](const Setup& s) { return s.type >= 2; }},
        {false, IDC_SPEC_GROUP, [](const Setup& s) { return s.type >= 2; }},
        {true, otoon_paint_spec_color, [](const Setup& s) { return s.type >= 2 && s.spec; }},
        {true, otoon_paint_spec_color_map, [](const Setup& s) { return s.type >= 2 && s.spec; }},
        {true, otoon_paint_spec_color_mapamt, [](const Setup& s) { return s.type >= 2 && s.spec; }},
        {true, otoon_paint_spec_color_mapon, [](const Setup& s) { return s.type >= 2 && s.spec; }},
        {true, otoon_paint_spec_gloss, [](const Setup& s) { return s.type >= 2 && s.spec; }},
        {false, IDC_SPEC_COLOR_LABEL, [](const Setup& s) { return s.type >= 2 && s.spec; }},
        {false, IDC_GLOSS_LABEL, [](const Setup& s) { return s.type >= 2 && s.spec; }},
        {true, otoon_gooch_allow_shadow, [](const Setup& s) { return s.type >= 2; }},
        {true, otoon_gooch_blend_shadow, [](const Setup& s) { return s.type == 2 && s.receive; }},
    };
    // Each state reached as the user does: the combo box, the padlock and the two check boxes.
    const Setup states[] = {
        {2, true, false, false}, {3, true, false, false}, {3, false, false, false}, {3, false, true, false},
        {2, false, true, true},  {0, false, true, true},  {1, false, true, true},  {2, true, true, true},
    };
    // Must equal the state the rollout opens in. The first row of states is the same, so it causes
    // no clicks and checks the defaults.
    Setup now{2, true, false, false};
    for (const Setup& s : states) {
        // A click toggles, so only the settings that differ from the last state are touched. The
        // type goes first because the padlock and the check boxes need type 2 or more: from type 1
        // unlocked to type 2 locked, the padlock is enabled only after the type has changed.
        if (s.type != now.type) SelectPaintType(s.type);
        if (s.lock != now.lock) ClickControl(GetDlgItem(paint, IDC_PAINT_LOCK));
        if (s.spec != now.spec) ClickControl(GetDlgItem(paint, IDC_SPEC_ON));
        if (s.receive != now.receive) ClickControl(GetDlgItem(paint, IDC_RECEIVE_SHADOWS));
        now = s;
        // The block is checked before the table, so a click that did not arrive stops the test
        // here instead of showing up as many wrong rows.
        ASSERT_EQ(Paint()->GetInt(otoon_paint_type), s.type);
        ASSERT_EQ(Paint()->GetInt(otoon_paint_lock_on), s.lock ? 1 : 0);
        ASSERT_EQ(Paint()->GetInt(otoon_paint_spec_color_on), s.spec ? 1 : 0);
        ASSERT_EQ(Paint()->GetInt(otoon_gooch_allow_shadow), s.receive ? 1 : 0);
        for (const What& w : whats) {
            // A mixed parameter gives -1 and therefore fails whichever value is wanted.
            int want = w.on(s) ? 1 : 0;
            int got = w.param ? State(paint, Paint(), ParamID(w.id)) : StaticState(paint, w.id);
            EXPECT_EQ(got, want) << (w.param ? "parameter " : "control ") << w.id << " at type " << s.type
                                 << " lock " << s.lock << " spec " << s.spec << " receive " << s.receive;
        }
    }
}

// The padlock: the click stores its state as the lock and sets the shade colour to the lit
// colour times the shade amount, whichever way it went; the button shows the lock.
TEST_F(RolloutTest, ThePadlockSetsTheLockAndTheShadeColour) {
    // With an amount of 50 percent these give 0.4, 0.2, 0.1, the colour expected after each click.
    Paint()->SetValue(otoon_paint_lit_color, 0, Color(0.8f, 0.4f, 0.2f));
    Paint()->SetValue(otoon_paint_shade_amt, 0, 50.0f);
    Open();
    HWND lock = GetDlgItem(paint, IDC_PAINT_LOCK);
    CustButtonImageSet images = CustButtonImages(lock);
    EXPECT_EQ(images.list, hLockImages);
    EXPECT_EQ(images.outEnabled, 3);
    EXPECT_EQ(images.inEnabled, 2);
    EXPECT_EQ(images.width, 16);
    EXPECT_EQ(images.height, 15);
    EXPECT_TRUE(IsLockButtonOn(IDC_PAINT_LOCK, paint));
    // The lock is on when the rollout opens, so the first click takes it to 0 and the second back
    // to 1.
    for (int lockAfter : {0, 1}) {
        // Green is far from the product of lit colour and amount, so the check after the click
        // passes only if the click itself rewrites the colour.
        Paint()->SetValue(otoon_paint_shad_color, 0, Color(0, 1, 0)); // out of step
        ClickControl(lock);
        EXPECT_EQ(Paint()->GetInt(otoon_paint_lock_on), lockAfter);
        EXPECT_EQ(IsLockButtonOn(IDC_PAINT_LOCK, paint) != 0, lockAfter != 0);
        EXPECT_TRUE(Near(Color(0.4f, 0.2f, 0.1f), Paint()->GetColor(otoon_paint_shad_color)))
            << "either way, lock " << lockAfter;
        // The two are enabled in turn: unlocked the shade colour can be edited, locked the amount
        // takes its place.
        EXPECT_EQ(State(paint, Paint(), otoon_paint_shad_color), lockAfter ? 0 : 1);
        EXPECT_EQ(State(paint, Paint(), otoon_paint_shade_amt), lockAfter ? 1 : 0);
    }
}

// Locked, the shade swatch shows the lit swatch times the amount, each channel cut to an integer,
// without telling anyone; unlocked it shows the shade colour.
TEST_F(RolloutTest, TheLockedShadeSwatchShowsTheLitSwatchTimesTheAmount) {
    Open();
    // Given as fractions of 255, so that the lit swatch holds exact channel values for the product
    // below.
    Paint()->SetValue(otoon_paint_lit_color, 0, Color(200.0f / 255.0f, 101.0f / 255.0f, 51.0f / 255.0f));
    Paint()->SetValue(otoon_paint_shade_amt, 0, 33.0f);
    // Written while the lock is on, to make the stored colour differ from what the swatch has to
    // show.
    Paint()->SetValue(otoon_paint_shad_color, 0, Color(0, 1, 0));
    BlockProbe probe;
    probe.ReplaceReference(0, Paint());
    // Counted after the values are set, so that only the refresh that follows is measured.
    int changes = Editor().MtlChangedCount();
    thePaintDlgProc.Update(0);
    // The products are 66, 33.33 and 16.83. The last one tells cutting from rounding, which would
    // give 17.
    EXPECT_EQ(Swatch(paint, IDC_SHADE_COLOR), RGB(66, 33, 16)) << "200, 101, 51 x 0.33";
    EXPECT_EQ(Paint()->GetColor(otoon_paint_shad_color), Color(0, 1, 0)) << "the block keeps its value";
    EXPECT_TRUE(probe.changes.empty());
    EXPECT_EQ(Editor().MtlChangedCount(), changes);
    probe.DeleteReference(0);
    // Unlocked, the refresh leaves the swatch showing the parameter.
    Paint()->SetValue(otoon_paint_lock_on, 0, 0);
    // Marks the controls as out of date before the refresh, which this time goes through the
    // overload that takes a validity interval and the map.
    dlg->GetMap(1)->Invalidate();
    Interval valid = FOREVER;
    thePaintDlgProc.Update(0, valid, dlg->GetMap(1));
    EXPECT_EQ(Swatch(paint, IDC_SHADE_COLOR), RGB(0, 255, 0));
    // A lit colour set with the lock on moves the shade colour; with it off the shade stays.
    Paint()->SetValue(otoon_paint_lock_on, 0, 1);
    Paint()->SetValue(otoon_paint_lit_color, 0, Color(0.5f, 0.5f, 1.0f));
    // The amount is still 33 percent: 0.5 x 0.33 = 0.165 and 1.0 x 0.33 = 0.33.
    EXPECT_TRUE(Near(Color(0.165f, 0.165f, 0.33f), Paint()->GetColor(otoon_paint_shad_color)));
    Paint()->SetValue(otoon_paint_lock_on, 0, 0);
    Paint()->SetValue(otoon_paint_lit_color, 0, Color(1.0f, 0.0f, 0.0f));
    // Red times the amount would be 0.33, 0, 0; the earlier colour shows that nothing was
    // recomputed.
    EXPECT_TRUE(Near(Color(0.165f, 0.165f, 0.33f), Paint()->GetColor(otoon_paint_shad_color)));
}

// The ink rollout's enabling, against "Ink On", the four ink kinds and the width map.
TEST_F(RolloutTest, TheInkRolloutEnablesByInkOnTheKindsAndTheWidthMap) {
    Open();
    // These depend on "Ink On" alone; if they also needed an active kind, the last one switched
    // off could not be switched on again.
    const ParamID kinds[] = {otoon_matid_ink_on, otoon_smoothing_ink_on, otoon_outline_ink_on, otoon_overlap_ink_on};
    // These need "Ink On" and at least one of the kinds.
    const ParamID active[] = {otoon_ink_quality,   otoon_ink_min_width,   otoon_ink_width_map,
                              otoon_ink_width_mapon, otoon_ink_color,     otoon_ink_color_map,
                              otoon_ink_color_mapamt, otoon_ink_color_mapon, otoon_ink_overlap_bias};
    const int activeStatics[] = {IDC_INK_SAMPLING_LABEL, IDC_INK_WIDTH_LABEL, IDC_INK_MIN_LABEL,
                                 IDC_INK_COLOR_LABEL,    IDC_INK_SAMPLES,     IDC_INK_OVERLAP_LABEL};
    // Three levels, each stricter than the one before: the kinds follow inkOn, the general
    // settings isActive, and the maximum width width. The trace names the step in a failure
    // message, since every step runs the same checks.
    auto expect = [&](bool inkOn, bool isActive, bool width, const char* name) {
        SCOPED_TRACE(name);
        for (ParamID id : kinds)
            EXPECT_EQ(State(ink, Ink(), id), inkOn ? 1 : 0) << id;
        EXPECT_EQ(StaticState(ink, IDC_INK_TYPES_GROUP), inkOn ? 1 : 0);
        for (ParamID id : active)
            EXPECT_EQ(State(ink, Ink(), id), isActive ? 1 : 0) << id;
        for (int id : activeStatics)
            EXPECT_EQ(StaticState(ink, id), isActive ? 1 : 0) << id;
        EXPECT_EQ(State(ink, Ink(), otoon_ink_max_width), width ? 1 : 0);
        EXPECT_EQ(StaticState(ink, IDC_INK_MAX_LABEL), width ? 1 : 0);
    };
    expect(true, true, false, "opened");
    ClickControl(GetDlgItem(ink, IDC_INK_ON));
    expect(false, false, false, "ink off");
    ClickControl(GetDlgItem(ink, IDC_INK_ON));
    ClickControl(GetDlgItem(ink, IDC_INK_WIDTH_MAP_ON));
    // The switch alone is not enough: the maximum width stays disabled until there is a map as
    // well.
    expect(true, true, false, "width map on, no map");
    mtl->SetSubTexmap(sub_ink_width, new ToonTestMap);
    // Two clicks leave the switch on as before, but each sends its message again, now with a map
    // in place.
    ClickControl(GetDlgItem(ink, IDC_INK_WIDTH_MAP_ON)); // off
    ClickControl(GetDlgItem(ink, IDC_INK_WIDTH_MAP_ON)); // on again, with a map
    expect(true, true, true, "width map on and set");
    // All four kinds start switched on, so these clicks clear three of them and leave the overlap
    // ink, which is enough to keep the settings enabled.
    for (int box : {IDC_MATID_INK, IDC_SMOOTHING_INK, IDC_OUTLINE_INK})
        ClickControl(GetDlgItem(ink, box));
    expect(true, true, true, "one kind left");
    ClickControl(GetDlgItem(ink, IDC_OVERLAP_INK));
    expect(true, false, false, "no kind left");
    EXPECT_EQ(Ink()->GetInt(otoon_overlap_ink_on), 0) << "the clicks went into the block";
    // Any single kind brings the settings back, and the maximum width with them, because the map
    // and its switch were not touched.
    ClickControl(GetDlgItem(ink, IDC_OUTLINE_INK));
    expect(true, true, true, "outline again");
}

TEST_F(RolloutTest, TheSampleCountFollowsTheQualitySpinner) {
    Open();
    HWND samples = GetDlgItem(ink, IDC_INK_SAMPLES);
    EXPECT_EQ(TextOf(samples), "5 samples") << "as it opens";
    // Indexed by quality minus one: quality 1 takes 5 samples and quality 7 takes 149.
    const int counts[] = {5, 13, 29, 49, 81, 113, 149};
    ISpinnerControl* spin = GetISpinner(GetDlgItem(ink, IDC_INK_QUALITY_SPIN));
    ASSERT_NE(spin, nullptr);
    for (int q = 1; q <= 7; ++q) {
        // TRUE makes the spinner notify its parent as a user's change does; this is what carries
        // the value into the block and the count into the label.
        spin->SetValue(q, TRUE);
        EXPECT_EQ(Ink()->GetInt(otoon_ink_quality), q);
        EXPECT_EQ(TextOf(samples), std::to_string(counts[q - 1]) + " samples") << q;
        EXPECT_EQ(InkSampleCount(q), counts[q - 1]) << q;
    }
    // Gives back the interface obtained from GetISpinner.
    ReleaseISpinner(spin);
    // Set from elsewhere, the count shows at the next refresh.
    Ink()->SetValue(otoon_ink_quality, 0, 2);
    // The block was written directly, without the spinner's message, so the label is brought up to
    // date by this call.
    theInkDlgProc.Update(0);
    EXPECT_EQ(TextOf(samples), "13 samples");
}

// Every group and static text of the four templates; the sample count's own text is the
// template's until the rollout first shows a count.
TEST_F(RolloutTest, TheTemplatesCarryTheirTexts) {
    Open();
    // Points at the fixture's window handle, which is read when the case is checked. The paint
    // rollout has no case here; its controls are looked up by id at the end of the test.
    struct Case {
        HWND* rollout;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {&shader, {"Basic Material Extensions"}},
        {&ink,
         {"Ink Types", "Ink Sampling . . . . . . .", "Ink Width . . . . . . . . . . . . . . . . . . ",
          "Color . . . . . . . . . . . .", "Overlap Bias:", "Min:", "Max:"}},
        {&advanced,
         {"Advanced Bias Overloads", "Advanced Ink Toggles", "Overlap Inking", "Underlap Inking",
          "Smoothing Edge Inking", "MatID Edge Inking", "Standard Inks", "Use Debug Ink Colors"}},
    };
    for (const Case& c : cases) {
        // Texts are matched whole, so the dots and trailing spaces that fill out a label count
        // too.
        std::set<std::string> texts = ChildTexts(*c.rollout);
        for (const std::string& t : c.texts)
            EXPECT_TRUE(texts.count(t)) << "\"" << t << "\"";
    }
    EXPECT_EQ(TextOf(GetDlgItem(ink, IDC_INK_TYPES_GROUP)), "Ink Types");
    // The ink rollout in the editor already shows a count in this control, so the template's own
    // text is read from a second dialog that no rollout procedure drives.
    HWND plain = CreateDialogParamA(hInstance, MAKEINTRESOURCEA(IDD_INK_PARAMS), Editor().GetHWnd(), PlainDialog, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(plain, IDC_INK_SAMPLES)), "Min [2x2]  Max [8x8]");
    // This dialog does not belong to dlg, so TearDown would not close it.
    DestroyWindow(plain);
    // Every control a parameter names is in its template.
    for (int i = 0; i < 4; ++i) {
        // Parameters are counted by index but described by id, and the two need not be equal,
        // hence IndextoID.
        IParamMap2* map = dlg->GetMap(i);
        IParamBlock2* pb = map->GetParamBlock();
        for (int k = 0; k < pb->NumParams(); ++k)
            for (int ctrl : pb->GetParamDef(pb->IndextoID(k)).ctrl_IDs)
                EXPECT_NE(GetDlgItem(map->GetHWnd(), ctrl), nullptr) << "block " << pb->ID() << " control " << ctrl;
    }
    for (int id : {IDC_GOOCH_B_LABEL, IDC_GOOCH_Y_LABEL, IDC_LIT_LABEL, IDC_SHADE_LABEL, IDC_LEVELS_LABEL,
                   IDC_SPEC_GROUP, IDC_SPEC_COLOR_LABEL, IDC_GLOSS_LABEL, IDC_PAINT_TYPE})
        EXPECT_NE(GetDlgItem(paint, id), nullptr) << id;
}

TEST_F(RolloutTest, AMapAssignedElsewhereShowsOnItsButton) {
    Open();
    auto* map = new ToonTestMap;
    map->SetName("Pencil");
    mtl->SetSubTexmap(sub_ink_color, map);
    // Read without an Update or a message pump in between, so the assignment itself has to reach
    // the button.
    EXPECT_EQ(TextOf(GetDlgItem(ink, IDC_INK_COLOR_MAP)), "Pencil");
    EXPECT_EQ(IsDlgButtonChecked(ink, IDC_INK_COLOR_MAP_ON), BST_CHECKED);
    auto* sub = new ToonSubMtl;
    sub->SetName("Skin");
    mtl->SetSubMtl(0, sub);
    // rfind from position 0 tests for a prefix: the button may show more text after the material's
    // name.
    EXPECT_EQ(TextOf(GetDlgItem(paint, IDC_PAINT_MTL)).rfind("Skin", 0), 0u);
}

TEST_F(RolloutTest, TheProceduresAnswerFalseAndForgetAClosedRollout) {
    Open();
    // Passed straight to the procedures, covering messages they act on and ones they may ignore.
    // FALSE tells the caller that the message was not used up.
    const UINT messages[] = {WM_INITDIALOG, WM_COMMAND, CC_SPINNER_CHANGE, WM_PAINT};
    for (UINT msg : messages) {
        EXPECT_EQ(thePaintDlgProc.DlgProc(0, dlg->GetMap(1), paint, msg, MAKEWPARAM(IDC_SPEC_ON, BN_CLICKED), 0), FALSE);
        EXPECT_EQ(theInkDlgProc.DlgProc(0, dlg->GetMap(2), ink, msg, MAKEWPARAM(IDC_INK_QUALITY_SPIN, 0), 0), FALSE);
    }
    // The procedures are shared objects that remember their open map. Checking it here shows that
    // the null after closing is a change.
    EXPECT_EQ(thePaintDlgProc.map, dlg->GetMap(1));
    dlg->DeleteThis();
    // Cleared so that TearDown does not delete the dialog a second time.
    dlg = nullptr;
    PumpMessages();
    EXPECT_EQ(thePaintDlgProc.map, nullptr);
    EXPECT_EQ(theInkDlgProc.map, nullptr);
    // With no map left, a refresh must return without touching a window.
    thePaintDlgProc.Update(0); // nothing to refresh
    theInkDlgProc.Update(0);
}

} // namespace
