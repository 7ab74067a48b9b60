// The material's five parameter blocks against their tables: block identity, and for every
// parameter its id, internal name, type, flags, default, range, label, reference, sub-texmap,
// control and spinner, in declaration order.
#include "fixtures.h"
#include "host/iparamm2.h"
#include "materials/special/glass/resource.h"
#include "support/module.h"
#include "tests/common/block_table_checks.h"
#include "tests/common/descriptor_errors.h"

namespace {

// Each row's position is its index: the identity test walks descriptors 0 to 4 and hands row i to
// descriptor i, so a new row goes where its block is declared. The first column repeats that
// index, and it is the number each parameter row below starts with. APPENDROLL_CLOSED makes a
// rollout start folded; the rows with 0, refraction and highlight, start open. The last column
// says whether the block must carry the shared Phong dialog procedure, which holds for the
// highlight block alone.
const BlockRow kBlocks[] = {
    {0, "os_shader_base_params", 1, 1064, 35, "Ostrel Base Options", APPENDROLL_CLOSED, false},
    {1, "refraction_params", 2, 1065, 10, "Refraction Parameters", 0, false},
    {2, "reflection_params", 3, 1066, 36, "Reflection Parameters", APPENDROLL_CLOSED, false},
    {3, "miscellaneous_params", 4, 1062, 25, "Surface Deformation", APPENDROLL_CLOSED, false},
    {4, "highlight_params", 16, 105, 81, "Highlight Parameters", 0, true},
};

// A row has two default columns, a number and a colour. Numeric parameters use the first and fill
// the second with kNone; colour parameters put 0 in the first and their real default in the
// second, as refr_filter_color does with 0 and kWhite. The one TYPE_POINT3 row,
// refr_absorptivity_aspect, borrows the colour column too, so its kWhite means the vector (1, 1,
// 1), an even ratio between red, green and blue.
const Color kNone, kWhite(1, 1, 1), kBlack(0, 0, 0);
// Every TYPE_TEXMAP row carries R, and those rows alone name a reference and a sub-texmap; all
// others hold -1 in both columns. Sub-texmaps run from 0 to 13 without a gap, but references run
// from 5 to 15 and then from 17 to 19, because 16 already stands in the highlight block's row. So
// the reference is the sub-texmap plus 5 up to the displacement map (10 and 15), and plus 6 for
// the highlight's maps (11 and 17). D marks only the absorption lock and its aspect.
constexpr int A = P_ANIMATABLE, R = P_OWNERS_REF, D = P_RESET_DEFAULT;
// The control type goes with the number of control ids in the braces. A spinner row lists two, as
// {1022, 1018} does; the radio row lists its buttons; check boxes, swatches, map buttons and list
// boxes list one. NO goes with empty braces, for a value that has no control of its own. Control
// ids are not unique across blocks: 1002 is a check box in both the base and the refraction block,
// so an id means something only together with its row's block.
constexpr ControlType2 NO = TYPE_NOCONTROL, CB = TYPE_SINGLECHECKBOX, CK = TYPE_CHECKBUTTON,
                       SP = TYPE_SPINNER, SW = TYPE_COLORSWATCH, MB = TYPE_TEXMAPBUTTON, LB = TYPE_INTLISTBOX,
                       RD = TYPE_RADIO;
constexpr EditSpinnerType I = EDITTYPE_INT, F = EDITTYPE_FLOAT, U = EDITTYPE_UNIVERSE;
// kAuto lets the spinner's step grow with its value, which suits distances without a natural
// scale, and it appears only in the U rows. kBig is the upper limit of floats that are open at the
// top. The map amounts differ in their limits and must not be levelled: most filter, environment,
// index and gloss amounts go from 0 to 999999, the absorption and highlight maps stop at 100, and
// bump and displacement also take negative amounts down to -999999.
constexpr float kAuto = SPIN_AUTOSCALE, kBig = 100000000.0f;

// clang-format off
const ParamRow kRows[] = {
    {0, 0, "two_sided", TYPE_BOOL, 0, "2-Sided On", 1, kNone, false, 0, 0, -1, -1, CB, {1000}, F, 0},
    {0, 1, "facemap", TYPE_BOOL, 0, "Face Mapping On", 0, kNone, false, 0, 0, -1, -1, CB, {1001}, F, 0},
    {0, 4, "faceted", TYPE_BOOL, 0, "Faceted On", 0, kNone, false, 0, 0, -1, -1, CB, {1056}, F, 0},
    {0, 5, "opaque_alpha", TYPE_BOOL, 0, "Opaque Alpha On", 1, kNone, false, 0, 0, -1, -1, CB, {1057}, F, 0},
    {0, 2, "gen_caustics", TYPE_BOOL, 0, "Generate Caustics On", 1, kNone, false, 0, 0, -1, -1, CB, {1002}, F, 0},
    {0, 3, "transp_shadows", TYPE_BOOL, 0, "Transparent RT Shadows ON", 1, kNone, false, 0, 0, -1, -1, CB, {1003}, F, 0},

    {1, 0, "refraction_source", TYPE_INT, 0, "Refraction Source", 1, kNone, true, 0, 99999999, -1, -1, LB, {1012}, F, 0},
    {1, 1, "refr_filter_color", TYPE_RGBA, A, "Refract Filter Color", 0, kWhite, false, 0, 0, -1, -1, SW, {1130}, F, 0},
    {1, 2, "refr_filter_map_amt", TYPE_INT, A, "Refract Filter Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1022, 1018}, I, 1},
    {1, 3, "refr_filter_map", TYPE_TEXMAP, R, "Refract Filter Map", 0, kNone, false, 0, 0, 5, 0, MB, {1741}, F, 0},
    {1, 4, "refr_filter_map_on", TYPE_BOOL, 0, "Refract Filter Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1002}, F, 0},
    {1, 5, "refr_env_on", TYPE_BOOL, 0, "Refract Local Environment On", 0, kNone, false, 0, 0, -1, -1, CB, {1010}, F, 0},
    {1, 6, "refr_env_color", TYPE_RGBA, A, "Refract Environment Color", 0, kBlack, false, 0, 0, -1, -1, SW, {1131}, F, 0},
    {1, 7, "refr_env_map_amt", TYPE_INT, A, "Refract Environment Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1041, 1042}, I, 1},
    {1, 8, "refr_env_map", TYPE_TEXMAP, R, "Refract Environment Map", 0, kNone, false, 0, 0, 6, 1, MB, {1743}, F, 0},
    {1, 9, "refr_env_map_on", TYPE_BOOL, 0, "Refract Environment Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1011}, F, 0},
    {1, 10, "refract_ior", TYPE_FLOAT, A, "Refractive IOR", 1.56f, kNone, true, 0.001f, kBig, -1, -1, SP, {1017, 1016}, F, 0.01f},
    {1, 11, "refr_ior_map_amt", TYPE_INT, A, "Refract IOR Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1004, 1005}, I, 1},
    {1, 12, "refr_ior_map", TYPE_TEXMAP, R, "Refract IOR Map", 0, kNone, false, 0, 0, 7, 2, MB, {1747}, F, 0},
    {1, 13, "refr_ior_map_on", TYPE_BOOL, 0, "Refract IOR Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1015}, F, 0},
    {1, 14, "refr_gloss_on", TYPE_BOOL, A, "Refract Gloss On", 0, kNone, false, 0, 0, -1, -1, CB, {1019}, F, 0},
    {1, 15, "refr_gloss_type", TYPE_INT, A, "Refract Gloss Type", 1, kNone, true, 0, 99999999, -1, -1, LB, {1020}, F, 0},
    {1, 17, "refr_glossiness", TYPE_FLOAT, A, "Refract Gloss Focus", 80, kNone, true, 1, kBig, -1, -1, SP, {1027, 1033}, F, 1},
    {1, 16, "refr_gloss_sample_rate", TYPE_INT, A, "Refract Gloss Sample Rate", 10, kNone, true, 1, 32, -1, -1, SP, {1030, 1035}, I, 0.01f},
    {1, 32, "refr_gloss_adapt_on", TYPE_BOOL, A, "Refract Gloss Adaptive Sampling On", 1, kNone, false, 0, 0, -1, -1, CB, {1050}, F, 0},
    {1, 33, "refr_gloss_max_error", TYPE_FLOAT, A, "Refract Gloss Max Error", 0.01f, kNone, true, 0, 1, -1, -1, SP, {1051, 1053}, F, 0.001f},
    {1, 19, "refr_focus_map_amt", TYPE_INT, A, "Refract Gloss Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1031, 1039}, I, 1},
    {1, 20, "refr_focus_map", TYPE_TEXMAP, R, "Refract Gloss Map", 0, kNone, false, 0, 0, 8, 3, MB, {1745}, F, 0},
    {1, 21, "refr_focus_map_on", TYPE_BOOL, 0, "Refract Gloss Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1032}, F, 0},
    {1, 22, "refr_absorption_on", TYPE_BOOL, 0, "Absorption ON", 0, kNone, false, 0, 0, -1, -1, CB, {1024}, F, 0},
    {1, 34, "refr_absorption_type", TYPE_INT, 0, "Absorption Type", 1, kNone, true, 0, 3, -1, -1, LB, {1067}, F, 0},
    {1, 27, "refr_absorptivity_red", TYPE_FLOAT, A, "Red Absorptivity", 0.1f, kNone, true, 0, kBig, -1, -1, SP, {1029, 1043}, F, 0.01f},
    {1, 35, "refr_absorptivity_green", TYPE_FLOAT, A, "Green Absorptivity", 0.1f, kNone, true, 0, kBig, -1, -1, SP, {1037, 1054}, F, 0.01f},
    {1, 36, "refr_absorptivity_blue", TYPE_FLOAT, A, "Blue Absorptivity", 0.1f, kNone, true, 0, kBig, -1, -1, SP, {1038, 1056}, F, 0.01f},
    {1, 39, "refr_absorptivity_lock", TYPE_BOOL, D, "Absorption Aspect Lock On", 1, kNone, false, 0, 0, -1, -1, CK, {1098}, F, 0},
    {1, 40, "refr_absorptivity_aspect", TYPE_POINT3, D, "Absorption Lock Aspect", 0, kWhite, false, 0, 0, -1, -1, NO, {}, F, 0},
    {1, 37, "refr_absorption_start", TYPE_FLOAT, A, "Absorption Start", 0, kNone, true, 0, kBig, -1, -1, SP, {1061, 1062}, U, kAuto},
    {1, 38, "refr_absorption_end", TYPE_FLOAT, A, "Absorption End", 100, kNone, true, 0, kBig, -1, -1, SP, {1064, 1065}, U, kAuto},
    {1, 23, "refr_absorption_color", TYPE_RGBA, A, "Absorption Color", 0, kBlack, false, 0, 0, -1, -1, SW, {1132}, F, 0},
    {1, 24, "refr_absorption_map_amt", TYPE_INT, A, "Absorption Map Amount", 100, kNone, true, 0, 100, -1, -1, SP, {1025, 1028}, I, 1},
    {1, 25, "refr_absorption_map", TYPE_TEXMAP, R, "Absorption Map", 0, kNone, false, 0, 0, 9, 4, MB, {1742}, F, 0},
    {1, 26, "refr_absorption_map_on", TYPE_BOOL, 0, "Absorption Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1003}, F, 0},
    {1, 28, "refr_disperse_on", TYPE_BOOL, 0, "Dispersion On", 0, kNone, false, 0, 0, -1, -1, CB, {1023}, F, 0},
    {1, 29, "refr_spectral_type", TYPE_INT, 0, "Spectral Type", 0, kNone, true, 0, 1, -1, -1, LB, {1026}, F, 0},
    {1, 30, "refr_disperse_variance", TYPE_FLOAT, A, "Dispersion Variance", 0.1f, kNone, true, 0, kBig, -1, -1, SP, {1006, 1007}, F, 0.01f},
    {1, 31, "refr_spectral_steps", TYPE_INT, A, "Spectral Steps", 6, kNone, true, 3, 81, -1, -1, SP, {1009, 1008}, I, 3},

    {2, 0, "reflection_source", TYPE_INT, 0, "Reflection Source", 1, kNone, true, 0, 99999999, -1, -1, LB, {1019}, F, 0},
    {2, 1, "refl_filter_color", TYPE_RGBA, A, "Reflect Filter Color", 0, kWhite, false, 0, 0, -1, -1, SW, {1132}, F, 0},
    {2, 2, "refl_filter_map_amt", TYPE_INT, A, "Reflect Filter Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1026, 1027}, I, 1},
    {2, 3, "refl_filter_map", TYPE_TEXMAP, R, "Reflect Filter Map", 0, kNone, false, 0, 0, 10, 5, MB, {1745}, F, 0},
    {2, 4, "refl_filter_map_on", TYPE_BOOL, 0, "Reflect Filter Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1006}, F, 0},
    {2, 5, "refl_env_on", TYPE_BOOL, 0, "Reflect Local Environment On", 0, kNone, false, 0, 0, -1, -1, CB, {1007}, F, 0},
    {2, 6, "refl_env_color", TYPE_RGBA, A, "Reflect Environment Color", 0, kBlack, false, 0, 0, -1, -1, SW, {1133}, F, 0},
    {2, 7, "refl_env_map_amt", TYPE_INT, A, "Reflect Environment Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1032, 1033}, I, 1},
    {2, 8, "refl_env_map", TYPE_TEXMAP, R, "Reflect Environment Map", 0, kNone, false, 0, 0, 11, 6, MB, {1746}, F, 0},
    {2, 9, "refl_env_map_on", TYPE_BOOL, 0, "Reflect Environment Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1008}, F, 0},
    {2, 10, "reflect_ior", TYPE_FLOAT, A, "Reflective IOR", 1.56f, kNone, true, 0.001f, kBig, -1, -1, SP, {1036, 1035}, F, 0.01f},
    {2, 11, "refl_ior_map_amt", TYPE_INT, A, "Reflect IOR Map Amt", 100, kNone, true, 0, 999999, -1, -1, SP, {1031, 1030}, I, 1},
    {2, 12, "refl_ior_map", TYPE_TEXMAP, R, "Reflect IOR Map", 0, kNone, false, 0, 0, 12, 7, MB, {1748}, F, 0},
    {2, 13, "refl_ior_map_on", TYPE_BOOL, 0, "Reflect IOR Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1034}, F, 0},
    {2, 14, "refl_gloss_on", TYPE_BOOL, A, "Reflect Gloss On", 0, kNone, false, 0, 0, -1, -1, CB, {1010}, F, 0},
    {2, 15, "refl_gloss_type", TYPE_INT, A, "Reflect Gloss Type", 1, kNone, true, 0, 99999999, -1, -1, LB, {1011}, F, 0},
    {2, 17, "refl_glossiness", TYPE_FLOAT, A, "Reflect Gloss Focus", 80, kNone, true, 1, kBig, -1, -1, SP, {1023, 1022}, F, 1},
    {2, 16, "refl_gloss_sample_rate", TYPE_INT, A, "Reflect Gloss Sample Rate", 10, kNone, true, 1, 32, -1, -1, SP, {1025, 1024}, I, 0.01f},
    {2, 25, "refl_gloss_adapt_on", TYPE_BOOL, A, "Reflect Gloss Adaptive Sampling On", 1, kNone, false, 0, 0, -1, -1, CB, {1039}, F, 0},
    {2, 26, "refl_gloss_max_error", TYPE_FLOAT, A, "Reflect Gloss Max Error", 0.01f, kNone, true, 0, 1, -1, -1, SP, {1040, 1042}, F, 0.001f},
    {2, 19, "refl_focus_map_amt", TYPE_INT, A, "Reflect Gloss Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1029, 1028}, I, 1},
    {2, 20, "refl_focus_map", TYPE_TEXMAP, R, "Reflect Gloss Map", 0, kNone, false, 0, 0, 13, 8, MB, {1744}, F, 0},
    {2, 21, "refl_focus_map_on", TYPE_BOOL, 0, "Reflect Gloss Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1013}, F, 0},
    {2, 22, "reflection_compositor", TYPE_INT, 0, "Reflect Composite Type", 0, kNone, true, 0, 2, -1, -1, LB, {1037}, F, 0},
    {2, 23, "refl_on", TYPE_BOOL, 0, "Reflection On", 1, kNone, false, 0, 0, -1, -1, CB, {1050}, F, 0},
    {2, 24, "refl_fresnel_on", TYPE_BOOL, 0, "Fresnel Reflection On", 1, kNone, false, 0, 0, -1, -1, CB, {1049}, F, 0},
    {2, 27, "refl_decay_on", TYPE_BOOL, 0, "Decay On", 0, kNone, false, 0, 0, -1, -1, CB, {1045}, F, 0},
    {2, 28, "refl_decay_type", TYPE_INT, 0, "Decay Type", 0, kNone, true, 0, 3, -1, -1, LB, {1067}, F, 0},
    {2, 29, "refl_decay_start", TYPE_FLOAT, A, "Decay Start", 0, kNone, true, 0, kBig, -1, -1, SP, {1061, 1062}, U, kAuto},
    {2, 30, "refl_decay_end", TYPE_FLOAT, A, "Decay End", 100, kNone, true, 0, kBig, -1, -1, SP, {1064, 1065}, U, kAuto},
    {2, 32, "refl_decay_to_type", TYPE_INT, 0, "Decay Fade To Type", 1, kNone, true, 0, 2, -1, -1, RD, {1046, 1047}, F, 0},
    {2, 33, "refl_decay_color", TYPE_RGBA, A, "Decay Color", 0, kBlack, false, 0, 0, -1, -1, SW, {1135}, F, 0},
    {2, 31, "refl_decay_env_level", TYPE_FLOAT, A, "Decay Environment Level", 1, kNone, true, 0, kBig, -1, -1, SP, {1043, 1044}, F, 0.01f},

    {3, 0, "bump_map_amt", TYPE_INT, A, "Bump Map Amount", 30, kNone, true, -999999, 999999, -1, -1, SP, {1021, 1020}, I, 1},
    {3, 1, "bump_map", TYPE_TEXMAP, R, "Bump Map", 0, kNone, false, 0, 0, 14, 9, MB, {1742}, F, 0},
    {3, 2, "bump_map_on", TYPE_BOOL, 0, "Bump Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1003}, F, 0},
    {3, 3, "displace_map_amt", TYPE_INT, A, "Displacement Map Amount", 100, kNone, true, -999999, 999999, -1, -1, SP, {1027, 1026}, I, 1},
    {3, 4, "displace_map", TYPE_TEXMAP, R, "Displacement Map", 0, kNone, false, 0, 0, 15, 10, MB, {1745}, F, 0},
    {3, 5, "displace_map_on", TYPE_BOOL, 0, "Displacement Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1013}, F, 0},

    {4, 0, "highlight_type", TYPE_INT, 0, "Highlight Type", 1, kNone, true, 0, 99999999, -1, -1, LB, {1034}, F, 0},
    {4, 1, "soften_amt", TYPE_FLOAT, A, "Soften", 0.1f, kNone, true, 0, 5, -1, -1, SP, {218, 328}, F, 0.1f},
    {4, 2, "specular_color", TYPE_RGBA, A, "Specular Color", 0, kWhite, false, 0, 0, -1, -1, SW, {1057}, F, 0},
    {4, 3, "specular_color_map_amt", TYPE_INT, A, "Specular Map Amount", 100, kNone, true, 0, 100, -1, -1, SP, {1101, 1102}, I, 1},
    {4, 4, "specular_color_map", TYPE_TEXMAP, R, "Specular Color Map", 0, kNone, false, 0, 0, 17, 11, MB, {1143}, F, 0},
    {4, 5, "specular_color_map_on", TYPE_BOOL, 0, "Specular Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1103}, F, 0},
    {4, 6, "spec_level_amt", TYPE_INT, A, "Specular Level", 80, kNone, true, 0, 10000, -1, -1, SP, {1132, 1133}, I, 1},
    {4, 7, "spec_level_map_amt", TYPE_INT, A, "Specular Level Map Amt", 100, kNone, true, 0, 100, -1, -1, SP, {1104, 1105}, I, 1},
    {4, 8, "spec_level_map", TYPE_TEXMAP, R, "Specular Level Map", 0, kNone, false, 0, 0, 18, 12, MB, {1144}, F, 0},
    {4, 9, "spec_level_map_on", TYPE_BOOL, 0, "Specular Level Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1106}, F, 0},
    {4, 10, "glossiness_amt", TYPE_INT, A, "Glossiness Amount", 60, kNone, true, -1000, 1000, -1, -1, SP, {1134, 1135}, I, 1},
    {4, 11, "glossiness_map_amt", TYPE_INT, A, "Glossiness Map Amount", 100, kNone, true, 0, 100, -1, -1, SP, {1107, 1108}, I, 1},
    {4, 12, "glossiness_map", TYPE_TEXMAP, R, "Glossiness Map", 0, kNone, false, 0, 0, 19, 13, MB, {1145}, F, 0},
    {4, 13, "glossiness_map_on", TYPE_BOOL, 0, "Glossiness Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1109}, F, 0},
};
// clang-format on

TEST_F(GlassFixture, EachBlockHasItsIdentityInTheRolloutOrder) {
    // This is the class descriptor, which exists once for the class, while mtl is the fixture's
    // instance; the helper gets both.
    ClassDesc2* cd = GetGlassMtlDesc();
    // The count is asserted before the loop, so that a missing block ends the test here rather
    // than being asked for by index. This 5, the loop's limit and the rows of kBlocks have to
    // change together.
    ASSERT_EQ(cd->NumParamBlockDescs(), 5);
    for (int i = 0; i < 5; ++i) {
        const BlockRow& b = kBlocks[i];
        // The trace adds the block's name to failures raised inside the helper, which would
        // otherwise show only the helper's own location.
        SCOPED_TRACE(b.name);
        ParamBlockDesc2* d = ExpectBlockIdentity(cd, mtl, i, b, kRows);
        // An assertion and not an expectation, since the next statement dereferences d. It leaves
        // the whole test, so the blocks after this one are not looked at.
        ASSERT_NE(d, nullptr);
        // Comparing two truth values checks both directions: the highlight block must have the
        // Phong procedure, and the other four must not have it.
        EXPECT_EQ(d->dlgProc == GetPhongDlgProc(), b.highlightProc);
    }
}

// The rows of all five blocks lie in one flat table, and r.block tells the helper where to look.
// Parameter ids do not follow the row order: the base block lists 0, 1, 4, 5, 2, 3. A row is
// therefore found by its block and id, never by its position.
TEST_F(GlassFixture, EveryParameterMatchesItsRow) {
    for (const ParamRow& r : kRows) {
        SCOPED_TRACE(r.name);
        const ParamDef* d = ExpectParamMatchesRow(mtl, r);
        // Without a definition there is no accessor to look at. Going on to the next row, instead
        // of asserting, lets one run report every row that is wrong.
        if (!d) continue;
        // This picks three rows: the specular colour, specular level and glossiness maps. The
        // accessors of the other blocks' maps are not checked here.
        if (r.type == TYPE_TEXMAP && r.block == highlight_params) {
            EXPECT_NE(d->accessor, nullptr) << "the highlight's maps carry its accessor";
        }
    }
}

// Every control the tables name is in its block's template.
TEST_F(GlassFixture, EveryBoundControlIsInItsTemplate) { ExpectBoundControlsInTemplates(kBlocks, kRows); }

// No row goes in, so a mistake in the tables above cannot make this test fail or pass; it concerns
// the descriptors themselves.
TEST_F(GlassFixture, TheBlockTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

} // namespace
