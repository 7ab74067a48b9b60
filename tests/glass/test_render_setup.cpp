// The pre-frame set-up as the engine records it: both ray clients configured in order with the
// material's settings, inactive or missing clients untouched, and the one photon shader that
// lives from its first frame to the material's reset.
#include <algorithm>
#include "fixtures.h"
#include "host/testing/notify.h"
#include "support/ocurvectl.h"

namespace {

using namespace ostrel_testing;
typedef std::vector<std::string> Lines;

class GlassSetup : public GlassFixture {
protected:
    // One frame of a render: begin, the pre-frame notification, end.
    void Frame() {
        // The update comes before the render begins, because the set-up passes on the settings
        // that the last update took from the parameter blocks.
        Update();
        mtl->RenderBegin(0);
        // The logs are emptied just before the notification, so they hold the calls of this one
        // frame's set-up alone. A client can be missing, hence the test for null.
        for (OstrelRayClient* c : {mtl->refractClient, mtl->reflectClient})
            if (c) ClearCallLog(c);
        // The notification only has an effect between the begin and the end of a render, so it
        // must stay between those two calls.
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        mtl->RenderEnd(0);
    }
    // Lines are compared in full, arguments included, over the engine's whole record and not just
    // the last frame.
    size_t Count(const std::string& line) {
        Lines record = EngineRecord();
        return size_t(std::count(record.begin(), record.end(), line));
    }
};

// What both clients are given apart from their own halves' settings.
Lines Switches() {
    // These eight lines stand in the middle of both expected logs. As the logs are compared in
    // sequence, their order counts as much as their values.
    return {"SetAntialiasOn(1)",   "SetSelfTraceOn(1)",     "SetAtmosphericsOn(1)",
            "SetMaterialIDsOn(1)", "SetInsideObjectsOn(1)", "SetInsideAtmosphericsOn(1)",
            "SetRefractMode(1)",   "SetRayFactor(1)"};
}

// The left side is taken by value, so it is a copy that can be extended and returned while the
// operands stay as they were.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(GlassSetup, DefaultsConfigureBothClients) {
    Frame();
    // The whole log is compared, including settings whose switch is off: gloss, dispersion and
    // absorption values are passed on all the same. Glossiness goes out as a fraction, 0.8,
    // because the default gloss type is 1; for type 0 the same setting is passed as 80.
    const Lines refraction = Lines{"SetExcludeList(" + Ptr(&mtl->refractList) + ")",
                                   "SetRayKind(4)",
                                   "SetEnvMap(null)",
                                   "SetEnvMode(0)",
                                   "SetEnvColor(0, 0, 0)",
                                   "SetEnvMapAmount(1)",
                                   "SetTraceOn(1)"} +
                             Switches() +
                             Lines{"SetGlossOn(0)",
                                   "SetGlossType(1)",
                                   "SetGlossSamples(10)",
                                   "SetGlossAdaptive(1)",
                                   "SetGlossMaxError(0.01)",
                                   "SetGlossiness(0.8)",
                                   "SetGlossMapOn(0)",
                                   "SetDispersionOn(0)",
                                   "SetSpectralSteps(6)",
                                   "SetDispersionVariance(0.1)",
                                   "Falloff.SetAbsorptionType(0)",
                                   "Falloff.SetAbsorptivityRed(0.1)",
                                   "Falloff.SetAbsorptivityGreen(0.1)",
                                   "Falloff.SetAbsorptivityBlue(0.1)",
                                   "Falloff.SetAbsorptionStart(0)",
                                   "Falloff.SetAbsorptionEnd(100)"};
    EXPECT_EQ(CallLog(mtl->refractClient), refraction);
    // The reflection side differs in its ray kind, has no dispersion and gets decay instead of
    // absorption. The decay colour is passed as the address of the field in the material's params,
    // so that field has to stay in place while the client uses it.
    const Lines reflection = Lines{"SetExcludeList(" + Ptr(&mtl->reflectList) + ")",
                                   "SetRayKind(2)",
                                   "SetEnvMap(null)",
                                   "SetEnvMode(0)",
                                   "SetEnvColor(0, 0, 0)",
                                   "SetEnvMapAmount(1)",
                                   "SetTraceOn(1)"} +
                             Switches() +
                             Lines{"SetGlossOn(0)",
                                   "SetGlossType(1)",
                                   "SetGlossSamples(10)",
                                   "SetGlossAdaptive(1)",
                                   "SetGlossMaxError(0.01)",
                                   "SetGlossiness(0.8)",
                                   "SetGlossMapOn(0)",
                                   "Falloff.SetDecayType(0)",
                                   "Falloff.SetDecayFadeTo(1)",
                                   "Falloff.SetDecayStart(0)",
                                   "Falloff.SetDecayEnd(100)",
                                   "Falloff.SetDecayColor(" + Ptr(&mtl->params.reflDecayColor) + ")",
                                   "Falloff.SetDecayEnvLevel(1)"};
    EXPECT_EQ(CallLog(mtl->reflectClient), reflection);
    // The reflection client comes first in this call, although the refraction client is the first
    // one to be configured. Swapping the two would give each the other's rays.
    EXPECT_EQ(Count("GetNewOsStdPhotonShader(3, " + Ptr(mtl->reflectClient) + ", " + Ptr(mtl->refractClient) +
                    ", null)"),
              1u);
    // Prepare has to come last, after every setting. The absorption type is 0 here because
    // absorption is switched off, even though the parameter itself starts as exponential.
    EXPECT_EQ(CallLog(mtl->photonShader),
              (Lines{"SetReflectCaustics(1)", "SetFresnel(1)", "SetReflectGloss(0)", "SetRefractCaustics(1)",
                     "SetRefractGloss(0)", "SetAbsorptionType(0)", "SetAbsorptivityRed(0.1)",
                     "SetAbsorptivityGreen(0.1)", "SetAbsorptivityBlue(0.1)", "SetAbsorptionStart(0)",
                     "SetAbsorptionEnd(100)", "SetDispersionOn(0)", "SetSpectralSteps(6)", "Prepare()"}));
}

TEST_F(GlassSetup, EnvironmentsGlossDispersionAbsorptionAndDecayAsSet) {
    IParamBlock2* refr = Block(refraction_params);
    IParamBlock2* refl = Block(reflection_params);
    auto* env = new GlassTestMap;
    refr->SetValue(refr_env_on, 0, 1);
    refr->SetValue(refr_env_color, 0, Color(0.25f, 0.5f, 0.75f));
    refr->SetValue(refr_env_map, 0, static_cast<ReferenceTarget*>(env));
    // The amount is set in percent and passed on as a fraction, so 50 becomes 0.5 in the log.
    refr->SetValue(refr_env_map_amt, 0, 50);
    // Source 0 is the environment mapped one, and it reaches the client as tracing switched off.
    refr->SetValue(refraction_source, 0, 0);
    refr->SetValue(refr_gloss_on, 0, 1);
    refr->SetValue(refr_gloss_type, 0, 0);
    refr->SetValue(refr_focus_map, 0, static_cast<ReferenceTarget*>(new GlassTestMap));
    refr->SetValue(refr_disperse_on, 0, 1);
    refr->SetValue(refr_spectral_steps, 0, 9);
    refr->SetValue(refr_absorption_on, 0, 1);
    // With the switch on, the engine's type is one more than the list position, since 0 means
    // none: 2 goes out as 3 here, and the decay type 1 set below goes out as 2.
    refr->SetValue(refr_absorption_type, 0, 2);
    // The reflection gets a colour but no map, so that the two ways of setting an environment are
    // covered by one frame.
    refl->SetValue(refl_env_on, 0, 1);
    refl->SetValue(refl_env_color, 0, Color(0.5f, 0.5f, 0.5f));
    refl->SetValue(refl_decay_on, 0, 1);
    refl->SetValue(refl_decay_type, 0, 1);
    refl->SetValue(refl_decay_to_type, 0, 0);
    Frame();
    Lines refraction = CallLog(mtl->refractClient);
    // The slice that follows takes seven lines from the start, so a shorter log has to stop the
    // test before an iterator runs past the end.
    ASSERT_GE(refraction.size(), 7u);
    // The first two lines, exclude list and ray kind, are skipped. With a map the mode comes
    // before the map, the colour and the amount.
    EXPECT_EQ(Lines(refraction.begin() + 2, refraction.begin() + 7),
              (Lines{"SetEnvMode(2)", "SetEnvMap(" + Ptr(env) + ")", "SetEnvColor(0.25, 0.5, 0.75)",
                     "SetEnvMapAmount(0.5)", "SetTraceOn(0)"}));
    for (const char* line : {"SetGlossOn(1)", "SetGlossType(0)", "SetGlossiness(80)", "SetGlossMapOn(1)",
                             "SetDispersionOn(1)", "SetSpectralSteps(9)", "Falloff.SetAbsorptionType(3)"})
        EXPECT_NE(std::find(refraction.begin(), refraction.end(), line), refraction.end()) << line;
    Lines reflection = CallLog(mtl->reflectClient);
    ASSERT_GE(reflection.size(), 6u);
    // Without a map the colour is sent, then the mode, then the colour once more. The repeated
    // line belongs to the expected sequence.
    EXPECT_EQ(Lines(reflection.begin() + 2, reflection.begin() + 6),
              (Lines{"SetEnvMap(null)", "SetEnvColor(0.5, 0.5, 0.5)", "SetEnvMode(2)",
                     "SetEnvColor(0.5, 0.5, 0.5)"}));
    for (const char* line : {"Falloff.SetDecayType(2)", "Falloff.SetDecayFadeTo(0)"})
        EXPECT_NE(std::find(reflection.begin(), reflection.end(), line), reflection.end()) << line;
    // The photon shader has to get the same absorption, dispersion and gloss settings as the
    // refraction client, or photons and camera rays would see different glass.
    Lines photons = CallLog(mtl->photonShader);
    for (const char* line :
         {"SetRefractGloss(1)", "SetAbsorptionType(3)", "SetDispersionOn(1)", "SetSpectralSteps(9)"})
        EXPECT_NE(std::find(photons.begin(), photons.end(), line), photons.end()) << line;
}

TEST_F(GlassSetup, CurvesGoToTheFalloffAndThePhotonShader) {
    // Absorption is switched on and set to the custom curve, but the decay keeps its default
    // switch and type. Its curves are expected in the log even so, because the material holds a
    // decay curve.
    Block(refraction_params)->SetValue(refr_absorption_on, 0, 1);
    Block(refraction_params)->SetValue(refr_absorption_type, 0, 2);
    ORGBCurveCtl absorptivity, decay;
    char a[] = "a", d[] = "d";
    absorptivity.CreateICurveCtl(a);
    decay.CreateICurveCtl(d);
    mtl->ReplaceReference(kAbsorptivityCurveRef, absorptivity.GetICurveCtl());
    mtl->ReplaceReference(kDecayCurveRef, decay.GetICurveCtl());
    Frame();
    // Builds the argument list as the log prints it: the three curves of the control, in the order
    // 0, 1, 2.
    auto curves = [](ICurveCtl* c) {
        return "(" + Ptr(c->GetControlCurve(0)) + ", " + Ptr(c->GetControlCurve(1)) + ", " +
               Ptr(c->GetControlCurve(2)) + ")";
    };
    // In both clients the curves are the very last call, after the plain falloff values.
    EXPECT_EQ(CallLog(mtl->refractClient).back(),
              "Falloff.SetAbsorptionCurves" + curves(mtl->AbsorptivityCurve()));
    EXPECT_EQ(CallLog(mtl->reflectClient).back(), "Falloff.SetDecayCurves" + curves(mtl->DecayCurve()));
    Lines photons = CallLog(mtl->photonShader);
    ASSERT_GE(photons.size(), 4u);
    // Three calls follow the curves in the photon shader: the dispersion switch, the spectral
    // steps and Prepare. That puts the curves fourth from the end.
    EXPECT_EQ(photons[photons.size() - 4], "SetAbsorptionCurves" + curves(mtl->AbsorptivityCurve()));
}

TEST_F(GlassSetup, InactiveAndMissingClientsAreLeftAlone) {
    // The settings have to be changed before the material is made, because it asks the engine for
    // its clients in its construction. The fixture's own material already has its clients, so a
    // new one is needed.
    Settings().clientsActive = 0;
    GlassMtl* inactive = NewGlass();
    Interval valid = FOREVER;
    inactive->Update(0, valid);
    inactive->RenderBegin(0);
    ClearCallLog(inactive->refractClient);
    ClearCallLog(inactive->reflectClient);
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    inactive->RenderEnd(0);
    EXPECT_TRUE(CallLog(inactive->refractClient).empty());
    EXPECT_TRUE(CallLog(inactive->reflectClient).empty());
    EXPECT_NE(inactive->photonShader, nullptr) << "the photon shader is set up all the same";
    inactive->DeleteMe();

    Settings().clientsActive = 1;
    Settings().clientsHaveFalloff = 0;
    // With one client left, the refraction side gets it and the reflection side stays null. This
    // relies on refraction being asked for first.
    Settings().rayClientsLeft = 1;
    GlassMtl* half = NewGlass();
    ASSERT_EQ(half->reflectClient, nullptr);
    half->Update(0, valid);
    half->RenderBegin(0);
    ClearCallLog(half->refractClient);
    // The set-up has to pass over the null reflection client and still configure the other.
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    half->RenderEnd(0);
    Lines log = CallLog(half->refractClient);
    EXPECT_EQ(log.back(), "SetDispersionVariance(0.1)") << "no falloff: nothing after the dispersion";
    half->DeleteMe();
}

TEST_F(GlassSetup, NothingOutsideARender) {
    // The material is updated and ready, so the missing RenderBegin is the only reason for nothing
    // to happen.
    Update();
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    EXPECT_TRUE(CallLog(mtl->refractClient).empty());
    EXPECT_EQ(mtl->photonShader, nullptr);
}

TEST_F(GlassSetup, OnePhotonShaderOverManyFramesUntilReset) {
    for (int i = 0; i < 3; ++i)
        Frame();
    IOsStdPhotonShader* first = mtl->photonShader;
    ASSERT_NE(first, nullptr);
    // The record covers all three frames, so a count of one means that the shader was made in the
    // first frame and then kept.
    EXPECT_EQ(Count("GetNewOsStdPhotonShader(3, " + Ptr(mtl->reflectClient) + ", " + Ptr(mtl->refractClient) +
                    ", null)"),
              1u);
    Lines log = CallLog(first);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Prepare()"), 3) << "reconfigured every frame";
    // The number is taken relative to this moment, so the test does not depend on how many shaders
    // exist elsewhere.
    const int live = LivePhotonShaders();
    mtl->Reset();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(LivePhotonShaders(), live - 1);
    // A second reset finds no shader. It must not release one again, so the live count stays where
    // the first reset left it.
    mtl->Reset();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(LivePhotonShaders(), live - 1);
    // A reset does not end the use of photon shaders: the next frame makes a new one and the live
    // count is back at its old value.
    Frame();
    EXPECT_NE(mtl->photonShader, nullptr);
    EXPECT_EQ(LivePhotonShaders(), live);
}

TEST_F(GlassSetup, NoPhotonShaderWhenTheEngineMakesNone) {
    Settings().makePhotonShaders = 0;
    Frame();
    Frame();
    EXPECT_EQ(mtl->photonShader, nullptr);
    // After a null answer the material asks again in the next frame, so two frames make two
    // requests. A failure is not remembered.
    EXPECT_EQ(Count("GetNewOsStdPhotonShader(3, " + Ptr(mtl->reflectClient) + ", " + Ptr(mtl->refractClient) +
                    ", null)"),
              2u);
}

TEST_F(GlassSetup, TheNoCausticsFlagFollowsEachFrame) {
    struct Case {
        int engine, material, noCaustics;
    } const cases[] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0, 0, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        Settings().caustics = c.engine;
        Block(os_shader_base_params)->SetValue(gen_caustics, 0, c.material);
        Frame();
        EXPECT_EQ(mtl->noCaustics, c.noCaustics) << c.engine << c.material;
    }
}

} // namespace
