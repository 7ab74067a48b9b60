// The host's core interface, reached through GetCOREInterface().
#pragma once

#include "host/classdesc.h"
#include "host/rollup.h"
#include "host/timechange.h"

class MacroRecorder;

class INode;
class Matrix3;
class Object;
class PickModeCallback;
class CommandMode;
class ReferenceTarget;

// How RedrawViews draws the views.
enum : DWORD { REDRAW_NORMAL = 0x1 };

// The folders of Interface::GetDir: where plug-ins keep their configuration files.
enum : int { APP_PLUGCFG_DIR = 9 };

class HOSTAPI Interface {
public:
    virtual ~Interface();
    virtual TimeValue GetTime();
    virtual void SetTime(TimeValue t, BOOL redraw = TRUE);
    // A new instance of the class from the class directory, or nullptr for an unknown class.
    virtual void* CreateInstance(SClass_ID superID, Class_ID classID);
    virtual DllDir& GetDllDir();
    // The scene's node tree (host/node.h).
    virtual INode* GetRootNode();
    virtual INode* GetINodeByName(const char* name);
    virtual INode* GetINodeByHandle(ULONG handle);
    // The prompt line under the viewports now reads prompt (host/testing/viewport.h keeps a
    // record).
    virtual void ReplacePrompt(const char* prompt);
    // Sets the node's transform at the current time to tm taken relative to the construction
    // plane of the active viewport (the world itself while no viewport is active).
    virtual void SetNodeTMRelConstPlane(INode* node, Matrix3& tm);

    // The render settings: the aperture (film) width in millimetres, which new cameras take as
    // their film gate, and the output image size in pixels (host/testing/rendersettings.h).
    virtual float GetRendApertureWidth();
    virtual int GetRendWidth();
    virtual int GetRendHeight();
    // Modeless dialogs of plug-ins, which the host keeps in its list of dialog windows while
    // they are open (host/testing/dialogs.h).
    virtual void RegisterDlgWnd(HWND hDlg);
    // 1 when the window was registered, else 0.
    virtual int UnRegisterDlgWnd(HWND hDlg);
    // SetTime calls every registered callback with the new time, in the order of registration.
    // A callback registers once; one that unregisters during the calls is not called again.
    virtual void RegisterTimeChangeCallback(TimeChangeCallback* tc);
    virtual void UnRegisterTimeChangeCallback(TimeChangeCallback* tc);

    // The command panel: pages of the object being created or modified (see IMtlParams for the
    // arguments).
    virtual HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                               LPARAM param = 0, DWORD flags = 0, int category = ROLLUP_CAT_STANDARD);
    virtual void DeleteRollupPage(HWND hRollup);
    // Hands a mouse message of a window inside a command-panel page (a child panel, say) to the
    // panel, so that dragging over it scrolls the panel; lParam is the point in hDlg's client area.
    virtual void RollupMouseMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    virtual MacroRecorder* GetMacroRecorder();
    // The smallest gap, in degrees, that the host keeps between a light's hotspot and falloff.
    virtual float GetLightConeConstraint();
    // The host's main window, which owns the dialogs and message boxes that plug-ins open.
    virtual HWND GetMainWindow();

    // How many units of `type` (host/units.h) one system unit is; 1 for a type the host does
    // not know.
    virtual double GetMasterScale(int type);
    // A new node under the root node that shows obj, with an empty name and the identity
    // transform; nullptr without an object.
    virtual INode* CreateObjectNode(Object* obj);
    // Removes the node from the scene (its children move to the root node) and, with redraw,
    // draws the views again at the current time.
    virtual void DeleteNode(INode* node, BOOL redraw = TRUE);
    // Draws the views again at t (host/testing/views.h keeps a record).
    virtual void RedrawViews(TimeValue t, DWORD vpFlags = REDRAW_NORMAL, ReferenceTarget* change = nullptr);
    // The folder the host keeps of the kind which (APP_PLUGCFG_DIR ...), without a trailing
    // separator; an empty text for a kind the host does not know (host/testing/dirs.h).
    virtual const char* GetDir(int which);
    // Pick modes (host/pickmode.h): mode becomes the active one (a mode active before ends
    // first), and ClearPickMode ends the active mode.
    virtual void SetPickMode(PickModeCallback* mode);
    virtual void ClearPickMode();
    // The prompt line shows prompt until PopPrompt puts back what it showed before.
    virtual void PushPrompt(const char* prompt);
    virtual void PopPrompt();
    // The command modes (host/cmdmode.h): the mode on top runs. Pushing enters the new mode,
    // popping exits the top one; DeleteMode takes a mode out wherever it is, exiting it when it
    // ran.
    virtual void PushCommandMode(CommandMode* mode);
    virtual void PopCommandMode();
    virtual void DeleteMode(CommandMode* mode);
    // The mode on top, or nullptr.
    virtual CommandMode* GetCommandMode();
    // Selects node, first deselecting every other node with clearSel.
    virtual void SelectNode(INode* node, int clearSel = 1);

private:
    TimeValue time_ = 0;
    DllDir dlls_;
};

HOSTAPI Interface* GetCOREInterface();
