// The reflection and refraction generators at work: the accessors' rules, the glossiness
// conversion, the cache of Update with what shading reads of it, requirements, curves, the
// include/exclude list, reset and clone, and the material's answers from them.
#include <cstring>
#include <iterator>
#include "generator_fixture.h"
#include "host/interface.h"
#include "host/macrorec.h"
#include "host/testing/animate.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"
#include "tests/common/block_probes.h"

namespace {

// A map switches its on parameter with it, at the time of the change.
TEST_F(GenTest, MapSwitchesFollowTheirMaps) {
    struct Case {
        const char* what;
        IParamBlock2* pb;
        ParamID map, on;
    };
    const Case cases[] = {
        {"reflection focus", refl->pblock, refl_focus_map, refl_focus_map_on},
        {"refraction focus", refr->pblock, refr_focus_map, refr_focus_map_on},
        {"absorption", refr->pblock, refr_absorption_map, refr_absorption_map_on},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the same expectations run for three blocks.
        SCOPED_TRACE(c.what);
        // Only the map parameter is written here, so the 1 read back below can come from nothing
        // but the accessor behind it.
        c.pb->SetValue(c.map, 0, new TestTexmap);
        EXPECT_EQ(c.pb->GetInt(c.on), 1);
        // The cast gives SetValue a typed Texmap pointer, because a bare nullptr would not say
        // which of its pointer overloads is meant.
        c.pb->SetValue(c.map, 0, static_cast<Texmap*>(nullptr));
        EXPECT_EQ(c.pb->GetInt(c.on), 0);
    }
}

// The accessor stores the nearest multiple of three and keeps the result within 3 and 81. So 4
// goes down to 3, 5 goes up to 6 and 8 to 9, while 0 and -5 end at 3 and 82 and 100 end at 81.
TEST_F(GenTest, SpectralStepsAreMultiplesOfThreeWithinThreeAndEightyOne) {
    // The two arrays are paired by index: typed[i] is what is set and stored[i] what the block
    // must then hold. The values 6, 81 and 3 are already valid and must come back unchanged.
    const int typed[] = {4, 5, 7, 8, 0, -1, 82, 100, 6, 81, 3, -5};
    const int stored[] = {3, 6, 6, 9, 3, 3, 81, 81, 6, 81, 3, 3};
    for (size_t i = 0; i < std::size(typed); ++i) {
        refr->pblock->SetValue(refr_spectral_steps, 0, typed[i]);
        EXPECT_EQ(refr->pblock->GetInt(refr_spectral_steps), stored[i]) << typed[i];
    }
}

// A start past the end moves the end along, an end before the start moves the start.
TEST_F(GenTest, StartAndEndStayOrdered) {
    struct Case {
        const char* what;
        IParamBlock2* pb;
        ParamID start, end;
    };
    const Case cases[] = {
        {"decay", refl->pblock, refl_decay_start, refl_decay_end},
        {"absorption", refr->pblock, refr_absorption_start, refr_absorption_end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start jumps over the end, which has to follow it to exactly 150. An end left behind
        // would turn the range around.
        c.pb->SetValue(c.start, 0, 150.0f);
        EXPECT_FLOAT_EQ(c.pb->GetFloat(c.end), 150.0f);
        c.pb->SetValue(c.start, 0, 50.0f);
        EXPECT_FLOAT_EQ(c.pb->GetFloat(c.end), 150.0f) << "an end beyond the start stays";
        // The start stands at 50 here, so an end of 20 pulls it down to 20. The end itself keeps
        // the value that was set.
        c.pb->SetValue(c.end, 0, 20.0f);
        EXPECT_FLOAT_EQ(c.pb->GetFloat(c.start), 20.0f);
        EXPECT_FLOAT_EQ(c.pb->GetFloat(c.end), 20.0f);
        // Moving the end away again does not bring back the earlier start of 50, because the rule
        // remembers no former distance.
        c.pb->SetValue(c.end, 0, 70.0f);
        EXPECT_FLOAT_EQ(c.pb->GetFloat(c.start), 20.0f);
    }
    // The generator's own setters follow the same rule. The range is 20 to 70 here; a start of 5
    // lies below 70 and an end of 8 lies above 5, so neither moves the other.
    refl->SetDecayStart(5.0f, 0);
    refl->SetDecayEnd(8.0f, 0);
    Interval v = FOREVER;
    EXPECT_FLOAT_EQ(refl->GetDecayStart(0, v), 5.0f);
    EXPECT_FLOAT_EQ(refl->GetDecayEnd(0, v), 8.0f);
}

// The locked absorptivities keep the aspect the lock took; the accessor's own writes go
// unrecorded and the open rollout shows the three again.
TEST_F(GenTest, TheLockKeepsTheAbsorptivitiesInTheirAspect) {
    IParamBlock2* pb = refr->pblock;
    // The rest of the test relies on the lock being on by default, so it stops here if that
    // changes.
    ASSERT_EQ(pb->GetInt(refr_absorptivity_lock), 1);
    // The aspect is written directly as 1 : 2 : 4, which lets the siblings be worked out from any
    // one channel: sibling = new value / own aspect * sibling's aspect.
    pb->SetValue(refr_absorptivity_aspect, 0, Point3(1.0f, 2.0f, 4.0f));
    InvalidationMap rollout(pb);
    BlockProbe probe;
    probe.ReplaceReference(0, pb);
    // Red has aspect 1, so the factor is 3 / 1 = 3 and the siblings become 2 * 3 = 6 and 4 * 3 =
    // 12.
    pb->SetValue(refr_absorptivity_red, 0, 3.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_red), 3.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_green), 6.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_blue), 12.0f);
    typedef BlockProbe::Change C;
    // Order matters here: the accessor writes the siblings before the change of red itself is
    // announced, so red comes last. The flag is false for the accessor's own writes and true for
    // the change that set them off.
    EXPECT_EQ(probe.changes, (std::vector<C>{{refr_absorptivity_green, false},
                                             {refr_absorptivity_blue, false},
                                             {refr_absorptivity_red, true}}));
    EXPECT_EQ(rollout.invalidated, (std::vector<ParamID>{27, 35, 36}));
    EXPECT_EQ(rollout.tabs, (std::vector<int>{0, 0, 0}));
    // The rule works from any channel: blue has aspect 4, so the factor is 2 / 4 = 0.5, giving red
    // 0.5 and green 1.
    pb->SetValue(refr_absorptivity_blue, 0, 2.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_red), 0.5f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_green), 1.0f);
    // The probe has no more changes to check and lets go of the block; the rollout's list is still
    // needed further down.
    probe.DeleteReference(0);

    // Off forgets the aspect; on takes the channels as they stand.
    pb->SetValue(refr_absorptivity_lock, 0, 0);
    // Three times -1 stands for no aspect taken, which no captured set of positive channels could
    // be mistaken for.
    EXPECT_EQ(pb->GetPoint3(refr_absorptivity_aspect), Point3(-1.0f, -1.0f, -1.0f));
    pb->SetValue(refr_absorptivity_green, 0, 7.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_red), 0.5f) << "unlocked, one channel changes alone";
    pb->SetValue(refr_absorptivity_lock, 0, 1);
    // The new aspect is the channels at the moment of locking: red 0.5 and blue 2 from the last
    // locked change, green 7 from the unlocked one.
    EXPECT_EQ(pb->GetPoint3(refr_absorptivity_aspect), Point3(0.5f, 7.0f, 2.0f));
    // The accessor's writes went unrecorded, so the recorder has to be on again afterwards, or the
    // user's next changes would be missing from the recording.
    EXPECT_TRUE(GetCOREInterface()->GetMacroRecorder()->Enabled());

    // An aspect without the changed channel moves nothing.
    pb->SetValue(refr_absorptivity_aspect, 0, Point3(0.0f, 1.0f, 1.0f));
    rollout.invalidated.clear();
    // Red has aspect 0, so the factor would be 9 / 0. The accessor leaves the siblings alone
    // instead of writing an infinite value, and with nothing written no control is shown again.
    pb->SetValue(refr_absorptivity_red, 0, 9.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_green), 7.0f);
    EXPECT_TRUE(rollout.invalidated.empty());
    // ... and the rule works again afterwards.
    pb->SetValue(refr_absorptivity_green, 0, 2.0f);
    // Green has aspect 1, so the factor is 2: blue becomes 1 * 2 = 2 and red 0 * 2 = 0. A zero in
    // the aspect is harmless for a sibling; it only stops changes that start from that channel.
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_blue), 2.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_red), 0.0f);
}

// The siblings of a locked channel are set at time 0, whatever the time of the change.
TEST_F(GenTest, LockedSiblingsAreSetAtTimeZero) {
    IParamBlock2* pb = refr->pblock;
    pb->SetValue(refr_absorptivity_aspect, 0, Point3(1.0f, 2.0f, 4.0f));
    // With animation on, the change at time 100 keys red there and leaves its default of 0.1 at
    // time 0.
    AnimateOn();
    pb->SetValue(refr_absorptivity_red, 100, 3.0f);
    AnimateOff();
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_red, 0), 0.1f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_red, 100), 3.0f);
    // The siblings take 2 * 3 and 4 * 3 from the value red got at time 100, yet hold them already
    // at time 0. The aspect therefore does not hold at time 0, where red is still 0.1.
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_green, 0), 6.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_blue, 0), 12.0f);
    // Green must have no key at 100 although animation was on when the accessor wrote it.
    EXPECT_FALSE(pb->KeyFrameAtTime(refr_absorptivity_green, 100));
}

// Angular glossiness is a percentage; the reflection scales it again while its focus map is in
// use, the refraction never.
TEST_F(GenTest, GlossinessIsConvertedByItsType) {
    Interval v = FOREVER;
    // The stored default is 80 and the default type turns it into a fraction, 80 * 0.01 = 0.8.
    EXPECT_FLOAT_EQ(refl->GetGlossiness(0, v), 0.8f);
    EXPECT_FLOAT_EQ(refr->GetGlossiness(0, v), 0.8f);
    // Type 0 hands out the stored number as it is, so the same parameter now reads 80.
    refl->pblock->SetValue(refl_gloss_type, 0, 0);
    refr->pblock->SetValue(refr_gloss_type, 0, 0);
    EXPECT_FLOAT_EQ(refl->GetGlossiness(0, v), 80.0f);
    EXPECT_FLOAT_EQ(refr->GetGlossiness(0, v), 80.0f);
    refl->pblock->SetValue(refl_gloss_type, 0, 1);
    refr->pblock->SetValue(refr_gloss_type, 0, 1);
    // Compared exactly, not within a tolerance: the factor is the float 0.01f widened to double,
    // and the product is rounded back to float. A factor of 0.01 in full double precision could
    // differ in the last bit.
    EXPECT_EQ(refl->GetGlossiness(0, v), float(80.0 * double(0.01f))) << "the single-precision hundredth";

    // The cached glossiness agrees with the getter as long as no focus map is in use.
    UpdateAt(refl);
    UpdateAt(refr);
    EXPECT_FLOAT_EQ(refl->gloss.glossiness, 0.8f);
    EXPECT_FLOAT_EQ(refr->gloss.glossiness, 0.8f);
    // An active focus map: set, gloss on and switched on.
    refl->SetFocusMap(new TestTexmap, 0);
    refl->pblock->SetValue(refl_gloss_on, 0, 1);
    refr->SetFocusMap(new TestTexmap, 0);
    refr->pblock->SetValue(refr_gloss_on, 0, 1);
    UpdateAt(refl);
    UpdateAt(refr);
    // The second scaling: 80 * 0.01 = 0.8, and 0.8 * 0.01 = 0.008. The refraction stays at 0.8
    // under the same conditions, so the two generators cannot share this conversion.
    EXPECT_FLOAT_EQ(refl->gloss.glossiness, 0.008f);
    EXPECT_FLOAT_EQ(refr->gloss.glossiness, 0.8f);
    // Switching the map off is enough to end the second scaling; the map stays set and gloss stays
    // on.
    refl->SetFocusMapOn(0, 0);
    UpdateAt(refl);
    EXPECT_FLOAT_EQ(refl->gloss.glossiness, 0.8f);
}

TEST_F(GenTest, UpdateCachesTheParametersUntilAChange) {
    IParamBlock2* rp = refl->pblock;
    rp->SetValue(reflection_source, 0, 0);
    rp->SetValue(refl_gloss_sample_rate, 0, 12);
    rp->SetValue(refl_decay_on, 0, 1);
    rp->SetValue(refl_decay_type, 0, 2);
    rp->SetValue(refl_decay_color, 0, Color(0.2f, 0.3f, 0.4f));
    rp->SetValue(refl_decay_env_level, 0, 0.5f);
    auto* focus = new TestTexmap;
    refl->SetFocusMap(focus, 0);
    // Setting the map switched it on, so the switch has to be turned off after the map is set and
    // not before.
    refl->SetFocusMapOn(0, 0);
    AnimateOn();
    // The only animated parameter. Halfway to the key of 200 it reads 150, and it limits the cache
    // to the single time it was read at.
    rp->SetValue(refl_decay_end, 100, 200.0f);
    AnimateOff();
    Interval valid(0, 1000);
    refl->Update(50, valid);
    // Update narrows the caller's interval by that of its parameters: 0 to 1000 shrinks to the one
    // instant 50.
    EXPECT_EQ(valid, Interval(50, 50));
    EXPECT_EQ(refl->source, 0);
    EXPECT_EQ(refl->gloss.samples, 12);
    EXPECT_EQ(refl->gloss.adaptive, 1);
    EXPECT_FLOAT_EQ(refl->gloss.maxError, 0.01f);
    EXPECT_EQ(refl->decayOn, 1);
    EXPECT_EQ(refl->decayType, 2);
    EXPECT_EQ(refl->fadeToType, 1);
    EXPECT_FLOAT_EQ(refl->decayEnd, 150.0f);
    EXPECT_EQ(refl->decayColor, Color(0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(refl->envLevel, 0.5f);
    EXPECT_EQ(focus->updates, 1) << "the focus map is updated, switched on or not";
    // The interval is opened again in the call itself. The map's counter is the evidence: a second
    // read of the parameters would have updated the map again.
    refl->Update(50, valid = FOREVER);
    EXPECT_EQ(focus->updates, 1) << "inside the validity nothing is read";
    EXPECT_EQ(refl->Validity(50), Interval(50, 50));
    PartID part = PART_ALL;
    // The message of a changed block is delivered by hand. It reads nothing; it only sets the
    // validity to NEVER, so the next Update has to fetch everything.
    EXPECT_EQ(refl->NotifyRefChanged(FOREVER, rp, part, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(refl->ivalid, NEVER);

    IParamBlock2* fp = refr->pblock;
    fp->SetValue(refr_absorption_on, 0, 1);
    // The lock goes off first, because a locked green would carry red and blue along with it.
    fp->SetValue(refr_absorptivity_lock, 0, 0);
    fp->SetValue(refr_absorptivity_green, 0, 0.3f);
    fp->SetValue(refr_absorption_color, 0, Color(0.5f, 0.0f, 0.0f));
    // Amounts are stored as percentages and cached as fractions, so 40 must appear as 0.4 below.
    fp->SetValue(refr_absorption_map_amt, 0, 40);
    fp->SetValue(refr_disperse_on, 0, 1);
    fp->SetValue(refr_spectral_steps, 0, 9);
    fp->SetValue(refr_disperse_variance, 0, 0.2f);
    auto* absorb = new TestTexmap;
    auto* gloss = new TestTexmap;
    refr->SetAbsorptionMap(absorb, 0);
    refr->SetFocusMap(gloss, 0);
    // The map is set and switched on, and the amount alone makes it inactive.
    fp->SetValue(refr_focus_map_amt, 0, 0);
    UpdateAt(refr);
    EXPECT_EQ(refr->absorptionOn, 1);
    EXPECT_EQ(refr->absorptionType, 1);
    EXPECT_FLOAT_EQ(refr->absorptivityGreen, 0.3f);
    EXPECT_EQ(refr->absorptionColor, Color(0.5f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(refr->absorptionMapAmount, 0.4f);
    // This map meets all the conditions: it is set, its accessor switched it on, absorption is on
    // and its amount is above 0.
    EXPECT_EQ(refr->absorptionMapActive, 1);
    EXPECT_EQ(refr->focusMapActive, 0) << "an amount of 0";
    EXPECT_EQ(refr->dispersionOn, 1);
    EXPECT_EQ(refr->spectralSteps, 9);
    EXPECT_FLOAT_EQ(refr->dispersionVariance, 0.2f);
    EXPECT_EQ(absorb->updates, 1);
    // This differs from the reflection, which updated its focus map even while it was switched
    // off.
    EXPECT_EQ(gloss->updates, 0) << "only active maps are updated";
    EXPECT_EQ(refr->IsFocusMapActive(), 0);
    // The glossiness switch has no say in the focus map's activity.
    fp->SetValue(refr_focus_map_amt, 0, 50);
    UpdateAt(refr);
    EXPECT_EQ(refr->gloss.on, 0);
    // Active is not the same as required: Requirements still leaves this map out until gloss is
    // on.
    EXPECT_EQ(refr->IsFocusMapActive(), 1);
    EXPECT_EQ(gloss->updates, 1);
}

// What shading reads of the refraction's last update.
TEST_F(GenTest, ShadingReadsTheRefractionsCache) {
    TestShadeContext sc;
    refr->pblock->SetValue(refr_absorption_color, 0, Color(0.2f, 0.4f, 0.6f));
    // Shading works from the cached values and not from the block, so each group of changes in
    // this test is followed by an update before anything is evaluated.
    UpdateAt(refr);
    Color c;
    refr->GetAbsorptionColor(c, sc);
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f)) << "no map";
    EXPECT_FLOAT_EQ(refr->EvalGlossiness(sc), 0.8f);

    auto* focus = new TestTexmap;
    focus->SetMono(0.5f);
    refr->SetFocusMap(focus, 0);
    refr->pblock->SetValue(refr_focus_map_amt, 0, 50);
    // The channels differ so that the blend is seen going up, down and slightly down.
    auto* absorb = new TestTexmap(AColor(1.0f, 0.0f, 0.5f, 1.0f));
    refr->SetAbsorptionMap(absorb, 0);
    refr->pblock->SetValue(refr_absorption_map_amt, 0, 25);
    refr->pblock->SetValue(refr_absorption_on, 0, 1);
    refr->pblock->SetValue(refr_spectral_steps, 0, 12);
    UpdateAt(refr);
    // g + a (v g - g) = 0.8 + 0.5 (0.4 - 0.8)
    EXPECT_FLOAT_EQ(refr->EvalGlossiness(sc), 0.6f);
    refr->GetAbsorptionColor(c, sc);
    // c + (m - c) b
    EXPECT_FLOAT_EQ(c.r, 0.2f + 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.4f - 0.4f * 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.6f - 0.1f * 0.25f);
    OtPhotonShadePacket photon;
    refr->SetPhotonSpectralSteps(photon);
    // 12 is a multiple of three, so the accessor stored it unchanged and the packet receives the
    // number that was set.
    EXPECT_EQ(photon.spectralSteps, 12);
    // The absorption map counts only while absorption is on.
    refr->pblock->SetValue(refr_absorption_on, 0, 0);
    // Without this update the cache would still hold the map as active and the mixed colour would
    // come back.
    UpdateAt(refr);
    refr->GetAbsorptionColor(c, sc);
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f));
}

TEST_F(GenTest, RequirementsAreThoseOfTheMapsInUse) {
    // Each map in this test asks for a bit of its own, so the combined word tells which maps were
    // asked.
    auto* focus = new RequiringTexmap(0x10);
    refl->SetFocusMap(focus, 0);
    UpdateAt(refl);
    EXPECT_EQ(refl->Requirements(3), 0u) << "gloss off";
    refl->pblock->SetValue(refl_gloss_on, 0, 1);
    UpdateAt(refl);
    EXPECT_EQ(refl->Requirements(3), 0x10u);
    // The submaterial number passed to the generator reaches the map unchanged.
    EXPECT_EQ(focus->lastSubMtl, 3);
    refl->SetFocusMapOn(0, 0);
    UpdateAt(refl);
    EXPECT_EQ(refl->Requirements(3), 0u) << "the map switched off, though set";

    auto* gloss = new RequiringTexmap(0x100);
    auto* absorb = new RequiringTexmap(0x20000);
    refr->SetFocusMap(gloss, 0);
    refr->SetAbsorptionMap(absorb, 0);
    UpdateAt(refr);
    EXPECT_EQ(refr->Requirements(0), 0u) << "gloss and absorption off";
    refr->pblock->SetValue(refr_gloss_on, 0, 1);
    UpdateAt(refr);
    EXPECT_EQ(refr->Requirements(0), 0x100u);
    refr->pblock->SetValue(refr_absorption_on, 0, 1);
    UpdateAt(refr);
    // Both maps count now, and their bits are joined: 0x100 | 0x20000 = 0x20100.
    EXPECT_EQ(refr->Requirements(0), 0x20100u);
    // Only the map's own switch goes off. Absorption stays on, and still the map's bit leaves the
    // word.
    refr->SetAbsorptionMapOn(0, 0);
    UpdateAt(refr);
    EXPECT_EQ(refr->Requirements(0), 0x100u);
}

TEST_F(GenTest, CurvesAreMadeWhenFirstNeeded) {
    // Has to be checked before the table below is built, because its initialisers create the
    // curves.
    EXPECT_EQ(refl->decayCurves, nullptr);
    EXPECT_EQ(refr->absorptionCurves, nullptr);
    struct Case {
        const char* title;
        ICurveCtl* curves;
        ReferenceTarget* gen;
        int ref;
    };
    const Case cases[] = {
        {"Reflection Decay Curve", refl->CreateDecayCurves(0), refl, ReflectGen::kCurvesRef},
        {"Absorptivity Curve", refr->CreateAbsorptionCurves(0), refr, RefractGen::kCurvesRef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NE(c.curves, nullptr);
        // The new control must also sit in the generator's reference slot, since that is how the
        // host finds it for saving and cloning.
        EXPECT_EQ(c.gen->GetReference(c.ref), c.curves);
        EXPECT_STREQ(c.curves->GetTitle(), c.title);
        EXPECT_EQ(c.curves->GetNumCurves(), 3);
        EXPECT_EQ(c.curves->GetResetType(), 4);
        Interval v = FOREVER;
        for (int i = 0; i < 3; ++i) {
            // Each of the three curves falls from 1 at the start of the range to 0 at its end.
            EXPECT_FLOAT_EQ(c.curves->GetControlCurve(i)->GetValue(0, 0.0f, v), 1.0f) << i;
            EXPECT_FLOAT_EQ(c.curves->GetControlCurve(i)->GetValue(0, 1.0f, v), 0.0f) << i;
        }
    }
    Interval v = FOREVER;
    // Once curves exist, the getter returns that same control and makes no second one.
    EXPECT_EQ(refl->GetDecayCurves(0, v), refl->decayCurves);
    EXPECT_EQ(refr->GetAbsorptionCurves(0, v), refr->absorptionCurves);
    ICurveCtl* other = NewCurveControl();
    // A control made elsewhere can take the slot of the one already there, and null empties the
    // slot again.
    refr->SetAbsorptionCurves(other, 0);
    EXPECT_EQ(refr->absorptionCurves, other);
    refl->SetDecayCurves(nullptr, 0);
    EXPECT_EQ(refl->decayCurves, nullptr);
}

// The list's button reads "Exclude..." or "Include..." from the module's texts.
TEST_F(GenTest, TheExcludeListsAreBoundToTheirRolloutsButtons) {
    struct Case {
        const char* what;
        OsExcludeList* list;
        int button, indicator;
    };
    const Case cases[] = {
        {"reflection", &refl->excludeList, 1038, 1057},
        {"refraction", &refr->excludeList, 1049, 1176},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND rollout =
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the control's id, and by these ids the list
        // finds its button and indicator in the rollout.
        HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 80, 20, rollout,
                                      HMENU(INT_PTR(c.button)), nullptr, nullptr);
        HWND indicator = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 30, 20, 20, rollout,
                                         HMENU(INT_PTR(c.indicator)), nullptr, nullptr);
        TestNodeScene scene;
        // One node keeps the list from being empty while its button and indicator are checked.
        c.list->GetListPtr()->AddNode(scene.Add("Box01"));
        c.list->InitUI(rollout);
        c.list->UpdateUI(1);
        char text[32] = {};
        GetWindowTextA(button, text, sizeof text);
        EXPECT_STREQ(text, "Exclude...");
        EXPECT_TRUE(IsWindowEnabled(indicator));
        // The flag changes the list only. The button keeps its old text until UpdateUI runs again.
        c.list->GetListPtr()->SetFlag(NT_INCLUDE);
        c.list->UpdateUI(1);
        GetWindowTextA(button, text, sizeof text);
        EXPECT_STREQ(text, "Include...");
        // The list is unbound before its windows are destroyed, so that it keeps no handle to a
        // dead rollout.
        c.list->InitUI(nullptr);
        DestroyWindow(rollout);
    }
}

// A reset puts every parameter back, lets the curves go and starts the list again.
TEST_F(GenTest, ResetRestoresTheDefaults) {
    refl->pblock->SetValue(refl_glossiness, 0, 5.0f);
    refl->CreateDecayCurves(0);
    // Makes the cache valid first; otherwise the NEVER expected after the reset would prove
    // nothing.
    UpdateAt(refl);
    refl->Reset();
    EXPECT_FLOAT_EQ(refl->pblock->GetFloat(refl_glossiness), 80.0f);
    EXPECT_EQ(refl->decayCurves, nullptr);
    EXPECT_EQ(refl->ivalid, NEVER);

    // Unlocking also leaves the aspect at three times -1, so the reset has to restore the aspect
    // as well as the switch.
    refr->pblock->SetValue(refr_absorptivity_lock, 0, 0);
    refr->pblock->SetValue(refr_spectral_steps, 0, 30);
    refr->CreateAbsorptionCurves(0);
    refr->Reset();
    EXPECT_EQ(refr->pblock->GetInt(refr_spectral_steps), 6);
    EXPECT_EQ(refr->pblock->GetInt(refr_absorptivity_lock), 1);
    EXPECT_EQ(refr->pblock->GetPoint3(refr_absorptivity_aspect), Point3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(refr->absorptionCurves, nullptr);
}

TEST_F(GenTest, ACloneHasItsOwnCopiesOfEverything) {
    TestNodeScene scene;
    INode* box = scene.Add("Box01");
    refr->excludeList.GetListPtr()->AddNode(box);
    refr->pblock->SetValue(refr_glossiness, 0, 33.0f);
    refr->SetFocusMap(new RequiringTexmap(1), 0);
    refr->CreateAbsorptionCurves(0);
    // Any number other than -1 will do: it shows that the clone starts with its own version and
    // does not take over this one.
    refr->version = 1;
    DefaultRemapDir remap;
    auto* copy = static_cast<RefractGen*>(remap.CloneRef(refr));
    TestRefHolder keep;
    // Holds a reference to the clone for as long as it is examined.
    keep.ReplaceReference(0, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pblock, refr->pblock);
    EXPECT_FLOAT_EQ(copy->pblock->GetFloat(refr_glossiness), 33.0f);
    EXPECT_NE(copy->focusMap, nullptr);
    // The map is cloned too. A shared map would let an edit of one material change the other.
    EXPECT_NE(copy->focusMap, refr->focusMap);
    EXPECT_EQ(copy->absorptionMap, nullptr);
    ASSERT_NE(copy->absorptionCurves, nullptr);
    EXPECT_NE(copy->absorptionCurves, refr->absorptionCurves);
    // The lists are compared by content, and the one node is named by both.
    EXPECT_TRUE(*copy->excludeList.GetListPtr() == *refr->excludeList.GetListPtr());
    // Version, owner and validity describe one instance's place and cache, so the clone begins
    // without them.
    EXPECT_EQ(copy->version, -1);
    EXPECT_EQ(copy->owner, nullptr);
    EXPECT_EQ(copy->ivalid, NEVER);

    auto* reflCopy = static_cast<ReflectGen*>(remap.CloneRef(refl));
    // The holder drops the refraction clone here, so copy must not be used from this line on.
    keep.ReplaceReference(0, reflCopy);
    EXPECT_NE(reflCopy->pblock, refl->pblock);
    EXPECT_EQ(reflCopy->focusMap, nullptr);
    EXPECT_EQ(reflCopy->decayCurves, nullptr);
    keep.DeleteReference(0);
}

// The material's IOShaderBaseMtl answers from its generators follow its base shader's prepared
// requirement word.
TEST_F(GenTest, TheMaterialAnswersFromItsGeneratorsByTheBaseFlags) {
    TestShadeContext sc;
    refl->pblock->SetValue(refl_prevent_intern_refl_on, 0, 1);
    refr->pblock->SetValue(refr_disperse_on, 0, 1);
    refr->pblock->SetValue(refr_absorption_color, 0, Color(0.1f, 0.2f, 0.3f));
    auto* focus = new TestTexmap;
    focus->SetMono(1.0f); // leaves the glossiness as it is
    refr->SetFocusMap(focus, 0);
    UpdateAt(refr);
    struct Case {
        // Bits 2 and 8 each open the reflection's answer and bit 4 opens those of the refraction.
        // With a bit missing the material gives neutral answers, white and 0, whatever the
        // generator holds.
        ULONG word;
        int prevent, dispersion, glossMap;
        Color absorption;
        float gloss;
    };
    const Color kWhite(1.0f, 1.0f, 1.0f), kAbsorb(0.1f, 0.2f, 0.3f);
    const Case cases[] = {
        {0, 0, 0, 0, kWhite, 0.0f},  {2, 1, 0, 0, kWhite, 0.0f},          {8, 1, 0, 0, kWhite, 0.0f},
        {4, 0, 1, 1, kAbsorb, 0.8f}, {2 | 4 | 8, 1, 1, 1, kAbsorb, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        mtl->baseRequirements = c.word;
        EXPECT_EQ(mtl->IsPreventInternalReflect(), c.prevent);
        EXPECT_EQ(mtl->IsDispersionOn(), c.dispersion);
        EXPECT_EQ(mtl->IsRefractGlossMapOn(), c.glossMap);
        EXPECT_EQ(mtl->GetAbsorptionColor(sc), c.absorption);
        EXPECT_FLOAT_EQ(mtl->GetRefractGloss(sc), c.gloss);
    }
    // The bit alone is not enough; the parameter has to be on too. No update is made in between,
    // so this answer follows the parameter directly.
    refl->pblock->SetValue(refl_prevent_intern_refl_on, 0, 0);
    mtl->baseRequirements = 2;
    EXPECT_EQ(mtl->IsPreventInternalReflect(), 0);
    // Without generators the answers are those of a material without them.
    mtl->baseRequirements = 2 | 4;
    mtl->ReplaceReference(kReflectGenRef, nullptr);
    mtl->ReplaceReference(kRefractGenRef, nullptr);
    EXPECT_EQ(mtl->IsPreventInternalReflect(), 0);
    EXPECT_EQ(mtl->IsDispersionOn(), 0);
    EXPECT_EQ(mtl->GetAbsorptionColor(sc), kWhite);
    EXPECT_EQ(mtl->GetRefractGloss(sc), 0.0f);
    // With no generators both map bases are 263. A reflection generator contributes one map, which
    // moves the refraction's base to 263 + 1 = 264 below.
    EXPECT_EQ(mtl->GetReflectMapBase(), 263);
    EXPECT_EQ(mtl->GetRefractMapBase(), 263);
    mtl->ReplaceReference(kReflectGenRef, ReflectGen::Create());
    EXPECT_EQ(mtl->GetRefractMapBase(), 264);
    // Placing the generator in the material's reference slot also makes the material its owner.
    EXPECT_EQ(mtl->GetReflectGen()->owner, mtl);
}

} // namespace
