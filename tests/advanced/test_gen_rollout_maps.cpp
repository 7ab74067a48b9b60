// The generators' rollouts and their maps: the map buttons' texts and the editor's texture-map
// messages, maps dragged onto the buttons from other windows, the include/exclude list, another
// generator in the same rollout and the refresh after a reset.
#include "gen_rollout_fixture.h"
#include "host/interface.h"
#include "host/testing/excldlg.h"
#include "host/testing/scene.h"
#include "tests/common/exclusion_script.h"

namespace {

// A host button of the test from which something is dragged: a hidden window of the editor, so
// that the drop finds its target under the editor even where another program's window lies over
// it on the screen.
class DragSource : public DADMgr {
public:
    // The button keeps a pointer to this object as its drag manager, so its window must not
    // outlive the object; the destructor destroys it.
    explicit DragSource(HWND editor) {
        button = CreateWindowExA(0, HOST_CUSTBUTTON_CLASS, "source", WS_CHILD, 0, 0, 100, 20, editor, nullptr,
                                 nullptr, nullptr);
        ICustButton* b = GetICustButton(button);
        b->SetDADMgr(this);
        ReleaseICustButton(b);
    }
    ~DragSource() { DestroyWindow(button); }
    // A copy would destroy the same window a second time, and the button would still call the
    // original object.
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    SClass_ID GetDragType(HWND, POINT) override { return held ? type : 0; }
    // Hands out what is held without checking it against the type asked for, which lets a test
    // offer a non-map under a map's type.
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return held; }

    HWND button = nullptr;
    ReferenceTarget* held = nullptr;
    SClass_ID type = TEXMAP_CLASS_ID;
};

// Something that is not a map.
class Payload : public ReferenceTarget {
public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
};

class GenMapTest : public GenRolloutTest {
protected:
    void SetUp() override {
        GenRolloutTest::SetUp();
        // Traced, glossy and absorbing: every map button is enabled.
        refl->pblock->SetValue(refl_gloss_on, 0, 1);
        refr->pblock->SetValue(refr_gloss_on, 0, 1);
        refr->pblock->SetValue(refr_absorption_on, 0, 1);
    }
    // The rollout of gen where the screen shows it.
    void OpenShown(MtlBase* gen) {
        // The rollout handle is new after each opening, so the page can be brought into view only
        // then. A drop looks for its target under a point of the screen, and a button scrolled out
        // of view would not be found there.
        Open(gen);
        ShowPage(rollout);
    }
};

// Clicks each map button and reads what the editor was told. The message names the owning material
// and that material's own sub-texmap number, for example 264 for the refraction focus map, which
// the generator itself numbers 0.
TEST_F(GenMapTest, TheMapButtonsAskTheEditorForTheMaterialsSubTexmaps) {
    struct Case {
        MtlBase* gen;
        int button;
        int subTex; // of the material with the default shaders
    };
    const Case cases[] = {{refl, IDC_REFL_FOCUS_MAP, 263},
                          {refr, IDC_REFR_FOCUS_MAP, 264},
                          {refr, IDC_REFR_ABSORPTION_MAP, 265}};
    for (const Case& c : cases) {
        Open(c.gen);
        EXPECT_EQ(TextOf(Item(c.button)), "(None)");
        ICustButton* b = GetICustButton(Item(c.button));
        EXPECT_EQ(b->GetDADMgr(), c.gen == refl ? static_cast<DADMgr*>(&reflectParamsDlgProc)
                                                : static_cast<DADMgr*>(&refractParamsDlgProc));
        ReleaseICustButton(b);
        // The editor's record grows through the loop, so the count taken before the click marks
        // where this button's messages begin.
        size_t before = Editor().TexmapButtons().size();
        ClickControl(Item(c.button));
        PumpMessages();
        auto got = ButtonsSince(before);
        ASSERT_EQ(got.size(), 1u) << c.button;
        EXPECT_EQ(got[0].subTex, c.subTex);
        EXPECT_EQ(got[0].owner, reinterpret_cast<LPARAM>(mtl));
    }
}

TEST_F(GenMapTest, WithoutAnOwnerOrAnEditorTheMapButtonsAskNothing) {
    RefractGen* loose = RefractGen::Create(); // in no material
    loose->pblock->SetValue(refr_gloss_on, 0, 1);
    loose->pblock->SetValue(refr_absorption_on, 0, 1);
    struct Case {
        const char* what;
        MtlBase* gen;
        int button;
        bool forgetEditor;
    };
    const Case cases[] = {
        {"no owner", loose, IDC_REFR_FOCUS_MAP, false},
        {"no owner, absorption", loose, IDC_REFR_ABSORPTION_MAP, false},
        {"no editor", refl, IDC_REFL_FOCUS_MAP, true},
    };
    for (const Case& c : cases) {
        Open(c.gen);
        // Cleared after the opening, so that the handle is missing at the moment of the click and
        // not while the rollout is built.
        if (c.forgetEditor) refl->hwMtlEdit = nullptr;
        size_t before = Editor().TexmapButtons().size();
        ClickControl(Item(c.button));
        PumpMessages();
        EXPECT_TRUE(ButtonsSince(before).empty()) << c.what;
    }
    // The rollout still showing the loose generator has to close before that generator is deleted.
    // Closing goes through a reference to the list's own entry, and null entries are passed over.
    for (IAutoMParamDlg*& d : dialogs)
        if (d && d->GetThing() == loose) Close(d);
    loose->DeleteMe();
}

// A full drag from the source to each button. The accepted map reaches the generator's sub-map,
// its switch goes to 1 and the button shows the map's name with its class in brackets.
TEST_F(GenMapTest, AMapDroppedFromAnotherWindowBecomesTheButtonsMap) {
    TestTexmap* wood = NamedMap("Wood");
    DragSource source(Editor().GetHWnd());
    source.held = wood;
    struct Case {
        MtlBase* gen;
        int button;
        int subMap;
        ParamID on;
        std::vector<int> others; // buttons that keep "(None)"
    };
    // The order matters: the absorption map comes before the focus map of the same generator,
    // because its case expects the focus button to still read "(None)".
    const Case cases[] = {
        {refl, IDC_REFL_FOCUS_MAP, 0, refl_focus_map_on, {}},
        {refr, IDC_REFR_ABSORPTION_MAP, 1, refr_absorption_map_on, {IDC_REFR_FOCUS_MAP}},
        {refr, IDC_REFR_FOCUS_MAP, 0, refr_focus_map_on, {}},
    };
    for (const Case& c : cases) {
        OpenShown(c.gen);
        DragButton(source.button, Item(c.button));
        EXPECT_EQ(c.gen->GetSubTexmap(c.subMap), wood) << c.button;
        EXPECT_EQ(c.gen->GetParamBlock(0)->GetInt(c.on), 1) << c.button;
        EXPECT_EQ(TextOf(Item(c.button)), "Wood (TestTexmap)");
        for (int other : c.others)
            EXPECT_EQ(TextOf(Item(other)), "(None)");
        Close(dialogs.back());
    }
    // The material's sub-texmaps that the buttons ask the editor for.
    for (int subTex : {263, 264, 265})
        EXPECT_EQ(mtl->GetSubTexmap(subTex), wood) << subTex;
}

// Refusal is checked by its effect, through real drags, and then by asking OkToDrop. One map may
// serve both buttons, so the last drag shares wood and does not move it.
TEST_F(GenMapTest, OnlyMapsFromAnotherWindowAreTaken) {
    Payload notAMap;
    TestTexmap* wood = NamedMap("Wood");
    refr->SetFocusMap(wood, 0);
    OpenShown(refr);
    HWND focus = Item(IDC_REFR_FOCUS_MAP), absorption = Item(IDC_REFR_ABSORPTION_MAP);
    DragSource source(Editor().GetHWnd());
    struct Case {
        const char* what;
        ReferenceTarget* held;
        SClass_ID type;
    };
    // In the second case the announced type is right and just the object is wrong, so a check of
    // the type alone would let it through.
    const Case refused[] = {
        {"not a map", &notAMap, MATERIAL_CLASS_ID},
        {"called a map but none", &notAMap, TEXMAP_CLASS_ID},
    };
    for (const Case& c : refused) {
        source.held = c.held;
        source.type = c.type;
        DragButton(source.button, absorption);
        EXPECT_EQ(refr->GetSubTexmap(1), nullptr) << c.what;
        EXPECT_EQ(refr->pblock->GetInt(refr_absorption_map_on), 0) << c.what;
    }
    POINT p = {2, 2};
    EXPECT_FALSE(refractParamsDlgProc.OkToDrop(wood, focus, focus, p, TEXMAP_CLASS_ID))
        << "onto its own window";
    // The focus map is already wood, so getting the same map again is no reason to refuse; the
    // window of origin decides.
    EXPECT_TRUE(refractParamsDlgProc.OkToDrop(wood, source.button, focus, p, TEXMAP_CLASS_ID));
    // A drag from the focus map's button back onto itself changes nothing.
    SendMouse(focus, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON);
    // Leaving the button to the left starts the drag; the next move returns to it, so the release
    // at 4, 4 is a drop on the window it came from.
    SendMouse(focus, WM_MOUSEMOVE, -40, 2, MK_LBUTTON);
    SendMouse(focus, WM_MOUSEMOVE, 4, 4, MK_LBUTTON);
    SendMouse(focus, WM_LBUTTONUP, 4, 4);
    EXPECT_EQ(refr->GetSubTexmap(0), wood);
    // Onto the absorption map's button it goes.
    DragButton(focus, absorption);
    EXPECT_EQ(refr->GetSubTexmap(1), wood);
    EXPECT_EQ(refr->GetSubTexmap(0), wood);
    EXPECT_EQ(TextOf(absorption), "Wood (TestTexmap)");
}

TEST_F(GenMapTest, EachButtonDragsItsOwnMap) {
    TestTexmap* wood = NamedMap("Wood");
    TestTexmap* smoke = NamedMap("Smoke");
    refr->SetFocusMap(wood, 0);
    refr->SetAbsorptionMap(smoke, 0);
    Open(refr);
    POINT p = {2, 2};
    EXPECT_EQ(refractParamsDlgProc.GetDragType(Item(IDC_REFR_FOCUS_MAP), p), TEXMAP_CLASS_ID);
    EXPECT_EQ(refractParamsDlgProc.GetInstance(Item(IDC_REFR_FOCUS_MAP), p, TEXMAP_CLASS_ID), wood);
    EXPECT_EQ(refractParamsDlgProc.GetInstance(Item(IDC_REFR_ABSORPTION_MAP), p, TEXMAP_CLASS_ID), smoke);
    // A control without a map, and on the next line the rollout itself, give null, so a drag begun
    // there has nothing to carry.
    EXPECT_EQ(refractParamsDlgProc.GetInstance(Item(IDC_REFR_LOCK), p, TEXMAP_CLASS_ID), nullptr);
    EXPECT_EQ(refractParamsDlgProc.GetInstance(rollout, p, TEXMAP_CLASS_ID), nullptr);
    EXPECT_EQ(refractParamsDlgProc.SlotOwner(), OWNER_MTL_TEX);
    EXPECT_FALSE(refractParamsDlgProc.IsNew(Item(IDC_REFR_FOCUS_MAP), p, TEXMAP_CLASS_ID));
    EXPECT_EQ(TextOf(Item(IDC_REFR_FOCUS_MAP)), "Wood (TestTexmap)");
    EXPECT_EQ(TextOf(Item(IDC_REFR_ABSORPTION_MAP)), "Smoke (TestTexmap)");
}

// Each generator has its own list, reached from its own button. A script answers the exclusion
// dialog and includes the node named Box, after which the list holds that one node.
TEST_F(GenMapTest, TheListButtonEditsTheGeneratorsList) {
    TestNodeScene scene;
    INode* box = scene.Add("Box");
    // A second node, left out by the script, so that a count of 1 shows that the choice was
    // selective.
    scene.Add("Sphere");
    struct Case {
        MtlBase* gen;
        int button;
        OsExcludeList* list;
    };
    const Case cases[] = {{refl, IDC_REFL_EXCLUDE, &refl->excludeList},
                          {refr, IDC_REFR_EXCLUDE, &refr->excludeList}};
    for (const Case& c : cases) {
        Open(c.gen);
        EXPECT_EQ(TextOf(Item(c.button)), "Exclude...");
        IncludeNodeScript script("Box");
        ExclusionDialogHook previous = SetExclusionDialogHook(&IncludeNodeScript::Run, &script);
        ClickControl(Item(c.button));
        // Taken back before the checks: a failed ASSERT leaves the function, and a hook still set
        // would point to a script that no longer exists.
        SetExclusionDialogHook(previous, nullptr);
        EXPECT_EQ(script.caption, "Exclude...") << c.button;
        ASSERT_EQ(c.list->GetListPtr()->Count(), 1) << c.button;
        EXPECT_EQ((*c.list->GetListPtr())[0], box);
        EXPECT_EQ(TextOf(Item(c.button)), "Include...") << "the button follows the list";
    }
}

// Points an open rollout at a generator of a second material. The states, the texts and the owner
// sent to the editor must come from the new one.
TEST_F(GenMapTest, AnotherGeneratorInTheRolloutShowsItsOwnSettings) {
    OstrelMtl* other = NewDefaultMtl();
    ReflectGen* envMapped = other->GetReflectGen();
    envMapped->pblock->SetValue(reflection_source, 0, 0);
    envMapped->SetFocusMap(NamedMap("Marble"), 0);
    envMapped->hwMtlEdit = Editor().GetHWnd(); // the editor had shown it before
    IAutoMParamDlg* d = Open(refl);
    EXPECT_TRUE(Enabled(IDC_REFL_GLOSS_GROUP));
    d->SetThing(envMapped);
    EXPECT_EQ(reflectParamsDlgProc.thing, envMapped);
    EXPECT_FALSE(Enabled(IDC_REFL_GLOSS_GROUP));
    EXPECT_FALSE(Enabled(IDC_REFL_EXCLUDE));
    EXPECT_EQ(TextOf(Item(IDC_REFL_FOCUS_MAP)), "Marble (TestTexmap)");
    size_t before = Editor().TexmapButtons().size();
    // The map button is disabled for this generator, since source 0 turns the gloss controls off,
    // so its command goes to the rollout directly in place of a mouse click.
    SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(IDC_REFL_FOCUS_MAP, BN_CLICKED),
                 LPARAM(Item(IDC_REFL_FOCUS_MAP)));
    PumpMessages();
    auto got = ButtonsSince(before);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].owner, reinterpret_cast<LPARAM>(other)) << "the other material's map";
    Close(d);
    other->DeleteMe();
}

// Sets source 0 without refreshing the rollout. A refresh that slipped through one of the calls
// would then show, because the gloss group would turn disabled.
TEST_F(GenMapTest, WithoutAMapOrABlockTheProceduresDoNothing) {
    IAutoMParamDlg* d = Open(refl);
    refl->pblock->SetValue(reflection_source, 0, 0);
    // Nothing to refresh: no object, an object without rollout, no map, a map without a block.
    ReflectGen* closed = ReflectGen::Create();
    reflectParamsDlgProc.SetThing(nullptr);
    reflectParamsDlgProc.SetThing(closed);
    EXPECT_EQ(reflectParamsDlgProc.thing, refl);
    reflectParamsDlgProc.UpdateRollout(nullptr, 0, FALSE);
    IParamMap2* map = d->GetMap(0);
    map->SetParamBlock(nullptr);
    EXPECT_EQ(reflectParamsDlgProc.DlgProc(0, map, rollout, WM_COMMAND,
                                           MAKEWPARAM(IDC_REFL_SOURCE, CBN_SELCHANGE), 0),
              FALSE);
    reflectParamsDlgProc.UpdateRollout(map, 0, FALSE);
    EXPECT_TRUE(Enabled(IDC_REFL_GLOSS_GROUP)) << "still as it was opened";
    // With the block back the same kind of refresh works, which shows that source 0 was waiting
    // all along and that the calls above were skipped.
    map->SetParamBlock(refl->pblock);
    reflectParamsDlgProc.SetThing(refl);
    EXPECT_FALSE(Enabled(IDC_REFL_GLOSS_GROUP));
    closed->DeleteMe();
}

// Reset must reach the open controls as well as the block. Source 0 and type 2 are both away from
// their defaults of 1, so the checks after the reset depend on the refresh.
TEST_F(GenMapTest, AResetShowsTheDefaultsInTheOpenRollout) {
    refr->pblock->SetValue(refraction_source, 0, 0);
    refr->pblock->SetValue(refr_absorption_type, 0, 2);
    IAutoMParamDlg* d = Open(refr);
    EXPECT_FALSE(Enabled(IDC_REFR_GLOSS_GROUP));
    EXPECT_TRUE(Shown(IDC_REFR_CURVE));
    refr->Reset();
    EXPECT_TRUE(Enabled(IDC_REFR_GLOSS_GROUP));
    EXPECT_FALSE(Shown(IDC_REFR_CURVE)) << "the default type is exponential";
    EXPECT_EQ(SendMessageA(Item(IDC_REFR_SOURCE), CB_GETCURSEL, 0, 0), 1);
    Close(d);
    // With the rollout gone a reset touches no window.
    EXPECT_EQ(refractParamsDlgProc.hRollout, nullptr);
    refr->Reset();
    EXPECT_EQ(refractParamsDlgProc.hRollout, nullptr);
}

} // namespace
