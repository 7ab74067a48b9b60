// RayMtlDlg: the basic material's material-editor dialog. Five hand-built rollouts (Basic
// Parameters, Extended Parameters, Raytracer Controls, Maps, Dynamics Properties) edit the
// material's legacy block, flags, switches, lists and map slots through its accessors, with undo
// steps for what the block and the controllers hold, and a small graph shows the highlight's
// profile. The material makes the dialog in CreateParamDlg and keeps a pointer to it while it is
// open; each clears the other's pointer when it goes. Everything here runs on the user-interface
// thread.
#pragma once

#include "host/custcont.h"
#include "host/mtlparams.h"
#include "host/texdadmgr.h"
#include "raymtl.h"

struct SpinnerRow;

// The rollouts, in the order the dialog adds them.
enum RayRollout : int { kRollBasic, kRollExtended, kRollRaytrace, kRollMaps, kRollDynamics, kNumRollouts };

enum : int {
    kNumSwatches = 11,
    kNumSmallMapButtons = 16,
    kNumBasicSpinners = 8,
    kNumExtendedSpinners = 9,
    kNumRaytraceSpinners = 3,
    kNumDynamicsSpinners = 3,
};

// The highlight's profile: the curve value at x in [0, 0.5), x = 0 the mirror direction.
class ShadeFunc {
public:
    virtual ~ShadeFunc() = default;
    virtual float operator()(float x) = 0;
};

// cos(pi x) ^ (2 ^ (10 glossiness)) x level, from the material's cached glossiness and level.
class PhongFunc : public ShadeFunc {
public:
    explicit PhongFunc(RayMtl* mtl);
    float operator()(float x) override;
    float exponent, level;
};

// The metal lobe exp((1 - q) k) q^2 level k / (2 pi), q = 1 / cos^2(pi x), k = 1 / (1 - glossiness)^2.
class MetalFunc : public ShadeFunc {
public:
    explicit MetalFunc(RayMtl* mtl);
    float operator()(float x) override;
    float k, level;
};

// Shading list entries: 0 Phong, 1 Blinn, 2 Metal, 3 Oren-Nayar-Blinn, 4 Anisotropic; the last two
// shade as Phong.
int ShadingTypeFromIndex(int entry);
int IndexFromShadingType(int type);

// The rollouts' dialog procedures: the dialog comes with WM_INITDIALOG and lives in the window's
// user data; without it a message is answered 0.
INT_PTR CALLBACK BasicDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ExtendedDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RaytraceDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MapsDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DynamicsDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The graph control's window procedure: paints the highlight of the dialog in its parent's user
// data; with none every message is answered 0.
LRESULT CALLBACK RayMtlGraphWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class RayMtlDlg : public ParamDlg {
public:
    RayMtlDlg(HWND hwMtlEdit, IMtlParams* imp, RayMtl* mtl);

    Class_ID ClassID() override { return RAYMTL_CLASS_ID; }
    // Shows another basic material in the same rollouts.
    void SetThing(ReferenceTarget* m) override;
    ReferenceTarget* GetThing() override { return theMtl; }
    void SetTime(TimeValue t) override;
    void ReloadDialog() override;
    void DeleteThis() override;
    void ActivateDlg(BOOL onOff) override;
    // The slot of a map button of the dialog: Maps rows, then Bump, Environment and Trans. Env.,
    // then the small buttons; -1 for any other window.
    int FindSubTexFromHWND(HWND hwnd) override;
    int FindSubMtlFromHWND(HWND) override { return -1; }
    INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) override { return 0; }

    // Adds the five rollouts, open as the material's flags say, and restores the scroll position.
    void CreateRollups();
    // Every control of every existing rollout from the material.
    void LoadControls();
    // The next paint of a rollout reloads everything once.
    void RedrawRollups();
    void UpdateMapRow(int slot);
    void UpdateMapButtonLabel(int slot);
    void UpdateShadingControls();
    // Writes swatch i's colour into the material, following the ambient-diffuse and
    // diffuse-specular colour locks.
    void SetSwatchColor(int i, Color c);
    void SetLockState(BOOL on);
    void DrawHighlight();
    void PaintHighlight(HDC dc, const RECT& r);
    void PaintGraph(HDC dc, const RECT& r, ShadeFunc& curve);

    // What a rollout's procedure passes on.
    INT_PTR RolloutMessage(RayRollout rollout, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    RayMtl* theMtl;
    HWND hwmEdit;
    IMtlParams* ip;
    TimeValue curTime;
    HWND hRollout[kNumRollouts] = {};
    HWND hGraph = nullptr;
    HPALETTE hOldPal = nullptr;
    int valid = 0;

    IColorSwatch* swatch[kNumSwatches] = {};
    ISpinnerControl* basicSpin[kNumBasicSpinners] = {};
    ISpinnerControl* bumpSpin = nullptr;
    ISpinnerControl* extendedSpin[kNumExtendedSpinners] = {};
    ISpinnerControl* raytraceSpin[kNumRaytraceSpinners] = {};
    ISpinnerControl* mapSpin[kNumMapSlots] = {};
    ISpinnerControl* dynamicsSpin[kNumDynamicsSpinners] = {};
    ICustButton* smallMap[kNumSmallMapButtons] = {};
    ICustButton* mapButton[kNumMapSlots] = {};
    ICustButton* bumpMap = nullptr;
    ICustButton* envMap = nullptr;
    ICustButton* transEnvMap = nullptr;
    TexDADMgr dadMgr;

private:
    ~RayMtlDlg() override = default;

    // Per rollout: set-up at WM_INITDIALOG, reload, spinner changes and commands.
    void InitBasic(HWND hwnd);
    void InitExtended(HWND hwnd);
    void InitRaytrace(HWND hwnd);
    void InitMaps(HWND hwnd);
    void InitDynamics(HWND hwnd);
    void LoadBasic();
    void LoadExtended();
    void LoadRaytrace();
    void LoadDynamics();
    void BasicSpinner(int id);
    void ExtendedSpinner(int id);
    void RaytraceSpinner(int id);
    void MapsSpinner(int id);
    void DynamicsSpinner(int id);
    void BasicCommand(int id, int code);
    void ExtendedCommand(int id);
    void RaytraceCommand(int id, int code);
    void MapsCommand(int id, int code);

    // The common handling of spinners and swatches.
    void SpinnerDone(RayRollout rollout, bool completed);
    void SwatchChanged(int control, bool final);

    void UpdateColorSwitches();
    void UpdateAmbientControls();
    void UpdateReflectControls();
    void UpdateLuminosityControls();
    void UpdateTransparencyControls();
    void UpdateAmbientMapLock();
    void UpdateSwatches();
    void UpdateExtendedControls();
    void UpdateRaytraceControls();
    void UpdateMapsLockControls();
    void UpdateLockButtons(BOOL on);
    void SetStartEnd(int id);
    // A spinner of a row shows its parameter, with its key brackets.
    void LoadSpinner(ISpinnerControl* s, const SpinnerRow& row);

    // Swatch i's colour as the material holds it and its picker's title; black and "None"
    // outside 0-10.
    Color SwatchColor(int i);
    TSTR SwatchTitle(int i);
    void ShowSwatch(int i);
    // The map button text of a slot: its map's full name, or "None".
    TSTR MapName(int slot);
    void PostMapButton(int slot);
    int BlockInt(RayParam index);
    float BlockFloat(RayParam index);
    BOOL KeyAt(RayParam index);
    BOOL MapKeyAt(int slot);
    HWND Item(RayRollout rollout, int id) const;
};
