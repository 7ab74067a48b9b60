// Photons: the protocol of the engine's photon pass, absorption without a delegate, the modifiers
// on an engine delegate's answer, a host delegate's answers with the split switch and the Russian
// roulette, the diffuse capture of pass 0 with the photon shader, and the roulette's shares.
#include <cstdlib>
#include <functional>
#include "fixtures.h"
#include "host/testing/notify.h"

namespace {

using namespace ostrel_testing;
// The photon shader's log is compared whole, so a missing, extra or misplaced call fails.
typedef std::vector<std::string> Calls;

// The filters change different channels, so a result shows which modifier was applied, and one
// applied twice shows as a quarter instead of a half.
const Color kGenFilter(0.5f, 1.0f, 1.0f);
const Color kRcvFilter(1.0f, 0.5f, 1.0f);

// A photon hitting the material at (1, 2, 3) in pass 1 unless a test says otherwise; the generate
// filter halves red, the receive filter halves green.
class PhotonTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        SetGeometry(*sc, Point3(1, 2, 3), Point3(0, 0, 1), Point3(0, 0, -1));
        sc->photonPass = 1;
        sc->photonColor = Color(0.8f, 0.8f, 0.8f);
        // OsPhotonShade is given just the packet, so the packet has to lead back to its context.
        sc->photonPacket.sc = sc.sc;
        sc->photonPacket.result = &result;
        sc->photonPacket.passKind = 1;
        // Differs from the photon's colour, so the first test can see it arrive as photonColor2
        // and not be mixed up with color.
        result.color2 = Color(0.1f, 0.2f, 0.3f);
        GI()->SetValue(gi_gen_filter_col, 0, kGenFilter);
        GI()->SetValue(gi_rcv_filter_col, 0, kRcvFilter);
    }
    // Updates the material, then answers the photon through OsPhotonShade.
    ULONG Photon() {
        Update();
        // Clears what the previous photon left behind, so that cases in a loop do not see each
        // other's state.
        sc->photonShaded = 0;
        sc->photonFlags = 0;
        return mtl->OsPhotonShade(sc->photonPacket);
    }
    ScopedContext sc;
    OtPhotonResult result;
};

TEST_F(PhotonTest, TheEnginesPassGetsTheAnswerInTheContext) {
    // Does not go through Photon(), which would clear the flags whose survival is checked here.
    Update();
    sc->photonFlags = 0x40; // the engine's own bits stay
    mtl->Shade(*sc);
    // The answer is added to the flags with an OR; a plain assignment would lose 0x40.
    EXPECT_EQ(sc->photonFlags, 0x40u | PHOTON_ABSORBED);
    EXPECT_EQ(sc->photonShaded, 1);
    EXPECT_EQ(result.color, Color(0.8f, 0.8f, 0.8f)) << "the photon's colour in the result record";
    EXPECT_EQ(sc->out.c, result.color);
    EXPECT_EQ(sc->photonColor2, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sc->out.t, Color(0.8f, 0.8f, 0.8f));
}

TEST_F(PhotonTest, WithoutDelegateOrGenerationThePhotonIsAbsorbedWhereItHit) {
    struct Case {
        const char* name;
        std::function<void(OUtilityMtl*)> set;
    };
    // The cases run in order on one material. The last assigns a sub-material again and turns
    // generation off instead, so absorption there does not depend on a missing delegate.
    const Case cases[] = {
        {"no delegate", [](OUtilityMtl*) {}},
        {"sub-material switched off",
         [](OUtilityMtl* m) {
             m->SetSubMaterial(new HostSubMtl, 0);
             m->SetSubMaterialOn(0, 0);
         }},
        {"generation off",
         [](OUtilityMtl* m) {
             m->SetSubMaterial(new HostSubMtl, 0);
             m->giBlock->SetValue(gi_generate_on, 0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(mtl);
        // Moved away from the hit point before each photon, or the position from the previous case
        // would satisfy the check.
        result.position = Point3(0, 0, 0);
        EXPECT_EQ(Photon(), PHOTON_ABSORBED);
        EXPECT_EQ(result.position, Point3(1, 2, 3));
    }
}

TEST_F(PhotonTest, APacketWithoutContextOrResultRecordFaultsNowhere) {
    mtl->SetSubMaterial(new HostSubMtl, 0);
    Update();
    OtPhotonShadePacket bare;
    EXPECT_EQ(mtl->OsPhotonShade(bare), PHOTON_ABSORBED) << "no context to shade";
    // Now the context is there but the record is not: the colour still has to reach the context,
    // with nothing written through the null pointer.
    sc->photonPacket.result = nullptr;
    mtl->Shade(*sc);
    EXPECT_EQ(sc->photonShaded, 1);
    EXPECT_EQ(sc->out.t, Color(0.8f, 0.8f, 0.8f));
}

TEST_F(PhotonTest, AnEngineDelegatesFlagsApplyTheirModifiers) {
    auto* delegate = new EngineDelegate;
    // White, so that what comes back is the modifier itself.
    delegate->reflect = delegate->transmit = delegate->diffuse = Color(1, 1, 1);
    struct Case {
        ULONG flags;
        Color reflect, transmit, diffuse, stored;
    };
    const Color w(1, 1, 1), photon(0.8f, 0.8f, 0.8f);
    // A flag brings in the filter for its own colour and leaves the others at white. Stored
    // applies the receive filter to the photon in the record, 0.8 * 0.5 = 0.4 in green. The last
    // row sets four flags, and each modifier has to be applied once.
    const Case cases[] = {
        {PHOTON_REFLECTED, kGenFilter, w, w, photon},
        {PHOTON_REFRACTED, w, kGenFilter, w, photon},
        {PHOTON_DIFFUSE, w, w, kGenFilter, photon},
        {PHOTON_STORED, w, w, w, Color(0.8f, 0.4f, 0.8f)},
        {PHOTON_ABSORBED, w, w, w, photon},
        {PHOTON_REFLECTED | PHOTON_REFRACTED | PHOTON_DIFFUSE | PHOTON_STORED, kGenFilter, kGenFilter,
         kGenFilter, Color(0.8f, 0.4f, 0.8f)},
    };
    // As the generate material, and as the sub-material when there is none.
    mtl->SetSubMaterial(delegate, 0);
    mtl->SetGIGenMtl(delegate, 0);
    for (int asSub : {0, 1}) {
        // The same delegate stays in the sub-material slot, so clearing the generate material
        // makes the choice fall through to it.
        if (asSub) mtl->SetGIGenMtl(nullptr, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.flags) + (asSub ? " (sub-material)" : " (generate material)"));
            delegate->photonFlags = c.flags;
            // The stored case changes the record in place, so without this the absorbed case after
            // it would start from 0.4 in green.
            result.color = photon;
            EXPECT_EQ(Photon(), c.flags);
            EXPECT_TRUE(Near(c.reflect, sc->photonReflectColor));
            EXPECT_TRUE(Near(c.transmit, sc->photonTransmitColor));
            EXPECT_TRUE(Near(c.diffuse, sc->photonDiffuseColor));
            EXPECT_TRUE(Near(c.stored, result.color));
        }
    }
    EXPECT_TRUE(delegate->seen.empty()) << "an engine delegate answers photons itself";
}

// A host delegate that reports reflection and transmission with colour (1, 1, 1) and
// transparency (0.5, 0.5, 0.5).
class HostPhotonTest : public PhotonTest {
protected:
    void SetUp() override {
        // Has to come first, as it makes the material that the sub-material is assigned to.
        PhotonTest::SetUp();
        sub = new HostSubMtl;
        sub->color = Color(1, 1, 1);
        sub->transparency = Color(0.5f, 0.5f, 0.5f);
        mtl->SetSubMaterial(sub, 0);
    }
    HostSubMtl* sub = nullptr;
};

TEST_F(HostPhotonTest, AnswersReflectionOrTransmissionWithTheGenerateModifier) {
    struct Case {
        ULONG flags, result;
        Color reflect, transmit;
    };
    const Color none(0, 0, 0);
    // Reflection is the delegate's colour times the generate filter, (0.5, 1, 1). Transmission is
    // its transparency of 0.5 times the same filter, (0.25, 0.5, 0.5). A diffuse answer fills in
    // neither.
    const Case cases[] = {
        {PHOTON_REFLECTED, PHOTON_REFLECTED, Color(0.5f, 1.0f, 1.0f), none},
        {PHOTON_REFRACTED, PHOTON_REFRACTED, none, Color(0.25f, 0.5f, 0.5f)},
        {PHOTON_DIFFUSE, PHOTON_DIFFUSE, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        sub->photonFlags = c.flags;
        // Black, so that a colour left over from the previous case cannot pass for an answer.
        sc->photonReflectColor = sc->photonTransmitColor = none;
        EXPECT_EQ(Photon(), c.result);
        EXPECT_TRUE(Near(c.reflect, sc->photonReflectColor));
        EXPECT_TRUE(Near(c.transmit, sc->photonTransmitColor));
    }
    sub->photonFlags = 0; // says nothing of photons
    EXPECT_EQ(Photon(), 0u);
}

TEST_F(HostPhotonTest, BothWithTheSplitSwitchOfThePassCarryBothAndTheSplitFlag) {
    sub->photonFlags = PHOTON_REFLECTED | PHOTON_REFRACTED;
    // The index is the kind of pass, and 1 matches the passKind given in SetUp.
    Settings().photonSplit[1] = 1;
    mtl->RenderBegin(0);
    mtl->SetupPhotonShader();
    EXPECT_EQ(Photon(), PHOTON_REFLECTED | PHOTON_REFRACTED | PHOTON_SPLIT);
    EXPECT_TRUE(Near(Color(0.5f, 1.0f, 1.0f), sc->photonReflectColor));
    EXPECT_TRUE(Near(Color(0.25f, 0.5f, 0.5f), sc->photonTransmitColor));
    // With the split both ways are followed, so there is nothing to choose and no second shade for
    // the odds.
    ASSERT_EQ(sub->seen.size(), 1u) << "no probability query";
    // Pass 0 has its own switch, off here: the roulette decides (odds of pure reflection).
    sub->reflectOdds = 1.0f;
    sc->photonPacket.passKind = 0;
    delete mtl->photonShader; // no photon shader for this pass
    // Cleared together with the delete, so that neither the next photon nor RenderEnd uses the
    // freed shader.
    mtl->photonShader = nullptr;
    EXPECT_EQ(Photon(), PHOTON_REFLECTED);
    mtl->RenderEnd(0);
}

TEST_F(HostPhotonTest, TheRouletteAsksTheOddsAndChoosesOne) {
    sub->photonFlags = PHOTON_REFLECTED | PHOTON_REFRACTED;
    struct Case {
        const char* name;
        float pr, pt;
        int receive;
        ULONG result;
        bool atHit;
    };
    // Odds of 0 and 1 leave nothing to chance, so each row has one possible result. What remains,
    // 1 - pr - pt, is the photon that goes no further: stored if the material receives, absorbed
    // if not.
    const Case cases[] = {
        {"pure reflection", 1.0f, 0.0f, 1, PHOTON_REFLECTED, false},
        {"pure transmission", 0.0f, 1.0f, 1, PHOTON_REFRACTED, false},
        {"neither, received", 0.0f, 0.0f, 1, PHOTON_STORED, true},
        {"neither, not received", 0.0f, 0.0f, 0, PHOTON_ABSORBED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sub->reflectOdds = c.pr;
        sub->transmitOdds = c.pt;
        GI()->SetValue(gi_receive_on, 0, c.receive);
        result.position = Point3(0, 0, 0);
        result.color = Color(0.8f, 0.8f, 0.8f);
        // Emptied for each photon, so that index 1 is the second shade of this one.
        sub->seen.clear();
        EXPECT_EQ(Photon(), c.result);
        ASSERT_EQ(sub->seen.size(), 2u);
        EXPECT_EQ(sub->seen[1].probQuery, 1) << "the second shade is the query";
        // The query flag is set in the shared context for the second shade and has to be cleared
        // again, or later shades would be taken for queries.
        EXPECT_EQ(sc->photonProbQuery, 0);
        // The position is written when the photon ends here. One that travels on leaves the
        // record's position alone.
        EXPECT_EQ(result.position, c.atHit ? Point3(1, 2, 3) : Point3(0, 0, 0));
        EXPECT_TRUE(Near(c.result == PHOTON_STORED ? Color(0.8f, 0.4f, 0.8f) : Color(0.8f, 0.8f, 0.8f),
                         result.color));
        // The chosen colour carries the generate modifier once.
        EXPECT_TRUE(Near(Color(0.5f, 1.0f, 1.0f), sc->photonReflectColor));
        EXPECT_TRUE(Near(Color(0.25f, 0.5f, 0.5f), sc->photonTransmitColor));
    }
}

TEST_F(HostPhotonTest, TheRoulettesSharesFollowTheOdds) {
    sub->photonFlags = PHOTON_REFLECTED | PHOTON_REFRACTED;
    // Each photon shades the delegate twice, so recording would pile up 40000 entries per pair of
    // odds.
    sub->record = false;
    struct Odds {
        float pr, pt;
    };
    const Odds cases[] = {{0.5f, 0.5f}, {0.2f, 0.3f}, {0.7f, 0.1f}, {0.05f, 0.9f}};
    constexpr int kPhotons = 20000;
    // A fixed seed repeats the same random sequence on every run, so the test does not fail now
    // and then by chance.
    srand(7);
    for (const Odds& o : cases) {
        sub->reflectOdds = o.pr;
        sub->transmitOdds = o.pt;
        Update();
        int reflected = 0, transmitted = 0, stored = 0;
        for (int i = 0; i < kPhotons; ++i) {
            // Calls the material directly: the parameters do not change within this loop, so the
            // one update above is enough.
            sc->photonShaded = 0;
            ULONG r = mtl->OsPhotonShade(sc->photonPacket);
            reflected += r == PHOTON_REFLECTED;
            transmitted += r == PHOTON_REFRACTED;
            stored += r == PHOTON_STORED;
        }
        // At odds of 0.5 the standard deviation of a share over 20000 photons is about 0.0035, so
        // 0.015 allows a little over four of them.
        EXPECT_NEAR(double(reflected) / kPhotons, o.pr, 0.015) << o.pr << ", " << o.pt;
        EXPECT_NEAR(double(transmitted) / kPhotons, o.pt, 0.015) << o.pr << ", " << o.pt;
        EXPECT_NEAR(double(stored) / kPhotons, 1.0 - o.pr - o.pt, 0.015) << o.pr << ", " << o.pt;
        // No photon may end in any other way, with an absorbed or a combined answer for instance.
        EXPECT_EQ(reflected + transmitted + stored, kPhotons);
    }
}

TEST_F(HostPhotonTest, PassZeroCapturesTheDiffuseColourAndAsksThePhotonShader) {
    sub->photonFlags = PHOTON_REFLECTED;
    sub->color = Color(0.6f, 0.6f, 0.6f);
    sc->photonPacket.passKind = 0;
    sc->diffuseOnly = 0;
    // Without a photon shader the delegate's answer stands.
    EXPECT_EQ(Photon(), PHOTON_REFLECTED);
    // The delegate's own answer comes first, then a second shade that captures its diffuse colour
    // for the packet.
    ASSERT_EQ(sub->seen.size(), 2u);
    EXPECT_EQ(sub->seen[1].diffuseOnly, 1) << "the capture shade";
    // Set for the capture shade alone; left on, it would restrict what the context computes
    // afterwards.
    EXPECT_EQ(sc->diffuseOnly, 0);
    EXPECT_EQ(sc->photonPacket.diffuse, Color(0.6f, 0.6f, 0.6f));

    mtl->RenderBegin(0);
    mtl->SetupPhotonShader();
    ASSERT_NE(mtl->photonShader, nullptr);
    struct Case {
        int absorbed;
        ULONG flags, result;
        Color diffuse;
    };
    // The photon shader's answer replaces the delegate's reflection. If it absorbs the photon, its
    // flags no longer matter. A diffuse answer takes the generate filter, a stored one leaves the
    // diffuse colour alone.
    const Case cases[] = {
        {1, PHOTON_DIFFUSE, PHOTON_ABSORBED, Color(1, 1, 1)},
        {0, PHOTON_DIFFUSE, PHOTON_DIFFUSE, kGenFilter},
        {0, PHOTON_STORED, PHOTON_STORED, Color(1, 1, 1)},
    };
    for (const Case& c : cases) {
        Settings().photonAbsorbed = c.absorbed;
        Settings().photonFlags = c.flags;
        // Reset to white because the modifier is multiplied in, and a second round would otherwise
        // start from the filtered colour.
        sc->photonDiffuseColor = Color(1, 1, 1);
        EXPECT_EQ(Photon(), c.result);
        EXPECT_TRUE(Near(c.diffuse, sc->photonDiffuseColor));
    }
    // Five calls for three photons: the absorbed one ends after the first question, the other two
    // go on to PhotonShade.
    EXPECT_EQ(CallLog(mtl->photonShader), (Calls{"PhotonAbsorbed()", "PhotonAbsorbed()", "PhotonShade()",
                                                 "PhotonAbsorbed()", "PhotonShade()"}));
    // Other passes do not ask it.
    sc->photonPacket.passKind = 1;
    Photon();
    EXPECT_EQ(CallLog(mtl->photonShader).size(), 5u);
    mtl->RenderEnd(0);
}

TEST_F(HostPhotonTest, TheNormalIsBumpedForTheDelegateAndComesBack) {
    auto* bump = new TestTexmap;
    // At an amount of 100 the perturbation is added in full: (0, 0, 1) + (0, 1, 0) = (0, 1, 1),
    // which normalizes to about (0, 0.707, 0.707).
    bump->perturb = Point3(0, 1, 0);
    mtl->SetBumpMap(bump, 0);
    Base()->SetValue(ou_bump_map_amt, 0, 100);
    sub->photonFlags = PHOTON_REFLECTED;
    Photon();
    ASSERT_FALSE(sub->seen.empty());
    EXPECT_TRUE(Near(Normalize(Point3(0, 1, 1)), sub->seen[0].normal));
    // Compared exactly, not with Near: the old normal has to be saved and put back, not worked out
    // again from the bumped one.
    EXPECT_EQ(sc->Normal(), Point3(0, 0, 1));
}

} // namespace
