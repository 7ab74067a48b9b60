// OsExcludeList: the engine's include/exclude list of scene nodes with its dialog button, held by
// value in lights and materials; and the engine's conversions between lists and script arrays.
//
// The owner calls Init in its constructor, InitUI when its rollout opens, ProcessButtonMessage
// with the notification code of the list button's command (it opens the host's include/exclude
// dialog), UpdateUI after any change, Save and Load inside its own chunk and assignment when it
// is cloned. Script list modes: OTMSX_NODES (an array of nodes), OTMSX_NAMES (an array of node
// names).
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
