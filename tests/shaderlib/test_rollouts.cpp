// The rollouts of the shaded shaders made from the module's templates in a material editor, the
// shader hosted by the test material, driven by the messages their controls send: the material's
// Cs swatch and (Oren-Nayar, Velvet, Wax) its opacity/transparency swatch with their captions,
// label and key brackets, colour changes from them and from the block's own swatches, a spinner
// edit, and the rollout closing before and after its shader goes; the controls that Wax's and
// Skin's switches enable, Skin's check buttons, and the graphs of the two highlights.
#include "fixtures.h"
#include "host/custcont.h"
#include "host/interface.h"
#include "host/testing/animate.h"
#include "host/uicolors.h"
#include "host/testing/custcont.h"
#include "host/testing/mtleditor.h"
#include "host/testing/ui.h"
#include "materials/advanced/shared/curve_graph.h"
#include "shaders/blinn.h"
#include "shaders/car_paint.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/lib_shader.h"
#include "shaders/oren_nayar.h"
#include "shaders/resource.h"
#include "shaders/shader_dlg.h"
#include "shaders/sheen.h"
#include "shaders/skin.h"
#include "shaders/velvet.h"
#include "shaders/wax.h"
#include "tests/advanced/canvas.h"
#include "tests/shaders/expect_color.h"
#include "tests/common/rollout_controls.h"

namespace {

// The colour the user picks in the swatch's picker: the swatch tells its rollout.
void Pick(HWND swatch, COLORREF c) {
    IColorSwatch* s = GetIColorSwatch(swatch);
    ASSERT_NE(s, nullptr);
    s->SetColor(c, TRUE);
    ReleaseIColorSwatch(s);
}

struct RolloutCase {
    const char* name;
    ClassDesc2* (*desc)();
    ParamMap2UserDlgProc* proc;
    int cs, os, osLabel; // the material's swatches (0: none)
    int blockSwatch;     // a swatch of the block's own ...
    ParamID blockColor;  // ... parameter
    int spinner;         // a spinner of the block's ...
    ParamID blockFloat;  // ... parameter
    const char* csCaption = "Diffuse (Cs)";
};

const RolloutCase kRollouts[] = {
    {"Lambert", GetLambertDesc, GetShdDlgProc(), 1046, 0, 0, 1041, lmb_ambient_color, 1045, lmb_Kd},
    {"Glow Worm", GetGlowWormDesc, GetGlowWormShdDlgProc(), 1054, 0, 0, 1038, gw_incandescence_color, 1040,
     gw_glow_level},
    {"Ghost", GetGhostDesc, GetGhostShdDlgProc(), 1056, 0, 0, 1020, gh_ambient_color, 1005, gh_illum_effect},
    {"Oren-Nayar", GetOrenNayarDesc, GetONBShdDlgProc(), 1053, 1027, 1015, 1020, on_reflect_color, 1052,
     on_roughness},
    {"Velvet", GetVelvetDesc, GetVelvetShdDlgProc(), 1055, 1141, 1026, 1007, vel_sheen_color, 1018, vel_Ks},
    {"Wax", GetWaxDesc, GetWaxShdDlgProc(), 1056, 1027, 1015, 1110, wax_sheen_color, 1037, wax_Ks},
    {"Car Paint", GetCarPaintDesc, GetCarPaintShdDlgProc(), 1062, 0, 0, 1063, cp_candy_color, 1065,
     cp_candy_bias},
    {"Skin", GetOtSkinDesc, GetSkinShdDlgProc(), 1046, 0, 0, 1070, skin_specular_color, 1072, skin_oiliness,
     "Skin (Cs)"},
};

// A shader's rollout in a material editor, the shader belonging to the test material. One editor
// on screen serves every test (Wine takes seconds to take a visible window down).
class RolloutTest : public ShaderLibTest {
protected:
    static TestMtlEditor& Editor() {
        static TestMtlEditor* editor = [] {
            auto* e = new TestMtlEditor;
            ShowWindow(e->GetHWnd(), SW_SHOWNA);
            return e;
        }();
        return *editor;
    }
    void Open(const RolloutCase& c) {
        Close();
        mtl = new ShaderTestMtl;
        mtl->cs = Color(0.8f, 0.4f, 0.2f);
        mtl->os = Color(0.2f, 0.6f, 1.0f);
        mtl->csKeys = {0};
        mtl->editor = Editor().GetHWnd();
        shader = Make<LibBaseShader>(c.desc());
        mtl->SetBaseShader(shader);
        dlg = shader->CreateParamDlgs(Editor().GetHWnd(), Editor().Params());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 1);
        rollout = dlg->GetMap(0)->GetHWnd();
        ASSERT_NE(rollout, nullptr);
        PumpMessages();
    }
    // A highlight shader's rollout, the shader the test material's highlight.
    void OpenHighlight(ClassDesc2* desc) {
        Close();
        mtl = new ShaderTestMtl;
        highlight = Make(desc);
        mtl->SetHighlightShader(highlight);
        dlg = highlight->CreateParamDlgs(Editor().GetHWnd(), Editor().Params());
        ASSERT_NE(dlg, nullptr);
        ASSERT_EQ(dlg->NumMaps(), 1);
        rollout = dlg->GetMap(0)->GetHWnd();
        ASSERT_NE(rollout, nullptr);
        PumpMessages();
    }
    void Close() {
        if (dlg) dlg->DeleteThis();
        if (mtl) mtl->DeleteMe();
        dlg = nullptr;
        mtl = nullptr;
        shader = nullptr;
        highlight = nullptr;
        PumpMessages();
    }
    void TearDown() override {
        Close();
        ShaderLibTest::TearDown();
    }
    HWND Item(int id) const { return GetDlgItem(rollout, id); }

    ShaderTestMtl* mtl = nullptr;
    LibBaseShader* shader = nullptr;
    OMaxShaderBase* highlight = nullptr;
    IAutoMParamDlg* dlg = nullptr;
    HWND rollout = nullptr;
};

TEST_F(RolloutTest, EachRolloutShowsTheMaterialsSwatches) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        EXPECT_EQ(dlg->GetMap(0)->GetUserDlgProc(), c.proc);
        EXPECT_EQ(shader->rolloutWindow, rollout);
        EXPECT_EQ(SwatchColor(Item(c.cs)), RGB(204, 102, 51));
        EXPECT_EQ(SwatchCaption(Item(c.cs)), c.csCaption);
        EXPECT_TRUE(SwatchKeyBrackets(Item(c.cs))) << "Cs has a key at time 0";
        if (c.os) {
            EXPECT_EQ(SwatchColor(Item(c.os)), RGB(51, 153, 255));
            EXPECT_EQ(SwatchCaption(Item(c.os)), "Opacity (Os)");
            EXPECT_EQ(TextOf(Item(c.osLabel)), "Opacity");
            EXPECT_FALSE(SwatchKeyBrackets(Item(c.os)));
        }
    }
}

TEST_F(RolloutTest, AColourPickedInTheMaterialsSwatchesIsTheMaterials) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        mtl->osKeys = {0};
        mtl->setTimes.clear();
        Pick(Item(c.cs), RGB(255, 0, 153));
        ExpectColor(Color(1.0f, 0.0f, 153 / 255.0f), mtl->cs, "the material's Cs");
        if (c.os) {
            Pick(Item(c.os), RGB(51, 102, 0));
            ExpectColor(Color(0.2f, 0.4f, 0.0f), mtl->os, "the material's Os");
            EXPECT_TRUE(SwatchKeyBrackets(Item(c.os))) << "refreshed after the change";
        }
        EXPECT_EQ(mtl->setTimes, std::vector<TimeValue>(c.os ? 2 : 1, 0)) << "at the rollout's time";
    }
}

TEST_F(RolloutTest, AColourChangeOfAnyOtherControlLeavesTheMaterialAlone) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        mtl->setTimes.clear();
        Pick(Item(c.blockSwatch), RGB(0, 255, 0));
        ExpectColor(Color(0.0f, 1.0f, 0.0f), shader->GetParamBlock(0)->GetColor(c.blockColor), "the block's");
        // The same message again, sent straight to the rollout as from that control.
        SendMessageA(rollout, CC_COLOR_CHANGE, MAKEWPARAM(c.blockSwatch, TRUE), LPARAM(Item(c.blockSwatch)));
        EXPECT_TRUE(mtl->setTimes.empty());
        ExpectColor(Color(0.8f, 0.4f, 0.2f), mtl->cs, "Cs unchanged");
        ExpectColor(Color(0.2f, 0.6f, 1.0f), mtl->os, "Os unchanged");
    }
}

TEST_F(RolloutTest, ASpinnerEditReachesTheBlock) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        ISpinnerControl* spin = GetISpinner(Item(c.spinner));
        ASSERT_NE(spin, nullptr);
        spin->SetValue(0.75f, TRUE);
        ReleaseISpinner(spin);
        EXPECT_FLOAT_EQ(shader->GetParamBlock(0)->GetFloat(c.blockFloat), 0.75f);
    }
}

TEST_F(RolloutTest, TheOpacitySwatchFollowsUseOsAsTransparency) {
    for (const RolloutCase& c : kRollouts) {
        if (!c.os) continue;
        SCOPED_TRACE(c.name);
        Open(c);
        struct Case {
            int useOsAsTx;
            const char* label;
            const char* caption;
        };
        for (const Case& u :
             {Case{1, "Transparency", "Transparency (Tx)"}, Case{0, "Opacity", "Opacity (Os)"}}) {
            mtl->useOsAsTx = u.useOsAsTx;
            mtl->os = Color(0.2f, 0.4f, 0.6f);
            shader->UpdateOsSwatch();
            EXPECT_EQ(TextOf(Item(c.osLabel)), u.label);
            EXPECT_EQ(SwatchCaption(Item(c.os)), u.caption);
            EXPECT_EQ(SwatchColor(Item(c.os)), RGB(51, 102, 153));
        }
        mtl->cs = Color(1.0f, 0.0f, 0.0f);
        shader->UpdateCsSwatch();
        EXPECT_EQ(SwatchColor(Item(c.cs)), RGB(255, 0, 0));
    }
}

TEST_F(RolloutTest, AnUpdateRedrawsAtTheEditorsTime) {
    Open(kRollouts[0]);
    mtl->cs = Color(0.0f, 0.0f, 1.0f);
    dlg->SetTime(1600);
    EXPECT_EQ(shader->dialogTime, 1600);
    EXPECT_EQ(SwatchColor(Item(kRollouts[0].cs)), RGB(0, 0, 255));
    EXPECT_FALSE(SwatchKeyBrackets(Item(kRollouts[0].cs))) << "no key at 1600";
    dlg->SetTime(0);
}

TEST_F(RolloutTest, AClosedRolloutLeavesTheShaderWithoutWindow) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        dlg->DeleteThis();
        dlg = nullptr;
        EXPECT_EQ(shader->rolloutWindow, nullptr);
        shader->UpdateCsSwatch(); // nothing to draw into
        shader->UpdateOsSwatch();
    }
}

// The shader goes while its rollout is open; the rollout's refresh and closing reach no shader.
TEST_F(RolloutTest, AShaderDeletedWhileItsRolloutIsOpenIsNotTouched) {
    for (const RolloutCase& c : kRollouts) {
        SCOPED_TRACE(c.name);
        Open(c);
        mtl->SetBaseShader(nullptr); // the last reference: the shader and its block go
        shader = nullptr;
        auto* proc = static_cast<LibShaderDlgProc*>(c.proc);
        dlg->SetTime(1600); // another time: the procedure's update runs
        EXPECT_EQ(proc->shader, nullptr);
        dlg->SetTime(0);
        dlg->DeleteThis();
        dlg = nullptr;
        EXPECT_EQ(proc->rollout, nullptr);
    }
}

const RolloutCase& RolloutOf(const char* name) {
    for (const RolloutCase& c : kRollouts)
        if (std::string(c.name) == name) return c;
    return kRollouts[0];
}

// A click of the user: a plain check box takes BM_CLICK, a custom button the mouse.
void Click(HWND control) {
    char cls[32] = "";
    GetClassNameA(control, cls, sizeof cls);
    if (std::string(cls) == "Button") {
        SendMessageA(control, BM_CLICK, 0, 0);
    } else {
        RECT rc;
        GetClientRect(control, &rc);
        SendMouse(control, WM_LBUTTONDOWN, rc.right / 2, rc.bottom / 2, MK_LBUTTON);
        SendMouse(control, WM_LBUTTONUP, rc.right / 2, rc.bottom / 2);
    }
    PumpMessages();
}

TEST_F(RolloutTest, WaxsSampleRateIsEnabledOnlyWithLocalSettings) {
    Open(RolloutOf("Wax"));
    const int rate[] = {IDC_WAX_SAMPLE_RATE_EDIT, IDC_WAX_SAMPLE_RATE_SPIN};
    for (int on : {1, 0, 1}) {
        Click(Item(IDC_WAX_USE_LOCAL));
        EXPECT_EQ(shader->GetParamBlock(0)->GetInt(wax_use_local_settings), on);
        for (int id : rate)
            EXPECT_EQ(IsWindowEnabled(Item(id)) != FALSE, on != 0) << id << " with the switch " << on;
    }
}

// The two check buttons show their pressed state in the host's colour of pressed-in check
// buttons (colour 38); the subdermal and deep-scattering switches enable their controls, the
// sample rate also needs the local settings.
TEST_F(RolloutTest, SkinsSwitchesEnableTheirControls) {
    Open(RolloutOf("Skin"));
    for (int id : {IDC_SKIN_SUBDERMAL_ON, IDC_SKIN_SSS_ON}) {
        ICustButton* button = GetICustButton(Item(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetHighlightColor(), GetColorManager()->GetColor(38)) << id;
        EXPECT_TRUE(button->IsChecked()) << id;
        ReleaseICustButton(button);
    }
    // The controls of Sub-Color, Sub-Intensity, Cs Blend, Illum Samples, Illum Radius; SSS Depth,
    // SSS Intensity, the local settings; the sample rate.
    const int controls[] = {IDC_SKIN_SUBDERMAL,          IDC_SKIN_SUB_INTENSITY_SPIN, IDC_SKIN_CS_BLEND_SPIN,
                            IDC_SKIN_ILLUM_SAMPLES_SPIN, IDC_SKIN_ILLUM_RADIUS_SPIN,  IDC_SKIN_SSS_DEPTH_SPIN,
                            IDC_SKIN_SSS_INTENSITY_SPIN, IDC_SKIN_SSS_LOCAL,          IDC_SKIN_SSS_RATE_SPIN};
    struct Step {
        int click; // 0: none
        const char* enabled;
    };
    const Step steps[] = {
        {0, "111111110"},
        {IDC_SKIN_SSS_LOCAL, "111111111"},
        {IDC_SKIN_SSS_ON, "111110000"},
        {IDC_SKIN_SUBDERMAL_ON, "000000000"},
        {IDC_SKIN_SSS_ON, "000001111"},
        {IDC_SKIN_SSS_LOCAL, "000001110"},
        {IDC_SKIN_SUBDERMAL_ON, "111111110"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        if (step.click) Click(Item(step.click));
        std::string enabled;
        for (int id : controls)
            enabled += IsWindowEnabled(Item(id)) ? '1' : '0';
        EXPECT_EQ(enabled, step.enabled);
    }
    // An update follows the block whoever changed it.
    shader->GetParamBlock(0)->SetValue(skin_sss_on, 0, FALSE);
    dlg->SetTime(1600); // another time: the procedure's update runs
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SKIN_SSS_DEPTH_SPIN)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_SKIN_SUBDERMAL)));
    dlg->SetTime(0);
}

// What the graph control shows against the graph of curve painted over black.
bool ShowsTheGraph(HWND graph, GraphCurve curve) {
    return ControlShows(graph, [curve](HDC dc, const RECT& r) { PaintCurveGraph(dc, r, curve); });
}

void SpinTo(HWND spinner, float value) {
    ISpinnerControl* spin = GetISpinner(spinner);
    ASSERT_NE(spin, nullptr);
    spin->SetValue(value, TRUE);
    ReleaseISpinner(spin);
}

TEST_F(RolloutTest, ABlinnSpinnerChangeRepaintsTheGraph) {
    OpenHighlight(GetBlinnHighlightDesc());
    HWND graph = Item(IDC_BLINN_GRAPH);
    EXPECT_EQ(GetWindowLongPtrA(graph, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&CurveGraphWndProc<BlinnHighlightCurve>));
    BlackenControl(graph);
    SpinTo(Item(IDC_BLINN_GLOSS_SPIN), 10.0f);
    EXPECT_FLOAT_EQ(highlight->GetParamBlock(0)->GetFloat(bl_glossiness), 0.1f);
    EXPECT_FLOAT_EQ(BlinnGraphValues().glossiness, 0.1f);
    EXPECT_FLOAT_EQ(BlinnGraphValues().level, 0.8f);
    EXPECT_FLOAT_EQ(BlinnGraphValues().gain, 0.5f);
    EXPECT_TRUE(ShowsTheGraph(graph, BlinnHighlightCurve));
}

// The Blinn graph shows the values of the scene's current time, not the rollout's.
TEST_F(RolloutTest, TheBlinnGraphReadsTheScenesCurrentTime) {
    OpenHighlight(GetBlinnHighlightDesc());
    AnimateOn();
    highlight->GetParamBlock(0)->SetValue(bl_specular_level, 1600, 0.2f);
    AnimateOff();
    GetCOREInterface()->SetTime(1600);
    dlg->SetTime(800);
    EXPECT_FLOAT_EQ(BlinnGraphValues().level, 0.2f) << "the rollout at 800, the scene at 1600";
    GetCOREInterface()->SetTime(0);
    dlg->SetTime(1600);
    EXPECT_FLOAT_EQ(BlinnGraphValues().level, 0.8f) << "the rollout at 1600, the scene at 0";
    dlg->SetTime(0);
}

// The rollout now shows another object: the procedure no longer reads the old map's block.
TEST_F(RolloutTest, TheBlinnProcedureForgetsItsMapWhenTheThingChanges) {
    OpenHighlight(GetBlinnHighlightDesc());
    GetBlinnDlgProc()->SetThing(nullptr);
    EXPECT_EQ(GetBlinnDlgProc()->pmap, nullptr);
    highlight->GetParamBlock(0)->SetValue(bl_specular_level, 0, 0.3f);
    GetBlinnDlgProc()->Update(0);
    EXPECT_FLOAT_EQ(BlinnGraphValues().level, 0.8f);
}

TEST_F(RolloutTest, ASheenSpinnerChangeRepaintsTheGraphFromTheRolloutsTime) {
    OpenHighlight(GetSheenDesc());
    HWND graph = Item(IDC_SHEEN_GRAPH);
    EXPECT_EQ(GetWindowLongPtrA(graph, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(&CurveGraphWndProc<SheenCurve>));
    BlackenControl(graph);
    SpinTo(Item(IDC_SHEEN_ROUGHNESS_SPIN), 0.5f);
    const SheenGraphValues& v = SheenGraph();
    EXPECT_FLOAT_EQ(v.roughness, 0.5f);
    EXPECT_FLOAT_EQ(v.backscatter, 0.1f);
    EXPECT_FLOAT_EQ(v.edginess, 10.0f);
    EXPECT_FLOAT_EQ(v.level, 1.0f);
    EXPECT_FLOAT_EQ(v.gain, 0.5f);
    EXPECT_TRUE(ShowsTheGraph(graph, SheenCurve));
    AnimateOn();
    highlight->GetParamBlock(0)->SetValue(shn_sheen_level, 1600, 2.0f);
    AnimateOff();
    dlg->SetTime(1600);
    EXPECT_FLOAT_EQ(SheenGraph().level, 2.0f);
    dlg->SetTime(0);
    EXPECT_FLOAT_EQ(SheenGraph().level, 1.0f);
}

TEST_F(RolloutTest, TheSheenRolloutIgnoresMessagesWhileItsMapHasNoBlock) {
    OpenHighlight(GetSheenDesc());
    IParamMap2* map = dlg->GetMap(0);
    IParamBlock2* pb = map->GetParamBlock();
    map->SetParamBlock(nullptr);
    SheenGraph() = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
    SendMessageA(rollout, CC_SPINNER_CHANGE, IDC_SHEEN_LEVEL_SPIN, 0);
    GetSheenDlgProc()->Update(0);
    EXPECT_EQ(SheenGraph().level, 7.0f);
    map->SetParamBlock(pb);
    GetSheenDlgProc()->Update(0);
    EXPECT_EQ(SheenGraph().level, 1.0f);
}

} // namespace
