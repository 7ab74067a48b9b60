// The light's typed parameter members: each reads and writes its own parameter.
#include <functional>
#include "host/testing/animate.h"
#include "host/control.h"
#include "host/mtl.h"
#include "host/testing/texmap.h"
#include "light_fixture.h"

namespace {

// Checks the light's accessors against the raw parameter blocks underneath them. Two tables drive
// the scalar checks in opposite directions: the getter test writes a block directly and reads
// through the light, while the setter test writes through the light and reads the block, so
// neither relies on the other's accessors. The remaining tests cover how a getter narrows its
// validity interval, then colours, maps, per-type defaults and curves, and last the accessors that
// take a group or photon index, including indices out of range.
class LightParamsTest : public LightTest {};

// A getter, the parameter it reads, and a value that differs from every default of the block.
struct Getter {
    // The getter's own spelling, made by the macro and shown in the trace when its row fails.
    const char* name;
    OLightBlockID block;
    ParamID id;
    // Results are converted to float so that switches, lists and real numbers fit one table. The
    // values used, 0, 1 and 3.25, are exact in a float, so the conversion loses nothing.
    std::function<float(OLight*, Interval&)> get;
};

// Builds one row from the method's name: the text for the trace and a lambda without captures that
// calls the method at time 0. The interval goes through by reference, as the getter narrows the
// caller's own.
#define GETTER(fn, block, id)                                                                                \
    {                                                                                                        \
#fn, block, id, [](OLight * l, Interval & v) { return float(l->fn(0, v)); }                          \
    }

// Writes a value straight into the block and expects the getter to return it. Values are not
// restored between rows, so later getters run with the earlier rows' values still in place. A new
// getter needs only a row here, with the block and parameter it must read.
TEST_F(LightParamsTest, EveryGetterReadsItsOwnParameter) {
    // clang-format off
    const Getter getters[] = {
        GETTER(GetEnabledOn, blk_base, bp_enabled_on),
        GETTER(GetCastShadowsOn, blk_base, bp_cast_shadows_on),
        GETTER(GetIndirectIllumOn, blk_base, bp_indirect_illum_on),
        GETTER(GetRenderableOn, blk_base, bp_renderable_on),
        GETTER(GetLightType, blk_base, bp_type),
        GETTER(GetPhotometricOn, blk_base, bp_photometric_on),
        GETTER(GetTargetOn, blk_base, bp_target_on),
        GETTER(GetExcludeLockOn, blk_base, bp_exclude_lock_on),
        GETTER(GetMultiplier, blk_common_color, cc_multiplier),
        GETTER(GetProjectorOn, blk_common_color, cc_projector_on),
        GETTER(GetProjectionType, blk_common_color, cc_projection_type),
        GETTER(GetProjectorAreaOn, blk_common_color, cc_projector_area_on),
        GETTER(GetProjectorAreaAmt, blk_common_color, cc_projector_area_amt),
        GETTER(GetSpectraType, blk_ies_color, ies_spectra_type),
        GETTER(GetSpectraTemperature, blk_ies_color, ies_spectra_temperature),
        GETTER(GetPowerUnit, blk_ies_color, ies_power_unit),
        GETTER(GetPowerVisOn, blk_ies_color, ies_power_vis_on),
        GETTER(GetPowerVisDistance, blk_ies_color, ies_power_vis_distance),
        GETTER(GetPowerDistriType, blk_ies_color, ies_power_distri_type),
        GETTER(GetXScale, blk_area, ar_x_scale),
        GETTER(GetYScale, blk_area, ar_y_scale),
        GETTER(GetZScale, blk_area, ar_z_scale),
        GETTER(GetScaleLockOn, blk_area, ar_scale_lock_on),
        GETTER(GetAttenOn, blk_atten, at_atten_on),
        GETTER(GetAttenType, blk_atten, at_atten_type),
        GETTER(GetAttenNearOn, blk_atten, at_near_on),
        GETTER(GetAttenNearShowOn, blk_atten, at_near_show_on),
        GETTER(GetAttenNearStart, blk_atten, at_near_start),
        GETTER(GetAttenNearEnd, blk_atten, at_near_end),
        GETTER(GetAttenFarOn, blk_atten, at_far_on),
        GETTER(GetAttenFarShowOn, blk_atten, at_far_show_on),
        GETTER(GetAttenFarStart, blk_atten, at_far_start),
        GETTER(GetAttenFarEnd, blk_atten, at_far_end),
        GETTER(GetDecayMode, blk_atten, at_decay_mode),
        GETTER(GetDecayShowOn, blk_atten, at_decay_show_on),
        GETTER(GetDecayType, blk_atten, at_decay_type),
        GETTER(GetDecayStart, blk_atten, at_decay_start),
        GETTER(GetDecayScale, blk_atten, at_decay_scale),
        GETTER(GetFocusOn, blk_focus, fo_focus_on),
        GETTER(GetFocusType, blk_focus, fo_focus_type),
        GETTER(GetFocusShowOn, blk_focus, fo_focus_show_on),
        GETTER(GetFocusHotspot, blk_focus, fo_focus_hotspot),
        GETTER(GetFocusFalloff, blk_focus, fo_focus_falloff),
        GETTER(GetAmbientOnlyOn, blk_surfaces, sf_ambient_only_on),
        GETTER(GetAffectDiffuseOn, blk_surfaces, sf_affect_diffuse_on),
        GETTER(GetAffectSpecularOn, blk_surfaces, sf_affect_specular_on),
        GETTER(GetDiffuseContrastOn, blk_surfaces, sf_diffuse_contrast_on),
        GETTER(GetDiffuseSoftnessOn, blk_surfaces, sf_diffuse_softness_on),
        GETTER(GetDiffuseCurveOn, blk_surfaces, sf_diffuse_curve_on),
        GETTER(GetDiffuseContrastLevel, blk_surfaces, sf_diffuse_contrast_level),
        GETTER(GetDiffuseSoftnessLevel, blk_surfaces, sf_diffuse_softness_level),
        GETTER(GetActivePhotonType, blk_common_photon, cp_active_photon_type),
        GETTER(GetPhotonFocusOn, blk_common_photon, cp_photon_focus_on),
        GETTER(GetPhotonFocusType, blk_common_photon, cp_photon_focus_type),
        GETTER(GetPhotonFocusShowOn, blk_common_photon, cp_photon_focus_show_on),
        GETTER(GetPhotonFocusHotspot, blk_common_photon, cp_photon_focus_hotspot),
        GETTER(GetPhotonFocusFalloff, blk_common_photon, cp_photon_focus_falloff),
        GETTER(GetShadowObjectOn, blk_shadow, sh_object_on),
        GETTER(GetShadowAtmosphereOn, blk_shadow, sh_atmosphere_on),
        GETTER(GetShadowFocusType, blk_shadow, sh_focus_type),
        GETTER(GetShadowFocusOn, blk_shadow, sh_focus_on),
        GETTER(GetShadowFocusShowOn, blk_shadow, sh_focus_show_on),
        GETTER(GetShadowFocusHotspot, blk_shadow, sh_focus_hotspot),
        GETTER(GetShadowFocusFalloff, blk_shadow, sh_focus_falloff),
        GETTER(GetDisplayViewportOpacity, blk_display, dp_viewport_opacity),
        GETTER(GetDisplayVPIllumAmt, blk_display, dp_vp_illum_amt),
        GETTER(GetDisplayVPIllumOn, blk_display, dp_vp_illum_on),
    };
    // clang-format on
    for (const Getter& g : getters) {
        // The rows share one expectation line, so only this trace tells which getter failed.
        SCOPED_TRACE(g.name);
        IParamBlock2* pb = light->Block(g.block);
        // Switches and small lists take 1 or 0, whichever they do not hold; numbers a value of their own.
        bool isInt = ParamType2(pb->GetParameterType(g.id) & ~TYPE_TAB) != TYPE_FLOAT &&
                     ParamType2(pb->GetParameterType(g.id) & ~TYPE_TAB) != TYPE_WORLD;
        // The negation gives 0 for any non-zero value and 1 for zero: a list standing at 3 is set
        // to 0, a switch that is off is set to 1. The written value therefore always differs from
        // the one held before.
        float value = isInt ? float(!pb->GetInt(g.id)) : 3.25f;
        // The type of the last argument picks the SetValue overload, so a whole-number parameter
        // must be handed an int and the others a float.
        if (isInt)
            pb->SetValue(g.id, 0, int(value));
        else
            pb->SetValue(g.id, 0, value);
        // Getters narrow the interval they are given, so each row starts again from the widest
        // one. Its final extent is not looked at here; the next test does that for one getter.
        Interval valid = FOREVER;
        // Exact equality is meant: 3.25 has an exact binary form and nothing should scale it on
        // the way.
        EXPECT_EQ(g.get(light, valid), value);
    }
}
#undef GETTER

// A key at time 100 makes the hotspot vary between 0 and 100 and stay constant outside that range.
// The two reads sit on the two ends, where the value is still valid to one side only.
TEST_F(LightParamsTest, GettersNarrowTheIntervalAndReadAtTheTimeAsked) {
    // With animation on, the set at time 100 makes a key there; with it off, the value would
    // change for all times and no interval would narrow.
    AnimateOn();
    light->SetFocusHotspot(40.0f, 100);
    AnimateOff();
    // A bounded start shows that the getter intersects with the caller's interval and does not
    // overwrite it: the lower end -50 must survive from here, while the upper end 0 comes from the
    // animation.
    Interval valid(-50, 50);
    // 20 is the hotspot before the key was set, held at time 0.
    EXPECT_EQ(light->GetFocusHotspot(0, valid), 20.0f);
    EXPECT_EQ(valid, Interval(-50, 0));
    // Must be widened again: the interval left from the first read ends at 0 and shares no time
    // with the one that starts at 100.
    valid = FOREVER;
    EXPECT_EQ(light->GetFocusHotspot(100, valid), 40.0f);
    EXPECT_EQ(valid, Interval(100, TIME_PosInfinity));
}

// A setter, the parameter it writes and the value it is given.
struct Setter {
    // The setter's own spelling, for the trace.
    const char* name;
    OLightBlockID block;
    ParamID id;
    // Takes a float for all rows; the macro's lambda converts it to the type that the setter
    // expects.
    std::function<void(OLight*, float)> set;
};

// Like the getter macro, with a Type argument for the conversion. Setters take the value first and
// the time second, whereas getters start with the time, so the two lambdas are not alike in their
// argument order.
#define SETTER(fn, block, id, Type)                                                                          \
    {                                                                                                        \
#fn, block, id, [](OLight * l, float v) { l->fn(Type(v), 0); }                                       \
    }

// The mirror of the getter test: the light's setter writes at time 0 and the raw block is read
// back. Only setters that take a single value and a time fit the table; colours, maps, per-type
// defaults and curves have their own test below.
TEST_F(LightParamsTest, EverySetterWritesItsOwnParameter) {
    // clang-format off
    const Setter setters[] = {
        SETTER(SetEnabledOn, blk_base, bp_enabled_on, int),
        SETTER(SetIndirectIllumOn, blk_base, bp_indirect_illum_on, int),
        SETTER(SetCastShadowsOn, blk_base, bp_cast_shadows_on, int),
        SETTER(SetLightType, blk_base, bp_type, int),
        SETTER(SetPhotometricOn, blk_base, bp_photometric_on, int),
        SETTER(SetTargetOn, blk_base, bp_target_on, int),
        SETTER(SetTargetDistance, blk_base, bp_target_distance, float),
        SETTER(SetMultiplier, blk_common_color, cc_multiplier, float),
        SETTER(SetProjectorOn, blk_common_color, cc_projector_on, int),
        SETTER(SetProjectionType, blk_common_color, cc_projection_type, int),
        SETTER(SetProjectorAreaOn, blk_common_color, cc_projector_area_on, int),
        SETTER(SetProjectorAreaAmt, blk_common_color, cc_projector_area_amt, float),
        SETTER(SetSpectraType, blk_ies_color, ies_spectra_type, int),
        SETTER(SetPowerUnit, blk_ies_color, ies_power_unit, int),
        SETTER(SetPowerDistriType, blk_ies_color, ies_power_distri_type, int),
        SETTER(SetXScale, blk_area, ar_x_scale, float),
        SETTER(SetYScale, blk_area, ar_y_scale, float),
        SETTER(SetZScale, blk_area, ar_z_scale, float),
        SETTER(SetAttenNearOn, blk_atten, at_near_on, int),
        SETTER(SetAttenNearShowOn, blk_atten, at_near_show_on, int),
        SETTER(SetAttenNearStart, blk_atten, at_near_start, float),
        SETTER(SetAttenNearEnd, blk_atten, at_near_end, float),
        SETTER(SetAttenFarOn, blk_atten, at_far_on, int),
        SETTER(SetAttenFarShowOn, blk_atten, at_far_show_on, int),
        SETTER(SetAttenFarStart, blk_atten, at_far_start, float),
        SETTER(SetAttenFarEnd, blk_atten, at_far_end, float),
        SETTER(SetDecayMode, blk_atten, at_decay_mode, int),
        SETTER(SetFocusOn, blk_focus, fo_focus_on, int),
        SETTER(SetFocusHotspot, blk_focus, fo_focus_hotspot, float),
        SETTER(SetFocusFalloff, blk_focus, fo_focus_falloff, float),
        SETTER(SetDiffuseContrastLevel, blk_surfaces, sf_diffuse_contrast_level, float),
        SETTER(SetPhotonFocusOn, blk_common_photon, cp_photon_focus_on, int),
        SETTER(SetPhotonFocusHotspot, blk_common_photon, cp_photon_focus_hotspot, float),
        SETTER(SetPhotonFocusFalloff, blk_common_photon, cp_photon_focus_falloff, float),
        SETTER(SetShadowFocusHotspot, blk_shadow, sh_focus_hotspot, float),
        SETTER(SetShadowFocusFalloff, blk_shadow, sh_focus_falloff, float),
    };
    // clang-format on
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        IParamBlock2* pb = light->Block(s.block);
        // Clearing TYPE_TAB leaves the element type, so a table parameter would be judged by what
        // its entries hold.
        bool isInt = ParamType2(pb->GetParameterType(s.id) & ~TYPE_TAB) != TYPE_FLOAT;
        // As with the getters, the new value differs from the one held: a whole number flips
        // between zero and non-zero, and a float becomes 7.5, which is exact in binary.
        float value = isInt ? float(!pb->GetInt(s.id)) : 7.5f;
        s.set(light, value);
        // Reads with the accessor of the parameter's own type, then compares as float, so one line
        // serves both kinds.
        EXPECT_EQ(isInt ? float(pb->GetInt(s.id)) : pb->GetFloat(s.id), value);
    }
}
#undef SETTER

// Covers the members whose values do not fit the float tables. Each part sets something on the
// light and checks it by value, or by pointer where an object is handed over.
TEST_F(LightParamsTest, ColoursMapsTablesAndCurves) {
    Interval valid = FOREVER;
    light->SetLightColor(Color(0.1f, 0.2f, 0.3f), 0);
    // Neither 0.1 nor 0.2 is exact in binary, but both sides are built from the same constants, so
    // a colour that comes back unchanged compares equal.
    EXPECT_EQ(light->GetLightColor(0, valid), Color(0.1f, 0.2f, 0.3f));
    auto* map = new TestTexmap;
    light->SetProjectorMap(map, 0);
    // Compares pointers: the light must hand back the very map it was given.
    EXPECT_EQ(light->GetProjectorMap(), map);
    // The aspect is written straight into the block, so this checks the getter alone.
    light->Block(blk_area)->SetValue(ar_scale_aspect, 0, Point3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(light->GetScaleAspect(0, valid), Point3(1.0f, 2.0f, 3.0f));
    // Setting the spot's default to 5 must leave the omni reading 5 as well, while the directional
    // light still reads its own 4. The type argument alone decides which entry is read, whatever
    // type the light has.
    light->SetProjectorTypeDefault(light_spot, 5, 0);
    EXPECT_EQ(light->GetProjectorTypeDefault(light_spot, 0, valid), 5);
    EXPECT_EQ(light->GetProjectorTypeDefault(light_omni, 0, valid), 5);
    EXPECT_EQ(light->GetProjectorTypeDefault(light_directional, 0, valid), 4);
    // The same for distributions: the rectangle takes 2 and the disc keeps 0.
    light->SetDistributionDefault(light_rect_area, 2, 0);
    EXPECT_EQ(light->GetDistributionDefault(light_rect_area, 0, valid), 2);
    EXPECT_EQ(light->GetDistributionDefault(light_disc_area, 0, valid), 0);
    // Pairs a reference index with the accessors for that curve, so the setter is checked against
    // the light's reference slot and not only against its own getter.
    struct Curve {
        int ref;
        std::function<ICurveCtl*(OLight*)> get;
        std::function<void(OLight*, ICurveCtl*)> set;
    };
    const Curve curves[] = {
        {ref_focus_curve, [](OLight* l) { return l->GetFocusCurveCtl(); },
         [](OLight* l, ICurveCtl* c) { l->SetFocusCurveCtl(c); }},
        {ref_atten_curve, [](OLight* l) { return l->GetAttenCurveCtl(); },
         [](OLight* l, ICurveCtl* c) { l->SetAttenCurveCtl(c); }},
        {ref_diffuse_curve, [](OLight* l) { return l->GetDiffuseCurveCtl(); },
         [](OLight* l, ICurveCtl* c) { l->SetDiffuseCurveCtl(c); }},
        {ref_photon_focus_curve, [](OLight* l) { return l->GetPhotonFocusCurveCtl(); },
         [](OLight* l, ICurveCtl* c) { l->SetPhotonFocusCurveCtl(c); }},
        {ref_shadow_focus_curve, [](OLight* l) { return l->GetShadowFocusCurveCtl(); },
         [](OLight* l, ICurveCtl* c) { l->SetShadowFocusCurveCtl(c); }},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.ref);
        // A new curve for each row makes the pointers distinct, so an accessor that reached
        // another row's slot would return a different curve.
        ICurveCtl* curve = NewCurveControl();
        c.set(light, curve);
        EXPECT_EQ(light->GetReference(c.ref), curve);
        EXPECT_EQ(c.get(light), curve);
    }
}

// The display accessors take a group index. Each group is first read as a new light has it, then
// its colour source and selectable switch are changed through the parameter table and read again.
TEST_F(LightParamsTest, DisplayItemsByGroup) {
    Interval valid = FOREVER;
    // The colours of a new light in group order. With six entries listed, a group count below six
    // would not compile.
    const Color colors[kNumDisplayGroups] = {Color(1.0f, 1.0f, 0.0f), Color(0.0f, 0.0f, 1.0f),
                                             Color(0.5f, 0.5f, 0.0f), Color(1.0f, 0.5f, 0.0f),
                                             Color(1.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 0.0f)};
    for (int g = 0; g < kNumDisplayGroups; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(light->GetDisplayItemColor(g, 0, valid), colors[g]);
        EXPECT_TRUE(light->GetDisplaySolidOn(g, 0, valid));
        EXPECT_FALSE(light->GetDisplaySelectableOn(g, 0, valid));
        // The table maps a group to its parameter ids, which is what lets one loop serve all
        // groups.
        Set(blk_display, kDisplayItemParams[g].colorSource, 2);
        Set(blk_display, kDisplayItemParams[g].selectable, 1);
        EXPECT_EQ(light->GetDisplayColorSource(g, 0, valid), 2);
        EXPECT_TRUE(light->GetDisplaySelectableOn(g, 0, valid));
    }
    // An index outside the groups gives 0 or FALSE. By now each group holds source 2 and is solid,
    // so these answers cannot come from a neighbouring group's parameters.
    EXPECT_EQ(light->GetDisplayColorSource(6, 0, valid), 0);
    EXPECT_FALSE(light->GetDisplaySolidOn(-1, 0, valid));
    // The photon switches of the two photon blocks, and no third.
    EXPECT_FALSE(light->GetPhotonOn(0, 0, valid));
    // A new light has the first photon switch off and the second on, so the two indices are seen
    // to read different switches.
    EXPECT_TRUE(light->GetPhotonOn(1, 0, valid));
    EXPECT_FALSE(light->GetPhotonOn(2, 0, valid));
}

} // namespace
