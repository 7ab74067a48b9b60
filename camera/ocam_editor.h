// OCamEditor, the camera editor utility, which writes a picked scene object as a camera body-mesh
// file. The module keeps one instance, which its descriptor hands out: its rollup holds one pick
// button, whose pick mode takes a node that turns into a triangle mesh and hands its mesh, in
// millimetres and turned so that the camera looks along -Z, to OCamFileWrite.
#pragma once

#include "host/classdesc.h"
#include "host/custcont.h"
#include "host/matrix3.h"
#include "host/mesh.h"
#include "host/pickmode.h"
#include "host/utilobj.h"

constexpr Class_ID OCAM_EDITOR_CLASS_ID(0x7669ec7d, 0x6803fdb4);

class OCamEditor : public UtilityObj {
public:
    void BeginEditParams(Interface* ip, IUtil* iu) override;
    void EndEditParams(Interface* ip, IUtil* iu) override;

    // Sets up the rollup's controls (its WM_INITDIALOG) and lets them go again.
    void InitPanel(HWND hWnd);
    void ReleasePanel();

    Interface* ip = nullptr;
    IUtil* iu = nullptr;
    HWND hPanel = nullptr;
    ICustButton* pickButton = nullptr;
};

// The editor's pick mode: nodes whose world state turns into a triangle mesh.
class OCamPickMode : public PickModeCallback, public PickNodeCallback {
public:
    BOOL Pick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam* ip) override;
    void ExitMode(IObjParam* ip) override;
    BOOL RightClick(IObjParam*, ViewExp*) override { return TRUE; }
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode* node) override;

    OCamEditor* editor = nullptr;
    bool active = false;    // between EnterMode and ExitMode
    bool prompting = false; // the mode's prompt shows until the pick or the end
};

ClassDesc2* GetOCamEditorDesc();
// The module's one editor and its pick mode.
OCamEditor* TheOCamEditor();
OCamPickMode* TheOCamPickMode();

// Writes mesh, each vertex taken through tm (into millimetres), as a camera body-mesh file once
// the user confirms the size and picks a path; lists the mesh as mesh-building statements on the
// debug output. 1 when written, and when the user cancelled the file dialog; 0 when the size was
// not confirmed or the file could not be written.
int OCamFileWrite(OCamEditor* editor, Matrix3& tm, Mesh& mesh);
