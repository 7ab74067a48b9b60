// The camera module's lens plug-ins: the scene objects a camera holds as its lens. Each owns one
// projection (projections.h), to which it hands every operation of the engine's lens interface,
// and pulls its settings into it at each update: the fisheye ("Spherical") and the panorama their
// aspect, lock and crop and the camera's FOV, the environment mapper its map type, the private
// cylindrical lens the camera's FOV. The three with a block have a floating settings dialog
// (lens_dialogs.cpp).
#pragma once

#include <windows.h>
#include "host/iparamb2.h"
#include "host/timechange.h"
#include "projections.h"
#include "support/lens_base.h"

constexpr Class_ID SPHERE_LENS_CLASS_ID(0x33e03730, 0x4dc65fa8);
constexpr Class_ID CYLIN_LENS_CLASS_ID(0x18121724, 0x1b403660);
constexpr Class_ID PANO_LENS_CLASS_ID(0x37977ac0, 0x15fb515b);
constexpr Class_ID ENV_MAPPER_LENS_CLASS_ID(0x630228a2, 0x5ce667de);

// Every lens block is block 0 on reference 0. Changing these values, or the parameter ids below,
// breaks scenes saved earlier.
enum : BlockID { lens_params = 0 };
enum : int { LENS_PBLOCK_REF = 0 };
// sl_params and pl_params
enum AngularLensParam : ParamID { al_aspect = 0, al_lock_aspect_on = 1, al_crop_on = 2 };
// eml_params
enum EnvMapperLensParam : ParamID { eml_map_type = 0 };

ClassDesc2* GetSphereLensDesc();
ClassDesc2* GetCylinLensDesc();
ClassDesc2* GetPanoLensDesc();
ClassDesc2* GetEnvMapperLensDesc();

// Every lens operation of the plug-in is its projection's.
template <class Projection> class ProjectionLens : public ILensBase {
public:
    using ReferenceTarget::Clone;
    OstrelLensShader* Clone() override { return projection.Clone(); }
    int GetTypeID() override { return projection.GetTypeID(); }
    void SetupProjection(int width, int height, float aspect, float& xscale, float& yscale) override {
        projection.SetupProjection(width, height, aspect, xscale, yscale);
    }
    void InitFromContext(RenderGlobalContext* rgc) override { projection.InitFromContext(rgc); }
    int GenerateRay(ShadeContext& sc, const float uv[2], const float* engineData, Ray& ray) override {
        return projection.GenerateRay(sc, uv, engineData, ray);
    }
    int GenerateDOFRay(float lu, float lv, const OstrelCameraRay& in, Ray& out) override {
        return projection.GenerateDOFRay(lu, lv, in, out);
    }
    int QueryA(int what) override { return projection.QueryA(what); }
    int QueryB() override { return projection.QueryB(); }
    Point2 MapToScreen(Point3& p) override { return projection.MapToScreen(p); }
    void RayDifferentials(ShadeContext& sc, float out[4], Point3& v, Point3 tri[3]) override {
        projection.RayDifferentials(sc, out, v, tri);
    }
    int QueryC() override { return projection.QueryC(); }
    int QueryD() override { return projection.QueryD(); }
    float GetRayDiameter(Point3& p) override { return projection.GetRayDiameter(p); }
    float GetRayConeAngle(Point3& p) override { return projection.GetRayConeAngle(p); }
    void SetDOF(int on) override { projection.SetDOF(on); }
    void SetFocusDistance(float distance) override { projection.SetFocusDistance(distance); }
    void SetFStop(float fstop) override { projection.SetFStop(fstop); }
    void SetFOV(float fov) override { projection.SetFOV(fov); }
    int GetDOF() override { return projection.GetDOF(); }
    float GetFocusDistance() override { return projection.GetFocusDistance(); }
    float GetFStop() override { return projection.GetFStop(); }
    float GetFOV() override { return projection.GetFOV(); }

    void SetCamera(GenCamera* cam) override { camera = cam; }
    GenCamera* Camera() const { return camera; }

    Projection projection;

protected:
    GenCamera* camera = nullptr;
    // What the last update read holds over; NEVER when made and after every change.
    Interval validity;
};

// Where a lens class keeps its dialog between openings: the template, procedure and crop control
// of its dialog, what a time change refreshes (nullptr: nothing), the placement of the last dialog
// of the class closed, and the one dialog of the class that is open.
class LensDialog;
struct LensDialogClass {
    int dialogId;
    int cropControlId;
    DLGPROC proc;
    void (*timeRefresh)(HWND dialog, IParamBlock2* pb, TimeValue t);
    WINDOWPLACEMENT placement{};
    bool placed = false;
    LensDialog* current = nullptr;
};

// The floating settings dialog of a lens plug-in with a block. One dialog of a class is open at a
// time: opening another closes it.
class LensDialog : public TimeChangeCallback {
public:
    LensDialog(LensDialogClass& dialogClass, IParamBlock2*& pblock)
        : dialogClass(dialogClass), pblock(pblock) {}
    ~LensDialog() { Close(); }
    LensDialog(const LensDialog&) = delete;
    LensDialog& operator=(const LensDialog&) = delete;

    // Made as the camera's block rollout's child window (the host's main window without one) and
    // registered with the host; nothing without a camera, when open already or when the window
    // cannot be made.
    void Open(GenCamera* camera);
    void Close();
    // WM_DESTROY of the window: the time-change callback and the window unregistered.
    void Gone();
    HWND Window() const { return hwnd; }
    IParamBlock2* Block() const { return pblock; }
    LensDialogClass& Class() const { return dialogClass; }
    void TimeChanged(TimeValue t) override;

private:
    LensDialogClass& dialogClass;
    IParamBlock2*& pblock;
    HWND hwnd = nullptr;
};

extern LensDialogClass sphereDialogClass, panoDialogClass, envMapperDialogClass;

// A plug-in with a block on reference 0 and a settings dialog. Self is the plug-in class, whose
// descriptor is GetLensClassDesc and whose block names its sub-anim.
template <class Projection, class Self> class DialogLens : public ProjectionLens<Projection> {
public:
    // The concrete plug-in makes its block once it is constructed.
    DialogLens(LensDialogClass& dialogClass, int subAnimNameId)
        : dialog(dialogClass, pblock), subAnimName(subAnimNameId) {}

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == LENS_PBLOCK_REF ? pblock : nullptr; }
    // A block (another kind is none); losing it closes the dialog.
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        this->validity = NEVER;
        return REF_SUCCEED;
    }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? pblock : nullptr; }
    TSTR SubAnimName(int i) override;
    int SubNumToRefNum(int subNum) override { return subNum == 0 ? LENS_PBLOCK_REF : -1; }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? pblock : nullptr; }
    IParamBlock2* GetParamBlockByID(BlockID id) override;
    RefTargetHandle Clone(RemapDir& remap) override;
    using ProjectionLens<Projection>::Clone;

    BOOL HasDialog() override { return TRUE; }
    void OpenDialog() override { dialog.Open(this->camera); }
    void CloseDialog() override { dialog.Close(); }
    HWND DialogWindow() const { return dialog.Window(); }

    IParamBlock2* pblock = nullptr;

protected:
    LensDialog dialog;
    int subAnimName;
};

// The fisheye and the panorama: aspect, lock and crop from the block, the FOV from the camera.
template <class Projection, class Self> class AngularLens : public DialogLens<Projection, Self> {
public:
    using DialogLens<Projection, Self>::DialogLens;
    void Update(TimeValue t, Interval& valid) override;
};

class MaxSphereLens : public AngularLens<SphereProjectionLens, MaxSphereLens> {
public:
    MaxSphereLens();
    ClassDesc* GetLensClassDesc() override { return GetSphereLensDesc(); }
};

class MaxPanoLens : public AngularLens<PanoProjectionLens, MaxPanoLens> {
public:
    MaxPanoLens();
    ClassDesc* GetLensClassDesc() override { return GetPanoLensDesc(); }
};

class MaxEnvMapperLens : public DialogLens<EnvMapperProjectionLens, MaxEnvMapperLens> {
public:
    MaxEnvMapperLens();
    ClassDesc* GetLensClassDesc() override { return GetEnvMapperLensDesc(); }
    // The map type from the block.
    void Update(TimeValue t, Interval& valid) override;
};

// The private cylindrical lens: no block, no dialog, no depth of field; the FOV from the camera.
class MaxCylinLens : public ProjectionLens<CylinProjectionLens> {
public:
    using ProjectionLens<CylinProjectionLens>::Clone;
    ClassDesc* GetLensClassDesc() override { return GetCylinLensDesc(); }
    void Update(TimeValue t, Interval& valid) override;
    RefTargetHandle Clone(RemapDir& remap) override;
};
