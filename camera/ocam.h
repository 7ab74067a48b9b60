// OCam, the renderer's camera: a host camera whose settings live in the block
// "camera_parameters" (ocam_blocks.cpp). On top of the host camera it hands depth of field to a
// pluggable lens (lens_plugins.h), keeps the framing at the target plane in its preserve-view
// mode, and carries a body mesh for the viewports (camera_mesh.h). The engine reaches the lens
// through IOCam::GetLens.
#pragma once

#include "host/iparamb2.h"
#include "host/gfx.h"
#include "host/mesh.h"
#include "support/lens_base.h"
#include "support/ostrelgencamera.h"
#include "support/qmclassdesc.h"

constexpr Class_ID OCAM_CLASS_ID(0x399ee5f2, 0x584a71a8);

// Camera types, the values of cam_type.
enum OCamType : int { ocam_free = 0, ocam_target = 1, ocam_parallel = 2 };
// Which angle the FOV shows as, the values of cam_fov_type.
enum OCamFovType : int { fov_horizontal = 0, fov_vertical = 1, fov_diagonal = 2 };

// The block's id and the camera's references. Changing these values, or the parameter ids
// below, breaks scenes saved earlier.
enum : BlockID { ocam_params = 0 };
enum OCamRef : int { OCAM_HOOK_REF = 0, OCAM_PBLOCK_REF = 1, OCAM_LENS_REF = 2, OCAM_NUM_REFS = 3 };

// camera_parameters
enum CameraParam : ParamID {
    cam_fov_internal = 0,
    cam_fov = 1,
    cam_focal_length = 2,
    cam_target_distance_internal = 3,
    cam_clip_near = 4,
    cam_clip_far = 5,
    cam_range_near = 6,
    cam_range_far = 7,
    cam_fov_type = 8,
    cam_type = 9,
    cam_lens_type = 10,
    cam_display_cone_show_on = 11,
    cam_display_horizon_on = 12,
    cam_clip_on = 13,
    cam_ortho_on = 14,
    cam_range_show_on = 15,
    cam_filmgate = 16,
    cam_dof_on = 17,
    cam_dof_show_on = 18,
    cam_dof_focus_distance = 19,
    cam_dof_fstop = 20,
    cam_icon_size = 21,
    cam_icon_fixed_on = 22,
    cam_display_cone_solid = 23,
    cam_display_cone_color = 24,
    cam_range_solid = 25,
    cam_range_color = 26,
    cam_clip_solid = 27,
    cam_clip_color = 28,
    cam_dof_solid = 29,
    cam_dof_color = 30,
    cam_icon_opacity = 31,
    cam_target_distance = 32,
    cam_preserve_view = 33,
    cam_display_cone_flat = 34,
};

// DrawConeSurface's flags.
enum : int { kConeCornerLines = 0x1, kConeSolid = 0x4, kConeSpherical = 0x8 };

// Sent to the camera's dependents after SetType has changed the camera's type and target nodes.
constexpr RefMessage REFMSG_OCAM_TYPE_CHANGED = 529;

class OCamClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    // A target camera; the pointer is the camera's Animatable part, as the host takes it.
    void* Create(BOOL loading = FALSE) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return CAMERA_CLASS_ID; }
    Class_ID ClassID() override { return OCAM_CLASS_ID; }
    const char* Category() override;
    // A new scene: the next camera builds its body mesh again.
    void ResetClassParams(BOOL fileReset) override;
    // Target cameras are made by the module's own creation mode (ocam_create.h).
    int BeginCreate(Interface* i) override;
    int EndCreate(Interface* i) override;
    const char* GetInternalName() override { return "OCam"; }
    HINSTANCE GetHInstance() override;
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetOCamDesc();

// Hands one line to the host's script engine; what becomes of it is the engine's business.
void RunScriptLine(const char* line);

class OCam : public IOCam, public OstrelMaxGenCamera {
public:
    explicit OCam(int type = ocam_target);
    ~OCam() override;

    // The engine's way to the lens.
    ILensBase* GetLens() override { return lens; }

    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return OCAM_CLASS_ID; }
    int NumSubs() override { return OCAM_NUM_REFS; }
    Animatable* SubAnim(int i) override;
    TSTR SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override { return subNum >= 0 && subNum < OCAM_NUM_REFS ? subNum : -1; }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? pblock : nullptr; }
    // Any id whose low 16 bits are the block's.
    IParamBlock2* GetParamBlockByID(BlockID id) override;

    int NumRefs() override { return OCAM_NUM_REFS; }
    RefTargetHandle GetReference(int i) override;
    // A block at 1 and a lens at 2 (another kind is none); a new lens is attached to this camera.
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    const char* GetObjectName() override;
    void InitNodeName(TSTR& s) override;
    void SetExtendedDisplay(int flags) override { extDispFlags = flags; }
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev = nullptr) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next = nullptr) override;

    // How long the camera's state holds from t; also brings the lens up to date.
    Interval ObjectValidity(TimeValue t) override;

    RefResult EvalCameraState(TimeValue t, Interval& valid, CameraState* cs) override;
    void SetOrtho(BOOL b) override;
    BOOL IsOrtho() override;
    void SetFOV(TimeValue t, float f) override;
    float GetFOV(TimeValue t, Interval& valid) override;
    void SetTDist(TimeValue t, float d) override;
    float GetTDist(TimeValue, Interval&) override { return targDist; }
    int GetManualClip() override;
    void SetManualClip(int onOff) override;
    float GetClipDist(TimeValue t, int which, Interval& valid) override;
    void SetClipDist(TimeValue t, int which, float f) override;
    void SetEnvRange(TimeValue t, int which, float f) override;
    float GetEnvRange(TimeValue t, int which, Interval& valid) override;
    void SetEnvDisplay(BOOL b, int notify = TRUE) override;
    BOOL GetEnvDisplay() override;
    void RenderApertureChanged(TimeValue t) override;
    void UpdateTargDistance(TimeValue t, INode* node) override;
    void SetFOVType(int ft) override;
    int GetFOVType() override;

    GenCamera* NewCamera(int type) override { return new OCam(type); }
    void SetConeState(int s) override;
    int GetConeState() override;
    void SetHorzLineState(int s) override;
    int GetHorzLineState() override;
    void Enable(int enab) override { enabled = short(enab); }
    BOOL SetFOVControl(Control*) override { return TRUE; }
    Control* GetFOVControl() override { return nullptr; }
    int Type() override;
    void SetType(int type) override;

    // The viewports (ocam_display.cpp).
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p,
                ViewExp* vpt) override;
    void Snap(TimeValue t, INode* node, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = FALSE) override;
    ObjectState Eval(TimeValue) override { return ObjectState(this); }
    // The free camera's creation procedure (ocam_create.cpp).
    CreateMouseCallBack* GetCreateMouseCallBack() override;

    // A grid of (columns + 1) x (rows + 1) points and columns x rows x 2 faces over the view at
    // distance (at most 1e8): flat, or on the sphere of that radius; past 170 degrees a spherical
    // grid is a cap of rings. Its visible edges are the outline and every quarter line.
    void BuildConeMesh(TimeValue t, Mesh& mesh, float distance, int columns, int rows, bool spherical);
    // The view's four corners at distance d, anticlockwise from (-x, -y).
    void FrustumCorners(TimeValue t, float d, bool spherical, Point3 corners[4]);
    // One view surface at distance d in colour; flags: kConeCornerLines, kConeSolid,
    // kConeSpherical.
    void DrawConeSurface(TimeValue t, GraphicsWindow* gw, float d, const Point3& colour, int flags);
    // The body mesh's transform: the node's object transform without scale, scaled by the icon
    // size (fixed) or so that the body keeps its size on screen.
    void GetIconTM(TimeValue t, INode* node, ViewExp* vpt, Matrix3& tm);

    // Closes the lens dialog and puts a new lens of the class whose lens reports typeId in place
    // (none when no class does); dependents hear REFMSG_SUBANIM_STRUCTURE_CHANGED.
    void SetLensType(int typeId);
    // The dolly zoom: moves the camera along its view axis so that the framing at the target
    // plane stays as it was under the FOV old when the FOV becomes new.
    void PreserveViewOnFov(TimeValue t, float oldFov, float newFov);
    // The first node that shows the camera: the first dependent that is a node, or the node that
    // refers to a dependent; nullptr for none.
    INode* FirstNode();
    // Whether the camera measures its target distance to a target node (a target camera) rather
    // than keeping it in target_distance_internal.
    bool MeasuresTarget();
    // While BeginEditParams says the camera is being created, the rollout locks its type and lens
    // lists.
    static bool EditingInCreateMode();
    // The block accessor runs only on armed cameras: a camera is armed once it is constructed.
    bool Armed() const { return armed; }

    // Fields, in the order the camera keeps them.
    float targDist = 0.0f; // the target distance: SetTDist and UpdateTargDistance set it
    Mesh mesh;             // the body mesh of the viewports
    IParamBlock2* pblock = nullptr;
    ILensBase* lens = nullptr;
    short enabled = 0; // 0 until the creation or a load completes the camera
    int extDispFlags = 0;
    ReferenceTarget* hook = nullptr; // the engine's hook; the camera never calls it

private:
    IOResult LoadMesh(ILoad* iload);
    // The camera's node moved along its own Z axis by distance, in the node's scale.
    static void MoveAlongZ(INode* node, TimeValue t, float distance);

    bool armed = false;
};
