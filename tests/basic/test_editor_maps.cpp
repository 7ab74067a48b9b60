// The editor's map buttons: the editor's texture-map message of each, the slot the dialog finds
// for a window, maps dragged from button to button, and the include/exclude list buttons.
#include "editor_fixture.h"
#include "host/testing/excldlg.h"
#include "host/testing/scene.h"
#include "tests/common/exclusion_script.h"
#include "tests/common/rollout_actions.h"

namespace {

// A control of a rollout with the slot that both its click and the dialog's search must answer.
// Two controls may share a slot: Ambient has a button in the Basic Parameters and one in the Maps
// rollout.
struct Button {
    RayRollout rollout;
    int control;
    int slot;
};

// Every map button of the five rollouts with its slot.
const Button kButtons[] = {
    {kRollBasic, IDC_BP_AMBIENT_MAP, slot_ambient},
    {kRollBasic, IDC_BP_DIFFUSE_MAP, slot_diffuse},
    {kRollBasic, IDC_BP_SPECULAR_MAP, slot_spec_color},
    {kRollBasic, IDC_BP_TRANSPARENCY_MAP, slot_transparency},
    {kRollBasic, IDC_BP_GLOSS_MAP, slot_glossiness},
    {kRollBasic, IDC_BP_LEVEL_MAP, slot_spec_level},
    {kRollBasic, IDC_BP_LUMINOSITY_MAP, slot_luminosity},
    {kRollBasic, IDC_BP_REFLECT_MAP, slot_reflect},
    {kRollBasic, IDC_BP_IOR_MAP, slot_ior},
    {kRollBasic, IDC_BP_ENV_MAP, slot_environment},
    {kRollBasic, IDC_BP_BUMP_MAP, slot_bump},
    {kRollExtended, IDC_EP_TRANSLUCENCY_MAP, slot_translucency},
    {kRollExtended, IDC_EP_EXTRA_MAP, slot_extra_lighting},
    {kRollExtended, IDC_EP_FLUOR_MAP, slot_fluorescence},
    {kRollExtended, IDC_EP_DENSITY_MAP, slot_color_density},
    {kRollExtended, IDC_EP_FOG_MAP, slot_fog_color},
    {kRollExtended, IDC_EP_TRANS_ENV_MAP, slot_trans_env},
    {kRollMaps, IDC_MP_AMBIENT_MAP, slot_ambient},
    {kRollMaps, IDC_MP_DIFFUSE_MAP, slot_diffuse},
    {kRollMaps, IDC_MP_SPEC_COLOR_MAP, slot_spec_color},
    {kRollMaps, IDC_MP_GLOSSINESS_MAP, slot_glossiness},
    {kRollMaps, IDC_MP_SPEC_LEVEL_MAP, slot_spec_level},
    {kRollMaps, IDC_MP_LUMINOSITY_MAP, slot_luminosity},
    {kRollMaps, IDC_MP_TRANSPARENCY_MAP, slot_transparency},
    {kRollMaps, IDC_MP_BUMP_MAP, slot_bump},
    {kRollMaps, IDC_MP_ENVIRONMENT_MAP, slot_environment},
    {kRollMaps, IDC_MP_TRANS_ENV_MAP, slot_trans_env},
    {kRollMaps, IDC_MP_IOR_MAP, slot_ior},
    {kRollMaps, IDC_MP_REFLECT_MAP, slot_reflect},
    {kRollMaps, IDC_MP_TRANSLUCENCY_MAP, slot_translucency},
    {kRollMaps, IDC_MP_EXTRA_LIGHTING_MAP, slot_extra_lighting},
    {kRollMaps, IDC_MP_FLUORESCENCE_MAP, slot_fluorescence},
    {kRollMaps, IDC_MP_COLOR_DENSITY_MAP, slot_color_density},
    {kRollMaps, IDC_MP_FOG_COLOR_MAP, slot_fog_color},
    {kRollMaps, IDC_MP_DISPLACEMENT_MAP, slot_displacement},
    {kRollMaps, IDC_MP_DIFFUSION_MAP, slot_diffusion},
};

// The editor's texture-map messages that arrived since count of them.
std::vector<TestMtlEditor::TexmapButton> ButtonsSince(size_t count) {
    // The tail is returned as a copy, so later messages do not disturb it. The count must come
    // from an earlier size of the same list, or the range would start past its end.
    const auto& all = EditorTest::Editor().TexmapButtons();
    return {all.begin() + ptrdiff_t(count), all.end()};
}

TEST_F(EditorTest, EveryMapButtonAsksTheEditorForItsSlot) {
    mtl->SetEnvLock(0); // the locked Trans. Env. buttons take no clicks
    // The Advanced Transparency buttons are disabled: enable them for the click.
    OpenAll();
    // The windows are enabled directly, without a change to the material that could alter what the
    // other buttons do.
    for (int id : {IDC_EP_DENSITY_MAP, IDC_EP_FOG_MAP})
        EnableWindow(Item(kRollExtended, id), TRUE);
    for (const Button& b : kButtons) {
        // Taken anew for each button, so the check sees only the message of this click.
        size_t before = Editor().TexmapButtons().size();
        Click(b.rollout, b.control);
        PumpMessages(); // the message is posted
        auto got = ButtonsSince(before);
        // A fatal check, as the next lines read the first element.
        ASSERT_EQ(got.size(), 1u) << "control " << b.control;
        EXPECT_EQ(got[0].subTex, b.slot) << "control " << b.control;
        // The owner is the material's address carried in a message parameter.
        EXPECT_EQ(got[0].owner, reinterpret_cast<LPARAM>(mtl));
    }
    // The small buttons take a right click as a click.
    size_t before = Editor().TexmapButtons().size();
    HWND small = Item(kRollBasic, IDC_BP_GLOSS_MAP);
    // The press and the release both fall inside the button; the message is looked for only after
    // both.
    SendMouse(small, WM_RBUTTONDOWN, 2, 2);
    SendMouse(small, WM_RBUTTONUP, 2, 2);
    PumpMessages();
    auto got = ButtonsSince(before);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].subTex, slot_glossiness);
}

TEST_F(EditorTest, TheDialogFindsTheSlotOfEachMapButtonAndOfNoOtherWindow) {
    OpenAll();
    for (const Button& b : kButtons)
        EXPECT_EQ(dlg->FindSubTexFromHWND(Item(b.rollout, b.control)), b.slot) << "control " << b.control;
    // Windows that must not be taken for a map button: none at all, the page itself, a spinner, a
    // swatch, the padlock, a list button and a check box. Each must answer -1, since 0 or more
    // would name a slot.
    const HWND others[] = {nullptr,
                           Window(kRollBasic),
                           Item(kRollBasic, IDC_BP_GLOSS_SPIN),
                           Item(kRollBasic, IDC_BP_AMBIENT_SWATCH),
                           Item(kRollBasic, IDC_BP_ENV_LOCK),
                           Item(kRollRaytrace, IDC_REFLECT_LIST),
                           Item(kRollMaps, IDC_MP_DIFFUSE_ON)};
    for (HWND w : others) {
        EXPECT_EQ(dlg->FindSubTexFromHWND(w), -1);
        EXPECT_EQ(dlg->FindSubMtlFromHWND(w), -1);
    }
    // Any arguments will do: the dialog answers 0 to a call it has no use for.
    EXPECT_EQ(dlg->Execute(1, 2, 3, 4), 0);
    // Every map button carries the dialog's drag-and-drop manager.
    for (const Button& b : kButtons) {
        ICustButton* button = GetICustButton(Item(b.rollout, b.control));
        // The address of the dialog's own member is compared, so all the buttons must share one
        // manager and none may carry a copy.
        EXPECT_EQ(button->GetDADMgr(), &dlg->dadMgr) << "control " << b.control;
        ReleaseICustButton(button);
    }
}

class MapDragTest : public EditorTest {
public:
    // Scrolls the editor so that the rollout's page is at the top, where the screen shows it.
    void ShowRollout(RayRollout r) {
        // Both rectangles are in screen coordinates, so their difference does not depend on where
        // the editor stands. The page is measured by the parent of the dialog window, which is the
        // panel that also carries the title.
        RECT page, panel;
        GetWindowRect(GetParent(Window(r)), &page);
        GetWindowRect(Rollup()->GetHWnd(), &panel);
        // The new position is the old one plus the distance of the page below the panel's top.
        // Scrolled to 100, with the page at 450 and the panel at 200, it becomes 350.
        Rollup()->SetScrollPos(Rollup()->GetScrollPos() + page.top - panel.top);
        // The windows must have moved and been drawn before a drag takes its screen positions from
        // them.
        UpdateWindow(Editor().GetHWnd());
        PumpMessages();
    }
};

TEST_F(MapDragTest, AMapDraggedOntoAnotherButtonFillsThatSlot) {
    TestTexmap* wood = NamedMap("Wood");
    // Set before the dialog opens, so the Diffuse buttons have a map to drag from the start.
    mtl->SetSubTexmap(slot_diffuse, wood);
    OpenAll();
    struct Case {
        RayRollout rollout;
        int from, to;
        int slot; // that takes the map; -1: none
    };
    // The cases run one after another on the same material and build on each other: after the
    // first, the Ambient slot holds the map as well and must keep it through the rest.
    const Case cases[] = {
        {kRollBasic, IDC_BP_DIFFUSE_MAP, IDC_BP_AMBIENT_MAP, slot_ambient},
        {kRollBasic, IDC_BP_DIFFUSE_MAP, IDC_BP_BUMP_MAP, slot_bump},
        {kRollBasic, IDC_BP_DIFFUSE_MAP, IDC_BP_DIFFUSE_MAP, -1}, // onto itself
        {kRollBasic, IDC_BP_GLOSS_MAP, IDC_BP_LEVEL_MAP, -1},     // nothing to drag
        {kRollMaps, IDC_MP_DIFFUSE_MAP, IDC_MP_DISPLACEMENT_MAP, slot_displacement},
    };
    for (const Case& c : cases) {
        ShowRollout(c.rollout);
        // The slots as they are before this drag, because earlier drags have already filled some
        // of them.
        Texmap* before[kNumMapSlots];
        for (int i = 0; i < kNumMapSlots; ++i)
            before[i] = mtl->GetSubTexmap(i);
        DragButton(Item(c.rollout, c.from), Item(c.rollout, c.to));
        // Every slot is compared, so a drop that also changed another slot would fail. With slot
        // -1 no index matches and all must be as before.
        for (int i = 0; i < kNumMapSlots; ++i)
            EXPECT_EQ(mtl->GetSubTexmap(i), i == c.slot ? wood : before[i]) << "slot " << i << ", to " << c.to;
        if (c.slot >= 0) {
            // The large buttons show the map's name. The small ones in the Basic Parameters have
            // room only for the letter M.
            bool named = c.rollout == kRollMaps || c.to == IDC_BP_BUMP_MAP; // a large button
            EXPECT_EQ(State(c.rollout, c.to), named ? "Wood (TestTexmap)" : "M");
        }
    }
    EXPECT_EQ(mtl->GetSubTexmap(slot_diffuse), wood) << "a drag leaves the source";
}

TEST_F(EditorTest, TheListButtonsEditTheMaterialsLists) {
    TestNodeScene scene;
    INode* box = scene.Add("Box");
    // A second node that is not chosen: a dialog that took every node would leave two in the list,
    // not one.
    scene.Add("Sphere");
    // Switched on before the dialog opens, so that it comes up with refractions enabled.
    mtl->SetRaytraceRefractions(1, 0);
    Open();
    struct Case {
        int button;
        OsExcludeList* list;
        const char* text; // the button after the dialog chose include
    };
    const Case cases[] = {{IDC_REFLECT_LIST, &mtl->reflectList, "Reflection Include..."},
                          {IDC_REFRACT_LIST, &mtl->refractList, "Refraction Include..."}};
    for (const Case& c : cases) {
        // A new script for each case, so the caption of the first dialog cannot stand for the
        // second.
        IncludeNodeScript script("Box");
        // The hook must be in place before the click, which opens the dialog. It holds the address
        // of the local script, so the previous hook goes back before the script leaves its scope.
        ExclusionDialogHook previous = SetExclusionDialogHook(&IncludeNodeScript::Run, &script);
        Click(kRollRaytrace, c.button);
        SetExclusionDialogHook(previous, nullptr);
        EXPECT_FALSE(script.caption.empty()) << "the dialog opened for " << c.button;
        // A fatal check, because the first node is read next.
        ASSERT_EQ(c.list->GetListPtr()->Count(), 1) << c.button;
        EXPECT_EQ((*c.list->GetListPtr())[0], box);
        // The caption turns from Exclude to Include, which shows that the button was refreshed
        // after the dialog closed.
        EXPECT_EQ(State(kRollRaytrace, c.button), c.text);
        EXPECT_TRUE(Enabled(kRollRaytrace, c.button == IDC_REFLECT_LIST ? IDC_REFLECT_LIST_ON : IDC_REFRACT_LIST_ON))
            << "the indicator of a list with nodes";
    }
}

} // namespace
