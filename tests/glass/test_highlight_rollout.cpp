// The highlight rollout made from its template in a material editor and driven by messages: the
// type list and its undo step, the graph's window procedure and its repaint on a spinner change
// and an update, the graph's picture in a bitmap, and the accessor's map switches.
#include "fixtures.h"
#include "host/custcont.h"
#include "host/iparamm2.h"
#include "host/testing/animate.h"
#include "host/testing/hold.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "materials/advanced/shared/curve_graph.h"
#include "materials/special/glass/shared/highlight_ids.h"
#include "tests/advanced/canvas.h"
#include "tests/common/rollout_controls.h"

namespace {

float Two(float) { return 2.0f; }

class HighlightRolloutTest : public GlassFixture {
protected:
    static TestMtlEditor& Editor() { return SharedMtlEditor(); }
    void Open() {
        UndoStack::Clear();
        dlg = dynamic_cast<IAutoMParamDlg*>(mtl->CreateParamDlg(Editor().GetHWnd(), Editor().Params()));
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 5);
        map = dlg->GetMap(4);
        ASSERT_EQ(map->GetParamBlock(), Block(highlight_params));
        rollout = map->GetHWnd();
        ASSERT_NE(rollout, nullptr);
        // Only the highlight rollout open, so that the graph is on screen.
        for (int i = 0; i < 4; ++i)
            Editor().Params()->GetMtlEditorRollup()->SetPanelOpen(i, FALSE);
        PumpMessages();
    }
    void TearDown() override {
        if (dlg) dlg->DeleteThis();
        PumpMessages();
        UndoStack::Clear();
        GlassFixture::TearDown();
    }
    HWND Item(int id) const { return GetDlgItem(rollout, id); }
    std::vector<std::string> TypeList() {
        std::vector<std::string> items;
        HWND combo = Item(IDC_HL_TYPE);
        for (int i = 0; i < int(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
            char text[64] = "";
            SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    void Pick(int type) {
        HWND combo = Item(IDC_HL_TYPE);
        SendMessageA(combo, CB_SETCURSEL, WPARAM(type), 0);
        SendMessageA(rollout, WM_COMMAND, MAKEWPARAM(IDC_HL_TYPE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    // What the graph control shows, against the graph of the current values painted over black.
    bool GraphShowsTheCurrentValues() {
        return ControlShows(Item(IDC_HL_GRAPH), [](HDC dc, const RECT& r) { PaintCurveGraph(dc, r); });
    }
    void Blacken() { BlackenControl(Item(IDC_HL_GRAPH)); }

    IAutoMParamDlg* dlg = nullptr;
    IParamMap2* map = nullptr;
    HWND rollout = nullptr;
};

TEST_F(HighlightRolloutTest, TheTypeListShowsTheThreeTypesAndTheBlocksChoice) {
    Block(highlight_params)->SetValue(highlight_type, 0, 2);
    Open();
    EXPECT_EQ(TypeList(), (std::vector<std::string>{"(none)", "Phong", "Blinn"}));
    EXPECT_EQ(SendMessageA(Item(IDC_HL_TYPE), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetWindowLongPtrA(Item(IDC_HL_GRAPH), GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&HighlightGraphWndProc));
    EXPECT_EQ(TextOf(Item(IDC_HL_TYPE_LABEL)), "Highlight Type:");
    EXPECT_EQ(SwatchCaption(Item(IDC_HL_SPECULAR_COLOR)), "Specular Color");
}

TEST_F(HighlightRolloutTest, APickSetsTheTypeInOneUndoStep) {
    Open();
    const int steps = UndoStack::UndoCount();
    struct Step {
        int pick, type, steps;
    };
    const Step picks[] = {{0, 0, 1}, {2, 2, 2}, {2, 2, 2}}; // picking the type it has is no change
    for (const Step& s : picks) {
        Pick(s.pick);
        EXPECT_EQ(Block(highlight_params)->GetInt(highlight_type), s.type) << s.pick;
        EXPECT_EQ(UndoStack::UndoCount(), steps + s.steps) << s.pick;
    }
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(Block(highlight_params)->GetInt(highlight_type), 0);
    ASSERT_TRUE(UndoStack::Undo());
    EXPECT_EQ(Block(highlight_params)->GetInt(highlight_type), 1);
}

TEST_F(HighlightRolloutTest, ASpinnerChangeRepaintsTheGraph) {
    Open();
    Pick(0); // no highlight: the graph still shows the Phong curve
    Blacken();
    ISpinnerControl* gloss = GetISpinner(Item(IDC_HL_GLOSS_SPIN));
    ASSERT_NE(gloss, nullptr);
    gloss->SetValue(10.0f, TRUE);
    ReleaseISpinner(gloss);
    EXPECT_EQ(Block(highlight_params)->GetInt(glossiness_amt), 10);
    EXPECT_FLOAT_EQ(TheHighlightGraph().glossiness, 0.1f);
    EXPECT_FLOAT_EQ(TheHighlightGraph().level, 0.8f);
    EXPECT_TRUE(GraphShowsTheCurrentValues());
}

TEST_F(HighlightRolloutTest, AnUpdateReadsTheGraphValuesAtItsTime) {
    Open();
    AnimateOn();
    Block(highlight_params)->SetValue(spec_level_amt, 1600, 20);
    AnimateOff();
    Blacken();
    dlg->SetTime(1600);
    EXPECT_FLOAT_EQ(TheHighlightGraph().level, 0.2f);
    EXPECT_TRUE(GraphShowsTheCurrentValues());
    dlg->SetTime(0);
    EXPECT_FLOAT_EQ(TheHighlightGraph().level, 0.8f);
}

TEST_F(HighlightRolloutTest, AScriptSetMapSwitchesItsSlotAndTheRolloutShowsIt) {
    Open();
    struct Case {
        ParamID map, on;
        int box;
    };
    const Case cases[] = {{glossiness_map, glossiness_map_on, IDC_HL_GLOSS_MAP_ON},
                          {spec_level_map, spec_level_map_on, IDC_HL_SPEC_LEVEL_MAP_ON},
                          {specular_color_map, specular_color_map_on, IDC_HL_SPEC_COLOR_MAP_ON}};
    IParamBlock2* hl = Block(highlight_params);
    for (const Case& c : cases) {
        hl->SetValue(c.map, 0, new GlassTestMap);
        EXPECT_EQ(hl->GetInt(c.on), 1) << c.map;
        EXPECT_EQ(IsDlgButtonChecked(rollout, c.box), UINT(BST_CHECKED)) << c.map;
        hl->SetValue(c.map, 0, static_cast<ReferenceTarget*>(nullptr));
        EXPECT_EQ(hl->GetInt(c.on), 0) << c.map;
        EXPECT_EQ(IsDlgButtonChecked(rollout, c.box), UINT(BST_UNCHECKED)) << c.map;
    }
    hl->SetValue(soften_amt, 0, 0.3f); // other parameters pass unchanged
    EXPECT_FLOAT_EQ(hl->GetFloat(soften_amt), 0.3f);
}

TEST_F(GlassFixture, TheAccessorWorksWithoutARollout) {
    IParamBlock2* hl = Block(highlight_params);
    hl->SetValue(glossiness_map, 0, new GlassTestMap);
    EXPECT_EQ(hl->GetInt(glossiness_map_on), 1);
    mtl->SetSubTexmap(sub_spec_gloss, nullptr);
    EXPECT_EQ(hl->GetInt(glossiness_map_on), 0);
}

// Glossiness 0 (exponent 1) and level 1 in 9 x 14 pixels: four columns each side of the centre,
// value 0 at row 12 and the scale 10: rows 2, 3, 5 and 9; below the curve the button face, above
// it the button shadow, white on the steps, the sunken frame around.
TEST(HighlightGraph, PaintsTheHandComputedColumns) {
    TheHighlightGraph() = HighlightGraph{0.0f, 1.0f};
    Canvas canvas(9, 14);
    PaintCurveGraph(canvas.dc, RECT{0, 0, 9, 14});
    const std::vector<std::string> want = {
        "BBBBBBBBW", "B.......W", "BBB.W.BBW", "BBBWFWBBW", "BBBWFWBBW", "BBWFFFWBW", "BBWFFFWBW",
        "BBWFFFWBW", "BBWFFFWBW", "BFFFFFFFW", "BFFFFFFFW", "BFFFFFFFW", "BFFFFFFFW", "BWWWWWWWW",
    };
    EXPECT_EQ(canvas.Picture(), want);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), GetStockObject(WHITE_PEN)) << "the white pen stays";
}

// Level 3 with exponent 1 in 9 x 14 pixels: 3 cos(x pi) is above 1 in every column, so each is
// drawn up to the top as a value of 2 is.
TEST(HighlightGraph, ALevelOf300IsClippedAtTwice) {
    TheHighlightGraph() = HighlightGraph{0.0f, 3.0f};
    Canvas clipped(9, 14), two(9, 14);
    PaintCurveGraph(clipped.dc, RECT{0, 0, 9, 14});
    PaintCurveGraph(two.dc, RECT{0, 0, 9, 14}, Two);
    EXPECT_TRUE(clipped.Pixels() == two.Pixels());
    EXPECT_EQ(clipped.Picture()[2], "BFWWWWWFW") << "every column reaches the top row";
}

} // namespace
