// A parameter map in the material editor: what each control shows, what the user's changes do to
// the block and the undo stack, switches that enable controls, the user procedure, and the dialog
// that the class descriptor makes.
#include <functional>
#include "host/control.h"
#include "host/testing/animate.h"
#include "host/testing/custcont.h"
#include "host/testing/hold.h"
#include "host/testing/texmap.h"
#include "map_fixture.h"

namespace {

// A parameter's value as one number: floats, integers, or a colour as its COLORREF.
double Value(IParamBlock2* pb, ParamID id, TimeValue t = 0) {
    // The parameter's declared type picks the getter, so one table of expected numbers can serve
    // all kinds of control.
    switch (pb->GetParameterType(id)) {
    case TYPE_FLOAT:
    case TYPE_PCNT_FRAC:
        return pb->GetFloat(id, t);
    case TYPE_RGBA: {
        Color c = pb->GetColor(id, t);
        // Adding 0.5 rounds to the nearest step: 0.5 * 255 + 0.5 is 128, where plain truncation of
        // 127.5 would give 127.
        return double(RGB(BYTE(c.r * 255.0f + 0.5f), BYTE(c.g * 255.0f + 0.5f), BYTE(c.b * 255.0f + 0.5f)));
    }
    default:
        // Check boxes, lists and radio buttons are all stored as integers.
        return pb->GetInt(id, t);
    }
}

TEST_F(MapTest, EachControlShowsItsParameterWhenTheRolloutOpens) {
    IParamBlock2* pb = owner_->Main();
    // The values differ from the defaults, so a control that showed its default would fail.
    // pm_fixed is left at its default of 9.
    pb->SetValue(pm_float, 0, 33.5f);
    pb->SetValue(pm_int, 0, 8);
    pb->SetValue(pm_pcnt, 0, 0.4f);
    pb->SetValue(pm_on, 0, FALSE);
    pb->SetValue(pm_lock, 0, TRUE);
    pb->SetValue(pm_color, 0, Color(0.0f, 0.5f, 1.0f));
    pb->SetValue(pm_mode, 0, 2);
    pb->SetValue(pm_filled, 0, 1);
    pb->SetValue(pm_choice, 0, 30);
    auto* wood = new TestTexmap; // the block's from now on
    wood->SetName("Wood");
    pb->SetValue(pm_map, 0, wood);
    // SetUp has already opened a rollout. This opens a new one, so the controls must read these
    // values as they are created.
    Open();

    struct Case {
        int ctrl;
        const char* shown;
    };
    // Some texts differ in form from the stored value: 0.4 is shown as 40.0 percent, and the
    // colour 0, 0.5, 1 as 0080FF. Choice 30 checks button C and leaves the other two unchecked.
    const Case cases[] = {
        {IDC_FLOAT_EDIT, "33.5"},    {IDC_INT_EDIT, "8"},         {IDC_PCNT_EDIT, "40.0"},
        {IDC_FIXED_EDIT, "9"},       {IDC_ON, "unchecked"},       {IDC_LOCK, "L in"},
        {IDC_COLOR, "0080FF"},       {IDC_MODE, "sel 2"},         {IDC_FILLED, "sel 1"},
        {IDC_CHOICE_A, "unchecked"}, {IDC_CHOICE_B, "unchecked"}, {IDC_CHOICE_C, "checked"},
        {IDC_MAP, "Wood"},
    };
    // The message names the control, because a failing row would otherwise be hard to find.
    for (const Case& c : cases)
        EXPECT_EQ(State(c.ctrl), c.shown) << "control " << c.ctrl;
}

TEST_F(MapTest, ListItemsComeFromTheDescriptorOrTheUserProcedure) {
    char text[32] = "";
    // Asserted first, since reading item 2 below needs three items.
    ASSERT_EQ(SendMessageA(Item(IDC_MODE), CB_GETCOUNT, 0, 0), 3);
    SendMessageA(Item(IDC_MODE), CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Third");
    // Filled at the user procedure's WM_INITDIALOG, and still showing the parameter's value.
    EXPECT_EQ(SendMessageA(Item(IDC_FILLED), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(State(IDC_FILLED), "sel 2");
}

TEST_F(MapTest, SpinnersTakeTheirRangeAndShowPercentagesAsPercent) {
    ISpinnerControl* pcnt = GetISpinner(Item(IDC_PCNT_SPIN));
    ASSERT_NE(pcnt, nullptr);
    // The block holds the default 0.25, and the spinner works in percent.
    EXPECT_FLOAT_EQ(pcnt->GetFVal(), 25.0f);
    // FALSE keeps the spinner from sending a change notice, so this checks the limit alone.
    pcnt->SetValue(250.0f, FALSE); // the range 0..1 is 0..100 %
    EXPECT_FLOAT_EQ(pcnt->GetFVal(), 100.0f);
    // An interface obtained with GetISpinner has to be released again.
    ReleaseISpinner(pcnt);
}

// A user's change of a control: the parameter takes the new value through its accessor in one
// undo step, the control shows what the block holds, and undo brings both back.
struct EditCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    ParamID id;
    // Gets the running test, through which it reaches the controls of the open rollout.
    std::function<void(MapTest&)> act;
    int ctrl;
    const char* shownBefore;
    // The number that Value returns for the parameter after the edit, which for a colour is its
    // COLORREF.
    double value;
    const char* shownAfter;
};

// Takes the open rollout from MapTest and one row of the table as its parameter.
class UserEdit : public MapTest, public ::testing::WithParamInterface<EditCase> {};

// Rows start from the defaults in mainDesc. Two of them store something other than what was typed:
// 500 is limited to 100 by the range, and 7 becomes 6 in the accessor. The percentage is written
// as 0.6f, because the block stores a float, and the double 0.6 would not compare equal to it.
const EditCase editCases[] = {
    {"TypedFloat", pm_float, [](MapTest& t) { t.Type(IDC_FLOAT_EDIT, "42.5"); }, IDC_FLOAT_EDIT, "12.5", 42.5,
     "42.5"},
    {"TypedFloatAboveTheRange", pm_float, [](MapTest& t) { t.Type(IDC_FLOAT_EDIT, "500"); }, IDC_FLOAT_EDIT,
     "12.5", 100.0, "100.0"},
    {"TypedIntThatTheAccessorChanges", pm_int, [](MapTest& t) { t.Type(IDC_INT_EDIT, "7"); }, IDC_INT_EDIT,
     "4", 6.0, "6"},
    {"TypedPercentage", pm_pcnt, [](MapTest& t) { t.Type(IDC_PCNT_EDIT, "60"); }, IDC_PCNT_EDIT, "25.0", 0.6f,
     "60.0"},
    {"SpinnerArrow", pm_float,
     [](MapTest& t) {
         HWND spin = t.Item(IDC_FLOAT_SPIN);
         // A point near the top edge of the spinner lies on its up arrow. One click adds the scale
         // of 0.5, taking 12.5 to 13.
         SendMouse(spin, WM_LBUTTONDOWN, 3, 1, MK_LBUTTON);
         SendMouse(spin, WM_LBUTTONUP, 3, 1);
     },
     IDC_FLOAT_EDIT, "12.5", 13.0, "13.0"},
    {"CheckBox", pm_on, [](MapTest& t) { t.ClickButton(IDC_ON); }, IDC_ON, "checked", 0.0, "unchecked"},
    {"CheckButton", pm_lock, [](MapTest& t) { t.ClickButton(IDC_LOCK); }, IDC_LOCK, "L", 1.0, "L in"},
    {"RadioButton", pm_choice, [](MapTest& t) { t.ClickButton(IDC_CHOICE_C); }, IDC_CHOICE_C, "unchecked",
     30.0, "checked"},
    {"ComboBoxItem", pm_mode, [](MapTest& t) { t.Choose(IDC_MODE, 0); }, IDC_MODE, "sel 1", 0.0, "sel 0"},
    {"ListBoxItem", pm_filled, [](MapTest& t) { t.Choose(IDC_FILLED, 1); }, IDC_FILLED, "sel 2", 1.0,
     "sel 1"},
    {"SwatchColour", pm_color,
     [](MapTest& t) {
         IColorSwatch* s = GetIColorSwatch(t.Item(IDC_COLOR));
         // TRUE makes the swatch send its change notice, as a user's choice would.
         s->SetColor(RGB(0, 128, 255), TRUE);
         ReleaseIColorSwatch(s);
     },
     IDC_COLOR, "FF0000", double(RGB(0, 128, 255)), "0080FF"},
    {"ColourPickerSession", pm_color,
     [](MapTest& t) {
         HWND swatch = t.Item(IDC_COLOR);
         SendMouse(swatch, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
         SendMouse(swatch, WM_LBUTTONUP, 5, 5);
         // The click opened the picker, a window of its own that is found through its swatch.
         HWND picker = ColorPickerOf(swatch);
         ASSERT_NE(picker, nullptr);
         // Two changes in the picker, then OK.
         for (int spin : {kPickerRedSpin, kPickerGreenSpin}) {
             // Red goes from 255 to 10 and green from 0 to 20, while blue keeps its 0, which gives
             // 0A1400.
             ISpinnerControl* s = GetISpinner(GetDlgItem(picker, spin));
             s->SetValue(spin == kPickerRedSpin ? 10 : 20, TRUE);
             ReleaseISpinner(s);
         }
         // OK ends the session. The two changes made in it must then count as a single undo step.
         SendMessageA(picker, WM_COMMAND, IDOK, 0);
     },
     IDC_COLOR, "FF0000", double(RGB(10, 20, 0)), "0A1400"},
};

TEST_P(UserEdit, SetsTheParameterInOneUndoStepThatUndoReverts) {
    const EditCase& c = GetParam();
    IParamBlock2* pb = owner_->Main();
    // Taken before the edit, as the value that undo has to bring back.
    double before = Value(pb, c.id);
    // The count is compared with its value at this point, because opening the rollout may already
    // have raised it.
    int changed = editor_.MtlChangedCount();
    // A wrong starting state would make the later checks meaningless, so the test stops here.
    ASSERT_EQ(State(c.ctrl), c.shownBefore);

    c.act(*this);
    // Checked apart from the text, so a control that shows a value the block never received is
    // caught.
    EXPECT_DOUBLE_EQ(Value(pb, c.id), c.value);
    EXPECT_EQ(State(c.ctrl), c.shownAfter);
    EXPECT_FALSE(SetsOf(c.id).empty()) << "the accessor was not asked";
    // SetUp emptied the stack, so this count is the edit's alone, even for the row that makes
    // several changes.
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    EXPECT_GT(editor_.MtlChangedCount(), changed);

    // The control has to follow the block back without being reopened, and forward again on redo.
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_DOUBLE_EQ(Value(pb, c.id), before);
    EXPECT_EQ(State(c.ctrl), c.shownBefore);
    ASSERT_TRUE(UndoStack::Redo());
    EXPECT_EQ(State(c.ctrl), c.shownAfter);
}

// Uses the row's name as the test's suffix, where the default would be its index.
INSTANTIATE_TEST_SUITE_P(Map, UserEdit, ::testing::ValuesIn(editCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapTest, SpinnerDragIsOneUndoStepAndACancelledDragNone) {
    IParamBlock2* pb = owner_->Main();
    HWND spin = Item(IDC_FLOAT_SPIN);
    SendMouse(spin, WM_LBUTTONDOWN, 3, 1, MK_LBUTTON);
    // Upward movement lowers y, so going from 1 to -19 is 20 pixels up and adds 10 to 12.5. The
    // move in between shows that several steps still make one undo entry.
    SendMouse(spin, WM_MOUSEMOVE, 3, -9, MK_LBUTTON);
    SendMouse(spin, WM_MOUSEMOVE, 3, -19, MK_LBUTTON);
    SendMouse(spin, WM_LBUTTONUP, 3, -19);
    EXPECT_FLOAT_EQ(pb->GetFloat(pm_float), 22.5f); // 20 pixels of 0.5
    EXPECT_EQ(UndoStack::UndoCount(), 1);
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_FLOAT_EQ(pb->GetFloat(pm_float), 12.5f);

    // Starts the second drag from an empty stack, so that the count at the end speaks for that
    // drag alone.
    UndoStack::Clear();
    SendMouse(spin, WM_LBUTTONDOWN, 3, 1, MK_LBUTTON);
    SendMouse(spin, WM_MOUSEMOVE, 3, -19, MK_LBUTTON);
    // Pressing the right button while the left is held cancels the drag, and the value from before
    // it returns.
    SendMouse(spin, WM_RBUTTONDOWN, 3, -19, MK_LBUTTON | MK_RBUTTON);
    EXPECT_FLOAT_EQ(pb->GetFloat(pm_float), 12.5f);
    EXPECT_EQ(State(IDC_FLOAT_EDIT), "12.5");
    EXPECT_EQ(UndoStack::UndoCount(), 0);
    // No hold may stay open after the cancel, or later changes would be collected into it.
    EXPECT_EQ(UndoStack::Level(), 0);
}

TEST_F(MapTest, CancelledColourPickerLeavesTheColourAndNoUndoStep) {
    HWND swatch = Item(IDC_COLOR);
    SendMouse(swatch, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    SendMouse(swatch, WM_LBUTTONUP, 5, 5);
    HWND picker = ColorPickerOf(swatch);
    ASSERT_NE(picker, nullptr);
    ISpinnerControl* red = GetISpinner(GetDlgItem(picker, kPickerRedSpin));
    // TRUE sends the notice, so the block takes the colour while the picker is still open.
    red->SetValue(40, TRUE);
    ReleaseISpinner(red);
    EXPECT_EQ(Value(owner_->Main(), pm_color), double(RGB(40, 0, 0))); // the picker's colour shows at once
    SendMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    // Cancel puts back the default red that the block held before the picker opened.
    EXPECT_EQ(Value(owner_->Main(), pm_color), double(RGB(255, 0, 0)));
    EXPECT_EQ(UndoStack::UndoCount(), 0);
}

TEST_F(MapTest, ReadOnlyParameterKeepsItsValue) {
    Type(IDC_FIXED_EDIT, "50");
    // The typed 50 lies inside the range 0 to 100, so it is the read-only flag that refuses it,
    // not the limit.
    EXPECT_EQ(owner_->Main()->GetInt(pm_fixed), 9);
    // The edit must drop the typed text too and show the stored value again.
    EXPECT_EQ(State(IDC_FIXED_EDIT), "9");
    EXPECT_EQ(UndoStack::UndoCount(), 0);
}

TEST_F(MapTest, ListValueIsWrittenBeforeTheUserProcedureSeesTheChange) {
    Choose(IDC_FILLED, 0);
    Choose(IDC_MODE, 2);
    // The procedure reads the block while it handles the notice. If the map wrote the value later,
    // it would have noted the default 2 here and 1 for the other list.
    EXPECT_EQ(userProc.filledSeen, std::vector<int>{0});
    EXPECT_EQ(userProc.modeSeen, std::vector<int>{2});
}

TEST_F(MapTest, ParameterSetFromCodeUpdatesItsControl) {
    IParamBlock2* pb = owner_->Main();
    auto* stone = new TestTexmap; // the block's once set
    stone->SetName("Stone");
    struct Case {
        std::function<void()> set;
        int ctrl;
        const char* shown;
    };
    const Case cases[] = {
        {[&] { pb->SetValue(pm_float, 0, 3.0f); }, IDC_FLOAT_EDIT, "3.0"},
        {[&] { pb->SetValue(pm_pcnt, 0, 0.125f); }, IDC_PCNT_EDIT, "12.5"},
        {[&] { pb->SetValue(pm_on, 0, FALSE); }, IDC_ON, "unchecked"},
        {[&] { pb->SetValue(pm_lock, 0, TRUE); }, IDC_LOCK, "L in"},
        {[&] { pb->SetValue(pm_color, 0, Color(0.0f, 1.0f, 0.0f)); }, IDC_COLOR, "00FF00"},
        {[&] { pb->SetValue(pm_mode, 0, 0); }, IDC_MODE, "sel 0"},
        {[&] { pb->SetValue(pm_choice, 0, 10); }, IDC_CHOICE_A, "checked"},
        {[&] { pb->SetValue(pm_map, 0, stone); }, IDC_MAP, "Stone"},
        {[&] { pb->SetValue(pm_map, 0, static_cast<Texmap*>(nullptr)); }, IDC_MAP, "None"},
    };
    // The rollout stays open throughout, so the new text can only come from the block's change
    // notice. The rows run in order, and the last one takes away the map that the row before it
    // set.
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(State(c.ctrl), c.shown) << "control " << c.ctrl;
    }
}

TEST_F(MapTest, SwitchDisablesTheControlsItListsWhileOff) {
    IParamBlock2* pb = owner_->Main();
    // IsWindowEnabled returns a BOOL, and the comparison turns it into a plain bool.
    auto enabled = [&](int id) { return IsWindowEnabled(Item(id)) != FALSE; };
    // The switch lists two parameters, but the float has an edit and a spinner, which makes three
    // windows.
    const int listed[] = {IDC_FLOAT_EDIT, IDC_FLOAT_SPIN, IDC_COLOR};
    for (int id : listed)
        EXPECT_TRUE(enabled(id)) << id;

    ClickButton(IDC_ON);
    ASSERT_EQ(pb->GetInt(pm_on), 0);
    for (int id : listed)
        EXPECT_FALSE(enabled(id)) << id;
    // Controls that the switch does not list stay enabled, and so does the switch, or it could not
    // be turned on again.
    EXPECT_TRUE(enabled(IDC_INT_EDIT));
    EXPECT_TRUE(enabled(IDC_ON));

    ASSERT_TRUE(UndoStack::Undo()); // of the click
    for (int id : listed)
        EXPECT_TRUE(enabled(id)) << id;
    // The same effect is expected when the switch is changed from code and not by a click.
    pb->SetValue(pm_on, 0, FALSE);
    for (int id : listed)
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(MapTest, ControlIsEnabledOnlyWhenTheProcedureAndItsSwitchesAllowIt) {
    IParamBlock2* pb = owner_->Main();
    // Two conditions apply to this control: what was asked for through Enable, and the state of
    // the pm_on switch. This turns off the first while the switch is still on.
    map_->Enable(pm_float, FALSE);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FLOAT_SPIN)));
    pb->SetValue(pm_on, 0, FALSE);
    map_->Enable(pm_float, TRUE);
    // Enable now allows the control, but the switch is off, so it stays disabled.
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FLOAT_SPIN)));
    pb->SetValue(pm_on, 0, TRUE);
    // The earlier Enable is remembered: turning the switch on is enough.
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FLOAT_SPIN)));
    // No switch lists the map button, so here Enable decides alone.
    map_->Enable(pm_map, FALSE);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_MAP)));
}

TEST_F(MapTest, SetRangeLimitsTheSpinnerInTheParametersUnits) {
    // The range is given as stored fractions and not as percent. The typed 80 is therefore limited
    // to 50 percent, which is stored as 0.5.
    map_->SetRange(pm_pcnt, 0.0f, 0.5f);
    Type(IDC_PCNT_EDIT, "80");
    EXPECT_FLOAT_EQ(owner_->Main()->GetFloat(pm_pcnt), 0.5f);
    map_->SetRange(pm_int, 2, 6);
    // 18 fits the descriptor's range of 0 to 20 but not the new one, so it becomes 6, an even
    // number that the accessor leaves alone.
    Type(IDC_INT_EDIT, "18");
    EXPECT_EQ(owner_->Main()->GetInt(pm_int), 6);
}

TEST_F(MapTest, MapButtonAsksTheEditorForTheMapUnlessTheProcedureTakesIt) {
    ClickButton(IDC_MAP);
    // Lets posted messages arrive before the editor's requests are counted.
    PumpMessages();
    ASSERT_EQ(editor_.TexmapButtons().size(), 1u);
    // The number comes from p_subtexno in the descriptor and is separate from the parameter id,
    // which is 10.
    EXPECT_EQ(editor_.TexmapButtons()[0].subTex, 2);
    EXPECT_EQ(editor_.TexmapButtons()[0].owner, reinterpret_cast<LPARAM>(owner_));

    userProc.takeMapButton = true;
    ClickButton(IDC_MAP);
    PumpMessages();
    // The count is still the one from the first click, since the procedure claimed the second.
    EXPECT_EQ(editor_.TexmapButtons().size(), 1u);
}

TEST_F(MapTest, DialogFindsTheSubTexmapOfItsMapButton) {
    EXPECT_EQ(dlg_->FindSubTexFromHWND(Item(IDC_MAP)), 2);
    // A control that is not a map button gives -1.
    EXPECT_EQ(dlg_->FindSubTexFromHWND(Item(IDC_LOCK)), -1);
    EXPECT_EQ(dlg_->ClassID(), mapClassDesc.ClassID());
}

TEST_F(MapTest, UserProcedureSeesTheMessagesAfterTheMap) {
    EXPECT_EQ(userProc.inits, 1);
    EXPECT_EQ(map_->GetUserDlgProc(), &userProc);
    // Drops the messages from opening the rollout, so the WM_COMMAND found below comes from the
    // click.
    userProc.messages.clear();
    ClickButton(IDC_ON);
    EXPECT_NE(std::find(userProc.messages.begin(), userProc.messages.end(), UINT(WM_COMMAND)),
              userProc.messages.end());
    Close();
    // The procedure is a global that merely counts the call, so it can still be read after the
    // dialog has gone.
    EXPECT_EQ(userProc.deleted, 1);
    EXPECT_NE(std::find(userProc.messages.begin(), userProc.messages.end(), UINT(WM_DESTROY)),
              userProc.messages.end());
}

TEST_F(MapTest, SetThingShowsAndEditsTheOtherObjectsBlock) {
    MapOwner* other = new MapOwner;
    other->Main()->SetValue(pm_float, 0, 77.0f);
    // Kept so that the block left behind can be checked for its lost map and its unchanged value.
    IParamBlock2* first = owner_->Main();
    dlg_->SetThing(other);
    EXPECT_EQ(dlg_->GetThing(), other);
    EXPECT_EQ(map_->GetParamBlock(), other->Main());
    // A block shows in one map here, and the link moves with it: the new block gains the map and
    // the first loses it.
    EXPECT_EQ(other->Main()->GetMap(), map_);
    EXPECT_EQ(first->GetMap(), nullptr);
    EXPECT_EQ(userProc.things, std::vector<ReferenceTarget*>{other});
    EXPECT_EQ(State(IDC_FLOAT_EDIT), "77.0");

    Type(IDC_FLOAT_EDIT, "5");
    // The edit must reach the object now shown, while the first keeps its default.
    EXPECT_FLOAT_EQ(other->Main()->GetFloat(pm_float), 5.0f);
    EXPECT_FLOAT_EQ(first->GetFloat(pm_float), 12.5f);
    // The dialog returns to the fixture's owner before the other object is deleted.
    dlg_->SetThing(owner_);
    other->DeleteMe();
}

TEST_F(MapTest, TimeChangeShowsAnimatedValuesAndEditsAtThatTime) {
    IParamBlock2* pb = owner_->Main();
    // Without a controller the parameter would hold a single value for all times.
    ASSERT_TRUE(pb->SetController(pm_float, 0, NewDefaultFloatController()));
    AnimateOn();
    pb->SetValue(pm_float, 0, 10.0f);
    pb->SetValue(pm_float, 100, 20.0f);
    AnimateOff();

    // Halfway between the keys 10 at 0 and 20 at 100, so the edit shows 15.
    dlg_->SetTime(50);
    EXPECT_EQ(map_->GetTime(), 50);
    EXPECT_EQ(State(IDC_FLOAT_EDIT), "15.0");
    // Checked before the second SetTime, which adds another entry.
    EXPECT_EQ(userProc.updates, std::vector<TimeValue>{50});
    dlg_->SetTime(100);
    Type(IDC_FLOAT_EDIT, "30"); // the key at 100
    EXPECT_FLOAT_EQ(pb->GetFloat(pm_float, 100), 30.0f);
    // The edit belongs to the dialog's time and leaves the value at 0 as it was.
    EXPECT_FLOAT_EQ(pb->GetFloat(pm_float, 0), 10.0f);
}

TEST_F(MapTest, DialogIsTheClassesOpenOneUntilDeleted) {
    EXPECT_EQ(mapClassDesc.GetMParamDlg(), dlg_);
    Close();
    // The descriptor has to drop its pointer when the dialog is deleted, not when another one is
    // opened.
    EXPECT_EQ(mapClassDesc.GetMParamDlg(), nullptr);
}

TEST_F(MapTest, RolloutKeepsTheStateTheUserLeftWhenTheOwnerRestoresIt) {
    IRollupWindow* rollup = editor_.Params()->GetMtlEditorRollup();
    // Looks the page up afresh each time, because Open replaces both the map and its window.
    auto isOpen = [&] { return rollup->IsPanelOpen(rollup->GetPanelIndex(map_->GetHWnd())) != FALSE; };
    EXPECT_FALSE(isOpen()); // the descriptor's rollup flags
    rollup->SetPanelOpen(rollup->GetPanelIndex(map_->GetHWnd()), TRUE);
    // The new rollout starts closed from the descriptor's flag. The state that the user left comes
    // back only when RestoreRolloutState is called.
    Open();
    EXPECT_FALSE(isOpen());
    mapClassDesc.RestoreRolloutState();
    EXPECT_TRUE(isOpen());
}

TEST_F(MapTest, BlockThatGoesLeavesTheMapWithoutOne) {
    MapOwner* other = new MapOwner;
    map_->SetParamBlock(other->Main());
    EXPECT_EQ(userProc.blocks, std::vector<IParamBlock2*>{other->Main()});
    // Deleted while the map still shows its block, unlike in the tests that switch back first.
    other->DeleteMe();
    EXPECT_EQ(map_->GetParamBlock(), nullptr);
    // Redrawing and typing must both do nothing in a map without a block. The owner's value is
    // checked because the map showed that block before and must not write to it now.
    map_->Invalidate();
    Type(IDC_FLOAT_EDIT, "3");
    EXPECT_FLOAT_EQ(owner_->Main()->GetFloat(pm_float), 12.5f);
}

} // namespace
