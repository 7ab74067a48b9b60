// The include/exclude list with its dialog button, and its conversions to and from script arrays.
#include <cstring>
#include "host/interface.h"
#include "host/mtl.h"
#include "host/node.h"
#include "ostrelcore/excludelist.h"

OsExcludeList::OsExcludeList() = default;

OsExcludeList& OsExcludeList::operator=(const OsExcludeList& from) {
    if (this != &from) {
        // Only the nodes and the enabled state are copied. The control ids, window, partner and
        // captions stay with the target, since they tie it to its own dialog.
        list = from.list;
        enabled = from.enabled;
    }
    return *this;
}

void OsExcludeList::Init(UINT button, UINT control, int type, OsExcludeList* other, const CStr& partnerTitle,
                         const CStr& include, const CStr& exclude) {
    buttonId = button;
    controlId = control;
    listType = type;
    partner = other;
    title = partnerTitle;
    includeText = include;
    excludeText = exclude;
}

void OsExcludeList::InitUI(HWND rollout) { hWnd = rollout; }

void OsExcludeList::UpdateUI(int enable) {
    // The state is stored even without a window, because ProcessButtonMessage passes it back in
    // after the list has been edited.
    enabled = enable;
    if (!hWnd) return;
    if (HWND button = GetDlgItem(hWnd, int(buttonId))) {
        EnableWindow(button, enable ? TRUE : FALSE);
        // The caption follows the list's NT_INCLUDE flag, so it has to be set again whenever the
        // dialog may have switched between include and exclude.
        SetWindowTextA(button, list.TestFlag(NT_INCLUDE) ? includeText.data() : excludeText.data());
    }
    if (HWND indicator = GetDlgItem(hWnd, int(controlId)))
        EnableWindow(indicator, enable && list.Count() > 0 ? TRUE : FALSE);
}

int OsExcludeList::ProcessButtonMessage(int notifyCode) {
    // The result is 1 only when the dialog was closed with OK. Other notifications and a cancelled
    // dialog give 0, so a caller can treat 1 as an edit.
    if (notifyCode != BN_CLICKED) return 0;
    const char* caption = list.TestFlag(NT_INCLUDE) ? includeText.data() : excludeText.data();
    BOOL doShadows = listType == 2 || listType == 3;
    INT_PTR r = DoExclusionListDialog(hWnd, &list, doShadows, caption && *caption ? caption : nullptr);
    if (r != IDOK) return 0;
    UpdateUI(enabled);
    return 1;
}

IOResult OsExcludeList::Save(ISave* isave) { return list.Save(isave); }

IOResult OsExcludeList::Load(ILoad* iload) { return list.Load(iload); }

ReferenceTarget* OtMSX_GetArgObject(Value* v) { return v ? v->to_reftarg() : nullptr; }

OTMSX_LIST_MODE OtMSX_GetModeByArg(Value** args, int count, int defaultMode) {
    // Any default other than OTMSX_NAMES counts as OTMSX_NODES, so the result is one of these two
    // modes whatever is passed in.
    auto fallback = defaultMode == OTMSX_NAMES ? OTMSX_NAMES : OTMSX_NODES;
    Value* mode = args ? KeyArg(args, count, "mode") : nullptr;
    if (!mode) return fallback;
    if (mode->is_kind_of(&Integer_class)) {
        int m = static_cast<Integer*>(mode)->value;
        // Integers 0 and 1 select a mode, and a name value is compared without regard to case.
        // Anything else, such as 5 or an unknown name, gives the fallback rather than an error.
        return m == 0 ? OTMSX_NODES : m == 1 ? OTMSX_NAMES : fallback;
    }
    if (mode->is_kind_of(&Name_class)) {
        const char* m = static_cast<Name*>(mode)->text;
        return _stricmp(m, "nodes") == 0 ? OTMSX_NODES : _stricmp(m, "names") == 0 ? OTMSX_NAMES : fallback;
    }
    return fallback;
}

Value* OtMSX_ListToMSArray(OsExcludeList* list, OTMSX_LIST_MODE mode) {
    auto* array = new Array;
    // A null list still yields an array, so the caller gets an empty result rather than null.
    if (!list) return array;
    ExclList& nodes = *list->GetListPtr();
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        // Empty slots are skipped, so the array can be shorter than the list and its indices need
        // not match.
        if (!node) continue;
        if (mode == OTMSX_NAMES)
            array->append(new String(node->GetName()));
        else
            array->append(new NodeValue(node));
    }
    return array;
}

void OtMSX_MSArrayToList(OsExcludeList* list, Array* array, OTMSX_LIST_MODE mode) {
    if (!list || !array) return;
    ExclList& nodes = *list->GetListPtr();
    // The array replaces the old nodes instead of adding to them, so an empty array clears the
    // list. A null array returns earlier and leaves it untouched.
    nodes.RemoveAllNodes();
    for (Value* v : array->items) {
        if (!v) continue;
        // A node value whose node was deleted since answers nullptr and is left out like an
        // unknown name.
        INode* node = nullptr;
        // Node values are accepted in either mode. Strings and names are looked up only in
        // OTMSX_NAMES mode and are skipped otherwise, so one array may mix both kinds.
        if (v->is_kind_of(&Node_class))
            node = v->to_node();
        else if (mode == OTMSX_NAMES && (v->is_kind_of(&String_class) || v->is_kind_of(&Name_class)))
            node = GetCOREInterface()->GetINodeByName(v->to_string());
        if (node) nodes.AddNode(node);
    }
}
