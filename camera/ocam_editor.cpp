// The camera editor utility: its descriptor, its rollup and pick button, and the pick mode that
// hands the picked object's mesh to the writer.
#include "ocam_editor.h"

#include "common/mathconst.h"
#include "host/interface.h"
#include "host/node.h"
#include "host/objparam.h"
#include "host/triobj.h"
#include "host/uicolors.h"
#include "host/units.h"
#include "host/viewexp.h"
#include "resource.h"
#include "support/module.h"

namespace {

// The check buttons' highlight of the colour manager.
constexpr int kPickHighlightColor = 4;

// A missing string resource becomes an empty string, so the callers can pass the result on without
// a null check.
const char* Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

class OCamEditorClassDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 1; }
    // Each call hands out the one static editor and allocates nothing, so the editor's fields
    // carry over from one opening of the panel to the next.
    void* Create(BOOL) override { return TheOCamEditor(); }
    const char* ClassName() override { return Text(IDS_EDITOR_CLASS_NAME); }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return OCAM_EDITOR_CLASS_ID; }
    const char* Category() override { return Text(IDS_CATEGORY); }
    const char* InternalName() override { return "OCamEditor"; }
    HINSTANCE HInstance() override { return hInstance; }
};

OCamEditorClassDesc editorDesc;
OCamEditor theEditor;
OCamPickMode thePickMode;

INT_PTR CALLBACK EditorDlgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        TheOCamEditor()->InitPanel(hWnd);
        return TRUE;
    case WM_DESTROY:
        // DeleteRollupPage also brings this message, after EndEditParams has already released the
        // button; ReleasePanel does nothing the second time.
        TheOCamEditor()->ReleasePanel();
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PICK_MESH && HIWORD(wParam) == BN_CLICKED) {
            // A second press ends the pick mode again.
            thePickMode.editor = TheOCamEditor();
            // The pointer is set only between BeginEditParams and EndEditParams; outside them a
            // press changes nothing.
            Interface* ip = TheOCamEditor()->ip;
            if (ip && thePickMode.active)
                ip->ClearPickMode();
            else if (ip)
                ip->SetPickMode(&thePickMode);
        }
        return TRUE;
    default:
        (void)lParam;
        return FALSE;
    }
}

} // namespace

ClassDesc2* GetOCamEditorDesc() { return &editorDesc; }
OCamEditor* TheOCamEditor() { return &theEditor; }
OCamPickMode* TheOCamPickMode() { return &thePickMode; }

void OCamEditor::BeginEditParams(Interface* ipIn, IUtil* iuIn) {
    ip = ipIn;
    iu = iuIn;
    // The dialog procedure gets WM_INITDIALOG while this call still runs, so InitPanel has set
    // hPanel and pickButton by the time the page's handle comes back.
    hPanel = ip->AddRollupPage(hInstance, MAKEINTRESOURCEA(IDD_OCAM_EDITOR), EditorDlgProc,
                               Text(IDS_EDITOR_PARAMS), 0, 0, ROLLUP_CAT_STANDARD);
}

void OCamEditor::EndEditParams(Interface* ipIn, IUtil*) {
    // The mode ends before the button is released, so that an ExitMode called from here can still
    // uncheck it.
    ipIn->ClearPickMode();
    ReleasePanel();
    if (hPanel) ipIn->DeleteRollupPage(hPanel);
    hPanel = nullptr;
    iu = nullptr;
    ip = nullptr;
}

void OCamEditor::InitPanel(HWND hWnd) {
    hPanel = hWnd;
    pickButton = GetICustButton(GetDlgItem(hWnd, IDC_PICK_MESH));
    if (!pickButton) return;
    pickButton->SetType(CBT_CHECK);
    pickButton->SetHighlightColor(GetColorManager()->GetColor(kPickHighlightColor));
    pickButton->SetTooltip(TRUE, "Don't look at me! Just click me then click any object with UVW");
}

void OCamEditor::ReleasePanel() {
    // Balances the GetICustButton of InitPanel. Clearing the pointer makes a repeated call
    // harmless and tells the pick mode that there is no button to check.
    if (pickButton) ReleaseICustButton(pickButton);
    pickButton = nullptr;
}

// ---- the pick mode ----

BOOL OCamPickMode::Filter(INode* node) {
    if (!node) return FALSE;
    ObjectState os = node->EvalWorldState(GetCOREInterface()->GetTime());
    // Only asks whether a conversion is possible; Pick does the conversion itself, with the same
    // class ID.
    return os.obj && os.obj->CanConvertToType(triObjectClassID);
}

void OCamPickMode::EnterMode(IObjParam* ip) {
    active = true;
    prompting = true;
    ip->PushPrompt("Pick the Camera Mesh");
    if (editor && editor->pickButton) editor->pickButton->SetCheck(TRUE);
}

void OCamPickMode::ExitMode(IObjParam* ip) {
    active = false;
    // A mode left without a pick leaves the prompt line as it found it.
    if (prompting) ip->PopPrompt();
    // Prompt and flag change together: whichever of Pick and ExitMode comes first pops the prompt,
    // and the other finds the flag false. A second pop would take away a prompt that belongs to
    // someone else.
    prompting = false;
    if (editor && editor->pickButton) editor->pickButton->SetCheck(FALSE);
}

BOOL OCamPickMode::Pick(IObjParam* ip, ViewExp* vpt) {
    if (prompting) ip->PopPrompt();
    prompting = false;
    INode* node = vpt ? vpt->GetClosestHit() : nullptr;
    // TRUE ends the pick mode, here as on the other paths, so each press of the button allows one
    // pick.
    if (!node) return TRUE;
    const TimeValue t = ip->GetTime();
    ObjectState os = node->EvalWorldState(t);
    Object* converted = os.obj ? os.obj->ConvertToType(t, triObjectClassID) : nullptr;
    auto* tri = dynamic_cast<TriObject*>(converted);
    if (!tri) {
        // Not ours to keep, whatever it is.
        if (converted && converted != os.obj) converted->DeleteMe();
        return TRUE;
    }
    // The camera looks along -Z with Y up; the file's body stands on its Z axis in millimetres.
    Matrix3 tm = node->GetObjectTM(t);
    tm.RotateX(-kHalfPi);
    // The master scale is the number of millimetres in one scene unit. With inches as the unit it
    // is 25.4, and a body 4 units wide is written 101.6 mm wide.
    const float mm = float(ip->GetMasterScale(UNITS_MILLIMETERS));
    tm.Scale(Point3(mm, mm, mm));
    OCamFileWrite(editor ? editor : TheOCamEditor(), tm, tri->GetMesh());
    // The conversion may return the node's own object, which the scene keeps; only a separate
    // result is deleted. That has to wait until the writer returns, because the mesh it was given
    // lives inside tri.
    if (tri != os.obj) tri->DeleteMe();
    return TRUE;
}
