// The texture-map manager's rollup made from template 1042 in a material editor and driven with
// the messages its controls send: the lines it shows and the page's height, values and amounts
// in percent, colours, the map buttons and drops onto them, the spinners' scales, the time
// slider, the closed state kept in the material, and what marks the material changed.
#include <array>
#include "host/interface.h"
#include "host/testing/animate.h"
#include "named_shaders.h"
#include "rollout_fixture.h"
#include "tests/shaders/expect_color.h"

namespace {

// Rows of the default shader and the Phong highlight.
constexpr int kAmbientRow = 0, kKaRow = 2, kKdRow = 3, kIorRow = 7, kSeparatorRow = 8, kColorRow = 9,
              kLevelRow = 10, kSoftenRow = 12, kDefaultRows = 14;

// Tests set up the manager first and call Open() afterwards, since the page is filled from the
// rows as they then stand. The window helpers go through dlg and lines, so they hold good only
// between Open() and Close(); a test that reopens must fetch its handles and panel index again.
class ManagerRollupTest : public EditorRolloutTest {
protected:
    // The rollup goes before the base fixture takes down what it set up. After a test's own
    // Close() this second one finds dlg null and only pumps messages.
    void TearDown() override {
        Close();
        EditorRolloutTest::TearDown();
    }
    // Returns void because the ASSERT_ macros need it. Messages are pumped before the controls are
    // indexed, so that anything posted while the page was made has been handled.
    void Open() {
        dlg = static_cast<TexmapMgrDlg*>(mgr->CreateDialog(Editor().GetHWnd(), Editor().Params()));
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->hRollup, nullptr);
        PumpMessages();
        IndexLines();
        // Taken last, so that changes reported during setup or by making the page don't count in
        // MtlChanges().
        changedAtOpen = Editor().MtlChangedCount();
    }
    // dlg is cleared before the messages are pumped. The handles in lines stay behind and are
    // stale until the next Open() fills the table again.
    void Close() {
        if (dlg) dlg->DeleteThis();
        dlg = nullptr;
        PumpMessages();
    }
    // The controls of every line, found once per page by their places in the template: line r
    // at the top 3 + 11 r, the columns at their left edges (the swatch and the value edit share
    // one, told apart by their classes).
    enum Column : int {
        // The values index both kLefts and the inner arrays of lines, so the order here must match
        // the left edges listed in IndexLines().
        kSwatch,
        kValueEdit,
        kValueSpin,
        kName,
        kAmountEdit,
        kAmountSpin,
        kMapButton,
        kOnCheck
    };
    // Finds controls by place rather than by ID, so a control moved in the template leaves its
    // entry null and the tests that use it fail.
    void IndexLines() {
        lines.assign(32, {});
        static const int kLefts[] = {0, 0, 22, 31, 82, 103, 112, 207};
        int tops[31], lefts[8];
        for (int r = 0; r < 31; ++r) {
            RECT top = {0, 3 + 11 * r, 0, 0};
            MapDialogRect(Page(), &top);
            tops[r] = top.top;
        }
        for (int c = 0; c < 8; ++c) {
            RECT left = {kLefts[c], 0, 0, 0};
            MapDialogRect(Page(), &left);
            lefts[c] = left.left;
        }
        for (HWND w = GetWindow(Page(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            RECT at = Rect(w);
            char cls[64] = "";
            GetClassNameA(w, cls, sizeof cls);
            const bool swatch = std::string(cls) == HOST_COLORSWATCH_CLASS;
            // From kValueSpin on, the place alone decides. At left edge 0 the class must agree as
            // well: a swatch passes only for column 0 (true == true) and an edit only for column 1
            // (false == false).
            for (int r = 0; r < 31; ++r)
                for (int c = 0; c < 8; ++c)
                    if (tops[r] == at.top && lefts[c] == at.left &&
                        (c > kValueEdit || (c == kSwatch) == swatch))
                        lines[size_t(r)][size_t(c)] = w;
        }
    }
    // A row outside 0 to 31 gives null, but a row inside needs the table that IndexLines() builds,
    // because lines is empty before the first Open().
    HWND Control(int r, Column c) const { return r >= 0 && r < 32 ? lines[size_t(r)][size_t(c)] : nullptr; }
    HWND Swatch(int r) const { return Control(r, kSwatch); } // under the value edit
    HWND ValueEdit(int r) const { return Control(r, kValueEdit); }
    HWND ValueSpin(int r) const { return Control(r, kValueSpin); }
    HWND Name(int r) const { return Control(r, kName); }
    HWND AmountEdit(int r) const { return Control(r, kAmountEdit); }
    HWND AmountSpin(int r) const { return Control(r, kAmountSpin); }
    HWND MapButton(int r) const { return Control(r, kMapButton); }
    HWND OnCheck(int r) const { return Control(r, kOnCheck); }
    // A window's rectangle in the page's client coordinates.
    RECT Rect(HWND w) const {
        RECT rc = {};
        if (!w) return rc;
        GetWindowRect(w, &rc);
        // A null source window means screen coordinates. The RECT is passed as two points, its
        // upper left and lower right corners.
        MapWindowPoints(nullptr, Page(), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    HWND Page() const { return dlg->hRollup; }
    int PageHeight() const { return Rollup()->GetPageDlgHeight(Rollup()->GetPanelIndex(Page())); }
    // The height of a map button in pixels, which one line takes with a gap of 2.
    int ButtonHeight() const {
        // A client rectangle starts at 0, so its bottom is the height.
        RECT rc;
        GetClientRect(MapButton(0), &rc);
        return rc.bottom;
    }
    int MtlChanges() const { return Editor().MtlChangedCount() - changedAtOpen; }
    // Reads the window's own style bit. IsWindowVisible would also ask for visible parents and so
    // report false for a shown control on a page that is itself hidden.
    static bool Shown(HWND w) { return w && (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; }
    // Every control of the line is shown; a colour row shows its swatch in place of the value.
    void ExpectLine(int r, bool color) const {
        EXPECT_EQ(Shown(Swatch(r)), color) << "line " << r;
        EXPECT_EQ(Shown(ValueEdit(r)), !color) << "line " << r;
        EXPECT_EQ(Shown(ValueSpin(r)), !color) << "line " << r;
        for (HWND w : {Name(r), AmountEdit(r), AmountSpin(r), MapButton(r), OnCheck(r)})
            EXPECT_TRUE(Shown(w)) << "line " << r;
    }
    void ExpectHidden(int r) const {
        for (HWND w : {Swatch(r), ValueEdit(r), ValueSpin(r), Name(r), AmountEdit(r), AmountSpin(r),
                       MapButton(r), OnCheck(r)}) {
            // Shown() is false for a null handle too, so without this check a missing control
            // would pass as a hidden one.
            ASSERT_NE(w, nullptr) << "line " << r;
            EXPECT_FALSE(Shown(w)) << "line " << r;
        }
    }

    TexmapMgrDlg* dlg = nullptr;
    int changedAtOpen = 0;
    // The outer index is the line, the inner one a Column.
    std::vector<std::array<HWND, 8>> lines;
};

TEST_F(ManagerRollupTest, TheTemplateHasThirtyOneLinesOfEightControls) {
    Open();
    // The last button ends at 3 + 11 * 30 + 10 = 343 units, two short of the 345. Only the width
    // is compared below, since the page's height follows the number of lines shown.
    RECT size = {0, 0, 217, 345};
    MapDialogRect(Page(), &size);
    RECT page;
    GetWindowRect(Page(), &page);
    EXPECT_EQ(page.right - page.left, size.right);
    int controls = 0;
    for (HWND w = GetWindow(Page(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        ++controls;
    // The walk counts direct children only: 31 * 8 = 248.
    EXPECT_EQ(controls, 31 * 8);
    for (int r = 0; r < 31; ++r) {
        HWND button = MapButton(r);
        ASSERT_NE(button, nullptr) << "line " << r;
        EXPECT_EQ(dlg->FindSubTexFromHWND(button), kNumOwnMaps + r);
        // The size is converted from the origin, apart from the position, so that its right and
        // bottom come out as plain width and height.
        RECT want = {112, 3 + 11 * r, 0, 0}, size = {0, 0, 94, 10};
        MapDialogRect(Page(), &want);
        MapDialogRect(Page(), &size);
        RECT at = Rect(button);
        EXPECT_EQ(at.top, want.top) << "line " << r;
        EXPECT_EQ(at.left, want.left) << "line " << r;
        EXPECT_EQ(at.bottom - at.top, size.bottom) << "line " << r;
        for (HWND w :
             {Swatch(r), ValueEdit(r), ValueSpin(r), Name(r), AmountEdit(r), AmountSpin(r), OnCheck(r)})
            EXPECT_NE(w, nullptr) << "line " << r;
        // The lines the manager shows drag and drop through the rollup.
        ICustButton* b = GetICustButton(button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetDADMgr(), r < kDefaultRows ? &dlg->dadMgr : nullptr) << "line " << r;
        ReleaseICustButton(b);
    }
    EXPECT_EQ(GetWindowLongA(OnCheck(0), GWL_STYLE) & (BS_TYPEMASK | BS_LEFTTEXT),
              BS_AUTOCHECKBOX | BS_LEFTTEXT);
}

TEST_F(ManagerRollupTest, TheDefaultShadersShowFourteenLinesWithAnEmptySeparator) {
    Open();
    EXPECT_EQ(mgr->dialog, dlg);
    EXPECT_EQ(dlg->GetThing(), mtl);
    EXPECT_EQ(dlg->ClassID(), TEXMAPMGR_CLASS_ID);
    // Each line takes its button's height and a gap of 2, with 8 pixels over for the page. The
    // separator counts as a line: with buttons 16 pixels high this would be 18 * 14 + 8 = 260.
    EXPECT_EQ(PageHeight(), (ButtonHeight() + 2) * kDefaultRows + 8);
    const char* const names[] = {"Ambient",     "Luminosity",  "Ka",     "Kd",  "Kl",
                                 "Reflect",     "Kr",          "IOR",    "",    "Highlight Color",
                                 "Spec. Level", "Spec. Gloss", "Soften", "Gain"};
    for (int r = 0; r < kDefaultRows; ++r) {
        // The separator keeps its place, so the rows after it still match their line numbers; its
        // empty entry in names only keeps that array aligned.
        if (r == kSeparatorRow) {
            ExpectHidden(r);
            continue;
        }
        ExpectLine(r, mgr->GetRowType(r) == ROW_COLOR);
        EXPECT_EQ(TextOf(Name(r)), names[r]);
        EXPECT_EQ(TextOf(MapButton(r)), "(None)");
        EXPECT_EQ(TextOf(AmountEdit(r)), "100");
        EXPECT_EQ(ControlState(OnCheck(r)), "unchecked");
    }
    for (int r = kDefaultRows; r < 31; ++r)
        ExpectHidden(r);
    EXPECT_EQ(SwatchColor(Swatch(kColorRow)), RGB(255, 255, 255));
    EXPECT_EQ(SwatchCaption(Swatch(kColorRow)), "Highlight Color");
    EXPECT_EQ(TextOf(ValueEdit(kIorRow)), "1.55");
}

TEST_F(ManagerRollupTest, MoreThanThirtyParametersGiveThirtyOneLines) {
    mtl->ReplaceReference(kBaseShaderRef, MakeNamed(fortyDesc));
    // Replacing the shader alone leaves the manager with its old rows; the rebuild reads the new
    // ones, and it must come before Open() for the page to show them.
    mgr->Rebuild(kBaseShader, nullptr, REBUILD_FRESH);
    Open();
    EXPECT_EQ(mgr->NumRows(), 31);
    EXPECT_EQ(PageHeight(), (ButtonHeight() + 2) * 31 + 8);
    EXPECT_EQ(TextOf(Name(30)), "P30");
    ExpectLine(30, false);
    // The rest has no line: sub-texmap 7 + 31 belongs to no window.
    EXPECT_EQ(MapButton(31), nullptr);
}

TEST_F(ManagerRollupTest, ValuesAndAmountsShowAndStoreInPercent) {
    // Set before the page is made, so the "37" expected below comes from loading a stored 0.37 and
    // not from typing.
    mgr->SetAmount(kKdRow, 0.37f, 0);
    Open();
    struct Case {
        const char* what;
        int row;
        bool amount;
        const char* shown; // before typing
        const char* typed;
        float stored;
    };
    // Percentages and amounts are stored as typed / 100, plain floats as typed. An amount is first
    // rounded to a whole percent: 12.6 becomes 13 and is stored as 0.13. Input past the limit is
    // cut to it, so 250 gives 100.0 and an amount of 150 gives 1.0. The Kd row appears twice, for
    // its value and for its amount, which don't disturb each other.
    const Case cases[] = {
        {"percentage", kLevelRow, false, "80.0", "50", 0.5f},
        {"float", kKdRow, false, "1.0", "2.5", 2.5f},
        {"amount", kKdRow, true, "37", "100", 1.0f},
        {"amount rounds", kKaRow, true, "100", "12.6", 0.13f},
        {"float beyond its range", kIorRow, false, "1.55", "250", 100.0f},
        {"amount beyond 100", kSoftenRow, true, "100", "150", 1.0f},
    };
    for (const Case& c : cases) {
        HWND edit = c.amount ? AmountEdit(c.row) : ValueEdit(c.row);
        EXPECT_EQ(TextOf(edit), c.shown) << c.what;
        TypeInto(edit, c.typed);
        const float stored = c.amount ? mgr->GetAmount(c.row, 0) : mgr->GetFloatValue(c.row, 0);
        EXPECT_FLOAT_EQ(stored, c.stored) << c.what;
    }
}

TEST_F(ManagerRollupTest, AColourPickedIsStoredAtTheCurrentTime) {
    Open();
    // The time is set before the pick because the dialog stores at its own current time. With
    // animation on, the pick makes a key at 1600 and leaves the black at time 0 alone.
    dlg->SetTime(1600);
    AnimateOn();
    PickSwatchColor(Swatch(kAmbientRow), RGB(255, 0, 0));
    AnimateOff();
    ExpectColor(Color(1.0f, 0.0f, 0.0f), mgr->GetColorValue(kAmbientRow, 1600),
                "pure red at the current time");
    ExpectColor(Color(0.0f, 0.0f, 0.0f), mgr->GetColorValue(kAmbientRow, 0), "the value before");
    // Animation is off again, so this sets an unanimated colour: 51 / 255 = 0.2 and 102 / 255 =
    // 0.4.
    PickSwatchColor(Swatch(kColorRow), RGB(51, 102, 255));
    ExpectColor(Color(0.2f, 0.4f, 1.0f), mgr->GetColorValue(kColorRow, 1600), "each channel over 255");
}

TEST_F(ManagerRollupTest, AMapButtonAsksTheEditorForTheRowsSubTexmap) {
    TestTexmap* wood = NamedMap("Wood");
    mgr->SetTexmap(kKdRow, wood);
    Open();
    EXPECT_EQ(TextOf(MapButton(kKdRow)), "Wood (TestTexmap)");
    // The first line, one with a map and the last shown line; Kd, at row 3, must ask for
    // sub-texmap 10 when the material has seven of its own.
    for (int r : {0, kKdRow, 13}) {
        size_t before = Editor().TexmapButtons().size();
        ClickControl(MapButton(r));
        PumpMessages(); // the message is posted
        auto got = ButtonsSince(before);
        ASSERT_EQ(got.size(), 1u) << "line " << r;
        EXPECT_EQ(got[0].subTex, kNumOwnMaps + r);
        EXPECT_EQ(got[0].owner, reinterpret_cast<LPARAM>(mtl));
        EXPECT_EQ(dlg->FindSubTexFromHWND(MapButton(r)), kNumOwnMaps + r);
    }
    // Only map buttons stand for a sub-texmap; the other controls of a line, the page itself and a
    // null handle give -1.
    for (HWND other : {HWND(nullptr), Page(), ValueSpin(0), OnCheck(0), Name(0)})
        EXPECT_EQ(dlg->FindSubTexFromHWND(other), -1);
}

TEST_F(ManagerRollupTest, AMapDroppedOnALineBecomesItsRowsMapAndSwitchesItOn) {
    TestTexmap* wood = NamedMap("Wood");
    mgr->SetTexmap(kKaRow, wood);
    Open();
    ShowPage(Page());
    DragButton(MapButton(kKaRow), MapButton(kSoftenRow));
    // Read through the material, which checks that its sub-texmap numbers reach the manager's
    // rows.
    EXPECT_EQ(mtl->GetSubTexmap(kNumOwnMaps + kSoftenRow), wood);
    EXPECT_EQ(mgr->GetOn(kSoftenRow, 0), 1);
    EXPECT_EQ(mgr->GetTexmap(kKaRow), wood) << "a drag leaves the source";
    // Onto itself nothing happens; the separator's line is hidden and takes nothing.
    DragButton(MapButton(kKdRow), MapButton(kKdRow));
    EXPECT_EQ(mgr->GetTexmap(kKdRow), nullptr);
}

// A base shader with a float of the automatic spinner scale, one with a scale of its own, one
// without dialog controls, and a percentage up to 2 (200 %).
enum : ParamID { scaled_auto = 0, scaled_own = 1, scaled_plain = 2, scaled_percent = 3 };
// Must stand before scalesBlock, which is given its address: objects of one file are constructed
// in the order of their definitions.
FixtureShaderDesc scalesShaderDesc("Spinner Scales", 0x5ca1e5, 1, 0, 0);
// clang-format off
ParamBlockDesc2 scalesBlock(
    0, "scales", 0, &scalesShaderDesc, P_AUTO_CONSTRUCT, 0,
    scaled_auto,  "automatic", TYPE_FLOAT, P_ANIMATABLE, IDS_KA, p_default, 20.0f, p_range, 0.0f, 50.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, 1001, 1002, SPIN_AUTOSCALE, p_end,
    scaled_own,   "own",       TYPE_FLOAT, P_ANIMATABLE, IDS_KD, p_default, 20.0f, p_range, 0.0f, 50.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, 1003, 1004, 0.5f, p_end,
    scaled_plain, "plain",     TYPE_FLOAT, P_ANIMATABLE, IDS_KS, p_default, 20.0f, p_range, 0.0f, 50.0f, p_end,
    scaled_percent, "percent", TYPE_PCNT_FRAC, P_ANIMATABLE, IDS_GAIN, p_default, 0.2f, p_range, 0.0f, 2.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, 1005, 1006, 1.0f, p_end,
    p_end);
// clang-format on

TEST_F(ManagerRollupTest, SpinnersStepByTheParametersScale) {
    // The cases use the parameter IDs as row numbers, which works because the base shader's rows
    // come first and the block lists its parameters in ID order.
    mtl->ReplaceReference(kBaseShaderRef, MakeShader(scalesShaderDesc));
    mgr->Rebuild(kBaseShader, nullptr, REBUILD_FRESH);
    Open();
    struct Case {
        int row;
        float after; // one click on the upper arrow from 20 (20 %)
    };
    // The scale counts in the units shown. For the percentage a scale of 1.0 takes 20 % to 21 %,
    // stored as 0.21, and not 0.2 to 1.2. The scale of 0.5 gives 20.5, the automatic one steps by
    // 0.2 here, and a parameter without controls steps by 0.1.
    const Case cases[] = {
        {scaled_auto, 20.2f}, {scaled_own, 20.5f}, {scaled_plain, 20.1f}, {scaled_percent, 0.21f}};
    for (const Case& c : cases) {
        SpinnerArrowUp(ValueSpin(c.row));
        EXPECT_FLOAT_EQ(mgr->GetFloatValue(c.row, 0), c.after) << "row " << c.row;
    }
    // The limits are the parameter's, whether or not it has controls, in the units shown.
    TypeInto(ValueEdit(scaled_plain), "80");
    EXPECT_FLOAT_EQ(mgr->GetFloatValue(scaled_plain, 0), 50.0f);
    // The range is scaled along with the value: the upper limit 2.0 becomes 200 in the edit, so
    // 500 is cut to 200 and stored as 2.0.
    TypeInto(ValueEdit(scaled_percent), "500");
    EXPECT_EQ(TextOf(ValueEdit(scaled_percent)), "200.0");
    EXPECT_FLOAT_EQ(mgr->GetFloatValue(scaled_percent, 0), 2.0f);
}

TEST_F(ManagerRollupTest, TheTimeSliderRefreshesValuesAndBracketsOnly) {
    TestTexmap* wood = NamedMap("Wood");
    Open();
    AnimateOn();
    // Set past time 0 with animation on, so each of the three values has its old value at 0 and
    // the new one at 1600.
    mgr->SetFloatValue(kKdRow, 3.0f, 1600);
    mgr->SetAmount(kKdRow, 0.25f, 1600);
    mgr->SetColorValue(kAmbientRow, Color(0.0f, 0.0f, 1.0f), 1600);
    AnimateOff();
    // Changed elsewhere: a switch and a map.
    mgr->SetOn(kKaRow, 1, 0);
    mgr->SetTexmap(kSoftenRow, wood);

    dlg->SetTime(1600);
    EXPECT_EQ(TextOf(ValueEdit(kKdRow)), "3.0");
    EXPECT_TRUE(SpinnerKeyBrackets(ValueSpin(kKdRow)));
    EXPECT_EQ(TextOf(AmountEdit(kKdRow)), "25");
    EXPECT_TRUE(SpinnerKeyBrackets(AmountSpin(kKdRow)));
    EXPECT_EQ(SwatchColor(Swatch(kAmbientRow)), RGB(0, 0, 255));
    EXPECT_TRUE(SwatchKeyBrackets(Swatch(kAmbientRow)));
    // Ka was never animated, so it has no key to bracket at any time.
    EXPECT_FALSE(SpinnerKeyBrackets(ValueSpin(kKaRow)));
    EXPECT_EQ(ControlState(OnCheck(kKaRow)), "unchecked");
    EXPECT_EQ(TextOf(MapButton(kSoftenRow)), "(None)");

    dlg->SetTime(800); // between the keys
    // Halfway between 1.0 at time 0 and 3.0 at 1600.
    EXPECT_EQ(TextOf(ValueEdit(kKdRow)), "2.0");
    EXPECT_FALSE(SpinnerKeyBrackets(ValueSpin(kKdRow)));

    // The next update of the manager reloads every line.
    Interval valid = FOREVER;
    mgr->Update(800, valid);
    EXPECT_EQ(ControlState(OnCheck(kKaRow)), "checked");
    // Nobody switched this row on by hand: giving a row a map does so.
    EXPECT_EQ(ControlState(OnCheck(kSoftenRow)), "checked");
    EXPECT_EQ(TextOf(MapButton(kSoftenRow)), "Wood (TestTexmap)");
}

TEST_F(ManagerRollupTest, TheClosedStateSurvivesARebuild) {
    EXPECT_EQ(mtl->managerRollupClosed, 0);
    Open();
    EXPECT_TRUE(Rollup()->IsPanelOpen(Rollup()->GetPanelIndex(Page())));
    Rollup()->SetPanelOpen(Rollup()->GetPanelIndex(Page()), FALSE);
    Close();
    // The state is read after Close(), when the page is gone, so it must have been kept in the
    // material.
    EXPECT_EQ(mtl->managerRollupClosed, 1);
    // A link left here would point to the deleted dialog, which the manager's next Update() would
    // try to reload.
    EXPECT_EQ(mgr->dialog, nullptr);
    EXPECT_EQ(Rollup()->GetNumPanels(), 0) << "the page went with the rollup";
    Open();
    const int page = Rollup()->GetPanelIndex(Page());
    EXPECT_FALSE(Rollup()->IsPanelOpen(page)) << "made anew, it opens closed";
    Rollup()->SetPanelOpen(page, TRUE);
    Close();
    EXPECT_EQ(mtl->managerRollupClosed, 0);
}

TEST_F(ManagerRollupTest, OnlySpinnerChangesMarkTheMaterialChanged) {
    Open();
    TypeInto(ValueEdit(kKdRow), "0.5");
    EXPECT_EQ(MtlChanges(), 1);
    TypeInto(AmountEdit(kKdRow), "40");
    EXPECT_EQ(MtlChanges(), 2);
    EXPECT_FLOAT_EQ(mgr->GetAmount(kKdRow, 0), 0.4f);
    ClickControl(OnCheck(kKdRow));
    EXPECT_EQ(mgr->GetOn(kKdRow, 0), 1);
    PickSwatchColor(Swatch(kAmbientRow), RGB(0, 255, 0));
    ExpectColor(Color(0.0f, 1.0f, 0.0f), mgr->GetColorValue(kAmbientRow, 0), "the colour");
    // The switch and the colour did reach the manager, as the checks above show, yet the count
    // stays where the two spinner edits left it.
    EXPECT_EQ(MtlChanges(), 2) << "a switch or a colour does not";
}

TEST_F(ManagerRollupTest, ASpinnerMessageOfAnotherControlReleasesNoSpinner) {
    Open();
    HWND spin = AmountSpin(kKdRow);
    // This takes a hold of the test's own beside the dialog's, to be given back exactly once.
    ISpinnerControl* held = GetISpinner(spin);
    ASSERT_NE(held, nullptr);
    // The change message names the line's name text, whatever window it comes with.
    SendMessageA(Page(), CC_SPINNER_CHANGE, MAKEWPARAM(GetDlgCtrlID(Name(kKdRow)), 0),
                 reinterpret_cast<LPARAM>(spin));
    // Sent a second time so that a release for each message would use up both holds, the dialog's
    // and the test's.
    SendMessageA(Page(), CC_SPINNER_CHANGE, MAKEWPARAM(GetDlgCtrlID(Name(kKdRow)), 0),
                 reinterpret_cast<LPARAM>(spin));
    EXPECT_EQ(MtlChanges(), 2) << "it still marks the material";
    EXPECT_FLOAT_EQ(mgr->GetAmount(kKdRow, 0), 1.0f);
    // The spinner is still the dialog's and the test's: both uses work.
    held->SetValue(30, TRUE);
    EXPECT_FLOAT_EQ(mgr->GetAmount(kKdRow, 0), 0.3f);
    // Given back before the last edit, which then works through the dialog's hold alone.
    ReleaseISpinner(held);
    TypeInto(AmountEdit(kKdRow), "60");
    EXPECT_FLOAT_EQ(mgr->GetAmount(kKdRow, 0), 0.6f);
}

TEST_F(ManagerRollupTest, MessagesBeforeInitialisationAreIgnored) {
    // A plain window that has never been given a dialog object, which is the state of a page
    // before WM_INITDIALOG.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, Editor().GetHWnd(), nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    size_t before = Editor().TexmapButtons().size();
    const int changed = Editor().MtlChangedCount();
    // The procedure is called directly, because SendMessage would reach the static control's own
    // procedure instead.
    EXPECT_EQ(TexmapMgrDlgProc(plain, WM_COMMAND, MAKEWPARAM(1136, BN_CLICKED), 0), 0);
    EXPECT_EQ(TexmapMgrDlgProc(plain, CC_SPINNER_CHANGE, MAKEWPARAM(1091, 0), 0), 0);
    EXPECT_EQ(TexmapMgrDlgProc(plain, WM_INITDIALOG, 0, 0), 0) << "no dialog object";
    // Map button requests are posted, so one made by mistake would show up only after pumping.
    PumpMessages();
    EXPECT_EQ(Editor().TexmapButtons().size(), before);
    EXPECT_EQ(Editor().MtlChangedCount(), changed);
    DestroyWindow(plain);
}

TEST_F(ManagerRollupTest, AnotherMaterialTakesTheLinesAndTheManagerLink) {
    OstrelMtl* other = NewDefaultMtl();
    other->GetTexmapMgr()->SetFloatValue(kKdRow, 4.0f, 0);
    other->GetTexmapMgr()->SetTexmap(kKdRow, NamedMap("Marble"));
    Open();
    // Moves the open page to the other material: the lines are loaded from its manager, and the
    // link changes hands so that only one manager refers to the dialog.
    dlg->SetThing(other);
    EXPECT_EQ(dlg->GetThing(), other);
    EXPECT_EQ(other->GetTexmapMgr()->dialog, dlg);
    EXPECT_EQ(mgr->dialog, nullptr) << "the manager left behind keeps no rollup";
    EXPECT_EQ(TextOf(ValueEdit(kKdRow)), "4.0");
    EXPECT_EQ(TextOf(MapButton(kKdRow)), "Marble (TestTexmap)");
    size_t before = Editor().TexmapButtons().size();
    ClickControl(MapButton(kKdRow));
    PumpMessages();
    auto got = ButtonsSince(before);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].owner, reinterpret_cast<LPARAM>(other));
    Close();
    EXPECT_EQ(other->GetTexmapMgr()->dialog, nullptr);
    EXPECT_EQ(other->managerRollupClosed, 0);
    // The test made this material itself and deletes it only after Close(), when no rollup refers
    // to it.
    other->DeleteMe();
}

TEST_F(ManagerRollupTest, WithoutItsPageTheRollupOnlyKeepsWhatItIsGiven) {
    Open();
    // Taken while the dialog exists, since Page() reads it from dlg, which Close() clears.
    HWND page = Page();
    Close();
    EXPECT_FALSE(IsWindow(page));
    // A rollup whose page is gone: time and thing are taken, nothing is drawn.
    TexmapMgrDlg lone(Editor().GetHWnd(), nullptr, mtl);
    EXPECT_EQ(lone.hRollup, nullptr);
    // With hRollup null, this and the calls after it must do without any control to draw in.
    lone.SetTime(160);
    EXPECT_EQ(lone.curTime, 160);
    lone.ReloadDialog();
    lone.SetThing(mtl);
    // The link to the manager is made even without a page.
    EXPECT_EQ(mgr->dialog, &lone);
    EXPECT_EQ(lone.FindSubTexFromHWND(Editor().GetHWnd()), -1);
}

} // namespace
