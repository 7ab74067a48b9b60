// The include/exclude dialog over the scene's nodes.
#include <windows.h>

#include <vector>
#include "host/interface.h"
#include "host/nametab.h"
#include "host/node.h"
#include "host/testing/excldlg.h"

namespace {

// Lets the user edit an ExclList in a modal dialog: one list box shows the listed nodes, the other
// the rest of the scene, and buttons move items between them. DoExclusionListDialog hands its
// state to DialogProc, which fills the controls at the start and writes the list back only on OK,
// so cancelling leaves it as it was. Items carry node handles, which are looked up again when they
// are moved or accepted. An installed hook drives the open dialog from a posted message, after
// which the dialog closes.
constexpr UINT kRunHook = WM_APP + 1;

ExclusionDialogHook g_hook = nullptr;
void* g_hookParam = nullptr;

struct DialogState {
    ExclList* list;
    BOOL doShadows;
    const char* caption;
    // Set with every EndDialog call, so that the hook message does not end the dialog a second
    // time: a hook that presses OK keeps IDOK as the result.
    bool ended = false;
};

HINSTANCE HostModule() {
    HMODULE module = nullptr;
    // The module that contains this very function holds the dialog template, whether it is the
    // program or a DLL. The reference count stays as it is, so there is nothing to release.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&HostModule), &module);
    return module;
}

void AddItem(HWND box, INode* node) {
    LRESULT at = SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->GetName()));
    // The box reports where the text went, as a sorted box chooses the place itself. A negative
    // result is an error and leaves no item to tag.
    if (at >= 0) SendMessageA(box, LB_SETITEMDATA, WPARAM(at), LPARAM(node->GetHandle()));
}

void AddSceneNodes(HWND box, INode* parent, const ExclList& list) {
    for (int i = 0; i < parent->NumberOfChildren(); ++i) {
        INode* child = parent->GetChildNode(i);
        // A listed node is left out here, but its children are still visited, since each node is
        // listed on its own.
        if (list.FindNode(child) < 0) AddItem(box, child);
        AddSceneNodes(box, child, list);
    }
}

// Moves the selected items (or all of them) from one list box to the other.
void MoveItems(HWND dlg, int fromId, int toId, bool all) {
    HWND from = GetDlgItem(dlg, fromId), to = GetDlgItem(dlg, toId);
    int count = int(SendMessageA(from, LB_GETCOUNT, 0, 0));
    // Runs from the end because a deletion shifts the later items down: going upwards with items 1
    // and 2 selected, deleting 1 would move 2 into its place and the loop would pass over it.
    for (int i = count - 1; i >= 0; --i) {
        if (!all && SendMessageA(from, LB_GETSEL, WPARAM(i), 0) <= 0) continue;
        ULONG handle = ULONG(SendMessageA(from, LB_GETITEMDATA, WPARAM(i), 0));
        SendMessageA(from, LB_DELETESTRING, WPARAM(i), 0);
        if (INode* node = GetCOREInterface()->GetINodeByHandle(handle)) AddItem(to, node);
    }
}

void Init(HWND dlg, DialogState& s) {
    if (s.caption) SetWindowTextA(dlg, s.caption);
    HWND listBox = GetDlgItem(dlg, IDC_EXCL_LIST);
    for (int i = 0; i < s.list->Count(); ++i)
        if (INode* node = (*s.list)[i]) AddItem(listBox, node);
    AddSceneNodes(GetDlgItem(dlg, IDC_EXCL_SCENE), GetCOREInterface()->GetRootNode(), *s.list);
    CheckRadioButton(dlg, IDC_EXCL_INCLUDE, IDC_EXCL_EXCLUDE,
                     s.list->TestFlag(NT_INCLUDE) ? IDC_EXCL_INCLUDE : IDC_EXCL_EXCLUDE);
    bool illum = s.list->TestFlag(NT_AFFECT_ILLUM), cast = s.list->TestFlag(NT_AFFECT_SHADOWCAST);
    CheckRadioButton(dlg, IDC_EXCL_ILLUM, IDC_EXCL_BOTH,
                     illum && !cast   ? IDC_EXCL_ILLUM
                     : cast && !illum ? IDC_EXCL_SHADOW
                                      : IDC_EXCL_BOTH);
    for (int id : {IDC_EXCL_ILLUM, IDC_EXCL_SHADOW, IDC_EXCL_BOTH})
        ShowWindow(GetDlgItem(dlg, id), s.doShadows ? SW_SHOW : SW_HIDE);
}

void Accept(HWND dlg, DialogState& s) {
    ExclList result = *s.list;
    result.RemoveAllNodes();
    HWND listBox = GetDlgItem(dlg, IDC_EXCL_LIST);
    int count = int(SendMessageA(listBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        ULONG handle = ULONG(SendMessageA(listBox, LB_GETITEMDATA, WPARAM(i), 0));
        result.AddNode(GetCOREInterface()->GetINodeByHandle(handle));
    }
    result.SetFlag(NT_INCLUDE, IsDlgButtonChecked(dlg, IDC_EXCL_INCLUDE) == BST_CHECKED);
    if (s.doShadows) {
        // Each flag is off only when the other one's button is checked: IDC_EXCL_ILLUM gives illum
        // true and cast false, IDC_EXCL_BOTH gives true for both.
        bool illum = IsDlgButtonChecked(dlg, IDC_EXCL_SHADOW) != BST_CHECKED;
        bool cast = IsDlgButtonChecked(dlg, IDC_EXCL_ILLUM) != BST_CHECKED;
        result.SetFlag(NT_AFFECT_ILLUM, illum);
        result.SetFlag(NT_AFFECT_SHADOWCAST, cast);
    }
    *s.list = result;
}

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        Init(dlg, *s);
        // Posted rather than called, so that the hook runs from the dialog's message loop, after
        // initialization has returned.
        if (g_hook) PostMessageA(dlg, kRunHook, 0, 0);
        return TRUE;
    case kRunHook:
        if (g_hook) g_hook(dlg, g_hookParam);
        if (!s->ended) {
            s->ended = true;
            EndDialog(dlg, IDCANCEL);
        }
        return TRUE;
    case WM_COMMAND:
        // Messages can arrive before WM_INITDIALOG has stored the state. BN_CLICKED is 0, which
        // Enter and Escape also send, while list box notifications are dropped here.
        if (!s || HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_EXCL_ADD:
            MoveItems(dlg, IDC_EXCL_SCENE, IDC_EXCL_LIST, false);
            return TRUE;
        case IDC_EXCL_REMOVE:
            MoveItems(dlg, IDC_EXCL_LIST, IDC_EXCL_SCENE, false);
            return TRUE;
        case IDC_EXCL_CLEAR:
            MoveItems(dlg, IDC_EXCL_LIST, IDC_EXCL_SCENE, true);
            return TRUE;
        case IDOK:
            Accept(dlg, *s);
            s->ended = true;
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            s->ended = true;
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

ExclusionDialogHook SetExclusionDialogHook(ExclusionDialogHook hook, void* param) {
    ExclusionDialogHook previous = g_hook;
    g_hook = hook;
    g_hookParam = param;
    return previous;
}

INT_PTR DoExclusionListDialog(HWND parent, ExclList* list, BOOL doShadows, const char* caption) {
    if (!list) return IDCANCEL;
    DialogState state{list, doShadows, caption};
    INT_PTR r = DialogBoxParamA(HostModule(), MAKEINTRESOURCEA(IDD_EXCLUSION_LIST), parent, DialogProc,
                                reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be created returns 0 or -1, which the caller sees as a cancel.
    return r == IDOK ? IDOK : IDCANCEL;
}
