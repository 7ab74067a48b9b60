// The light-type rules: allowed projection and distribution types, the type predicates, the
// limits of the three hotspot/falloff pairs and the forced-focus conditions.
#include <algorithm>
#include "host/testing/animate.h"
#include "host/control.h"
#include "host/testing/lightcone.h"
#include "host/testing/shadowtype.h"
#include "light/resource.h"
#include "light_fixture.h"
#include "support/module.h"

namespace {

// The tests put a light into a given type and then ask its rule methods directly; no node or scene
// is needed.
class LightTypesTest : public LightTest {
protected:
    void SetType(int type) { Set(blk_base, bp_type, type); }
};

// DefaultProjectionType turns a position into a projection type, and -1 marks the end of the list.
// For a spot, positions 0, 1, 2 and 3 give 0, 1, 5 and -1. The numbers 5, 7 and -2 allow nothing.
// -1 is left out of the table because it stands for the light's own type.
TEST_F(LightTypesTest, DefaultProjectionTypesByPosition) {
    struct Case {
        int lightType;
        std::vector<int> list; // positions 0, 1, ... up to the first -1
    };
    const Case cases[] = {
        {light_omni, {5}},
        {light_spot, {0, 1, 5}},
        {light_directional, {4}},
        {light_rect_area, {0, 1, 2, 3, 4}},
        {light_disc_area, {0, 1, 2, 3, 4}},
        {5, {}},
        {light_sphere, {0, 1, 2, 3, 4}},
        {7, {}},
        {-2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lightType);
        // Runs one position past the end on purpose, to check the -1 that stops a caller's loop.
        // For an empty list that is position 0.
        for (size_t i = 0; i <= c.list.size(); ++i)
            EXPECT_EQ(light->DefaultProjectionType(int(i), c.lightType), i < c.list.size() ? c.list[i] : -1)
                << i;
        EXPECT_EQ(light->DefaultProjectionType(-1, c.lightType), -1);
        // Tries every projection type from 0 to 5, not just the listed ones, so that the yes-or-no
        // method and the positional list cannot drift apart.
        for (int p = 0; p <= 5; ++p) {
            bool allowed = std::find(c.list.begin(), c.list.end(), p) != c.list.end();
            EXPECT_EQ(light->IsProjectionTypeAllowed(p, c.lightType), allowed) << p;
        }
    }
}

// Same scheme as for projection types. Distribution 2 is allowed only for the three area types,
// and 3 for every listed type but directional. A gap in the values is no gap in the positions: for
// a spot, position 2 gives 3.
TEST_F(LightTypesTest, DefaultDistributionTypesByPosition) {
    struct Case {
        int lightType;
        std::vector<int> list;
    };
    const Case cases[] = {
        {light_omni, {0, 1, 3}},         {light_spot, {0, 1, 3}},
        {light_directional, {0, 1}},     {light_rect_area, {0, 1, 2, 3}},
        {light_disc_area, {0, 1, 2, 3}}, {5, {}},
        {light_sphere, {0, 1, 2, 3}},    {8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lightType);
        for (size_t i = 0; i <= c.list.size(); ++i)
            EXPECT_EQ(light->DefaultDistributionType(int(i), c.lightType),
                      i < c.list.size() ? c.list[i] : -1);
        // Membership is checked for all values from 0 to 3, so a type wrongly allowed is caught as
        // well as one wrongly refused.
        for (int d = 0; d <= 3; ++d) {
            bool allowed = std::find(c.list.begin(), c.list.end(), d) != c.list.end();
            EXPECT_EQ(light->IsDistributionTypeAllowed(d, c.lightType), allowed) << d;
        }
    }
}

TEST_F(LightTypesTest, ALightTypeOfMinusOneMeansTheLightsOwnTypeAtTimeZero) {
    SetType(light_spot);
    // Position 2 in the spot's list {0, 1, 5} is 5, whereas projection type 2 is not in that list.
    // The same number is a position in one method and a type in the other.
    EXPECT_EQ(light->DefaultProjectionType(2), 5);
    EXPECT_FALSE(light->IsProjectionTypeAllowed(2));
    EXPECT_EQ(light->DefaultDistributionType(2), 3);
    SetType(light_disc_area);
    // Passing -1 explicitly must act like leaving the argument out. The disc area light allows
    // type 2 in both lists where the spot does not, so the answers follow the change of type.
    EXPECT_TRUE(light->IsProjectionTypeAllowed(2, -1));
    EXPECT_TRUE(light->IsDistributionTypeAllowed(2, -1));
}

// Each predicate has few exceptions: only the rectangular area light is not circular, only omni
// and spot lights lack a position pattern, and only the directional light lacks a direction
// pattern.
TEST_F(LightTypesTest, TypePredicates) {
    struct Case {
        int type;
        BOOL omni, circular, positionPattern, directionPattern;
    };
    const Case cases[] = {
        {light_omni, TRUE, TRUE, FALSE, TRUE},         {light_spot, FALSE, TRUE, FALSE, TRUE},
        {light_directional, FALSE, TRUE, TRUE, FALSE}, {light_rect_area, FALSE, FALSE, TRUE, TRUE},
        {light_disc_area, FALSE, TRUE, TRUE, TRUE},    {light_sphere, FALSE, TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetType(c.type);
        EXPECT_EQ(light->IsOmniType(0), c.omni);
        EXPECT_EQ(light->IsCircularShape(0), c.circular);
        EXPECT_EQ(light->HasPhotonPositionPattern(0), c.positionPattern);
        EXPECT_EQ(light->HasPhotonDirectionPattern(0), c.directionPattern);
    }
}

class FocusLimitsTest : public LightTypesTest {
protected:
    void SetUp() override {
        LightTypesTest::SetUp();
        // Fixes the least gap between hotspot and falloff at 2 degrees, so that the limits below
        // are known numbers: 180 - 2 = 178 for the highest hotspot.
        SetLightConeConstraint(2.0f);
    }
};

// Only the light's own focus pair keeps the gap in its limits: the hotspot stops at 178 and the
// falloff starts at 2. The photon and shadow pairs get the whole range.
TEST_F(FocusLimitsTest, ConeLightsStopAt180LessTheConstraintDirectionalLightsAt1e14) {
    // The maps stand in for open rollouts on the three blocks and record the ranges they are
    // given. They must exist before UpdateFocusLimits runs, or there would be nothing to receive
    // the limits.
    RecordingMap focus(light->Block(blk_focus));
    RecordingMap photon(light->Block(blk_common_photon));
    RecordingMap shadow(light->Block(blk_shadow));
    struct Limit {
        RecordingMap* map;
        ParamID id;
        // Exact comparison works even at 1e14: neighbouring floats there are about 8 million
        // apart, so a gap of 2 would vanish in rounding.
        float low, high;
    };
    struct Case {
        int type;
        std::vector<Limit> limits;
    };
    const Case cases[] = {
        {light_spot,
         {{&focus, fo_focus_hotspot, 0.0f, 178.0f},
          {&focus, fo_focus_falloff, 2.0f, 180.0f},
          {&photon, cp_photon_focus_hotspot, 0.0f, 180.0f},
          {&photon, cp_photon_focus_falloff, 0.0f, 180.0f},
          {&shadow, sh_focus_hotspot, 0.0f, 180.0f},
          {&shadow, sh_focus_falloff, 0.0f, 180.0f}}},
        {light_directional,
         {{&focus, fo_focus_hotspot, 0.0f, 1e14f},
          {&focus, fo_focus_falloff, 2.0f, 1e14f},
          {&photon, cp_photon_focus_hotspot, 0.0f, 1e14f},
          {&photon, cp_photon_focus_falloff, 0.0f, 1e14f},
          {&shadow, sh_focus_hotspot, 0.0f, 1e14f},
          {&shadow, sh_focus_falloff, 0.0f, 1e14f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetType(c.type);
        light->UpdateFocusLimits(0);
        for (const Limit& l : c.limits) {
            const RecordingMap::Range* r = l.map->RangeOf(l.id);
            // Stops the test here if no range was recorded, because the next lines read through
            // the pointer.
            ASSERT_NE(r, nullptr) << l.id;
            EXPECT_EQ(r->low, l.low) << l.id;
            EXPECT_EQ(r->high, l.high) << l.id;
        }
    }
}

// No map is attached here, so the clamping must reach the stored values themselves. A spot's
// falloff goes from 200 to 180, and its hotspot from 190 to 180 - 2 = 178. The directional light
// is not bound by 180, and its hotspot of 190 already lies below 200 - 2 = 198, so both stay.
TEST_F(FocusLimitsTest, ConeLightFalloffsAbove180AreClampedWithoutOpenRollouts) {
    struct Case {
        int type;
        float expected;
        float hotspot; // the clamped falloff takes a larger hotspot down to it less the constraint
    };
    for (Case c : {Case{light_spot, 180.0f, 178.0f}, Case{light_omni, 180.0f, 178.0f},
                   Case{light_rect_area, 180.0f, 178.0f}, Case{light_directional, 200.0f, 190.0f}}) {
        SCOPED_TRACE(c.type);
        SetType(c.type);
        // The falloff is written before the hotspot so that 190 has room beneath it; under a
        // falloff of 180 left by the row before, it would break the gap.
        Set(blk_focus, fo_focus_falloff, 200.0f);
        Set(blk_common_photon, cp_photon_focus_falloff, 200.0f);
        Set(blk_shadow, sh_focus_falloff, 200.0f);
        Set(blk_focus, fo_focus_hotspot, 190.0f); // the limits themselves leave hotspots alone
        // Set after all the writes, so that only UpdateFocusLimits can account for the NEVER found
        // later. It must drop the cached shape even for the directional light, where no value is
        // clamped.
        light->displayCache.shapeValid = FOREVER;
        light->UpdateFocusLimits(0);
        EXPECT_EQ(Float(blk_focus, fo_focus_falloff), c.expected);
        EXPECT_EQ(Float(blk_common_photon, cp_photon_focus_falloff), c.expected);
        EXPECT_EQ(Float(blk_shadow, sh_focus_falloff), c.expected);
        EXPECT_EQ(Float(blk_focus, fo_focus_hotspot), c.hotspot);
        EXPECT_EQ(light->displayCache.shapeValid, NEVER);
    }
}

// Forced focus: a directional light that needs a focus region but has none switched on.
struct ForcedCase {
    const char* what;
    int type;
    // The switches of one row. shadowType is a flag too: nonzero gives the light a TestShadowType,
    // 0 takes its shadow type away.
    int projectorOn, focusOn, castShadows, shadowType, shadowFocusOn, globalPhotons, causticPhotons,
        photonFocusOn;
    // The expected answers. At most one is TRUE in a row, since a region forced for one purpose
    // also serves the others.
    BOOL projector, shadow, photon;
};

// Adds nothing to its base, but keeps these tests apart from those that need the cone constraint
// set.
class ForcedFocusTest : public LightTypesTest {};

// The projector comes first: with projector and shadows both on and no focus, only the projector's
// focus is forced, and the shadows use that region. A focus already switched on serves them in the
// same way. Shadows and photons can also have a private focus, which ends the forcing for that one
// purpose. Other light types never force anything.
TEST_F(ForcedFocusTest, EachRegionIsForcedOnlyWhenNothingElseGivesOne) {
    // The caustic photons are on in a new light; most rows switch them off.
    const ForcedCase cases[] = {
        {"directional, projector on", light_directional, 1, 0, 0, 0, 0, 0, 0, 0, TRUE, FALSE, FALSE},
        {"directional, projector and focus on", light_directional, 1, 1, 0, 0, 0, 0, 0, 0, FALSE, FALSE,
         FALSE},
        {"directional, shadows", light_directional, 0, 0, 1, 1, 0, 0, 0, 0, FALSE, TRUE, FALSE},
        {"directional, shadows without type", light_directional, 0, 0, 1, 0, 0, 0, 0, 0, FALSE, FALSE, FALSE},
        {"directional, shadows with focus", light_directional, 0, 0, 1, 1, 1, 0, 0, 0, FALSE, FALSE, FALSE},
        {"directional, shadows and projector", light_directional, 1, 0, 1, 1, 0, 0, 0, 0, TRUE, FALSE, FALSE},
        {"directional, emissive focus serves shadows", light_directional, 0, 1, 1, 1, 0, 0, 0, 0, FALSE,
         FALSE, FALSE},
        {"directional, global photons", light_directional, 0, 0, 0, 0, 0, 1, 0, 0, FALSE, FALSE, TRUE},
        {"directional, caustic photons", light_directional, 0, 0, 0, 0, 0, 0, 1, 0, FALSE, FALSE, TRUE},
        {"directional, photons with own focus", light_directional, 0, 0, 0, 0, 0, 1, 1, 1, FALSE, FALSE,
         FALSE},
        {"directional, photons and projector", light_directional, 1, 0, 0, 0, 0, 1, 0, 0, TRUE, FALSE, FALSE},
        {"directional, no photons", light_directional, 0, 0, 0, 0, 0, 0, 0, 0, FALSE, FALSE, FALSE},
        {"spot with everything", light_spot, 1, 0, 1, 1, 0, 1, 1, 0, FALSE, FALSE, FALSE},
        {"omni with everything", light_omni, 1, 0, 1, 1, 0, 1, 1, 0, FALSE, FALSE, FALSE},
        {"area with everything", light_rect_area, 1, 0, 1, 1, 0, 1, 1, 0, FALSE, FALSE, FALSE},
    };
    for (const ForcedCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetType(c.type);
        Set(blk_common_color, cc_projector_on, c.projectorOn);
        Set(blk_focus, fo_focus_on, c.focusOn);
        Set(blk_base, bp_cast_shadows_on, c.castShadows);
        // Without a shadow type, casting shadows is not enough to force a focus, so the type has
        // to be set or cleared for each row.
        light->ChangeShadowType(0, c.shadowType ? new TestShadowType : nullptr, FALSE, 0);
        Set(blk_shadow, sh_focus_on, c.shadowFocusOn);
        // The global and caustic blocks use the same parameter id, ph_on, so it is the block that
        // tells the two switches apart.
        Set(blk_global_photon, ph_on, c.globalPhotons);
        Set(blk_caustic_photon, ph_on, c.causticPhotons);
        Set(blk_common_photon, cp_photon_focus_on, c.photonFocusOn);
        EXPECT_EQ(light->IsProjectorFocusForced(0), c.projector);
        EXPECT_EQ(light->IsShadowFocusForced(0), c.shadow);
        EXPECT_EQ(light->IsPhotonFocusForced(0), c.photon);
        Interval valid = FOREVER;
        // Emission depends on the two photon switches alone. The spot, omni and area rows emit
        // photons although no focus is forced for them, so this must not be derived from the
        // photon answer above.
        EXPECT_EQ(light->AnyPhotonEmission(0, valid), BOOL(c.globalPhotons || c.causticPhotons));
    }
}

TEST_F(ForcedFocusTest, TheTypeIsReadAtTimeZeroAndTheSwitchesAtTheTimeAsked) {
    Set(blk_base, bp_type, light_directional);
    Set(blk_caustic_photon, ph_on, 0);
    AnimateOn();
    // Keys the projector switch at time 1000 only. The light type stays constant, so the different
    // answers at 0 and 1000 come from the switch being read at the time passed in.
    light->Block(blk_common_color)->SetValue(cc_projector_on, 1000, 1);
    AnimateOff();
    EXPECT_FALSE(light->IsProjectorFocusForced(0));
    EXPECT_TRUE(light->IsProjectorFocusForced(1000));
}

// The whole text is compared, including the space that ends each first part and the blank line
// between the parts. Any change to the wording in the resources has to be made here as well.
TEST_F(ForcedFocusTest, TheExplanationsHaveTwoParts) {
    struct Case {
        int id;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {IDS_FORCED_PROJECTOR_FOCUS,
         "You've activated the projector map but the light has no focus region to determine the projector "
         "map size. "
         "Therefore the focus is turned on forcefully to let you define the projector map size. ",
         "Illumination will not be restricted to this area (i.e. light will overshoot)"},
        {IDS_FORCED_SHADOW_FOCUS,
         "You've activated the shadow maps but the light has no focus region to determine the area for which "
         "the "
         "shadow map will be calculated. ",
         "Therefore the private focusing is turned on forcefully to let you define the shadowed region."},
        {IDS_FORCED_PHOTON_FOCUS,
         "You've activated the photon maps but the light has no focus region to determine that the photon "
         "emitting "
         "area. ",
         "Therefore the private focusing is turned on forcefully to let you define the the area on which the "
         "photons "
         "will be emitted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const char* text = GetString(c.id);
        // A missing string has to stop the test, because building a std::string from a null
        // pointer is undefined.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), std::string(c.first) + "\n\n" + c.second);
    }
}

} // namespace
