// The guarded Set of the light's accessors, the steps their handlers share, the handlers of the
// general, colour and photometry blocks, and the accessor objects.
#include "olight_accessors.h"

#include <cmath>
#include "host/interface.h"
#include "host/mtl.h"
#include "host/units.h"
#include "macro_off.h"
#include "olight_accessor_steps.h"
#include "olight_dlgprocs.h"

void OstrelAccessor_Base::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) {
    if (disabled) return;
    if (!reentrant) {
        // This very parameter is being set by its own handler for this light: let the write through
        // without running the handler again.
        for (int i = 0; i < ids.Count(); ++i)
            if (ids[i] == id && tabIndices[i] == tabIndex && owners[i] == owner) return;
    }
    int wideId = id;
    ids.Append(1, &wideId);
    tabIndices.Append(1, &tabIndex);
    owners.Append(1, &owner);
    SetParam(v, owner, id, tabIndex, t);
    ids.Delete(ids.Count() - 1, 1);
    tabIndices.Delete(tabIndices.Count() - 1, 1);
    owners.Delete(owners.Count() - 1, 1);
}

namespace {

// The types the default tables remember, by light type; -1 for a type without an entry.
bool HasTableEntry(int lightType) { return lightType >= 0 && lightType < kNumDefaultTableTypes; }

// A type that each light type restricts and remembers: the projection type of the colour block
// and the distribution type of the photometry block.
struct RememberedType {
    int (OLight::*current)(TimeValue, Interval&);
    void (OLight::*set)(int, TimeValue);
    BOOL (OLight::*allowed)(int, int);
    int (*first)(int position, int lightType);
    int (OLight::*remembered)(int lightType, TimeValue, Interval&);
    void (OLight::*remember)(int lightType, int type, TimeValue);
    OstrelAccessor_Base* handler; // of the parameter set
};
const RememberedType kProjectionType = {&OLight::GetProjectionType,       &OLight::SetProjectionType,
                                        &OLight::IsProjectionTypeAllowed, &OLight::DefaultProjectionTypeOf,
                                        &OLight::GetProjectorTypeDefault, &OLight::SetProjectorTypeDefault,
                                        &theComColorParamsAccessor};
const RememberedType kDistributionType = {
    &OLight::GetPowerDistriType,        &OLight::SetPowerDistriType,     &OLight::IsDistributionTypeAllowed,
    &OLight::DefaultDistributionTypeOf, &OLight::GetDistributionDefault, &OLight::SetDistributionDefault,
    &theIESColorParamsAccessor};

// The type the light type falls back to: its remembered one, or for a type without an entry
// its first allowed one (v unchanged when it allows none).
int Remembered(OLight* light, const RememberedType& kind, int lightType, int v) {
    Interval valid = FOREVER;
    if (HasTableEntry(lightType)) return (light->*kind.remembered)(lightType, 0, valid);
    int first = kind.first(0, lightType);
    return first >= 0 ? first : v;
}

// A value being set: one the light's type allows (its type at time 0, the type is not
// animated), and the last one of the light type at t in the table.
void KeepAllowedAndRemember(OLight* light, const RememberedType& kind, PB2Value& v, TimeValue t) {
    int typeAtZero = light->GetLightType(0);
    if (!(light->*kind.allowed)(v.i, typeAtZero)) v.i = Remembered(light, kind, typeAtZero, v.i);
    int type = light->GetLightType(t);
    MacroRecorderOff quiet;
    if (HasTableEntry(type)) (light->*kind.remember)(type, v.i, t);
}

// A new light type n: a value it does not allow becomes its remembered one, past the handler of
// the value, which judges by the type stored now, the one being replaced.
void AllowForNewType(OLight* light, const RememberedType& kind, int n, TimeValue t) {
    Interval valid = FOREVER;
    if ((light->*kind.allowed)((light->*kind.current)(t, valid), n)) return;
    AccessorOff direct(*kind.handler);
    (light->*kind.set)(Remembered(light, kind, n, 0), t);
}

// Rewrites a switch at time 0, where the block keeps it.
void WriteAtZero(OLight* light, OLightBlockID block, ParamID id, int v) {
    MacroRecorderOff quiet;
    if (IParamBlock2* pb = light->Block(block)) pb->SetValue(id, 0, v);
}

// The eleven steps of a new light type n.
void ChangeLightType(OLight* light, PB2Value& v, TimeValue t) {
    v.i = std::clamp(v.i, int(light_omni), int(light_disc_area));
    const int n = v.i;
    {
        MacroRecorderOff quiet;
        if (n == light_directional) {
            CallSetOf(light, blk_common_photon, cp_photon_focus_on);
            CallSetOf(light, blk_base, bp_cast_shadows_on);
        }
        Interval valid = FOREVER;
        if (n == light_spot && !light->GetFocusOn(0, valid))
            light->SetFocusOn(TRUE, 0);
        else if (n == light_omni && light->GetFocusOn(0, valid))
            light->SetFocusOn(FALSE, 0);
        light->UpdateFocusLimits(t, n);
        AllowForNewType(light, kProjectionType, n, t);
        AllowForNewType(light, kDistributionType, n, t);
        theIESColorParamsDlgProc.UpdateLightUI(t, light, 1);
    }
    light->NotifyDependents(FOREVER, PART_OBJECT_DISPLAY, REFMSG_CHANGE, NOTIFY_ALL, true);
    light->NotifyDependents(FOREVER, PART_OBJECT_DISPLAY, REFMSG_LIGHT_SHAPE_CHANGED, NOTIFY_ALL, true);
    light->displayCache.Invalidate();
}

// Values of power_unit.
enum PowerUnit : int { unit_none = 0, unit_lumen = 1, unit_candela = 2, unit_lux = 3 };

// The power shown per unit of multiplier: lumens, candela, or candela over the square of the
// visualisation distance in metres; 1 without photometry or a unit.
double PowerFactor(OLight* light, TimeValue t) {
    Interval valid = FOREVER;
    if (!light->GetPhotometricOn(t, valid)) return 1.0;
    switch (light->GetPowerUnit(t, valid)) {
    case unit_lumen:
        return light->GetLumens(t);
    case unit_candela:
        return light->GetCandela(t);
    case unit_lux: {
        double d =
            double(light->GetPowerVisDistance(t, valid)) * GetCOREInterface()->GetMasterScale(UNITS_METERS);
        return double(light->GetCandela(t)) / (d * d);
    }
    default:
        return 1.0;
    }
}

// A file without positive values, a flux that is not positive or a distance of 0 give no
// usable factor: the power shows 0 and setting it leaves the multiplier.
bool UsableFactor(double factor) { return std::isfinite(factor) && factor != 0.0; }

// The mirrors of IES_Color_Params in Common_Color_Params.
struct Mirror {
    IESColorParam ies;
    ComColorParam color;
};
const Mirror kMirrors[] = {
    {ies_color, cc_color},
    {ies_projector_map, cc_projector_map},
    {ies_projector_on, cc_projector_on},
    {ies_projection_type, cc_projection_type},
    {ies_projector_area_on, cc_projector_area_on},
    {ies_projector_area_amt, cc_projector_area_amt},
};

const Mirror* FindMirror(ParamID id) {
    for (const Mirror& m : kMirrors)
        if (m.ies == id) return &m;
    return nullptr;
}

} // namespace

void PBAccessor_BaseParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    switch (id) {
    case bp_cast_shadows_on:
        WriteAtZero(light, blk_base, bp_cast_shadows_on, v.i);
        if (v.i)
            theShadowParamsDlgProc.OpenShadowGenDlg(light, t);
        else
            theShadowParamsDlgProc.CloseShadowGenDlg(light, t);
        break;
    case bp_indirect_illum_on:
        WriteAtZero(light, blk_base, bp_indirect_illum_on, v.i);
        break;
    case bp_target_on:
        light->SetTargetMode(v.i, t);
        break;
    case bp_exclude_lock_on:
        light->shadowList.SetListType(v.i ? 1 : 2);
        break;
    case bp_type:
        ChangeLightType(light, v, t);
        break;
    default:
        break;
    }
}

void PBAccessor_ComColorParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    if (id == cc_projector_map) {
        {
            MacroRecorderOff quiet;
            light->SetProjectorOn(v.r ? TRUE : FALSE, t);
        }
        theComColorParamsDlgProc.UpdateLightUI(t, light, 0);
        theIESColorParamsDlgProc.UpdateLightUI(t, light, 0);
    } else if (id == cc_projection_type) {
        KeepAllowedAndRemember(light, kProjectionType, v, t);
    }
}

void PBAccessor_IESColorParams::Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t,
                                    Interval&) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    // The mirrors are read at t whatever the block asked with.
    Interval valid = FOREVER;
    if (id == ies_power) {
        float m = light->GetIntensity(t, valid);
        double factor = PowerFactor(light, t);
        v.f = UsableFactor(factor) ? float(m * factor) : 0.0f;
        return;
    }
    const Mirror* mirror = FindMirror(id);
    IParamBlock2* color = light->Block(blk_common_color);
    if (!mirror || !color) return;
    switch (mirror->color) {
    case cc_color: {
        Color c = color->GetColor(cc_color, t);
        v.p = Point3(c.r, c.g, c.b);
        break;
    }
    case cc_projector_map:
        v.r = color->GetReferenceTarget(cc_projector_map, t);
        break;
    case cc_projector_area_amt:
        v.f = color->GetFloat(cc_projector_area_amt, t);
        break;
    default:
        v.i = color->GetInt(mirror->color, t);
        break;
    }
}

BOOL PBAccessor_IESColorParams::KeyFrameAtTime(ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    IParamBlock2* color = light ? light->Block(blk_common_color) : nullptr;
    if (!color) return FALSE;
    switch (id) {
    case ies_color:
        return color->KeyFrameAtTime(cc_color, t);
    case ies_power:
        return color->KeyFrameAtTime(cc_multiplier, t);
    case ies_projector_area_amt:
        return color->KeyFrameAtTime(cc_projector_area_amt, t);
    default:
        return FALSE;
    }
}

void PBAccessor_IESColorParams::SetParam(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    OLight* light = LightOfOwner(owner);
    if (!light) return;
    Interval valid = FOREVER;
    switch (id) {
    case ies_power: {
        double factor = PowerFactor(light, t);
        if (!UsableFactor(factor)) return;
        MacroRecorderOff quiet;
        light->SetIntensity(t, float(v.f / factor));
        return;
    }
    // The colour follows the value being set, which the block stores only after this handler.
    case ies_spectra_type:
        light->UpdateSpectrumColor(v.i, light->GetSpectraTemperature(t, valid));
        return;
    case ies_spectra_temperature:
        light->UpdateSpectrumColor(light->GetSpectraType(t, valid), v.f);
        return;
    case ies_power_distri_type:
        KeepAllowedAndRemember(light, kDistributionType, v, t);
        return;
    default:
        break;
    }
    const Mirror* mirror = FindMirror(id);
    IParamBlock2* color = light->Block(blk_common_color);
    if (!mirror || !color) return;
    MacroRecorderOff quiet;
    switch (mirror->color) {
    case cc_color:
        color->SetValue(cc_color, t, Color(v.p));
        break;
    case cc_projector_map:
        color->SetValue(cc_projector_map, t, v.r);
        break;
    case cc_projector_area_amt:
        color->SetValue(cc_projector_area_amt, t, v.f);
        break;
    default:
        color->SetValue(mirror->color, t, v.i);
        break;
    }
}

PBAccessor_BaseParams theBaseParamsAccessor;
PBAccessor_ComColorParams theComColorParamsAccessor;
PBAccessor_IESColorParams theIESColorParamsAccessor;
PBAccessor_AreaParams theAreaParamsAccessor;
PBAccessor_FocusParams theFocusParamsAccessor;
PBAccessor_AttenParams theAttenParamsAccessor;
PBAccessor_SurfaceParams theSurfaceParamsAccessor;
PBAccessor_DisplayParams theDisplayParamsAccessor;
PBAccessor_ComPhotonParams theComPhotonParamsAccessor;
PBAccessor_PhotonParams thePhotonParamsAccessor;
PBAccessor_ShadowParams theShadowParamsAccessor;
