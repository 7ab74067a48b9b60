// The camera block's accessor: the FOV couplings, target distances, clip and range order.
#include "ocam_accessor.h"

#include <algorithm>
#include <optional>
#include "fov_math.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/macrorec.h"
#include "ocam.h"

OCamAccessor theOCamAccessor;

namespace {

int g_writeScopes = 0;
bool g_showingControls = false;
// What a Set has decided before the block holds it: Get derives the FOV's other forms from
// these meanwhile, so that controls shown during the Set show the new values.
std::optional<float> g_pendingFov, g_pendingFilmGate;

// Width over height of the render's image.
float ImageAspect() {
    Interface* ip = GetCOREInterface();
    int height = ip->GetRendHeight();
    return height > 0 ? float(ip->GetRendWidth()) / float(height) : 1.0f;
}

float FovAt(IParamBlock2* pb, TimeValue t, Interval& valid) {
    if (g_pendingFov) return *g_pendingFov;
    float fov = 0.0f;
    pb->GetValue(cam_fov_internal, t, fov, valid);
    return fov;
}

float FilmGateAt(IParamBlock2* pb, TimeValue t, Interval& valid) {
    if (g_pendingFilmGate) return *g_pendingFilmGate;
    float gate = 0.0f;
    pb->GetValue(cam_filmgate, t, gate, valid);
    return gate;
}

// The FOV in degrees as its type shows it.
float ShownFov(IParamBlock2* pb, TimeValue t, Interval& valid) {
    int type = pb->GetInt(cam_fov_type, t);
    return RadToDeg(
        HorizontalFovToDisplayed(FovAt(pb, t, valid), type, FilmGateAt(pb, t, valid), ImageAspect()));
}

float FocalLength(IParamBlock2* pb, TimeValue t, Interval& valid) {
    return FocalLengthFromFov(FovAt(pb, t, valid), FilmGateAt(pb, t, valid));
}

// The FOV's derived values written into the block, and its control shown again.
void PublishFov(IParamBlock2* pb, TimeValue t) {
    Interval valid = FOREVER;
    pb->SetValue(cam_focal_length, t, FocalLength(pb, t, valid));
    pb->SetValue(cam_fov, t, ShownFov(pb, t, valid));
    pb->GetDesc()->InvalidateUI(cam_fov);
}

// The focal length and the film gate mean nothing from half a turn on: their controls are off.
void ShowFovControls(IParamBlock2* pb, TimeValue t) {
    IParamMap2* map = pb->GetMap();
    if (!map || g_showingControls) return;
    g_showingControls = true;
    Interval valid = FOREVER;
    BOOL lens = FovAt(pb, t, valid) < kPi;
    map->Enable(cam_focal_length, lens);
    map->Enable(cam_filmgate, lens);
    map->Invalidate(cam_focal_length);
    map->Invalidate(cam_filmgate);
    g_showingControls = false;
}

void PreserveAfterFovChange(OCam* cam, TimeValue t, float oldFov) {
    if (!cam->pblock->GetInt(cam_preserve_view, t)) return;
    Interval valid = FOREVER;
    cam->PreserveViewOnFov(t, oldFov, FovAt(cam->pblock, t, valid));
}

// A near distance set beyond the far one takes the far one along, and a far one set below the
// near one the near one.
void KeepOrder(IParamBlock2* pb, TimeValue t, float value, ParamID other, bool otherIsFar) {
    float current = pb->GetFloat(other, t);
    if (otherIsFar ? value <= current : value >= current) return;
    pb->SetValue(other, t, value);
    pb->GetDesc()->InvalidateUI(other);
}

} // namespace

CameraBlockWrites::CameraBlockWrites() {
    ++g_writeScopes;
    GetCOREInterface()->GetMacroRecorder()->Disable();
}

CameraBlockWrites::~CameraBlockWrites() {
    GetCOREInterface()->GetMacroRecorder()->Enable();
    --g_writeScopes;
}

bool CameraBlockWrites::Open() { return g_writeScopes > 0; }

void StoreCameraFov(OCam* cam, TimeValue t, float fov) {
    CameraBlockWrites writes;
    fov = std::clamp(fov, kMinFov, kMaxFov);
    cam->pblock->SetValue(cam_fov_internal, t, fov);
    PublishFov(cam->pblock, t);
}

void OCamAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto* cam = dynamic_cast<OCam*>(owner);
    if (!cam || !cam->pblock || !cam->Armed() || CameraBlockWrites::Open()) return;
    IParamBlock2* pb = cam->pblock;
    CameraBlockWrites writes;
    Interval valid = FOREVER;
    switch (id) {
    case cam_fov_internal:
        v.f = std::clamp(v.f, kMinFov, kMaxFov);
        g_pendingFov = v.f;
        PublishFov(pb, t);
        g_pendingFov.reset();
        break;
    case cam_fov: {
        float old = FovAt(pb, t, valid);
        int type = pb->GetInt(cam_fov_type, t);
        StoreCameraFov(
            cam, t, DisplayedFovToHorizontal(DegToRad(v.f), type, FilmGateAt(pb, t, valid), ImageAspect()));
        PreserveAfterFovChange(cam, t, old);
        break;
    }
    case cam_focal_length: {
        float old = FovAt(pb, t, valid);
        StoreCameraFov(cam, t, FovFromFocalLength(v.f, FilmGateAt(pb, t, valid)));
        PreserveAfterFovChange(cam, t, old);
        break;
    }
    case cam_filmgate: {
        float old = FovAt(pb, t, valid);
        float focalLength = FocalLength(pb, t, valid);
        g_pendingFilmGate = v.f;
        StoreCameraFov(cam, t, FovFromFilmGate(v.f, focalLength));
        pb->GetDesc()->InvalidateUI(cam_focal_length);
        g_pendingFilmGate.reset();
        PreserveAfterFovChange(cam, t, old);
        break;
    }
    case cam_target_distance_internal:
    case cam_target_distance:
        cam->SetTDist(t, v.f);
        break;
    case cam_clip_near:
        KeepOrder(pb, t, v.f, cam_clip_far, true);
        break;
    case cam_clip_far:
        KeepOrder(pb, t, v.f, cam_clip_near, false);
        break;
    case cam_range_near:
        KeepOrder(pb, t, v.f, cam_range_far, true);
        break;
    case cam_range_far:
        KeepOrder(pb, t, v.f, cam_range_near, false);
        break;
    default:
        break;
    }
}

void OCamAccessor::Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t, Interval& valid) {
    auto* cam = dynamic_cast<OCam*>(owner);
    if (!cam || !cam->pblock) return;
    IParamBlock2* pb = cam->pblock;
    switch (id) {
    case cam_fov:
        v.f = ShownFov(pb, t, valid);
        ShowFovControls(pb, t);
        break;
    case cam_focal_length:
        v.f = FocalLength(pb, t, valid);
        ShowFovControls(pb, t);
        break;
    case cam_target_distance:
        v.f = cam->GetTDist(t, valid);
        break;
    default:
        break;
    }
}

BOOL OCamAccessor::KeyFrameAtTime(ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto* cam = dynamic_cast<OCam*>(owner);
    if (!cam || !cam->pblock) return FALSE;
    switch (id) {
    case cam_fov:
    case cam_focal_length:
        return cam->pblock->KeyFrameAtTime(cam_fov_internal, t);
    case cam_target_distance:
        // A target camera's distance is where its target is, not a value of its own.
        return cam->MeasuresTarget() ? FALSE : cam->pblock->KeyFrameAtTime(cam_target_distance_internal, t);
    default:
        return FALSE;
    }
}
