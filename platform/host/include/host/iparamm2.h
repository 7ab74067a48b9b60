// Parameter maps: a rollout page made from a module's dialog template whose controls show the
// parameters of one block and write them back. Each parameter whose descriptor record has p_ui is
// bound to its control(s) in the template:
//   TYPE_SPINNER        a spinner linked to its custom edit; limits from p_range (a percentage
//                       parameter shows, and is limited to, 100 times its stored fraction)
//   TYPE_SINGLECHECKBOX a plain check box        TYPE_CHECKBUTTON  a custom button of check type
//   TYPE_COLORSWATCH    a colour swatch, captioned with the parameter's name
//   TYPE_INTLISTBOX     a combo box or list box; the value is the selected index
//   TYPE_RADIO          radio buttons, one value each
//   TYPE_TEXMAPBUTTON / TYPE_MTLBUTTON  a custom button that shows the map's or material's name
// A control changed by the user sets its parameter at the map's time through the block (so the
// parameter's accessor runs) inside one undo step; spinner drags and colour-picker sessions make
// one step each. Only then does the user procedure see the message. A map shows what the block
// holds when it is made, when it is invalidated and when the block's descriptor invalidates its
// user interface (ParamBlockDesc2::InvalidateUI). A switch with p_enable_ctrls disables the
// controls of the parameters it lists while it is off.
#pragma once

#include "host/effect.h"
#include "host/interface.h"
#include "host/iparamb2.h"
#include "host/mtl.h"
#include "host/mtlparams.h"

class IParamMap2;

// What a module adds to an automatic rollout. One object may serve the rollouts of every object
// of a class; a map gives it back with DeleteThis when the map goes or another procedure replaces
// it.
class ParamMap2UserDlgProc {
public:
    // Every message of the rollout's dialog, after the map has handled its own controls; the
    // answer is the dialog procedure's. t is the map's time.
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                            LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
    // The object whose dialog the rollout now belongs to (the material editor's SetThing).
    virtual void SetThing(ReferenceTarget* /*m*/) {}
    // The time changed or the host asks for a refresh; valid may be narrowed by what the
    // procedure shows.
    virtual void Update(TimeValue t, Interval& /*valid*/, IParamMap2* /*pmap*/) { Update(t); }
    virtual void Update(TimeValue /*t*/) {}
    // The map now shows pb.
    virtual void SetParamBlock(IParamBlock2* /*pb*/) {}

protected:
    ~ParamMap2UserDlgProc() = default;
};

class IParamMap2 {
public:
    virtual IParamBlock2* GetParamBlock() = 0;
    // Shows another block of the same descriptor (nullptr: none); the user procedure is told.
    virtual void SetParamBlock(IParamBlock2* pb) = 0;
    virtual MapID GetMapID() = 0;
    // The rollout's dialog window; nullptr once it is gone.
    virtual HWND GetHWnd() = 0;
    // The time at which the controls show and write values.
    virtual TimeValue GetTime() = 0;
    // Replaces the user procedure; one installed on an existing rollout is sent WM_INITDIALOG
    // (wParam and lParam 0) at once.
    virtual void SetUserDlgProc(ParamMap2UserDlgProc* proc) = 0;
    virtual ParamMap2UserDlgProc* GetUserDlgProc() = 0;
    // Shows the block's values again: every control, or those of one parameter.
    virtual void Invalidate() = 0;
    virtual void Invalidate(ParamID id, int tabIndex = 0) = 0;
    // Enables or disables the controls of a parameter. A control is enabled while its last
    // Enable said so and every switch that lists it in p_enable_ctrls is on.
    virtual void Enable(ParamID id, BOOL onOff, int tabIndex = 0) = 0;
    // New limits of a parameter's spinner, in the parameter's own units.
    virtual void SetRange(ParamID id, float low, float high, int tabIndex = 0) = 0;

protected:
    ~IParamMap2() = default;
};

// A command-panel rollout for pb: template dlgTemplate of module hInst (MAKEINTRESOURCE for an id),
// titled title, added with flags (APPENDROLL_CLOSED) in category. With hOldRollup, the page of
// that dialog is removed and the new one added in its stead (at the end of its category). The map
// owns dlgProc from now on. nullptr without a block or when the dialog cannot be made.
HOSTAPI IParamMap2* CreateCPParamMap2(MapID map_id, IParamBlock2* pb, Interface* ip, HINSTANCE hInst,
                                      const char* dlgTemplate, const char* title, DWORD flags,
                                      ParamMap2UserDlgProc* dlgProc = nullptr, HWND hOldRollup = nullptr,
                                      int category = ROLLUP_CAT_STANDARD);
// Removes the rollout and frees the map; its user procedure's DeleteThis runs.
HOSTAPI void DestroyCPParamMap2(IParamMap2* map);
// A panel inside the parent map's dialog (a child-style template), not a rollout page of its own;
// the caller places it. It goes with the parent's dialog, but the map stays until destroyed.
HOSTAPI IParamMap2* CreateChildCPParamMap2(MapID map_id, IParamBlock2* pb, Interface* ip, HINSTANCE hInst,
                                           IParamMap2* parent, const char* dlgTemplate, const char* name,
                                           ParamMap2UserDlgProc* dlgProc = nullptr);
HOSTAPI void DestroyChildCPParamMap2(IParamMap2* map);

// A material-editor rollout for pb, as CreateCPParamMap2 does it in the editor's panel. Each
// committed change tells the editor (IMtlParams::MtlChanged). A click on a map button whose user
// procedure does not answer TRUE for it posts WM_TEXMAP_BUTTON to hwMtlEdit with the parameter's
// p_subtexno and the block's owner.
HOSTAPI IParamMap2* CreateMParamMap2(MapID map_id, IParamBlock2* pb, IMtlParams* imp, HWND hwMtlEdit,
                                     HINSTANCE hInst, const char* dlgTemplate, const char* title, DWORD flags,
                                     ParamMap2UserDlgProc* dlgProc = nullptr,
                                     int category = ROLLUP_CAT_STANDARD);
HOSTAPI void DestroyMParamMap2(IParamMap2* map);

// The material-editor dialog that ClassDesc2::CreateParamDlgs makes: one map per P_AUTO_UI block
// of the edited object, in the order of the class's descriptors. SetThing rebinds every map to the
// other object's block of its descriptor and hands the object to the user procedures; SetTime and
// ReloadDialog refresh every map and call its user procedure's Update; DeleteThis removes the
// rollouts and frees the dialog.
class IAutoMParamDlg : public ParamDlg {
public:
    virtual int NumMaps() = 0;
    virtual IParamMap2* GetMap(int i) = 0;
    // Shows every block's values again.
    virtual void InvalidateUI() = 0;
};

// The render-effects dialog form that ClassDesc2::CreateParamDialogs makes: one map per P_AUTO_UI
// block of the effect, in the order of the class's descriptors. The object is made even when no
// block has a rollout (it then shows nothing), so that the effects dialog always has the effect's
// dialog to keep, point at another effect (SetThing rebinds every map to that effect's block of its
// descriptor) and free. SetTime refreshes every map and calls its user procedure's Update;
// DeleteThis removes the rollouts and frees the object.
class IAutoEParamDlg : public EffectParamDlg {
public:
    virtual int NumMaps() = 0;
    virtual IParamMap2* GetMap(int i) = 0;
    // Shows every block's values again.
    virtual void InvalidateUI() = 0;
};

// EndEditParams flags: the rollouts go (without it they are kept for the next object of the class).
enum : ULONG { END_EDIT_REMOVEUI = 1 };
