// What the generators push into the engine's ray clients and their falloff, compared whole with
// the client's call log: the defaults, a glossiness map in use, decay and absorption with their
// types and curves, a client without falloff, an inactive client and none.
#include "generator_fixture.h"
#include "host/testing/refholder.h"
#include "ostrelcore/testing.h"

namespace {

using namespace ostrel_testing;
using Calls = std::vector<std::string>;

class ClientTest : public GenTest {
protected:
    void SetUp() override {
        GenTest::SetUp();
        hook.ReplaceReference(0, NewOstrelHook());
    }
    void TearDown() override {
        for (OstrelRayClient* c : clients)
            Rays()->ReleaseRayClient(c);
        hook.DeleteReference(0);
        GenTest::TearDown();
    }
    OstrelRayServer* Rays() { return static_cast<OstrelHook*>(hook.ref)->GetManagement()->GetRayServer(); }
    // A new client as the material makes one, with an empty log.
    OstrelRayClient* NewClient() {
        OstrelRayClient* c = Rays()->CreateRayClient(OSTREL_CLIENT_MATERIAL);
        clients.push_back(c);
        ClearCallLog(c);
        return c;
    }
    Calls Setup(ReflectGen* gen, OstrelRayClient* c) {
        UpdateAt(gen);
        gen->SetupRayClient(c, 0);
        return CallLog(c);
    }
    Calls Setup(RefractGen* gen, OstrelRayClient* c) {
        UpdateAt(gen);
        gen->SetupRayClient(c, 0);
        return CallLog(c);
    }

    TestRefHolder hook;
    std::vector<OstrelRayClient*> clients;
};

// The list, the ray kind, tracing, the seven switches with the factor, the glossiness settings
// and the glossiness map's switch: what both generators pass first.
Calls Head(const void* list, int kind, int trace, const char* glossOn, const char* gloss, int mapOn) {
    return {"SetExcludeList(" + Ptr(list) + ")",
            "SetRayKind(" + std::to_string(kind) + ")",
            "SetTraceOn(" + std::to_string(trace) + ")",
            "SetAntialiasOn(1)",
            "SetSelfTraceOn(1)",
            "SetAtmosphericsOn(1)",
            "SetMaterialIDsOn(1)",
            "SetInsideObjectsOn(1)",
            "SetInsideAtmosphericsOn(1)",
            "SetRefractMode(1)",
            "SetRayFactor(1)",
            std::string("SetGlossOn(") + glossOn + ")",
            "SetGlossType(1)",
            "SetGlossSamples(10)",
            "SetGlossAdaptive(1)",
            "SetGlossMaxError(0.01)",
            std::string("SetGlossiness(") + gloss + ")",
            "SetGlossMapOn(" + std::to_string(mapOn) + ")"};
}

Calls Join(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Calls Decay(ReflectGen* gen, int type) {
    return {"Falloff.SetDecayType(" + std::to_string(type) + ")",
            "Falloff.SetDecayFadeTo(1)",
            "Falloff.SetDecayStart(0)",
            "Falloff.SetDecayEnd(100)",
            "Falloff.SetDecayColor(" + Ptr(&gen->decayColor) + ")",
            "Falloff.SetDecayEnvLevel(1)"};
}

const Calls kDispersion = {"SetDispersionOn(0)", "SetSpectralSteps(6)", "SetDispersionVariance(0.1)"};

Calls Absorption(int type) {
    return {"Falloff.SetAbsorptionType(" + std::to_string(type) + ")",
            "Falloff.SetAbsorptivityRed(0.1)",
            "Falloff.SetAbsorptivityGreen(0.1)",
            "Falloff.SetAbsorptivityBlue(0.1)",
            "Falloff.SetAbsorptionStart(0)",
            "Falloff.SetAbsorptionEnd(100)"};
}

std::string CurvesCall(const char* name, ICurveCtl* curves) {
    return std::string("Falloff.") + name + "(" + Ptr(curves->GetControlCurve(0)) + ", " +
           Ptr(curves->GetControlCurve(1)) + ", " + Ptr(curves->GetControlCurve(2)) + ")";
}

TEST_F(ClientTest, TheDefaults) {
    EXPECT_EQ(Setup(refl, NewClient()), Join(Head(&refl->excludeList, 2, 1, "0", "0.8", 0), Decay(refl, 0)));
    EXPECT_EQ(Setup(refr, NewClient()),
              Join(Join(Head(&refr->excludeList, 4, 1, "0", "0.8", 0), kDispersion), Absorption(0)));
}

// Source 0 (environment mapped) passes tracing off.
TEST_F(ClientTest, AnEnvironmentMappedSourceTracesNothing) {
    refl->pblock->SetValue(reflection_source, 0, 0);
    refr->pblock->SetValue(refraction_source, 0, 0);
    EXPECT_EQ(Setup(refl, NewClient())[2], "SetTraceOn(0)");
    EXPECT_EQ(Setup(refr, NewClient())[2], "SetTraceOn(0)");
}

// A focus map that is set, switched on and has an amount, with gloss on, is in use; with the
// amount 0 it is not.
TEST_F(ClientTest, AGlossMapInUse) {
    refl->pblock->SetValue(refl_gloss_on, 0, 1);
    refl->SetFocusMap(new TestTexmap, 0);
    EXPECT_EQ(Setup(refl, NewClient()),
              Join(Head(&refl->excludeList, 2, 1, "1", "0.008", 1), Decay(refl, 0)));
    refl->pblock->SetValue(refl_focus_map_amt, 0, 0);
    EXPECT_EQ(Setup(refl, NewClient())[17], "SetGlossMapOn(0)");

    refr->pblock->SetValue(refr_gloss_on, 0, 1);
    refr->SetFocusMap(new TestTexmap, 0);
    EXPECT_EQ(Setup(refr, NewClient()),
              Join(Join(Head(&refr->excludeList, 4, 1, "1", "0.8", 1), kDispersion), Absorption(0)));
    refr->SetFocusMapOn(0, 0);
    EXPECT_EQ(Setup(refr, NewClient())[17], "SetGlossMapOn(0)");
    refr->SetFocusMapOn(1, 0);
    refr->pblock->SetValue(refr_gloss_on, 0, 0);
    EXPECT_EQ(Setup(refr, NewClient())[17], "SetGlossMapOn(0)");
}

// Decay and absorption pass their type + 1 while on and 0 while off, then the curves once
// there are some.
TEST_F(ClientTest, DecayAndAbsorptionWithTheirTypesAndCurves) {
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        refl->pblock->SetValue(refl_decay_type, 0, type);
        refr->pblock->SetValue(refr_absorption_type, 0, type);
        refl->pblock->SetValue(refl_decay_on, 0, 0);
        refr->pblock->SetValue(refr_absorption_on, 0, 0);
        EXPECT_EQ(Setup(refl, NewClient())[18], "Falloff.SetDecayType(0)");
        EXPECT_EQ(Setup(refr, NewClient())[21], "Falloff.SetAbsorptionType(0)");
        refl->pblock->SetValue(refl_decay_on, 0, 1);
        refr->pblock->SetValue(refr_absorption_on, 0, 1);
        EXPECT_EQ(Setup(refl, NewClient())[18], "Falloff.SetDecayType(" + std::to_string(type + 1) + ")");
        EXPECT_EQ(Setup(refr, NewClient())[21],
                  "Falloff.SetAbsorptionType(" + std::to_string(type + 1) + ")");
    }
    ICurveCtl* decay = refl->CreateDecayCurves(0);
    ICurveCtl* absorb = refr->CreateAbsorptionCurves(0);
    EXPECT_EQ(Setup(refl, NewClient()),
              Join(Join(Head(&refl->excludeList, 2, 1, "0", "0.8", 0), Decay(refl, 3)),
                   {CurvesCall("SetDecayCurves", decay)}));
    EXPECT_EQ(Setup(refr, NewClient()),
              Join(Join(Join(Head(&refr->excludeList, 4, 1, "0", "0.8", 0), kDispersion), Absorption(3)),
                   {CurvesCall("SetAbsorptionCurves", absorb)}));
}

// Without a falloff object the settings stop after the client's own; an inactive client and none
// get nothing.
TEST_F(ClientTest, NoFalloffAnInactiveClientAndNone) {
    Settings().clientsHaveFalloff = 0;
    refl->CreateDecayCurves(0);
    EXPECT_EQ(Setup(refl, NewClient()), Head(&refl->excludeList, 2, 1, "0", "0.8", 0));
    EXPECT_EQ(Setup(refr, NewClient()), Join(Head(&refr->excludeList, 4, 1, "0", "0.8", 0), kDispersion));
    Settings().clientsHaveFalloff = 1;
    Settings().clientsActive = 0;
    EXPECT_TRUE(Setup(refl, NewClient()).empty());
    EXPECT_TRUE(Setup(refr, NewClient()).empty());
    refl->SetupRayClient(nullptr, 0);
    refr->SetupRayClient(nullptr, 0);
}

} // namespace
