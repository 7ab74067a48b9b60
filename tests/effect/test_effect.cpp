// The render effect, white box: its blocks against the table of options it carries, its
// sub-anims and block lookup, its change handling, and a scene round trip.
#include <gtest/gtest.h>

#include "effect/renderfx.h"
#include "effect/resource.h"
#include "host/control.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/scene.h"
#include "host/testing/animate.h"
#include "host/testing/blockaccess.h"
#include "host/testing/effects.h"
#include "tests/common/block_rows.h"
#include "support/module.h"
#include "tests/common/descriptor_errors.h"

namespace {

// Gives each test a new effect, made through the class descriptor as a host would make it, and
// releases it afterwards. Tests that create or load a further effect must release that one
// themselves.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Create, so that whatever is read through hInstance while the effect is made
        // finds the test program's own resources. The class descriptor must answer the same
        // handle.
        hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
        // Create(FALSE) makes a new effect with its seven blocks already in place; no test has to
        // attach one.
        fx = static_cast<ostrelRendFX*>(GetOstrelRendFXDesc()->Create(FALSE));
    }
    // The effect is released through its own DeleteMe rather than by delete, and its blocks must
    // not be used after this.
    void TearDown() override { fx->DeleteMe(); }
    ostrelRendFX* fx = nullptr;
};

// Every parameter of every block, by block index (reference - 1).
struct Row {
    // An index, not a block id: the block at index 4 has the id 3, so a lookup by id would never
    // reach its row.
    int block;
    // Unique only within its block. Id 0, for instance, is "distance1" in block 0 and "bucket
    // order" in block 1.
    ParamID id;
    const char* name;
    ParamType2 type;
    bool animatable;
    const char* localName;
    // Integers and switches are held as float too. This loses nothing: the greatest integer limit
    // in the table, 9999999, is below 2^24, up to which a float holds each whole number exactly.
    // Rows of colours, maps and materials have 0 here.
    float value; // the default of numbers and switches
    // Rows of other types leave this at Color().
    Color color; // the default of colours
    // When false, low and high are 0 and mean nothing. Switches, colours, maps, materials and the
    // integer choices such as "bokeh_type" have no range.
    bool hasRange;
    float low, high;
};

// clang-format off
const Row kRows[] = {
    {0, 11, "antialiasing ON", TYPE_BOOL, true, "Antialiasing ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {0, 12, "show adaptive ON", TYPE_BOOL, true, "Show Adaptive Zone ON", 0.0f, Color(), false, 0.0f, 0.0f},
    {0, 13, "show adaptive color", TYPE_RGBA, true, "Show Adaptive Zone Color", 0.0f, Color(1.0f, 1.0f, 0.0f), false, 0.0f, 0.0f},
    {0, 14, "shade scanline ON", TYPE_BOOL, true, "Shade Scanline Renders", 1.0f, Color(), false, 0.0f, 0.0f},
    {0, 15, "clear vfb ON", TYPE_BOOL, true, "Clear VFB", 0.0f, Color(), false, 0.0f, 0.0f},
    {0, 16, "vfb color", TYPE_RGBA, true, "Clear VFB Color", 0.0f, Color(0.5f, 0.5f, 0.5f), false, 0.0f, 0.0f},
    {0, 2, "min samples", TYPE_INT, true, "Min Samples", 0.0f, Color(), true, 0.0f, 255.0f},
    {0, 3, "max samples", TYPE_INT, true, "Max Samples", 0.0f, Color(), true, 0.0f, 255.0f},
    {0, 1, "blur", TYPE_FLOAT, true, "Blur", 1.0f, Color(), true, 0.0f, 9999999.0f},
    {0, 10, "search radius", TYPE_INT, true, "Search Radius", 1.0f, Color(), true, 1.0f, 16.0f},
    {0, 4, "low contrast", TYPE_RGBA, true, "Low Contrast", 0.0f, Color(0.1f, 0.1f, 0.1f), false, 0.0f, 0.0f},
    {0, 25, "high contrast", TYPE_RGBA, true, "High Contrast", 0.0f, Color(1.0f, 1.0f, 1.0f), false, 0.0f, 0.0f},
    {0, 9, "dof ON", TYPE_BOOL, true, "Depth of Field ON", 0.0f, Color(), false, 0.0f, 0.0f},
    {0, 17, "dof min samples", TYPE_INT, true, "DOF Min Samples", 2.0f, Color(), true, 2.0f, 255.0f},
    {0, 18, "dof max samples", TYPE_INT, true, "DOF Max Samples", 2.0f, Color(), true, 2.0f, 255.0f},
    {0, 5, "jitter_amt", TYPE_FLOAT, true, "Jitter", 0.5f, Color(), true, 0.0f, 9999999.0f},
    {0, 8, "focal_blur", TYPE_FLOAT, true, "Focal Blur", 0.01f, Color(), true, 0.0f, 9999999.0f},
    {0, 0, "distance1", TYPE_FLOAT, true, "Distance 1", 200.0f, Color(), true, 0.0f, 100000000.0f},
    {0, 7, "distance2", TYPE_FLOAT, true, "Distance 2", 300.0f, Color(), true, 0.0f, 100000000.0f},
    {0, 23, "bokeh_type", TYPE_INT, false, "Bokeh Type", 0.0f, Color(), false, 0.0f, 0.0f},
    {0, 24, "bokeh_exponent", TYPE_FLOAT, true, "Exponent", 3.0f, Color(), true, 1.0f, 100000000.0f},
    {0, 19, "exposure", TYPE_FLOAT, true, "Exposure", 1.0f, Color(), true, 0.0f, 9999999.0f},
    {0, 20, "gamma", TYPE_FLOAT, true, "Gamma", 1.0f, Color(), true, 0.0f, 9999999.0f},
    {0, 22, "black_point", TYPE_FLOAT, true, "Black Point", 0.0f, Color(), true, 0.0f, 9999999.0f},
    {0, 21, "white_point", TYPE_FLOAT, true, "White Point", 1.0f, Color(), true, 0.0f, 9999999.0f},
    {1, 0, "bucket order", TYPE_INT, false, "Bucket Ordering", 0.0f, Color(), false, 0.0f, 0.0f},
    {1, 2, "reverse order", TYPE_BOOL, true, "Reverse Bucket Order", 0.0f, Color(), false, 0.0f, 0.0f},
    {1, 4, "use ray buffer", TYPE_BOOL, true, "Use Ray Buffer", 0.0f, Color(), false, 0.0f, 0.0f},
    {1, 1, "bucket size", TYPE_INT, false, "Bucket Size", 0.0f, Color(), false, 0.0f, 0.0f},
    {1, 3, "progress line", TYPE_BOOL, true, "Show Progress Line", 1.0f, Color(), false, 0.0f, 0.0f},
    {1, 9, "bucket priority map", TYPE_TEXMAP, false, "Bucket Priority Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {1, 5, "multithreading on", TYPE_BOOL, true, "Multithreading ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {1, 6, "low priority thread", TYPE_BOOL, true, "Low Priority Thread", 0.0f, Color(), false, 0.0f, 0.0f},
    {1, 7, "use all procs", TYPE_BOOL, true, "Use All Processors", 1.0f, Color(), false, 0.0f, 0.0f},
    {1, 8, "num threads", TYPE_INT, true, "Num Threads", 2.0f, Color(), true, 1.0f, 9999999.0f},
    {2, 0, "max ref depth", TYPE_INT, true, "Max Reflected Depth", 3.0f, Color(), true, 0.0f, 999999.0f},
    {2, 1, "max tra depth", TYPE_INT, true, "Max Refracted Depth", 8.0f, Color(), true, 0.0f, 999999.0f},
    {2, 2, "max depth", TYPE_INT, true, "Max Depth", 11.0f, Color(), true, 0.0f, 999999.0f},
    {2, 3, "max depth thresh", TYPE_FLOAT, true, "Depth Cutoff Threshold", 0.1f, Color(), true, 0.0f, 9999999.0f},
    {2, 7, "use refl depth color", TYPE_BOOL, true, "Use Max Refl Depth Color/Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {2, 8, "use refr depth color", TYPE_BOOL, true, "Use Max Refr Depth Color/Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {2, 9, "use total depth color", TYPE_BOOL, true, "Use Max Total Depth Color/Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {2, 10, "max refl depth color", TYPE_RGBA, true, "Max Refl Depth Color", 0.0f, Color(0.0f, 0.0f, 0.0f), false, 0.0f, 0.0f},
    {2, 11, "max refr depth color", TYPE_RGBA, true, "Max Refr Depth Color", 0.0f, Color(0.0f, 0.0f, 0.0f), false, 0.0f, 0.0f},
    {2, 12, "max total depth color", TYPE_RGBA, true, "Max Total Depth Color", 0.0f, Color(0.0f, 0.0f, 0.0f), false, 0.0f, 0.0f},
    {2, 13, "use refl depth map", TYPE_BOOL, true, "Use Max Refl Depth Map", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 14, "use refr depth map", TYPE_BOOL, true, "Use Max Refr Depth Map", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 15, "use total depth map", TYPE_BOOL, true, "Use Max Total Depth Map", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 16, "max refl depth map", TYPE_TEXMAP, false, "Max Reflect Depth Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {2, 17, "max refr depth map", TYPE_TEXMAP, false, "Max Refract Depth Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {2, 18, "max total depth map", TYPE_TEXMAP, false, "Map Total Depth Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {2, 19, "ray secondary on", TYPE_BOOL, true, "Secondary Effects ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 20, "ray reflection on", TYPE_BOOL, true, "Ray Reflection ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 21, "ray refraction on", TYPE_BOOL, true, "Ray Refraction ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 22, "ray self reflect on", TYPE_BOOL, true, "Self Reflection ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 23, "ray sec atmos on", TYPE_BOOL, true, "Secondary Atmospherics ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 24, "ray sec mat ids on", TYPE_BOOL, true, "Secondary Material ID's ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 6, "ray accelerator", TYPE_INT, false, "Current Accelerator", 1.0f, Color(), false, 0.0f, 0.0f},
    {2, 5, "max depth color", TYPE_RGBA, true, "Max Depth Color", 0.0f, Color(0.0f, 0.0f, 0.0f), false, 0.0f, 0.0f},
    {3, 0, "dummy param1", TYPE_INT, false, "Dummy Parameter", 0.0f, Color(), false, 0.0f, 0.0f},
    {4, 0, "dummy param1", TYPE_INT, false, "Dummy Parameter", 0.0f, Color(), false, 0.0f, 0.0f},
    {5, 0, "flux_dirlt_on", TYPE_BOOL, true, "Direct Illum ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 1, "flux_dirlt_point_on", TYPE_BOOL, true, "Direct Point Illum ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 2, "flux_dirlt_area_on", TYPE_BOOL, true, "Direct Area Illum ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 3, "flux_dirlt_geom_on", TYPE_BOOL, true, "Direct Geom Illum ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 4, "flux_dirlt_sky_on", TYPE_BOOL, true, "Direct Sky Illum ON", 0.0f, Color(), false, 0.0f, 0.0f},
    {5, 5, "flux_indirlt_on", TYPE_BOOL, true, "Indirect Illum ON", 0.0f, Color(), false, 0.0f, 0.0f},
    {5, 6, "flux_indirlt_point_on", TYPE_BOOL, true, "Indirect Point Illum ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 7, "flux_indirlt_area_on", TYPE_BOOL, true, "Indirect Area Illum ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 8, "flux_indirlt_geom_on", TYPE_BOOL, true, "Indirect Geom Illum ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 9, "flux_indirlt_sky_on", TYPE_BOOL, true, "Indirect Sky Illum ON", 0.0f, Color(), false, 0.0f, 0.0f},
    {5, 25, "flux_gi_sampler", TYPE_INT, false, "Global Illum Sampler", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 12, "flux_gi_rate", TYPE_INT, true, "GI Sample Rate", 3.0f, Color(), true, 1.0f, 100.0f},
    {5, 13, "flux_gi_depth", TYPE_INT, true, "GI Bounces", 1.0f, Color(), true, 1.0f, 999999.0f},
    {5, 14, "flux_gi_xtra_smps", TYPE_INT, true, "GI Extra Samples", 0.0f, Color(), true, 0.0f, 9999999.0f},
    {5, 15, "flux_gi_jitter", TYPE_FLOAT, true, "GI Jitter", 0.4f, Color(), true, 0.0f, 9999999.0f},
    {5, 33, "flux_illum_adapt_level", TYPE_FLOAT, true, "GI Illum Adapt Level", 0.5f, Color(), true, 0.0f, 1.0f},
    {5, 34, "flux_difcol_adapt_level", TYPE_FLOAT, true, "GI Diffuse Color Adapt Level", 0.5f, Color(), true, 0.0f, 1.0f},
    {5, 10, "flux_skylt_color", TYPE_RGBA, true, "Skylight Color", 0.0f, Color(0.6f, 0.7f, 0.85f), false, 0.0f, 0.0f},
    {5, 11, "flux_skylt_mult", TYPE_FLOAT, true, "Skylight Multiplier", 1.0f, Color(), true, 0.0f, 9999999.0f},
    {5, 28, "flux_skylt_map", TYPE_TEXMAP, false, "Sky Color Map", 0.0f, Color(), false, 0.0f, 0.0f},
    {5, 29, "flux_skylt_map_on", TYPE_BOOL, true, "Sky Color Map ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 16, "flux_gi_fltr_dif_col", TYPE_RGBA, true, "GI Diffuse Filter Color", 0.0f, Color(1.0f, 1.0f, 1.0f), false, 0.0f, 0.0f},
    {5, 17, "flux_gi_fltr_dif_mult", TYPE_FLOAT, true, "GI Diffuse Multiplier", 1.0f, Color(), true, 0.0f, 9999999.0f},
    {5, 18, "flux_gi_fltr_spc_col", TYPE_RGBA, true, "GI Specular Filter Color", 0.0f, Color(1.0f, 1.0f, 1.0f), false, 0.0f, 0.0f},
    {5, 19, "flux_gi_fltr_spc_mult", TYPE_FLOAT, true, "GI Specular Multiplier", 1.0f, Color(), true, 0.0f, 9999999.0f},
    {5, 20, "flux_gi_atten_on", TYPE_BOOL, true, "GI Attenuation ON", 0.0f, Color(), false, 0.0f, 0.0f},
    {5, 21, "flux_gi_auto_atten_on", TYPE_BOOL, true, "GI Auto Attenuation ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 22, "flux_gi_auto_atten_factor", TYPE_FLOAT, true, "GI Auto Attenuation Factor", 4.0f, Color(), true, 1.0f, 9999999.0f},
    {5, 23, "flux_gi_atten_start", TYPE_FLOAT, true, "GI Attenuation Start", 20.0f, Color(), true, 0.0f, 9999999.0f},
    {5, 24, "flux_gi_atten_end", TYPE_FLOAT, true, "GI Attenuation End", 100.0f, Color(), true, 0.0f, 9999999.0f},
    {5, 26, "flux_gi_caustics_on", TYPE_BOOL, true, "Caustics ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 27, "flux_gi_volumetrics_on", TYPE_BOOL, true, "GI Volumetrics ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {5, 30, "flux_mtl_mode", TYPE_INT, false, "Shader Degrade Mode", 0.0f, Color(), false, 0.0f, 0.0f},
    {5, 31, "flux_mtl_start_depth", TYPE_INT, true, "Shader Degrade Start Depth", 1.0f, Color(), true, 1.0f, 999999.0f},
    {5, 32, "flux_eval_diffuse_map_on", TYPE_BOOL, true, "QShade Diffuse Map ON", 1.0f, Color(), false, 0.0f, 0.0f},
    {6, 0, "auto ground on", TYPE_BOOL, true, "Auto Ground Plane ON", 0.0f, Color(), false, 0.0f, 0.0f},
    {6, 3, "ground altitude", TYPE_FLOAT, true, "Ground Plane Altitude", 0.0f, Color(), true, -1e14f, 1e14f},
    {6, 1, "ground material", TYPE_MTL, false, "Auto Ground Material", 0.0f, Color(), false, 0.0f, 0.0f},
    {6, 2, "ground height map", TYPE_TEXMAP, false, "Auto Ground Height Field Map", 0.0f, Color(), false, 0.0f, 0.0f},
};
// clang-format on

struct BlockRow {
    // Not unique: the blocks at index 3 and 4 both have the id 3, and no block has the id 4. Code
    // that needs the second of them must go by index.
    BlockID id;
    const char* name;
    const char* localName;
};

// In the order of the block index, which is the reference number less one. The size is fixed by
// the class, so a row too many does not compile, while a missing row would leave null names and
// fail the test below.
const BlockRow kBlocks[ostrelRendFX::kNumBlocks] = {
    {0, "Ostrel: Sampling", "Ostrel: Sampling Params"},
    {1, "Ostrel: Bucketing", "Ostrel: Bucketing Params"},
    {2, "Ostrel: Ray Server", "Ostrel: Ray Server Params"},
    {3, "Ostrel: System Options", "Ostrel: System Options"},
    {3, "Ostrel: About", "Ostrel: About"},
    {5, "Ostrel: Luma Server Params", "Ostrel: Luma Server Params"},
    {6, "Ostrel: CSG Server", "Ostrel: CSG Server Params"},
};

// Compares the blocks with the two tables in both directions: the parameter counts show a
// parameter that has no row, and the walk over the rows shows a row that has no parameter. Adding
// an option therefore needs a new row here.
TEST_F(EffectTest, EveryBlockHoldsTheOptionsOfItsTable) {
    for (int b = 0; b < ostrelRendFX::kNumBlocks; ++b) {
        SCOPED_TRACE(kBlocks[b].name);
        IParamBlock2* pb = fx->GetParamBlock(b);
        ASSERT_NE(pb, nullptr);
        // Reference 0 is not a block, so block b sits at reference b + 1. The descriptor's ref_no
        // below must agree with that.
        EXPECT_EQ(fx->GetReference(b + 1), pb);
        EXPECT_EQ(pb->ID(), kBlocks[b].id);
        EXPECT_STREQ(pb->GetDesc()->int_name, kBlocks[b].name);
        EXPECT_STREQ(pb->GetLocalName(), kBlocks[b].localName);
        // Each block is made together with the effect, but asks for no automatic rollout.
        EXPECT_TRUE(pb->GetDesc()->flags & P_AUTO_CONSTRUCT);
        EXPECT_FALSE(pb->GetDesc()->flags & P_AUTO_UI);
        EXPECT_EQ(pb->GetDesc()->ref_no, b + 1);
        EXPECT_EQ(pb->GetOwner(), fx);
        int rows = 0;
        for (const Row& r : kRows)
            rows += r.block == b;
        EXPECT_EQ(pb->NumParams(), rows);
    }
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        IParamBlock2* pb = fx->GetParamBlock(r.block);
        const ParamDef& d = pb->GetParamDef(r.id);
        // Stops the test when the lookup gives another parameter, because the comparisons after it
        // would then describe the wrong one. Parameters are found by id and not by position: the
        // first row of block 0 has the id 11.
        ASSERT_EQ(d.ID, r.id);
        EXPECT_STREQ(d.int_name, r.name);
        EXPECT_EQ(pb->GetParameterType(r.id), r.type);
        EXPECT_EQ((d.flags & P_ANIMATABLE) != 0, r.animatable);
        // With the animatable bit masked out nothing may remain, so a parameter that gains some
        // other flag fails here.
        EXPECT_EQ(d.flags & ~P_ANIMATABLE, 0);
        EXPECT_STREQ(pb->GetLocalName(r.id), r.localName);
        // Both the number and the colour are handed over whatever the type; the row's unused one
        // is 0 or Color().
        ExpectDefault(pb, r.id, r.value, r.color);
        ExpectRange(d, r.hasRange, r.low, r.high);
    }
}

TEST_F(EffectTest, TheBlockTablesAreWellFormed) {
    EXPECT_TRUE(NoDescriptorErrors());
    EXPECT_EQ(GetOstrelRendFXDesc()->NumParamBlockDescs(), ostrelRendFX::kNumBlocks);
}

// Id 3 belongs to two blocks and must give index 3, the first. Id 4 gives null although there is a
// block at index 4, which shows that the id is not taken for an index.
TEST_F(EffectTest, BlockLookupTakesTheFirstBlockOfAnId) {
    struct Case {
        BlockID id;
        int block; // -1: none
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {5, 5}, {6, 6}, {7, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(fx->GetParamBlockByID(c.id), c.block < 0 ? nullptr : fx->GetParamBlock(c.block));
    }
    EXPECT_EQ(fx->NumParamBlocks(), 7);
    // One past the last index and one before the first: both give null rather than reading outside
    // the blocks.
    EXPECT_EQ(fx->GetParamBlock(7), nullptr);
    EXPECT_EQ(fx->GetParamBlock(-1), nullptr);
}

// Sub-anims count from 0 like the block index, while references to the same blocks count from 1.
// Mixing the two numberings would give the neighbouring block.
TEST_F(EffectTest, SubAnimsAreTheBlocksWithTheirNames) {
    const char* const names[] = {"Ostrel: Sampling Params",
                                 "Ostrel: Bucketing Params",
                                 "Ostrel: Ray Server Params",
                                 "Ostrel: System Options",
                                 "Ostrel: About",
                                 "Ostrel: Luma Server Params",
                                 "Ostrel: CSG Server Params"};
    ASSERT_EQ(fx->NumSubs(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fx->SubAnim(i), fx->GetParamBlock(i));
        EXPECT_STREQ(fx->SubAnimName(i), names[i]);
    }
    // Outside the range the name is an empty string, not null, so a caller can print it unchecked;
    // the sub-anim itself is null.
    EXPECT_STREQ(fx->SubAnimName(7), "");
    EXPECT_STREQ(fx->SubAnimName(-1), "");
    EXPECT_EQ(fx->SubAnim(7), nullptr);
}

TEST_F(EffectTest, ReferenceZeroIsNeverSet) {
    // Seven blocks plus reference 0, which stays empty.
    EXPECT_EQ(fx->NumRefs(), 8);
    EXPECT_EQ(fx->GetReference(0), nullptr);
    IParamBlock2* stray = CreateParameterBlock2(fx->GetParamBlock(0)->GetDesc(), fx);
    // Setting reference 0 reports success but stores nothing. A caller cannot tell from the result
    // that the block was not taken.
    EXPECT_EQ(fx->ReplaceReference(0, stray), REF_SUCCEED);
    EXPECT_EQ(fx->GetReference(0), nullptr);
}

// Stands in for a parameter interface and keeps the ids it is told to invalidate, in the order
// they come.
class RecordingUI : public ParamBlockUI {
public:
    void InvalidateUI(ParamID id, int) override { ids.push_back(id); }
    // Held as int so that the list can be compared directly with a std::vector<int>.
    std::vector<int> ids;
};

// Changing "num threads" only stores it; the bucketing descriptor's interface hears its id.
TEST_F(EffectTest, AChangeInvalidatesTheUIOfTheChangedParameter) {
    IParamBlock2* bucketing = fx->GetParamBlockByID(fx_bucketing);
    RecordingUI ui;
    // The interface is attached to the block's descriptor, not to the effect.
    ParamBlockTesting::AddUI(*bucketing->GetDesc(), &ui);
    // The value differs from the default of 2 and lies within the range from 1, so it is a real
    // change and is stored as given. EXPECT rather than ASSERT, so that a failure still reaches
    // the removal below.
    EXPECT_TRUE(bucketing->SetValue(bkt_num_threads, 0, 6));
    // The interface is a local object; left attached, the descriptor would keep a pointer to it
    // after the test ends.
    ParamBlockTesting::RemoveUI(*bucketing->GetDesc(), &ui);
    // Exactly one entry: a second notice for the same change, or one for another parameter, fails
    // as well.
    EXPECT_EQ(ui.ids, (std::vector<int>{bkt_num_threads}));
    // Apply must cope with null arguments and leave the options alone, so the 6 is still there
    // afterwards.
    fx->Apply(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(bucketing->GetInt(bkt_num_threads), 6);
    EXPECT_EQ(fx->GBufferChannelsRequired(0), 0u);
    // Without the host's parameters there is nothing to build a dialog on, and the answer is null.
    EXPECT_EQ(fx->CreateParamDialog(nullptr), nullptr);
}

// The host's render-effects dialog asks the effect for its rollouts, points them at another
// effect of the class and frees them. No block has an automatic rollout, so the descriptor's
// dialog holds no page.
TEST_F(EffectTest, HandsTheHostTheDescriptorsAutomaticDialog) {
    ClassDesc2* cd = GetOstrelRendFXDesc();
    for (int i = 0; i < cd->NumParamBlockDescs(); ++i)
        EXPECT_EQ(cd->GetParamBlockDesc(i)->flags, P_AUTO_CONSTRUCT) << i;
    TestRenderEffects effects;
    EffectParamDlg* dlg = fx->CreateParamDialog(effects.Params());
    ASSERT_NE(dlg, nullptr);
    IAutoEParamDlg* automatic = cd->GetEParamDlg();
    // The descriptor remembers the dialog it made. The cast brings both pointers to the same base
    // type, so that the comparison is between addresses of the same object.
    EXPECT_EQ(static_cast<EffectParamDlg*>(automatic), dlg);
    EXPECT_EQ(dlg->ClassID(), OSTREL_RENDFX_CLASS_ID);
    EXPECT_EQ(dlg->GetThing(), fx);
    // The dialog exists and follows its effect even though it has no rollout to show.
    EXPECT_EQ(automatic->NumMaps(), 0);
    EXPECT_EQ(effects.Rollup()->GetNumPanels(), 0);

    auto* other = static_cast<ostrelRendFX*>(cd->Create(FALSE));
    // The second effect must outlive the dialog's use of it, which is why it is released only
    // after DeleteThis.
    dlg->SetThing(other);
    EXPECT_EQ(dlg->GetThing(), other);
    // With no map to update, a change of time only has to pass without harm.
    dlg->SetTime(160);
    // Both dlg and automatic point at this one object, so neither may be used after it. The
    // descriptor must forget it too, or its next answer would be a dangling pointer.
    dlg->DeleteThis();
    EXPECT_EQ(cd->GetEParamDlg(), nullptr);
    EXPECT_EQ(effects.Rollup()->GetNumPanels(), 0);
    // The fixture releases only fx.
    other->DeleteMe();
}

TEST_F(EffectTest, NamesAndClassDescriptor) {
    ClassDesc2* cd = GetOstrelRendFXDesc();
    EXPECT_EQ(cd->IsPublic(), 0);
    EXPECT_STREQ(cd->ClassName(), "Ostrel Render Effect");
    EXPECT_EQ(cd->SuperClassID(), 0x1090u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x709a1e02, 0x5c4c5d6f));
    EXPECT_STREQ(cd->Category(), "");
    EXPECT_STREQ(cd->InternalName(), "Ostrel: Test Effect");
    // The handle that SetUp stored, read back through the descriptor.
    EXPECT_EQ(cd->HInstance(), hInstance);
    TSTR name;
    // The class name is reached in three ways, through the descriptor, GetClassName and GetName,
    // and they must agree.
    fx->GetClassName(name);
    EXPECT_STREQ(name, "Ostrel Render Effect");
    EXPECT_STREQ(fx->GetName(), "Ostrel Render Effect");
    EXPECT_EQ(fx->SuperClassID(), 0x1090u);
    EXPECT_EQ(fx->ClassID(), cd->ClassID());
}

// Two blocks with the same id could be mixed up on loading, so each gets its own value before
// saving. A colour and an animated number go along, to show that both plain and keyed values
// survive.
TEST_F(EffectTest, ASceneKeepsTheOptionsAndBothBlocksOfIdThree) {
    // Registers the class so that the loader can find it by its class id and create the effect.
    // The number 501 only has to match the one given to RemoveDll below.
    GetCOREInterface()->GetDllDir().ClassDir().AddClass(GetOstrelRendFXDesc(), 501);
    fx->GetParamBlock(3)->SetValue(sys_dummy_param1, 0, 31);
    // The constant of the system block serves here as well, because the only parameter of either
    // block has the id 0.
    fx->GetParamBlock(4)->SetValue(sys_dummy_param1, 0, 41);
    fx->GetParamBlockByID(fx_luma_server)->SetValue(lum_flux_skylt_color, 0, Color(0.1f, 0.2f, 0.3f));
    AnimateOn();
    // With animation on, setting a value at time 100 makes a key there instead of replacing the
    // value for all times. The default of 1 remains at time 0.
    fx->GetParamBlockByID(fx_sampling)->SetValue(smp_blur, 100, 3.0f);
    // Switched off again at once, since it is a global state and later values would be stored as
    // keys too.
    AnimateOff();

    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {fx}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    ASSERT_EQ(LoadScene(r, roots, &error), IO_OK) << error.data();
    // Taken out once the scene is loaded, so that other tests do not find the class registered;
    // the loaded effect stays usable.
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(501);
    ASSERT_EQ(roots.size(), 1u);
    // Null if the loader made an object of some other class, in which case the checks below could
    // not go on.
    auto* back = dynamic_cast<ostrelRendFX*>(roots[0]);
    ASSERT_NE(back, nullptr);
    // The lookup by id must still give the first of the two blocks. The second is then read by
    // index, the only way to reach it.
    EXPECT_EQ(back->GetParamBlockByID(3), back->GetParamBlock(3));
    EXPECT_EQ(back->GetParamBlock(3)->GetInt(sys_dummy_param1), 31);
    EXPECT_EQ(back->GetParamBlock(4)->GetInt(sys_dummy_param1), 41);
    EXPECT_STREQ(back->GetParamBlock(4)->GetDesc()->int_name, "Ostrel: About");
    EXPECT_EQ(back->GetParamBlockByID(fx_luma_server)->GetColor(lum_flux_skylt_color),
              Color(0.1f, 0.2f, 0.3f));
    // Halfway between the 1 at time 0 and the 3 at time 100. Had the key been lost, the result
    // would be a constant 1 or 3.
    EXPECT_FLOAT_EQ(back->GetParamBlockByID(fx_sampling)->GetFloat(smp_blur, 50), 2.0f);
    for (int b = 0; b < ostrelRendFX::kNumBlocks; ++b)
        EXPECT_EQ(back->GetParamBlock(b)->GetOwner(), back);
    // The test owns the loaded effect and releases it; the fixture knows only fx.
    back->DeleteMe();
}

} // namespace
