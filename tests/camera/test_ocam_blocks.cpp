// The camera's block "camera_parameters" against the table of its parameters: ids, names, types,
// flags, defaults, ranges, controls, accessors and the switches' enabled controls.
#include <vector>
#include "camera_fixture.h"
#include "ocam_accessor.h"
#include "resource.h"
#include "tests/common/block_rows.h"
#include "tests/common/descriptor_errors.h"

namespace {

// These four flags are also the ones EveryParameterIsItsRow masks out of a definition. A row using
// a further flag would need that mask widened too, or the comparison would fail.
constexpr int kAnim = P_ANIMATABLE;
constexpr int kTransient = P_TRANSIENT;
constexpr int kNoInit = P_NO_INIT;
constexpr int kReset = P_RESET_DEFAULT;
constexpr float kAuto = SPIN_AUTOSCALE;

// The defaults describe a parameter without a control, which is what None returns. The fields spin
// and scale are compared only for spinners, so in the other kinds of control they are mere
// fillers.
struct Control {
    ControlType2 type = TYPE_NOCONTROL;
    EditSpinnerType spin = EDITTYPE_FLOAT;
    std::vector<int> ids;
    float scale = 0.0f;
};
Control None() { return {}; }
// The edit field's id comes first and the spinner's second. The ids are compared as a whole
// vector, so the order counts even where the numbers run the other way, as with 1073 and 1072 for
// clip_near.
Control FloatSpinner(int edit, int spin, float scale) {
    return {TYPE_SPINNER, EDITTYPE_FLOAT, {edit, spin}, scale};
}
// World spinners edit scene distances, so they take the universe type and the automatic scale
// where the plain float spinners name a fixed step such as 0.1.
Control WorldSpinner(int edit, int spin) { return {TYPE_SPINNER, EDITTYPE_UNIVERSE, {edit, spin}, kAuto}; }
Control Check(int id) { return {TYPE_SINGLECHECKBOX, EDITTYPE_FLOAT, {id}, 0.0f}; }
Control Swatch(int id) { return {TYPE_COLORSWATCH, EDITTYPE_FLOAT, {id}, 0.0f}; }

// One row is the full expectation for one parameter. Rows are looked up by id and not by position,
// so the ids may stand out of sequence, as 16 does between 2 and 3.
struct Row {
    ParamID id;
    const char* name;
    ParamType2 type;
    int flags;
    const char* localName;
    // One float column serves the float, integer and switch defaults; for the last two it is
    // converted to int before comparing. Colour rows leave it 0 and give their default in the next
    // column.
    float def;
    Color color;
    // Where this is false, the rows write 0 for both low and high as placeholders, which do not
    // mean a range from 0 to 0.
    bool hasRange;
    float low, high;
    Control control;
    bool accessor;
    // These are parameter ids, not control ids: clip_on lists 27 and 28, which are the rows
    // clip_solid and clip_color.
    std::vector<int> enables;
};

// Fills the colour column of the rows whose type is not TYPE_RGBA. Their default is taken from the
// float column instead.
const Color kNoColor(0.0f, 0.0f, 0.0f);

// clang-format off
const Row kRows[] = {
    {0,  "fov_internal",             TYPE_FLOAT, kAnim,              "FOV",                     kPi / 4, kNoColor, true, 4.363323e-7f, kTwoPi, None(), true, {}},
    {1,  "fov",                      TYPE_FLOAT, kTransient | kNoInit, "FOV UI Value",          45, kNoColor, true, 0.000025f, 360, FloatSpinner(1015, 1016, 0.1f), true, {}},
    {2,  "focal_length",             TYPE_FLOAT, kTransient | kNoInit, "Focal Length",          45, kNoColor, true, 0.0001f, 10000, FloatSpinner(3000, 3001, 0.1f), true, {}},
    {16, "filmgate",                 TYPE_FLOAT, 0,                  "Aperture",                45, kNoColor, true, 1e-6f, 360, FloatSpinner(3002, 3003, 0.1f), true, {}},
    {3,  "target_distance_internal", TYPE_FLOAT, kAnim,              "Target Distance",         160, kNoColor, true, 0.001f, 1e30f, None(), true, {}},
    {32, "target_distance",          TYPE_FLOAT, kTransient,         "Target Distance",         160, kNoColor, true, 0.001f, 1e30f, WorldSpinner(1070, 1071), true, {}},
    {33, "preserve_view",            TYPE_BOOL,  kReset,             "Preserve View",           0, kNoColor, false, 0, 0, {TYPE_CHECKBUTTON, EDITTYPE_FLOAT, {4011}, 0.0f}, false, {}},
    {4,  "clip_near",                TYPE_FLOAT, kAnim,              "Near Clip Distance",      1, kNoColor, true, 0, 1e30f, WorldSpinner(1073, 1072), true, {}},
    {5,  "clip_far",                 TYPE_FLOAT, kAnim,              "Far Clip Distance",       1000, kNoColor, true, 0, 1e30f, WorldSpinner(1075, 1074), true, {}},
    {6,  "range_near",               TYPE_FLOAT, kAnim,              "Near Environment Range",  0, kNoColor, true, 0, 1e30f, WorldSpinner(3059, 3060), true, {}},
    {7,  "range_far",                TYPE_FLOAT, kAnim,              "Far Environment Range",   1000, kNoColor, true, 0, 1e30f, WorldSpinner(3057, 3058), true, {}},
    {8,  "fov_type",                 TYPE_INT,   0,                  "FOV Type",                0, kNoColor, true, 0, 2, None(), false, {}},
    {9,  "cam_type",                 TYPE_INT,   0,                  "Camera Type",             0, kNoColor, true, 0, 2, None(), false, {}},
    {10, "lens_type",                TYPE_INT,   0,                  "Lens Type",               0, kNoColor, false, 0, 0, None(), false, {}},
    {11, "display_cone_show_on",     TYPE_BOOL,  0,                  "Cone On",                 0, kNoColor, false, 0, 0, Check(1019), false, {}},
    {12, "display_horizon_on",       TYPE_BOOL,  0,                  "Horizon On",              0, kNoColor, false, 0, 0, Check(1020), false, {}},
    {13, "clip_on",                  TYPE_BOOL,  0,                  "Manual Clipping On",      0, kNoColor, false, 0, 0, Check(3035), false, {27, 28}},
    {14, "ortho_on",                 TYPE_BOOL,  0,                  "Ortho On",                0, kNoColor, false, 0, 0, None(), false, {}},
    {15, "range_show_on",            TYPE_BOOL,  0,                  "Athm Raneges On",         0, kNoColor, false, 0, 0, Check(1050), false, {25, 26}},
    {17, "dof_on",                   TYPE_BOOL,  0,                  "Depth of Field On",       0, kNoColor, false, 0, 0, Check(1007), false, {18, 19, 20}},
    {18, "dof_show_on",              TYPE_BOOL,  0,                  "Show Depth of Field",     0, kNoColor, false, 0, 0, Check(1009), false, {29}},
    {19, "dof_focus_distance",       TYPE_FLOAT, kAnim,              "Focus Distance",          200, kNoColor, true, 0, 1e30f, WorldSpinner(3004, 3005), false, {}},
    {20, "dof_fstop",                TYPE_FLOAT, kAnim,              "f-stop",                  7, kNoColor, true, 1.2f, 22.8f, FloatSpinner(3006, 3007, 0.1f), false, {}},
    {21, "icon_size",                TYPE_FLOAT, 0,                  "Icon Size",               1, kNoColor, true, 1e-10f, 1e30f, WorldSpinner(3008, 3009), true, {}},
    {22, "icon_fixed_on",            TYPE_BOOL,  0,                  "Icon size Wold Size on",  0, kNoColor, false, 0, 0, Check(1014), false, {}},
    {23, "display_cone_solid",       TYPE_BOOL,  0,                  "Solid Cone On",           1, kNoColor, false, 0, 0, Check(1024), false, {}},
    {34, "display_cone_flat",        TYPE_BOOL,  0,                  "Flat Cone On",            0, kNoColor, false, 0, 0, Check(1028), false, {}},
    {24, "display_cone_color",       TYPE_RGBA,  0,                  "Cone Color",              0, Color(0.78f, 0.9f, 1.0f), false, 0, 0, Swatch(1023), false, {}},
    {25, "range_solid",              TYPE_BOOL,  0,                  "Solid Range on",          1, kNoColor, false, 0, 0, Check(1018), false, {}},
    {26, "range_color",              TYPE_RGBA,  0,                  "Range Color",             0, Color(1.0f, 1.0f, 0.0f), false, 0, 0, Swatch(1017), false, {}},
    {27, "clip_solid",               TYPE_BOOL,  0,                  "Solid Clipping Planes",   1, kNoColor, false, 0, 0, Check(1022), false, {}},
    {28, "clip_color",               TYPE_RGBA,  0,                  "Clipping planes Color",   0, Color(1.0f, 0.0f, 0.0f), false, 0, 0, Swatch(1021), false, {}},
    {29, "dof_solid",                TYPE_BOOL,  0,                  "Solid Depth of Field",    1, kNoColor, false, 0, 0, Check(1026), false, {}},
    {30, "dof_color",                TYPE_RGBA,  0,                  "Depth of Field Color",    0, Color(0.0f, 0.5f, 1.0f), false, 0, 0, Swatch(1027), false, {}},
    {31, "icon_opacity",             TYPE_FLOAT, 0,                  "Solid Icon Opacity",      50, kNoColor, true, 0, 100, FloatSpinner(3010, 3011, 0.1f), false, {}},
};
// clang-format on

TEST(CameraBlocks, TheTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

TEST_F(CameraFixture, TheBlockIsTheAutomaticRolloutOnReferenceOne) {
    ParamBlockDesc2* d = Block()->GetDesc();
    EXPECT_EQ(d->ID, 0);
    EXPECT_EQ(d->int_name, TSTR("camera_parameters"));
    // The flags are compared whole, so an additional flag on the block fails here, unlike the
    // parameter flags, which are masked first.
    EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
    EXPECT_EQ(d->ref_no, 1);
    EXPECT_EQ(d->dlg_template, 124);
    EXPECT_EQ(d->title, IDS_OCAM_PARAMETERS);
    EXPECT_EQ(Block()->GetLocalName(), TSTR("OCam Parameters"));
    // The row test walks the table and can't notice a parameter that has no row. The equal count
    // closes that gap: a parameter added to the block needs a row here as well.
    EXPECT_EQ(d->Count(), int(std::size(kRows)));
    // The reference index must lead to the very same block object, which ties OCAM_PBLOCK_REF to
    // the ref_no of 1 checked above.
    EXPECT_EQ(cam->GetReference(OCAM_PBLOCK_REF), Block());
}

TEST_F(CameraFixture, EveryParameterIsItsRow) {
    for (const Row& r : kRows) {
        // Adds the row's name to a failure message; otherwise all rows would fail at the same
        // source lines with nothing to tell them apart.
        SCOPED_TRACE(r.name);
        const ParamDef& d = Block()->GetParamDef(r.id);
        // Asserted rather than expected, because with the wrong definition the remaining
        // comparisons would report differences that belong to another parameter.
        ASSERT_EQ(d.ID, r.id);
        EXPECT_EQ(d.int_name, TSTR(r.name));
        EXPECT_EQ(d.type, r.type);
        // Flags outside these four are ignored, so a row lists just the ones that matter to
        // animation, storage and reset.
        EXPECT_EQ(d.flags & (P_ANIMATABLE | P_TRANSIENT | P_NO_INIT | P_RESET_DEFAULT), r.flags);
        EXPECT_EQ(Block()->GetLocalName(r.id), TSTR(r.localName));
        // The definition keeps a colour in p, a float in f and the rest in i, so the type decides
        // which member may be read. Switches take the last branch: preserve_view, for instance,
        // compares i with int(0).
        if (r.type == TYPE_RGBA)
            EXPECT_EQ(Color(d.def.p.x, d.def.p.y, d.def.p.z), r.color);
        else if (r.type == TYPE_FLOAT)
            EXPECT_FLOAT_EQ(d.def.f, r.def);
        else
            EXPECT_EQ(d.def.i, int(r.def));
        ExpectRange(d, r.hasRange, r.low, r.high);
        EXPECT_EQ(d.ctrl_type, r.control.type);
        EXPECT_EQ(d.ctrl_IDs, r.control.ids);
        // A checkbox or swatch has no meaningful spinner type or scale, so comparing the fillers
        // from its row would prove nothing.
        if (r.control.type == TYPE_SPINNER) {
            EXPECT_EQ(d.spin_type, r.control.spin);
            EXPECT_EQ(d.scale, r.control.scale);
        }
        // Rows marked true must all share the one accessor object, and the others must have none.
        // The cast to the base type gives both sides of the comparison the same pointer type.
        EXPECT_EQ(d.accessor, r.accessor ? static_cast<PBAccessor*>(&theOCamAccessor) : nullptr);
        EXPECT_EQ(d.enable_ctrls, r.enables);
    }
}

// What a new camera's block holds: the defaults, but for what the camera sets itself (its type,
// its film gate) and what the accessor derives (the shown FOV, the focal length and the target
// distance, which is the camera's measured one).
TEST_F(CameraFixture, ANewCameraHoldsTheDefaults) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        // The two internal values are not skipped: the stored FOV must be kPi / 4 and the stored
        // target distance 160, although the values shown for them are derived.
        if (r.id == cam_type || r.id == cam_filmgate || r.id == cam_fov || r.id == cam_focal_length ||
            r.id == cam_target_distance)
            continue;
        ExpectDefault(Block(), r.id, r.def, r.color);
    }
    EXPECT_EQ(Block()->GetInt(cam_type), ocam_target);
    // The table's default for the film gate is 45, so 36 shows that the camera has replaced it
    // while being made.
    EXPECT_FLOAT_EQ(Float(cam_filmgate), 36.0f);
    EXPECT_NEAR(Float(cam_fov), 45.0f, 1e-4f);
    // The focal length is half the film gate over the tangent of half the FOV: 18 / tan(22.5
    // degrees) is about 43.46, not the 45 of the table.
    EXPECT_NEAR(Float(cam_focal_length), 18.0f / std::tan(kPi / 8), 1e-3f);
}

} // namespace
