// The light's render-side record: when one is made, what each field gets, the decay rule, the
// photon patterns by light type, photometric lights, the lists and the name.
#include <iterator>
#include <string>
#include <vector>
#include "host/testing/animate.h"
#include "host/testing/refholder.h"
#include "host/testing/shadowtype.h"
#include "host/testing/texmap.h"
#include "render_fixture.h"

namespace {

using ostrel_testing::AreaLightRecords;

// Checks how the light's parameter blocks become the engine's area light record. Most tests set
// parameters, let the fixture fill a record and compare its fields; the decay test prepares a
// record by hand, to see what is left untouched. The large tables list a parameter, a value and
// the field it must reach, and one test runs them first all together and then one by one. The
// others cover rules where a field depends on more than one parameter, such as light type, decay
// mode, photometry or the number of nodes.
class LightRecordTest : public LightRenderTest {};

// The switch is off with no keys, so the light can never come on. Both creators return null and
// leave neither a record nor a descriptor behind with the engine.
TEST_F(LightRecordTest, ALightOffForTheWholeAnimationGetsNoRecord) {
    Set(blk_base, bp_enabled_on, 0);
    EXPECT_EQ(light->CreateOstrelAreaLight(management, 0), nullptr);
    EXPECT_EQ(light->CreateOLightDesc(nullptr, management, 0), nullptr);
    EXPECT_TRUE(AreaLightRecords().empty());
    EXPECT_TRUE(ostrel_testing::LightDescriptors().empty());
}

// Whether a record is made depends on the whole animation, but its on switch on the one time asked
// for. The light is on at 0 and off at 1000, so both times get a record.
TEST_F(LightRecordTest, ALightOffOnlyAtTheTimeGetsARecordThatSaysSo) {
    AnimateOn();
    // The key at 1000 turns the light off there, while time 0 keeps the old value.
    light->Block(blk_base)->SetValue(bp_enabled_on, 1000, 0);
    AnimateOff();
    OsAreaLight* atOff = light->CreateOstrelAreaLight(management, 1000);
    ASSERT_NE(atOff, nullptr);
    EXPECT_EQ(atOff->LightON(), 0);
    OsAreaLight* atOn = light->CreateOstrelAreaLight(management, 0);
    ASSERT_NE(atOn, nullptr);
    EXPECT_EQ(atOn->LightON(), 1);
    // Each call makes a new record of the engine's.
    ASSERT_EQ(AreaLightRecords().size(), 2u);
    // Records are listed in the order they were made, so the one for time 1000 comes first.
    EXPECT_EQ(AreaLightRecords()[0], atOff);
}

// Every parameter that a record field follows, set to a value of its own.
struct IntRow {
    OLightBlockID block;
    ParamID id;
    int value;
    // Points to the record's member. Null marks a parameter that is set for its effect on other
    // rows and has no field to compare.
    int OsAreaLight::*field;
    // Usually the value itself, but not always: the photon specify switches are set to 0 and the
    // record must still say 1.
    int expected;
};
// The same for real numbers, where the expected value often differs because the light halves,
// doubles or rescales it.
struct FloatRow {
    OLightBlockID block;
    ParamID id;
    float value;
    float OsAreaLight::*field;
    float expected;
};
// Each value must differ from the parameter's default, because the test later puts the default
// back and expects the field to move. The two tweak rows matter to the pattern rows of their
// block: without them those fields would follow the light type. Decay mode is set to on because
// the automatic mode would ignore the decay start and scale in the float table.
const IntRow kIntRows[] = {
    {blk_base, bp_enabled_on, 0, &OsAreaLight::lightOn, 0},
    {blk_base, bp_type, light_rect_area, &OsAreaLight::lightType, light_rect_area},
    {blk_base, bp_cast_shadows_on, 1, &OsAreaLight::shadowsOn, 1},
    {blk_base, bp_renderable_on, 1, &OsAreaLight::renderableOn, 1},
    {blk_base, bp_direct_illum_on, 0, &OsAreaLight::directIllumOn, 0},
    {blk_base, bp_indirect_illum_on, 0, &OsAreaLight::indirectIllumOn, 0},
    {blk_common_color, cc_projector_on, 1, &OsAreaLight::colorMapOn, 1},
    {blk_common_color, cc_projection_type, 3, &OsAreaLight::projectionType, 3},
    {blk_common_color, cc_projector_area_on, 1, &OsAreaLight::projectionPosBlendOn, 1},
    {blk_area, ar_sampling_method, 0, &OsAreaLight::samplingMethod, 0},
    {blk_area, ar_strat_jitter_on, 0, &OsAreaLight::samplingJitterOn, 0},
    {blk_area, ar_adaptive_estimate_interval, 9, &OsAreaLight::estimateInterval, 9},
    {blk_area, ar_adaptive_on, 0, &OsAreaLight::adaptiveSamplingOn, 0},
    {blk_area, ar_adaptive_error_method, 2, &OsAreaLight::errorMethod, 2},
    {blk_atten, at_atten_on, 1, &OsAreaLight::attenuationOn, 1},
    {blk_atten, at_atten_type, 0, &OsAreaLight::attenType, 0},
    {blk_atten, at_near_on, 1, &OsAreaLight::attenNearOn, 1},
    {blk_atten, at_far_on, 0, &OsAreaLight::attenFarOn, 0},
    {blk_atten, at_decay_mode, decay_on, &OsAreaLight::decayOn, 1},
    {blk_atten, at_decay_type, 1, &OsAreaLight::decayType, 1},
    {blk_focus, fo_focus_on, 1, &OsAreaLight::focusOn, 1},
    {blk_focus, fo_focus_type, 0, &OsAreaLight::focusType, 0},
    {blk_surfaces, sf_ambient_only_on, 1, &OsAreaLight::ambientOnly, 1},
    {blk_surfaces, sf_affect_diffuse_on, 0, &OsAreaLight::affectDiffuse, 0},
    {blk_surfaces, sf_affect_specular_on, 0, &OsAreaLight::affectSpecular, 0},
    {blk_surfaces, sf_diffuse_contrast_on, 1, &OsAreaLight::diffuseContOn, 1},
    {blk_surfaces, sf_diffuse_softness_on, 1, &OsAreaLight::diffuseSoftOn, 1},
    {blk_surfaces, sf_diffuse_curve_on, 1, &OsAreaLight::diffuseCurveOn, 1},
    {blk_indirect, in_level_on, 1, &OsAreaLight::indirectLevelOn, 1},
    {blk_indirect, in_tint_on, 1, &OsAreaLight::indirectTintOn, 1},
    {blk_common_photon, cp_unnamed_on, 1, &OsAreaLight::viewPhotonsOn, 1},
    {blk_common_photon, cp_photon_focus_on, 1, &OsAreaLight::photonFocusOverride, 1},
    {blk_common_photon, cp_photon_focus_type, 0, &OsAreaLight::photonFocusType, 0},
    {blk_common_photon, cp_photon_fit_projector, 1, &OsAreaLight::photonFitProjector, 1},
    {blk_global_photon, ph_tweak_params, 1, nullptr, 0},
    {blk_global_photon, ph_on, 1, &OsAreaLight::emitGlobalPhotonsOn, 1},
    {blk_global_photon, ph_specify_on, 0, &OsAreaLight::specifyGlobalPhotonsOn, 1},
    {blk_global_photon, ph_pos_jitter_on, 1, &OsAreaLight::jitterGlobalPhotonsOn, 1},
    {blk_global_photon, ph_pos_pattern, 1, &OsAreaLight::globalPhotonsPosPat, 1},
    {blk_global_photon, ph_pos_disc_map, 2, &OsAreaLight::globalPhotonsDiscMap, 2},
    {blk_global_photon, ph_uniform, 1, &OsAreaLight::globalPhotonsUniform, 1},
    {blk_global_photon, ph_dir_pattern, 1, &OsAreaLight::globalPhotonsDirPat, 1},
    {blk_global_photon, ph_dir_map, 1, &OsAreaLight::globalPhotonsDirMap, 1},
    {blk_global_photon, ph_dir_jitter_on, 1, &OsAreaLight::jitterGlobalPhotonsDirOn, 1},
    {blk_global_photon, ph_falloff_method, 1, &OsAreaLight::globalPhotonFallMethod, 1},
    {blk_caustic_photon, ph_tweak_params, 1, nullptr, 0},
    {blk_caustic_photon, ph_on, 0, &OsAreaLight::emitCausticPhotonsOn, 0},
    {blk_caustic_photon, ph_specify_on, 0, &OsAreaLight::specifyCausticPhotonsOn, 1},
    {blk_caustic_photon, ph_pos_jitter_on, 1, &OsAreaLight::jitterCausticPhotonsOn, 1},
    {blk_caustic_photon, ph_pos_pattern, 3, &OsAreaLight::causticPhotonsPosPat, 3},
    {blk_caustic_photon, ph_pos_disc_map, 1, &OsAreaLight::causticPhotonsDiscMap, 1},
    {blk_caustic_photon, ph_uniform, 1, &OsAreaLight::causticPhotonsUniform, 1},
    {blk_caustic_photon, ph_dir_pattern, 2, &OsAreaLight::causticPhotonsDirPat, 2},
    {blk_caustic_photon, ph_dir_map, 2, &OsAreaLight::causticPhotonsDirMap, 2},
    {blk_caustic_photon, ph_dir_jitter_on, 1, &OsAreaLight::jitterCausticPhotonsDirOn, 1},
    {blk_caustic_photon, ph_falloff_method, 1, &OsAreaLight::causticPhotonFallMethod, 1},
    {blk_shadow, sh_object_on, 0, &OsAreaLight::shadowsObjOn, 0},
    {blk_shadow, sh_level_on, 1, &OsAreaLight::shadowLevelOn, 1},
    {blk_shadow, sh_tint_on, 1, &OsAreaLight::shadowTintOn, 1},
    {blk_shadow, sh_atmosphere_on, 1, &OsAreaLight::shadowsAtmOn, 1},
    {blk_shadow, sh_atmosphere_opacity_on, 1, &OsAreaLight::shadowsAtmOpOn, 1},
    {blk_shadow, sh_atmosphere_color_on, 1, &OsAreaLight::shadowsAtmColOn, 1},
    {blk_shadow, sh_focus_on, 1, &OsAreaLight::shadowFocusOverride, 1},
    {blk_shadow, sh_focus_type, 0, &OsAreaLight::shadowFocusType, 0},
};
// Three conversions show here. Sizes are halved, so 40 becomes 20; the sampling jitter is doubled,
// so 0.3 becomes 0.6; and percentages become fractions, so 7 becomes 0.07. The contrast level
// stays at 42, while the softness level 30 becomes 0.3. The x size appears twice because it fills
// two fields.
const FloatRow kFloatRows[] = {
    {blk_common_color, cc_multiplier, 2.5f, &OsAreaLight::multiplier, 2.5f},
    {blk_common_color, cc_projector_area_amt, 0.35f, &OsAreaLight::projectionPosBlend, 0.35f},
    {blk_area, ar_x_scale, 40.0f, &OsAreaLight::xScale, 20.0f},
    {blk_area, ar_x_scale, 40.0f, &OsAreaLight::xScaleCopy, 20.0f},
    {blk_area, ar_y_scale, 10.0f, &OsAreaLight::yScale, 5.0f},
    {blk_area, ar_z_scale, 6.0f, &OsAreaLight::zScale, 3.0f},
    {blk_area, ar_strat_initial, 0.25f, &OsAreaLight::initialStratification, 0.25f},
    {blk_area, ar_strat_jitter, 0.3f, &OsAreaLight::samplingJitterAmt, 0.6f},
    {blk_area, ar_adaptive_max_error, 7.0f, &OsAreaLight::maxSampleError, 0.07f},
    {blk_atten, at_near_start, 1.5f, &OsAreaLight::attenNearStart, 1.5f},
    {blk_atten, at_near_end, 4.5f, &OsAreaLight::attenNearEnd, 4.5f},
    {blk_atten, at_far_start, 60.0f, &OsAreaLight::attenFarStart, 60.0f},
    {blk_atten, at_far_end, 120.0f, &OsAreaLight::attenFarEnd, 120.0f},
    {blk_atten, at_decay_start, 12.5f, &OsAreaLight::decayStart, 12.5f},
    {blk_atten, at_decay_scale, 3.25f, &OsAreaLight::decayScale, 3.25f},
    {blk_focus, fo_focus_hotspot, 33.0f, &OsAreaLight::focusHotspot, 33.0f},
    {blk_focus, fo_focus_falloff, 44.0f, &OsAreaLight::focusFalloff, 44.0f},
    {blk_surfaces, sf_diffuse_level, 0.8f, &OsAreaLight::diffuseLevel, 0.8f},
    {blk_surfaces, sf_specular_level, 1.7f, &OsAreaLight::specularLevel, 1.7f},
    {blk_surfaces, sf_diffuse_contrast_level, 42.0f, &OsAreaLight::diffuseContLevel, 42.0f},
    {blk_surfaces, sf_diffuse_softness_level, 30.0f, &OsAreaLight::diffuseSoftLevel, 0.3f},
    {blk_indirect, in_level, 0.45f, &OsAreaLight::indirectLevel, 0.45f},
    {blk_common_photon, cp_photon_focus_hotspot, 11.0f, &OsAreaLight::photonFocusHotspot, 11.0f},
    {blk_common_photon, cp_photon_focus_falloff, 22.0f, &OsAreaLight::photonFocusFalloff, 22.0f},
    {blk_global_photon, ph_power, 3.5f, &OsAreaLight::globalPhotonsPower, 3.5f},
    {blk_global_photon, ph_pos_jitter_amt, 40.0f, &OsAreaLight::jitterGlobalPhotonsAmt, 0.4f},
    {blk_global_photon, ph_dir_jitter_amt, 25.0f, &OsAreaLight::jitterGlobalPhotonsDirAmt, 0.25f},
    {blk_caustic_photon, ph_power, 4.5f, &OsAreaLight::causticPhotonsPower, 4.5f},
    {blk_caustic_photon, ph_pos_jitter_amt, 60.0f, &OsAreaLight::jitterCausticPhotonsAmt, 0.6f},
    {blk_caustic_photon, ph_dir_jitter_amt, 75.0f, &OsAreaLight::jitterCausticPhotonsDirAmt, 0.75f},
    {blk_shadow, sh_level, 0.65f, &OsAreaLight::shadowLevel, 0.65f},
    {blk_shadow, sh_tint_level, 0.35f, &OsAreaLight::shadowTintLevel, 0.35f},
    {blk_shadow, sh_area_light_bias, 0.125f, &OsAreaLight::shadowBias, 0.125f},
    {blk_shadow, sh_atmosphere_opacity_level, 0.55f, &OsAreaLight::shadowsAtmOpLevel, 0.55f},
    {blk_shadow, sh_atmosphere_color_level, 0.45f, &OsAreaLight::shadowsAtmColLevel, 0.45f},
    {blk_shadow, sh_focus_hotspot, 15.0f, &OsAreaLight::shadowFocusHotspot, 15.0f},
    {blk_shadow, sh_focus_falloff, 25.0f, &OsAreaLight::shadowFocusFalloff, 25.0f},
};

// Works in two passes. The first sets all parameters at once and compares the whole record; the
// second puts one parameter at a time back to its default, which catches a field that is fed by
// another parameter with the same value. Many switches share the value 1, so the first pass alone
// could not tell them apart.
TEST_F(LightRecordTest, EveryFieldFollowsItsParameter) {
    // Defaults are read before anything is written and kept in table order, so entry i belongs to
    // row i in the second pass.
    std::vector<int> intDefaults;
    std::vector<float> floatDefaults;
    for (const IntRow& row : kIntRows)
        intDefaults.push_back(Int(row.block, row.id));
    for (const FloatRow& row : kFloatRows)
        floatDefaults.push_back(Float(row.block, row.id));
    for (const IntRow& row : kIntRows)
        Set(row.block, row.id, row.value);
    for (const FloatRow& row : kFloatRows)
        Set(row.block, row.id, row.value);
    Set(blk_common_color, cc_color, Color(0.5f, 0.25f, 0.75f));
    Set(blk_indirect, in_tint, Color(0.2f, 0.4f, 0.6f));
    Set(blk_shadow, sh_tint_color, Color(0.3f, 0.1f, 0.9f));
    // The counts are set apart from the tables because the record is asked for them through its
    // methods, not through a member pointer.
    light->Block(blk_area)->SetValue(ar_adaptive_max_samples, 0, 77);
    light->Block(blk_global_photon)->SetValue(ph_count, 0, 1234);
    light->Block(blk_caustic_photon)->SetValue(ph_count, 0, 4321);
    auto* map = new TestTexmap;
    light->SetProjectorMap(map, 0);
    // The map size and range belong to the shadow type and not to a block of the light, so they
    // are given values here and expected back from the record.
    auto* type = new TestShadowType;
    type->mapSize = 1024;
    type->mapRange = 3.5f;
    light->ChangeShadowType(0, type, FALSE, 0);

    OsAreaLight* record = Fill(0);
    // Rows without a field only prepared the light and are passed over.
    for (const IntRow& row : kIntRows)
        if (row.field) {
            EXPECT_EQ(record->*row.field, row.expected) << row.block << "/" << row.id;
        }
    // Compares with a tolerance of a few units in the last place, as values such as 7 percent are
    // rounded in the conversion.
    for (const FloatRow& row : kFloatRows)
        EXPECT_FLOAT_EQ(record->*row.field, row.expected) << row.block << "/" << row.id;
    EXPECT_EQ(record->MaxSamples(), 77);
    EXPECT_EQ(record->NumGlobalPhotons(), 1234);
    EXPECT_EQ(record->NumCausticPhotons(), 4321);
    EXPECT_EQ(record->LightColor(), Color(0.5f, 0.25f, 0.75f));
    EXPECT_EQ(record->IndirectTintColor(), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(record->ShadowTintColor(), Color(0.3f, 0.1f, 0.9f));
    EXPECT_EQ(record->colorMap, map);
    EXPECT_EQ(map->updates, 1); // the map is brought up to the record's time
    EXPECT_EQ(record->GetShadowMapSize(0), 1024);
    EXPECT_EQ(record->GetShadowMapRange(0), 3.5f);
    // The record points at the light's own lists, so they are compared by address. With the lock
    // off, illumination and shadows have separate lists.
    EXPECT_EQ(record->GetIllumExcludeList(), &light->illumList);
    EXPECT_EQ(record->GetShadowExcludeList(), &light->shadowList);
    // Not photometric: the plain colour, no distribution and no table.
    EXPECT_EQ(record->distributionType, 0);
    EXPECT_EQ(record->lookupTable, nullptr);
    // What the light never writes keeps the engine's values.
    EXPECT_EQ(record->Flags(), 0u);
    EXPECT_EQ(record->GetSceneID(), 0);
    EXPECT_EQ(record->focusHotspotOn, 0);
    // Filling the record does not give it a shadow generator, even with a shadow type on the
    // light.
    EXPECT_EQ(record->GetShadowGen(0), nullptr);
    EXPECT_EQ(record->GetShadowIsCubicOmni(0), 0);

    // Each parameter alone back at its default moves its own field away: no two are crossed.
    for (size_t i = 0; i < std::size(kIntRows); ++i) {
        const IntRow& row = kIntRows[i];
        // The specify fields cannot take part: they expect 1 whatever their parameter holds, so a
        // default put back would not move them.
        if (!row.field || row.id == ph_specify_on) continue; // always 1
        // A new light's projection type is the omni light's; the rectangle takes another of its own.
        bool projection = row.block == blk_common_color && row.id == cc_projection_type;
        // Only this parameter changes; the others keep their table values, so a field that still
        // holds its expected value must be reading from somewhere else.
        Set(row.block, row.id, projection ? 0 : intDefaults[i]);
        EXPECT_NE(Fill()->*row.field, row.expected) << row.block << "/" << row.id;
        // Put back at once, so the next row again starts from the full set.
        Set(row.block, row.id, row.value);
    }
    for (size_t i = 0; i < std::size(kFloatRows); ++i) {
        const FloatRow& row = kFloatRows[i];
        // The size listed twice is reset in two separate rounds, once for each field it fills.
        Set(row.block, row.id, floatDefaults[i]);
        EXPECT_NE(Fill()->*row.field, row.expected) << row.block << "/" << row.id;
        Set(row.block, row.id, row.value);
    }
}

// A disc and a sphere have one size, so half of x serves all three axes and y and z are ignored:
// 40, 10, 8 gives 20, 20, 20. The rectangle and the spot halve each axis by itself: 40, 10, 5
// gives 20, 5, 2.5.
TEST_F(LightRecordTest, HalfSizesFollowTheShape) {
    struct Case {
        int type;
        float x, y, z;
        float hx, hy, hz;
    };
    const Case cases[] = {
        {light_disc_area, 40.0f, 10.0f, 8.0f, 20.0f, 20.0f, 20.0f},
        {light_sphere, 40.0f, 10.0f, 8.0f, 20.0f, 20.0f, 20.0f},
        {light_rect_area, 40.0f, 10.0f, 5.0f, 20.0f, 5.0f, 2.5f},
        {light_spot, 40.0f, 10.0f, 5.0f, 20.0f, 5.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetType(c.type);
        Set(blk_area, ar_x_scale, c.x);
        Set(blk_area, ar_y_scale, c.y);
        Set(blk_area, ar_z_scale, c.z);
        OsAreaLight* record = Fill();
        EXPECT_EQ(record->XScale(), c.hx);
        EXPECT_EQ(record->YScale(), c.hy);
        EXPECT_EQ(record->ZScale(), c.hz);
        // The copy must follow the halved size, not the parameter.
        EXPECT_EQ(record->xScaleCopy, c.hx);
    }
}

// 0.75 doubles to 1.5, while 1.5 would double to 3 and is held at 2. Each round fills from the
// parameter again, so doubling must not build up.
TEST_F(LightRecordTest, TheJitterIsDoubledOnceAndClamped) {
    const float cases[][2] = {{0.75f, 1.5f}, {1.5f, 2.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        Set(blk_area, ar_strat_jitter, c[0]);
        EXPECT_EQ(Fill()->SamplingJitterAmt(), c[1]) << c[0];
    }
}

// In automatic mode decay is on only when the light is photometric and its unit is not 0, and
// start and scale are then fixed at 0 and 1. The explicit modes ignore photometry and take start
// and scale from the block. A mode outside the three leaves all four fields as they were.
TEST_F(LightRecordTest, TheDecayFollowsItsMode) {
    struct Case {
        int mode;
        BOOL photometric;
        int unit;
        int on, type;
        float start, scale;
    };
    // The block holds decay type 1, start 12.5 and scale 3.25; the record starts from on 7,
    // type 7, start 7 and scale 7, so that an untouched field shows.
    const Case cases[] = {
        {decay_auto, FALSE, 0, 0, 1, 0.0f, 1.0f}, {decay_auto, FALSE, 2, 0, 1, 0.0f, 1.0f},
        {decay_auto, TRUE, 0, 0, 1, 0.0f, 1.0f},  {decay_auto, TRUE, 1, 1, 1, 0.0f, 1.0f},
        {decay_auto, TRUE, 3, 1, 1, 0.0f, 1.0f},  {decay_on, FALSE, 0, 1, 1, 12.5f, 3.25f},
        {decay_off, TRUE, 2, 0, 1, 12.5f, 3.25f}, {3, TRUE, 2, 7, 7, 7.0f, 7.0f},
    };
    // The type is set once for all rows, as each known mode takes it from the block, the automatic
    // one included.
    Set(blk_atten, at_decay_type, 1);
    Set(blk_atten, at_decay_start, 12.5f);
    Set(blk_atten, at_decay_scale, 3.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.photometric) + " " +
                     std::to_string(c.unit));
        Set(blk_atten, at_decay_mode, c.mode);
        light->SetPhotometricOn(c.photometric, 0);
        light->SetPowerUnit(c.unit, 0);
        // The record is made directly with the engine so that it can be marked before the light
        // writes to it.
        OsAreaLight* record = management->GetLumaServer()->CreateAreaLight();
        record->SetDecayON(7);
        record->SetDecayType(7);
        record->SetDecayStartRange(7.0f);
        record->SetDecayScale(7.0f);
        // Updates the given record in place, which is what allows the marks of 7 to survive where
        // nothing is written.
        light->UpdateOstrelAreaLight(0, record);
        EXPECT_EQ(record->DecayON(), c.on);
        EXPECT_EQ(record->DecayType(), c.type);
        EXPECT_EQ(record->DecayStartRange(), c.start);
        EXPECT_EQ(record->DecayScale(), c.scale);
    }
}

// The photon emission patterns of both maps by light type while their settings are not tweaked.
TEST_F(LightRecordTest, UntweakedPhotonPatternsFollowTheLightType) {
    // One row per light type and tweak switch, with the five fields expected of both the global
    // and the caustic map.
    struct Case {
        int type;
        // When set, the fields must be those held by the blocks, whatever the light type: the last
        // two rows expect 1, 2, 1, 1, 1.
        BOOL tweak;
        int pos, disc, uniform, dir, falloff;
    };
    // The blocks hold position 1, disc map 2, uniform 1, direction 1 and falloff 1.
    const Case cases[] = {
        {light_omni, FALSE, 1, 2, 1, 4, 1},        {light_spot, FALSE, 1, 2, 1, 4, 0},
        {light_directional, FALSE, 4, 1, 0, 1, 0}, {light_rect_area, FALSE, 2, 2, 0, 3, 0},
        {light_disc_area, FALSE, 2, 0, 1, 3, 0},   {light_sphere, FALSE, 1, 2, 1, 1, 1},
        {light_rect_area, TRUE, 1, 2, 1, 1, 1},    {light_omni, TRUE, 1, 2, 1, 1, 1},
    };
    // Both blocks get the same settings, so one row of expectations can serve both maps. A
    // rectangle that is not tweaked must still come out as 2, 2, 0, 3, 0, which differs from the
    // blocks in all but the disc map.
    for (OLightBlockID block : {blk_global_photon, blk_caustic_photon}) {
        Set(block, ph_pos_pattern, 1);
        Set(block, ph_pos_disc_map, 2);
        Set(block, ph_uniform, 1);
        Set(block, ph_dir_pattern, 1);
        Set(block, ph_falloff_method, 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.tweak ? " tweaked" : ""));
        SetType(c.type);
        // The two maps have separate tweak switches, and they are set together to keep the
        // expectations common.
        Set(blk_global_photon, ph_tweak_params, int(c.tweak));
        Set(blk_caustic_photon, ph_tweak_params, int(c.tweak));
        OsAreaLight* r = Fill();
        // The order of these entries must match that of the expected array below, since they are
        // compared by index.
        const int global[] = {r->globalPhotonsPosPat, r->globalPhotonsDiscMap, r->globalPhotonsUniform,
                              r->globalPhotonsDirPat, r->globalPhotonFallMethod};
        const int caustic[] = {r->causticPhotonsPosPat, r->causticPhotonsDiscMap, r->causticPhotonsUniform,
                               r->causticPhotonsDirPat, r->causticPhotonFallMethod};
        const int expected[] = {c.pos, c.disc, c.uniform, c.dir, c.falloff};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(global[i], expected[i]) << "global " << i;
            EXPECT_EQ(caustic[i], expected[i]) << "caustic " << i;
        }
    }
}

// The photometric colour is the light's colour times the spectrum's, channel by channel: 0.5 by
// 0.5, 1 by 0.75 and 0.25 by 1 give 0.25, 0.75 and 0.25. These products are exact in binary, so
// the colours can be compared for equality.
TEST_F(LightRecordTest, APhotometricLightIsTintedByItsSpectrumAndKeepsItsDistribution) {
    light->SetPhotometricOn(TRUE, 0);
    Set(blk_base, bp_type, light_rect_area);
    Set(blk_common_color, cc_color, Color(0.5f, 1.0f, 0.25f));
    Set(blk_common_color, cc_multiplier, 3.0f);
    Set(blk_ies_color, ies_spectrum_color, Color(0.5f, 0.75f, 1.0f));
    Set(blk_ies_color, ies_power_distri_type, 2);
    OsAreaLight* record = Fill();
    EXPECT_EQ(record->LightColor(), Color(0.25f, 0.75f, 0.25f));
    // A light that is not photometric reports 0 here; this one passes on the distribution from its
    // block.
    EXPECT_EQ(record->distributionType, 2);
    // Without a reader there is no table and nothing to scale the multiplier by.
    EXPECT_EQ(record->lookupTable, nullptr);
    EXPECT_EQ(record->Multiplier(), 3.0f);
}

// With the lock on, shadows use the illumination list itself, so both pointers are the same and a
// node excluded from light is excluded from shadows too.
TEST_F(LightRecordTest, TheExcludeLockSharesTheIlluminationList) {
    Set(blk_base, bp_exclude_lock_on, 1);
    OsAreaLight* record = Fill();
    EXPECT_EQ(record->GetIllumExcludeList(), &light->illumList);
    EXPECT_EQ(record->GetShadowExcludeList(), &light->illumList);
}

// No node gives a fixed text, one node its name, and several the first name with a remark added.
TEST_F(LightRecordTest, TheNameIsTheOwnerNodes) {
    // Longer than the 255 characters that the record's name keeps.
    const std::string longName(300, 'L');
    struct Case {
        std::vector<std::string> nodes;
        std::string name;
    };
    // The limit applies to the finished text: with a long first name the remark about instances is
    // cut away entirely, so both long cases expect the same 255 characters.
    const Case cases[] = {
        {{}, "<No Node Found>"},
        {{"Key Light"}, "Key Light"},
        {{"Fill A", "Fill B"}, "Fill A (or any of the instances)"},
        {{longName}, longName.substr(0, 255)},
        {{longName, "Other"}, longName.substr(0, 255)},
    };
    // Keeps the light while the cases take their nodes away again.
    TestRefHolder keeper;
    keeper.ReplaceReference(0, light);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        // A scene for each case, so nodes of the case before cannot supply a name.
        TestNodeScene nodes;
        for (const std::string& n : c.nodes)
            nodes.Add(n.c_str())->SetObjectRef(light);
        EXPECT_EQ(std::string(Fill()->GetName()), c.name);
        // Runs backwards because clearing a node's object removes it from the list being walked,
        // which would shift the entries after it. The cast passes over the holder, which depends
        // on the light but is not a node.
        for (int i = light->NumDependents() - 1; i >= 0; --i)
            if (auto* node = dynamic_cast<INode*>(light->GetDependent(i))) node->SetObjectRef(nullptr);
    }
    // The final false asks that the light not be deleted as the holder lets go, as the fixture
    // still has it.
    keeper.ReplaceReference(0, nullptr, false);
}

// Neither the photon nor the shadow focus switch is set here, yet both overrides must read 1,
// because a directional light without a focus of its own forces them.
TEST_F(LightRecordTest, ForcedFocusOverridesLikeTheSwitches) {
    // A directional light with photon maps and shadows through a type, and no focus of its own.
    Set(blk_base, bp_type, light_directional);
    Set(blk_base, bp_cast_shadows_on, 1);
    Set(blk_global_photon, ph_on, 1);
    // The shadow part of this case needs a shadow type on the light besides the cast switch.
    light->ChangeShadowType(0, new TestShadowType, FALSE, 0);
    OsAreaLight* forced = Fill();
    EXPECT_EQ(forced->photonFocusOverride, 1);
    EXPECT_EQ(forced->ShadowFocusOverride(), 1);
    // The emissive focus serves both.
    light->SetFocusOn(TRUE, 0);
    // Turning on the light's own focus is the only change between the two records, so it alone
    // accounts for both overrides going back to 0.
    OsAreaLight* focused = Fill();
    EXPECT_EQ(focused->photonFocusOverride, 0);
    EXPECT_EQ(focused->ShadowFocusOverride(), 0);
}

} // namespace
