// OsExcludeList: the engine's include/exclude list of scene nodes with its dialog button, held by
// value in lights and materials; and the engine's conversions between lists and script arrays.
//
// What the engine does:
// - Init stores the ids, the list type, the partner and the texts. InitUI binds the rollout
//   window; UpdateUI(enable) enables the list button and sets its text (the include text for an
//   include list, else the exclude text), and enables the indicator control while the list is
//   enabled and holds nodes.
// - ProcessButtonMessage(BN_CLICKED) opens the host's include/exclude dialog on the list (with
//   the illumination and shadow choice for list types 2 and 3), refreshes the button and answers
//   1 when the user accepted; any other notification answers 0.
// - Save and Load write and read the host list's chunks (host/nametab.h) inside the owner's
//   chunk. Assignment copies the nodes, the list flags and the enabled flag, not what Init set.
// - Script list modes: OTMSX_NODES (an array of nodes) and OTMSX_NAMES (an array of node names),
//   chosen by the keyword argument mode: (0 or #nodes, 1 or #names); anything else is the default.
#pragma once

#include "host/nametab.h"
#include "host/script.h"
#include "support/ostrelapi.h"

class ReferenceTarget;

class OSTRELCORE_API OsExcludeList {
public:
    OsExcludeList();
    ~OsExcludeList() = default;
    OsExcludeList(const OsExcludeList&) = delete;
    OsExcludeList& operator=(const OsExcludeList& from);

    ExclList* GetListPtr() { return &list; }
    void* GetListVoidPtr() { return &list; }
    void SetListType(int t) { listType = t; }
    int Enabled() { return enabled; }

    void Init(UINT buttonId, UINT controlId, int type, OsExcludeList* partner, const CStr& title,
              const CStr& includeText, const CStr& excludeText);
    void InitUI(HWND rollout);
    void UpdateUI(int enable);
    int ProcessButtonMessage(int notifyCode);
    IOResult Save(ISave* isave);
    IOResult Load(ILoad* iload);

private:
    ExclList list;
    CStr title; // the partner's name
    UINT buttonId = 0;
    UINT controlId = 0;
    OsExcludeList* partner = nullptr;
    HWND hWnd = nullptr;
    int listType = 1;
    CStr includeText;
    CStr excludeText;
    ULONG reserved = 0;
    int enabled = 1;
};

enum OTMSX_LIST_MODE { OTMSX_NODES = 0, OTMSX_NAMES = 1 };

// The host object a script value stands for, or nullptr.
OSTRELCORE_API ReferenceTarget* OtMSX_GetArgObject(Value* v);
OSTRELCORE_API OTMSX_LIST_MODE OtMSX_GetModeByArg(Value** args, int count, int defaultMode);
// A new script array of the list's nodes (deleted nodes left out).
OSTRELCORE_API Value* OtMSX_ListToMSArray(OsExcludeList* list, OTMSX_LIST_MODE mode);
// Replaces the list's nodes by the array's: nodes (either mode), or node names in OTMSX_NAMES
// mode; entries that name no node are left out.
OSTRELCORE_API void OtMSX_MSArrayToList(OsExcludeList* list, Array* array, OTMSX_LIST_MODE mode);
