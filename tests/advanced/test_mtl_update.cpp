// What the advanced material's Update prepares besides the block values: the index-of-refraction
// row, and the glossiness of its reflection and refraction generators with their focus maps.
#include "fixtures.h"
#include "host/testing/animate.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/advanced/default_shader.h"
#include "tests/shaders/fixture_shaders.h"

namespace {

class UpdateTest : public MtlFixture {
protected:
    IParamBlock2* Reflect() { return mtl->GetReflectGen()->pblock; }
    IParamBlock2* Refract() { return mtl->GetRefractGen()->pblock; }
};

// Inside the validity the blocks are not read again, but the generators' glossiness is.
TEST_F(UpdateTest, InsideTheValidityTheGlossinessIsStillRead) {
    Update();
    ASSERT_EQ(mtl->ivalid, FOREVER);
    EXPECT_EQ(mtl->IsReflectGlossOn(), 0);
    EXPECT_EQ(mtl->IsRefractGlossOn(), 0);
    // Changes behind the material's back: any change would have told it.
    mtl->pblock->SetValue(omtl_Cs_color, 0, Color(1.0f, 0.0f, 0.0f));
    Reflect()->SetValue(refl_gloss_on, 0, 1);
    Refract()->SetValue(refr_gloss_on, 0, 1);
    Reflect()->SetValue(refl_glossiness, 0, 40.0f);
    mtl->ivalid = FOREVER;
    Update();
    EXPECT_EQ(mtl->cs, Color(0.5f, 0.5f, 0.5f)) << "the block was not read";
    EXPECT_EQ(mtl->IsReflectGlossOn(), 1);
    EXPECT_EQ(mtl->IsRefractGlossOn(), 1);
    EXPECT_FLOAT_EQ(mtl->reflectGlossiness, 0.4f);
}

// A generator's focus map drives the glossiness while it is switched on, glossiness is on and its
// amount m is above 0; the remainder (1 - m) g applies below m = 1.
TEST_F(UpdateTest, AFocusMapDrivesTheGlossinessWithItsAmount) {
    struct Case {
        const char* what;
        int amount; // percent
        int mapOn, glossOn;
        bool kept;
        float remainder;
        float gloss; // at a map value of 0.5, g = 0.8
    };
    const Case cases[] = {
        {"amount 0", 0, 1, 1, false, 0.0f, 0.8f},          {"a quarter", 25, 1, 1, true, 0.6f, 0.7f},
        {"all of it", 100, 1, 1, true, 0.0f, 0.4f},        {"more than all", 150, 1, 1, true, 0.0f, 0.6f},
        {"map switched off", 25, 0, 1, false, 0.0f, 0.8f}, {"glossiness off", 25, 1, 0, false, 0.0f, 0.8f},
    };
    struct Gen {
        const char* name;
        ParamID amount, mapOn, glossOn;
    };
    const Gen gens[] = {{"reflection", refl_focus_map_amt, refl_focus_map_on, refl_gloss_on},
                        {"refraction", refr_focus_map_amt, refr_focus_map_on, refr_gloss_on}};
    TestShadeContext sc;
    for (int k = 0; k < 2; ++k) {
        const Gen& gen = gens[k];
        IParamBlock2* pb = k == 0 ? Reflect() : Refract();
        auto* map = new TestTexmap;
        map->SetMono(0.5f);
        mtl->SetSubTexmap(k == 0 ? mtl->GetReflectMapBase() : mtl->GetRefractMapBase(), map);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(gen.name) + ", " + c.what);
            pb->SetValue(gen.amount, 0, c.amount);
            pb->SetValue(gen.mapOn, 0, c.mapOn);
            pb->SetValue(gen.glossOn, 0, c.glossOn);
            Update();
            const bool has = k == 0 ? mtl->HasReflectGlossMap() : mtl->HasRefractGlossMap();
            EXPECT_EQ(has, c.kept);
            EXPECT_EQ(k == 0 ? mtl->IsReflectGlossOn() : mtl->IsRefractGlossOn(), c.glossOn);
            EXPECT_FLOAT_EQ(k == 0 ? mtl->reflectGlossAmount : mtl->refractGlossAmount, c.amount * 0.01f);
            if (c.kept) {
                EXPECT_FLOAT_EQ(k == 0 ? mtl->reflectGlossRemainder : mtl->refractGlossRemainder,
                                c.remainder);
            }
            EXPECT_FLOAT_EQ(k == 0 ? mtl->EvalReflectGloss(sc) : mtl->EvalRefractGloss(sc), c.gloss);
        }
        pb->SetValue(gen.glossOn, 0, 0);
    }
}

// A generator that goes takes its glossiness and focus map with it.
TEST_F(UpdateTest, AGeneratorThatGoesTakesItsGlossinessAlong) {
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "reflection" : "refraction");
        IParamBlock2* pb = k == 0 ? Reflect() : Refract();
        mtl->SetSubTexmap(k == 0 ? mtl->GetReflectMapBase() : mtl->GetRefractMapBase(), new TestTexmap);
        pb->SetValue(k == 0 ? refl_gloss_on : refr_gloss_on, 0, 1);
        Update();
        ASSERT_TRUE(k == 0 ? mtl->HasReflectGlossMap() : mtl->HasRefractGlossMap());
        mtl->ReplaceReference(k == 0 ? kReflectGenRef : kRefractGenRef, nullptr);
        Update();
        EXPECT_FALSE(k == 0 ? mtl->HasReflectGlossMap() : mtl->HasRefractGlossMap());
        EXPECT_EQ(k == 0 ? mtl->IsReflectGlossOn() : mtl->IsRefractGlossOn(), 0);
    }
}

// Glossiness counts only where the base shader asks for the generator.
TEST_F(UpdateTest, TheBaseShaderDecidesWhetherGlossinessIsOn) {
    FixtureShaderDesc reflectOnly("Reflect Shader", 0x5ade1702, 0, 0, OSHADER_REQ_REFLECT_GEN);
    mtl->ReplaceReference(kBaseShaderRef, MakeShader(reflectOnly));
    Reflect()->SetValue(refl_gloss_on, 0, 1);
    Refract()->SetValue(refr_gloss_on, 0, 1);
    Update();
    EXPECT_EQ(mtl->IsReflectGlossOn(), 1);
    EXPECT_EQ(mtl->IsRefractGlossOn(), 0);
    mtl->ReplaceReference(kBaseShaderRef, nullptr);
    Update();
    EXPECT_EQ(mtl->IsReflectGlossOn(), 0);
}

// An animated glossiness holds its value for the instant only, and the material's validity says so.
TEST_F(UpdateTest, TheGeneratorsNarrowTheValidity) {
    AnimateOn();
    Refract()->SetValue(refr_glossiness, 0, 50.0f);
    Refract()->SetValue(refr_glossiness, 1000, 90.0f);
    AnimateOff();
    Interval valid = FOREVER;
    mtl->Update(500, valid);
    EXPECT_FLOAT_EQ(mtl->refractGlossiness, 0.7f);
    EXPECT_EQ(mtl->ivalid, Interval(500, 500));
    EXPECT_EQ(valid, Interval(500, 500));
}

// The IOR parameter is the base shader's "ior_amount", its row the manager's base row of it.
TEST_F(UpdateTest, TheIorRowIsFoundThroughTheManager) {
    Update();
    EXPECT_EQ(mtl->iorParam, dflt_ior_amount);
    EXPECT_EQ(mtl->iorRow, 7);
    mtl->SetShader(kBaseShader, MakeShader(sampleShaderDesc), REBUILD_FRESH);
    Update();
    EXPECT_EQ(mtl->iorParam, sample_ior);
    EXPECT_EQ(mtl->iorRow, 2);
    mtl->ReplaceReference(kTexmapMgrRef, nullptr);
    mtl->ivalid = NEVER;
    Update();
    EXPECT_EQ(mtl->iorParam, sample_ior);
    EXPECT_EQ(mtl->iorRow, -1) << "no manager, no row";
    mtl->SetShader(kBaseShader, MakeShader(barrenShaderDesc), REBUILD_FRESH);
    Update();
    EXPECT_EQ(mtl->iorParam, -1);
    EXPECT_EQ(mtl->iorRow, -1);
}

} // namespace
