// The upgrade of lights from older scenes, run once the whole scene is loaded: the shadow type
// and the curve controls move from the parameters that held them into their references, old type
// and error-method numbers are converted, the default tables are checked, and the general
// settings of the oldest layout are copied out of the old general block, which then goes.
#include "host/curvectl.h"
#include "host/debug.h"
#include "host/interface.h"
#include "host/macrorec.h"
#include "olight.h"
#include "olight_accessors.h"
#include "olight_io.h"

namespace {

// The developer's notes of the moves.
const char* const kShadowGenNote = "\nConverting old shadow gen reference: name=%s, sid=%d, cid = (%d, %d)";
const char* const kShadowCurveNote =
    "\nConverting old shadow curve reference: name=%s, sid=%d, cid = (%d, %d)";
const char* const kPhotonCurveNote =
    "\nConverting old photon curve reference: name=%s, sid=%d, cid = (%d, %d)";
const char* const kFocusCurveNote = "\nConverting old focus curve reference: name=%s, sid=%d, cid = (%d, %d)";
const char* const kAttenCurveNote = "\nConverting old atten curve reference: name=%s, sid=%d, cid = (%d, %d)";
const char* const kDiffuseCurveNote =
    "\nConverting old diffuse curve reference: name=%s, sid=%d, cid = (%d, %d)";
const char* const kConfusedNote = "\nWarning! Max confused the references";
const char* const kConfusedFixedNote = "\nMax's confused references is fixed!";
const char* const kConfusedWorseNote = "\nWarning! Max confused the references even worse";

// The super class of curve controls.
constexpr SClass_ID kCurveSuperClass = CURVE_CONTROL_SUPER_CLASS_ID;

// The parameters that held the curve controls, with the reference each moves to. A shadow type
// found in the shadow focus curve is one stored in the wrong place and still moves.
struct CurveHolder {
    OLightBlockID block;
    ParamID param;
    int ref;
    const char* note;
    bool takesShadowType;
};
const CurveHolder kCurveHolders[] = {
    {blk_shadow, sh_focus_curve, ref_shadow_focus_curve, kShadowCurveNote, true},
    {blk_common_photon, cp_photon_focus_curve, ref_photon_focus_curve, kPhotonCurveNote, false},
    {blk_focus, fo_focus_curve, ref_focus_curve, kFocusCurveNote, false},
    {blk_atten, at_atten_curve, ref_atten_curve, kAttenCurveNote, false},
    {blk_surfaces, sf_diffuse_curve, ref_diffuse_curve, kDiffuseCurveNote, false},
};
constexpr int kNumCurveHolders = int(sizeof kCurveHolders / sizeof kCurveHolders[0]);

// Old numbers to current ones; a value outside a table stays.
constexpr int kOldLightTypes[] = {light_omni, light_directional, light_rect_area, light_spot,
                                  light_disc_area};
constexpr int kOldErrorMethods[] = {0, 1, 2, 0, 1};
template <size_t N> int Convert(const int (&table)[N], int old) {
    return old >= 0 && old < int(N) ? table[old] : old;
}
constexpr int kNoOldValue = -1;

// The general settings of the oldest layout and where they went.
struct OldSetting {
    OLightBlockID block;
    ParamID to;
    BaseOldParam from;
};
const OldSetting kOldSettings[] = {
    {blk_base, bp_enabled_on, bo_enabled},
    {blk_base, bp_direct_illum_on, bo_direct_illum},
    {blk_base, bp_indirect_illum_on, bo_indirect_illum},
    {blk_base, bp_cast_shadows_on, bo_cast_shadows},
    {blk_base, bp_renderable_on, bo_renderable},
    {blk_base, bp_type, bo_type},
    {blk_base, bp_target_on, bo_target_on},
    {blk_base, bp_target_distance, bo_target_distance},
    {blk_base, bp_exclude_lock_on, bo_exclude_lock},
    {blk_common_color, cc_color, bo_color},
    {blk_common_color, cc_multiplier, bo_multiplier},
    {blk_common_color, cc_projector_on, bo_projector_on},
    {blk_common_color, cc_projector_map, bo_projector_map},
};

void Note(const char* format, ReferenceTarget* target) {
    TSTR name;
    target->GetClassName(name);
    Class_ID id = target->ClassID();
    DebugPrint(format, name.data(), int(target->SuperClassID()), int(id.PartA()), int(id.PartB()));
}

// The shadow type and curves out of their old holders into references 30 to 35; the holders
// are emptied, which releases whatever did not move.
void MoveOldHolders(OLight& light) {
    IParamBlock2* shadow = light.Block(blk_shadow);
    ReferenceTarget* plugin =
        shadow && shadow->Count(sh_plugin) > 0 ? shadow->GetReferenceTarget(sh_plugin, 0, 0) : nullptr;
    ReferenceTarget* held[kNumCurveHolders] = {};
    for (int i = 0; i < kNumCurveHolders; ++i)
        if (IParamBlock2* pb = light.Block(kCurveHolders[i].block))
            held[i] = pb->GetReferenceTarget(kCurveHolders[i].param, 0);

    if (plugin && !light.GetReference(ref_shadow_type)) {
        Note(kShadowGenNote, plugin);
        if (plugin->SuperClassID() == SHADOW_TYPE_CLASS_ID)
            light.ReplaceReference(ref_shadow_type, plugin);
        else
            DebugPrint("%s", kConfusedNote);
    }
    for (int i = 0; i < kNumCurveHolders; ++i) {
        ReferenceTarget* target = held[i];
        if (!target) continue;
        const CurveHolder& h = kCurveHolders[i];
        Note(h.note, target);
        SClass_ID super = target->SuperClassID();
        if (super == kCurveSuperClass) {
            light.ReplaceReference(h.ref, target);
        } else if (h.takesShadowType && super == SHADOW_TYPE_CLASS_ID) {
            DebugPrint("%s", kConfusedFixedNote);
            light.ReplaceReference(ref_shadow_type, target);
        } else {
            DebugPrint("%s", h.takesShadowType ? kConfusedWorseNote : kConfusedNote);
        }
    }

    if (shadow) shadow->SetCount(sh_plugin, 0);
    for (const CurveHolder& h : kCurveHolders)
        if (IParamBlock2* pb = light.Block(h.block))
            pb->SetValue(h.param, 0, static_cast<ReferenceTarget*>(nullptr));
}

// The projection type of the oldest layout must be one that the light type allows. The light
// types with a remembered projection type take that one; another type keeps an allowed one or
// takes its first, and a type that allows none keeps what it has.
void FixProjectionType(OLight& light, TimeValue now) {
    Interval valid = FOREVER;
    int type = light.GetLightType(0);
    int projection = light.GetProjectionType(0, valid);
    if (type >= 0 && type < kNumDefaultTableTypes) {
        if (!light.IsProjectionTypeAllowed(projection, type)) {
            projection = light.GetProjectorTypeDefault(type, 0, valid);
            light.SetProjectionType(projection, 0);
        }
        MacroRecorder* recorder = GetCOREInterface()->GetMacroRecorder();
        recorder->Disable();
        light.SetProjectorTypeDefault(type, projection, now);
        recorder->Enable();
    } else if (!light.IsProjectionTypeAllowed(projection, type)) {
        int first = OLight::DefaultProjectionTypeOf(0, type);
        if (first >= 0) light.SetProjectionType(first, 0);
    }
}

} // namespace

void OLightPostLoad::proc(ILoad*) {
    OLight& l = *light;
    const TimeValue now = GetCOREInterface()->GetTime();
    MoveOldHolders(l);

    IParamBlock2* old = l.Block(blk_base_old);
    {
        // The general block's handler must not react while old values are carried into it.
        AccessorOff quiet(theBaseParamsAccessor);
        if (old) {
            int oldType = old->GetInt(bo_type_old, 0);
            if (oldType != kNoOldValue) {
                old->SetValue(bo_type, 0, Convert(kOldLightTypes, oldType));
                old->SetValue(bo_type_old, 0, kNoOldValue);
            }
        }

        if (IParamBlock2* area = l.Block(blk_area)) {
            int oldMethod = area->GetInt(ar_error_method_old, 0);
            if (oldMethod != kNoOldValue) {
                area->SetValue(ar_adaptive_error_method, 0, Convert(kOldErrorMethods, oldMethod));
                area->SetValue(ar_error_method_old, 0, kNoOldValue);
            }
        }

        IParamBlock2* color = l.Block(blk_common_color);
        IParamBlock2* ies = l.Block(blk_ies_color);
        if (color && color->Count(cc_projector_type_defaults) != kNumDefaultTableTypes)
            l.InitProjectorTypeDefaults();
        if (ies && ies->Count(ies_distribution_defaults) != kNumDefaultTableTypes)
            l.InitDistributionDefaults();

        if (record.version == 0 && old)
            for (const OldSetting& s : kOldSettings)
                if (IParamBlock2* pb = l.Block(s.block)) pb->Assign(s.to, old, s.from);
    }
    if (record.version == 0 && old) {
        FixProjectionType(l, now);
        if (IParamBlock2* atten = l.Block(blk_atten))
            atten->SetValue(at_decay_mode, 0, atten->GetInt(at_decay_on_old, now) ? decay_on : decay_auto);
    }

    // The cone limits depend on the type, which the oldest layout only now has in place.
    l.UpdateFocusLimits(now);
    l.ReplaceReference(ref_base_old, nullptr);
    l.TargetStateFromParams();
    l.UpdateSpectrumColor();
    delete this;
}
