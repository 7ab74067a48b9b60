// The user's edits in the five rollouts: what each writes, the undo step it records, whether the
// editor hears of it (MtlChanged) and whether the material tells its dependents; undo puts back
// both the value and what the control shows.
#include <functional>
#include "editor_fixture.h"
#include "host/testing/hold.h"

namespace {

// Runs one test body over a table of edits, one row for each kind of control or storage. A row
// carries the action, a reader for the stored value, and what the value, the control, the undo
// stack and both notice counters should be. The body reads the state, clears the logs, performs
// the action, lets the paint reload the controls, compares, and for rows with an undo step takes
// it back and compares again. A new kind of edit needs only a new row.
float BlockFloatAt(RayMtl* m, RayParam i) { return FloatAt(m->pblock, i); }
// One channel is enough, since the colour rows go from black to pure red: 0 becomes 1.
float ColorRedAt(RayMtl* m, RayParam i) { return ColorAt(m->pblock, i).r; }

// The before and after values are in the material's units and the shown texts in the control's,
// which can differ: glossiness 0.4 is shown as 40, while an IOR of 1.55 is shown unchanged.
struct EditCase {
    const char* name;
    RayRollout rollout;
    std::function<void(EditorTest&)> act;
    // Returns double so that floats, integers and switches share one comparison.
    std::function<double(RayMtl*)> read; // what the edit writes
    double before, after;
    const char* undoName; // nullptr: no undo step
    // Independent of notified: the reflection gain tells the editor but not the dependents, a map
    // switch does the opposite, and the transparency colour switch tells neither.
    bool mtlChanged;      // the editor's MtlChanged
    bool notified;        // the material's own change message to its dependents
    // Not necessarily the control that was edited. RefractionsBox clicks one box and watches
    // IDC_RT_ENABLE go from checked to indeterminate.
    int control;          // a control that shows the value
    const char* shownBefore;
    const char* shownAfter;
};

// Joins the fixture with the row parameter; the rows' actions receive the fixture as EditorTest&
// because they are written outside the class.
class Edit : public EditorTest, public ::testing::WithParamInterface<EditCase> {};

// Rows can look odd yet be right. SelfIllumAmountTyped reads hidden before and after, because the
// colour is on and the amount field stays out of sight while its value is still written.
// ShadingList stores type 1 at entry 0 and type 2 at entry 2, so entry and type are not the same
// number. ReflectFalloffBox goes from 0 to 3, not to 1.
const EditCase editCases[] = {
    {"GlossinessTyped", kRollBasic, [](EditorTest& t) { t.Type(kRollBasic, IDC_BP_GLOSS_EDIT, "55"); },
     [](RayMtl* m) { return BlockFloatAt(m, pb_glossiness); }, 0.4f, 0.55f, "Param Change", true, true,
     IDC_BP_GLOSS_EDIT, "40", "55"},
    {"SpecularLevelArrow", kRollBasic, [](EditorTest& t) { t.ArrowUp(kRollBasic, IDC_BP_LEVEL_SPIN); },
     [](RayMtl* m) { return BlockFloatAt(m, pb_specular_level); }, 0.5f, 0.51f, "Param Change", true, true,
     IDC_BP_LEVEL_EDIT, "50", "51"},
    {"IorTyped", kRollBasic, [](EditorTest& t) { t.Type(kRollBasic, IDC_BP_IOR_EDIT, "2.2"); },
     [](RayMtl* m) { return BlockFloatAt(m, pb_ior); }, 1.55f, 2.2f, "Param Change", true, true, IDC_BP_IOR_EDIT,
     "1.55", "2.2"},
    {"SelfIllumAmountTyped", kRollBasic,
     [](EditorTest& t) { t.Type(kRollBasic, IDC_BP_LUMINOSITY_EDIT, "30"); },
     [](RayMtl* m) { return BlockFloatAt(m, pb_self_illum_amount); }, 0.0f, 0.3f, "Param Change", true, false,
     IDC_BP_LUMINOSITY_EDIT, "hidden", "hidden"},
    {"BumpAmountTyped", kRollBasic, [](EditorTest& t) { t.Type(kRollBasic, IDC_BP_BUMP_EDIT, "-40"); },
     [](RayMtl* m) { return m->GetMapAmount(slot_bump); }, 0.3f, -0.4f, nullptr, true, true, IDC_BP_BUMP_EDIT,
     "30", "-40"},
    {"AmbientSwatch", kRollBasic,
     [](EditorTest& t) { t.PickColor(kRollBasic, IDC_BP_AMBIENT_SWATCH, RGB(255, 0, 0)); },
     [](RayMtl* m) { return ColorRedAt(m, pb_ambient); }, 0.0f, 1.0f, "Param Change", true, true,
     IDC_BP_AMBIENT_SWATCH, "000000", "FF0000"},
    {"TwoSidedBox", kRollBasic, [](EditorTest& t) { t.Click(kRollBasic, IDC_BP_2SIDED); },
     [](RayMtl* m) { return double(m->GetTwoSided()); }, 0, 1, nullptr, true, true, IDC_BP_2SIDED, "unchecked",
     "checked"},
    {"FacetedBox", kRollBasic, [](EditorTest& t) { t.Click(kRollBasic, IDC_BP_FACETED); },
     [](RayMtl* m) { return double(m->GetFaceted()); }, 0, 1, nullptr, true, true, IDC_BP_FACETED, "unchecked",
     "checked"},
    {"TransparencyColorSwitch", kRollBasic,
     [](EditorTest& t) { t.Click(kRollBasic, IDC_BP_TRANSPARENCY_ON); },
     [](RayMtl* m) { return double(IntAt(m->pblock, pb_transparency_color_on)); }, 1, 0, nullptr, false, false,
     IDC_BP_TRANSPARENCY_EDIT, "hidden", "0"},
    {"ShadingList", kRollBasic, [](EditorTest& t) { t.Choose(kRollBasic, IDC_BP_SHADING, 2); },
     [](RayMtl* m) { return double(m->GetShadingType()); }, 1, 2, nullptr, true, true, IDC_BP_SHADING, "sel 0",
     "sel 2"},
    {"WireSizeTyped", kRollExtended, [](EditorTest& t) { t.Type(kRollExtended, IDC_EP_WIRE_EDIT, "3"); },
     [](RayMtl* m) { return BlockFloatAt(m, pb_wire_size); }, 1.0f, 3.0f, "Param Change", true, true,
     IDC_EP_WIRE_EDIT, "1.0", "3.0"},
    {"ReflectionGainTyped", kRollExtended,
     [](EditorTest& t) { t.Type(kRollExtended, IDC_EP_GAIN_EDIT, "0.3"); },
     [](RayMtl* m) { return BlockFloatAt(m, pb_reflection_gain); }, 0.5f, 0.3f, "Param Change", true, false,
     IDC_EP_GAIN_EDIT, "0.5", "0.3"},
    {"TranslucencySwatch", kRollExtended,
     [](EditorTest& t) { t.PickColor(kRollExtended, IDC_EP_TRANSLUCENCY_SWATCH, RGB(255, 0, 0)); },
     [](RayMtl* m) { return ColorRedAt(m, pb_translucency); }, 0.0f, 1.0f, "Param Change", true, true,
     IDC_EP_TRANSLUCENCY_SWATCH, "000000", "FF0000"},
    {"ObjectsInGlassBox", kRollExtended,
     [](EditorTest& t) { t.Click(kRollExtended, IDC_EP_OBJECTS_IN_GLASS); },
     [](RayMtl* m) { return double(IntAt(m->pblock, pb_opt_objects_in_glass)); }, 1, 0, nullptr, false, false,
     IDC_EP_OBJECTS_IN_GLASS, "checked", "unchecked"},
    {"ReflectFalloffEndTyped", kRollRaytrace,
     [](EditorTest& t) { t.Type(kRollRaytrace, IDC_RT_REFLECT_END_EDIT, "60"); },
     [](RayMtl* m) { return BlockFloatAt(m, pb_reflect_falloff_end); }, 100.0f, 60.0f, "Param Change", true, true,
     IDC_RT_REFLECT_END_EDIT, "100.0", "60.0"},
    {"RefractionsBox", kRollRaytrace, [](EditorTest& t) { t.Click(kRollRaytrace, IDC_RT_REFRACTIONS); },
     [](RayMtl* m) { return double(IntAt(m->pblock, pb_raytrace_refractions)); }, 1, 0, nullptr, false, false,
     IDC_RT_ENABLE, "checked", "indeterminate"},
    {"ReflectFalloffBox", kRollRaytrace,
     [](EditorTest& t) { t.Click(kRollRaytrace, IDC_RT_REFLECT_FALLOFF); },
     [](RayMtl* m) { return double(IntAt(m->pblock, pb_reflect_falloff_mode)); }, 0, 3, nullptr, false, false,
     IDC_RT_REFLECT_FALLOFF, "unchecked", "checked"},
    {"TransparentShadowsBox", kRollRaytrace,
     [](EditorTest& t) { t.Click(kRollRaytrace, IDC_RT_TRANSPARENT_SHADOWS); },
     [](RayMtl* m) { return double(m->GetTransparentShadows()); }, 0, 1, nullptr, false, false,
     IDC_RT_TRANSPARENT_SHADOWS, "unchecked", "checked"},
    {"MapAmountTyped", kRollMaps, [](EditorTest& t) { t.Type(kRollMaps, IDC_MP_DIFFUSE_EDIT, "60"); },
     [](RayMtl* m) { return m->GetMapAmount(slot_diffuse); }, 1.0f, 0.6f, nullptr, true, true, IDC_MP_DIFFUSE_EDIT,
     "100", "60"},
    {"MapSwitch", kRollMaps, [](EditorTest& t) { t.Click(kRollMaps, IDC_MP_DIFFUSE_ON); },
     [](RayMtl* m) { return double(m->maps->slots[slot_diffuse].on); }, 0, 1, nullptr, false, true,
     IDC_MP_DIFFUSE_ON, "unchecked", "checked"},
    {"BounceTyped", kRollDynamics, [](EditorTest& t) { t.Type(kRollDynamics, IDC_DP_BOUNCE_EDIT, "0.4"); },
     [](RayMtl* m) { return m->GetDynamicsProperty(0, 0, DYN_BOUNCE); }, 1.0f, 0.4f, "Param Change", false, false,
     IDC_DP_BOUNCE_EDIT, "1.0", "0.4"},
};

TEST_P(Edit, WritesItsValueWithItsUndoStepAndNotices) {
    const EditCase& c = GetParam();
    OpenAll();
    // The column holds float literals widened to double, so narrowing to float gives back the
    // exact stored value and equality is fair. After the edit a tolerance is used, because 55 /
    // 100 or 0.5 plus an arrow step need not round to the same float as the literal.
    ASSERT_DOUBLE_EQ(c.read(mtl), double(float(c.before)));
    EXPECT_EQ(State(c.rollout, c.control), c.shownBefore);
    // Opening the dialog may have logged notices of its own; from here on they belong to the edit.
    ClearLogs();

    c.act(*this);
    PumpMessages(); // the paint after the change message reloads the controls
    EXPECT_NEAR(c.read(mtl), c.after, 1e-6);
    EXPECT_EQ(State(c.rollout, c.control), c.shownAfter);
    // A step left open would take in the edits that follow, so each edit has to close what it
    // began, including those that record nothing.
    EXPECT_EQ(UndoStack::Level(), 0) << "no step left open";
    EXPECT_EQ(UndoStack::UndoCount(), c.undoName ? 1 : 0);
    if (c.undoName) {
        EXPECT_STREQ(UndoStack::UndoName(), c.undoName);
    }
    // Only whether a notice came is compared, not how many, since the number may vary with the
    // kind of control.
    EXPECT_EQ(MtlChanges() > 0, c.mtlChanged);
    EXPECT_EQ(OwnChanges() > 0, c.notified);

    // Rows without a step end here, as there is nothing for Undo to take back.
    if (!c.undoName) return;
    ASSERT_TRUE(UndoStack::Undo());
    // Undo restores the block; the control follows only with the paint, so messages are pumped
    // before it is read.
    PumpMessages();
    EXPECT_NEAR(c.read(mtl), c.before, 1e-6);
    EXPECT_EQ(State(c.rollout, c.control), c.shownBefore) << "undo shows the value again";
}

// The row's name becomes part of the test's name, so it must be unique in the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Editor, Edit, ::testing::ValuesIn(editCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
