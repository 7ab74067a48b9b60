// The light object: construction, references and sub-animatables, blocks by id, cloning and the
// reactions to changes of what it references.
#include "olight.h"

#include <cstring>
#include "host/interface.h"
#include "olight_dlgprocs.h"
#include "photometry_parser.h"
#include "resource.h"
#include "support/module.h"
#include "support/ocurvectl.h"
#include "support/ostrelengine.h"

namespace {

TSTR Text(int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}

// Sub-animatable names by reference index; 0 for the references that hold nothing.
const int kSubAnimNames[kNumLightRefs] = {
    IDS_BASE_PARAMS_OLD,
    IDS_COMMON_PHOTON_PARAMS,
    IDS_ATTENUATION_DECAY,
    IDS_HOTSPOT_FALLOFF_FOCUS,
    IDS_AFFECT_SURFACES,
    IDS_INDIRECT_ILLUMINATION,
    IDS_BASIC_SHADOW_PARAMS,
    IDS_GLOBAL_PHOTON_PARAMS,
    IDS_CAUSTIC_PHOTON_PARAMS,
    IDS_DISPLAY_PARAMETERS,
    IDS_AREA_LIGHT_OPTIONS,
    IDS_GENERAL_OPTIONS,
    IDS_COMMON_COLOR_PARAMS,
    IDS_PHOTOMETRY_PARAMS,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    IDS_SHADOW_PLUGIN,
    IDS_FOCUS_FALLOFF_CURVE,
    IDS_ATTENUATION_CURVE,
    IDS_DIFFUSE_CURVE,
    IDS_PHOTON_FOCUS_CURVE,
    IDS_SHADOW_FOCUS_CURVE,
    IDS_OSTREL_HOOK,
};

// The reference of block id i: only blocks 1 and 10 are kept elsewhere than their id.
int BlockRef(int id) { return id == blk_area ? ref_area : id == blk_common_photon ? ref_common_photon : id; }

bool IsBlockRef(int i) { return i >= ref_base_old && i < kNumLightBlocks; }
bool IsCurveRef(int i) { return i >= ref_focus_curve && i <= ref_shadow_focus_curve; }

// The curve cache of a curve reference (the caches keep their own order).
CurveCache CacheOfCurve(int ref) {
    switch (ref) {
    case ref_focus_curve:
        return cache_focus;
    case ref_atten_curve:
        return cache_atten;
    case ref_diffuse_curve:
        return cache_diffuse;
    case ref_photon_focus_curve:
        return cache_photon_focus;
    default:
        return cache_shadow_focus;
    }
}

// The rollout that shows each curve.
OLight_DlgProcBase& RolloutOfCurve(int ref) {
    switch (ref) {
    case ref_focus_curve:
        return theFocusParamsDlgProc;
    case ref_atten_curve:
        return theAttenParamsDlgProc;
    case ref_diffuse_curve:
        return theSurfaceParamsDlgProc;
    case ref_photon_focus_curve:
        return theComPhotonParamsDlgProc;
    default:
        return theShadowParamsDlgProc;
    }
}

// The six script aliases: alias, block, parameter.
struct Alias {
    const char* alias;
    OLightBlockID block;
    ParamID id;
};
const Alias kAliases[] = {
    {"diameter", blk_area, ar_x_scale},
    {"on", blk_base, bp_enabled_on},
    {"castShadows", blk_base, bp_cast_shadows_on},
    {"affectDiffuse", blk_surfaces, sf_affect_diffuse_on},
    {"affectSpecular", blk_surfaces, sf_affect_specular_on},
    {"ambientOnly", blk_surfaces, sf_ambient_only_on},
};

// Track-view messages of the host: whether an object shows its parameters in groups (the answer
// goes into the BOOL that the part id points to), and the request to refresh the control of the
// parameter that changed last.
constexpr RefMessage REFMSG_ASK_PARAM_GROUPS = 0x108;
constexpr RefMessage REFMSG_REFRESH_PARAM_CONTROL = 0xF7;

} // namespace

// Construction, in the order the light relies on: lists and caches exist before the blocks,
// whose first notifications reach the change handling below.
OLight::OLight() {
    BuildShadowTypeList(FALSE, FALSE);
    GetOLightDesc()->MakeAutoParamBlocks(this);
    ReplaceReference(ref_base_old, nullptr); // only old scenes fill the old general block
    ReplaceReference(ref_hook, NewOstrelHook());
    DefineAliases();
    InitLists();
    InitProjectorTypeDefaults();
    InitDistributionDefaults();
    SetTargetOn(FALSE, 0);
    SetLightType(light_omni, 0);
    displayCache.Invalidate();
}

OLight::~OLight() {
    if (hook) DeleteReference(ref_hook);
    delete photometryParser;
}

void OLight::DefineAliases() {
    for (const Alias& a : kAliases)
        if (IParamBlock2* pb = Block(a.block)) pb->DefineParamAlias(a.alias, a.id, -1);
}

void OLight::InitLists() {
    // GetString answers one buffer: each text is copied before the next one is loaded.
    CStr include = Text(IDS_INCLUDE);
    CStr exclude = Text(IDS_EXCLUDE);
    illumList.Init(1175, 1176, 2, &shadowList, CStr("Shadow"), include, exclude);
    shadowList.Init(1179, 1178, 3, &illumList, CStr("Illumination"), include, exclude);
}

void OLight::SetPhotometryParser(LightPhotometryParserBase* parser) {
    if (parser == photometryParser) return;
    delete photometryParser;
    photometryParser = parser;
}

void OLight::GetClassName(TSTR& s) { s = Text(IDS_CLASS_NAME); }

TSTR OLight::SubAnimName(int i) {
    return i >= 0 && i < kNumLightRefs && kSubAnimNames[i] ? Text(kSubAnimNames[i]) : TSTR();
}

RefTargetHandle OLight::GetReference(int i) {
    if (IsBlockRef(i)) return pblocks[i];
    if (i == ref_shadow_type) return shadowType;
    if (IsCurveRef(i)) return curves[i - ref_focus_curve];
    if (i == ref_hook) return hook;
    return nullptr;
}

void OLight::SetReference(int i, RefTargetHandle target) {
    if (IsBlockRef(i)) {
        pblocks[i] = dynamic_cast<IParamBlock2*>(target);
    } else if (i == ref_shadow_type) {
        shadowType = target;
    } else if (IsCurveRef(i)) {
        ReferenceTarget*& curve = curves[i - ref_focus_curve];
        if (!target && curve) {
            // A curve that goes away must not leave its window open.
            if (auto* ctl = dynamic_cast<ICurveCtl*>(curve)) {
                OMonoCurveCtl window(ctl);
                window.Hide();
            }
        }
        curve = target;
        // Whatever comes (a new curve, an undone one, one loaded), the samples are of another.
        curveCaches[CacheOfCurve(i)].validity = NEVER;
    } else if (i == ref_hook) {
        hook = target;
    }
}

IParamBlock2* OLight::GetParamBlock(int i) {
    return i >= 0 && i < kNumLightBlocks ? pblocks[BlockRef(i)] : nullptr;
}

IParamBlock2* OLight::GetParamBlockByID(BlockID id) {
    for (int i = 0; i < kNumLightBlocks; ++i) {
        IParamBlock2* pb = GetParamBlock(i);
        if (pb && pb->ID() == id) return pb;
    }
    return nullptr;
}

IParamBlock2* OLight::GetPhotonBlock(int i) {
    return i == 0 ? Block(blk_global_photon) : i == 1 ? Block(blk_caustic_photon) : nullptr;
}

ICurveCtl* OLight::CurveCtl(int ref) { return dynamic_cast<ICurveCtl*>(GetReference(ref)); }

RefTargetHandle OLight::Clone(RemapDir& remap) {
    auto* copy = new OLight;
    for (int i = 0; i < kNumLightRefs; ++i) {
        ReferenceTarget* target = GetReference(i);
        if (!target) continue;
        ReferenceTarget* clone = target->Clone(remap);
        // A shadow type that cannot copy itself is replaced by a new one of its class.
        if (i == ref_shadow_type && !clone)
            clone = static_cast<ReferenceTarget*>(
                GetCOREInterface()->CreateInstance(SHADOW_TYPE_CLASS_ID, target->ClassID()));
        copy->ReplaceReference(i, clone);
    }
    copy->illumList = illumList;
    copy->shadowList = shadowList;
    copy->targetState = targetState;
    if (photometryParser) copy->SetPhotometryParser(photometryParser->Clone());
    copy->displayCache.Invalidate();
    BaseClone(this, copy, remap);
    return copy;
}

RefResult OLight::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID& partID, RefMessage message) {
    IParamBlock2* block = nullptr;
    for (IParamBlock2* pb : pblocks)
        if (pb && pb == hTarget) block = pb;
    IParamMap2* map = block ? block->GetMap(0) : nullptr;
    ParamID id = block ? ParamID(short(block->LastNotifyParamID())) : ParamID(-1);

    switch (message) {
    case REFMSG_ASK_PARAM_GROUPS: {
        IParamBlock2* display = Block(blk_display);
        if (auto* answer = reinterpret_cast<BOOL*>(partID))
            *answer = display ? display->GetInt(dp_group_tv_parameters, 0) : TRUE;
        return REF_STOP;
    }
    case REFMSG_REFRESH_PARAM_CONTROL:
        if (map && block == Block(blk_base) && id == bp_cast_shadows_on)
            theBaseParamsDlgProc.InvalidateMapParam(map, bp_cast_shadows_on);
        return REF_SUCCEED;
    case REFMSG_CHANGE: {
        TimeValue now = GetCOREInterface()->GetTime();
        if (map) {
            map->Invalidate();
            // What a rollout's procedure sets beyond the wiring depends on its switches as well.
            if (auto* proc = dynamic_cast<OLight_DlgProcBase*>(map->GetUserDlgProc())) proc->UpdateUI(now, map, FALSE);
        }
        if (block)
            ReactToBlockChange(block, id, now);
        else
            for (int ref = ref_focus_curve; ref <= ref_shadow_focus_curve; ++ref)
                if (hTarget && hTarget == GetReference(ref)) ReactToCurveChange(ref, now);
        return REF_SUCCEED;
    }
    default:
        return REF_SUCCEED;
    }
}

void OLight::ReactToBlockChange(IParamBlock2* block, ParamID id, TimeValue now) {
    BlockID which = block->ID();
    if (which == blk_base) {
        switch (id) {
        case bp_cast_shadows_on:
            theShadowParamsDlgProc.UpdateLightUI(now, this, 0);
            theShadowParamsDlgProc.CloseShadowGenDlg(this, now);
            theShadowParamsDlgProc.OpenShadowGenDlg(this, now);
            break;
        case bp_indirect_illum_on:
            theIndirectParamsDlgProc.UpdateLightUI(now, this, 0);
            break;
        case bp_type:
            theBaseParamsDlgProc.UpdateLightUI(now, this, 0);
            theComColorParamsDlgProc.UpdateLightUI(now, this, 1);
            // Its projection and distribution lists follow the type as well.
            theIESColorParamsDlgProc.UpdateLightUI(now, this, 1);
            theAreaParamsDlgProc.UpdateLightUI(now, this, 0);
            theShadowParamsDlgProc.UpdateLightUI(now, this, 0);
            thePhotonParamsDlgProc.UpdateLightUI(now, this, 0);
            theComPhotonParamsDlgProc.UpdateLightUI(now, this, 0);
            displayCache.Invalidate();
            theShadowParamsDlgProc.CloseShadowGenDlg(this, now);
            theShadowParamsDlgProc.OpenShadowGenDlg(this, now);
            break;
        case bp_photometric_on:
            if (!rebuilding) {
                Interval valid = FOREVER;
                SwitchColorRollout(GetPhotometricOn(now, valid), now);
            }
            break;
        default:
            break;
        }
    } else if (which == blk_common_color) {
        // The photometry rollout mirrors these three of the colour block.
        switch (id) {
        case cc_color:
            theIESColorParamsDlgProc.InvalidateLightParam(this, ies_color);
            break;
        case cc_projector_on:
            theFocusParamsDlgProc.UpdateLightUI(now, this, 0);
            theShadowParamsDlgProc.UpdateLightUI(now, this, 0);
            theComPhotonParamsDlgProc.UpdateLightUI(now, this, 0);
            break;
        case cc_multiplier:
            theIESColorParamsDlgProc.InvalidateLightParam(this, ies_power);
            break;
        case cc_projector_area_amt:
            theIESColorParamsDlgProc.InvalidateLightParam(this, ies_projector_area_amt);
            break;
        default:
            break;
        }
    } else if (which == blk_common_photon && id == cp_active_photon_type) {
        thePhotonParamsDlgProc.UpdateLightUI(now, this, 0);
    } else if (which == blk_focus && id == fo_focus_falloff) {
        // The spot icon shows the falloff.
        displayCache.shapeValid = NEVER;
    } else if (which == blk_area && (id == ar_x_scale || id == ar_y_scale || id == ar_z_scale)) {
        displayCache.Invalidate();
    }
}

void OLight::ReactToCurveChange(int ref, TimeValue now) {
    curveCaches[CacheOfCurve(ref)].validity = NEVER;
    RolloutOfCurve(ref).UpdateLightUI(now, this, 0);
}
