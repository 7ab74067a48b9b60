// The camera object: construction, references and sub-anims, clone, and the host camera
// operations that the block serves.
#include "ocam.h"

#include <algorithm>
#include "camera_mesh.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "lens_registry.h"
#include "ocam_accessor.h"
#include "resource.h"
#include "support/module.h"
#include "support/ostrelengine.h"

namespace {

// Clipping distances the views can work with.
constexpr float kMinClip = 1e-6f;
constexpr float kMaxClip = 1e32f;

// A missing string becomes "", so callers can assign or return the result without a null check.
const char* Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

// The host's current time, for the camera operations whose signatures carry no time of their own.
TimeValue Now() { return GetCOREInterface()->GetTime(); }

// Besides reading the value, this narrows valid to the span over which the value holds, which is
// how the camera's overall validity builds up.
float FloatAt(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid) {
    float v = 0.0f;
    pb->GetValue(id, t, v, valid);
    return v;
}

// Anything but the hither plane counts as the far one; RangeParam falls back the other way, to the
// near range.
ParamID ClipParam(int which) {
    return which == CAM_HITHER_CLIP ? ParamID(cam_clip_near) : ParamID(cam_clip_far);
}
ParamID RangeParam(int which) {
    return which == ENV_FAR_RANGE ? ParamID(cam_range_far) : ParamID(cam_range_near);
}

} // namespace

// The order matters: the block must exist before its values are written, and the lens type is read
// from the block before a lens can be made.
OCam::OCam(int type) {
    ReplaceReference(OCAM_HOOK_REF, NewOstrelHook());
    GetOCamDesc()->MakeAutoParamBlocks(this);
    // Not armed yet: the accessor leaves these writes alone, so the FOV stays the default.
    pblock->SetValue(cam_type, 0, type);
    pblock->SetValue(cam_filmgate, 0, GetCOREInterface()->GetRendApertureWidth());
    ReplaceReference(OCAM_LENS_REF, LensRegistry::CreateLens(this, pblock->GetInt(cam_lens_type, 0)));
    if (CameraMeshCached())
        mesh = CachedCameraMesh();
    else
        BuildDefaultCameraMesh(this);
    // From here on a write to the block also runs the accessor's couplings, such as the FOV's
    // clamping and the order of the clip planes.
    armed = true;
}

OCam::~OCam() = default;

void OCam::GetClassName(TSTR& s) { s = Text(IDS_CLASS_NAME); }

// Sub-anim i is reference i.
Animatable* OCam::SubAnim(int i) { return GetReference(i); }

TSTR OCam::SubAnimName(int i) {
    switch (i) {
    case OCAM_HOOK_REF:
        return TSTR("Ostrel hook");
    case OCAM_PBLOCK_REF:
        return TSTR(Text(IDS_OCAM_PARAMETERS));
    case OCAM_LENS_REF:
        return TSTR("Lens");
    default:
        return TSTR();
    }
}

IParamBlock2* OCam::GetParamBlockByID(BlockID id) { return pblock && pblock->ID() == id ? pblock : nullptr; }

RefTargetHandle OCam::GetReference(int i) {
    switch (i) {
    case OCAM_HOOK_REF:
        return hook;
    case OCAM_PBLOCK_REF:
        return pblock;
    case OCAM_LENS_REF:
        return lens;
    default:
        return nullptr;
    }
}

void OCam::SetReference(int i, RefTargetHandle target) {
    switch (i) {
    case OCAM_HOOK_REF:
        hook = target;
        break;
    case OCAM_PBLOCK_REF:
        pblock = dynamic_cast<IParamBlock2*>(target);
        break;
    case OCAM_LENS_REF: {
        auto* newLens = dynamic_cast<ILensBase*>(target);
        // A lens let go of (kept for an undo, say) no longer looks through this camera.
        if (lens && lens != newLens) lens->SetCamera(nullptr);
        // The old lens is detached above while the field still points at it; setting the same lens
        // again skips that step and merely attaches it once more.
        lens = newLens;
        if (lens) lens->SetCamera(this);
        break;
    }
    default:
        break;
    }
}

// The constructor has already given the copy a hook, a block and a lens. The last two are replaced
// by clones, and SetReference attaches the cloned lens to the copy rather than to this camera.
RefTargetHandle OCam::Clone(RemapDir& remap) {
    // The copy's body mesh is the one new cameras take.
    auto* copy = new OCam(Type());
    copy->ReplaceReference(OCAM_PBLOCK_REF, remap.CloneRef(pblock));
    copy->ReplaceReference(OCAM_LENS_REF, lens ? remap.CloneRef(lens) : nullptr);
    copy->enabled = enabled;
    BaseClone(this, copy, remap);
    return copy;
}

const char* OCam::GetObjectName() {
    switch (Type()) {
    case ocam_free:
        return Text(IDS_FREE_OCAM);
    case ocam_target:
        return Text(IDS_TARGET_OCAM);
    case ocam_parallel:
        return Text(IDS_PARALLEL_OCAM);
    default:
        return "";
    }
}

void OCam::InitNodeName(TSTR& s) { s = Text(IDS_NODE_NAME); }

Interval OCam::ObjectValidity(TimeValue t) {
    Interval valid = FOREVER;
    // The values themselves are dropped; only the narrowing of valid counts. At time 60, a near
    // clip that holds over 0 to 100 and a far range that holds over 50 to 200 leave 50 to 100.
    for (ParamID id : {cam_fov_internal, cam_target_distance_internal, cam_clip_near, cam_clip_far,
                       cam_range_near, cam_range_far})
        FloatAt(pblock, id, t, valid);
    // The displayed FOV and focal length are derived from the internal FOV, so their controls must
    // be redrawn when it varies over time.
    pblock->GetDesc()->InvalidateUI(cam_fov);
    pblock->GetDesc()->InvalidateUI(cam_focal_length);
    if (lens) {
        lens->SetCamera(this);
        lens->Update(t, valid);
    }
    return valid;
}

// The lens is brought up to date even when cs is null, so a caller can use this just to push the
// depth-of-field settings.
RefResult OCam::EvalCameraState(TimeValue t, Interval& valid, CameraState* cs) {
    if (lens) {
        lens->Update(t, valid);
        int dof = 0;
        pblock->GetValue(cam_dof_on, t, dof, valid);
        lens->SetDOF(dof);
        // With depth of field off, focus distance and f-stop are not read: the lens keeps its last
        // ones, and their animation does not shorten valid.
        if (dof) {
            lens->SetFocusDistance(FloatAt(pblock, cam_dof_focus_distance, t, valid));
            lens->SetFStop(FloatAt(pblock, cam_dof_fstop, t, valid));
        }
    }
    if (!cs) return REF_SUCCEED;
    cs->isOrtho = IsOrtho();
    cs->fov = GetFOV(t, valid);
    cs->tdist = GetTDist(t, valid);
    cs->horzLine = GetHorzLineState();
    cs->manualClip = GetManualClip();
    cs->hither = GetClipDist(t, CAM_HITHER_CLIP, valid);
    cs->yon = GetClipDist(t, CAM_YON_CLIP, valid);
    cs->nearRange = GetEnvRange(t, ENV_NEAR_RANGE, valid);
    cs->farRange = GetEnvRange(t, ENV_FAR_RANGE, valid);
    return REF_SUCCEED;
}

void OCam::SetOrtho(BOOL b) { pblock->SetValue(cam_ortho_on, Now(), b ? 1 : 0); }
BOOL OCam::IsOrtho() { return pblock->GetInt(cam_ortho_on, Now()); }

// The angle is horizontal and in radians; the accessor clamps it and rewrites the shown FOV and
// the focal length from it.
void OCam::SetFOV(TimeValue t, float f) { pblock->SetValue(cam_fov_internal, t, f); }

float OCam::GetFOV(TimeValue t, Interval& valid) {
    return std::max(FloatAt(pblock, cam_fov_internal, t, valid), 0.0f);
}

int OCam::GetManualClip() { return pblock->GetInt(cam_clip_on, Now()); }
void OCam::SetManualClip(int onOff) { pblock->SetValue(cam_clip_on, Now(), onOff ? 1 : 0); }

// The clamp applies to the answer alone, so a stored distance of 0 stays in the block but reads as
// 1e-6 here.
float OCam::GetClipDist(TimeValue t, int which, Interval& valid) {
    return std::clamp(FloatAt(pblock, ClipParam(which), t, valid), kMinClip, kMaxClip);
}

// The accessor keeps near and far in order during this write: setting near to 50 while far is 30
// moves far to 50 as well.
void OCam::SetClipDist(TimeValue t, int which, float f) {
    pblock->SetValue(ClipParam(which), t, f);
    NotifyDependents(FOREVER, PART_TOPO | PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL);
}

void OCam::SetEnvRange(TimeValue t, int which, float f) {
    pblock->SetValue(RangeParam(which), t, f);
    NotifyDependents(FOREVER, PART_TOPO | PART_GEOM, REFMSG_CHANGE, NOTIFY_ALL);
}

float OCam::GetEnvRange(TimeValue t, int which, Interval& valid) {
    return FloatAt(pblock, RangeParam(which), t, valid);
}

void OCam::SetEnvDisplay(BOOL b, int) { pblock->SetValue(cam_range_show_on, Now(), b ? 1 : 0); }
BOOL OCam::GetEnvDisplay() { return pblock->GetInt(cam_range_show_on, Now()); }
void OCam::SetConeState(int s) { pblock->SetValue(cam_display_cone_show_on, Now(), s ? 1 : 0); }
int OCam::GetConeState() { return pblock->GetInt(cam_display_cone_show_on, Now()); }
void OCam::SetHorzLineState(int s) { pblock->SetValue(cam_display_horizon_on, Now(), s ? 1 : 0); }
int OCam::GetHorzLineState() { return pblock->GetInt(cam_display_horizon_on, Now()); }
void OCam::SetFOVType(int ft) { pblock->SetValue(cam_fov_type, Now(), ft); }
int OCam::GetFOVType() { return pblock->GetInt(cam_fov_type, Now()); }
// SetReference can leave the block null, in which case the camera answers as a free one.
int OCam::Type() { return pblock ? pblock->GetInt(cam_type, 0) : ocam_free; }

// The guard is shared by all cameras and makes a nested call return at once, should redrawing the
// controls lead back here.
void OCam::RenderApertureChanged(TimeValue) {
    static bool busy = false;
    if (busy) return;
    busy = true;
    pblock->GetDesc()->InvalidateUI(cam_fov);
    pblock->GetDesc()->InvalidateUI(cam_focal_length);
    busy = false;
}

void OCam::SetLensType(int typeId) {
    // The dialog belongs to the outgoing lens, so it is closed before the reference is replaced
    // and that lens may be gone.
    if (lens) lens->CloseDialog();
    ReplaceReference(OCAM_LENS_REF, LensRegistry::CreateLens(this, typeId));
    pblock->SetValue(cam_lens_type, Now(), typeId);
    // The lens is also a sub-anim, so dependents are told that the tree has changed, once both the
    // new lens and its type are in place.
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}
