// The light's typed parameter members: getters read at t through the block (narrowing valid),
// setters write at t; and the two default tables.
#include <cmath>
#include "host/interface.h"
#include "host/macrorec.h"
#include "block_read.h"
#include "host/mtl.h"
#include "olight.h"

namespace {

// Every getter below comes through here. T is spelled out by the caller because it picks the type
// the block is read as, and BOOL parameters are read as int. Since valid is passed on by
// reference, a caller can chain several getters on one interval and end with the span over which
// all the values hold. Only table parameters pass a tabIndex.
template <class T> T Read(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid, int tabIndex = 0) {
    return ReadBlockValue<T>(pb, id, t, valid, tabIndex);
}

// A light without the block drops the write silently, so a setter gives its caller no sign of
// whether the value was stored. Nothing is clamped or compared here; range and order of values are
// the caller's concern.
template <class T> void Write(IParamBlock2* pb, ParamID id, TimeValue t, T v, int tabIndex = 0) {
    if (pb) pb->SetValue(id, t, v, tabIndex);
}

// The relative change below which a new target distance counts as the same.
constexpr float kTargetDistanceTolerance = 0.0001f;

} // namespace

// Base_Params
BOOL OLight::GetEnabledOn(TimeValue t, Interval& valid) {
    // The stored int is returned as it is, so test it for zero or nonzero rather than against
    // TRUE. CreateOstrelAreaLight also relies on the narrowing of valid here to tell a light that
    // is off for good from one whose switch is animated.
    return Read<int>(Block(blk_base), bp_enabled_on, t, valid);
}
BOOL OLight::GetCastShadowsOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_base), bp_cast_shadows_on, t, valid);
}
BOOL OLight::GetIndirectIllumOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_base), bp_indirect_illum_on, t, valid);
}
BOOL OLight::GetRenderableOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_base), bp_renderable_on, t, valid);
}
int OLight::GetLightType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_base), bp_type, t, valid);
}
// For callers that need the type at one moment only, such as GetRenderMesh. The interval is thrown
// away, so use the overload above when the result is to be cached or when it limits how long
// something else holds.
int OLight::GetLightType(TimeValue t) {
    Interval valid = FOREVER;
    return GetLightType(t, valid);
}
// Decides more than a unit: with it on, UpdateOstrelAreaLight scales the multiplier by the candela
// value, tints the colour by the spectrum and hands over the distribution and the lookup table.
BOOL OLight::GetPhotometricOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_base), bp_photometric_on, t, valid);
}
BOOL OLight::GetTargetOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_base), bp_target_on, t, valid);
}
BOOL OLight::GetExcludeLockOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_base), bp_exclude_lock_on, t, valid);
}
void OLight::SetEnabledOn(BOOL on, TimeValue t) { Write<int>(Block(blk_base), bp_enabled_on, t, on); }
void OLight::SetIndirectIllumOn(BOOL on, TimeValue t) {
    Write<int>(Block(blk_base), bp_indirect_illum_on, t, on);
}
void OLight::SetCastShadowsOn(BOOL on, TimeValue t) {
    Write<int>(Block(blk_base), bp_cast_shadows_on, t, on);
}
void OLight::SetLightType(int type, TimeValue t) { Write<int>(Block(blk_base), bp_type, t, type); }
void OLight::SetPhotometricOn(BOOL on, TimeValue t) { Write<int>(Block(blk_base), bp_photometric_on, t, on); }
void OLight::SetTargetOn(BOOL on, TimeValue t) { Write<int>(Block(blk_base), bp_target_on, t, on); }

// Writes only when the distance really moves, so that repeated calls with nearly the same value do
// not touch the block. With 100 stored, 100.005 differs by 0.00005 of the distance and is dropped,
// while 100.02 differs by 0.0002 and is written.
void OLight::SetTargetDistance(float distance, TimeValue t) {
    IParamBlock2* pb = Block(blk_base);
    // The block is used directly further down, not through Write, so it has to be tested here.
    if (!pb) return;
    Interval valid = FOREVER;
    float current = Read<float>(pb, bp_target_distance, t, valid);
    // A stored zero cannot be the divisor of the relative test, so from zero any nonzero distance
    // counts as a change and zero to zero does not.
    bool changed =
        current == 0.0f ? distance != 0.0f : std::fabs(distance / current - 1.0f) >= kTargetDistanceTolerance;
    if (!changed) return;
    MacroRecorder* recorder = GetCOREInterface()->GetMacroRecorder();
    // The recorder is off just for this one write, which keeps it out of the recorded macro. Both
    // early returns lie above this line; a return added between Disable and Enable would leave the
    // recorder off.
    recorder->Disable();
    pb->SetValue(bp_target_distance, t, distance);
    recorder->Enable();
}

// Common_Color_Params
Color OLight::GetLightColor(TimeValue t, Interval& valid) {
    return Read<Color>(Block(blk_common_color), cc_color, t, valid);
}
float OLight::GetMultiplier(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_common_color), cc_multiplier, t, valid);
}
int OLight::GetProjectorOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_color), cc_projector_on, t, valid);
}
// Reads the map at time 0 and ignores whether the projector is switched on, so callers ask
// GetProjectorOn as well, as GetRenderMesh does. The render record does not use this getter: it
// reads the parameter at its own time and narrows its interval.
Texmap* OLight::GetProjectorMap() {
    Interval valid = FOREVER;
    return Read<Texmap*>(Block(blk_common_color), cc_projector_map, 0, valid);
}
int OLight::GetProjectionType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_color), cc_projection_type, t, valid);
}
BOOL OLight::GetProjectorAreaOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_color), cc_projector_area_on, t, valid);
}
float OLight::GetProjectorAreaAmt(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_common_color), cc_projector_area_amt, t, valid);
}
// The light type is itself the index into the table, so it must lie in 0 to kNumDefaultTableTypes
// - 1, the entries that InitProjectorTypeDefaults creates.
int OLight::GetProjectorTypeDefault(int lightType, TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_color), cc_projector_type_defaults, t, valid, lightType);
}
// The explicit reference type passes the colour through Write without a copy; left to deduction, T
// would be a plain Color.
void OLight::SetLightColor(const Color& c, TimeValue t) {
    Write<const Color&>(Block(blk_common_color), cc_color, t, c);
}
void OLight::SetMultiplier(float m, TimeValue t) {
    Write<float>(Block(blk_common_color), cc_multiplier, t, m);
}
void OLight::SetProjectorOn(BOOL on, TimeValue t) {
    Write<int>(Block(blk_common_color), cc_projector_on, t, on);
}
void OLight::SetProjectorMap(Texmap* map, TimeValue t) {
    Write<Texmap*>(Block(blk_common_color), cc_projector_map, t, map);
}
void OLight::SetProjectionType(int type, TimeValue t) {
    Write<int>(Block(blk_common_color), cc_projection_type, t, type);
}
void OLight::SetProjectorAreaOn(BOOL on, TimeValue t) {
    Write<int>(Block(blk_common_color), cc_projector_area_on, t, on);
}
void OLight::SetProjectorAreaAmt(float amount, TimeValue t) {
    Write<float>(Block(blk_common_color), cc_projector_area_amt, t, amount);
}
// Mind the order of the two ints: lightType selects the table entry and type is the value stored
// there. Write takes them the other way round, value first and index last.
void OLight::SetProjectorTypeDefault(int lightType, int type, TimeValue t) {
    Write<int>(Block(blk_common_color), cc_projector_type_defaults, t, type, lightType);
}

// IES_Color_Params
int OLight::GetSpectraType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_ies_color), ies_spectra_type, t, valid);
}
float OLight::GetSpectraTemperature(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_ies_color), ies_spectra_temperature, t, valid);
}
// Zero has a meaning of its own for the render record: in automatic decay mode a photometric light
// gets decay only when the unit is not 0.
int OLight::GetPowerUnit(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_ies_color), ies_power_unit, t, valid);
}
BOOL OLight::GetPowerVisOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_ies_color), ies_power_vis_on, t, valid);
}
float OLight::GetPowerVisDistance(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_ies_color), ies_power_vis_distance, t, valid);
}
// The value 3 makes the light follow its photometric file: GetCandela and GetLumens then answer
// from the loaded reader, and with other values they return their fixed fallbacks.
int OLight::GetPowerDistriType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_ies_color), ies_power_distri_type, t, valid);
}
// Indexed by light type like the projection table, over the entries made by
// InitDistributionDefaults.
int OLight::GetDistributionDefault(int lightType, TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_ies_color), ies_distribution_defaults, t, valid, lightType);
}
void OLight::SetSpectraType(int type, TimeValue t) {
    Write<int>(Block(blk_ies_color), ies_spectra_type, t, type);
}
void OLight::SetPowerUnit(int unit, TimeValue t) {
    Write<int>(Block(blk_ies_color), ies_power_unit, t, unit);
}
void OLight::SetPowerDistriType(int type, TimeValue t) {
    Write<int>(Block(blk_ies_color), ies_power_distri_type, t, type);
}
// As with the projection table, lightType is the index and type the value. The active distribution
// is a separate parameter, written by SetPowerDistriType, and does not change here.
void OLight::SetDistributionDefault(int lightType, int type, TimeValue t) {
    Write<int>(Block(blk_ies_color), ies_distribution_defaults, t, type, lightType);
}

// Area_Light_Params
float OLight::GetXScale(TimeValue t, Interval& valid) {
    // This is the full extent. GetRenderMesh and UpdateOstrelAreaLight both halve it, so a stored
    // 20 gives a disc of radius 10 and a half width of 10 in the record.
    return Read<float>(Block(blk_area), ar_x_scale, t, valid);
}
// Discs and spheres do not use this value when rendered; the mesh and the record take their size
// from the X scale alone. It can therefore hold any leftover number for those types.
float OLight::GetYScale(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_area), ar_y_scale, t, valid);
}
// Like Y, replaced by the X scale in the render record for discs and spheres.
float OLight::GetZScale(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_area), ar_z_scale, t, valid);
}
BOOL OLight::GetScaleLockOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_area), ar_scale_lock_on, t, valid);
}
Point3 OLight::GetScaleAspect(TimeValue t, Interval& valid) {
    return Read<Point3>(Block(blk_area), ar_scale_aspect, t, valid);
}
// The three scale setters each write one axis and do not look at the scale lock or the aspect. A
// caller that wants a locked change has to write the other axes itself.
void OLight::SetXScale(float s, TimeValue t) { Write<float>(Block(blk_area), ar_x_scale, t, s); }
void OLight::SetYScale(float s, TimeValue t) { Write<float>(Block(blk_area), ar_y_scale, t, s); }
void OLight::SetZScale(float s, TimeValue t) { Write<float>(Block(blk_area), ar_z_scale, t, s); }

// Attenuation_Params
BOOL OLight::GetAttenOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_atten_on, t, valid);
}
// The value 2 selects the attenuation curve, which the render record samples only while GetAttenOn
// is also true.
int OLight::GetAttenType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_atten_type, t, valid);
}
BOOL OLight::GetAttenNearOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_near_on, t, valid);
}
BOOL OLight::GetAttenNearShowOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_near_show_on, t, valid);
}
float OLight::GetAttenNearStart(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_atten), at_near_start, t, valid);
}
float OLight::GetAttenNearEnd(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_atten), at_near_end, t, valid);
}
BOOL OLight::GetAttenFarOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_far_on, t, valid);
}
BOOL OLight::GetAttenFarShowOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_far_show_on, t, valid);
}
float OLight::GetAttenFarStart(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_atten), at_far_start, t, valid);
}
float OLight::GetAttenFarEnd(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_atten), at_far_end, t, valid);
}
// In decay_auto mode the stored decay type, start and scale are ignored and the record gets fixed
// values; in decay_on and decay_off they are copied.
int OLight::GetDecayMode(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_decay_mode, t, valid);
}
BOOL OLight::GetDecayShowOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_decay_show_on, t, valid);
}
int OLight::GetDecayType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_atten), at_decay_type, t, valid);
}
// Has an effect on the record only outside automatic mode, where the start is set to 0 instead.
float OLight::GetDecayStart(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_atten), at_decay_start, t, valid);
}
float OLight::GetDecayScale(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_atten), at_decay_scale, t, valid);
}
void OLight::SetAttenNearOn(BOOL on, TimeValue t) { Write<int>(Block(blk_atten), at_near_on, t, on); }
void OLight::SetAttenNearShowOn(BOOL on, TimeValue t) {
    Write<int>(Block(blk_atten), at_near_show_on, t, on);
}
// The near and far distances are stored independently. No setter compares a start with its end, so
// a caller that moves one past the other has to adjust the second itself.
void OLight::SetAttenNearStart(float d, TimeValue t) { Write<float>(Block(blk_atten), at_near_start, t, d); }
void OLight::SetAttenNearEnd(float d, TimeValue t) { Write<float>(Block(blk_atten), at_near_end, t, d); }
void OLight::SetAttenFarOn(BOOL on, TimeValue t) { Write<int>(Block(blk_atten), at_far_on, t, on); }
void OLight::SetAttenFarShowOn(BOOL on, TimeValue t) { Write<int>(Block(blk_atten), at_far_show_on, t, on); }
void OLight::SetAttenFarStart(float d, TimeValue t) { Write<float>(Block(blk_atten), at_far_start, t, d); }
void OLight::SetAttenFarEnd(float d, TimeValue t) { Write<float>(Block(blk_atten), at_far_end, t, d); }
// Changes the mode only. The stored type, start and scale survive a switch to automatic and apply
// again when the mode goes back to on or off.
void OLight::SetDecayMode(int mode, TimeValue t) { Write<int>(Block(blk_atten), at_decay_mode, t, mode); }

// Focus_Params
BOOL OLight::GetFocusOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_focus), fo_focus_on, t, valid);
}
// The value 2 selects the focus curve, sampled for the record only while GetFocusOn is true.
int OLight::GetFocusType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_focus), fo_focus_type, t, valid);
}
BOOL OLight::GetFocusShowOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_focus), fo_focus_show_on, t, valid);
}
float OLight::GetFocusHotspot(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_focus), fo_focus_hotspot, t, valid);
}
float OLight::GetFocusFalloff(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_focus), fo_focus_falloff, t, valid);
}
void OLight::SetFocusOn(BOOL on, TimeValue t) { Write<int>(Block(blk_focus), fo_focus_on, t, on); }
// Hotspot and falloff are written one at a time with no check against each other, so keeping them
// in order is up to the caller.
void OLight::SetFocusHotspot(float f, TimeValue t) { Write<float>(Block(blk_focus), fo_focus_hotspot, t, f); }
void OLight::SetFocusFalloff(float f, TimeValue t) { Write<float>(Block(blk_focus), fo_focus_falloff, t, f); }

// Surfaces_Params
BOOL OLight::GetAmbientOnlyOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_surfaces), sf_ambient_only_on, t, valid);
}
BOOL OLight::GetAffectDiffuseOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_surfaces), sf_affect_diffuse_on, t, valid);
}
BOOL OLight::GetAffectSpecularOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_surfaces), sf_affect_specular_on, t, valid);
}
BOOL OLight::GetDiffuseContrastOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_surfaces), sf_diffuse_contrast_on, t, valid);
}
BOOL OLight::GetDiffuseSoftnessOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_surfaces), sf_diffuse_softness_on, t, valid);
}
// This switch alone decides whether the diffuse curve is sampled for the record; there is no type
// to check as there is for attenuation and focus.
BOOL OLight::GetDiffuseCurveOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_surfaces), sf_diffuse_curve_on, t, valid);
}
float OLight::GetDiffuseContrastLevel(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_surfaces), sf_diffuse_contrast_level, t, valid);
}
// Held in percent, unlike the contrast level: a stored 50 reaches the record as 0.5, while the
// contrast level is copied unscaled.
float OLight::GetDiffuseSoftnessLevel(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_surfaces), sf_diffuse_softness_level, t, valid);
}
void OLight::SetDiffuseContrastLevel(float level, TimeValue t) {
    Write<float>(Block(blk_surfaces), sf_diffuse_contrast_level, t, level);
}

// Common_Photon_Params and the photon blocks
int OLight::GetActivePhotonType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_photon), cp_active_photon_type, t, valid);
}
// The stored switch only. The render record also turns the photon focus on when
// IsPhotonFocusForced says so, so FALSE here does not prove that photons go unfocused.
BOOL OLight::GetPhotonFocusOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_photon), cp_photon_focus_on, t, valid);
}
int OLight::GetPhotonFocusType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_photon), cp_photon_focus_type, t, valid);
}
BOOL OLight::GetPhotonFocusShowOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_common_photon), cp_photon_focus_show_on, t, valid);
}
float OLight::GetPhotonFocusHotspot(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_common_photon), cp_photon_focus_hotspot, t, valid);
}
float OLight::GetPhotonFocusFalloff(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_common_photon), cp_photon_focus_falloff, t, valid);
}
// The photon blocks share their parameter ids, so i picks the block and ph_on is the same id for
// each.
BOOL OLight::GetPhotonOn(int i, TimeValue t, Interval& valid) {
    return Read<int>(GetPhotonBlock(i), ph_on, t, valid);
}
void OLight::SetPhotonFocusOn(BOOL on, TimeValue t) {
    Write<int>(Block(blk_common_photon), cp_photon_focus_on, t, on);
}
void OLight::SetPhotonFocusHotspot(float f, TimeValue t) {
    Write<float>(Block(blk_common_photon), cp_photon_focus_hotspot, t, f);
}
void OLight::SetPhotonFocusFalloff(float f, TimeValue t) {
    Write<float>(Block(blk_common_photon), cp_photon_focus_falloff, t, f);
}

// Shadow_Params
BOOL OLight::GetShadowObjectOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_shadow), sh_object_on, t, valid);
}
BOOL OLight::GetShadowAtmosphereOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_shadow), sh_atmosphere_on, t, valid);
}
int OLight::GetShadowFocusType(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_shadow), sh_focus_type, t, valid);
}
// The stored switch only, as for photons: UpdateOstrelAreaLight and CreateOLightDesc combine it
// with IsShadowFocusForced. Use both when deciding whether the shadow is focused.
BOOL OLight::GetShadowFocusOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_shadow), sh_focus_on, t, valid);
}
BOOL OLight::GetShadowFocusShowOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_shadow), sh_focus_show_on, t, valid);
}
float OLight::GetShadowFocusHotspot(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_shadow), sh_focus_hotspot, t, valid);
}
float OLight::GetShadowFocusFalloff(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_shadow), sh_focus_falloff, t, valid);
}
void OLight::SetShadowFocusHotspot(float f, TimeValue t) {
    Write<float>(Block(blk_shadow), sh_focus_hotspot, t, f);
}
void OLight::SetShadowFocusFalloff(float f, TimeValue t) {
    Write<float>(Block(blk_shadow), sh_focus_falloff, t, f);
}

// Display_Params, by display group
namespace {
// Guards the indexing of kDisplayItemParams, which has no check of its own. Negative groups and
// kNumDisplayGroups itself are refused.
bool ValidGroup(int group) { return group >= 0 && group < kNumDisplayGroups; }
} // namespace

// For a group out of range the four group getters return a neutral value and leave valid
// untouched, so a bad group does not shorten the caller's interval.
BOOL OLight::GetDisplaySolidOn(int group, TimeValue t, Interval& valid) {
    return ValidGroup(group) ? Read<int>(Block(blk_display), kDisplayItemParams[group].solid, t, valid)
                             : FALSE;
}
BOOL OLight::GetDisplaySelectableOn(int group, TimeValue t, Interval& valid) {
    return ValidGroup(group) ? Read<int>(Block(blk_display), kDisplayItemParams[group].selectable, t, valid)
                             : FALSE;
}
// An unknown group gives 0, which cannot be told apart from a stored 0.
int OLight::GetDisplayColorSource(int group, TimeValue t, Interval& valid) {
    return ValidGroup(group) ? Read<int>(Block(blk_display), kDisplayItemParams[group].colorSource, t, valid)
                             : 0;
}
// The fallback is a default constructed Color, so callers should check the group themselves when
// they need to know whether the colour was really read.
Color OLight::GetDisplayItemColor(int group, TimeValue t, Interval& valid) {
    return ValidGroup(group) ? Read<Color>(Block(blk_display), kDisplayItemParams[group].color, t, valid)
                             : Color();
}
float OLight::GetDisplayViewportOpacity(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_display), dp_viewport_opacity, t, valid);
}
float OLight::GetDisplayVPIllumAmt(TimeValue t, Interval& valid) {
    return Read<float>(Block(blk_display), dp_vp_illum_amt, t, valid);
}
BOOL OLight::GetDisplayVPIllumOn(TimeValue t, Interval& valid) {
    return Read<int>(Block(blk_display), dp_vp_illum_on, t, valid);
}

// The default tables remember, per light type, the projection and distribution last chosen; they
// start at each type's first allowed entry.
void OLight::InitProjectorTypeDefaults() {
    // Without its block the light has no table to fill, and the method leaves quietly.
    IParamBlock2* pb = Block(blk_common_color);
    if (!pb) return;
    // The table has to be sized before the loop, which writes entries by index. Calling this on a
    // light in use replaces whatever choices the entries held.
    pb->SetCount(cc_projector_type_defaults, kNumDefaultTableTypes);
    // The index k is the light type, which is why the table getter and setter can use lightType
    // directly. The values are written at time 0.
    for (int k = 0; k < kNumDefaultTableTypes; ++k)
        pb->SetValue(cc_projector_type_defaults, 0, DefaultProjectionTypeOf(0, k), k);
}

// The same steps as for the projection table, on the table in the other colour block. The two are
// separate, so a new light needs both calls.
void OLight::InitDistributionDefaults() {
    IParamBlock2* pb = Block(blk_ies_color);
    if (!pb) return;
    // Sized to the same count as the projection table, so one range of light types is good for
    // both.
    pb->SetCount(ies_distribution_defaults, kNumDefaultTableTypes);
    for (int k = 0; k < kNumDefaultTableTypes; ++k)
        pb->SetValue(ies_distribution_defaults, 0, DefaultDistributionTypeOf(0, k), k);
}
