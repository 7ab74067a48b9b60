// The controls of the editor's own rollups: what they show of the material, what a change
// writes, and what it refreshes (views, shader swatches, the editor's sample, map messages).
#include "host/testing/texmap.h"
#include "mtl_dlg_fixture.h"

namespace {

// The material is filled before the dialog opens, so what the controls show comes from the first
// load and not from a later refresh.
TEST_F(MtlDlgTest, TheSurfaceRowsShowTheirLabelsAndTheMaterial) {
    auto* wood = new TestTexmap;
    wood->SetName(TSTR("Wood"));
    mtl->SetSubTexmap(map_bump, wood);
    // Amounts show as hundredths and may be negative: -2.5 must read -250 in the edit.
    mtl->pblock->SetValue(omtl_bump_map_amt, 0, -2.5f);
    mtl->pblock->SetValue(omtl_Os_color, 0, Color(0.0f, 1.0f, 0.0f));
    Open();
    struct Case {
        int control;
        const char* shown;
    };
    // Labels are compared as whole strings, including their dots and trailing spaces. The bump box
    // is expected checked although nothing here switches it on: giving the row a map does that,
    // while the colour row without a map stays unchecked.
    const Case cases[] = {
        {IDC_OMTL_CS_LABEL, "Color (Cs) . . . . . . . . . . . . . ."},
        {IDC_OMTL_OS_LABEL, "Opacity (Os) . . . . . . . . "}, // replaced at load
        {IDC_OMTL_XTRA_LABEL, "Extra Light . . . ."},
        {IDC_OMTL_LD_LABEL, "Diffusion. . . . . . . . . . . . . . . . . . . . . . . ................."},
        {IDC_OMTL_BUMP_LABEL, "Bump. . . . . . . . . . . . . . . . . . . . . . . ................."},
        {IDC_OMTL_DISP_LABEL, "Displacement. . . . . . . . . . . . . . .     "},
        {IDC_OMTL_ENV_LABEL, "Environment. . . . . . . . . . . . . . . . . . . . . . . . . . . .      "},
        {IDC_OMTL_CS_AMT_EDIT, "100"},
        {IDC_OMTL_BUMP_AMT_EDIT, "-250"},
        {IDC_OMTL_CS_MAP, "(None)"},
        {IDC_OMTL_BUMP_MAP_ON, "checked"},
        {IDC_OMTL_CS_MAP_ON, "unchecked"},
        {IDC_OMTL_USE_OS_AS_TX, "unchecked"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlState(Surface(c.control)), c.shown) << c.control;
    // The button shows the map's full name, so the expected text is asked from the map and not
    // written out as Wood.
    EXPECT_EQ(TextOf(Surface(IDC_OMTL_BUMP_MAP)), std::string(wood->GetFullName().data()));
    EXPECT_EQ(SwatchColor(Surface(IDC_OMTL_OS_SWATCH)), RGB(0, 255, 0));
    EXPECT_EQ(SwatchCaption(Surface(IDC_OMTL_CS_SWATCH)), "Color (Cs)");
    EXPECT_EQ(SwatchCaption(Surface(IDC_OMTL_OS_SWATCH)), "Color (Os)");
    EXPECT_EQ(SwatchCaption(Surface(IDC_OMTL_XTRA_SWATCH)), "Extra Light Color");
}

// A typed whole number is first held to the row's range and then stored times 0.01. Opacity typed
// as 150 stops at 100 and stores 1.0, extra light typed as -5 stores 0, and displacement typed as
// -1500 stops at -999 and stores about -9.99.
TEST_F(MtlDlgTest, AmountSpinnersStoreAHundredthOfWhatTheyShowWithinTheirRanges) {
    Open();
    struct Case {
        int edit;
        BaseParam amount;
        int typed;
        float stored;
    };
    // The expected values are written as products because the comparison is exact: 57 * 0.01f and
    // the literal 0.57f need not round to the same float.
    const Case cases[] = {
        {IDC_OMTL_CS_AMT_EDIT, omtl_Cs_map_amt, 57, 57 * 0.01f},
        {IDC_OMTL_OS_AMT_EDIT, omtl_Os_map_amt, 30, 30 * 0.01f},
        {IDC_OMTL_OS_AMT_EDIT, omtl_Os_map_amt, 150, 100 * 0.01f},
        {IDC_OMTL_XTRA_AMT_EDIT, omtl_xtra_light_map_amt, -5, 0.0f},
        {IDC_OMTL_LD_AMT_EDIT, omtl_Ld_map_amt, -999, -999 * 0.01f},
        {IDC_OMTL_BUMP_AMT_EDIT, omtl_bump_map_amt, 999, 999 * 0.01f},
        {IDC_OMTL_DISP_AMT_EDIT, omtl_disp_map_amt, -1500, -999 * 0.01f},
        {IDC_OMTL_DISP_AMT_EDIT, omtl_disp_map_amt, 42, 42 * 0.01f},
    };
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Spin(Surface(c.edit), c.typed);
        EXPECT_EQ(mtl->pblock->GetFloat(c.amount, 0), c.stored);
        // The counter runs on over the loop, so a row that reports no change, or two, fails at
        // that row.
        EXPECT_EQ(MtlChanges(), ++changes) << "each change redraws the sample";
    }
}

TEST_F(MtlDlgTest, TheHighlightAmountAndModeWriteTheHighlightBlock) {
    mtl->SetCompAmt(0.25f, 0);
    Open();
    // The block's 0.25 must read 25 before anything is typed, which shows the load direction; the
    // spin to 57 then shows the write direction.
    EXPECT_EQ(TextOf(Highlight(IDC_OMTL_COMP_AMT_EDIT)), "25");
    Spin(Highlight(IDC_OMTL_COMP_AMT_EDIT), 57);
    // The getter takes a validity interval by reference, so a variable is needed even though the
    // test does not look at the result.
    Interval valid = FOREVER;
    EXPECT_EQ(mtl->GetCompAmt(0, valid), 57 * 0.01f);
    EXPECT_EQ(MtlChanges(), 1);

    ChooseEntry(Highlight(IDC_OMTL_COMP_TYPE), 1);
    EXPECT_EQ(mtl->GetCompType(0, valid), 1);
    // A type of 3 or more, set by script, selects no mode; choosing one stores it.
    mtl->highlightBlock->SetValue(omtl_bcomp_type, 0, 5);
    dlg->ReloadDialog();
    // CB_ERR means that no entry is selected. Showing the nearest entry would suggest a mode the
    // material does not have.
    EXPECT_EQ(Selection(Highlight(IDC_OMTL_COMP_TYPE)), CB_ERR);
    ChooseEntry(Highlight(IDC_OMTL_COMP_TYPE), 0);
    EXPECT_EQ(mtl->GetCompType(0, valid), 0);
}

// The first three switches must redraw the views once per click, while the alpha and shadow
// switches must leave them alone.
TEST_F(MtlDlgTest, TheBaseSwitchesWriteTheirParametersAndTheFirstThreeRedrawTheViews) {
    Open();
    struct Case {
        int control;
        BaseParam param;
        size_t redraws;
    };
    const Case cases[] = {
        {IDC_OMTL_TWOSIDED, omtl_twosided_on, 1},
        {IDC_OMTL_FACEMAP, omtl_facemap_on, 1},
        {IDC_OMTL_FACETED, omtl_faceted_on, 1},
        {IDC_OMTL_OPAQUE_ALPHA, omtl_opaque_alpha_on, 0},
        {IDC_OMTL_TRANSP_SHADOWS, omtl_transp_shadows_on, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The old value is read first and its opposite expected, so the table need not know which
        // switches start on.
        const int was = mtl->pblock->GetInt(c.param, 0);
        const size_t redraws = Redraws();
        ClickControl(Base(c.control));
        EXPECT_EQ(mtl->pblock->GetInt(c.param, 0), !was);
        EXPECT_EQ(ControlState(Base(c.control)), was ? "unchecked" : "checked");
        EXPECT_EQ(Redraws() - redraws, c.redraws);
        // The last redraw is looked at only in the rows that expect one, because back() on an
        // empty list is undefined.
        if (c.redraws) EXPECT_EQ(ViewRedraws().back().flags, DWORD(REDRAW_NORMAL));
    }
}

// A colour change reaches further for some rows than for others. Cs and Os update the matching
// swatches of the base shader and then the highlight shader, and Os also redraws the views. Extra
// light touches neither, but like the others it counts as one change of the sample.
TEST_F(MtlDlgTest, SwatchesWriteTheColourAndRefreshWhatFollowsIt) {
    UseShader(kBaseShader, &bareDesc);
    UseShader(kHighlightShader, &glintDesc);
    Open();
    struct Case {
        int swatch;
        BaseParam color;
        std::vector<std::string> shaderSwatches;
        size_t redraws;
    };
    const Case cases[] = {
        {IDC_OMTL_CS_SWATCH, omtl_Cs_color, {"Cs Bare", "Cs Glint"}, 0},
        {IDC_OMTL_OS_SWATCH, omtl_Os_color, {"Os Bare", "Os Glint"}, 1},
        {IDC_OMTL_XTRA_SWATCH, omtl_xtra_light_color, {}, 0},
    };
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swatch);
        // The record is emptied per row, so the comparison sees this pick alone and also catches a
        // swatch of the wrong colour being refreshed.
        PickRecord().clear();
        const size_t redraws = Redraws();
        // The channels are chosen to convert cleanly: 255 / 255 is 1.0, 51 / 255 is 0.2, and 0
        // stays 0.
        PickSwatchColor(Surface(c.swatch), RGB(255, 51, 0));
        EXPECT_EQ(mtl->pblock->GetColor(c.color, 0), Color(1.0f, 0.2f, 0.0f));
        EXPECT_EQ(PickRecord(), c.shaderSwatches);
        EXPECT_EQ(Redraws() - redraws, c.redraws);
        EXPECT_EQ(MtlChanges(), ++changes);
    }
}

TEST_F(MtlDlgTest, TheTransparencyBoxRelabelsRowTwoAndRefreshesTheOpacitySwatches) {
    UseShader(kBaseShader, &bareDesc);
    UseShader(kHighlightShader, &glintDesc);
    Open();
    // The box starts unchecked, so the first click must bring the transparency label and the
    // second must bring the opacity label back. That is why the parameter ends at 0 after the
    // loop.
    const char* labels[] = {"Transp. (Tx) . . . . . ", "Opacity (Os) . . . . . . . . "};
    for (const char* label : labels) {
        PickRecord().clear();
        ClickControl(Surface(IDC_OMTL_USE_OS_AS_TX));
        EXPECT_EQ(TextOf(Surface(IDC_OMTL_OS_LABEL)), label);
        EXPECT_EQ(PickRecord(), (std::vector<std::string>{"Os Bare", "Os Glint"}));
    }
    EXPECT_EQ(mtl->pblock->GetInt(omtl_use_Os_as_Tx_on, 0), 0);
    EXPECT_EQ(MtlChanges(), 0) << "a switch is no sample change";
}

// The table ties each row to its sub-texmap number, which does not follow the order on screen:
// extra light is third in the rollup but has number 6, and bump is fifth but has number 2.
TEST_F(MtlDlgTest, MapButtonsPostTheirSubTexmapsAndSwitchBoxesTheirRows) {
    Open();
    struct Case {
        int button, onBox;
        int subTex;
        BaseParam on;
    };
    const Case cases[] = {
        {IDC_OMTL_CS_MAP, IDC_OMTL_CS_MAP_ON, 0, omtl_Cs_map_on},
        {IDC_OMTL_OS_MAP, IDC_OMTL_OS_MAP_ON, 1, omtl_Os_map_on},
        {IDC_OMTL_XTRA_MAP, IDC_OMTL_XTRA_MAP_ON, 6, omtl_xtra_light_map_on},
        {IDC_OMTL_LD_MAP, IDC_OMTL_LD_MAP_ON, 4, omtl_Ld_map_on},
        {IDC_OMTL_BUMP_MAP, IDC_OMTL_BUMP_MAP_ON, 2, omtl_bump_map_on},
        {IDC_OMTL_DISP_MAP, IDC_OMTL_DISP_MAP_ON, 3, omtl_disp_map_on},
        {IDC_OMTL_ENV_MAP, IDC_OMTL_ENV_MAP_ON, 5, omtl_env_map_on},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subTex);
        const size_t before = Editor().TexmapButtons().size();
        ClickControl(Surface(c.button));
        // The click only posts its message, so the queue has to run before the editor has recorded
        // anything.
        PumpMessages();
        const auto& buttons = Editor().TexmapButtons();
        // The size is asserted because the next lines read the last entry, which would otherwise
        // belong to an earlier row or not exist.
        ASSERT_EQ(buttons.size(), before + 1);
        EXPECT_EQ(buttons.back().subTex, c.subTex);
        // The owner travels as an Mtl pointer in an integer. The cast comes first because the
        // address of a base class part may differ from that of the whole object.
        EXPECT_EQ(buttons.back().owner, LPARAM(static_cast<Mtl*>(mtl)));
        EXPECT_EQ(dlg->FindSubTexFromHWND(Surface(c.button)), c.subTex);
        ClickControl(Surface(c.onBox));
        EXPECT_EQ(mtl->pblock->GetInt(c.on, 0), 1);
    }
    // A window that is no map button and a null window both answer -1, since 0 is already the
    // number of the Cs map.
    EXPECT_EQ(dlg->FindSubTexFromHWND(Surface(IDC_OMTL_CS_SWATCH)), -1);
    EXPECT_EQ(dlg->FindSubTexFromHWND(nullptr), -1);
}

// The dialog is not reloaded and no messages are pumped here, so the setters themselves must bring
// the controls up to date. Setting a map also ticks its row's box, and taking it away unticks it.
TEST_F(MtlDlgTest, TheMaterialsSettersAndMapsShowInTheOpenDialog) {
    Open();
    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->SetOsColor(Color(0.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(SwatchColor(Surface(IDC_OMTL_CS_SWATCH)), RGB(255, 0, 0));
    EXPECT_EQ(SwatchColor(Surface(IDC_OMTL_OS_SWATCH)), RGB(0, 0, 255));
    auto* map = new TestTexmap;
    map->SetName(TSTR("Stone"));
    mtl->SetSubTexmap(map_env, map);
    EXPECT_EQ(TextOf(Surface(IDC_OMTL_ENV_MAP)), std::string(map->GetFullName().data()));
    EXPECT_EQ(ControlState(Surface(IDC_OMTL_ENV_MAP_ON)), "checked");
    mtl->SetSubTexmap(map_env, nullptr);
    EXPECT_EQ(TextOf(Surface(IDC_OMTL_ENV_MAP)), "(None)");
    EXPECT_EQ(ControlState(Surface(IDC_OMTL_ENV_MAP_ON)), "unchecked");
}

// Zero user data stands for a page that has no dialog yet or has lost it. One window serves the
// three procedures, because each must give up on the missing pointer before it looks at the
// control.
TEST_F(MtlDlgTest, AMessageBeforeOrAfterTheDialogIsAnsweredFalse) {
    Open();
    HWND base = dlg->hBaseRollup;
    SetWindowLongPtrA(base, GWLP_USERDATA, 0);
    EXPECT_EQ(OstrelMtlDlg::BaseShaderDlgProc(base, WM_COMMAND, MAKEWPARAM(IDC_OMTL_TWOSIDED, BN_CLICKED), 0),
              FALSE);
    EXPECT_EQ(OstrelMtlDlg::SurfacePropsDlgProc(base, CC_SPINNER_CHANGE, IDC_OMTL_CS_AMT_SPIN, 0), FALSE);
    EXPECT_EQ(OstrelMtlDlg::HighlightShaderDlgProc(base, WM_INITDIALOG, 0, 0), FALSE);
    // A handled spinner message would have counted as a change of the sample.
    EXPECT_EQ(MtlChanges(), 0);
    // The dialog is still open, so its page gets the pointer back before the dialog is taken down.
    SetWindowLongPtrA(base, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dlg));
}

} // namespace
