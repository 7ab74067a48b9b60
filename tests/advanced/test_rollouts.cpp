// The shaders' rollouts made from the module's templates in a material editor and driven by the
// messages their controls send: the material's swatches in "Ostrel Default", the Phong graph,
// and the texts of the templates.
#include "canvas.h"
#include "fixtures.h"
#include "host/testing/animate.h"
#include "host/control.h"
#include "host/custcont.h"
#include "host/testing/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "host/uicolors.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/plastic_shader.h"
#include "materials/advanced/resource.h"
#include "materials/advanced/shared/curve_graph.h"
#include "tests/shaders/expect_color.h"
#include "tests/common/rollout_controls.h"

namespace {

// A shader's rollout in a material editor, the shader belonging to a material. One editor on
// screen serves every test.
class RolloutTest : public AdvancedTest {
protected:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    // Puts the shader into a new material before its dialog is made, because the rollout shows and
    // edits that material's colours. Messages are pumped at the end so that the controls have
    // settled before a test reads them.
    void Open(ClassDesc2* desc, int ref) {
        mtl = NewMtl();
        shader = Make<OMaxShaderBase>(desc);
        mtl->ReplaceReference(ref, shader);
        dlg = shader->CreateParamDlgs(Editor().GetHWnd(), Editor().Params());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 1);
        rollout = dlg->GetMap(0)->GetHWnd();
        ASSERT_NE(rollout, nullptr);
        PumpMessages();
    }
    // The dialog goes first, while the shader and material it shows still exist. The shader has no
    // delete of its own here, since it goes with the material that refers to it.
    void TearDown() override {
        if (dlg) dlg->DeleteThis();
        if (mtl) mtl->DeleteMe();
        PumpMessages();
        AdvancedTest::TearDown();
    }
    HWND Item(int id) const { return GetDlgItem(rollout, id); }

    OstrelMtl* mtl = nullptr;
    OMaxShaderBase* shader = nullptr;
    // Owned by the test until DeleteThis. A test that closes it early must set this to null, or
    // TearDown would delete it a second time.
    IAutoMParamDlg* dlg = nullptr;
    HWND rollout = nullptr;
};

TEST_F(RolloutTest, DefaultShowsTheMaterialsSwatches) {
    Open(GetDefaultShaderDesc(), kBaseShaderRef);
    EXPECT_EQ(SwatchColor(Item(IDC_DEFAULT_CS_SWATCH)), RGB(128, 128, 128));
    EXPECT_EQ(SwatchColor(Item(IDC_DEFAULT_OS_SWATCH)), RGB(255, 255, 255));
    EXPECT_EQ(TextOf(Item(IDC_DEFAULT_OS_LABEL)), "Opacity");
    EXPECT_EQ(SwatchCaption(Item(IDC_DEFAULT_CS_SWATCH)), "Diffuse (Cs)");
    EXPECT_EQ(SwatchCaption(Item(IDC_DEFAULT_OS_SWATCH)), "Opacity (Os)");
    auto* dflt = static_cast<OMaxMainShaderTest2*>(shader);
    // The shader remembers its rollout window, and the material's swatch updates draw through it.
    EXPECT_EQ(dflt->rolloutWindow, rollout);
}

TEST_F(RolloutTest, TheSwatchesWriteTheMaterialsColours) {
    Open(GetDefaultShaderDesc(), kBaseShaderRef);
    struct Case {
        int swatch;
        COLORREF picked;
        BaseParam id;
    };
    // Each channel is a multiple of 51, so division by 255 gives round fractions: (51, 102, 255)
    // is (0.2, 0.4, 1.0).
    const Case cases[] = {{IDC_DEFAULT_OS_SWATCH, RGB(51, 102, 255), omtl_Os_color},
                          {IDC_DEFAULT_CS_SWATCH, RGB(255, 0, 153), omtl_Cs_color}};
    for (const Case& c : cases) {
        IColorSwatch* s = GetIColorSwatch(Item(c.swatch));
        s->SetColor(c.picked, TRUE); // as the picker's OK does
        ReleaseIColorSwatch(s);
        ExpectColor(
            Color(GetRValue(c.picked) / 255.0f, GetGValue(c.picked) / 255.0f, GetBValue(c.picked) / 255.0f),
            mtl->pblock->GetColor(c.id), "the material's colour");
    }
    // Still 1 after two picks, so this is a mark that something was edited and not a count.
    EXPECT_EQ(mtl->baseEdited, 1);
}

TEST_F(RolloutTest, TheOpacitySwatchFollowsUseOsAsTransparency) {
    Open(GetDefaultShaderDesc(), kBaseShaderRef);
    struct Case {
        int useOsAsTx;
        const char* label;
        const char* caption;
    };
    // The order of the rows matters. The first check in the loop uses the flag as an index to
    // reach the other row: with flag 1 it reads row 1, "Opacity", which is the label still showing
    // from before.
    const Case cases[] = {{1, "Transparency", "Transparency (Tx)"}, {0, "Opacity", "Opacity (Os)"}};
    for (const Case& c : cases) {
        // Changes only the material. The label and caption follow when UpdateShaderOsSwatches
        // runs, which is why the old label is expected first.
        mtl->SetUseOsAsTx(c.useOsAsTx, 0);
        EXPECT_EQ(TextOf(Item(IDC_DEFAULT_OS_LABEL)), cases[c.useOsAsTx].label) << "not before the redraw";
        mtl->SetOsColor(Color(0.2f, 0.4f, 0.6f), 0);
        mtl->UpdateShaderOsSwatches();
        EXPECT_EQ(TextOf(Item(IDC_DEFAULT_OS_LABEL)), c.label);
        if (c.useOsAsTx) { // the other caption is the one a new rollout shows
            EXPECT_EQ(SwatchCaption(Item(IDC_DEFAULT_OS_SWATCH)), c.caption);
        }
        // The stored colour is shown as it is in both modes, not inverted for transparency: 0.2,
        // 0.4 and 0.6 times 255 give 51, 102 and 153.
        EXPECT_EQ(SwatchColor(Item(IDC_DEFAULT_OS_SWATCH)), RGB(51, 102, 153));
    }
    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->UpdateShaderCsSwatches();
    EXPECT_EQ(SwatchColor(Item(IDC_DEFAULT_CS_SWATCH)), RGB(255, 0, 0));
}

TEST_F(RolloutTest, AClosedRolloutLeavesTheShaderWithoutWindow) {
    Open(GetDefaultShaderDesc(), kBaseShaderRef);
    dlg->DeleteThis();
    // Keeps TearDown from deleting the closed dialog again.
    dlg = nullptr;
    auto* dflt = static_cast<OMaxMainShaderTest2*>(shader);
    EXPECT_EQ(dflt->rolloutWindow, nullptr);
    mtl->UpdateShaderOsSwatches(); // nothing to draw into
}

TEST_F(RolloutTest, APhongSpinnerChangeRepaintsTheGraph) {
    Open(GetPhongHighlightDesc(), kHighlightShaderRef);
    HWND graph = Item(IDC_PHONG_GRAPH);
    // The template's control must have been given the graph's own window procedure, in the
    // instance that draws the Phong curve.
    EXPECT_EQ(GetWindowLongPtrA(graph, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&CurveGraphWndProc<PhongHighlightCurve>));
    // Black pixels beforehand, so a graph that was not repainted after the spinner change cannot
    // pass the comparison at the end.
    BlackenControl(graph);
    ISpinnerControl* gloss = GetISpinner(Item(IDC_PHONG_GLOSS_SPIN));
    ASSERT_NE(gloss, nullptr);
    // The spinner works in percent while the block holds a fraction, so 10 is stored as 0.1. TRUE
    // makes the spinner notify the dialog as a user's change would.
    gloss->SetValue(10.0f, TRUE);
    ReleaseISpinner(gloss);
    EXPECT_FLOAT_EQ(shader->GetParamBlock(0)->GetFloat(hl_glossiness), 0.1f);
    // The change has to reach the shared record that the curve reads, not just the block. Level
    // and gain arrive there with their defaults.
    EXPECT_FLOAT_EQ(PhongGraphValues().glossiness, 0.1f);
    EXPECT_FLOAT_EQ(PhongGraphValues().level, 0.8f);
    EXPECT_FLOAT_EQ(PhongGraphValues().gain, 0.5f);
    // What the control shows now against the graph of the current values painted over black (an
    // even width leaves the column inside the right frame as it was).
    EXPECT_TRUE(ControlShows(graph, [](HDC dc, const RECT& r) {
        PaintCurveGraph(dc, r, PhongHighlightCurve);
    })) << "the graph of glossiness 0.1, level 0.8, gain 0.5";
}

TEST_F(RolloutTest, AnUpdateReadsTheGraphValuesAgain) {
    Open(GetPhongHighlightDesc(), kHighlightShaderRef);
    AnimateOn();
    // Becomes a key at 1600, leaving 0.8 at time 0, so the level depends on the time the dialog
    // shows.
    shader->GetParamBlock(0)->SetValue(hl_specular_level, 1600, 0.2f);
    AnimateOff();
    // Moving the dialog in time must refresh the graph's record, though no control was touched.
    // Going back to 0 shows that the values are read again in both directions.
    dlg->SetTime(1600);
    EXPECT_FLOAT_EQ(PhongGraphValues().level, 0.2f);
    dlg->SetTime(0);
    EXPECT_FLOAT_EQ(PhongGraphValues().level, 0.8f);
}

TEST_F(RolloutTest, PlasticShowsItsFormula) {
    Open(GetPlasticShaderDesc(), kBaseShaderRef);
    // Compared character for character, including the leading spaces, the line breaks and the tab,
    // so an edit of the template's note has to be repeated here.
    EXPECT_EQ(TextOf(Item(IDC_PLASTIC_NOTE)),
              "  - simple plastic demo shader -   \n\n  Ci = Os * (Cs * (Ka*ambient() + "
              "Kd*diffuse(Nf)) +\n\tspecularcolor * Ks * specular(Nf, V, roughness));");
    EXPECT_EQ(TextOf(Item(IDC_PLASTIC_KA_EDIT)), "1.0");
}

} // namespace
