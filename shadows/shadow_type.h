// OtRayShadowType: the ray-traced shadow type that a light keeps as its shadow plug-in. It holds
// the block "Ostrel Shadow Params", shows it in its rollout, and makes the shadow generators of the
// light's render descriptors (shadow_gen.h). Every generator it makes shares its hook's engine
// management and its one shadow ray client, which the type makes when it is created and releases
// when it goes.
#pragma once

#include "host/iparamb2.h"
#include "host/iparamm2.h"
#include "host/shadgen.h"
#include "support/ostrelengine.h"
#include "support/qmclassdesc.h"

inline constexpr Class_ID OTRAYSHADOWS_CLASS_ID{0x334021b9, 0x7eb07bd5};

// The block's id, and the parameter ids of "Ostrel Shadow Params". Changing these values breaks
// scenes saved earlier.
enum ShadowBlockID : BlockID { shadow_params = 0 };
enum ShadowParam : ParamID {
    sp_mode = 0,
    sp_transparency_on = 1,
    sp_bias = 2,
    sp_blur = 3,
    sp_x_scale = 4,
    sp_y_scale = 5,
    sp_z_scale = 6,
    sp_scale_lock_on = 7,
    sp_scale_aspect = 8,
    sp_initial_samples = 9,
    sp_max_samples = 10,
    sp_max_error = 11,
    sp_num_path_samples = 12,
};

// The values of sp_mode.
enum ShadowMode : int {
    shadow_sharp = 0,
    shadow_soft_edge = 1,
    shadow_rectangle = 2,
    shadow_disc = 3,
    shadow_sphere = 4,
};
inline constexpr int kShadowModes = 5;

// References of the type.
enum ShadowRef : int { kShadowBlockRef = 0, kShadowHookRef = 1, kNumShadowRefs = 2 };

// The engine's kind of the type's ray client.
inline constexpr int kShadowClientKind = 4;

class OtRayShadowParamDlg;

class OtRayShadowsClassDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return SHADOW_TYPE_CLASS_ID; }
    Class_ID ClassID() override { return OTRAYSHADOWS_CLASS_ID; }
    const char* Category() override { return ""; }
    const char* GetInternalName() override { return "Ostrel_Ray_Shadows"; }
    HINSTANCE GetHInstance() override;
    CStr GetOwnerNotice() override;
};

ClassDesc2* GetOtRayShadowsDesc();
ParamBlockDesc2* GetShadowParamsDesc();

class OtRayShadowType : public ShadowType {
public:
    OtRayShadowType();
    ~OtRayShadowType() override;

    Class_ID ClassID() override { return OTRAYSHADOWS_CLASS_ID; }
    void GetClassName(TSTR& s) override;
    // Drops every reference, then frees the object.
    void DeleteThis() override;
    // A type with its own hook, management and client, and a clone of this one's block.
    RefTargetHandle Clone(RemapDir& remap) override;

    int NumRefs() override { return kNumShadowRefs; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    TSTR SubAnimName(int i) override;
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override;
    // Only the low 16 bits of the id are compared: any id whose low half is 0 finds the block.
    IParamBlock2* GetParamBlockByID(BlockID id) override;

    // The rollout; it becomes the open one. nullptr when it cannot be made.
    ShadowParamDlg* CreateShadowParamDlg(Interface* ip) override;
    // A new generator for the descriptor, sharing this type's client; nullptr when it cannot be
    // allocated.
    ShadowGenerator* CreateShadowGenerator(LightObject* light, ObjLightDesc* desc, ULONG flags) override;
    BOOL SupportStdMapInterface() override { return FALSE; }
    // One generator serves every direction of an omni light.
    BOOL CanDoOmni() override { return TRUE; }
    // The type keeps no shadow-map settings; the light copies these two into its render record.
    int MapSize(TimeValue) override { return 512; }
    float GetMapRange(TimeValue, Interval&) override { return 0.0f; }
    BOOL GetAbsMapBias(TimeValue) override { return TRUE; }

    IParamBlock2* pblock = nullptr;
    OtRayShadowParamDlg* paramDlg = nullptr; // the open rollout, or none
    OstrelRayClient* rayClient = nullptr;
    OstrelHook* hook = nullptr;
    OstrelManagement* management = nullptr;
};

// The open rollout of a type. The type and the rollout forget each other when either goes first.
class OtRayShadowParamDlg : public ShadowParamDlg {
public:
    // Makes the rollout in the command panel and installs the rollout procedure.
    OtRayShadowParamDlg(OtRayShadowType* type, Interface* ip);
    ~OtRayShadowParamDlg() override;
    void DeleteThis() override { delete this; }

    OtRayShadowType* shadowType;
    Interface* ip;
    IParamMap2* pmap = nullptr;
};

// The accessor of the three scales and the lock: while the lock is on, changing one scale sets
// the other two so that the three keep the ratio captured when the lock went on.
class ShadPBAccessor : public PBAccessor {
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
extern ShadPBAccessor theShadPBAccessor;

// The rollout's procedure: fills the mode list, dresses the lock and enables the controls that
// the chosen mode uses.
class ShadowDlgProc : public ParamMap2UserDlgProc {
public:
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override {}
};
extern ShadowDlgProc theShadowDlgProc;

// Enables the rollout's controls and retitles its scale labels for the mode.
void EnableShadowControls(IParamMap2* map, HWND hWnd, int mode);
