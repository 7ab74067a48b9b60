// Parameter maps in the command panel: made and destroyed by the caller or by the class
// descriptor's edit calls, child panels, the scene time, and maps that lose their block or
// their procedure.
#include "host/control.h"
#include "host/testing/animate.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/hold.h"
#include "map_fixture.h"
#include "tests/common/descriptor_errors.h"

namespace {

// Tests maps that live as pages of the command panel. The fixture makes an owner and a recording
// procedure, and a test creates its map through Make, through the child-panel call or through the
// class descriptor's edit calls. It then compares the page, the block's link to its map and the
// procedure's counters. A map kept in map_ is destroyed by TearDown, so a test that destroys it
// earlier must null the pointer. The scene time and the undo stack are global and are reset
// between tests.
HINSTANCE Self() { return GetModuleHandleA(nullptr); }

class CommandPanelMap : public ::testing::Test {
protected:
    void SetUp() override {
        UndoStack::Clear();
        owner_ = new MapOwner;
        proc_.Clear();
    }
    void TearDown() override {
        // The map goes first, while the block it shows still exists.
        if (map_) DestroyCPParamMap2(map_);
        owner_->DeleteMe();
        UndoStack::Clear();
        // The scene time is shared by the whole program, and a later test expects to start at 0.
        GetCOREInterface()->SetTime(0);
    }
    // Shows the owner's main block under map id 0. Passing the window of an existing page as old
    // makes the new page take its place.
    IParamMap2* Make(ParamMap2UserDlgProc* proc, DWORD flags = 0, HWND old = nullptr) {
        return CreateCPParamMap2(0, owner_->Main(), GetCOREInterface(), Self(), MAKEINTRESOURCEA(IDD_PMAP),
                                 "Panel Test", flags, proc, old);
    }
    static IRollupWindow* Panel() { return CommandPanelRollup(); }
    std::string EditText(IParamMap2* map, int id) {
        char text[64] = "";
        GetWindowTextA(GetDlgItem(map->GetHWnd(), id), text, sizeof text);
        return text;
    }

    MapOwner* owner_ = nullptr;
    IParamMap2* map_ = nullptr;
    // Lives in the fixture, so it is still there when TearDown destroys the map that uses it.
    RecordingProc proc_;
};

TEST(MapFixture, TheBlockTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

TEST_F(CommandPanelMap, MapIsAPageOfTheCommandPanelThatItsBlockKnows) {
    map_ = Make(&proc_, APPENDROLL_CLOSED);
    ASSERT_NE(map_, nullptr);
    int page = Panel()->GetPanelIndex(map_->GetHWnd());
    // GetPanelIndex gives -1 for a window that is not a page, so 0 or more proves that the page is
    // there.
    ASSERT_GE(page, 0);
    EXPECT_FALSE(Panel()->IsPanelOpen(page));
    EXPECT_EQ(map_->GetParamBlock(), owner_->Main());
    EXPECT_EQ(owner_->Main()->GetMap(0), map_);
    // Maps are looked up by map id, and Make used 0.
    EXPECT_EQ(owner_->Main()->GetMap(1), nullptr);
    EXPECT_EQ(proc_.inits, 1);
    EXPECT_EQ(EditText(map_, IDC_FLOAT_EDIT), "12.5");

    TypeInto(GetDlgItem(map_->GetHWnd(), IDC_FLOAT_EDIT), "20");
    EXPECT_FLOAT_EQ(owner_->Main()->GetFloat(pm_float), 20.0f);
    EXPECT_EQ(UndoStack::UndoCount(), 1);

    // The handle is kept because the map can't be asked for it once it is destroyed.
    HWND dlg = map_->GetHWnd();
    DestroyCPParamMap2(map_);
    map_ = nullptr;
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(Panel()->GetPanelIndex(dlg), -1);
    EXPECT_EQ(owner_->Main()->GetMap(0), nullptr);
    EXPECT_EQ(proc_.deleted, 1);
}

TEST_F(CommandPanelMap, NoMapWithoutABlockOrADialog) {
    EXPECT_EQ(
        CreateCPParamMap2(0, nullptr, GetCOREInterface(), Self(), MAKEINTRESOURCEA(IDD_PMAP), "x", 0, &proc_),
        nullptr);
    // No dialog template has the id 999, so the page can't be made although the block is valid.
    EXPECT_EQ(CreateCPParamMap2(0, owner_->Main(), GetCOREInterface(), Self(), MAKEINTRESOURCEA(999), "x", 0,
                                &proc_),
              nullptr);
    EXPECT_EQ(proc_.deleted, 0); // a procedure the map never took is not given back
    EXPECT_EQ(owner_->Main()->GetMap(0), nullptr);
}

TEST_F(CommandPanelMap, MapFollowsTheSceneTime) {
    IParamBlock2* pb = owner_->Main();
    // The parameter needs a controller before it can hold keys.
    ASSERT_TRUE(pb->SetController(pm_float, 0, NewDefaultFloatController()));
    AnimateOn();
    pb->SetValue(pm_float, 0, 10.0f);
    pb->SetValue(pm_float, 200, 30.0f);
    AnimateOff();
    map_ = Make(&proc_);
    // Time 100 is halfway between the keys 10 at 0 and 30 at 200, which gives 20. The map was made
    // before this step, so the procedure sees exactly one update.
    GetCOREInterface()->SetTime(100);
    EXPECT_EQ(map_->GetTime(), 100);
    EXPECT_EQ(EditText(map_, IDC_FLOAT_EDIT), "20.0");
    EXPECT_EQ(proc_.updates, std::vector<TimeValue>{100});
}

TEST_F(CommandPanelMap, AnotherBlockOfTheDescriptorTakesTheMapOver) {
    map_ = Make(&proc_);
    MapOwner* other = new MapOwner;
    // An even number, which the accessor leaves as it is.
    other->Main()->SetValue(pm_int, 0, 16);
    map_->SetParamBlock(other->Main());
    EXPECT_EQ(EditText(map_, IDC_INT_EDIT), "16");
    EXPECT_EQ(other->Main()->GetMap(0), map_);
    EXPECT_EQ(owner_->Main()->GetMap(0), nullptr);
    EXPECT_EQ(proc_.blocks, std::vector<IParamBlock2*>{other->Main()});

    map_->SetParamBlock(owner_->Child()); // another descriptor's block is refused
    EXPECT_EQ(map_->GetParamBlock(), other->Main());
    // Hands the map back to the owner's block before the other object is deleted, so the map isn't
    // left without a block.
    map_->SetParamBlock(owner_->Main());
    other->DeleteMe();
}

TEST_F(CommandPanelMap, ProcedureInstalledLaterIsInitialisedAndTheOldOneGivenBack) {
    map_ = Make(nullptr);
    // Nobody has filled this list yet, since its descriptor entry names no items.
    EXPECT_EQ(SendMessageA(GetDlgItem(map_->GetHWnd(), IDC_FILLED), LB_GETCOUNT, 0, 0), 0);
    map_->SetUserDlgProc(&proc_);
    EXPECT_EQ(proc_.inits, 1);
    // The list it filled shows the parameter's value.
    HWND list = GetDlgItem(map_->GetHWnd(), IDC_FILLED);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    // 2 is the default of pm_filled. The selection can be made only after the procedure has added
    // the items.
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);

    RecordingProc next;
    map_->SetUserDlgProc(&next);
    EXPECT_EQ(proc_.deleted, 1);
    EXPECT_EQ(map_->GetUserDlgProc(), &next);
    // The map must go before next, a local object, leaves scope.
    DestroyCPParamMap2(map_);
    map_ = nullptr;
    EXPECT_EQ(next.deleted, 1);
}

TEST_F(CommandPanelMap, NewPageTakesTheOldOnesPlace) {
    IParamMap2* first = Make(nullptr);
    ASSERT_NE(first, nullptr);
    // The window is needed twice: to name the page to replace, and to check afterwards that it is
    // gone.
    HWND old = first->GetHWnd();
    int pages = Panel()->GetNumPanels();
    map_ = Make(&proc_, 0, old);
    ASSERT_NE(map_, nullptr);
    EXPECT_FALSE(IsWindow(old));
    // The first map object outlives its page but has no window any more, so its creator still has
    // to destroy it.
    EXPECT_EQ(first->GetHWnd(), nullptr);
    EXPECT_EQ(Panel()->GetNumPanels(), pages);
    DestroyCPParamMap2(first); // a map whose page went is still freed
}

TEST_F(CommandPanelMap, ChildPanelLivesInsideItsParentsDialog) {
    map_ = Make(&proc_);
    IParamMap2* child = CreateChildCPParamMap2(0, owner_->Child(), GetCOREInterface(), Self(), map_,
                                               MAKEINTRESOURCEA(IDD_PMAP_CHILD), "child_panel");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child->GetHWnd()), map_->GetHWnd());
    EXPECT_EQ(owner_->Child()->GetMap(0), child);

    ClickCentre(GetDlgItem(child->GetHWnd(), IDC_CHILD_ON));
    EXPECT_EQ(owner_->Child()->GetInt(ch_on), 1);

    HWND dlg = child->GetHWnd();
    // The child is destroyed here, ahead of the parent map that TearDown destroys.
    DestroyChildCPParamMap2(child);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(owner_->Child()->GetMap(0), nullptr);
}

// A procedure that destroys its own map from inside a message of it.
class SelfDestroying : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue, IParamMap2* map, HWND, UINT msg, WPARAM wParam, LPARAM) override {
        // The map pointer is dead after this call, so nothing below may use it.
        if (msg == WM_COMMAND && LOWORD(wParam) == IDC_MODE) DestroyCPParamMap2(map);
        return FALSE;
    }
    void DeleteThis() override { ++deleted; }
    int deleted = 0;
};

TEST_F(CommandPanelMap, MapDestroyedByItsOwnProcedureGoesQuietly) {
    SelfDestroying proc;
    // Held in a local and not in map_, because the procedure destroys the map and TearDown would
    // otherwise do it again.
    IParamMap2* map = Make(&proc);
    ASSERT_NE(map, nullptr);
    HWND dlg = map->GetHWnd();
    HWND list = GetDlgItem(dlg, IDC_MODE);
    SendMessageA(list, CB_SETCURSEL, 2, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_MODE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(proc.deleted, 1);
    // The selection reached the block even though the map died in the notice, so the value was
    // written before the procedure was called.
    EXPECT_EQ(owner_->Main()->GetInt(pm_mode), 2);
    EXPECT_EQ(owner_->Main()->GetMap(0), nullptr);
}

TEST_F(CommandPanelMap, ClassDescriptorKeepsItsRolloutsForTheNextObjectUnlessToldToRemoveThem) {
    Interface* ip = GetCOREInterface();
    mapClassDesc.BeginEditParams(ip, owner_, 0, nullptr);
    IParamMap2* map = owner_->Main()->GetMap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(owner_->Child()->GetMap(0), nullptr); // no P_AUTO_UI
    int page = Panel()->GetPanelIndex(map->GetHWnd());
    ASSERT_GE(page, 0);
    EXPECT_FALSE(Panel()->IsPanelOpen(page)); // the descriptor's rollup flags
    // Opened by hand, so that there is a state differing from the descriptor's closed flag to
    // restore later.
    Panel()->SetPanelOpen(page, TRUE);

    MapOwner* next = new MapOwner;
    next->Main()->SetValue(pm_float, 0, 66.0f);
    // Naming the next object tells the descriptor to keep the rollout. The following
    // BeginEditParams points the same map at that object's block, which the comparison of the map
    // pointers confirms.
    mapClassDesc.EndEditParams(ip, owner_, 0, next);
    mapClassDesc.BeginEditParams(ip, next, 0, owner_);
    EXPECT_EQ(next->Main()->GetMap(0), map);
    EXPECT_EQ(EditText(map, IDC_FLOAT_EDIT), "66.0");

    HWND dlg = map->GetHWnd();
    // With END_EDIT_REMOVEUI and no next object the page is destroyed.
    mapClassDesc.EndEditParams(ip, next, END_EDIT_REMOVEUI, nullptr);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(next->Main()->GetMap(0), nullptr);

    // Made again, the rollout opens closed until the owner restores the state it was left in.
    mapClassDesc.BeginEditParams(ip, owner_, 0, nullptr);
    map = owner_->Main()->GetMap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Panel()->IsPanelOpen(Panel()->GetPanelIndex(map->GetHWnd())));
    mapClassDesc.RestoreRolloutState();
    EXPECT_TRUE(Panel()->IsPanelOpen(Panel()->GetPanelIndex(map->GetHWnd())));
    // The rollout is removed before TearDown deletes the owner it shows.
    mapClassDesc.EndEditParams(ip, owner_, END_EDIT_REMOVEUI, nullptr);
    next->DeleteMe();
}

} // namespace
