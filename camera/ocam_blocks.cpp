// The camera's class descriptor and the descriptor of its block "camera_parameters". The block
// descriptor names the class descriptor, so it is defined first, in this file.
#include "camera_mesh.h"
#include "common/mathconst.h"
#include "ocam.h"
#include "ocam_accessor.h"
#include "ocam_rollout.h"
#include "resource.h"
#include "support/module.h"

namespace {
// The one instance of the class descriptor, at file scope with static storage. Objects of one
// source file are constructed from top to bottom, so it is complete when cameraParams below passes
// its address to the block descriptor's constructor. Between two source files the order of
// construction is not fixed, so moving either definition elsewhere would lose that guarantee. The
// unnamed namespace keeps the name private to this file; GetOCamDesc hands out the address.
OCamClassDesc ocamDesc;

// Looks up a resource string and turns a null result into an empty string, so the descriptor's
// text methods return a usable pointer even when an ID has no text. The pointer is otherwise
// passed on just as GetString gave it: how long it stays valid, and whether a later lookup reuses
// the same storage, is decided there. A caller that has to keep the text should make its own copy.
const char* Text(int id) {
    const char* s = GetString(id);
    // The literal has static storage, so the fallback stays valid for the life of the module. With
    // no string for IDS_CATEGORY, for example, Category returns a pointer to a lone terminator and
    // not null.
    return s ? s : "";
}
} // namespace

// Returns the address of the static descriptor, so the result is never null, is the same on each
// call and must not be deleted. It is also the object whose BeginCreate passes itself to the
// creation manager, which means that the manager's cd->Create ends in the Create below.
ClassDesc2* GetOCamDesc() { return &ocamDesc; }

// The cast matters because the result travels as void*, which forgets the type. If Animatable is
// not at the start of OCam, the two pointers differ in value, and a receiver that casts back to
// Animatable* needs the Animatable address. OCamCreationManager::Place does exactly that, going
// from void* to Animatable* and then down to OCam*. Change both ends together or neither. The
// argument is ignored, so each new camera starts as ocam_target; a click without a drag switches
// it to ocam_free later, in Complete. The object comes from a plain new and passes to the caller.
void* OCamClassDesc::Create(BOOL) { return static_cast<Animatable*>(new OCam(ocam_target)); }
// The string is looked up on each call and not stored in the descriptor, so nothing is read from
// the resources while static objects are still being constructed.
const char* OCamClassDesc::ClassName() { return Text(IDS_CLASS_NAME); }
const char* OCamClassDesc::Category() { return Text(IDS_CATEGORY); }
// Empties the camera mesh cache, which is shared by the class and not held by one camera. It
// touches no parameter: the defaults of a new block are the p_default values in cameraParams, and
// existing cameras keep their values. The argument makes no difference.
void OCamClassDesc::ResetClassParams(BOOL) { ClearCameraMeshCache(); }
// Reads the module's global handle at the time of the call. The descriptor is constructed during
// static initialization, when that handle may not have been set yet, so a copy taken in a
// constructor could be stale.
HINSTANCE OCamClassDesc::GetHInstance() { return hInstance; }
// Returns a string object by value, unlike the two text methods above, which return bare pointers.
// Going through Text means that the CStr constructor receives a valid pointer even if the notice
// has no resource string.
CStr OCamClassDesc::GetOwnerNotice() { return CStr(Text(IDS_OWNER_NOTICE)); }

// clang-format off
static ParamBlockDesc2 cameraParams(
    ocam_params, "camera_parameters", IDS_OCAM_PARAMETERS, &ocamDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, OCAM_PBLOCK_REF,
    IDD_OCAM_PARAMS, IDS_OCAM_PARAMETERS, 0, 0, &theOCamDlgProc,
    // id                          internal name                 type        flags                     local name
    cam_fov_internal,              "fov_internal",               TYPE_FLOAT, P_ANIMATABLE,             IDS_FOV,
        p_default, kPi / 4.0f, p_range, 4.363323e-7f, kTwoPi, p_accessor, &theOCamAccessor, p_end,
    cam_fov,                       "fov",                        TYPE_FLOAT, P_TRANSIENT | P_NO_INIT,  IDS_FOV_UI,
        p_default, 45.0f, p_range, 0.000025f, 360.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_FOV_EDIT, IDC_FOV_SPIN, 0.1f, p_accessor, &theOCamAccessor, p_end,
    cam_focal_length,              "focal_length",               TYPE_FLOAT, P_TRANSIENT | P_NO_INIT,  IDS_FOCAL_LENGTH,
        p_default, 45.0f, p_range, 0.0001f, 10000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_FOCAL_EDIT, IDC_FOCAL_SPIN, 0.1f, p_accessor, &theOCamAccessor, p_end,
    cam_filmgate,                  "filmgate",                   TYPE_FLOAT, 0,                        IDS_APERTURE,
        p_default, 45.0f, p_range, 1e-6f, 360.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_FILMGATE_EDIT, IDC_FILMGATE_SPIN, 0.1f, p_accessor, &theOCamAccessor, p_end,
    cam_target_distance_internal,  "target_distance_internal",   TYPE_FLOAT, P_ANIMATABLE,             IDS_TARGET_DISTANCE,
        p_default, 160.0f, p_range, 0.001f, 1e30f, p_accessor, &theOCamAccessor, p_end,
    cam_target_distance,           "target_distance",            TYPE_FLOAT, P_TRANSIENT,              IDS_TARGET_DISTANCE,
        p_default, 160.0f, p_range, 0.001f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_TDIST_EDIT, IDC_TDIST_SPIN, SPIN_AUTOSCALE,
        p_accessor, &theOCamAccessor, p_end,
    cam_preserve_view,             "preserve_view",              TYPE_BOOL,  P_RESET_DEFAULT,          IDS_PRESERVE_VIEW,
        p_default, FALSE, p_ui, TYPE_CHECKBUTTON, IDC_PRESERVE_VIEW, p_end,
    cam_clip_near,                 "clip_near",                  TYPE_FLOAT, P_ANIMATABLE,             IDS_CLIP_NEAR,
        p_default, 1.0f, p_range, 0.0f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_CLIP_NEAR_EDIT, IDC_CLIP_NEAR_SPIN, SPIN_AUTOSCALE,
        p_accessor, &theOCamAccessor, p_end,
    cam_clip_far,                  "clip_far",                   TYPE_FLOAT, P_ANIMATABLE,             IDS_CLIP_FAR,
        p_default, 1000.0f, p_range, 0.0f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_CLIP_FAR_EDIT, IDC_CLIP_FAR_SPIN, SPIN_AUTOSCALE,
        p_accessor, &theOCamAccessor, p_end,
    cam_range_near,                "range_near",                 TYPE_FLOAT, P_ANIMATABLE,             IDS_RANGE_NEAR,
        p_default, 0.0f, p_range, 0.0f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_RANGE_NEAR_EDIT, IDC_RANGE_NEAR_SPIN, SPIN_AUTOSCALE,
        p_accessor, &theOCamAccessor, p_end,
    cam_range_far,                 "range_far",                  TYPE_FLOAT, P_ANIMATABLE,             IDS_RANGE_FAR,
        p_default, 1000.0f, p_range, 0.0f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_RANGE_FAR_EDIT, IDC_RANGE_FAR_SPIN, SPIN_AUTOSCALE,
        p_accessor, &theOCamAccessor, p_end,
    cam_fov_type,                  "fov_type",                   TYPE_INT,   0,                        IDS_FOV_TYPE,
        p_default, 0, p_range, 0, 2, p_end,
    cam_type,                      "cam_type",                   TYPE_INT,   0,                        IDS_CAMERA_TYPE,
        p_default, 0, p_range, 0, 2, p_end,
    cam_lens_type,                 "lens_type",                  TYPE_INT,   0,                        IDS_LENS_TYPE,
        p_default, 0, p_end,
    cam_display_cone_show_on,      "display_cone_show_on",       TYPE_BOOL,  0,                        IDS_CONE_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_CONE_SHOW_ON, p_end,
    cam_display_horizon_on,        "display_horizon_on",         TYPE_BOOL,  0,                        IDS_HORIZON_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_HORIZON_ON, p_end,
    cam_clip_on,                   "clip_on",                    TYPE_BOOL,  0,                        IDS_CLIP_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_CLIP_ON,
        p_enable_ctrls, 2, cam_clip_solid, cam_clip_color, p_end,
    cam_ortho_on,                  "ortho_on",                   TYPE_BOOL,  0,                        IDS_ORTHO_ON,
        p_default, FALSE, p_end,
    cam_range_show_on,             "range_show_on",              TYPE_BOOL,  0,                        IDS_RANGE_SHOW_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_RANGE_SHOW_ON,
        p_enable_ctrls, 2, cam_range_solid, cam_range_color, p_end,
    cam_dof_on,                    "dof_on",                     TYPE_BOOL,  0,                        IDS_DOF_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_DOF_ON,
        p_enable_ctrls, 3, cam_dof_show_on, cam_dof_focus_distance, cam_dof_fstop, p_end,
    cam_dof_show_on,               "dof_show_on",                TYPE_BOOL,  0,                        IDS_DOF_SHOW_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_DOF_SHOW_ON,
        p_enable_ctrls, 1, cam_dof_solid, p_end,
    cam_dof_focus_distance,        "dof_focus_distance",         TYPE_FLOAT, P_ANIMATABLE,             IDS_FOCUS_DISTANCE,
        p_default, 200.0f, p_range, 0.0f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_FOCUS_EDIT, IDC_FOCUS_SPIN, SPIN_AUTOSCALE, p_end,
    cam_dof_fstop,                 "dof_fstop",                  TYPE_FLOAT, P_ANIMATABLE,             IDS_FSTOP,
        p_default, 7.0f, p_range, 1.2f, 22.8f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_FSTOP_EDIT, IDC_FSTOP_SPIN, 0.1f, p_end,
    cam_icon_size,                 "icon_size",                  TYPE_FLOAT, 0,                        IDS_ICON_SIZE,
        p_default, 1.0f, p_range, 1e-10f, 1e30f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_ICON_SIZE_EDIT, IDC_ICON_SIZE_SPIN, SPIN_AUTOSCALE,
        p_accessor, &theOCamAccessor, p_end,
    cam_icon_fixed_on,             "icon_fixed_on",              TYPE_BOOL,  0,                        IDS_ICON_FIXED_ON,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_ICON_FIXED_ON, p_end,
    cam_display_cone_solid,        "display_cone_solid",         TYPE_BOOL,  0,                        IDS_CONE_SOLID,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_CONE_SOLID, p_end,
    cam_display_cone_flat,         "display_cone_flat",          TYPE_BOOL,  0,                        IDS_CONE_FLAT,
        p_default, FALSE, p_ui, TYPE_SINGLECHECKBOX, IDC_CONE_FLAT, p_end,
    cam_display_cone_color,        "display_cone_color",         TYPE_RGBA,  0,                        IDS_CONE_COLOR,
        p_default, Color(0.78f, 0.9f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_CONE_COLOR, p_end,
    cam_range_solid,               "range_solid",                TYPE_BOOL,  0,                        IDS_RANGE_SOLID,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_RANGE_SOLID, p_end,
    cam_range_color,               "range_color",                TYPE_RGBA,  0,                        IDS_RANGE_COLOR,
        p_default, Color(1.0f, 1.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_RANGE_COLOR, p_end,
    cam_clip_solid,                "clip_solid",                 TYPE_BOOL,  0,                        IDS_CLIP_SOLID,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_CLIP_SOLID, p_end,
    cam_clip_color,                "clip_color",                 TYPE_RGBA,  0,                        IDS_CLIP_COLOR,
        p_default, Color(1.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_CLIP_COLOR, p_end,
    cam_dof_solid,                 "dof_solid",                  TYPE_BOOL,  0,                        IDS_DOF_SOLID,
        p_default, TRUE, p_ui, TYPE_SINGLECHECKBOX, IDC_DOF_SOLID, p_end,
    cam_dof_color,                 "dof_color",                  TYPE_RGBA,  0,                        IDS_DOF_COLOR,
        p_default, Color(0.0f, 0.5f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_DOF_COLOR, p_end,
    cam_icon_opacity,              "icon_opacity",               TYPE_FLOAT, 0,                        IDS_ICON_OPACITY,
        p_default, 50.0f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_ICON_OPACITY_EDIT, IDC_ICON_OPACITY_SPIN, 0.1f, p_end,
    p_end);
// clang-format on
