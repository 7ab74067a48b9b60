// The shader drop-downs of the material's editor: what they list, what a pick does to the
// material and the rollups, and the picks that must change nothing.
#include "host/testing/refholder.h"
#include "host/testing/texmap.h"
#include "materials/advanced/texmap_mgr.h"
#include "mtl_dlg_fixture.h"

namespace {

// Byte order puts "Bare" before "Base A", since r comes before s. "Unmakeable" is listed although
// no instance of it can be made: filling the list creates nothing. Another test picks "Mirror" by
// its index here.
const std::vector<std::string> kBaseNames = {"Bare",   "Base A",         "Base B",    "Glassy",
                                             "Mirror", "Ostrel Default", "Unmakeable"};

TEST_F(MtlDlgTest, TheListsHoldThePublicClassesOfTheirCategoryInByteOrder) {
    Open();
    // "Plastic", "Secret" and "Hidden Glint" are private.
    EXPECT_EQ(Entries(Base(IDC_OMTL_BASE_SHADER)), kBaseNames);
    EXPECT_EQ(Entries(Highlight(IDC_OMTL_HIGHLIGHT_SHADER)),
              (std::vector<std::string>{"(None)", "Glint", "Phong Highlight"}));
    // The composition types keep an order of their own and are not sorted, so the index 2 expected
    // below means "Normal".
    EXPECT_EQ(Entries(Highlight(IDC_OMTL_COMP_TYPE)),
              (std::vector<std::string>{"Additive", "Subtractive", "Normal"}));
    EXPECT_EQ(Entry(Base(IDC_OMTL_BASE_SHADER), Selection(Base(IDC_OMTL_BASE_SHADER))), "Ostrel Default");
    EXPECT_EQ(Entry(Highlight(IDC_OMTL_HIGHLIGHT_SHADER), Selection(Highlight(IDC_OMTL_HIGHLIGHT_SHADER))),
              "Phong Highlight");
    EXPECT_EQ(Selection(Highlight(IDC_OMTL_COMP_TYPE)), 2);
}

TEST_F(MtlDlgTest, AShaderTheListDoesNotHoldShowsAsTheFirstEntry) {
    struct Case {
        int which;
        ClassDesc2* desc;
    };
    // A private class, and a highlight where the base shader goes (set by script).
    const Case cases[] = {
        {kBaseShader, &secretDesc}, {kBaseShader, &glintDesc}, {kHighlightShader, &hiddenGlintDesc}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc->ClassName());
        // The shader is set before the dialog opens, so the list meets it while being filled and
        // not through a pick.
        UseShader(c.which, c.desc);
        Open();
        HWND list =
            c.which == kBaseShader ? Base(IDC_OMTL_BASE_SHADER) : Highlight(IDC_OMTL_HIGHLIGHT_SHADER);
        EXPECT_EQ(Selection(list), 0);
        // Picking that first entry changes nothing: it stands for the shader already there.
        OMaxShaderBase* before = mtl->GetShader(c.which);
        // For the highlight the first entry is "(None)", and even that pick must leave the hidden
        // shader in place.
        Pick(list, Entry(list, 0).c_str());
        EXPECT_EQ(mtl->GetShader(c.which), before);
        Close();
    }
}

TEST_F(MtlDlgTest, PickingTheSelectedEntryMakesNoInstance) {
    UseShader(kBaseShader, &bareDesc);
    Open();
    // Comparing the pointer and not the class shows that no second instance of the same class took
    // its place.
    OMaxShaderBase* before = mtl->baseShader;
    HWND base = dlg->hBaseRollup;
    Pick(Base(IDC_OMTL_BASE_SHADER), "Bare");
    EXPECT_EQ(mtl->baseShader, before);
    EXPECT_EQ(dlg->hBaseRollup, base) << "no rebuild";
}

TEST_F(MtlDlgTest, PickingAnotherBaseShaderReplacesItKeepsMappedSlotsByNameAndRebuilds) {
    UseShader(kBaseShader, &baseADesc);
    TexmapMgr* mgr = mtl->GetTexmapMgr();
    // Base A's "Alpha" mapped; Base B has a parameter "alpha" too.
    ASSERT_GT(mgr->NumRows(), 0);
    // The row is looked up by its name, so the test does not depend on where the manager puts the
    // shader's rows.
    int alphaRow = -1;
    for (int r = 0; r < mgr->NumRows(); ++r)
        if (mgr->GetRowName(r) == TSTR("Alpha")) alphaRow = r;
    ASSERT_GE(alphaRow, 0);
    auto* map = new TestTexmap;
    // The map is recognised later by its pointer, because its row may have changed with the
    // shader.
    map->SetName(TSTR("Kept"));
    mgr->SetTexmap(alphaRow, map);
    UseShader(kHighlightShader, &glintDesc);
    Open();
    // Addresses and handles may be reused by what replaces them: the old pages are marked, and
    // a mark dies with its window.
    const char* const kOldPage = "ostrel.test.old_page";
    HWND oldBase = dlg->hBaseRollup;
    auto* oldManager = static_cast<TexmapMgrDlg*>(dlg->texmapMgrDlg);
    ASSERT_NE(oldManager, nullptr);
    HWND oldManagerPage = oldManager->hRollup;
    // The property is stored with the window itself. If the system gives an old handle to a new
    // page, that page lacks the mark, which a comparison of handles alone could not show.
    SetPropA(oldBase, kOldPage, HANDLE(1));
    SetPropA(oldManagerPage, kOldPage, HANDLE(1));

    Pick(Base(IDC_OMTL_BASE_SHADER), "Base B");
    ASSERT_NE(mtl->baseShader, nullptr);
    EXPECT_EQ(mtl->baseShader->ClassID(), baseBDesc.ClassID());
    bool kept = false;
    // All rows are searched, since Base B's "alpha" need not stand where Base A's did.
    for (int r = 0; r < mgr->NumRows(); ++r)
        if (mgr->GetTexmap(r) == map) kept = true;
    EXPECT_TRUE(kept) << "the map follows its parameter by name";
    // Passes when the window is gone and also when its handle now belongs to an unmarked window.
    EXPECT_FALSE(IsWindow(oldBase) && GetPropA(oldBase, kOldPage));
    EXPECT_FALSE(IsWindow(oldManagerPage) && GetPropA(oldManagerPage, kOldPage));
    ASSERT_NE(dlg->hBaseRollup, nullptr);
    EXPECT_EQ(GetPropA(dlg->hBaseRollup, kOldPage), nullptr);
    auto* newManager = static_cast<TexmapMgrDlg*>(dlg->texmapMgrDlg);
    ASSERT_NE(newManager, nullptr);
    ASSERT_NE(newManager->hRollup, nullptr);
    EXPECT_EQ(GetPropA(newManager->hRollup, kOldPage), nullptr) << "the manager's page is made anew";
    EXPECT_EQ(Entry(Base(IDC_OMTL_BASE_SHADER), Selection(Base(IDC_OMTL_BASE_SHADER))), "Base B");
    const std::vector<std::string> titles = Titles();
    // The rebuilt pages must not be added at the end: the base shader's page stays first and
    // "About" last.
    EXPECT_EQ(titles.front(), "Base Shader");
    EXPECT_EQ(titles.back(), "About");
}

TEST_F(MtlDlgTest, PickingAGeneratorShaderAddsTheGeneratorsRollupAfterItsOwn) {
    UseShader(kBaseShader, &bareDesc);
    UseShader(kHighlightShader, &glintDesc);
    Open();
    Pick(Base(IDC_OMTL_BASE_SHADER), "Mirror");
    // The generator's page comes directly after the shader's own and before the highlight's, so a
    // pick inserts pages in the middle of the list.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Base Shader", "Mirror", "Advanced Reflection Params",
                                                  "Highlight Shader", "Glint", "Basic Surface Properties",
                                                  "Texmap Manager", "About"}));
}

TEST_F(MtlDlgTest, PickingAHighlightReplacesItAndTellsTheDependents) {
    Open();
    TestRefHolder listener;
    // Registers the listener as a dependent of the material, so that it receives the change
    // message the pick sends.
    listener.ReplaceReference(0, mtl);
    Pick(Highlight(IDC_OMTL_HIGHLIGHT_SHADER), "Glint");
    ASSERT_NE(mtl->highlightShader, nullptr);
    EXPECT_EQ(mtl->highlightShader->ClassID(), glintDesc.ClassID());
    EXPECT_EQ(Entry(Highlight(IDC_OMTL_HIGHLIGHT_SHADER), Selection(Highlight(IDC_OMTL_HIGHLIGHT_SHADER))),
              "Glint");
    EXPECT_TRUE(listener.Heard(REFMSG_CHANGE));
    // The listener's is the material's last reference: it takes the material with it.
    Close();
    listener.DeleteAllRefsFromMe();
    mtl = nullptr;
}

TEST_F(MtlDlgTest, DuringARenderTheShaderStaysAndTheNewInstanceIsGone) {
    UseShader(kBaseShader, &bareDesc);
    Open();
    OMaxShaderBase* before = mtl->baseShader;
    // This setting outlives the dialog, so it is put back below before other picks can meet it.
    ostrel_testing::Settings().rendering = 1;
    const int live = PickShader::live;
    // Cleared so that only the coming pick can fill it. Together with the count of live instances
    // it separates an instance made and deleted from one never made.
    PickShader::lastMade = nullptr;
    Pick(Base(IDC_OMTL_BASE_SHADER), "Mirror");
    EXPECT_EQ(PickShader::lastMade, &mirrorDesc) << "the pick made an instance";
    EXPECT_EQ(PickShader::live, live) << "and the refused one was deleted";
    ostrel_testing::Settings().rendering = 0;
    EXPECT_EQ(mtl->baseShader, before);
    EXPECT_EQ(Entry(Base(IDC_OMTL_BASE_SHADER), Selection(Base(IDC_OMTL_BASE_SHADER))), "Bare");
    // A refused pick still rebuilds the rollups, unlike a pick of the entry already selected.
    EXPECT_EQ(Titles()[1], "Bare") << "rebuilt with the unchanged shader";
}

TEST_F(MtlDlgTest, APickOfNoEntryOrOfAClassTheHostCannotMakeChangesNothing) {
    UseShader(kBaseShader, &bareDesc);
    Open();
    OMaxShaderBase* before = mtl->baseShader;
    HWND page = dlg->hBaseRollup;
    // The null entry is a selection message with nothing selected; the other is a class whose
    // creation fails. Both end before the material is touched.
    for (const char* entry : {static_cast<const char*>(nullptr), "Unmakeable"}) {
        SCOPED_TRACE(entry ? entry : "CB_ERR");
        Pick(Base(IDC_OMTL_BASE_SHADER), entry);
        EXPECT_EQ(mtl->baseShader, before);
        EXPECT_EQ(dlg->hBaseRollup, page) << "no rebuild";
        // The list had already moved to the picked entry, so the dialog has to set it back to the
        // shader in use.
        EXPECT_EQ(Entry(Base(IDC_OMTL_BASE_SHADER), Selection(Base(IDC_OMTL_BASE_SHADER))), "Bare")
            << "the list shows the shader again";
    }
    // A pick message that carries no instance of this dialog's is no pick.
    auto* stray = static_cast<OMaxShaderBase*>(mirrorDesc.Create(FALSE));
    // Sent directly, with a valid shader that did not come from one of this dialog's own picks.
    // The dialog must neither install nor delete it, and so the test still owns it and deletes it
    // below.
    SendMessageA(dlg->hBaseRollup, WM_OMTL_PICK_SHADER, kBaseShader, reinterpret_cast<LPARAM>(stray));
    EXPECT_EQ(mtl->baseShader, before);
    stray->DeleteMe();
}

TEST_F(MtlDlgTest, APickWhoseRollupsWentBeforeItArrivedIsDropped) {
    UseShader(kBaseShader, &bareDesc);
    Open();
    OstrelMtl* other = NewMtl();
    // Counted after the second material is made, so the shaders it brings along do not disturb the
    // comparison.
    const int live = PickShader::live;
    // The instance is made at once, but the message carrying it waits in the queue. That leaves a
    // gap in which the rollups can change.
    ChooseEntry(Base(IDC_OMTL_BASE_SHADER), 4); // "Mirror", posted
    EXPECT_EQ(PickShader::live, live + 1);
    // Showing another material replaces the rollups while the pick is still waiting.
    dlg->SetThing(other);
    PumpMessages();
    // The waiting instance belongs to no material yet, so dropping the pick has to delete it or it
    // would leak.
    EXPECT_EQ(PickShader::live, live) << "the instance on its way was freed";
    EXPECT_EQ(mtl->baseShader->ClassID(), bareDesc.ClassID());
    // The dialog picks again.
    Pick(Base(IDC_OMTL_BASE_SHADER), "Mirror");
    // The later pick goes to the material now shown, not to the one the dialog was opened with.
    EXPECT_EQ(other->baseShader->ClassID(), mirrorDesc.ClassID());
    // The dialog still shows the second material and has to close before that material is deleted.
    Close();
    other->DeleteMe();
}

TEST_F(MtlDlgTest, AnEmptyShaderReferenceShowsNoSelectionAndNoDialog) {
    // As a script leaves them; the manager lets go of the shaders' rows.
    mtl->SetShader(kBaseShader, nullptr, REBUILD_FRESH);
    mtl->SetShader(kHighlightShader, nullptr, REBUILD_FRESH);
    ASSERT_EQ(mtl->baseShader, nullptr);
    ASSERT_EQ(mtl->highlightShader, nullptr);
    Open();
    // An empty reference selects nothing, whereas a shader the list does not know shows as entry
    // 0.
    EXPECT_EQ(Selection(Base(IDC_OMTL_BASE_SHADER)), CB_ERR);
    EXPECT_EQ(Selection(Highlight(IDC_OMTL_HIGHLIGHT_SHADER)), CB_ERR);
    EXPECT_EQ(dlg->baseShaderDlg, nullptr);
    EXPECT_EQ(dlg->highlightShaderDlg, nullptr);
    EXPECT_EQ(dlg->reflectGenDlg, nullptr);
    // Without shaders only the fixed pages remain, and the drop-downs on them still let the user
    // choose.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Base Shader", "Highlight Shader",
                                                  "Basic Surface Properties", "Texmap Manager", "About"}));
    dlg->SetTime(50); // no base shader's swatches to refresh
    EXPECT_TRUE(PickRecord().empty());
    // Any entry gives the material a shader again.
    Pick(Base(IDC_OMTL_BASE_SHADER), "Bare");
    ASSERT_NE(mtl->baseShader, nullptr);
    EXPECT_EQ(mtl->baseShader->ClassID(), bareDesc.ClassID());
}

} // namespace
