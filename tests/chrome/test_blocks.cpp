// The material's three parameter blocks against their tables: block identity, and for every
// parameter its id, internal name, type, flags, default, range, label, reference, sub-texmap,
// control and spinner, in declaration order.
#include "fixtures.h"
#include "materials/special/chrome/chromemtl_dlg.h"
#include "host/iparamm2.h"
#include "materials/special/chrome/resource.h"
#include "support/module.h"
#include "tests/common/block_table_checks.h"
#include "tests/common/descriptor_errors.h"

namespace {

// Holds the expected shape of the material's parameter blocks as two tables, one row per block and
// one per parameter, and compares the live descriptors with them. The fixture creates a material,
// and the tests walk the rows, leaving the comparison to shared helpers that take the material or
// its class with a row. A parameter row names its block by the first number, so the order of
// kBlocks has to agree with those numbers. A change to a parameter's id, default, range or control
// needs the same change here.
const BlockRow kBlocks[] = {
    {0, "chrome_params", 1, 1062, 1, "Chrome Parameters", 0, false},
    {1, "os_shader_base_params", 2, 1063, 6, "Ostrel Base Options", APPENDROLL_CLOSED, false},
    {2, "highlight_params", 8, 105, 81, "Highlight Parameters", 0, true},
};

// kNone fills the colour column of rows whose parameter is not a colour; colour rows put their
// default there and leave the numeric default at 0.
const Color kNone, kWhite(1, 1, 1), kBlack(0, 0, 0);
// Short names keep each row on one line. In the rows, amounts and colours carry A, while maps
// carry R, as the material holds a reference to them, and on switches carry 0.
constexpr int A = P_ANIMATABLE, R = P_OWNERS_REF, D = P_RESET_DEFAULT;
// The control type goes with the ids in braces after it. A spinner row names two controls, a check
// box, swatch or map button one, and the radio row one for each of its two buttons.
constexpr ControlType2 NO = TYPE_NOCONTROL, CB = TYPE_SINGLECHECKBOX, CK = TYPE_CHECKBUTTON,
                       SP = TYPE_SPINNER, SW = TYPE_COLORSWATCH, MB = TYPE_TEXMAPBUTTON, LB = TYPE_INTLISTBOX,
                       RD = TYPE_RADIO;
// The spinner's number type. Rows without a spinner have F with a scale of 0 here as filler. U is
// used for the two decay distances, which are lengths in scene units.
constexpr EditSpinnerType I = EDITTYPE_INT, F = EDITTYPE_FLOAT, U = EDITTYPE_UNIVERSE;
// The rows below follow declaration order, not id order: ids 24 and 25 stand between 14 and 15,
// and 30 comes after 32. The pair before the control is reference and sub-texmap, so filter_map
// has 3, 0, and -1, -1 means neither. Control ids need to be distinct only within a block: 1002 is
// filter_map_on in block 0 and gen_caustics in block 1.
constexpr float kAuto = SPIN_AUTOSCALE, kBig = 100000000.0f;

// clang-format off
const ParamRow kRows[] = {
    {0, 0, "reflection_type", TYPE_INT, 0, "Reflection Type", 1, kNone, true, 0, 99999999, -1, -1, LB, {1012}, F, 0},
    {0, 1, "filter_color", TYPE_RGBA, A, "Filter Color", 0, kWhite, false, 0, 0, -1, -1, SW, {1130}, F, 0},
    {0, 2, "filter_map_amt", TYPE_INT, A, "Filter Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1019, 1018}, I, 1},
    {0, 3, "filter_map", TYPE_TEXMAP, R, "Filter Map", 0, kNone, false, 0, 0, 3, 0, MB, {1741}, F, 0},
    {0, 4, "filter_map_on", TYPE_BOOL, 0, "Filter Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1002}, F, 0},
    {0, 5, "local_environment_on", TYPE_BOOL, 0, "Local Environment On", 0, kNone, false, 0, 0, -1, -1, CB, {1005}, F, 0},
    {0, 6, "environment_color", TYPE_RGBA, A, "Environment Color", 0, kBlack, false, 0, 0, -1, -1, SW, {1131}, F, 0},
    {0, 7, "environment_map_amt", TYPE_INT, A, "Environment Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1031, 1030}, I, 1},
    {0, 8, "environment_map", TYPE_TEXMAP, R, "Environment Map", 0, kNone, false, 0, 0, 4, 1, MB, {1743}, F, 0},
    {0, 9, "environment_map_on", TYPE_BOOL, 0, "Environment Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1004}, F, 0},
    {0, 10, "gloss_on", TYPE_BOOL, A, "Gloss On", 0, kNone, false, 0, 0, -1, -1, CB, {1009}, F, 0},
    {0, 11, "gloss_type", TYPE_INT, A, "Gloss Falloff Type", 1, kNone, true, 0, 2, -1, -1, LB, {1008}, F, 0},
    {0, 13, "glossiness", TYPE_FLOAT, A, "Gloss Focus", 80, kNone, true, 1, kBig, -1, -1, SP, {1023, 1022}, F, 1},
    {0, 14, "gloss_sample_rate", TYPE_INT, A, "Gloss Sample Rate", 10, kNone, true, 1, 32, -1, -1, SP, {1025, 1024}, I, 0.01f},
    {0, 24, "gloss_adapt_on", TYPE_BOOL, A, "Gloss Adaptive Sampling On", 1, kNone, false, 0, 0, -1, -1, CB, {1035}, F, 0},
    {0, 25, "gloss_max_error", TYPE_FLOAT, A, "Gloss Max Error", 0.01f, kNone, true, 0, 1, -1, -1, SP, {1033, 1034}, F, 0.001f},
    {0, 15, "focus_map_amt", TYPE_INT, A, "Gloss Map Amount", 100, kNone, true, 0, 999999, -1, -1, SP, {1029, 1028}, I, 1},
    {0, 16, "focus_map", TYPE_TEXMAP, R, "Gloss Map", 0, kNone, false, 0, 0, 5, 2, MB, {1744}, F, 0},
    {0, 17, "focus_map_on", TYPE_BOOL, 0, "Gloss Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1007}, F, 0},
    {0, 26, "decay_on", TYPE_BOOL, 0, "Decay On", 0, kNone, false, 0, 0, -1, -1, CB, {1038}, F, 0},
    {0, 27, "decay_type", TYPE_INT, 0, "Decay Type", 0, kNone, true, 0, 3, -1, -1, LB, {1067}, F, 0},
    {0, 28, "decay_start", TYPE_FLOAT, A, "Decay Start", 0, kNone, true, 0, kBig, -1, -1, SP, {1061, 1062}, U, kAuto},
    {0, 29, "decay_end", TYPE_FLOAT, A, "Decay End", 100, kNone, true, 0, kBig, -1, -1, SP, {1064, 1065}, U, kAuto},
    {0, 31, "decay_to_type", TYPE_INT, 0, "Decay Fade To Type", 1, kNone, true, 0, 2, -1, -1, RD, {1041, 1042}, F, 0},
    {0, 32, "decay_color", TYPE_RGBA, A, "Decay Color", 0, kBlack, false, 0, 0, -1, -1, SW, {1132}, F, 0},
    {0, 30, "decay_env_level", TYPE_FLOAT, A, "Decay Environment Level", 1, kNone, true, 0, kBig, -1, -1, SP, {1039, 1043}, F, 0.01f},
    {0, 18, "bump_map_amt", TYPE_INT, A, "Bump Map Amount", 30, kNone, true, -999999, 999999, -1, -1, SP, {1021, 1020}, I, 1},
    {0, 19, "bump_map", TYPE_TEXMAP, R, "Bump Map", 0, kNone, false, 0, 0, 6, 3, MB, {1742}, F, 0},
    {0, 20, "bump_map_on", TYPE_BOOL, 0, "Bump Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1003}, F, 0},
    {0, 21, "displace_map_amt", TYPE_INT, A, "Displacement Map Amount", 100, kNone, true, -999999, 999999, -1, -1, SP, {1027, 1026}, I, 1},
    {0, 22, "displace_map", TYPE_TEXMAP, R, "Displacement Map", 0, kNone, false, 0, 0, 7, 4, MB, {1745}, F, 0},
    {0, 23, "displace_map_on", TYPE_BOOL, 0, "Displacement Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1011}, F, 0},

    {1, 0, "two_sided", TYPE_BOOL, 0, "2-Sided On", 0, kNone, false, 0, 0, -1, -1, CB, {1000}, F, 0},
    {1, 1, "facemap", TYPE_BOOL, 0, "Face Mapping On", 0, kNone, false, 0, 0, -1, -1, CB, {1001}, F, 0},
    {1, 3, "faceted", TYPE_BOOL, 0, "Faceted On", 0, kNone, false, 0, 0, -1, -1, CB, {1056}, F, 0},
    {1, 2, "gen_caustics", TYPE_BOOL, 0, "Generate Caustics On", 1, kNone, false, 0, 0, -1, -1, CB, {1002}, F, 0},

    {2, 0, "highlight_type", TYPE_INT, 0, "Highlight Type", 1, kNone, true, 0, 99999999, -1, -1, LB, {1034}, F, 0},
    {2, 1, "soften_amt", TYPE_FLOAT, A, "Soften", 0.1f, kNone, true, 0, 5, -1, -1, SP, {218, 328}, F, 0.1f},
    {2, 2, "specular_color", TYPE_RGBA, A, "Specular Color", 0, kWhite, false, 0, 0, -1, -1, SW, {1057}, F, 0},
    {2, 3, "specular_color_map_amt", TYPE_INT, A, "Specular Map Amount", 100, kNone, true, 0, 100, -1, -1, SP, {1101, 1102}, I, 1},
    {2, 4, "specular_color_map", TYPE_TEXMAP, R, "Specular Color Map", 0, kNone, false, 0, 0, 9, 5, MB, {1143}, F, 0},
    {2, 5, "specular_color_map_on", TYPE_BOOL, 0, "Specular Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1103}, F, 0},
    {2, 6, "spec_level_amt", TYPE_INT, A, "Specular Level", 80, kNone, true, 0, 10000, -1, -1, SP, {1132, 1133}, I, 1},
    {2, 7, "spec_level_map_amt", TYPE_INT, A, "Specular Level Map Amt", 100, kNone, true, 0, 100, -1, -1, SP, {1104, 1105}, I, 1},
    {2, 8, "spec_level_map", TYPE_TEXMAP, R, "Specular Level Map", 0, kNone, false, 0, 0, 10, 6, MB, {1144}, F, 0},
    {2, 9, "spec_level_map_on", TYPE_BOOL, 0, "Specular Level Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1106}, F, 0},
    {2, 10, "glossiness_amt", TYPE_INT, A, "Glossiness Amount", 60, kNone, true, -1000, 1000, -1, -1, SP, {1134, 1135}, I, 1},
    {2, 11, "glossiness_map_amt", TYPE_INT, A, "Glossiness Map Amount", 100, kNone, true, 0, 100, -1, -1, SP, {1107, 1108}, I, 1},
    {2, 12, "glossiness_map", TYPE_TEXMAP, R, "Glossiness Map", 0, kNone, false, 0, 0, 11, 7, MB, {1145}, F, 0},
    {2, 13, "glossiness_map_on", TYPE_BOOL, 0, "Glossiness Map On", 0, kNone, false, 0, 0, -1, -1, CB, {1109}, F, 0},
};
// clang-format on

TEST_F(ChromeFixture, EachBlockHasItsIdentityInTheRolloutOrder) {
    ClassDesc2* cd = GetChromeMtlDesc();
    // Fatal on a mismatch, because the loop below takes descriptor i and row i of kBlocks as a
    // pair.
    ASSERT_EQ(cd->NumParamBlockDescs(), 3);
    for (int i = 0; i < 3; ++i) {
        const BlockRow& b = kBlocks[i];
        SCOPED_TRACE(b.name);
        // The whole parameter table goes along with the block's own row, and the index i tells the
        // helper which block is meant.
        ParamBlockDesc2* d = ExpectBlockIdentity(cd, mtl, i, b, kRows);
        // A missing descriptor ends the test here, before dlgProc is read through the pointer.
        ASSERT_NE(d, nullptr);
        // Only the highlight block is marked in its row, so the procedure is compared for that one
        // alone.
        if (b.highlightProc) {
            EXPECT_EQ(d->dlgProc, GetChromePhongDlgProc()) << "the chrome material's own SetThing";
        }
    }
}

TEST_F(ChromeFixture, EveryParameterMatchesItsRow) {
    // One walk covers the three blocks, since each row carries its block's number. The trace gives
    // the parameter's internal name, which is needed to find the row when a helper reports a
    // failure.
    for (const ParamRow& r : kRows) {
        SCOPED_TRACE(r.name);
        const ParamDef* d = ExpectParamMatchesRow(mtl, r);
        // Without a definition there is nothing more to compare. Going on to the next row, rather
        // than ending the test, lets one run report every row that differs.
        if (!d) continue;
        // The accessor is not a column of the table, so it is checked here by type.
        if (r.type == TYPE_TEXMAP)
            EXPECT_NE(d->accessor, nullptr) << "every map carries its block's accessor";
    }
}

// Every control the tables name is in its block's template.
TEST_F(ChromeFixture, EveryBoundControlIsInItsTemplate) { ExpectBoundControlsInTemplates(kBlocks, kRows); }

// By the time this body runs, the fixture has obtained the class descriptor and created a material
// from it, so errors recorded while the tables were built are there to be seen.
TEST_F(ChromeFixture, TheBlockTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

} // namespace
