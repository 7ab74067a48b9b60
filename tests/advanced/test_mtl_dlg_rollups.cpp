// The material's editor dialog as a whole: the rollups in their order and open states, the kept
// scroll position, the rollup callback, the engine's About rollup, re-binding, reloading, time
// changes and the dialog's end.
#include <algorithm>
#include "host/testing/animate.h"
#include "materials/advanced/texmap_mgr_dlg.h"
#include "mtl_dlg_fixture.h"

namespace {

const char* const kManager = "Texmap Manager";
const char* const kReflect = "Advanced Reflection Params";
const char* const kRefract = "Advanced Refraction Params";

// The whole title list is compared for three base shaders, so a missing page, an extra one and a
// wrong order fail alike. Bare has neither generator page, Mirror adds the reflection page, and
// Glassy adds reflection and then refraction, right behind the shader's own page.
TEST_F(MtlDlgTest, RollupsFollowTheBaseShadersGeneratorBits) {
    EXPECT_TRUE(NoDescriptorErrors());
    using Titles_ = std::vector<std::string>;
    struct Case {
        PickShaderDesc* base;
        Titles_ titles;
    };
    const Case cases[] = {
        {&bareDesc,
         {"Base Shader", "Bare", "Highlight Shader", "Glint", "Basic Surface Properties", kManager, "About"}},
        {&mirrorDesc,
         {"Base Shader", "Mirror", kReflect, "Highlight Shader", "Glint", "Basic Surface Properties",
          kManager, "About"}},
        {&glassyDesc,
         {"Base Shader", "Glassy", kReflect, kRefract, "Highlight Shader", "Glint",
          "Basic Surface Properties", kManager, "About"}},
    };
    // The highlight shader stays the same through the loop, so a difference between the title
    // lists can come only from the base shader.
    UseShader(kHighlightShader, &glintDesc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base->name);
        UseShader(kBaseShader, c.base);
        Open();
        EXPECT_EQ(Titles(), c.titles);
        // The dialog's own pages carry its pointer in their user data. The dialog procedures
        // depend on it: with zero there they answer FALSE.
        for (HWND page : {dlg->hBaseRollup, dlg->hHighlightRollup, dlg->hSurfaceRollup})
            EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(dlg));
        // The requirement bits that decide the titles must also decide whether the generator
        // dialogs exist. The mask is compared with zero because both sides have to be bool.
        EXPECT_EQ(dlg->reflectGenDlg != nullptr, (c.base->requirements & OSHADER_REQ_REFLECT_GEN) != 0);
        EXPECT_EQ(dlg->refractGenDlg != nullptr, (c.base->requirements & OSHADER_REQ_REFRACT_GEN) != 0);
        Close();
        EXPECT_TRUE(Titles().empty()) << "the dialog takes all its pages down, the About rollup too";
    }
}

TEST_F(MtlDlgTest, ANewMaterialOpensBaseAndHighlightClosedSurfaceOpenAtTheTop) {
    Open();
    EXPECT_EQ(mtl->paramDlg, dlg);
    EXPECT_EQ(dlg->GetThing(), mtl);
    EXPECT_EQ(dlg->ClassID(), OSTRELMTL_CLASS_ID);
    EXPECT_EQ(dlg->GetEditorWindow(), Editor().GetHWnd());
    EXPECT_FALSE(IsOpen(dlg->hBaseRollup));
    EXPECT_FALSE(IsOpen(dlg->hHighlightRollup));
    EXPECT_TRUE(IsOpen(dlg->hSurfaceRollup));
    EXPECT_EQ(Editor().Params()->GetRollupScrollPos(), 0);
    // A rollup page stands for no sub-material, and -1 is the answer for that, since 0 would be a
    // valid index.
    EXPECT_EQ(dlg->FindSubMtlFromHWND(dlg->hSurfaceRollup), -1);
    EXPECT_EQ(dlg->Execute(1, 2, 3, 4), 0);
}

// Base goes from closed to open, surface from open to closed, and highlight is left alone, so a
// stored change and a stored default are both seen coming back.
TEST_F(MtlDlgTest, ClosingKeepsTheOpenStatesAndTheScrollPositionForTheNextDialog) {
    Open();
    // SetPanelOpen takes a position, and positions shift when a shader brings generator pages, so
    // the index is looked up from the page's window.
    Rollup()->SetPanelOpen(Rollup()->GetPanelIndex(dlg->hBaseRollup), TRUE);
    Rollup()->SetPanelOpen(Rollup()->GetPanelIndex(dlg->hSurfaceRollup), FALSE);
    // The embedded rollups keep the panel taller than the editor.
    Editor().Params()->SetRollupScrollPos(60);
    const int scrolled = Editor().Params()->GetRollupScrollPos();
    ASSERT_EQ(scrolled, 60);
    Close();
    EXPECT_EQ(mtl->paramDlg, nullptr);
    EXPECT_EQ(mtl->scrollPos, scrolled);
    // The stored flag says closed, the reverse of IsOpen: 0 is the opened base page, 1 the other
    // two.
    EXPECT_EQ(mtl->rollupClosed[kRollBaseShader], 0);
    EXPECT_EQ(mtl->rollupClosed[kRollHighlightShader], 1);
    EXPECT_EQ(mtl->rollupClosed[kRollSurfaceProps], 1);

    // The editor is put back to the top first, so the 60 found after reopening can only have come
    // from the material's scrollPos.
    Editor().Params()->SetRollupScrollPos(0);
    Open();
    EXPECT_TRUE(IsOpen(dlg->hBaseRollup));
    EXPECT_FALSE(IsOpen(dlg->hHighlightRollup));
    EXPECT_FALSE(IsOpen(dlg->hSurfaceRollup));
    EXPECT_EQ(Editor().Params()->GetRollupScrollPos(), scrolled);
}

TEST_F(MtlDlgTest, APickKeepsTheClosedStatesButNotTheScrollPosition) {
    Open();
    Rollup()->SetPanelOpen(Rollup()->GetPanelIndex(dlg->hHighlightRollup), TRUE);
    Rollup()->SetPanelOpen(Rollup()->GetPanelIndex(dlg->hBaseRollup), FALSE);
    // Opening the other pages makes the panel tall enough to scroll, while the base page stays
    // closed because its state is what the pick must keep.
    for (int i = 0; i < Rollup()->GetNumPanels(); ++i)
        if (Rollup()->GetPanelDlg(i) != dlg->hBaseRollup) Rollup()->SetPanelOpen(i, TRUE);
    Editor().Params()->SetRollupScrollPos(50);
    const int scrolled = Editor().Params()->GetRollupScrollPos();
    ASSERT_GT(scrolled, 0);
    mtl->scrollPos = 7; // what a dialog would set back; a pick must not

    Pick(Highlight(IDC_OMTL_HIGHLIGHT_SHADER), "Glint");
    // If the shader had not really changed, the open states below would hold simply because no
    // page was rebuilt.
    ASSERT_EQ(mtl->highlightShader->ClassID(), glintDesc.ClassID());
    EXPECT_FALSE(IsOpen(dlg->hBaseRollup)) << "the Base Shader rollup stays closed";
    EXPECT_TRUE(IsOpen(dlg->hHighlightRollup));
    EXPECT_EQ(mtl->scrollPos, scrolled) << "stored at the removal";
    EXPECT_NE(Editor().Params()->GetRollupScrollPos(), 7) << "and not set back";
}

// One dialog moves from one material to another: it must store the old material's page states,
// drop its link to it, and rebuild the pages from the new one's rollupClosed and scrollPos.
TEST_F(MtlDlgTest, SetThingShowsTheOtherMaterialAtItsScrollPosition) {
    OstrelMtl* other = NewMtl();
    other->rollupClosed[kRollBaseShader] = 0;
    other->scrollPos = 30;
    Open();
    Editor().Params()->SetRollupScrollPos(0);
    // A new material has its base page closed, so opening the pages here gives mtl a state that
    // differs from its default. The 0 expected in its rollupClosed afterwards then proves that
    // SetThing stored it.
    for (int i = 0; i < Rollup()->GetNumPanels(); ++i)
        Rollup()->SetPanelOpen(i, TRUE);
    GetCOREInterface()->SetTime(160);
    dlg->SetThing(other);
    // Messages still queued from the rebuild are handled before the pages and the scroll position
    // are read.
    PumpMessages();
    EXPECT_EQ(dlg->GetThing(), other);
    EXPECT_EQ(other->paramDlg, dlg);
    EXPECT_EQ(mtl->paramDlg, nullptr);
    EXPECT_EQ(mtl->rollupClosed[kRollBaseShader], 0) << "the old material kept what the editor showed";
    EXPECT_TRUE(IsOpen(dlg->hBaseRollup));
    EXPECT_EQ(dlg->curTime, 160);
    EXPECT_EQ(Editor().Params()->GetRollupScrollPos(), 30);
    const std::vector<std::string> titles = Titles();
    EXPECT_EQ(titles.back(), "About");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), std::string("Base Shader")), 1)
        << "rebuilt, not added";

    dlg->SetThing(nullptr); // nothing of this class: nothing changes
    EXPECT_EQ(dlg->GetThing(), other);
    // Deleting a material ends the dialog that shows it and would leave dlg dangling, so the
    // dialog is closed before other is deleted.
    Close();
    other->DeleteMe();
}

// Drags the title of one page onto the middle of another.
void DropTitleOn(HWND page, HWND onto) {
    // The page is a child of its panel, and it is the panel that has the title and takes the mouse
    // messages.
    HWND from = GetParent(page);
    RECT target;
    GetWindowRect(GetParent(onto), &target);
    // The target is worked out in screen coordinates and then converted, because mouse messages
    // carry coordinates relative to the window that gets them. If the target panel spans 300 to
    // 500 on screen and the dragged panel starts at 100, the middle is 400 and p.y becomes 300.
    POINT p = {target.left + 20, (target.top + target.bottom) / 2};
    ScreenToClient(from, &p);
    SendMouse(from, WM_LBUTTONDOWN, 20, 5, MK_LBUTTON);
    SendMouse(from, WM_MOUSEMOVE, p.x, p.y, MK_LBUTTON);
    SendMouse(from, WM_LBUTTONUP, p.x, p.y);
}

// The same drag is done twice, with and without the callback. The second half guards the first: if
// the simulated drag could not move a page at all, an unchanged order would prove nothing.
TEST_F(MtlDlgTest, ARollupDroppedOnAnotherLeavesTheOrder) {
    Open();
    for (int i = 0; i < Rollup()->GetNumPanels(); ++i)
        Rollup()->SetPanelOpen(i, FALSE);
    const std::vector<std::string> before = Titles();
    DropTitleOn(dlg->hBaseRollup, dlg->hSurfaceRollup);
    EXPECT_EQ(Titles(), before);

    // The registered callback is what keeps it: without it the same drop moves the page.
    Rollup()->UnRegisterRollupCallback(&OMtlRollupCallback::Instance());
    DropTitleOn(dlg->hBaseRollup, dlg->hSurfaceRollup);
    EXPECT_NE(Titles(), before);
    // The base page starts at the front and is dragged downwards, so a real move must put another
    // page first.
    EXPECT_NE(Titles().front(), "Base Shader");
}

TEST_F(MtlDlgTest, TheAboutRollupShowsTheMaterialsDescriptorAndGoesWithTheDialog) {
    Open();
    // The window handle is kept because it is still needed after the dialog has gone, to ask
    // whether the page went too.
    HWND about = ostrel_testing::MeditAboutPage();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(Rollup()->GetPanelIndex(about), Rollup()->GetNumPanels() - 1);
    std::string shown;
    // The texts of the child windows are joined, so the test does not depend on which control
    // shows which line.
    for (HWND w = GetWindow(about, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        shown += TextOf(w);
    EXPECT_NE(shown.find("Ostrel Advanced"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Ostrel t/q advanced material and its built-in shaders"), std::string::npos)
        << shown;
    std::vector<std::string> record = ostrel_testing::EngineRecord();
    ASSERT_FALSE(record.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test and leaves
    // whatever follows the name open.
    EXPECT_EQ(record.back().rfind("AddMeditAbout(Ostrel Advanced ", 0), 0u) << record.back();

    dlg->DeleteThis();
    // DeleteThis ends the dialog object, so the fixture's pointer is cleared before it can be used
    // again.
    dlg = nullptr;
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(ostrel_testing::EngineRecord().back(), "RemoveMeditAbout()");
    EXPECT_EQ(Rollup()->GetNumPanels(), 0);
}

// Two leftover About pages must already count as one, and opening the dialog must replace that
// one. If it were kept, it would stand in front of the Base Shader page instead of at the end.
TEST_F(MtlDlgTest, AnEditorHasOneAboutRollupWhateverItsMaterialsLeaveBehind) {
    // A material that adds the About rollup and never removes it, twice.
    for (int i = 0; i < 2; ++i)
        AddMeditAbout(Editor().Params(), GetOstrelMtlDesc());
    EXPECT_EQ(Titles(), std::vector<std::string>{"About"});
    Open();
    const std::vector<std::string> titles = Titles();
    EXPECT_EQ(titles.front(), "Base Shader") << "the old one went";
    EXPECT_EQ(std::count(titles.begin(), titles.end(), std::string("About")), 1);
    EXPECT_EQ(titles.back(), "About");
}

TEST_F(MtlDlgTest, DeletingTheMaterialClosesItsDialog) {
    UseShader(kBaseShader, &glassyDesc);
    Open();
    // The handle is copied first, since dlg can no longer be read once the material is deleted.
    HWND base = dlg->hBaseRollup;
    mtl->DeleteMe();
    // The one DeleteMe call ends the material and its dialog, so both pointers are invalid from
    // here on.
    mtl = nullptr;
    dlg = nullptr;
    PumpMessages();
    EXPECT_FALSE(IsWindow(base));
    EXPECT_EQ(Rollup()->GetNumPanels(), 0);
}

TEST_F(MtlDlgTest, ReloadDialogRefreshesTheOwnRollupsOnly) {
    Open();
    mtl->pblock->SetValue(omtl_faceted_on, 0, 1);
    mtl->pblock->SetValue(omtl_Cs_map_amt, 0, 0.4f);
    mtl->SetCompAmt(0.6f, 0);
    mtl->SetCompType(0, 0);
    // Clearing the record after the values are set leaves in it only what ReloadDialog itself
    // causes.
    PickRecord().clear();
    dlg->ReloadDialog();
    EXPECT_EQ(ControlState(Base(IDC_OMTL_FACETED)), "checked");
    // The edits show hundredths: the 0.4 stored above reads 40, and the composite amount of 0.6
    // reads 60.
    EXPECT_EQ(TextOf(Surface(IDC_OMTL_CS_AMT_EDIT)), "40");
    EXPECT_EQ(TextOf(Highlight(IDC_OMTL_COMP_AMT_EDIT)), "60");
    EXPECT_EQ(Selection(Highlight(IDC_OMTL_COMP_TYPE)), 0);
    EXPECT_TRUE(PickRecord().empty()) << "the shaders' swatches are not touched";
}

// The time goes to the manager and to both generator dialogs. The shaders' dialogs are not told,
// so the record may hold only the swatch updates that follow from the changed colours.
TEST_F(MtlDlgTest, SetTimeTellsTheManagerAndTheGeneratorsNotTheShaders) {
    UseShader(kBaseShader, &glassyDesc);
    UseShader(kHighlightShader, &glintDesc);
    // Keys at 0 and 100 on Cs and the Cs amount, so that the controls change with the time.
    AnimateOn();
    mtl->pblock->SetValue(omtl_Cs_map_amt, 0, 0.2f);
    mtl->pblock->SetValue(omtl_Cs_map_amt, 100, 0.8f);
    mtl->pblock->SetValue(omtl_Cs_color, 0, Color(0.0f, 0.0f, 1.0f));
    mtl->pblock->SetValue(omtl_Cs_color, 100, Color(1.0f, 0.0f, 0.0f));
    AnimateOff();
    Open();
    PickRecord().clear();
    dlg->SetTime(dlg->curTime);
    EXPECT_TRUE(PickRecord().empty()) << "the same time does nothing";

    dlg->SetTime(100);
    EXPECT_EQ(dlg->curTime, 100);
    EXPECT_EQ(static_cast<TexmapMgrDlg*>(dlg->texmapMgrDlg)->curTime, 100);
    for (ParamDlg* gen : {dlg->reflectGenDlg, dlg->refractGenDlg}) {
        // The generators are held as plain ParamDlg pointers. The time can be read only through
        // the map of the other interface, so the cast is checked before use.
        auto* autoDlg = dynamic_cast<IAutoMParamDlg*>(gen);
        ASSERT_NE(autoDlg, nullptr);
        EXPECT_EQ(autoDlg->GetMap(0)->GetTime(), 100);
    }
    EXPECT_EQ(PickRecord(), (std::vector<std::string>{"Cs Glassy", "Os Glassy"}))
        << "no dialog of a shader hears of the time; the base shader's swatches follow";
    // At time 100 the controls must show the second key: 0.8 reads 80 and the swatch is red.
    // Values from time 0 would be 20 and blue. The brackets appear because a key lies exactly on
    // this time.
    EXPECT_EQ(TextOf(Surface(IDC_OMTL_CS_AMT_EDIT)), "80");
    EXPECT_TRUE(SpinnerKeyBrackets(Surface(IDC_OMTL_CS_AMT_SPIN)));
    EXPECT_EQ(SwatchColor(Surface(IDC_OMTL_CS_SWATCH)), RGB(255, 0, 0));
    EXPECT_TRUE(SwatchKeyBrackets(Surface(IDC_OMTL_CS_SWATCH)));
}

} // namespace
