// The module's five parameter blocks against their tables: block identity, and for every
// parameter its id, internal name, type, flags, default, range, local name, reference and
// sub-texmap numbers and control, in declaration order.
#include <map>
#include "fixtures.h"
#include "tests/common/block_rows.h"
#include "tests/common/descriptor_errors.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/none_shader.h"
#include "materials/advanced/phong_highlight.h"
#include "materials/advanced/plastic_shader.h"
#include "materials/advanced/resource.h"
#include "support/module.h"

namespace {

// Expected identity of one parameter block. The key links three things: this row, the parameter
// rows in kRows and the owning object in BlockTest::owners. The block's own name could not do
// that, since three blocks are called "sh1_pb1".
struct BlockRow {
    const char* key;
    // A function, so that the descriptor is fetched when a test runs and not while this table is
    // initialised.
    ClassDesc2* (*desc)();
    BlockID id;
    const char* name;
    int flags;
    // The owner's reference number that holds the block. The material keeps its two blocks at 0
    // and 6, and the map parameters of "base" use other numbers.
    int refNo;
    int dlgTemplate; // 0: none
    const char* title;
    bool userProc;
};

const BlockRow kBlocks[] = {
    {"base", GetOstrelMtlDesc, 0, "omtl_base_params", P_AUTO_CONSTRUCT, 0, 0, "", false},
    {"highlite", GetOstrelMtlDesc, 1, "omtl_highlite_params", P_AUTO_CONSTRUCT, 6, 0, "", false},
    {"plastic", GetPlasticShaderDesc, 0, "sh1_pb1", P_AUTO_CONSTRUCT | P_AUTO_UI, 0, 106,
     "Ostrel Shader:  Plastic", false},
    {"default", GetDefaultShaderDesc, 0, "sh1_pb1", P_AUTO_CONSTRUCT | P_AUTO_UI, 0, 1068, "Ostrel Default",
     true},
    {"phong", GetPhongHighlightDesc, 0, "sh1_pb1", P_AUTO_CONSTRUCT | P_AUTO_UI, 0, 105, "Phong Highlight",
     true},
};

// Expected definition of one parameter. Within a block the rows must stand in declaration order,
// because EachBlockHasItsIdentity compares them with the block's indices one after another.
struct Row {
    const char* block;
    // Unique only within a block: id 0 occurs in all five, so a row is found by block and id
    // together.
    ParamID id;
    const char* name;
    ParamType2 type;
    int flags;
    const char* localName;
    float value; // default of numbers and switches
    Color color; // default of colours
    // Rows without a range leave low and high at 0.
    bool hasRange;
    float low, high;
    // Both are -1 for a parameter that is not a map. The two count separately: "omtl_Ld_map" is
    // reference 12 but sub-texmap 4.
    int refNo, subTex;
    ControlType2 ctrl;
    // Compared element by element, so order counts. Spinner rows list two ids, swatch rows one,
    // and rows without a control none.
    std::vector<int> ctrlIds;
    // Compared for spinners alone, and exactly, so it must be the same float value as in the
    // block's table.
    float step;
};

// Fills the colour column of rows whose default is not a colour. It is defined before kRows
// because that table copies it during initialisation.
const Color kNone;
// Flags are compared for equality, so a row with R alone also states that the parameter is not
// animatable.
constexpr int A = P_ANIMATABLE, R = P_OWNERS_REF;
constexpr ControlType2 NO = TYPE_NOCONTROL, SP = TYPE_SPINNER, SW = TYPE_COLORSWATCH;

// clang-format off
const Row kRows[] = {
    {"base", 0, "omtl_twosided_on", TYPE_BOOL, 0, "2-Sided on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 1, "omtl_facemap_on", TYPE_BOOL, 0, "Face Map on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 2, "omtl_faceted_on", TYPE_BOOL, 0, "Faceted on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 3, "omtl_opaque_alpha_on", TYPE_BOOL, 0, "Opaque Alpha on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 28, "omtl_transp_shadows_on", TYPE_BOOL, 0, "Transparent Shadows On", 1, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 4, "omtl_Cs_color", TYPE_RGBA, A, "Color (Cs)", 0, Color(0.5f, 0.5f, 0.5f), false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 6, "omtl_Cs_map", TYPE_TEXMAP, R, "Color (Cs) Map", 0, kNone, false, 0, 0, 2, 0, NO, {}, 0},
    {"base", 5, "omtl_Cs_map_amt", TYPE_FLOAT, A, "Color (Cs) Map Amount", 1, kNone, true, 0, 1, -1, -1, NO, {}, 0},
    {"base", 7, "omtl_Cs_map_on", TYPE_BOOL, 0, "Color (Cs) Map on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 8, "omtl_Os_color", TYPE_RGBA, A, "Opacity (Os)", 0, Color(1.0f, 1.0f, 1.0f), false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 10, "omtl_Os_map", TYPE_TEXMAP, R, "Opacity (Os) Map", 0, kNone, false, 0, 0, 3, 1, NO, {}, 0},
    {"base", 9, "omtl_Os_map_amt", TYPE_FLOAT, A, "Opacity (Os) Map Amount", 1, kNone, true, 0, 1, -1, -1, NO, {}, 0},
    {"base", 23, "omtl_use_Os_as_Tx_on", TYPE_BOOL, 0, "Use Os map as Transparency", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 11, "omtl_Os_map_on", TYPE_BOOL, 0, "Opacity (Os) Map on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 24, "omtl_xtra_light_color", TYPE_RGBA, A, "Extra Light Color", 0, Color(0.0f, 0.0f, 0.0f), false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 26, "omtl_xtra_light_map", TYPE_TEXMAP, R, "Extra Light Map", 0, kNone, false, 0, 0, 18, 6, NO, {}, 0},
    {"base", 25, "omtl_xtra_light_map_amt", TYPE_FLOAT, A, "Extra Light Map Amt", 1, kNone, true, 0, 1, -1, -1, NO, {}, 0},
    {"base", 27, "omtl_xtra_light_map_on", TYPE_BOOL, 0, "Extra Light Map On", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 19, "omtl_Ld_map", TYPE_TEXMAP, R, "Diffusion Map", 0, kNone, false, 0, 0, 12, 4, NO, {}, 0},
    {"base", 18, "omtl_Ld_map_amt", TYPE_FLOAT, A, "Diffusion Map Amount", 1, kNone, true, 0, 1, -1, -1, NO, {}, 0},
    {"base", 20, "omtl_Ld_map_on", TYPE_BOOL, 0, "Diffusion Map On", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 13, "omtl_bump_map", TYPE_TEXMAP, R, "Bump Map", 0, kNone, false, 0, 0, 4, 2, NO, {}, 0},
    {"base", 12, "omtl_bump_map_amt", TYPE_FLOAT, A, "Bump Map Amount", 0.3f, kNone, true, -9.99f, 9.99f, -1, -1, NO, {}, 0},
    {"base", 14, "omtl_bump_map_on", TYPE_BOOL, 0, "Bump Map on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 16, "omtl_disp_map", TYPE_TEXMAP, R, "Displacement Map ", 0, kNone, false, 0, 0, 5, 3, NO, {}, 0},
    {"base", 15, "omtl_disp_map_amt", TYPE_FLOAT, A, "Displacement Map Amount", 1, kNone, true, -9999.99f, 9999.99f, -1, -1, NO, {}, 0},
    {"base", 17, "omtl_disp_map_on", TYPE_BOOL, 0, "Displacement Map on", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},
    {"base", 21, "omtl_env_map", TYPE_TEXMAP, R, "Environment Map", 0, kNone, false, 0, 0, 13, 5, NO, {}, 0},
    {"base", 22, "omtl_env_map_on", TYPE_BOOL, 0, "Environment Map On", 0, kNone, false, 0, 0, -1, -1, NO, {}, 0},

    {"highlite", 1, "omtl_bcomp_amt", TYPE_FLOAT, A, "Highlight Composite Amount", 1, kNone, true, 0, 1, -1, -1, NO, {}, 0},
    {"highlite", 0, "omtl_bcomp_type", TYPE_INT, 0, "Highlight Composite Type", 2, kNone, false, 0, 0, -1, -1, NO, {}, 0},

    {"plastic", 2, "sh_Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, 1000, -1, -1, SP, {1001, 1002}, 0.01f},
    {"plastic", 1, "sh_Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, 1000, -1, -1, SP, {1003, 1004}, 0.01f},
    {"plastic", 0, "sh_Ks", TYPE_FLOAT, A, "Ks", 1, kNone, true, 0, 1000, -1, -1, SP, {1005, 1006}, 0.01f},
    {"plastic", 3, "sh_roughness", TYPE_FLOAT, A, "Roughness", 0.1f, kNone, true, 0, 1000, -1, -1, SP, {1007, 1008}, 0.01f},
    {"plastic", 4, "sh_specularcolor", TYPE_RGBA, A, "Specular Color", 0, Color(1.0f, 1.0f, 1.0f), false, 0, 0, -1, -1, SW, {1049}, 0},

    {"default", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, Color(0.0f, 0.0f, 0.0f), false, 0, 0, -1, -1, SW, {1006}, 0},
    {"default", 2, "luminosity_color", TYPE_RGBA, A, "Luminosity", 0, Color(0.0f, 0.0f, 0.0f), false, 0, 0, -1, -1, SW, {1023}, 0},
    {"default", 5, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, 9999999, -1, -1, SP, {1014, 1016}, 0.01f},
    {"default", 6, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, 9999999, -1, -1, SP, {1017, 1018}, 0.01f},
    {"default", 8, "Kl", TYPE_FLOAT, A, "Kl", 1, kNone, true, 0, 9999999, -1, -1, SP, {1024, 1025}, 0.01f},
    {"default", 9, "reflect_comp_mode", TYPE_INT, 0, "Reflection Composite Mode", 0, kNone, false, 0, 0, -1, -1, TYPE_RADIO, {1131, 1130}, 0},
    {"default", 1, "reflect_color", TYPE_RGBA, A, "Reflect", 0, Color(0.0f, 0.0f, 0.0f), false, 0, 0, -1, -1, SW, {1020}, 0},
    {"default", 7, "Kr", TYPE_FLOAT, A, "Kr", 1, kNone, true, 0, 9999999, -1, -1, SP, {1021, 1022}, 0.01f},
    {"default", 4, "ior_amount", TYPE_FLOAT, A, "IOR", 1.55f, kNone, true, 0, 100, -1, -1, SP, {219, 329}, 0.1f},

    {"phong", 0, "specular_color", TYPE_RGBA, A, "Highlight Color", 0, Color(1.0f, 1.0f, 1.0f), false, 0, 0, -1, -1, SW, {1114}, 0},
    {"phong", 1, "specular_level", TYPE_PCNT_FRAC, A, "Spec. Level", 0.8f, kNone, true, 0, 1000, -1, -1, SP, {217, 327}, 1.0f},
    {"phong", 2, "glossiness", TYPE_PCNT_FRAC, A, "Spec. Gloss", 0.5f, kNone, true, -1000, 1000, -1, -1, SP, {216, 326}, 1.0f},
    {"phong", 3, "soften", TYPE_FLOAT, A, "Soften", 0.1f, kNone, true, 0, 1000, -1, -1, SP, {218, 328}, 0.01f},
    {"phong", 4, "gain", TYPE_FLOAT, A, "Gain", 0.5f, kNone, true, 0, 1, -1, -1, SP, {219, 329}, 0.01f},
};
// clang-format on

class BlockTest : public AdvancedTest {
protected:
    // Makes four objects for five keys, as "base" and "highlite" are two blocks of the same
    // material.
    void SetUp() override {
        AdvancedTest::SetUp();
        mtl = NewMtl();
        owners["base"] = owners["highlite"] = mtl;
        owners["plastic"] = Make<ReferenceTarget>(GetPlasticShaderDesc());
        owners["default"] = Make<ReferenceTarget>(GetDefaultShaderDesc());
        owners["phong"] = Make<ReferenceTarget>(GetPhongHighlightDesc());
    }
    // Each object is deleted once: "highlite" is skipped because its owner is the material already
    // deleted under "base". The base class's teardown runs last, after the objects are gone.
    void TearDown() override {
        for (auto& [key, owner] : owners)
            if (key != std::string("highlite")) owner->DeleteMe();
        AdvancedTest::TearDown();
    }
    // Every key in kBlocks needs an owner from SetUp, since the map's operator[] would add a null
    // entry for an unknown key and the call would go through it.
    IParamBlock2* Block(const BlockRow& b) { return owners[b.key]->GetParamBlockByID(b.id); }

    // The same object as owners["base"], and deleted through that entry.
    OstrelMtl* mtl = nullptr;
    std::map<std::string, ReferenceTarget*> owners;
};

// Checks each block from both sides: the owner must find it by block id and by reference number,
// and the block must name that owner and the right class descriptor in return.
TEST_F(BlockTest, EachBlockHasItsIdentity) {
    for (const BlockRow& b : kBlocks) {
        SCOPED_TRACE(b.key);
        IParamBlock2* pb = Block(b);
        ASSERT_NE(pb, nullptr);
        ParamBlockDesc2* d = pb->GetDesc();
        EXPECT_EQ(pb->ID(), b.id);
        EXPECT_STREQ(d->int_name, b.name);
        EXPECT_EQ(d->flags, b.flags);
        EXPECT_EQ(d->ref_no, b.refNo);
        EXPECT_EQ(owners[b.key]->GetReference(b.refNo), pb);
        EXPECT_EQ(pb->GetOwner(), owners[b.key]);
        EXPECT_EQ(d->cd, b.desc());
        EXPECT_STREQ(pb->GetLocalName(), "");
        // The two material blocks have no dialog template, so their dialog fields are not looked
        // at.
        if (b.dlgTemplate) {
            EXPECT_EQ(d->dlg_template, b.dlgTemplate);
            EXPECT_STREQ(GetString(d->title), b.title);
            EXPECT_EQ(d->rollup_flags, 0);
            // Only whether a dialog procedure is present is compared: "plastic" must have none,
            // "default" and "phong" must have one.
            EXPECT_EQ(d->dlgProc != nullptr, b.userProc);
        }
        // Serves as the next index to check and, after the loop, as the expected count. For
        // "plastic" the indices 0 to 4 must give the ids 2, 1, 0, 3, 4, and then NumParams must be
        // 5.
        int rows = 0;
        for (const Row& r : kRows) {
            if (r.block == std::string(b.key)) {
                EXPECT_EQ(pb->IndextoID(rows++), r.id) << "declaration order";
            }
        }
        // Catches a parameter the block has but kRows does not, which the loop above cannot
        // notice.
        EXPECT_EQ(pb->NumParams(), rows);
    }
    EXPECT_EQ(GetOstrelMtlDesc()->NumParamBlockDescs(), 2);
    // The "(None)" highlight has no block, which is why kBlocks has no row for it.
    EXPECT_EQ(GetNoneHighlightDesc()->NumParamBlockDescs(), 0);
}

// Parameters are looked up by id here, so this test does not depend on the order of the rows.
TEST_F(BlockTest, EveryParameterMatchesItsRow) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string(r.block) + " " + r.name);
        IParamBlock2* pb = nullptr;
        // A row whose block key matches nothing in kBlocks leaves pb null and stops at the
        // assertion below.
        for (const BlockRow& b : kBlocks)
            if (r.block == std::string(b.key)) pb = Block(b);
        ASSERT_NE(pb, nullptr);
        const ParamDef& d = pb->GetParamDef(r.id);
        // Confirms that the definition found is the row's own before its other fields are
        // compared.
        ASSERT_EQ(d.ID, r.id);
        EXPECT_STREQ(d.int_name, r.name);
        EXPECT_EQ(d.type, r.type);
        EXPECT_EQ(d.flags, r.flags);
        EXPECT_STREQ(pb->GetLocalName(r.id), r.localName);
        EXPECT_EQ(d.ref_no, r.refNo);
        EXPECT_EQ(d.sub_texmap, r.subTex);
        // Gets both the number and the colour, whatever the row's type; the column that does not
        // apply holds 0 or kNone.
        ExpectDefault(pb, r.id, r.value, r.color);
        if (r.type == TYPE_TEXMAP) {
            EXPECT_NE(d.accessor, nullptr) << "every map parameter has the map accessor";
        }
        ExpectRange(d, r.hasRange, r.low, r.high);
        EXPECT_EQ(d.ctrl_type, r.ctrl);
        EXPECT_EQ(d.ctrl_IDs, r.ctrlIds);
        if (r.ctrl == TYPE_SPINNER) {
            EXPECT_EQ(d.spin_type, EDITTYPE_FLOAT);
            EXPECT_EQ(d.scale, r.step);
        }
        // Applies to one row, "reflect_comp_mode", whose two buttons must stand for the values 0
        // and 1.
        if (r.ctrl == TYPE_RADIO) {
            EXPECT_EQ(d.vals, (std::vector<int>{0, 1}));
        }
    }
}

// Runs in the fixture, so the material and the three shaders have been made by the time the errors
// are asked for.
TEST_F(BlockTest, TheBlockTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

} // namespace
