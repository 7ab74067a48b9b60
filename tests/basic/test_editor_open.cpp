// Opening and closing the editor dialog: the five rollouts with their titles and open states,
// the kept scroll position, the About rollout, and what every control shows of a material.
#include "editor_fixture.h"
#include "ostrelcore/testing.h"

namespace {

TEST_F(EditorTest, TheRolloutsComeInOrderOpenAsTheFlagsSay) {
    EXPECT_TRUE(NoDescriptorErrors());
    // All the open bits are cleared first, so the two set next are the only ones and the expected
    // states do not depend on the material's defaults.
    mtl->flags &= ~kAllRolloutsOpen;
    mtl->SetFlag(RAYMTL_ROLLUP_EXTENDED_OPEN | RAYMTL_ROLLUP_MAPS_OPEN, TRUE);
    Open();
    struct Case {
        RayRollout rollout;
        const char* title;
        BOOL open;
    };
    // The order of the rows matters: the loop uses the row number as the panel's index in the
    // rollup.
    const Case cases[] = {
        {kRollBasic, "Basic Parameters", FALSE},     {kRollExtended, "Extended Parameters", TRUE},
        {kRollRaytrace, "Raytracer Controls", FALSE}, {kRollMaps, "Maps", TRUE},
        {kRollDynamics, "Dynamics Properties", FALSE},
    };
    // The engine's About rollup follows the five.
    ASSERT_EQ(Rollup()->GetNumPanels(), kNumRollouts + 1);
    // Panels count from 0, so index kNumRollouts is the one after the five. The title is the text
    // of the page's parent, not of the page.
    EXPECT_EQ(TextOf(GetParent(Rollup()->GetPanelDlg(kNumRollouts))), "About");
    for (int i = 0; i < kNumRollouts; ++i) {
        const Case& c = cases[i];
        HWND page = Rollup()->GetPanelDlg(i);
        EXPECT_EQ(page, Window(c.rollout)) << c.title;
        EXPECT_EQ(TextOf(GetParent(page)), c.title);
        EXPECT_EQ(Rollup()->IsPanelOpen(i), c.open) << c.title;
        // Each page keeps the dialog's address in its user data, so the dialog can be found from
        // the window alone.
        EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(dlg)) << c.title;
    }
    // While the editor is open the material and the dialog point at each other; closing has to
    // undo the material's side.
    EXPECT_EQ(mtl->paramDlg, dlg);
    EXPECT_EQ(dlg->GetThing(), mtl);
    EXPECT_EQ(dlg->ClassID(), RAYMTL_CLASS_ID);
}

TEST_F(EditorTest, ClosingKeepsTheOpenStatesAndTheScrollPositionForTheNextOpening) {
    OpenAll();
    // Two of the five open rollouts are closed by hand, so the flags kept must differ both from
    // all open and from all closed.
    Rollup()->SetPanelOpen(kRollBasic, FALSE);
    Rollup()->SetPanelOpen(kRollRaytrace, FALSE);
    Editor().Params()->SetRollupScrollPos(40);
    Close();
    // The dialog is gone, so the material must not hold on to its address.
    EXPECT_EQ(mtl->paramDlg, nullptr);
    // Basic and Raytracer were closed, which leaves the other three bits. The comparison under the
    // mask catches a bit kept too many as well as one lost.
    EXPECT_EQ(mtl->flags & kAllRolloutsOpen,
              ULONG(RAYMTL_ROLLUP_EXTENDED_OPEN | RAYMTL_ROLLUP_MAPS_OPEN | RAYMTL_ROLLUP_DYNAMICS_OPEN));
    EXPECT_EQ(mtl->GetRolloutScroll(), 40);
    // The open states share one word with other flags, so saving them must change the bits under
    // the mask only.
    EXPECT_TRUE(mtl->GetFlag(RAYMTL_RESET_BITS)) << "the other flags stay";

    Open();
    // In the order of the rollouts: Basic, Extended, Raytracer, Maps, Dynamics. The two closed
    // before stay closed in the new dialog.
    const BOOL open[kNumRollouts] = {FALSE, TRUE, FALSE, TRUE, TRUE};
    for (int i = 0; i < kNumRollouts; ++i)
        EXPECT_EQ(Rollup()->IsPanelOpen(i), open[i]) << i;
    // The position must be read after all the rollouts are back; with fewer or closed pages there
    // might not be enough height to scroll to it.
    EXPECT_EQ(Editor().Params()->GetRollupScrollPos(), 40);
}

TEST_F(EditorTest, TheAboutRolloutComesWithTheDescriptorsAnswers) {
    // Clears the record first, so it holds only the calls of this opening.
    ostrel_testing::ResetEngine();
    Open();
    std::vector<std::string> record = ostrel_testing::EngineRecord();
    // A fatal check, since back() on an empty vector is undefined.
    ASSERT_FALSE(record.empty());
    // The last entry is looked at, so the About rollup must come after everything else the opening
    // asks of the engine.
    EXPECT_EQ(record.back(), "AddMeditAbout(Ostrel Basic Mtl 1.0, Nov 17 2006, host 0x23281500, Ostrel t/q "
                             "basic ray material)");
}

// A material whose every control shows a value of its own (distinctive_mtl.h).
TEST_F(EditorTest, EveryControlShowsTheMaterial) {
    // The material is filled before the dialog opens, so the test covers the loading of the
    // controls and not a refresh after a change.
    MakeDistinctive(mtl);
    OpenAll();
    // The shown text is what State() answers, and its form depends on the control: a selection
    // number, a check state, a swatch colour in hexadecimal, an edit's or button's text, or
    // "hidden" for a control that is not on view.
    struct Case {
        RayRollout rollout;
        int control;
        const char* shown;
    };
    // A check box decides which of its partners shows. Ambient is checked, so its swatch is there
    // and its edit hidden; Self-Illumination is unchecked, so it is the other way round. Reflect
    // is in its third state, which hides both and shows the Fresnel text. The same map reads "M"
    // on the small Diffuse button and "Wood (TestTexmap)" on the large one. The Bump amount
    // appears in two rollouts and must round alike in both.
    const Case cases[] = {
        {kRollBasic, IDC_BP_SHADING, "sel 1"},
        {kRollBasic, IDC_BP_2SIDED, "checked"},
        {kRollBasic, IDC_BP_WIRE, "unchecked"},
        {kRollBasic, IDC_BP_FACEMAP, "checked"},
        {kRollBasic, IDC_BP_FACETED, "checked"},
        {kRollBasic, IDC_BP_AMBIENT_ON, "checked"},
        {kRollBasic, IDC_BP_AMBIENT_SWATCH, "331A0D"},
        {kRollBasic, IDC_BP_AMBIENT_EDIT, "hidden"},
        {kRollBasic, IDC_BP_DIFFUSE_SWATCH, "CC591A"},
        {kRollBasic, IDC_BP_REFLECT_ON, "indeterminate"},
        {kRollBasic, IDC_BP_REFLECT_SWATCH, "hidden"},
        {kRollBasic, IDC_BP_REFLECT_EDIT, "hidden"},
        {kRollBasic, IDC_BP_FRESNEL, "Fresnel"},
        {kRollBasic, IDC_BP_LUMINOSITY_ON, "unchecked"},
        {kRollBasic, IDC_BP_LUMINOSITY_SWATCH, "hidden"},
        {kRollBasic, IDC_BP_LUMINOSITY_EDIT, "25"},
        {kRollBasic, IDC_BP_TRANSPARENCY_ON, "checked"},
        {kRollBasic, IDC_BP_TRANSPARENCY_SWATCH, "1A334D"},
        {kRollBasic, IDC_BP_TRANSPARENCY_EDIT, "hidden"},
        {kRollBasic, IDC_BP_IOR_EDIT, "1.8"},
        {kRollBasic, IDC_BP_SPECULAR_SWATCH, "E6E6FF"},
        {kRollBasic, IDC_BP_LEVEL_EDIT, "123"}, // 123.4 %
        {kRollBasic, IDC_BP_GLOSS_EDIT, "30"},
        {kRollBasic, IDC_BP_SOFTEN_EDIT, "0.25"},
        {kRollBasic, IDC_BP_ENV_ON, "checked"},
        {kRollBasic, IDC_BP_ENV_MAP, "Sky (TestTexmap)"},
        {kRollBasic, IDC_BP_ENV_LOCK, ""},
        {kRollBasic, IDC_BP_BUMP_ON, "unchecked"},
        {kRollBasic, IDC_BP_BUMP_EDIT, "-13"}, // -12.5 % away from zero
        {kRollBasic, IDC_BP_BUMP_MAP, "Dents (TestTexmap)"},
        {kRollBasic, IDC_BP_DIFFUSE_MAP, "M"},
        {kRollBasic, IDC_BP_AMBIENT_MAP, " "},
        {kRollExtended, IDC_EP_WIRE_EDIT, "2.5"},
        {kRollExtended, IDC_EP_PIXELS, "unchecked"},
        {kRollExtended, IDC_EP_UNITS, "checked"},
        {kRollExtended, IDC_EP_TRANSLUCENCY_SWATCH, "800000"},
        {kRollExtended, IDC_EP_EXTRA_SWATCH, "008000"},
        {kRollExtended, IDC_EP_FLUOR_SWATCH, "000080"},
        {kRollExtended, IDC_EP_FLUOR_BIAS_EDIT, "0.6"},
        {kRollExtended, IDC_EP_TRANS_ENV_ON, "unchecked"},
        {kRollExtended, IDC_EP_TRANS_ENV_MAP, "None"},
        {kRollExtended, IDC_EP_ENV_LOCK, ""},
        {kRollExtended, IDC_EP_ADVANCED_GROUP, "Raytraced Refractions Currently Disabled"},
        {kRollExtended, IDC_EP_DENSITY_ON, "checked"},
        {kRollExtended, IDC_EP_DENSITY_START_EDIT, "1.0"},
        {kRollExtended, IDC_EP_DENSITY_END_EDIT, "20.0"},
        {kRollExtended, IDC_EP_DENSITY_AMOUNT_EDIT, "2.0"},
        {kRollExtended, IDC_EP_DENSITY_SWATCH, "99CCFF"},
        {kRollExtended, IDC_EP_FOG_ON, "checked"},
        {kRollExtended, IDC_EP_FOG_START_EDIT, "5.0"},
        {kRollExtended, IDC_EP_FOG_END_EDIT, "30.0"},
        {kRollExtended, IDC_EP_FOG_AMOUNT_EDIT, "0.5"},
        {kRollExtended, IDC_EP_FOG_SWATCH, "666666"},
        {kRollExtended, IDC_EP_REFLECT_DEFAULT, "unchecked"},
        {kRollExtended, IDC_EP_REFLECT_ADDITIVE, "checked"},
        {kRollExtended, IDC_EP_GAIN_EDIT, "0.75"},
        {kRollExtended, IDC_EP_OBJECTS_IN_GLASS, "unchecked"},
        {kRollExtended, IDC_EP_ATMOS_IN_GLASS, "checked"},
        {kRollRaytrace, IDC_RT_GROUP, "Raytracer Enable"},
        {kRollRaytrace, IDC_RT_ENABLE, "indeterminate"},
        {kRollRaytrace, IDC_RT_REFLECTIONS, "checked"},
        {kRollRaytrace, IDC_RT_REFRACTIONS, "unchecked"},
        {kRollRaytrace, IDC_RT_SELF_REFLECT, "unchecked"},
        {kRollRaytrace, IDC_RT_ATMOSPHERICS, "checked"},
        {kRollRaytrace, IDC_RT_MTL_IDS, "unchecked"},
        {kRollRaytrace, IDC_RT_TRANSPARENT_SHADOWS, "checked"},
        {kRollRaytrace, IDC_RT_PREVENT_INTERNAL, "unchecked"},
        {kRollRaytrace, IDC_RT_BUMP_EDIT, "0.5"},
        {kRollRaytrace, IDC_RT_REFLECT_FALLOFF, "checked"},
        {kRollRaytrace, IDC_RT_REFLECT_END_EDIT, "50.0"},
        {kRollRaytrace, IDC_RT_REFRACT_FALLOFF, "unchecked"},
        {kRollRaytrace, IDC_RT_REFRACT_END_EDIT, "80.0"},
        {kRollRaytrace, IDC_REFLECT_LIST, "Reflection Exclude..."},
        {kRollRaytrace, IDC_REFRACT_LIST, "Refraction Exclude..."},
        {kRollMaps, IDC_MP_AMBIENT_ON, "unchecked"},
        {kRollMaps, IDC_MP_AMBIENT_EDIT, "100"},
        {kRollMaps, IDC_MP_AMBIENT_MAP, "None"},
        {kRollMaps, IDC_MP_DIFFUSE_ON, "checked"},
        {kRollMaps, IDC_MP_DIFFUSE_EDIT, "75"},
        {kRollMaps, IDC_MP_DIFFUSE_MAP, "Wood (TestTexmap)"},
        {kRollMaps, IDC_MP_SPEC_LEVEL_EDIT, "13"}, // 12.6 %
        {kRollMaps, IDC_MP_LUMINOSITY_ON, "unchecked"},
        {kRollMaps, IDC_MP_BUMP_ON, "unchecked"},
        {kRollMaps, IDC_MP_BUMP_EDIT, "-13"},
        {kRollMaps, IDC_MP_ENVIRONMENT_ON, "checked"},
        {kRollMaps, IDC_MP_ENVIRONMENT_EDIT, "100"},
        {kRollMaps, IDC_MP_ENVIRONMENT_MAP, "Sky (TestTexmap)"},
        {kRollMaps, IDC_MP_ENV_LOCK, ""},
        {kRollDynamics, IDC_DP_BOUNCE_EDIT, "0.5"},
        {kRollDynamics, IDC_DP_STATIC_EDIT, "0.25"},
        {kRollDynamics, IDC_DP_SLIDING_EDIT, "0.125"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(State(c.rollout, c.control), c.shown) << "rollout " << c.rollout << ", control " << c.control;
    // State() answers the check of a check box, so its label needs a look of its own. The same
    // parameter carries a short label in one rollout and a dotted one in the other.
    EXPECT_EQ(TextOf(Item(kRollBasic, IDC_BP_LUMINOSITY_ON)), "Self-Illum:");
    EXPECT_EQ(TextOf(Item(kRollMaps, IDC_MP_LUMINOSITY_ON)), "Self-Illumination............................");
    // The swatches' pickers are titled by their table.
    EXPECT_EQ(SwatchCaption(Item(kRollBasic, IDC_BP_DIFFUSE_SWATCH)), "Diffuse");
    EXPECT_EQ(SwatchCaption(Item(kRollExtended, IDC_EP_FLUOR_SWATCH)), "Fluorescence");
}

TEST_F(EditorTest, TheShadingListOffersFiveEntries) {
    Open();
    HWND list = Item(kRollBasic, IDC_BP_SHADING);
    // The order counts as much as the texts, because the dialog works with the index of an entry.
    const char* entries[] = {"Phong", "Blinn", "Metal", "Oren-Nayar-Blinn", "Anisotropic"};
    // A fatal check: the loop below asks for five entries by index.
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 5);
    for (int i = 0; i < 5; ++i) {
        // The message takes no buffer size, so the buffer has to be larger than the longest entry.
        // It is emptied on each pass, so a failed call cannot leave the previous text to be
        // compared.
        char text[64] = "";
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, entries[i]);
    }
}

TEST_F(EditorTest, SpinnersTakeTheirRanges) {
    Open();
    // A value under the range with the limit it must be raised to, and one over the range with the
    // limit it must be cut to.
    struct Case {
        RayRollout rollout;
        int spin;
        float below, min, above, max;
    };
    // A few rows are special. The specular level goes up to 2147483647, which a float holds as
    // 2147483648. The fluorescence bias stops at 0.01, so it cannot be set to 0. The two
    // environment amounts have 100 as both limits, so any value ends there. Glossiness, bump and
    // displacement may be negative.
    const Case cases[] = {
        {kRollBasic, IDC_BP_GLOSS_SPIN, -500.0f, -200.0f, 500.0f, 200.0f},
        {kRollBasic, IDC_BP_LEVEL_SPIN, -5.0f, 0.0f, 3.0e9f, 2147483647.0f},
        {kRollBasic, IDC_BP_AMBIENT_SPIN, -5.0f, 0.0f, 500.0f, 100.0f},
        {kRollBasic, IDC_BP_IOR_SPIN, -5.0f, 0.0f, 500.0f, 100.0f},
        {kRollBasic, IDC_BP_SOFTEN_SPIN, -5.0f, 0.0f, 50.0f, 10.0f},
        {kRollBasic, IDC_BP_BUMP_SPIN, -5000.0f, -999.0f, 5000.0f, 999.0f},
        {kRollExtended, IDC_EP_FLUOR_BIAS_SPIN, 0.0f, 0.01f, 5.0f, 1.0f},
        {kRollExtended, IDC_EP_WIRE_SPIN, -5.0f, 0.0f, 50000.0f, 10000.0f},
        {kRollRaytrace, IDC_RT_BUMP_SPIN, -1.0e8f, -9000000.0f, 1.0e8f, 900000.0f},
        {kRollRaytrace, IDC_RT_REFLECT_END_SPIN, -5.0f, 0.0f, 1.0e8f, 900000.0f},
        {kRollMaps, IDC_MP_SPEC_LEVEL_SPIN, -5.0f, 0.0f, 50000.0f, 10000.0f},
        {kRollMaps, IDC_MP_BUMP_SPIN, -5000.0f, -999.0f, 5000.0f, 999.0f},
        {kRollMaps, IDC_MP_DISPLACEMENT_SPIN, -5000.0f, -999.0f, 5000.0f, 999.0f},
        {kRollMaps, IDC_MP_DIFFUSE_SPIN, -5.0f, 0.0f, 500.0f, 100.0f},
        {kRollMaps, IDC_MP_ENVIRONMENT_SPIN, 0.0f, 100.0f, 500.0f, 100.0f},
        {kRollMaps, IDC_MP_TRANS_ENV_SPIN, 0.0f, 100.0f, 500.0f, 100.0f},
        {kRollDynamics, IDC_DP_BOUNCE_SPIN, -5.0f, 0.0f, 5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        ISpinnerControl* s = GetISpinner(Item(c.rollout, c.spin));
        // A fatal check, because the pointer is used at once; a control that is no spinner would
        // give none.
        ASSERT_NE(s, nullptr) << c.spin;
        // FALSE sends no notification, so the dialog does not pass the value on to the material
        // and the rows stay independent.
        s->SetValue(c.below, FALSE);
        EXPECT_FLOAT_EQ(s->GetFVal(), c.min) << c.spin;
        s->SetValue(c.above, FALSE);
        EXPECT_FLOAT_EQ(s->GetFVal(), c.max) << c.spin;
        // Every GetISpinner needs its release, or the control's interface stays referenced.
        ReleaseISpinner(s);
    }
    // The environment amounts cannot be edited at all.
    EXPECT_FALSE(Enabled(kRollMaps, IDC_MP_ENVIRONMENT_SPIN));
    // Their range has shrunk to one value, and the spinners are disabled as well, unlike the Bump
    // spinner, which serves as the counter-check.
    EXPECT_FALSE(Enabled(kRollMaps, IDC_MP_TRANS_ENV_SPIN));
    EXPECT_TRUE(Enabled(kRollMaps, IDC_MP_BUMP_SPIN));
}

} // namespace
