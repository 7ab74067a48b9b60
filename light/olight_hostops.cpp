// The host's object and light operations as the light answers them, and the engine interface's
// area-light questions.
#include "host/auxfiles.h"
#include "host/debug.h"
#include "host/interface.h"
#include "host/mtl.h"
#include "host/render.h"
#include "olight.h"
#include "resource.h"
#include "support/module.h"

// Translates the host's generic light calls into the light's own parameter accessors, so most
// methods are thin adapters. Calls that carry no time of their own use either the host's current
// time or time 0. Operations the light has no equivalent for print the developer note and change
// nothing or return zero; others print it and still do their work. The viewport path is the
// longest: EvalLightState collects accessor values into the host's LightState, and AddDecayState
// then adjusts that state when the caller asked for decay data.
const char* const kGenLightDeveloperNote =
    "\n\nEy Developer! Don't assume that all lights are derived from GenLight!!!";

namespace {

// The host light operations that do not suit this light say so on the debug output.
void DeveloperNote() { DebugPrint("%s", kGenLightDeveloperNote); }

TimeValue Now() { return GetCOREInterface()->GetTime(); }

// Shared by IsAreaLight and IsRenderable, so both draw the line at the same types; point, spot and
// directional lights fall outside it.
BOOL IsAreaType(int type) {
    return type == light_rect_area || type == light_disc_area || type == light_sphere;
}

// The name of a new object, by light type.
struct ObjectName {
    int type;
    int name;
};
// Each light type needs a row here, since GetObjectName answers a type it does not find with an
// empty string.
const ObjectName kObjectNames[] = {
    {light_omni, IDS_OBJECT_POINT},          {light_spot, IDS_OBJECT_SPOT},
    {light_directional, IDS_OBJECT_DIRECT},  {light_rect_area, IDS_OBJECT_RECT_AREA},
    {light_disc_area, IDS_OBJECT_DISC_AREA}, {light_sphere, IDS_OBJECT_SPHERE},
};

} // namespace

// Host object operations.

const char* OLight::GetObjectName() {
    int type = GetLightType(0);
    for (const ObjectName& n : kObjectNames) {
        if (n.type != type) continue;
        const char* s = GetString(n.name);
        // A missing string resource also ends as an empty string, so callers never receive
        // nullptr.
        return s ? s : "";
    }
    return "";
}

void OLight::EnumAuxFiles(AuxFileEnumerator& files, DWORD flags) {
    Interval valid = FOREVER;
    // A projector that is off at time 0 contributes no files, unless the caller asks for inactive
    // ones too.
    if (!(flags & AUXFILE_ENUM_INACTIVE) && !GetProjectorOn(0, valid)) return;
    // The photometric file is part of the scene's data, not a file the scene needs.
    if (Texmap* map = GetProjectorMap()) map->EnumAuxFiles(files, flags);
}

Interval OLight::ObjectValidity(TimeValue t) {
    // Starts from FOREVER so that the descriptor's pass over the light's parameters is what sets
    // the limit.
    Interval valid = FOREVER;
    GetOLightDesc()->GetValidity(this, t, valid);
    return valid;
}

// The host's own renderers get no descriptor; the engine gets one through CreateOLightDesc.
ObjLightDesc* OLight::CreateLightDesc(INode*, BOOL) { return nullptr; }

// Host light operations. "Now" is the host's current time.

void OLight::NotifyLightChange() {
    NotifyDependents(FOREVER, PART_OBJECT_DISPLAY, REFMSG_CHANGE, NOTIFY_ALL, true);
}

void OLight::SetUseLight(int onOff) { SetEnabledOn(onOff, Now()); }

BOOL OLight::GetUseLight() {
    Interval valid = FOREVER;
    return GetEnabledOn(Now(), valid);
}

// Selector 0 means the start of the far range and every other value its end; GetAtten splits the
// same way. The near range is not reachable through this pair.
void OLight::SetAtten(TimeValue t, int which, float f) {
    if (which == 0)
        SetAttenFarStart(f, t);
    else
        SetAttenFarEnd(f, t);
}

float OLight::GetAtten(TimeValue t, int which, Interval& valid) {
    return which == 0 ? GetAttenFarStart(t, valid) : GetAttenFarEnd(t, valid);
}

void OLight::SetConeDisplay(int s, int notify) {
    coneDisplay = s;
    // The cone flag is assigned directly rather than through an accessor, so dependents hear of it
    // from here, and only when the caller asks.
    if (notify) NotifyLightChange();
}

void OLight::SetRGBColor(TimeValue t, Point3& rgb) { SetLightColor(Color(rgb.x, rgb.y, rgb.z), t); }

Point3 OLight::GetRGBColor(TimeValue t, Interval& valid) {
    Color c = GetLightColor(t, valid);
    return Point3(c.r, c.g, c.b);
}

// Writes the far switch alone, while GetUseAtten also requires the light's general attenuation
// switch. With that switch off, SetUseAtten(TRUE) is stored but GetUseAtten still answers FALSE.
// SetAttenDisplay and GetAttenDisplay pair up in the same way.
void OLight::SetUseAtten(int s) {
    SetAttenFarOn(s, Now());
    NotifyLightChange();
}

BOOL OLight::GetUseAtten() {
    Interval valid = FOREVER;
    TimeValue now = Now();
    return GetAttenFarOn(now, valid) && GetAttenOn(now, valid);
}

void OLight::SetAttenDisplay(int s) {
    SetAttenFarShowOn(s, Now());
    NotifyLightChange();
}

BOOL OLight::GetAttenDisplay() {
    Interval valid = FOREVER;
    TimeValue now = Now();
    return GetAttenFarShowOn(now, valid) && GetAttenOn(now, valid);
}

int OLight::GetShadow() {
    Interval valid = FOREVER;
    return GetCastShadowsOn(Now(), valid);
}

void OLight::SetShadow(int a) { SetCastShadowsOn(a, Now()); }

// The cast yields nullptr both when no shadow type is set and when the one set is not a
// ShadowType, so callers must test the result.
ShadowType* OLight::GetShadowGenerator() { return dynamic_cast<ShadowType*>(shadowType); }

// The new light is handed to the caller; nothing here keeps a pointer to it.
GenLight* OLight::NewLight(int type) {
    DeveloperNote();
    auto* light = new OLight;
    light->SetType(type);
    return light;
}

int OLight::Type() {
    DeveloperNote();
    return GetLightType(0);
}

// Area lights answer FALSE here and in IsDir, although EvalLightState presents them to the
// viewport as spots.
BOOL OLight::IsSpot() {
    DeveloperNote();
    return GetLightType(0) == light_spot;
}

BOOL OLight::IsDir() {
    DeveloperNote();
    return GetLightType(0) == light_directional;
}

void OLight::SetSpotShape(int) { DeveloperNote(); }

int OLight::GetSpotShape() {
    DeveloperNote();
    return IsCircularShape(0) ? SPOT_SHAPE_CIRCLE : SPOT_SHAPE_RECT;
}

void OLight::SetHSVColor(TimeValue, Point3&) { DeveloperNote(); }

// The note does not mean the call is ignored: the contrast is still stored, at the caller's time.
void OLight::SetContrast(TimeValue t, float f) {
    DeveloperNote();
    SetDiffuseContrastLevel(f, t);
}

void OLight::SetUseAttenNear(int s) {
    DeveloperNote();
    SetAttenNearOn(s, 0);
}

// Reports the near switch by itself, at time 0, without the general attenuation switch that
// GetUseAtten takes into account.
BOOL OLight::GetUseAttenNear() {
    DeveloperNote();
    Interval valid = FOREVER;
    return GetAttenNearOn(0, valid);
}

void OLight::SetAttenNearDisplay(int s) {
    DeveloperNote();
    SetAttenNearShowOn(s, 0);
}

BOOL OLight::GetAttenNearDisplay() {
    DeveloperNote();
    Interval valid = FOREVER;
    return GetAttenNearShowOn(0, valid);
}

void OLight::SetOvershoot(int) { DeveloperNote(); }

// The light's decay, shadow colour and atmospheric shadows have settings of their own that these
// host operations do not describe.
void OLight::SetDecayDistance(TimeValue, float) { DeveloperNote(); }

float OLight::GetDecayDistance(TimeValue, Interval&) {
    DeveloperNote();
    return 0.0f;
}

void OLight::SetShadowColor(TimeValue, Point3&) { DeveloperNote(); }

Point3 OLight::GetShadowColor(TimeValue, Interval&) {
    DeveloperNote();
    return Point3(0.0f, 0.0f, 0.0f);
}

void OLight::SetShadowDensity(TimeValue, float) { DeveloperNote(); }

void OLight::SetAtmosphereShadows(TimeValue, int) { DeveloperNote(); }

int OLight::GetAtmosphereShadows(TimeValue) {
    DeveloperNote();
    return 0;
}

// The engine's area-light questions.

int OLight::IsAreaLight(TimeValue t) { return IsAreaType(GetLightType(t)) ? 1 : 0; }

int OLight::IsRenderable(TimeValue t) {
    Interval valid = FOREVER;
    // All three conditions must hold, so a renderable, enabled spot still gives 0. The interval is
    // local: the caller learns the answer for t but not how long it lasts.
    return GetRenderableOn(t, valid) && GetEnabledOn(t, valid) && IsAreaType(GetLightType(t)) ? 1 : 0;
}

// The host's viewport lighting: the light's colour and reach as the views show it.
RefResult OLight::EvalLightState(TimeValue t, Interval& valid, LightState* state) {
    // Passing the same interval to the accessors lets each one narrow it, so the caller knows how
    // long the filled state may be reused.
    Point3 rgb = GetRGBColor(t, valid);
    float amount = GetDisplayVPIllumAmt(t, valid);
    // The light counts as on only if its colour and viewport amount are above zero as well. A
    // colour of (0.9, 0.3, 0) averages 0.4 and passes; black does not.
    BOOL on = GetDisplayVPIllumOn(t, valid) && GetEnabledOn(t, valid) &&
              (rgb.x + rgb.y + rgb.z) / 3.0f > 0.0f && amount > 0.0f;
    Interval photometricValid = FOREVER;
    BOOL photometric = GetPhotometricOn(t, photometricValid);
    Color color(0.0f, 0.0f, 0.0f);
    // When the light is off the colour stays black; the fields below are filled regardless.
    if (on) {
        color = Color(rgb.x, rgb.y, rgb.z);
        if (photometric) {
            Color spectrum;
            if (IParamBlock2* ies = Block(blk_ies_color))
                ies->GetValue(ies_spectrum_color, t, spectrum, valid);
            // The spectrum colour tints the light's colour channel by channel, for photometric
            // lights only.
            color = color * spectrum;
        }
    }
    state->on = on;
    state->color = color;
    // The viewport amount scales the multiplier: a multiplier of 2 at an amount of 0.5 gives an
    // intensity of 1.
    state->intens = GetMultiplier(t, valid) * amount;
    state->hotsize = GetFocusHotspot(t, valid);
    state->fallsize = GetFocusFalloff(t, valid);
    // The general switch gates both near and far attenuation, but the distances are passed on even
    // when it is off.
    BOOL atten = GetAttenOn(t, valid);
    state->useNearAtten = atten && GetAttenNearOn(t, valid);
    state->nearAttenStart = GetAttenNearStart(t, valid);
    state->nearAttenEnd = GetAttenNearEnd(t, valid);
    state->useAtten = atten && GetAttenFarOn(t, valid);
    state->attenStart = GetAttenFarStart(t, valid);
    state->attenEnd = GetAttenFarEnd(t, valid);
    state->shape = IsCircularShape(t) ? SPOT_SHAPE_CIRCLE : SPOT_SHAPE_RECT;
    state->aspect = GetAspect(t, valid);
    state->overshoot = GetOvershoot();
    state->shadow = GetCastShadowsOn(t, valid);
    state->ambientOnly = GetAmbientOnlyOn(t, valid);
    state->affectDiffuse = GetAffectDiffuseOn(t, valid);
    state->affectSpecular = GetAffectSpecularOn(t, valid);
    int type = GetLightType(t, valid);
    // The viewport state gets three kinds only, so rectangle, disc and sphere lights go out as
    // spots along with real ones.
    state->type = type == light_omni ? OMNI_LIGHT : type == light_directional ? DIRECT_LIGHT : SPOT_LIGHT;
    // Here extra is an input: the caller marks its request in it beforehand. This call must follow
    // the attenuation fields, because it reads useAtten and may overwrite attenStart.
    if (state->extra == LIGHT_STATE_DECAY_REQUEST) AddDecayState(t, valid, photometric, state);
    return REF_SUCCEED;
}

// What a request for decay information learns: inverse-square decay for a photometric light in
// automatic mode with a power unit, the decay type when decay is on, and the far attenuation.
void OLight::AddDecayState(TimeValue t, Interval& valid, BOOL photometric, LightState* state) {
    Interval modeValid = FOREVER, unitValid = FOREVER, typeValid = FOREVER;
    int mode = GetDecayMode(t, modeValid);
    int unit = GetPowerUnit(t, unitValid);
    int decayType = GetDecayType(0, typeValid);
    // Automatic mode needs both a nonzero power unit and a photometric light; otherwise no decay
    // flag is added and attenStart keeps the far start set earlier.
    if (mode == decay_auto && unit != 0 && photometric) {
        state->extra |= LIGHT_STATE_DECAY_INVERSE_SQUARE;
        state->attenStart = 1.0f;
    } else if (mode == decay_on) {
        // Decay type 0 gives inverse decay and any other value inverse-square. The flag is added
        // to the request value already in extra, which stays in place.
        state->extra |= decayType == 0 ? LIGHT_STATE_DECAY_INVERSE : LIGHT_STATE_DECAY_INVERSE_SQUARE;
        // With decay on, attenStart carries the decay scale instead of the far start.
        state->attenStart = GetDecayScale(t, valid);
    }
    if (state->useAtten) state->extra |= LIGHT_STATE_FAR_ATTEN;
}
