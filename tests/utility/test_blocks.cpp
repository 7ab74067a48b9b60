// The material's two parameter blocks against their tables: block identity, and for every
// parameter its id, internal name, type, flags, default, range, label, reference, sub-texmap and
// sub-material numbers, accessor and control, in declaration order; the defaults of a new material.
#include "fixtures.h"
#include "host/iparamm2.h"
#include "materials/special/utility/outilitymtl_dlg.h"
#include "materials/special/utility/resource.h"
#include "support/module.h"
#include "tests/common/descriptor_errors.h"

namespace {

std::string Text(int id) {
    char text[256] = "";
    LoadStringA(hInstance, UINT(id), text, sizeof text);
    return text;
}

struct BlockRow {
    BlockID id;
    const char* name;
    int refNo;
    int dlgTemplate;
    const char* title;
    int rollupFlags;
    ParamMap2UserDlgProc* proc;
};
const BlockRow kBlocks[] = {
    {0, "outility_base_params", 1, 1062, "Basic Parameters", 0, &theUtilityParamsDlgProc},
    {1, "gi_params", 2, 1063, "Global Illumination Parameters", APPENDROLL_CLOSED,
     &theUtilityGIParamsDlgProc},
};

struct Row {
    BlockID block;
    ParamID id;
    const char* name;
    ParamType2 type;
    int flags;
    const char* label;
    float value; // default of numbers and switches
    Color color; // default of colours
    bool hasRange;
    float low, high;
    int refNo, subTex, subMtl;
    ControlType2 ctrl;
    std::vector<int> ctrlIds;
    float step; // spinners
};

const Color kNone;
constexpr int A = P_ANIMATABLE, R = P_OWNERS_REF;
constexpr ControlType2 CB = TYPE_SINGLECHECKBOX, SP = TYPE_SPINNER, SW = TYPE_COLORSWATCH,
                       MB = TYPE_TEXMAPBUTTON, MT = TYPE_MTLBUTTON;
constexpr float kAuto = SPIN_AUTOSCALE;

// clang-format off
const Row kRows[] = {
    {0, 16, "two_sided", TYPE_BOOL, 0, "2-Sided On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1000}, 0},
    {0, 17, "facemap", TYPE_BOOL, 0, "Face Mapping On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1005}, 0},
    {0, 18, "faceted", TYPE_BOOL, 0, "Faceted On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1006}, 0},
    {0, 1, "sub_material_on", TYPE_BOOL, 0, "Sub Material On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1001}, 0},
    {0, 0, "sub_material", TYPE_MTL, R, "Sub Material", 0, kNone, false, 0, 0, 3, -1, 0, MT, {1744}, 0},
    {0, 2, "color", TYPE_RGBA, A, "Color", 0, Color(1, 1, 1), false, 0, 0, -1, -1, -1, SW, {1130}, 0},
    {0, 3, "color_map_amt", TYPE_INT, A, "Color Map Amount", 100, kNone, true, 0, 999999, -1, -1, -1, SP, {1019, 1018}, 1},
    {0, 4, "color_map", TYPE_TEXMAP, R, "Color Map", 0, kNone, false, 0, 0, 4, 0, -1, MB, {1741}, 0},
    {0, 5, "color_map_on", TYPE_BOOL, 0, "Color Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1002}, 0},
    {0, 6, "trans_color", TYPE_RGBA, A, "Transparency Color", 0, Color(0, 0, 0), false, 0, 0, -1, -1, -1, SW, {1131}, 0},
    {0, 7, "trans_map_amt", TYPE_INT, A, "Transparency Map Amount", 100, kNone, true, 0, 999999, -1, -1, -1, SP, {1031, 1030}, 1},
    {0, 8, "trans_map", TYPE_TEXMAP, R, "Transparency Map", 0, kNone, false, 0, 0, 5, 1, -1, MB, {1743}, 0},
    {0, 9, "trans_map_on", TYPE_BOOL, 0, "Transparency Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1004}, 0},
    {0, 10, "bump_map_amt", TYPE_INT, A, "Bump Map Amount", 30, kNone, true, -999999, 999999, -1, -1, -1, SP, {1021, 1020}, 1},
    {0, 11, "bump_map", TYPE_TEXMAP, R, "Bump Map", 0, kNone, false, 0, 0, 6, 2, -1, MB, {1742}, 0},
    {0, 12, "bump_map_on", TYPE_BOOL, 0, "Bump Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1003}, 0},
    {0, 19, "bump_shadows_on", TYPE_BOOL, 0, "Bump Affects Shadows On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1034}, 0},
    {0, 20, "bump_shadows_amt", TYPE_FLOAT, A, "Bump Affects Shadows Amt", 5, kNone, true, -1e8f, 1e8f, -1, -1, -1, SP, {1022, 1023}, kAuto},
    {0, 13, "displace_map_amt", TYPE_INT, A, "Displacement Map Amount", 100, kNone, true, -999999, 999999, -1, -1, -1, SP, {1027, 1026}, 1},
    {0, 14, "displace_map", TYPE_TEXMAP, R, "Displacement Map", 0, kNone, false, 0, 0, 7, 3, -1, MB, {1745}, 0},
    {0, 15, "displace_map_on", TYPE_BOOL, 0, "Displacement Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1011}, 0},

    {1, 0, "gi_generate_on", TYPE_BOOL, 0, "Generate GI On", 1, kNone, false, 0, 0, -1, -1, -1, CB, {1007}, 0},
    {1, 3, "gi_gen_mtl_on", TYPE_BOOL, 0, "Generate GI Material On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1003}, 0},
    {1, 2, "gi_gen_mtl", TYPE_MTL, R, "Generate GI Material", 0, kNone, false, 0, 0, 8, -1, 1, MT, {1008}, 0},
    {1, 4, "gi_gen_filter_col", TYPE_RGBA, A, "Generate GI Filter Color", 0, Color(1, 1, 1), false, 0, 0, -1, -1, -1, SW, {1132}, 0},
    {1, 7, "gi_gen_filter_map_amt", TYPE_INT, A, "Generate GI Filter Map Amount", 100, kNone, true, 0, 999999, -1, -1, -1, SP, {1013, 1012}, 1},
    {1, 5, "gi_gen_filter_map", TYPE_TEXMAP, R, "Generate GI Filter Map", 0, kNone, false, 0, 0, 9, 4, -1, MB, {1010}, 0},
    {1, 6, "gi_gen_filter_map_on", TYPE_BOOL, 0, "Generate GI Filter Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1011}, 0},
    {1, 8, "gi_gen_mult", TYPE_FLOAT, A, "Generate GI Multiplier", 1, kNone, true, 0, 1e8f, -1, -1, -1, SP, {1022, 1023}, 0.01f},
    {1, 11, "gi_gen_mult_map_amt", TYPE_INT, A, "Generate GI Mult Map Amount", 100, kNone, true, 0, 999999, -1, -1, -1, SP, {1014, 1015}, 1},
    {1, 9, "gi_gen_mult_map", TYPE_TEXMAP, R, "Generate GI Mult Map", 0, kNone, false, 0, 0, 10, 5, -1, MB, {1016}, 0},
    {1, 10, "gi_gen_mult_map_on", TYPE_BOOL, 0, "Generate GI Mult Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1017}, 0},
    {1, 1, "gi_receive_on", TYPE_BOOL, 0, "Receive GI On", 1, kNone, false, 0, 0, -1, -1, -1, CB, {1006}, 0},
    {1, 20, "gi_rcv_min_shade_on", TYPE_BOOL, 0, "GI Min Shade Rate On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1018}, 0},
    {1, 21, "gi_rcv_minshade", TYPE_INT, A, "GI Min Shade Rate", -3, kNone, true, -4, 999999, -1, -1, -1, SP, {1026, 1027}, 1},
    {1, 22, "gi_rcv_local_rates_on", TYPE_BOOL, 0, "Receive GI Local Sample Rates On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1035}, 0},
    {1, 23, "gi_rcv_view_rate", TYPE_INT, A, "Receive GI View Rate", 15, kNone, true, 3, 500, -1, -1, -1, SP, {1031, 1034}, 1},
    {1, 24, "gi_rcv_sec_rate", TYPE_INT, A, "Receive GI Secondary Rate", 5, kNone, true, 3, 200, -1, -1, -1, SP, {1036, 1037}, 1},
    {1, 12, "gi_rcv_filter_col", TYPE_RGBA, A, "Receive GI Filter Color", 0, Color(1, 1, 1), false, 0, 0, -1, -1, -1, SW, {1133}, 0},
    {1, 15, "gi_rcv_filter_map_amt", TYPE_INT, A, "Receive GI Filter Map Amount", 100, kNone, true, 0, 999999, -1, -1, -1, SP, {1020, 1021}, 1},
    {1, 13, "gi_rcv_filter_map", TYPE_TEXMAP, R, "Receive GI Filter Map", 0, kNone, false, 0, 0, 11, 6, -1, MB, {1742}, 0},
    {1, 14, "gi_rcv_filter_map_on", TYPE_BOOL, 0, "Receive GI Filter Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1005}, 0},
    {1, 16, "gi_rcv_mult", TYPE_FLOAT, A, "Receive GI Multiplier", 1, kNone, true, 0, 1e8f, -1, -1, -1, SP, {1024, 1025}, 0.01f},
    {1, 19, "gi_rcv_mult_map_amt", TYPE_INT, A, "Receive GI Mult Map Amount", 100, kNone, true, 0, 999999, -1, -1, -1, SP, {1032, 1033}, 1},
    {1, 17, "gi_rcv_mult_map", TYPE_TEXMAP, R, "Receive GI Mult Map", 0, kNone, false, 0, 0, 12, 7, -1, MB, {1746}, 0},
    {1, 18, "gi_rcv_mult_map_on", TYPE_BOOL, 0, "Receive GI Mult Map On", 0, kNone, false, 0, 0, -1, -1, -1, CB, {1009}, 0},
};
// clang-format on

TEST_F(MtlFixture, EachBlockHasItsIdentityInTheRolloutOrder) {
    ClassDesc2* cd = GetOUtilityMtlDesc();
    ASSERT_EQ(cd->NumParamBlockDescs(), 2);
    for (int i = 0; i < 2; ++i) {
        const BlockRow& b = kBlocks[i];
        SCOPED_TRACE(b.name);
        IParamBlock2* pb = mtl->GetParamBlockByID(b.id);
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(mtl->GetParamBlock(i), pb);
        ParamBlockDesc2* d = pb->GetDesc();
        EXPECT_EQ(cd->GetParamBlockDesc(i), d) << "descriptors in the rollout order";
        EXPECT_STREQ(d->int_name, b.name);
        EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
        EXPECT_EQ(d->ref_no, b.refNo);
        EXPECT_EQ(mtl->GetReference(b.refNo), pb);
        EXPECT_EQ(pb->GetOwner(), mtl);
        EXPECT_EQ(d->dlg_template, b.dlgTemplate);
        EXPECT_EQ(Text(d->title), b.title);
        EXPECT_EQ(d->rollup_flags, b.rollupFlags);
        EXPECT_EQ(d->dlgProc, b.proc);
        int rows = 0;
        for (const Row& r : kRows)
            if (r.block == b.id) {
                EXPECT_EQ(pb->IndextoID(rows++), r.id) << "declaration order";
            }
        EXPECT_EQ(pb->NumParams(), rows);
    }
    EXPECT_EQ(mtl->GetParamBlockByID(2), nullptr);
    EXPECT_EQ(mtl->GetParamBlock(2), nullptr);
}

TEST_F(MtlFixture, EveryParameterMatchesItsRow) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        IParamBlock2* pb = mtl->GetParamBlockByID(r.block);
        const ParamDef& d = pb->GetParamDef(r.id);
        ASSERT_EQ(d.ID, r.id);
        EXPECT_STREQ(d.int_name, r.name);
        EXPECT_EQ(d.type, r.type);
        EXPECT_EQ(d.flags, r.flags);
        EXPECT_STREQ(pb->GetLocalName(r.id), r.label);
        EXPECT_EQ(d.ref_no, r.refNo);
        EXPECT_EQ(d.sub_texmap, r.subTex);
        EXPECT_EQ(d.sub_mtl, r.subMtl);
        switch (r.type) {
        case TYPE_FLOAT:
            EXPECT_EQ(pb->GetFloat(r.id), r.value);
            break;
        case TYPE_INT:
        case TYPE_BOOL:
            EXPECT_EQ(pb->GetInt(r.id), int(r.value));
            break;
        case TYPE_RGBA:
            EXPECT_EQ(pb->GetColor(r.id), r.color);
            break;
        default:
            EXPECT_EQ(pb->GetReferenceTarget(r.id), nullptr);
            EXPECT_NE(d.accessor, nullptr) << "every map and material carries the accessor";
            break;
        }
        ASSERT_EQ(d.has_range, r.hasRange);
        if (r.hasRange && r.type == TYPE_INT) {
            EXPECT_EQ(d.range_low.i, int(r.low));
            EXPECT_EQ(d.range_high.i, int(r.high));
        } else if (r.hasRange) {
            EXPECT_EQ(d.range_low.f, r.low);
            EXPECT_EQ(d.range_high.f, r.high);
        }
        EXPECT_EQ(d.ctrl_type, r.ctrl);
        EXPECT_EQ(d.ctrl_IDs, r.ctrlIds);
        if (r.ctrl == TYPE_SPINNER) {
            EXPECT_EQ(d.spin_type, r.type == TYPE_INT ? EDITTYPE_INT : EDITTYPE_FLOAT);
            EXPECT_EQ(d.scale, r.step);
        }
    }
}

TEST_F(MtlFixture, TheBlockTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

TEST_F(MtlFixture, ANewMaterialHasItsDefaultsInTheCache) {
    Update();
    const OUtilityParams& p = mtl->params;
    EXPECT_EQ(p.color, Color(1, 1, 1));
    EXPECT_EQ(p.transColor, Color(0, 0, 0));
    EXPECT_EQ(p.giGenerateOn, 1);
    EXPECT_EQ(p.giReceiveOn, 1);
    EXPECT_EQ(p.genMult, 1.0f);
    EXPECT_EQ(p.rcvMult, 1.0f);
    EXPECT_EQ(p.genFilterCol, Color(1, 1, 1));
    EXPECT_EQ(p.rcvFilterCol, Color(1, 1, 1));
    EXPECT_EQ(p.minShade, -3);
    EXPECT_EQ(p.viewRate, 15);
    EXPECT_EQ(p.secRate, 5);
    EXPECT_FLOAT_EQ(p.colorMapAmt, 1.0f);
    EXPECT_FLOAT_EQ(p.bumpMapAmt, 0.3f);
    EXPECT_EQ(p.bumpShadowsAmt, 5.0f);
    // The getters answer the same from the blocks.
    EXPECT_EQ(mtl->GetColor(0), Color(1, 1, 1));
    EXPECT_FLOAT_EQ(mtl->GetBumpMapAmt(0), 0.3f);
    EXPECT_EQ(mtl->GetGIRcvMinShade(0), -3);
    EXPECT_EQ(mtl->GetGIRcvViewRate(0), 15);
    EXPECT_EQ(mtl->GetGIRcvSecRate(0), 5);
    EXPECT_EQ(mtl->GetGIGenerateOn(0), 1);
}

} // namespace
