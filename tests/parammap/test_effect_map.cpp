// The automatic dialog of an effect in the render-effects dialog, as the class descriptor makes it:
// one page per block with P_AUTO_UI, pointed at another effect, at the dialog's time, and freed.
#include <string>
#include "host/testing/effects.h"
#include "map_fixture.h"
#include "tests/common/descriptor_errors.h"

namespace {

// Tests the dialog that a class descriptor makes for a render effect. MapEffect has one block with
// an automatic rollout and one without, both built by effectDesc in its constructor.
// CreateParamDialog hands over to the descriptor, which makes the pages and remembers the dialog
// until it is deleted. The fixture keeps that one dialog under two interfaces: dlg_ is what the
// effects dialog gets, and autoDlg_ gives access to the maps. A test that points the pages at
// another effect must point them back before deleting it.
constexpr Class_ID kMapEffectClass(0x33330003, 0x44440004);

// Parameter ids of the effect's shown block (template IDD_PMAP's float spinner and check box).
enum ShownParam : ParamID { sp_amount = 0, sp_on = 1 };
// Parameter ids of its block without a rollout.
enum HiddenParam : ParamID { hp_count = 0 };

// References 0 and 1 hold the shown and the hidden block.
class MapEffect : public Effect {
public:
    // The same numbers index the references and the parameter blocks, so GetReference and
    // GetParamBlock read the same slot.
    enum { kShownRef = 0, kHiddenRef = 1, kNumRefs = 2 };
    MapEffect();
    Class_ID ClassID() override { return kMapEffectClass; }
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < kNumRefs ? refs_[i] : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        // A target that is not a parameter block is stored as null.
        if (i >= 0 && i < kNumRefs) refs_[i] = dynamic_cast<IParamBlock2*>(t);
    }
    int NumParamBlocks() override { return kNumRefs; }
    IParamBlock2* GetParamBlock(int i) override { return i >= 0 && i < kNumRefs ? refs_[i] : nullptr; }
    // Changes are not passed on to the user interface here, so a test that sets a value from code
    // has to call InvalidateUI itself.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    EffectParamDlg* CreateParamDialog(IRendParams* ip) override;
    void Apply(TimeValue, Bitmap*, RenderGlobalContext*, CheckAbortCallback*) override {}

private:
    IParamBlock2* refs_[kNumRefs] = {};
};

class MapEffectDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new MapEffect; }
    const char* ClassName() override { return "Map Effect"; }
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    Class_ID ClassID() override { return kMapEffectClass; }
    const char* Category() override { return ""; }
    HINSTANCE HInstance() override { return GetModuleHandleA(nullptr); }
};
MapEffectDesc effectDesc;
// Installed by shownDesc and shared by the tests of this file, so the fixture clears it before it
// creates a dialog.
RecordingProc effectProc;

// clang-format off
ParamBlockDesc2 shownDesc(
    0, "shown", 0, &effectDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, MapEffect::kShownRef,
    IDD_PMAP, IDS_TITLE, 0, 0, &effectProc,
    sp_amount, "amount", TYPE_FLOAT, P_ANIMATABLE, IDS_FLOAT,
        p_default, 12.5f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_FLOAT_EDIT, IDC_FLOAT_SPIN, 0.5f, p_end,
    sp_on,     "on",     TYPE_BOOL,  0,            IDS_ON,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_ON, p_end,
    p_end);

// Lacks P_AUTO_UI, so the block exists but gets no page, and its map stays null.
ParamBlockDesc2 hiddenDesc(
    1, "hidden", 0, &effectDesc, P_AUTO_CONSTRUCT, MapEffect::kHiddenRef,
    hp_count,  "count",  TYPE_INT,   0,            0, p_default, 3, p_end,
    p_end);
// clang-format on

MapEffect::MapEffect() { effectDesc.MakeAutoParamBlocks(this); }

EffectParamDlg* MapEffect::CreateParamDialog(IRendParams* ip) {
    return effectDesc.CreateParamDialogs(ip, this);
}

// An effect shown in a render-effects dialog through its CreateParamDialog, as the host does it.
class EffectMap : public ::testing::Test {
protected:
    void SetUp() override {
        effectProc.Clear();
        effect_ = new MapEffect;
        // Goes through the effect and not straight to the descriptor, so the effect's own override
        // is tested too.
        dlg_ = effect_->CreateParamDialog(effects_.Params());
        ASSERT_NE(dlg_, nullptr);
        // The descriptor returns the wider interface. It is converted to the base so that both
        // sides compare as the same pointer type.
        ASSERT_EQ(static_cast<EffectParamDlg*>(effectDesc.GetEParamDlg()), dlg_);
        autoDlg_ = effectDesc.GetEParamDlg();
    }
    void TearDown() override {
        // This also ends autoDlg_, which is the same object, so that one must not be deleted
        // separately. The effect follows, once no page shows its block.
        if (dlg_) dlg_->DeleteThis();
        effect_->DeleteMe();
        GetCOREInterface()->SetTime(0);
    }
    std::string EditText(int id) const {
        char text[64] = "";
        // Works only while the dialog is open, since the edit is found through its first map.
        GetWindowTextA(GetDlgItem(autoDlg_->GetMap(0)->GetHWnd(), id), text, sizeof text);
        return text;
    }

    TestRenderEffects effects_;
    MapEffect* effect_ = nullptr;
    EffectParamDlg* dlg_ = nullptr;
    IAutoEParamDlg* autoDlg_ = nullptr;
};

TEST(EffectMapFixture, TheBlockTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

TEST_F(EffectMap, OnePageShowsEachBlockWithAnAutomaticRollout) {
    EXPECT_EQ(dlg_->ClassID(), kMapEffectClass);
    EXPECT_EQ(dlg_->GetThing(), effect_);
    ASSERT_EQ(autoDlg_->NumMaps(), 1);
    IParamMap2* map = autoDlg_->GetMap(0);
    IParamBlock2* shown = effect_->GetParamBlock(MapEffect::kShownRef);
    EXPECT_EQ(map->GetParamBlock(), shown);
    // The link between block and map is checked from both ends.
    EXPECT_EQ(shown->GetMap(), map);
    EXPECT_EQ(effect_->GetParamBlock(MapEffect::kHiddenRef)->GetMap(), nullptr);

    IRollupWindow* rollup = effects_.Rollup();
    ASSERT_EQ(rollup->GetNumPanels(), 1);
    EXPECT_EQ(rollup->GetPanelDlg(0), map->GetHWnd());
    EXPECT_EQ(EditText(IDC_FLOAT_EDIT), "12.5");
    // One page means one WM_INITDIALOG for the procedure.
    EXPECT_EQ(effectProc.inits, 1);

    // A change of the block shows on the page.
    shown->SetValue(sp_amount, 0, 40.0f);
    autoDlg_->InvalidateUI();
    EXPECT_EQ(EditText(IDC_FLOAT_EDIT), "40.0");
}

TEST_F(EffectMap, AnotherEffectOfTheClassTakesThePagesOver) {
    // Create returns a void pointer to a MapEffect, so the cast must name that same type.
    auto* other = static_cast<MapEffect*>(effectDesc.Create(FALSE));
    other->GetParamBlock(MapEffect::kShownRef)->SetValue(sp_amount, 0, 75.0f);
    dlg_->SetThing(other);
    EXPECT_EQ(dlg_->GetThing(), other);
    EXPECT_EQ(autoDlg_->GetMap(0)->GetParamBlock(), other->GetParamBlock(MapEffect::kShownRef));
    // The procedure is told of the new effect once. This is checked before the pages are pointed
    // back, which would tell it again.
    EXPECT_EQ(effectProc.things, std::vector<ReferenceTarget*>{other});
    EXPECT_EQ(EditText(IDC_FLOAT_EDIT), "75.0");
    // The existing page was reused: taking over another effect neither adds a page nor removes
    // one.
    EXPECT_EQ(effects_.Rollup()->GetNumPanels(), 1);
    // The pages return to the fixture's effect before the other one is deleted.
    dlg_->SetThing(effect_);
    other->DeleteMe();
}

// The pages follow the dialog's time, which the host sets, not the scene's directly.
TEST_F(EffectMap, PagesShowTheDialogsTime) {
    IParamMap2* map = autoDlg_->GetMap(0);
    dlg_->SetTime(160);
    EXPECT_EQ(map->GetTime(), 160);
    EXPECT_EQ(effectProc.updates, std::vector<TimeValue>{160});
    // The scene moves to 320 while the dialog is not told, so the map must still be at 160.
    GetCOREInterface()->SetTime(320);
    EXPECT_EQ(map->GetTime(), 160);
}

TEST_F(EffectMap, DeletingTheDialogRemovesItsPagesAndGivesBackTheProcedure) {
    // Fetched from the effect, which outlives the dialog, so the block can still be asked for its
    // map afterwards.
    IParamBlock2* shown = effect_->GetParamBlock(MapEffect::kShownRef);
    dlg_->DeleteThis();
    // Keeps TearDown from deleting the dialog a second time.
    dlg_ = nullptr;
    EXPECT_EQ(effects_.Rollup()->GetNumPanels(), 0);
    EXPECT_EQ(shown->GetMap(), nullptr);
    EXPECT_EQ(effectProc.deleted, 1);
    // The descriptor must forget a deleted dialog, or it would hand out a dead pointer.
    EXPECT_EQ(effectDesc.GetEParamDlg(), nullptr);
}

TEST(EffectMapWithout, NoDialogWithoutTheEffectsDialogOrAnEffect) {
    TestRenderEffects effects;
    MapEffect* effect = new MapEffect;
    // Either missing argument is enough to get no dialog: here the effects dialog, on the next
    // line the effect.
    EXPECT_EQ(effect->CreateParamDialog(nullptr), nullptr);
    EXPECT_EQ(effectDesc.CreateParamDialogs(effects.Params(), nullptr), nullptr);
    // A refused request leaves no dialog registered with the descriptor.
    EXPECT_EQ(effectDesc.GetEParamDlg(), nullptr);
    EXPECT_EQ(effects.Rollup()->GetNumPanels(), 0);
    effect->DeleteMe();
}

} // namespace
