// The shadow type's class descriptor, its block "Ostrel Shadow Params" and the scale-lock
// accessor. The block descriptor names the class descriptor, so that is defined first.
#include "host/interface.h"
#include "host/macrorec.h"
#include "resource.h"
#include "shadow_type.h"
#include "support/module.h"

namespace {
// Describes the shadow type to the host and keeps its three scales in proportion while the lock is
// on. A value written to a scale or to the lock reaches the accessor, which finds the block
// through the owning type. Switching the lock on stores the current scales as a ratio; a later
// change of one scale is divided by its stored share, and the result multiplies the other two. A
// flag shared by all shadow types stops those follow-up writes from starting another round, and
// the macro recorder is off while they run.
OtRayShadowsClassDesc rayShadowsDesc;

// Goes with the float spinners, whose useful step depends on the size of the value; the sample
// counts step by a fixed 1.0 instead.
constexpr float kAuto = SPIN_AUTOSCALE;
constexpr float kHuge = 100000000.0f;
constexpr int kMaxCount = 9999999;
} // namespace

// The descriptor is a static of this module, so callers must not delete it.
ClassDesc2* GetOtRayShadowsDesc() { return &rayShadowsDesc; }

// The loading flag is ignored: an object made for a scene being read starts out like a newly
// created one.
void* OtRayShadowsClassDesc::Create(BOOL) { return new OtRayShadowType; }

// The pointer leads into the module's one string buffer, so the next GetString call overwrites the
// name. A missing string gives an empty name, not nullptr.
const char* OtRayShadowsClassDesc::ClassName() {
    const char* s = GetString(IDS_RAY_SHADOWS);
    return s ? s : "";
}

// Read at each call because the static descriptor is constructed before the module entry stores
// the handle.
HINSTANCE OtRayShadowsClassDesc::GetHInstance() { return hInstance; }

CStr OtRayShadowsClassDesc::GetOwnerNotice() { return CStr("Ostrel t/q ray-traced shadows"); }

// One object serves every shadow type, as it keeps no state of its own; Set learns from its owner
// argument whose block to work on.
ShadPBAccessor theShadPBAccessor;

// clang-format off
static ParamBlockDesc2 shadowParamsDesc(
    shadow_params, "Ostrel Shadow Params", IDS_BASIC_PARAMETERS, &rayShadowsDesc, P_AUTO_CONSTRUCT | P_AUTO_UI,
    kShadowBlockRef, IDD_RAY_SHADOWS, IDS_BASIC_PARAMETERS, 0, 0, nullptr,
    // id                internal name        type            flags            local name
    sp_mode,             "mode",              TYPE_INT,       0,               IDS_SHADOW_MODE,
        p_default, shadow_sharp, p_ui, TYPE_INTLISTBOX, IDC_MODE, 0, p_end,
    sp_transparency_on,  "transparency_on",   TYPE_BOOL,      0,               IDS_TRANSPARENCY_ON,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_TRANSPARENCY, p_end,
    sp_bias,             "bias",              TYPE_FLOAT,     P_ANIMATABLE,    IDS_BIAS,
        p_default, 0.1f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_BIAS_EDIT, IDC_BIAS_SPIN, kAuto, p_end,
    sp_blur,             "blur",              TYPE_FLOAT,     P_ANIMATABLE,    IDS_BLUR,
        p_default, 1.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_BLUR_EDIT, IDC_BLUR_SPIN, kAuto, p_end,
    sp_x_scale,          "x_scale",           TYPE_FLOAT,     P_ANIMATABLE,    IDS_X_SCALE,
        p_default, 5.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_X_SCALE_EDIT, IDC_X_SCALE_SPIN, kAuto,
        p_accessor, &theShadPBAccessor, p_end,
    sp_y_scale,          "y_scale",           TYPE_FLOAT,     P_ANIMATABLE,    IDS_Y_SCALE,
        p_default, 5.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_Y_SCALE_EDIT, IDC_Y_SCALE_SPIN, kAuto,
        p_accessor, &theShadPBAccessor, p_end,
    sp_z_scale,          "z_scale",           TYPE_FLOAT,     P_ANIMATABLE,    IDS_Z_SCALE,
        p_default, 5.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_Z_SCALE_EDIT, IDC_Z_SCALE_SPIN, kAuto,
        p_accessor, &theShadPBAccessor, p_end,
    sp_scale_lock_on,    "scale_lock_on",     TYPE_BOOL,      P_RESET_DEFAULT, IDS_SCALE_LOCK_ON,
        p_default, FALSE, p_ui, TYPE_CHECKBUTTON, IDC_SCALE_LOCK, p_accessor, &theShadPBAccessor, p_end,
    sp_scale_aspect,     "scale_aspect",      TYPE_POINT3,    P_RESET_DEFAULT, IDS_SCALE_ASPECT,
        p_default, Point3(-1.0f, -1.0f, -1.0f), p_end,
    sp_initial_samples,  "initial_samples",   TYPE_INT,       P_ANIMATABLE,    IDS_INITIAL_SAMPLES,
        p_default, 8, p_range, 1, kMaxCount,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_INITIAL_EDIT, IDC_INITIAL_SPIN, 1.0f, p_end,
    sp_max_samples,      "max_samples",       TYPE_INT,       P_ANIMATABLE,    IDS_MAX_SAMPLES,
        p_default, 64, p_range, 1, kMaxCount,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_MAX_EDIT, IDC_MAX_SPIN, 1.0f, p_end,
    sp_max_error,        "max_error",         TYPE_PCNT_FRAC, P_ANIMATABLE,    IDS_MAX_ERROR,
        p_default, 0.1f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ERROR_EDIT, IDC_ERROR_SPIN, kAuto, p_end,
    sp_num_path_samples, "num_path_samples",  TYPE_INT,       P_ANIMATABLE,    IDS_NUM_PATH_SAMPLES,
        p_default, 2, p_range, 1, kMaxCount,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_PATH_EDIT, IDC_PATH_SPIN, 1.0f, p_end,
    p_end);
// clang-format on

ParamBlockDesc2* GetShadowParamsDesc() { return &shadowParamsDesc; }

namespace {

// Set while the accessor itself writes the other scales, so that those writes change nothing
// further.
bool coupledChangeUnderWay = false;

// The order must be x, y, z: a position here is also the index into the Point3 that holds the
// ratio.
const ParamID kScales[3] = {sp_x_scale, sp_y_scale, sp_z_scale};

// The macro recorder off for the writes the accessor makes on its own.
class RecorderOff {
public:
    // The recorder may be missing, in which case both the constructor and the destructor do
    // nothing.
    RecorderOff() : recorder(GetCOREInterface()->GetMacroRecorder()) {
        if (recorder) recorder->Disable();
    }
    ~RecorderOff() {
        if (recorder) recorder->Enable();
    }
    RecorderOff(const RecorderOff&) = delete;
    RecorderOff& operator=(const RecorderOff&) = delete;

private:
    MacroRecorder* recorder;
};

// Raises the flag for one scope, so that each early return lowers it too. It must not be nested,
// since the inner destructor would lower the flag while the outer change still runs; Set makes one
// only after finding the flag down.
class CoupledChange {
public:
    CoupledChange() { coupledChangeUnderWay = true; }
    ~CoupledChange() { coupledChangeUnderWay = false; }
    CoupledChange(const CoupledChange&) = delete;
    CoupledChange& operator=(const CoupledChange&) = delete;
};

// Gives 0, 1 or 2 for a scale and -1 for any other parameter; sp_y_scale gives 1.
int AxisOf(ParamID id) {
    for (int axis = 0; axis < 3; ++axis)
        if (kScales[axis] == id) return axis;
    return -1;
}

} // namespace

// Leaves v as it came and writes only the parameters that depend on it. An owner of another class,
// or a type that has no block yet, ends the call at once.
void ShadPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto* type = dynamic_cast<OtRayShadowType*>(owner);
    IParamBlock2* pb = type ? type->pblock : nullptr;
    if (!pb) return;

    if (id == sp_scale_lock_on) {
        // The lock keeps the ratio of the scales as they stand when it goes on; off, no ratio.
        Point3 aspect(-1.0f, -1.0f, -1.0f);
        // The new lock state is taken from v, the value being set, and not from the block.
        if (v.i)
            aspect =
                Point3(pb->GetFloat(sp_x_scale, t), pb->GetFloat(sp_y_scale, t), pb->GetFloat(sp_z_scale, t));
        RecorderOff off;
        // sp_scale_aspect has no accessor, so this write does not lead back here.
        pb->SetValue(sp_scale_aspect, t, aspect);
        return;
    }

    const int axis = AxisOf(id);
    // Without the flag test, writing y on behalf of x would write x again, and so on without end.
    if (axis < 0 || coupledChangeUnderWay || !pb->GetInt(sp_scale_lock_on, t)) return;
    CoupledChange change;
    const Point3 aspect = pb->GetPoint3(sp_scale_aspect, t);
    // Before the lock was ever on, or with a scale of 0 when it went on, there is no ratio.
    if (!(aspect[axis] > 0.0f)) return;
    // Locked at scales (4, 2, 5), setting x to 6 gives 6 / 4 = 1.5, so y becomes 3 and z 7.5.
    // Since the stored ratio is used and not the current scales, setting x to 0 zeroes all three,
    // yet setting it to 2 afterwards brings back 2, 1 and 2.5.
    const float factor = v.f / aspect[axis];
    {
        RecorderOff off;
        for (int other = 0; other < 3; ++other)
            if (other != axis) pb->SetValue(kScales[other], t, aspect[other] * factor);
    }
    // There is a map only while a rollout shows the block; its scale fields are then marked for
    // redrawing.
    if (IParamMap2* map = pb->GetMap())
        for (ParamID scale : kScales)
            map->Invalidate(scale);
}
