// The class, blocks and fixture of map_fixture.h. The class descriptor comes before the block
// descriptors that name it.
#include "map_fixture.h"
#include "tests/common/rollout_controls.h"

#include <cstdio>
#include "host/testing/hold.h"

namespace {

// Holds the descriptor, the block tables and the recording objects that the parameter-map tests
// share. Constructing a MapOwner has the class descriptor build a block from each table, and a
// change in either block comes back through NotifyRefChanged, which redraws the control concerned.
// MapTest opens a material-editor dialog on such an owner; edits made there pass through
// logAccessor and userProc. Both are globals that outlive a test, so SetUp empties them before it
// opens the dialog.
constexpr SClass_ID kMapOwnerSuper = 0x7702;
constexpr Class_ID kMapOwnerClass(0x33330001, 0x44440002);

class MapClassDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new MapOwner; }
    const char* ClassName() override { return "Map Owner"; }
    SClass_ID SuperClassID() override { return kMapOwnerSuper; }
    Class_ID ClassID() override { return kMapOwnerClass; }
    const char* Category() override { return ""; }
    // The strings and dialog templates are this program's own.
    HINSTANCE HInstance() override { return GetModuleHandleA(nullptr); }
};
MapClassDesc theClassDesc;

} // namespace

// The descriptor's type is local to this file, so the other tests reach the object through its
// base class.
ClassDesc2& mapClassDesc = theClassDesc;
// Named by every parameter of mainDesc except pm_fixed and pm_map, so SetsOf finds nothing for
// those two.
LogAccessor logAccessor;
// Installed by mainDesc on its automatic rollout. Its DeleteThis just counts, so this static
// object stays usable after a dialog gives it back.
RecordingProc userProc;

// clang-format off
ParamBlockDesc2 mainDesc(
    0, "pmap", IDS_BLOCK, &theClassDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, MapOwner::kMainRef,
    IDD_PMAP, IDS_TITLE, 0, APPENDROLL_CLOSED, &userProc,
    pm_float,  "float",  TYPE_FLOAT,     P_ANIMATABLE, IDS_FLOAT,
        p_default, 12.5f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_FLOAT_EDIT, IDC_FLOAT_SPIN, 0.5f,
        p_accessor, &logAccessor, p_end,
    pm_int,    "int",    TYPE_INT,       0,            IDS_INT,
        p_default, 4, p_range, 0, 20,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_INT_EDIT, IDC_INT_SPIN, 1.0f,
        p_accessor, &logAccessor, p_end,
    pm_pcnt,   "pcnt",   TYPE_PCNT_FRAC, 0,            IDS_PCNT,
        p_default, 0.25f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_PCNT_EDIT, IDC_PCNT_SPIN, SPIN_AUTOSCALE,
        p_accessor, &logAccessor, p_end,
    pm_fixed,  "fixed",  TYPE_INT,       P_READ_ONLY,  IDS_FIXED,
        p_default, 9, p_range, 0, 100,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_FIXED_EDIT, IDC_FIXED_SPIN, 1.0f, p_end,
    pm_on,     "on",     TYPE_BOOL,      0,            IDS_ON,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_ON,
        p_enable_ctrls, 2, pm_float, pm_color, p_accessor, &logAccessor, p_end,
    pm_lock,   "lock",   TYPE_BOOL,      0,            IDS_LOCK,
        p_default, FALSE, p_ui, TYPE_CHECKBUTTON, IDC_LOCK, p_accessor, &logAccessor, p_end,
    pm_color,  "color",  TYPE_RGBA,      P_ANIMATABLE, IDS_COLOR,
        p_default, Color(1.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_COLOR,
        p_accessor, &logAccessor, p_end,
    pm_mode,   "mode",   TYPE_INT,       0,            IDS_MODE,
        p_default, 1, p_ui, TYPE_INTLISTBOX, IDC_MODE, 3, IDS_MODE_A, IDS_MODE_B, IDS_MODE_C,
        p_accessor, &logAccessor, p_end,
    pm_filled, "filled", TYPE_INT,       0,            IDS_FILLED,
        p_default, 2, p_ui, TYPE_INTLISTBOX, IDC_FILLED, 0, p_accessor, &logAccessor, p_end,
    pm_choice, "choice", TYPE_INT,       0,            IDS_CHOICE,
        p_default, 20, p_ui, TYPE_RADIO, 3, IDC_CHOICE_A, IDC_CHOICE_B, IDC_CHOICE_C,
        p_vals, 10, 20, 30, p_accessor, &logAccessor, p_end,
    pm_map,    "map",    TYPE_TEXMAP,    0,            IDS_MAP,
        p_ui, TYPE_TEXMAPBUTTON, IDC_MAP, p_subtexno, 2, p_end,
    p_end);

// Without P_AUTO_UI the class descriptor makes no rollout for this block. The p_ui entry still
// binds ch_on to its check box when a test creates a child panel for the block by hand.
ParamBlockDesc2 childDesc(
    1, "child", 0, &theClassDesc, P_AUTO_CONSTRUCT, MapOwner::kChildRef,
    ch_on, "child_on", TYPE_BOOL, 0, 0, p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_CHILD_ON, p_end,
    p_end);
// clang-format on

MapOwner::MapOwner() { theClassDesc.MakeAutoParamBlocks(this); }
Class_ID MapOwner::ClassID() { return kMapOwnerClass; }
SClass_ID MapOwner::SuperClassID() { return kMapOwnerSuper; }

// An index out of range and an empty reference both give null.
IParamBlock2* MapOwner::GetParamBlock(int i) {
    return i >= 0 && i < kNumRefs ? dynamic_cast<IParamBlock2*>(refs_[i]) : nullptr;
}

// Serves both blocks: hTarget says which one changed, and its own descriptor is told to redraw
// that one parameter. Without this, a value set from code would not reach an open rollout.
RefResult MapOwner::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) {
    auto* pb = dynamic_cast<IParamBlock2*>(hTarget);
    if (message == REFMSG_CHANGE && pb && pb->GetDesc()) pb->GetDesc()->InvalidateUI(pb->LastNotifyParamID());
    return REF_SUCCEED;
}

// v is the value about to be stored, passed by reference, so changing it here changes what the
// block receives.
void LogAccessor::Set(PB2Value& v, ReferenceMaker*, ParamID id, int, TimeValue) {
    // 7 % 2 is 1, so 7 becomes 6, while 8 loses 0 and stays. Done before logging, so the log holds
    // the adjusted value.
    if (id == pm_int) v.i -= v.i % 2;
    calls.push_back({id, v});
}

INT_PTR RecordingProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    // Recorded ahead of the early returns, so messages that are not handled below are logged too.
    messages.push_back(msg);
    IParamBlock2* pb = map->GetParamBlock();
    if (msg == WM_INITDIALOG) {
        ++inits;
        HWND list = GetDlgItem(hWnd, IDC_FILLED);
        // Emptied first, so that a further WM_INITDIALOG on the same dialog would not double the
        // three items.
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (const char* item : {"one", "two", "three"})
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return TRUE;
    }
    // The map has no block once its block is deleted, and the reads below need one.
    if (msg != WM_COMMAND || !pb) return FALSE;
    // The value is read during the notice itself, which shows whether the map had already written
    // the new selection to the block.
    if (LOWORD(wParam) == IDC_FILLED && HIWORD(wParam) == LBN_SELCHANGE)
        filledSeen.push_back(pb->GetInt(pm_filled, t));
    if (LOWORD(wParam) == IDC_MODE && HIWORD(wParam) == CBN_SELCHANGE)
        modeSeen.push_back(pb->GetInt(pm_mode, t));
    // TRUE claims the click on the map button, and the editor is then not asked for a map.
    return LOWORD(wParam) == IDC_MAP && takeMapButton;
}

void RecordingProc::Clear() {
    messages.clear();
    inits = deleted = 0;
    things.clear();
    updates.clear();
    blocks.clear();
    filledSeen.clear();
    modeSeen.clear();
    takeMapButton = false;
}

// The recorders are cleared before Open, so a test starts with inits at 1 and the messages of this
// opening alone.
void MapTest::SetUp() {
    UndoStack::Clear();
    logAccessor.calls.clear();
    userProc.Clear();
    owner_ = new MapOwner;
    Open();
}

void MapTest::TearDown() {
    // The dialog goes before the owner whose block it shows.
    Close();
    if (owner_) owner_->DeleteMe();
    UndoStack::Clear();
    userProc.Clear();
}

// Can be called again within a test, to see how a fresh rollout shows values set since the last
// one. A failed ASSERT leaves this method but not its caller.
void MapTest::Open() {
    Close();
    dlg_ = mapClassDesc.CreateParamDlgs(editor_.GetHWnd(), editor_.Params(), owner_);
    ASSERT_NE(dlg_, nullptr);
    // The owner has two blocks, but just mainDesc asks for an automatic rollout.
    ASSERT_EQ(dlg_->NumMaps(), 1);
    map_ = dlg_->GetMap(0);
    ASSERT_NE(map_->GetHWnd(), nullptr);
    // Drops the sets made while a test prepared its values, leaving the log to later edits.
    logAccessor.calls.clear();
}

// Does nothing when no dialog is open, so a test may close its dialog and TearDown can still call
// this. The map belongs to the dialog and its pointer is dropped with it.
void MapTest::Close() {
    if (dlg_) dlg_->DeleteThis();
    dlg_ = nullptr;
    map_ = nullptr;
}

std::string MapTest::State(int id) const { return ControlState(Item(id)); }

void TypeInto(HWND edit, const char* text) {
    // Selects the whole text, so the first character replaces the old contents.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char* c = text; *c; ++c)
        SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)*c), 1);
    // Return makes the edit take the text as its new value.
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
}

void ClickCentre(HWND control) {
    RECT rc;
    // A client rectangle starts at 0,0, so right and bottom are the width and height: 80 by 20 is
    // clicked at 40,10.
    GetClientRect(control, &rc);
    SendMouse(control, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
    SendMouse(control, WM_LBUTTONUP, rc.right / 2, rc.bottom / 2);
}

void MapTest::Type(int id, const char* text) const { TypeInto(Item(id), text); }

// What a list does when the user picks an entry: the selection, then the notice to the dialog.
void MapTest::Choose(int listId, int item) const {
    HWND list = Item(listId);
    char cls[64] = "";
    GetClassNameA(list, cls, sizeof cls);
    // Combo boxes and list boxes use different messages for the same step, so the window class
    // decides which set is sent.
    bool combo = _stricmp(cls, "ComboBox") == 0;
    // Setting a selection by message raises no notice by itself, hence the WM_COMMAND that
    // follows.
    SendMessageA(list, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(item), 0);
    SendMessageA(map_->GetHWnd(), WM_COMMAND, MAKEWPARAM(listId, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

void MapTest::ClickButton(int id) const { ClickCentre(Item(id)); }

std::vector<LogAccessor::Call> MapTest::SetsOf(ParamID id) const {
    std::vector<LogAccessor::Call> out;
    for (const auto& c : logAccessor.calls)
        if (c.id == id) out.push_back(c);
    return out;
}
