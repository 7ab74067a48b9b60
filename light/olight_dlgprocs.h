// The procedures of the light's twelve rollouts. Each rollout shows one block through a parameter
// map; its procedure is one static object that every light shares and that keeps the light it
// serves. The base holds the refresh chain through which the light and its accessors refresh a
// rollout or one of its controls; every step does nothing while the rollout is not open.
#pragma once

#include "host/iparamm2.h"
#include "olight.h"

struct PhotometryFileOptions;
class PhotometryFileSource;

class OLight_DlgProcBase : public ParamMap2UserDlgProc {
public:
    explicit OLight_DlgProcBase(OLightBlockID block) : block(block) {}

    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                    LPARAM lParam) override = 0;
    void DeleteThis() override {}
    // Keeps the object as the procedure's light (none when it is no OLight).
    void SetThing(ReferenceTarget* m) override;
    void Update(TimeValue t, Interval& valid, IParamMap2* map) override;
    void Update(TimeValue t) override;
    void SetParamBlock(IParamBlock2*) override {}

    virtual void RelayMouseMessage(HWND, UINT, WPARAM, LPARAM) {}
    // The light's block that this rollout shows; nullptr for no light.
    virtual IParamBlock2* GetBlock(OLight* light);
    // Sets the controls from the block at t; with init it first fills lists and dresses buttons.
    virtual void UpdateUI(TimeValue t, IParamMap2* map, int init);
    // UpdateUI on the block's map, when that map shows this very block.
    virtual void UpdateBlockUI(TimeValue t, IParamBlock2* pb, int init);
    // UpdateBlockUI on the light's block, when the block belongs to that light.
    virtual void UpdateLightUI(TimeValue t, OLight* light, int init);
    virtual void InvalidateLightParam(OLight* light, ParamID id);
    virtual void InvalidateBlockParam(IParamBlock2* pb, ParamID id);
    // Shows the parameter's value again; id 0xFFFF shows the whole map again.
    virtual void InvalidateMapParam(IParamMap2* map, ParamID id);

    OLight* light = nullptr;

protected:
    OLightBlockID block;
};

// General rollout (Base_Params): the light type, the exclude lock and the two lists
// (olight_rollout_general.cpp).
class DlgProc_BaseParams : public OLight_DlgProcBase {
public:
    DlgProc_BaseParams() : OLight_DlgProcBase(blk_base) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;

    IParamMap2* map = nullptr;
};
// Colour and projector rollout (Common_Color_Params, olight_rollout_color.cpp).
class DlgProc_ComColorParams : public OLight_DlgProcBase {
public:
    DlgProc_ComColorParams() : OLight_DlgProcBase(blk_common_color) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Refreshes the rollout, and narrows valid by the multiplier's validity.
    void Update(TimeValue t, Interval& valid, IParamMap2* map) override;
    using OLight_DlgProcBase::Update;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;

    IParamMap2* map = nullptr;
};
// Photometry rollout (IES_Color_Params, olight_rollout_photometry.cpp).
class DlgProc_IESColorParams : public OLight_DlgProcBase {
public:
    DlgProc_IESColorParams() : OLight_DlgProcBase(blk_ies_color) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Refreshes the rollout, and narrows valid by the validity of the mirrored colour block values.
    void Update(TimeValue t, Interval& valid, IParamMap2* map) override;
    using OLight_DlgProcBase::Update;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
    // Hands mouse moves and button presses and releases to the tooltip control.
    void RelayMouseMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The tooltip control of the rollout with the spectrum and distribution lists as its tools.
    void CreateTooltips(HWND hWnd);

    // The photometry file dialog (photometry_dialog.cpp), preset with the light's file; on OK the
    // chosen path (its universal name when the system gives one) and TRUE, else FALSE and the path
    // unchanged. The panel edits the options.
    BOOL PickPhotometryFile(CStr& path, PhotometryFileOptions* options);
    BOOL PickPhotometryFile(CStr& path, PhotometryFileOptions* options, PhotometryFileSource& source);

    // Loads a file the user picks into the light, reports a failure, applies the file options.
    void LoadFile(IParamMap2* map, HWND hWnd, TimeValue t);

    IParamMap2* map = nullptr;
    HWND tooltip = nullptr;
    // Where the file dialog asks the system; nullptr for Win32 itself.
    PhotometryFileSource* fileSource = nullptr;
};
// The automatic rollouts, which the host builds from their blocks.
// Area rollout (Area_Light_Params, olight_rollout_area.cpp): the sizes, the scale lock and the
// sampling controls by light type, lock and method.
class DlgProc_AreaParams : public OLight_DlgProcBase {
public:
    DlgProc_AreaParams() : OLight_DlgProcBase(blk_area) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
};
// Attenuation rollout (Attenuation_Params, olight_rollout_atten.cpp): the type lists, the custom
// curve and the near, far and decay controls.
class DlgProc_AttenParams : public OLight_DlgProcBase {
public:
    DlgProc_AttenParams() : OLight_DlgProcBase(blk_atten) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
};
// Focus rollout (Focus_Params, olight_rollout_focus.cpp): the emissive focus, forced or not,
// and its custom curve.
class DlgProc_FocusParams : public OLight_DlgProcBase {
public:
    DlgProc_FocusParams() : OLight_DlgProcBase(blk_focus) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
};

// What the surface rollout's preview draws without the transition curve, built from the block
// for each paint: the three switches, the softness k and the contrast gain g with its a and b.
struct DiffuseTransitionSettings {
    BOOL curveOn = FALSE, softnessOn = FALSE, contrastOn = FALSE;
    float k = 0.0f, g = 0.5f, a = 0.0f, b = 1.0f;
    static DiffuseTransitionSettings FromBlock(IParamBlock2* pb, TimeValue t);
};
// The preview's transition at x in 0 to 1; settings points to DiffuseTransitionSettings (0 for
// none, which gives x).
float DiffuseTransitionPreview(float x, long settings);

// Surface rollout (Surfaces_Params, olight_rollout_surface.cpp).
class DlgProc_SurfaceParams : public OLight_DlgProcBase {
public:
    DlgProc_SurfaceParams() : OLight_DlgProcBase(blk_surfaces) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
};
// Indirect rollout (Indirect_Params, olight_rollout_indirect.cpp): it also shows and sets the
// general block's indirect switch.
class DlgProc_IndirectParams : public OLight_DlgProcBase {
public:
    DlgProc_IndirectParams() : OLight_DlgProcBase(blk_indirect) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
};
// Photon maps rollout (Common_Photon_Params, olight_rollout_photon.cpp).
class DlgProc_ComPhotonParams : public OLight_DlgProcBase {
public:
    DlgProc_ComPhotonParams() : OLight_DlgProcBase(blk_common_photon) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
};
// The photon child panel inside "Photon Maps": it shows the global or the caustic photon block
// (olight_rollout_photon.cpp).
class DlgProc_PhotonParams : public OLight_DlgProcBase {
public:
    DlgProc_PhotonParams() : OLight_DlgProcBase(blk_global_photon) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
    IParamBlock2* GetBlock(OLight* l) override { return l ? l->GetPhotonBlock(photonType) : nullptr; }
    // Keeps the type (0 global, 1 caustic) and points the child map at the light's block of it.
    void SetPhotonType(int type, OLight* l);

    IParamMap2* childMap = nullptr;
    int photonType = 0;
};
// "Basic Shadow Params", and the rollout of the light's shadow type beside it
// (olight_rollout_shadow.cpp).
class DlgProc_ShadowParams : public OLight_DlgProcBase {
public:
    DlgProc_ShadowParams() : OLight_DlgProcBase(blk_shadow) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
    // Entry 0 of the shadow type list, or one past the light's classes: no shadow type; entry
    // i + 1: a new instance of class i, as one undo step.
    void ChooseShadowType(OLight* l, int entry, TimeValue t);
    // Opens the shadow type's rollout while the light is edited (not while its rollouts are
    // rebuilt), when none is open, for a light that is no area light and casts shadows.
    void OpenShadowGenDlg(OLight* l, TimeValue t);
    void CloseShadowGenDlg(OLight* l, TimeValue t);

    ShadowParamDlg* shadowDlg = nullptr;
};
// Display rollout (Display_Params, olight_rollout_display.cpp).
class DlgProc_DisplayParams : public OLight_DlgProcBase {
public:
    DlgProc_DisplayParams() : OLight_DlgProcBase(blk_display) {}
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void UpdateUI(TimeValue t, IParamMap2* map, int init) override;
};

extern DlgProc_BaseParams theBaseParamsDlgProc;
extern DlgProc_ComColorParams theComColorParamsDlgProc;
extern DlgProc_IESColorParams theIESColorParamsDlgProc;
extern DlgProc_AreaParams theAreaParamsDlgProc;
extern DlgProc_AttenParams theAttenParamsDlgProc;
extern DlgProc_FocusParams theFocusParamsDlgProc;
extern DlgProc_SurfaceParams theSurfaceParamsDlgProc;
extern DlgProc_IndirectParams theIndirectParamsDlgProc;
extern DlgProc_ComPhotonParams theComPhotonParamsDlgProc;
extern DlgProc_PhotonParams thePhotonParamsDlgProc;
extern DlgProc_ShadowParams theShadowParamsDlgProc;
extern DlgProc_DisplayParams theDisplayParamsDlgProc;

// The host interface of the light being edited, kept from BeginEditParams to EndEditParams.
extern Interface* theEditInterface;
