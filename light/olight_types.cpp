// The rules that depend on the light type: allowed projection and distribution types, the type
// predicates, the limits of the three hotspot/falloff pairs and the forced-focus conditions.
#include "host/interface.h"
#include "host/iparamm2.h"
#include "olight.h"

namespace {

// The types a light type allows, in list order; the first is the type's default. Light type 5
// does not exist and allows nothing.
struct TypeList {
    int count;
    int types[5];
};
constexpr int kNumLightTypes = 7; // 0 to 6
constexpr TypeList kProjectionTypes[kNumLightTypes] = {
    {1, {5}},             // omni: cubic map
    {3, {0, 1, 5}},       // spot: central flat, central curve, cubic map
    {1, {4}},             // directional: position
    {5, {0, 1, 2, 3, 4}}, // rectangle area
    {5, {0, 1, 2, 3, 4}}, // disc area
    {0, {}},
    {5, {0, 1, 2, 3, 4}}, // sphere
};
constexpr TypeList kDistributionTypes[kNumLightTypes] = {
    {3, {0, 1, 3}},                       // omni: default, uniform, file
    {3, {0, 1, 3}},                       // spot
    {2, {0, 1}},                          // directional: default, uniform
    {4, {0, 1, 2, 3}},                    // rectangle area: also diffuse
    {4, {0, 1, 2, 3}},                    // disc area
    {0, {}},           {4, {0, 1, 2, 3}}, // sphere
};

int Entry(const TypeList (&lists)[kNumLightTypes], int position, int lightType) {
    if (lightType < 0 || lightType >= kNumLightTypes) return -1;
    const TypeList& list = lists[lightType];
    return position >= 0 && position < list.count ? list.types[position] : -1;
}

bool InList(const TypeList (&lists)[kNumLightTypes], int type, int lightType) {
    for (int i = 0;; ++i) {
        int entry = Entry(lists, i, lightType);
        if (entry < 0) return false;
        if (entry == type) return true;
    }
}

// Cone angles of every type but the directional one stop at 180 degrees; a directional light's
// hotspot and falloff are beam sizes.
constexpr float kMaxConeAngle = 180.0f;
constexpr float kMaxBeamSize = 1e14f;

void SetRange(IParamBlock2* pb, ParamID id, float low, float high) {
    if (IParamMap2* map = pb ? pb->GetMap(0) : nullptr) map->SetRange(id, low, high, 0);
}

void ClampFalloff(IParamBlock2* pb, ParamID id, TimeValue t) {
    if (pb && pb->GetFloat(id, t) > kMaxConeAngle) pb->SetValue(id, t, kMaxConeAngle);
}

} // namespace

int OLight::DefaultProjectionTypeOf(int position, int lightType) {
    return Entry(kProjectionTypes, position, lightType);
}

int OLight::DefaultDistributionTypeOf(int position, int lightType) {
    return Entry(kDistributionTypes, position, lightType);
}

int OLight::DefaultProjectionType(int position, int lightType) {
    return DefaultProjectionTypeOf(position, lightType == -1 ? GetLightType(0) : lightType);
}

int OLight::DefaultDistributionType(int position, int lightType) {
    return DefaultDistributionTypeOf(position, lightType == -1 ? GetLightType(0) : lightType);
}

BOOL OLight::IsProjectionTypeAllowed(int projectionType, int lightType) {
    return InList(kProjectionTypes, projectionType, lightType == -1 ? GetLightType(0) : lightType);
}

BOOL OLight::IsDistributionTypeAllowed(int distributionType, int lightType) {
    return InList(kDistributionTypes, distributionType, lightType == -1 ? GetLightType(0) : lightType);
}

BOOL OLight::IsOmniType(TimeValue t) { return GetLightType(t) == light_omni; }

BOOL OLight::IsCircularShape(TimeValue t) { return GetLightType(t) != light_rect_area; }

BOOL OLight::HasPhotonPositionPattern(TimeValue t) {
    int type = GetLightType(t);
    return type == light_directional || type == light_rect_area || type == light_disc_area ||
           type == light_sphere;
}

BOOL OLight::HasPhotonDirectionPattern(TimeValue t) {
    int type = GetLightType(t);
    return type == light_omni || type == light_spot || type == light_rect_area || type == light_disc_area ||
           type == light_sphere;
}

void OLight::UpdateFocusLimits(TimeValue t) { UpdateFocusLimits(t, GetLightType(t)); }

void OLight::UpdateFocusLimits(TimeValue t, int lightType) {
    float g = GetCOREInterface()->GetLightConeConstraint();
    IParamBlock2* focus = Block(blk_focus);
    IParamBlock2* photon = Block(blk_common_photon);
    IParamBlock2* shadow = Block(blk_shadow);
    bool directional = lightType == light_directional;
    float high = directional ? kMaxBeamSize : kMaxConeAngle;
    float hotspotHigh = directional ? kMaxBeamSize : float(double(kMaxConeAngle) - double(g));
    SetRange(focus, fo_focus_hotspot, 0.0f, hotspotHigh);
    SetRange(focus, fo_focus_falloff, g, high);
    SetRange(photon, cp_photon_focus_hotspot, 0.0f, high);
    SetRange(photon, cp_photon_focus_falloff, 0.0f, high);
    SetRange(shadow, sh_focus_hotspot, 0.0f, high);
    SetRange(shadow, sh_focus_falloff, 0.0f, high);
    if (!directional) {
        ClampFalloff(focus, fo_focus_falloff, t);
        ClampFalloff(photon, cp_photon_focus_falloff, t);
        ClampFalloff(shadow, sh_focus_falloff, t);
    }
    displayCache.Invalidate();
}

BOOL OLight::IsProjectorFocusForced(TimeValue t) {
    Interval valid = FOREVER;
    return GetLightType(0) == light_directional && GetProjectorOn(t, valid) && !GetFocusOn(t, valid);
}

BOOL OLight::IsShadowFocusForced(TimeValue t) {
    Interval valid = FOREVER;
    return GetLightType(0) == light_directional && GetCastShadowsOn(t, valid) && GetShadowGenerator() &&
           !GetFocusOn(t, valid) && !IsProjectorFocusForced(t) && !GetShadowFocusOn(t, valid);
}

BOOL OLight::IsPhotonFocusForced(TimeValue t) {
    Interval valid = FOREVER;
    return GetLightType(0) == light_directional && AnyPhotonEmission(t, valid) && !GetFocusOn(t, valid) &&
           !IsProjectorFocusForced(t) && !GetPhotonFocusOn(t, valid);
}

BOOL OLight::AnyPhotonEmission(TimeValue t, Interval& valid) {
    BOOL global = GetPhotonOn(0, t, valid);
    BOOL caustic = GetPhotonOn(1, t, valid);
    return global || caustic;
}
