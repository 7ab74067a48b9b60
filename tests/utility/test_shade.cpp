// Shading: the own colour, the map-blending rule of both modifiers, the BRDF on ordinary and GI
// rays with what it puts into and back into the context, the normal pass and the bump, the host's
// contexts, and the other answers of the shading interface.
#include "fixtures.h"
#include "host/testing/scene.h"

namespace {

using namespace ostrel_testing;

// A material on an engine context: the point at the origin, normal +Z, a tilted geometric normal.
class ShadeTest : public MtlFixture {
protected:
    // The shading normal and the geometric normal differ, (0, 0, 1) against about (0, 0.71, 0.71),
    // so a test can tell which of the two the material used.
    void SetUp() override {
        MtlFixture::SetUp();
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(0, 0, -1));
        SetGeometricNormal(*sc, Normalize(Point3(0, 1, 1)));
    }
    // Updates the material, then shades once through the engine's entry.
    void Shade() {
        // Without the update, values written just before the call might not be the ones shaded
        // with.
        Update();
        mtl->Shade(*sc);
    }
    // One context lasts for the whole test. Whatever a case sets on it, such as the ray class or
    // the back-face flag, holds until it is set again.
    ScopedContext sc;
};

// The output is colour x (1 - transparency), and the transparency itself goes out separately. In
// the last case the map's (2, 0.5, -1) is clamped to (1, 0.5, 0) before it is used, so white gives
// (0, 0.5, 1). Without the clamp the first channel would turn negative and the third would exceed
// 1.
TEST_F(ShadeTest, OwnColourLetsTheTransparencyThroughClamped) {
    struct Case {
        const char* name;
        Color color, trans;
        AColor transMap; // alpha 0: no map
        Color out, outT;
    };
    const Case cases[] = {
        {"half transparent", Color(1, 0, 0), Color(0.5f, 0.5f, 0.5f), AColor(0.0f, 0.0f, 0.0f, 0.0f),
         Color(0.5f, 0.0f, 0.0f), Color(0.5f, 0.5f, 0.5f)},
        {"opaque", Color(0.2f, 0.4f, 0.6f), Color(0, 0, 0), AColor(0.0f, 0.0f, 0.0f, 0.0f),
         Color(0.2f, 0.4f, 0.6f), Color(0, 0, 0)},
        {"map above 1 clamped", Color(1, 1, 1), Color(0, 0, 0), AColor(2.0f, 0.5f, -1.0f, 1.0f),
         Color(0.0f, 0.5f, 1.0f), Color(1.0f, 0.5f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mtl->SetColor(c.color, 0);
        Base()->SetValue(ou_trans_color, 0, c.trans);
        // Passing null takes off the map of an earlier case, so the order of the cases does not
        // matter.
        mtl->SetTransMap(c.transMap.a > 0.0f ? new TestTexmap(c.transMap) : nullptr, 0);
        Shade();
        EXPECT_TRUE(Near(c.out, sc->out.c));
        EXPECT_TRUE(Near(c.outT, sc->out.t));
    }
}

// At 50 % the red channel is 0.5 x 0.6 + 0.5 x 0.2 = 0.4. At 200 % it is 2 x 0.6 = 1.2: the colour
// no longer contributes and the result is not clamped to 1.
TEST_F(ShadeTest, AMappedColourFollowsTheBlendingRule) {
    mtl->SetColor(Color(0.2f, 0.2f, 0.2f), 0);
    mtl->SetColorMap(new TestTexmap(AColor(0.6f, 0.4f, 1.0f, 1.0f)), 0);
    struct Case {
        int amount;
        Color out;
    };
    // a x map + (1 - a) x colour below 100 %, a x map from there on.
    const Case cases[] = {{0, Color(0.2f, 0.2f, 0.2f)},
                          {50, Color(0.4f, 0.3f, 0.6f)},
                          {100, Color(0.6f, 0.4f, 1.0f)},
                          {200, Color(1.2f, 0.8f, 2.0f)}};
    for (const Case& c : cases) {
        Base()->SetValue(ou_color_map_amt, 0, c.amount);
        Shade();
        EXPECT_TRUE(Near(c.out, sc->out.c)) << c.amount << " %";
    }
}

// Both modifiers, each of their maps at 50, 100 and 200 %.
TEST_F(ShadeTest, ModifiersBlendTheirMapsWithTheirValues) {
    struct Case {
        const char* name;
        bool receive;
        ParamID map, amount;
        bool colorMap; // the filter's colour map, else the multiplier's mono map
    };
    const Case slots[] = {
        {"receive multiplier", true, gi_rcv_mult_map, gi_rcv_mult_map_amt, false},
        {"receive filter", true, gi_rcv_filter_map, gi_rcv_filter_map_amt, true},
        {"generate multiplier", false, gi_gen_mult_map, gi_gen_mult_map_amt, false},
        {"generate filter", false, gi_gen_filter_map, gi_gen_filter_map_amt, true},
    };
    // All four values are the same 0.4, so one expected number fits whichever slot carries the
    // map.
    GI()->SetValue(gi_rcv_mult, 0, 0.4f);
    GI()->SetValue(gi_gen_mult, 0, 0.4f);
    GI()->SetValue(gi_rcv_filter_col, 0, Color(0.4f, 0.4f, 0.4f));
    GI()->SetValue(gi_gen_filter_col, 0, Color(0.4f, 0.4f, 0.4f));
    for (const Case& s : slots) {
        SCOPED_TRACE(s.name);
        auto* map = new TestTexmap(AColor(0.8f, 0.8f, 0.8f, 1.0f));
        // The map answers 0.8 both as a colour and as a mono value, so the same map and the same
        // expected results serve the filters and the multipliers.
        map->SetMono(0.8f);
        GI()->SetValue(s.map, 0, map);
        // The other value of the modifier is 0.4 too, so each result carries a factor 0.4.
        struct Amount {
            int percent;
            float factor;
        };
        for (Amount a : {Amount{50, 0.6f}, Amount{100, 0.8f}, Amount{200, 1.6f}}) {
            GI()->SetValue(s.amount, 0, a.percent);
            Update();
            // White goes in, so what comes out is the modifier itself. The modifiers are called
            // directly, which keeps ray class and material choice out of the result.
            Color c(1.0f, 1.0f, 1.0f);
            if (s.receive)
                mtl->ApplyGIReceive(c, *sc);
            else
                mtl->ApplyGIGenerate(c, *sc);
            // At 50 % the blend is 0.5 x 0.8 + 0.5 x 0.4 = 0.6, and the modifier's other value
            // makes it 0.24. At 100 % the result is 0.32 and at 200 % it is 0.64.
            const float want = a.factor * 0.4f;
            EXPECT_TRUE(Near(Color(want, want, want), c)) << a.percent << " %";
        }
        // The map has to go before the next slot is tested, because this slot's amount stays at
        // 200 % and would otherwise scale the results of the same modifier.
        GI()->SetValue(s.map, 0, static_cast<ReferenceTarget*>(nullptr));
    }
}

// The ray has to be turned away before anything is written. A shade that goes through resets the
// receive filter to white, so finding the 0.5 still there shows that it ended before that step.
TEST_F(ShadeTest, AGIRayWithoutGenerationLeavesTheOutputAndTheContextUntouched) {
    GI()->SetValue(gi_generate_on, 0, 0);
    sc->rayClass = 6;
    sc->out.c = Color(0.3f, 0.2f, 0.1f);
    sc->out.t = Color(0.9f, 0.9f, 0.9f);
    sc->giReceiveFilter = Color(0.5f, 0.5f, 0.5f);
    Shade();
    EXPECT_EQ(sc->out.c, Color(0.3f, 0.2f, 0.1f));
    EXPECT_EQ(sc->out.t, Color(0.9f, 0.9f, 0.9f));
    EXPECT_EQ(sc->giReceiveFilter, Color(0.5f, 0.5f, 0.5f)) << "not even reset";
}

// The generate modifier is filter x multiplier, (0.5, 1, 1) x 2 = (1, 2, 2), and it applies to
// whichever source is shaded. The own colour (1, 0.5, 0.25) becomes (1, 1, 0.5), and the generate
// material's (0.1, 0.2, 0.3) becomes (0.1, 0.4, 0.6). On a ray of another class neither the
// modifier nor the generate material takes part.
TEST_F(ShadeTest, AGIRayShadesThroughTheGenerateMaterialThenTheSubMaterialThenTheOwnColour) {
    mtl->SetColor(Color(1.0f, 0.5f, 0.25f), 0);
    GI()->SetValue(gi_gen_filter_col, 0, Color(0.5f, 1.0f, 1.0f));
    GI()->SetValue(gi_gen_mult, 0, 2.0f);
    auto* sub = new HostSubMtl;
    sub->color = Color(0.25f, 0.25f, 0.25f);
    auto* gen = new EngineDelegate;
    gen->color = Color(0.1f, 0.2f, 0.3f);
    struct Case {
        const char* name;
        int rayClass, subOn, genOn;
        Color out;
    };
    const Case cases[] = {
        {"own colour times the generate modifier", 6, 0, 0, Color(1.0f, 1.0f, 0.5f)},
        {"class 7 is a GI ray too", 7, 0, 0, Color(1.0f, 1.0f, 0.5f)},
        {"class 5 is not", 5, 0, 0, Color(1.0f, 0.5f, 0.25f)},
        {"the sub-material", 6, 1, 0, Color(0.25f, 0.5f, 0.5f)},
        {"the generate material before the sub-material", 6, 1, 1, Color(0.1f, 0.4f, 0.6f)},
        {"no generate material on an ordinary ray", 0, 1, 1, Color(0.25f, 0.25f, 0.25f)},
    };
    mtl->SetSubMaterial(sub, 0);
    mtl->SetGIGenMtl(gen, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set for every case, which also overrides the state left by assigning
        // the two materials above.
        mtl->SetSubMaterialOn(c.subOn, 0);
        mtl->SetGIGenMtlOn(c.genOn, 0);
        sc->rayClass = c.rayClass;
        Shade();
        EXPECT_TRUE(Near(c.out, sc->out.c));
    }
}

// The sub-material records the context as it finds it during the shade, which is the one place
// where the mark can be seen. The minimum rate, the local rates and the filter are all set on the
// material, to show that none of them reaches the context while receive is off.
TEST_F(ShadeTest, ReceiveOffMarksTheContextForTheShadeOnly) {
    auto* sub = new HostSubMtl;
    mtl->SetSubMaterial(sub, 0);
    GI()->SetValue(gi_receive_on, 0, 0);
    GI()->SetValue(gi_rcv_min_shade_on, 0, 1);
    GI()->SetValue(gi_rcv_local_rates_on, 0, 1);
    GI()->SetValue(gi_rcv_filter_col, 0, Color(0.5f, 0.5f, 0.5f));
    sc->giReceiveOff = 0;
    sc->giMinShadeRate = 2;
    Shade();
    ASSERT_EQ(sub->seen.size(), 1u);
    EXPECT_EQ(sub->seen[0].giReceiveOff, 1);
    EXPECT_EQ(sub->seen[0].giMinShadeRate, 2) << "nothing else of the receive settings";
    EXPECT_EQ(sub->seen[0].giLumaClient, nullptr);
    EXPECT_EQ(sub->seen[0].giReceiveFilter, Color(1, 1, 1));
    EXPECT_EQ(sc->giReceiveOff, 0) << "restored";
}

TEST_F(ShadeTest, ReceiveSettingsGoIntoTheContextAndComeBackOutExceptTheShadeRate) {
    auto* sub = new HostSubMtl;
    mtl->SetSubMaterial(sub, 0);
    // Each setting is given a value different from the one already in the context, so that the
    // sub-material's record shows which of the two it was handed.
    GI()->SetValue(gi_rcv_min_shade_on, 0, 1);
    GI()->SetValue(gi_rcv_minshade, 0, -2);
    GI()->SetValue(gi_rcv_local_rates_on, 0, 1);
    GI()->SetValue(gi_rcv_filter_col, 0, Color(0.5f, 1.0f, 0.25f));
    GI()->SetValue(gi_rcv_mult, 0, 2.0f);
    // An arbitrary address that stands for the engine's client. The test just compares it and
    // never looks behind it.
    OstrelLumaClient* engineClient = reinterpret_cast<OstrelLumaClient*>(0x1000);
    sc->giLumaClient = engineClient;
    sc->giReceiveFilter = Color(0.5f, 0.5f, 0.5f);
    // A value other than 0 or 1 shows that the mark passes through unchanged while receive is on,
    // and is not rewritten as a plain flag.
    sc->giReceiveOff = 3;
    Shade();
    ASSERT_EQ(sub->seen.size(), 1u);
    EXPECT_EQ(sub->seen[0].giReceiveOff, 3);
    EXPECT_EQ(sub->seen[0].giMinShadeRate, -2);
    EXPECT_EQ(sub->seen[0].giLumaClient, mtl->lumaClient)
        << "the material's own client while local rates are on";
    EXPECT_TRUE(Near(Color(0.5f, 1.0f, 0.25f), sub->seen[0].giReceiveFilter)) << "0.5 x filter x 2";
    EXPECT_EQ(sc->giLumaClient, engineClient);
    // The filter does not return to the 0.5 it had before the shade. It is used up by this shade,
    // and the next one starts from white.
    EXPECT_EQ(sc->giReceiveFilter, Color(1, 1, 1)) << "reset to white";
    EXPECT_EQ(sc->giMinShadeRate, -2) << "not restored";
    EXPECT_EQ(sc->giReceiveOff, 3);
    // Without local rates the engine's client stays.
    GI()->SetValue(gi_rcv_local_rates_on, 0, 0);
    Shade();
    EXPECT_EQ(sub->seen.back().giLumaClient, engineClient);
}

// The sub-material's record shows the normal during the shade, while the context is checked
// afterwards. In the last case the bump is added to the geometric normal: (0, 0.71, 0.71) + (1, 0,
// 0), normalized to about (0.71, 0.5, 0.5). Faceting therefore has to come before the bump; in the
// other order it would wipe the bump out.
TEST_F(ShadeTest, FacetedAndBumpedNormalsHoldForTheShadeOnly) {
    auto* sub = new HostSubMtl;
    mtl->SetSubMaterial(sub, 0);
    auto* bump = new TestTexmap;
    bump->perturb = Point3(1.0f, 0.0f, 0.0f);
    // The mono value is used for the bump shadows alone: 0.5 x the amount of 4 gives 2. The
    // direction of the bumped normal comes from the perturbation.
    bump->SetMono(0.5f);
    struct Case {
        const char* name;
        int faceted, bumpOn, shadowsOn;
        BOOL backFace;
        Point3 normal;
        float bumpAmount;
    };
    const Point3 g = Normalize(Point3(0, 1, 1));
    // Bump amount 100 %: N + d = (1, 0, 1), or (-1, 0, 1) on a back face.
    const Case cases[] = {
        {"plain", 0, 0, 0, FALSE, Point3(0, 0, 1), 0.0f},
        {"faceted", 1, 0, 0, FALSE, g, 0.0f},
        {"bumped", 0, 1, 0, FALSE, Normalize(Point3(1, 0, 1)), 0.0f},
        {"bumped back face", 0, 1, 0, TRUE, Normalize(Point3(-1, 0, 1)), 0.0f},
        {"bump shadows: mono x amount", 0, 1, 1, FALSE, Normalize(Point3(1, 0, 1)), 0.5f * 4.0f},
        {"faceted then bumped", 1, 1, 0, FALSE, Normalize(g + Point3(1, 0, 0)), 0.0f},
    };
    mtl->SetBumpMap(bump, 0);
    Base()->SetValue(ou_bump_map_amt, 0, 100);
    Base()->SetValue(ou_bump_shadows_amt, 0, 4.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Base()->SetValue(ou_faceted, 0, c.faceted);
        mtl->SetBumpMapOn(c.bumpOn, 0);
        Base()->SetValue(ou_bump_shadows_on, 0, c.shadowsOn);
        // A back face turns the perturbation round, so the x part of the normal changes its sign.
        // The flag is written for every case, since the context is shared by them.
        sc->backFace = c.backFace;
        Shade();
        ASSERT_FALSE(sub->seen.empty());
        EXPECT_TRUE(Near(c.normal, sub->seen.back().normal));
        EXPECT_FLOAT_EQ(sub->seen.back().bumpAmount, c.bumpAmount);
        EXPECT_EQ(sc->Normal(), Point3(0, 0, 1)) << "the normal back";
        EXPECT_EQ(sc->BumpDisplaceAmt(), 0.0f) << "the bump amount reset";
    }
}

// A multiplier of 4 would turn the grey 0.5 into 2, so the unchanged output shows that neither
// modifier was applied. Faceting is not a GI setting and still works here: the sub-material sees
// the geometric normal, and the host gets its own normal back.
TEST_F(ShadeTest, HostContextsShadeWithoutAnyGIModifier) {
    TestShadeContext host;
    host.normal = Point3(0, 0, 1);
    host.gNormal = Normalize(Point3(1, 0, 1));
    mtl->SetColor(Color(0.5f, 0.5f, 0.5f), 0);
    GI()->SetValue(gi_gen_mult, 0, 4.0f);
    GI()->SetValue(gi_rcv_mult, 0, 4.0f);
    Base()->SetValue(ou_faceted, 0, 1);
    Update();
    mtl->Shade(host);
    EXPECT_TRUE(Near(Color(0.5f, 0.5f, 0.5f), host.out.c));
    EXPECT_EQ(host.normal, Point3(0, 0, 1));
    auto* sub = new HostSubMtl;
    mtl->SetSubMaterial(sub, 0);
    Update();
    mtl->Shade(host);
    ASSERT_EQ(sub->seen.size(), 1u);
    EXPECT_TRUE(Near(host.gNormal, sub->seen[0].normal)) << "faceted for the sub-material";
    EXPECT_TRUE(Near(sub->color, host.out.c));
    EXPECT_EQ(host.normal, Point3(0, 0, 1));
}

// Each component n of the normal goes out as (n + 1) / 2. The own bump, about (0.71, 0, 0.71),
// becomes the colour (0.85, 0.5, 0.85). The material's bump map stays on in all cases, so the
// other two also show that the sub-material's normal is the one answered.
TEST_F(ShadeTest, TheNormalPassAnswersTheBumpedNormalAsAColour) {
    struct Case {
        const char* name;
        int sub; // 0 none, 1 host, 2 engine
        Point3 normal;
    };
    const Case cases[] = {
        {"own bump", 0, Normalize(Point3(1, 0, 1))},
        {"a host sub-material's bumped normal", 1, Point3(0, 1, 0)},
        {"an engine sub-material's own bump", 2, Point3(1, 0, 0)},
    };
    auto* bump = new TestTexmap;
    bump->perturb = Point3(1.0f, 0.0f, 0.0f);
    mtl->SetBumpMap(bump, 0);
    Base()->SetValue(ou_bump_map_amt, 0, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run in this order because the first needs a material without a sub-material,
        // and the later ones replace the one before them without ever removing it.
        if (c.sub == 1) mtl->SetSubMaterial(new HostSubMtl, 0);
        if (c.sub == 2) mtl->SetSubMaterial(new EngineDelegate, 0);
        sc->normalPass = 1;
        Shade();
        const Point3& N = c.normal;
        EXPECT_TRUE(Near(Color((N.x + 1) * 0.5f, (N.y + 1) * 0.5f, (N.z + 1) * 0.5f), sc->out.c));
        EXPECT_EQ(sc->Normal(), Point3(0, 0, 1));
        // Both flags are used for the time of the query. If one were left set, the next shade on
        // this context would start as a bump query or with a stale normal.
        EXPECT_EQ(sc->bumpOnly, 0);
        EXPECT_EQ(sc->haveBumpedNormal, 0);
    }
}

// Unlike a full shade, OsEvalBump leaves the new normal in the context, because that normal is its
// answer. Its helper flags are cleared again.
TEST_F(ShadeTest, BumpAsksAHostSubMaterialForItsBumpedNormalOnly) {
    auto* sub = new HostSubMtl;
    sub->bumped = Point3(0.0f, 0.6f, 0.8f);
    mtl->SetSubMaterial(sub, 0);
    Update();
    mtl->OsEvalBump(*sc);
    ASSERT_EQ(sub->seen.size(), 1u);
    EXPECT_EQ(sub->seen[0].bumpOnly, 1);
    EXPECT_EQ(sc->Normal(), Point3(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(sc->haveBumpedNormal, 0);
    EXPECT_EQ(sc->bumpOnly, 0);
    // A sub-material that reports nothing leaves the normal.
    sub->bumped = Point3(9, 9, 9);
    auto* quiet = new TestMtlOf<Mtl>;
    mtl->SetSubMaterial(quiet, 0);
    Update();
    // The first call left (0, 0.6, 0.8) as the normal, so the geometry is put back before checking
    // that a silent sub-material changes nothing.
    SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(0, 0, -1));
    mtl->OsEvalBump(*sc);
    EXPECT_EQ(sc->Normal(), Point3(0, 0, 1));
}

TEST_F(ShadeTest, TheOtherShadingAnswers) {
    // The calls go through the shader interface, as the engine would make them.
    IOstrelShader* shader = mtl;
    EXPECT_EQ(shader->NeedReflect(), 0);
    EXPECT_EQ(shader->NeedRefract(), 0);
    EXPECT_EQ(shader->NeedBRDF(), 1);
    Color c(0.5f, 0.5f, 0.5f);
    shader->ReflectiveCoefficient(c, *sc);
    EXPECT_EQ(c, Color(0, 0, 0));
    c = Color(0.5f, 0.5f, 0.5f);
    shader->RefractiveCoefficient(c, *sc);
    EXPECT_EQ(c, Color(0, 0, 0));
    const Color grey(0.5f, 0.5f, 0.5f);
    // Grey is neither black nor white, so a cleared output and an untouched one can be told apart.
    // The colour is filled again before later calls because the one before has blackened it.
    sc->out.c = sc->out.t = grey;
    shader->OsEvalDiffuse(*sc);
    EXPECT_EQ(sc->out.c, Color(0, 0, 0));
    sc->out.c = grey;
    shader->OsEvalSpecular(*sc);
    EXPECT_EQ(sc->out.c, Color(0, 0, 0));
    EXPECT_EQ(sc->out.t, grey);
    // OsBakeShade leaves the grey in place, whereas OsQuickShade blackens the colour and the
    // transparency. The diffuse and specular calls clear the colour and keep the transparency.
    sc->out.c = grey;
    shader->OsBakeShade(*sc);
    EXPECT_EQ(sc->out.c, grey);
    shader->OsQuickShade(*sc);
    EXPECT_EQ(sc->out.c, Color(0, 0, 0));
    EXPECT_EQ(sc->out.t, Color(0, 0, 0));
}

// With both photon flags set the shade answers a question instead of a colour: (1, 0, 0) puts the
// whole probability on reflection. The sub-material is there to show that its colour does not end
// up in the answer.
TEST_F(ShadeTest, AskedForItsOddsItAnswersPureReflection) {
    sc->photonPass = 1;
    sc->photonProbQuery = 1;
    mtl->SetSubMaterial(new HostSubMtl, 0);
    Shade();
    EXPECT_EQ(sc->out.c, Color(1, 0, 0));
    EXPECT_EQ(sc->photonShaded, 0) << "nothing else";
}

} // namespace
