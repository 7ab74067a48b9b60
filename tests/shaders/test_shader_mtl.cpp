// The test material that hosts shaders before the advanced material exists: shading through a
// packet with the shaders' parameter rows, and the answers that depend on the base shader's
// requirement word.
#include <gtest/gtest.h>

#include "expect_color.h"
#include "fixture_shaders.h"
#include "host/testing/mtleditor.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "host/testing/ui.h"
#include "ostrelcore/testing.h"
#include "shader_test_mtl.h"

namespace {

TEST(TestMaterialShading, TheBaseShaderReadsItsParametersAndTheMaterialsColoursFromThePacket) {
    ostrel_testing::ScopedContext engine;
    TestShadeContext host;
    // The same scene is shaded through the host's context and the engine's, and both must give the
    // same colours.
    for (ShadeContext* sc : {static_cast<ShadeContext*>(&host), static_cast<ShadeContext*>(engine.sc)}) {
        const char* what = sc == &host ? "host context" : "engine context";
        ShaderTestMtl mtl;
        FixtureShader* s = MakeShader(sampleShaderDesc);
        mtl.SetBaseShader(s);
        s->GetParamBlock(0)->SetValue(sample_kd, 0, 0.5f);
        mtl.cs = Color(1.0f, 0.5f, 0.5f);
        TestTexmap csMap(AColor(0.0f, 1.0f, 0.0f, 1.0f));
        mtl.csMap = &csMap;
        mtl.csMapOn = 1;
        mtl.csAmount = 0.5f; // Cs = (0.5, 0.75, 0.25)
        mtl.os = Color(0.5f, 1.0f, 1.0f);

        // Traced for red: the map moves Cs from 1.0 halfway to 0.0, giving 0.5, and 0.5 x 0.2 x
        // 0.5 x 0.5 = 0.025.
        mtl.Shade(*sc);
        // Ci = Cs x (0.2, 0.4, 0.6) x Kd x Os
        ExpectColor(Color(0.025f, 0.15f, 0.075f), sc->out.c, what);
        // Transparency is white minus Os: (1, 1, 1) - (0.5, 1, 1) = (0.5, 0, 0).
        ExpectColor(Color(0.5f, 0.0f, 0.0f), sc->out.t, what);
    }
}

TEST(TestMaterialShading, EachShaderHasItsRowsInItsSnapshotAndPass) {
    ShaderTestMtl mtl;
    FixtureShader* base = MakeShader(sampleShaderDesc);
    // Both shaders use the same descriptor and so the same parameter ids. Just the row numbers and
    // the pass can keep their values apart, which the two different Kd values make visible.
    FixtureShader* highlight = MakeShader(sampleShaderDesc);
    mtl.SetBaseShader(base);
    mtl.SetHighlightShader(highlight);
    base->GetParamBlock(0)->SetValue(sample_kd, 0, 0.25f);
    highlight->GetParamBlock(0)->SetValue(sample_kd, 0, 0.75f);

    OtShadePacket p;
    // Assigns the rows and fills both shaders' snapshots, so the parameter values have to be set
    // before it.
    mtl.PreparePacket(p, 0);
    // Base rows 0..2, the separator 3, highlight rows 4..6; the integer mode is no row.
    EXPECT_EQ(1, p.rowIndex[sample_kd]);
    // -1 marks a parameter that has no row; sample_mode is read from the shader's cachedMode
    // instead.
    EXPECT_EQ(-1, p.rowIndex[sample_mode]);
    // The highlight shader's entries start kShaderRows further on in the index table. Its first
    // row is 4 and sample_kd is the second parameter row, hence 5.
    EXPECT_EQ(5, p.rowIndex[int(OtShadePacket::kShaderRows) + sample_kd]);
    EXPECT_EQ(0.25f, base->paramFloats[1]);
    // Snapshots are indexed by the packet's row number, not from zero per shader, so the highlight
    // Kd sits at 5.
    EXPECT_EQ(0.75f, highlight->paramFloats[5]);
    // The pass picks the half of the index table that f and c use, so the same id gives 0.25 in
    // pass 0 and 0.75 in pass 1.
    p.pass = 0;
    EXPECT_EQ(0.25f, p.f(sample_kd));
    p.pass = 1;
    EXPECT_EQ(0.75f, p.f(sample_kd));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f), p.c(sample_color));

    // The highlight pass sees a black surface colour and full opacity.
    TestShadeContext sc;
    mtl.ShadePass(sc, 1);
    ExpectColor(Color(0.0f, 0.0f, 0.0f), sc.out.c, "highlight colour");
    ExpectColor(Color(0.0f, 0.0f, 0.0f), sc.out.t, "highlight transparency");
}

TEST(TestMaterialShading, RenderBeginSetsTheShadersUp) {
    ShaderTestMtl mtl;
    FixtureShader* s = MakeShader(sampleShaderDesc);
    mtl.SetBaseShader(s);
    // Set before RenderBegin, which copies the mode into the cache; the cache is what is checked
    // next.
    s->GetParamBlock(0)->SetValue(sample_mode, 0, 4);
    EXPECT_EQ(1, mtl.RenderBegin(0, 0));
    EXPECT_EQ(4, s->cachedMode);
    EXPECT_EQ(1, mtl.RenderEnd(0));
}

TEST(TestMaterialAnswers, WhatTheBaseShadersRequirementWordOpens) {
    struct Case {
        const char* what;
        ULONG word;
        int preventSwitch;
        int prevent;     // IsPreventInternalReflect
        bool refraction; // absorption, refraction gloss and dispersion answer
        unsigned mapping3D, mapping2D;
    };
    // The prevent switch counts just for a shader with the reflection generator: on gives 1, off
    // gives 0. Without that requirement a switch that is on still answers 0, and the word that
    // forbids internal reflections answers 1 with the switch off.
    const Case cases[] = {
        {"nothing", 0, 1, 0, false, 0, 0},
        {"forbids internal reflections, switch off", OSHADER_REQ_NO_INTERNAL_REFLECT, 0, 1, false, 0, 0},
        {"reflection generator, switch on", OSHADER_REQ_REFLECT_GEN, 1, 1, false, 0, 0},
        {"reflection generator, switch off", OSHADER_REQ_REFLECT_GEN, 0, 0, false, 0, 0},
        {"refraction generator", OSHADER_REQ_REFRACT_GEN, 1, 0, true, 0, 0},
        {"both mappings", OSHADER_REQ_3D_MAPPING | OSHADER_REQ_2D_MAPPING, 0, 0, false, 16, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the material so that it is destroyed after it; the shader under the
        // material was made from this descriptor.
        FixtureShaderDesc desc("Word Shader", 0x5ade0200, 0, 0, c.word);
        ShaderTestMtl mtl;
        mtl.SetBaseShader(MakeShader(desc));
        mtl.preventInternalReflect = c.preventSwitch;
        // Absorption, dispersion and refraction gloss are switched on in every case, so a neutral
        // answer below can only come from the requirement word.
        mtl.absorption = Color(0.5f, 0.25f, 0.125f);
        mtl.dispersionOn = 1;
        mtl.refractGen.glossOn = 1;
        mtl.refractGen.gloss = 0.4f;
        // Called once the fields are set and before any answer is read, so the answers are taken
        // from the finished settings.
        mtl.UpdateNow();

        TestShadeContext sc;
        EXPECT_EQ(c.prevent, mtl.IsPreventInternalReflect());
        // White is the neutral absorption colour: multiplying by it changes nothing.
        ExpectColor(c.refraction ? mtl.absorption : Color(1.0f, 1.0f, 1.0f), mtl.GetAbsorptionColor(sc),
                    "absorption");
        EXPECT_EQ(c.refraction ? 0.4f : 0.0f, mtl.GetRefractGloss(sc));
        EXPECT_EQ(c.refraction ? 1 : 0, mtl.IsDispersionOn());
        EXPECT_EQ(c.refraction ? 1 : 0, mtl.IsRefractGlossOn());
        EXPECT_EQ(c.mapping3D, mtl.Uses3DMapping());
        EXPECT_EQ(c.mapping2D, mtl.Uses2DMapping());
        EXPECT_EQ(c.word, mtl.GetCombinedShaderRequirements());
    }
}

TEST(TestMaterialAnswers, AGlossinessMapCountsOnlyWhenOnWithAnAmount) {
    TestTexmap map;
    map.SetMono(0.5f);
    struct Case {
        int glossOn, mapOn, percent;
        bool hasMap;
        // With map value 0.5 and glossiness 0.8, 50 % gives 0.5 x 0.8 x 0.5 + 0.5 x 0.8 = 0.6. At
        // 150 % the unmapped share is gone and 0.5 x 0.8 x 1.5 is 0.6 again.
        float gloss; // EvalReflectGloss while the map counts
    };
    const Case cases[] = {
        {1, 1, 50, true, 0.6f},  {1, 1, 150, true, 0.6f}, {1, 1, 0, false, 0.0f},
        {1, 0, 50, false, 0.0f}, {0, 1, 50, false, 0.0f},
    };
    // One descriptor serves all cases and outlives the material made in each pass of the loop.
    FixtureShaderDesc desc("Reflecting Shader", 0x5ade0201, 0, 0, OSHADER_REQ_REFLECT_GEN);
    for (const Case& c : cases) {
        ShaderTestMtl mtl;
        mtl.SetBaseShader(MakeShader(desc));
        mtl.reflectGen = {c.glossOn, 0.8f, &map, c.mapOn, c.percent};
        mtl.UpdateNow();
        EXPECT_EQ(c.hasMap, mtl.HasReflectGlossMap()) << c.glossOn << c.mapOn << " " << c.percent;
        TestShadeContext sc;
        // Without a counting map there is no mapped glossiness to compare, so the 0 in those rows
        // of the table is a filler.
        if (c.hasMap) {
            EXPECT_NEAR(c.gloss, mtl.EvalReflectGloss(sc), 1e-6f) << c.percent;
        }
    }
}

TEST(TestMaterialAnswers, PostMapUpdateReachesOnlyAnOpenEditor) {
    TestMtlEditor editor;
    ShaderTestMtl mtl;
    // An editor window exists, but the material has not been given its handle, so the update must
    // reach nobody.
    mtl.PostMapUpdate(0, 1);
    // The update is posted and not sent, so the editor sees it once the queue is pumped. Pumping
    // here also makes the empty result meaningful.
    PumpMessages();
    EXPECT_TRUE(editor.TexmapButtons().empty());

    mtl.editor = editor.GetHWnd();
    mtl.PostMapUpdate(0, 1);
    PumpMessages();
    ASSERT_EQ(1u, editor.TexmapButtons().size());
    EXPECT_EQ(1, editor.TexmapButtons()[0].subTex);
    // The owner travels as a number made from the Mtl pointer. The cast has to go through Mtl,
    // since the address of that base can differ from the address of the whole object.
    EXPECT_EQ(LPARAM(static_cast<Mtl*>(&mtl)), editor.TexmapButtons()[0].owner);
}

} // namespace
