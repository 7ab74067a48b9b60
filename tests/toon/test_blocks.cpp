// The four blocks against the table of every parameter (ids, names, types, defaults, ranges,
// labels, controls, what is animatable, the declaration order), the block descriptors in their
// rollout order, the references that the map and material parameters are, and the class
// descriptor's answers.
#include <vector>
#include "fixtures.h"
#include "materials/special/toon/ostreltoon_dlg.h"
#include "materials/special/toon/resource.h"
#include "tests/common/block_rows.h"
#include "tests/common/descriptor_errors.h"
#include "support/module.h"

namespace {

// Holds the expected answers as literal tables and walks them against live objects. kRows is read
// twice: once from row to block, finding a parameter by its id, and once filtered per block to
// compare the full id list, which also catches a parameter that the table lacks. Tests that need a
// material use ToonFixture and its Block; the descriptor tests use ToonTest, and the paint type
// test sets hInstance itself. Smaller tables inside the later tests treat references and block
// descriptors in the same way. C keeps the colour rows short.
typedef Color C;

// One parameter as it should be declared. The position of a row matters as well as its content:
// within a block the rows stand in declaration order, which is not id order, so a new parameter's
// row must go where the block declares it.
struct Row {
    // Rows are picked out by this field, so the rows of one block keep their relative order even
    // if another block's rows came between them.
    ToonBlockID block;
    ParamID id;
    const char* name;
    // Tells which of the next two fields counts. A TYPE_RGBA row fills color and leaves value at
    // 0, a number or switch does the reverse, and a map or material row leaves both empty.
    ParamType2 type;
    // Integers and switches share this float with the real numbers. The rows initialise it in
    // braces, where an integer must be a constant that a float holds exactly, as 255 and 99999
    // are.
    float value; // numbers and switches
    Color color; // colours
    bool hasRange;
    // Read together with hasRange; a row without a range puts 0 in both. otoon_paint_type is such
    // a row although it is a number, while otoon_paint_levels has 1 to 255.
    float low, high;
    const char* label;
    ControlType2 control;
    // Compared as a whole, so the order counts: a spinner row lists two ids, a TYPE_NOCONTROL row
    // none and the other rows one. Ids need to differ only within a block, as the blocks have
    // separate dialog templates: 1060 serves otoon_facemap_on, otoon_paint_shade_amt and
    // otoon_adv_smoothing_thick_on.
    std::vector<int> controls;
    // Not implied by the type: of the integer rows otoon_ink_quality is animatable, while
    // otoon_paint_levels and otoon_paint_type are not.
    bool animatable;
};

// clang-format off
const Row kRows[] = {
    {shader_params, 201, "otoon_twosided_on", TYPE_BOOL, 1, C(), false, 0, 0, "2-Sided On", TYPE_SINGLECHECKBOX, {1067}, false},
    {shader_params, 202, "otoon_facemap_on", TYPE_BOOL, 0, C(), false, 0, 0, "Facemap On", TYPE_SINGLECHECKBOX, {1060}, false},
    {shader_params, 203, "otoon_faceted_on", TYPE_BOOL, 0, C(), false, 0, 0, "Faceted On", TYPE_SINGLECHECKBOX, {1070}, false},
    {shader_params, 210, "otoon_fog_bg", TYPE_BOOL, 0, C(), false, 0, 0, "Fog Background On", TYPE_SINGLECHECKBOX, {1642}, false},
    {shader_params, 211, "otoon_opaque_alpha_on", TYPE_BOOL, 0, C(), false, 0, 0, "Opaque Alpha On", TYPE_SINGLECHECKBOX, {1643}, false},
    {shader_params, 204, "otoon_bump_map", TYPE_TEXMAP, 0, C(), false, 0, 0, "Bump Map", TYPE_TEXMAPBUTTON, {1029}, false},
    {shader_params, 206, "otoon_bump_mapon", TYPE_BOOL, 0, C(), false, 0, 0, "Bump Map On", TYPE_SINGLECHECKBOX, {1004}, false},
    {shader_params, 205, "otoon_bump_mapamt", TYPE_FLOAT, 30, C(), true, -99999, 99999, "Bump Map Amount", TYPE_SPINNER, {1013, 1014}, true},
    {shader_params, 207, "otoon_dsp_map", TYPE_TEXMAP, 0, C(), false, 0, 0, "Displacement Map", TYPE_TEXMAPBUTTON, {1040}, false},
    {shader_params, 209, "otoon_dsp_mapon", TYPE_BOOL, 0, C(), false, 0, 0, "Displacement Map On", TYPE_SINGLECHECKBOX, {1041}, false},
    {shader_params, 208, "otoon_dsp_mapamt", TYPE_FLOAT, 100, C(), true, -99999, 99999, "Discplacement Map Amount", TYPE_SPINNER, {1032, 1042}, true},
    {paint_params, 2, "otoon_mtl", TYPE_MTL, 0, C(), false, 0, 0, "Material", TYPE_MTLBUTTON, {1497}, false},
    {paint_params, 4, "otoon_gooch_cs_color", TYPE_RGBA, 0, C(1, 1, 1), false, 0, 0, "Gooch Color", TYPE_NOCONTROL, {}, true},
    {paint_params, 5, "otoon_gooch_spec_color", TYPE_RGBA, 0, C(1, 1, 1), false, 0, 0, "Gooch Specular Color", TYPE_NOCONTROL, {}, true},
    {paint_params, 6, "otoon_gooch_alpha", TYPE_FLOAT, 0.75, C(), true, 0, 1000, "Gooch Alpha", TYPE_NOCONTROL, {}, true},
    {paint_params, 7, "otoon_gooch_beta", TYPE_FLOAT, 0.75, C(), true, 0, 1000, "Gooch Beta", TYPE_NOCONTROL, {}, true},
    {paint_params, 8, "otoon_gooch_b", TYPE_FLOAT, 0.1, C(), true, 0, 1000, "Gooch b", TYPE_SPINNER, {1019, 1022}, true},
    {paint_params, 9, "otoon_gooch_y", TYPE_FLOAT, 0.1, C(), true, 0, 1000, "Gooch y", TYPE_SPINNER, {1023, 1024}, true},
    {paint_params, 10, "otoon_gooch_allow_shadow", TYPE_BOOL, 0, C(), false, 0, 0, "Receive Shadows", TYPE_SINGLECHECKBOX, {1032}, false},
    {paint_params, 29, "otoon_gooch_blend_shadow", TYPE_BOOL, 0, C(), false, 0, 0, "Blend Shadows", TYPE_SINGLECHECKBOX, {1035}, false},
    {paint_params, 11, "otoon_paint_type", TYPE_INT, 2, C(), false, 0, 0, "Paint Type", TYPE_NOCONTROL, {}, false},
    {paint_params, 12, "otoon_paint_lock_on", TYPE_BOOL, 1, C(), false, 0, 0, "Paint Color Lock", TYPE_CHECKBUTTON, {3054}, false},
    {paint_params, 13, "otoon_paint_lit_color", TYPE_RGBA, 0, C(0.439216f, 0.858824f, 0.858824f), false, 0, 0, "Lit Color", TYPE_COLORSWATCH, {1049}, true},
    {paint_params, 14, "otoon_paint_lit_color_map", TYPE_TEXMAP, 0, C(), false, 0, 0, "Lit Color Map", TYPE_TEXMAPBUTTON, {1136}, false},
    {paint_params, 15, "otoon_paint_lit_color_mapamt", TYPE_FLOAT, 100, C(), true, 0, 100, "Lit Color Map Amount", TYPE_SPINNER, {1080, 1091}, true},
    {paint_params, 16, "otoon_paint_lit_color_mapon", TYPE_BOOL, 0, C(), false, 0, 0, "Lit Color Map On", TYPE_SINGLECHECKBOX, {1081}, false},
    {paint_params, 17, "otoon_paint_shad_color", TYPE_RGBA, 0, C(0.307451f, 0.601177f, 0.601177f), false, 0, 0, "Paint Shade Color", TYPE_COLORSWATCH, {1059}, true},
    {paint_params, 18, "otoon_paint_shad_color_map", TYPE_TEXMAP, 0, C(), false, 0, 0, "Shade Color Map", TYPE_TEXMAPBUTTON, {1144}, false},
    {paint_params, 19, "otoon_paint_shad_color_mapamt", TYPE_FLOAT, 100, C(), true, 0, 100, "Shade Color Map Amount", TYPE_SPINNER, {1113, 1114}, true},
    {paint_params, 20, "otoon_paint_shad_color_mapon", TYPE_BOOL, 0, C(), false, 0, 0, "Shade Color Map On", TYPE_SINGLECHECKBOX, {1112}, false},
    {paint_params, 21, "otoon_paint_shade_amt", TYPE_FLOAT, 70, C(), true, 0, 100, "Paint Shade Amt", TYPE_SPINNER, {1039, 1060}, true},
    {paint_params, 22, "otoon_paint_levels", TYPE_INT, 2, C(), true, 1, 255, "Paint Levels", TYPE_SPINNER, {1037, 1057}, false},
    {paint_params, 23, "otoon_paint_spec_color_on", TYPE_BOOL, 0, C(), false, 0, 0, "Specular Color On", TYPE_SINGLECHECKBOX, {1085}, false},
    {paint_params, 24, "otoon_paint_spec_color", TYPE_RGBA, 0, C(1, 1, 1), false, 0, 0, "Specular Color", TYPE_COLORSWATCH, {1050}, true},
    {paint_params, 25, "otoon_paint_spec_color_map", TYPE_TEXMAP, 0, C(), false, 0, 0, "Specular Color Map", TYPE_TEXMAPBUTTON, {1137}, false},
    {paint_params, 26, "otoon_paint_spec_color_mapamt", TYPE_FLOAT, 100, C(), true, 0, 100, "Specular Color Map Amount", TYPE_SPINNER, {1084, 1092}, true},
    {paint_params, 27, "otoon_paint_spec_color_mapon", TYPE_BOOL, 0, C(), false, 0, 0, "Specular Color Map On", TYPE_SINGLECHECKBOX, {1083}, false},
    {paint_params, 28, "otoon_paint_spec_gloss", TYPE_FLOAT, 50, C(), true, 0, 100, "Specular Gloss Amount", TYPE_SPINNER, {1038, 1058}, true},
    {ink_params, 106, "otoon_ink_on", TYPE_BOOL, 1, C(), false, 0, 0, "Ink On", TYPE_SINGLECHECKBOX, {1017}, false},
    {ink_params, 101, "otoon_ink_quality", TYPE_INT, 1, C(), true, 1, 7, "Ink Quality", TYPE_SPINNER, {1002, 1003}, true},
    {ink_params, 102, "otoon_ink_min_width", TYPE_FLOAT, 2.5, C(), true, -1e30f, 1e30f, "Ink Minimum Width", TYPE_SPINNER, {1004, 1005}, true},
    {ink_params, 103, "otoon_ink_max_width", TYPE_FLOAT, 5, C(), true, -1e30f, 1e30f, "Ink Maximum Width", TYPE_SPINNER, {1006, 1007}, true},
    {ink_params, 104, "otoon_ink_width_map", TYPE_TEXMAP, 0, C(), false, 0, 0, "Ink Width Map", TYPE_TEXMAPBUTTON, {1008}, false},
    {ink_params, 105, "otoon_ink_width_mapon", TYPE_BOOL, 0, C(), false, 0, 0, "Ink Width Map On", TYPE_SINGLECHECKBOX, {1009}, false},
    {ink_params, 107, "otoon_ink_color", TYPE_RGBA, 0, C(0, 0, 0), false, 0, 0, "Ink Color", TYPE_COLORSWATCH, {1020}, true},
    {ink_params, 108, "otoon_ink_color_map", TYPE_TEXMAP, 0, C(), false, 0, 0, "Ink Color Map", TYPE_TEXMAPBUTTON, {1011}, false},
    {ink_params, 109, "otoon_ink_color_mapamt", TYPE_FLOAT, 100, C(), true, 0, 100, "Ink Color Map Amount", TYPE_SPINNER, {1013, 1014}, true},
    {ink_params, 110, "otoon_ink_color_mapon", TYPE_BOOL, 0, C(), false, 0, 0, "Ink Color Map On", TYPE_SINGLECHECKBOX, {1012}, false},
    {ink_params, 111, "otoon_ink_overlap_bias", TYPE_FLOAT, 10, C(), true, -1e30f, 1e30f, "Ink Overlap Bias", TYPE_SPINNER, {1015, 1016}, true},
    {ink_params, 112, "otoon_matid_ink_on", TYPE_BOOL, 1, C(), false, 0, 0, "Material ID Ink On", TYPE_SINGLECHECKBOX, {1027}, false},
    {ink_params, 113, "otoon_smoothing_ink_on", TYPE_BOOL, 1, C(), false, 0, 0, "Smoothing Group Ink On", TYPE_SINGLECHECKBOX, {1028}, false},
    {ink_params, 114, "otoon_outline_ink_on", TYPE_BOOL, 1, C(), false, 0, 0, "Outline Ink On", TYPE_SINGLECHECKBOX, {1025}, false},
    {ink_params, 115, "otoon_overlap_ink_on", TYPE_BOOL, 1, C(), false, 0, 0, "Overlap Ink On", TYPE_SINGLECHECKBOX, {1026}, false},
    {advanced_params, 301, "otoon_adv_bias_overload_on", TYPE_BOOL, 0, C(), false, 0, 0, "Bias Overloads On", TYPE_SINGLECHECKBOX, {1037}, false},
    {advanced_params, 302, "otoon_adv_self_overlap_bias", TYPE_FLOAT, 10, C(), true, -1e30f, 1e30f, "Self Overlap Bias", TYPE_SPINNER, {1054, 1055}, true},
    {advanced_params, 303, "otoon_adv_self_underlap_bias", TYPE_FLOAT, 10, C(), true, -1e30f, 1e30f, "Self Underlap Bias", TYPE_SPINNER, {1017, 1018}, true},
    {advanced_params, 304, "otoon_adv_foreign_overlap_bias", TYPE_FLOAT, 10, C(), true, -1e30f, 1e30f, "Foreign Overlap Bias", TYPE_SPINNER, {1019, 1020}, true},
    {advanced_params, 305, "otoon_adv_foreign_underlap_bias", TYPE_FLOAT, 10, C(), true, -1e30f, 1e30f, "Foreign Underlap Bias", TYPE_SPINNER, {1021, 1022}, true},
    {advanced_params, 306, "otoon_adv_ink_toggles_on", TYPE_BOOL, 0, C(), false, 0, 0, "Ink Toggles On", TYPE_SINGLECHECKBOX, {1038}, false},
    {advanced_params, 307, "otoon_adv_self_overlap_on", TYPE_BOOL, 1, C(), false, 0, 0, "Self Overlap On", TYPE_SINGLECHECKBOX, {1040}, false},
    {advanced_params, 308, "otoon_adv_foreign1_overlap_on", TYPE_BOOL, 1, C(), false, 0, 0, "Foreign1 Overlap On", TYPE_SINGLECHECKBOX, {1029}, false},
    {advanced_params, 309, "otoon_adv_foreign2_overlap_on", TYPE_BOOL, 1, C(), false, 0, 0, "Foreign2 Overlap On", TYPE_SINGLECHECKBOX, {1030}, false},
    {advanced_params, 310, "otoon_adv_foreign3_overlap_on", TYPE_BOOL, 1, C(), false, 0, 0, "Foreign3 Overlap On", TYPE_SINGLECHECKBOX, {1031}, false},
    {advanced_params, 311, "otoon_adv_foreign4_overlap_on", TYPE_BOOL, 1, C(), false, 0, 0, "Foreign4 Overlap On", TYPE_SINGLECHECKBOX, {1032}, false},
    {advanced_params, 312, "otoon_adv_self_underlap_on", TYPE_BOOL, 0, C(), false, 0, 0, "Self Underlap On", TYPE_SINGLECHECKBOX, {1050}, false},
    {advanced_params, 313, "otoon_adv_foreign1_underlap_on", TYPE_BOOL, 0, C(), false, 0, 0, "Foreign1 Underlap On", TYPE_SINGLECHECKBOX, {1041}, false},
    {advanced_params, 314, "otoon_adv_foreign2_underlap_on", TYPE_BOOL, 0, C(), false, 0, 0, "Foreign2 Underlap On", TYPE_SINGLECHECKBOX, {1042}, false},
    {advanced_params, 315, "otoon_adv_foreign3_underlap_on", TYPE_BOOL, 0, C(), false, 0, 0, "Foreign3 Underlap On", TYPE_SINGLECHECKBOX, {1043}, false},
    {advanced_params, 316, "otoon_adv_foreign4_underlap_on", TYPE_BOOL, 0, C(), false, 0, 0, "Foreign4 Underlap On", TYPE_SINGLECHECKBOX, {1044}, false},
    {advanced_params, 317, "otoon_adv_smoothing_thick_on", TYPE_BOOL, 0, C(), false, 0, 0, "Smoothing Thick On", TYPE_SINGLECHECKBOX, {1060}, false},
    {advanced_params, 318, "otoon_adv_smoothing_thin_on", TYPE_BOOL, 1, C(), false, 0, 0, "Smoothing Thin On", TYPE_SINGLECHECKBOX, {1052}, false},
    {advanced_params, 319, "otoon_adv_matid_thick_on", TYPE_BOOL, 0, C(), false, 0, 0, "MatID Thick On", TYPE_SINGLECHECKBOX, {1064}, false},
    {advanced_params, 320, "otoon_adv_matid_thin_on", TYPE_BOOL, 1, C(), false, 0, 0, "MatID Thin On", TYPE_SINGLECHECKBOX, {1062}, false},
    {advanced_params, 321, "otoon_adv_background_on", TYPE_BOOL, 1, C(), false, 0, 0, "Background On", TYPE_SINGLECHECKBOX, {1028}, false},
    {advanced_params, 322, "otoon_adv_use_debug_colors_on", TYPE_BOOL, 1, C(), false, 0, 0, "Use Debug Colors On", TYPE_SINGLECHECKBOX, {1039}, false},
    {advanced_params, 323, "otoon_adv_self_overlap_col", TYPE_RGBA, 0, C(1, 1, 0), false, 0, 0, "Self Overlap Col", TYPE_COLORSWATCH, {1045}, true},
    {advanced_params, 324, "otoon_adv_foreign1_overlap_col", TYPE_RGBA, 0, C(0.137255f, 0.556863f, 0.419608f), false, 0, 0, "Foreign1 Overlap Color", TYPE_COLORSWATCH, {1033}, true},
    {advanced_params, 325, "otoon_adv_foreign2_overlap_col", TYPE_RGBA, 0, C(0.847059f, 0.847059f, 0.74902f), false, 0, 0, "Foreign2 Overlap Col", TYPE_COLORSWATCH, {1034}, true},
    {advanced_params, 326, "otoon_adv_foreign3_overlap_col", TYPE_RGBA, 0, C(0.917647f, 0.678431f, 0.917647f), false, 0, 0, "Foreign3 Overlap Col", TYPE_COLORSWATCH, {1036}, true},
    {advanced_params, 327, "otoon_adv_foreign4_overlap_col", TYPE_RGBA, 0, C(1, 0, 0), false, 0, 0, "Foreign4 Overlap Col", TYPE_COLORSWATCH, {1035}, true},
    {advanced_params, 328, "otoon_adv_self_underlap_col", TYPE_RGBA, 0, C(0, 1, 0), false, 0, 0, "Self Underlap Col", TYPE_COLORSWATCH, {1051}, true},
    {advanced_params, 329, "otoon_adv_foreign1_underlap_col", TYPE_RGBA, 0, C(1.0f, 0.5f, 0.0f), false, 0, 0, "Foreign1 Underlap Col", TYPE_COLORSWATCH, {1046}, true},
    {advanced_params, 330, "otoon_adv_foreign2_underlap_col", TYPE_RGBA, 0, C(0.3f, 0.3f, 1.0f), false, 0, 0, "Foreign2 Underlap Col", TYPE_COLORSWATCH, {1047}, true},
    {advanced_params, 331, "otoon_adv_foreign3_underlap_col", TYPE_RGBA, 0, C(0.85f, 0.53f, 0.1f), false, 0, 0, "Foreign3 Underlap Col", TYPE_COLORSWATCH, {1049}, true},
    {advanced_params, 332, "otoon_adv_foreign4_underlap_col", TYPE_RGBA, 0, C(0.87f, 0.58f, 0.98f), false, 0, 0, "Foreign4 Underlap Col", TYPE_COLORSWATCH, {1048}, true},
    {advanced_params, 333, "otoon_adv_smoothing_thick_col", TYPE_RGBA, 0, C(0.752941f, 0.752941f, 0.752941f), false, 0, 0, "Smoothing Thick Col", TYPE_COLORSWATCH, {1061}, true},
    {advanced_params, 334, "otoon_adv_smoothing_thin_col", TYPE_RGBA, 0, C(0, 0, 1), false, 0, 0, "Smoothing Thin Col", TYPE_COLORSWATCH, {1056}, true},
    {advanced_params, 335, "otoon_adv_matid_thick_col", TYPE_RGBA, 0, C(1, 0, 1), false, 0, 0, "MatID Thick Col", TYPE_COLORSWATCH, {1065}, true},
    {advanced_params, 336, "otoon_adv_matid_thin_col", TYPE_RGBA, 0, C(0.309804f, 0.184314f, 0.309804f), false, 0, 0, "MatID Thin Col", TYPE_COLORSWATCH, {1063}, true},
    {advanced_params, 337, "otoon_adv_background_col", TYPE_RGBA, 0, C(0.5f, 0.25f, 0.0f), false, 0, 0, "Background Outline Col", TYPE_COLORSWATCH, {1023}, true},
};
// clang-format on

TEST_F(ToonFixture, EveryParameterIsAsTheTableSays) {
    EXPECT_TRUE(NoDescriptorErrors());
    for (const Row& r : kRows) {
        // Adds the parameter's name to a failure message, without which a mismatch in this loop
        // would not tell which row it came from.
        SCOPED_TRACE(r.name);
        IParamBlock2* pb = Block(r.block);
        // Fatal because the next line goes through pb. A fatal check ends the whole test, so the
        // rows after a missing block are not examined; the EXPECT checks further down let the loop
        // go on.
        ASSERT_NE(pb, nullptr);
        const ParamDef& d = pb->GetParamDef(r.id);
        // Confirms that the definition found is the one asked for, before its other fields are
        // compared; otherwise a failed lookup would show up as a string of unrelated mismatches.
        ASSERT_EQ(d.ID, r.id);
        EXPECT_EQ(d.int_name, TSTR(r.name));
        EXPECT_EQ(d.type, r.type);
        // Tests the one bit, as the flags hold others too: a map parameter also carries
        // P_OWNERS_REF, which a later test checks.
        EXPECT_EQ((d.flags & P_ANIMATABLE) != 0, r.animatable);
        // Reads the block's present value as the default. That holds because the fixture makes a
        // new material for each test and nothing in this one sets a value, so keep writes out of
        // this loop.
        ExpectDefault(pb, r.id, r.value, r.color);
        ExpectRange(d, r.hasRange, r.low, r.high);
        EXPECT_EQ(pb->GetLocalName(r.id), TSTR(r.label));
        EXPECT_EQ(d.ctrl_type, r.control);
        EXPECT_EQ(d.ctrl_IDs, r.controls);
        // Scale and edit type are checked for spinners alone. The edit type follows the parameter
        // type: otoon_paint_levels is TYPE_INT and needs EDITTYPE_INT, while otoon_bump_mapamt is
        // TYPE_FLOAT and needs EDITTYPE_FLOAT.
        if (r.control == TYPE_SPINNER) {
            EXPECT_FLOAT_EQ(d.scale, 0.1f);
            EXPECT_EQ(d.spin_type, r.type == TYPE_INT ? EDITTYPE_INT : EDITTYPE_FLOAT);
        }
    }
}

TEST_F(ToonFixture, EachBlockDeclaresItsParametersInTheTablesOrder) {
    // Covers the direction the row test cannot: that one starts from the table and would pass if a
    // block had an extra parameter. A new block must be added to this list by hand.
    for (ToonBlockID block : {shader_params, paint_params, ink_params, advanced_params}) {
        std::vector<ParamID> want, got;
        // Filtering keeps the table's order. For shader_params it gives 201, 202, 203, 210, 211,
        // 204, 206, 205 and so on, which shows that ids do not rise with position.
        for (const Row& r : kRows)
            if (r.block == block) want.push_back(r.id);
        IParamBlock2* pb = Block(block);
        // Goes by index, not by id, because the index is what reflects the order of declaration.
        for (int i = 0; i < pb->NumParams(); ++i)
            got.push_back(pb->IndextoID(i));
        // Vector equality compares length as well as content, so a missing, extra or moved
        // parameter fails here.
        EXPECT_EQ(got, want) << "block " << block;
    }
}

// Ties three separate defaults together. The lock is on in a new material, so the stored shade
// colour has to agree with the lit colour and the shade amount from the start; changing one of
// these defaults means working out the shade colour again.
TEST_F(ToonFixture, TheShadeColourDefaultIsTheLockedLitDefault) {
    const Color lit = Paint()->GetColor(otoon_paint_lit_color);
    // The factor is the shade amount of 70 as a fraction. For red, 0.439216 * 0.7 = 0.3074512
    // against the stored 0.307451; the tolerance of 1e-6 absorbs the rounding of the defaults to
    // six decimals.
    EXPECT_TRUE(Near(lit * 0.7f, Paint()->GetColor(otoon_paint_shad_color), 1e-6f));
    EXPECT_FLOAT_EQ(Paint()->GetFloat(otoon_paint_shade_amt), 70.0f);
    EXPECT_EQ(Paint()->GetInt(otoon_paint_lock_on), 1);
}

// Maps and the material are the toon's own references, each with its sub-texmap or sub-material.
TEST_F(ToonFixture, MapAndMaterialParametersAreTheToonsReferences) {
    // Links a parameter to the three numberings the material uses for its target: reference,
    // sub-texmap and sub-material. A target is either a map or a material, so one of the last two
    // is -1.
    struct Slot {
        ToonBlockID block;
        ParamID id;
        int ref, subTexmap, subMtl;
    };
    // Sub-texmap numbers run from 0 to 6 in this order, ink first. The references skip 6 because
    // shader_params sits there; together with the blocks at 1, 2, 6 and 12 in the descriptor test,
    // these rows fill references 1 to 12.
    const Slot slots[] = {
        {ink_params, otoon_ink_width_map, 4, 0, -1},
        {ink_params, otoon_ink_color_map, 5, 1, -1},
        {shader_params, otoon_bump_map, 7, 2, -1},
        {shader_params, otoon_dsp_map, 8, 3, -1},
        {paint_params, otoon_paint_lit_color_map, 9, 4, -1},
        {paint_params, otoon_paint_shad_color_map, 10, 5, -1},
        {paint_params, otoon_paint_spec_color_map, 11, 6, -1},
        {paint_params, otoon_mtl, 3, -1, 0},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.id);
        const ParamDef& d = Block(s.block)->GetParamDef(s.id);
        // P_OWNERS_REF means that the target is held as a reference of the material, not of the
        // block, which is why ref_no must be an index into the material's own references.
        EXPECT_TRUE(d.flags & P_OWNERS_REF);
        EXPECT_EQ(d.ref_no, s.ref);
        EXPECT_EQ(d.sub_texmap, s.subTexmap);
        EXPECT_EQ(d.sub_mtl, s.subMtl);
        // The casts give both branches one type, since the conditional operator finds no common
        // type for two unrelated class pointers. Only the otoon_mtl row has subMtl 0 and gets a
        // material; the others get a map.
        ReferenceTarget* target = s.subMtl == 0 ? static_cast<ReferenceTarget*>(new ToonSubMtl)
                                                : static_cast<ReferenceTarget*>(new ToonTestMap);
        // A new target for each slot lets the pointer checks tell slots apart: a parameter tied to
        // the wrong reference would leave the expected one empty or holding another row's object.
        Block(s.block)->SetValue(s.id, 0, target);
        // The value is written through the block and read back by both routes, so the material's
        // reference and the block's parameter must lead to the same object.
        EXPECT_EQ(mtl->GetReference(s.ref), target);
        EXPECT_EQ(Block(s.block)->GetReferenceTarget(s.id), target);
    }
}

// Needs no material, only the class descriptor, so it runs on ToonTest. The SetUp there still
// matters: it sets hInstance, which the titles' string lookup depends on.
TEST_F(ToonTest, TheDescriptorsComeInTheRolloutsOrder) {
    struct Desc {
        // Written as numbers, not as ToonBlockID names, so that renumbering the enumerators fails
        // here. Tests that go through the names would follow such a change unnoticed.
        BlockID id;
        const char* name;
        int ref, dialog;
        const char* title;
        bool closed;
        // Compared by address, so a descriptor must point to the very object that the dialog
        // header declares. Null stands for a block without a dialog procedure of its own.
        ParamMap2UserDlgProc* proc;
    };
    // The index in this table is the rollout position and differs from the block id: shader_params
    // comes first with id 2, then paint_params with id 0. Code that needs a certain block should
    // look it up by id, as the fixture's Block does.
    const Desc descs[] = {
        {2, "shader_params", 6, 1063, "Basic Material Params", true, nullptr},
        {0, "paint_params", 1, 101, "Parameters", false, &thePaintDlgProc},
        {1, "ink_params", 2, 102, "Ink Parameters", false, &theInkDlgProc},
        {3, "advanced_params", 12, 1064, "Advanced Toon Controls", true, nullptr},
    };
    ClassDesc2* cd = GetOstrelToonDesc();
    // Fatal, because the loop below uses the indexes 0 to 3 and goes through the pointer it gets
    // for each of them.
    ASSERT_EQ(cd->NumParamBlockDescs(), 4);
    for (int i = 0; i < 4; ++i) {
        const Desc& want = descs[i];
        SCOPED_TRACE(want.name);
        ParamBlockDesc2* d = cd->GetParamBlockDesc(i);
        EXPECT_EQ(d->ID, want.id);
        EXPECT_EQ(d->int_name, TSTR(want.name));
        // Compares the whole flag word, so an additional flag fails as well as a missing one,
        // unlike the rollup flags below, where one bit is tested.
        EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
        EXPECT_EQ(d->ref_no, want.ref);
        EXPECT_EQ(d->dlg_template, want.dialog);
        // The title is a string resource id, turned into text here. A null result becomes
        // "(none)", which equals no expected title, so a missing string is reported in readable
        // form. The text is used before the next turn asks for another string.
        const char* title = GetString(d->title);
        EXPECT_STREQ(title ? title : "(none)", want.title);
        EXPECT_EQ((d->rollup_flags & APPENDROLL_CLOSED) != 0, want.closed);
        EXPECT_EQ(d->dlgProc, want.proc);
    }
}

TEST_F(ToonTest, TheClassDescriptorAnswers) {
    // The function returns a ClassDesc2 pointer, and static_cast does no check at run time, so
    // this line relies on the object really being an OstrelToonClassDesc.
    auto* cd = static_cast<OstrelToonClassDesc*>(GetOstrelToonDesc());
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Toon");
    EXPECT_EQ(cd->SuperClassID(), 0xC00u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x5af23f6c, 0x16e15385));
    EXPECT_STREQ(cd->Category(), "Quillmark");
    EXPECT_STREQ(cd->InternalName(), "Ostrel Toon");
    // Here the handle is the test program's own, as SetUp set it, because the resources are linked
    // in; the test that loads the module expects that module's handle instead.
    EXPECT_EQ(cd->HInstance(), hInstance);
    EXPECT_FLOAT_EQ(cd->GetVersion(), 1.1f);
    EXPECT_EQ(cd->GetBuildDate(), CStr("Nov 17 2006"));
    EXPECT_EQ(cd->GetMaxVersion(), 0x23281500u);
    // The class name survives the module's next string.
    const char* name = cd->ClassName();
    // Called for its effect on the module's string storage, so the result is dropped. If ClassName
    // handed out that storage directly, name would now show the ink rollout's title.
    GetString(IDS_INK_PARAMS);
    EXPECT_STREQ(name, "Ostrel Toon");
    // Passes TRUE where NewToon passes FALSE, so both values of the argument are used somewhere in
    // the tests.
    auto* m = static_cast<OstrelToon*>(cd->Create(TRUE));
    ASSERT_NE(m, nullptr);
    TSTR className;
    m->GetClassName(className);
    EXPECT_EQ(className, TSTR("Ostrel Toon"));
    // The instance must give the same ids as its descriptor, since the host stores an object's ids
    // in a file and finds the class by them on loading.
    EXPECT_EQ(m->ClassID(), Class_ID(0x5af23f6c, 0x16e15385));
    EXPECT_EQ(m->SuperClassID(), 0xC00u);
    // Deleted here because ToonTest, unlike ToonFixture, holds no material to delete in its
    // TearDown; this also happens before the class is taken out of the directory.
    m->DeleteMe();
}

TEST(ToonPaintTypes, EachValueHasItsNameAndNoOtherHasOne) {
    // A plain TEST runs no fixture code, so the handle for the string lookup has to be set here;
    // otherwise the result would depend on which tests ran earlier.
    hInstance = GetModuleHandleA(nullptr);
    // The position is the value stored in otoon_paint_type, so the order must not change: the
    // default of 2 names "Gooch".
    const char* const names[] = {"Background", "Material Pass-through", "Gooch", "Multilevel Paint"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetPaintTypeName(i), TSTR(names[i])) << i;
    // -1 and 4 lie just outside the valid 0 to 3 and 100 lies far beyond, so a bounds check that
    // is off by one at either end shows up.
    for (int i : {-1, 4, 100})
        EXPECT_EQ(GetPaintTypeName(i), TSTR("")) << i;
}

} // namespace
