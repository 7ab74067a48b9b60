// The script primitives of the light's include/exclude lists:
//   OtGetListLight(light, list name, [mode:]) -> array
//   OtSetListLight(light, list name, array, [mode:]) -> ok
// The list name, "illum" or "shadow" in any letter case, picks the illumination or the shadow
// list. Every check runs before anything changes, so a failing call leaves both lists as they were.
#include <cstring>
#include "host/script.h"
#include "olight.h"
#include "support/osexcludelist.h"

namespace {

const char* const kGetName = "OtGetListLight";
const char* const kSetName = "OtSetListLight";

// The checks shared by both primitives, in their order: the positional count, the light, the list.
OsExcludeList* ListOfCall(const char* function, Value** args, int count, int positional) {
    int given = PositionalCount(args, count);
    if (given != positional) throw ArgCountError(function, positional, given);
    ReferenceTarget* object = OtMSX_GetArgObject(args[0]);
    if (!object || object->SuperClassID() != LIGHT_CLASS_ID || object->ClassID() != OLIGHT_CLASS_ID)
        throw RuntimeError("The passed argument is not a OLight");
    auto* light = static_cast<OLight*>(object);
    // A name that is no text is a wrong name like any other.
    Value* name = args[1];
    bool text = name && (name->is_kind_of(&String_class) || name->is_kind_of(&Name_class));
    if (text && _stricmp(name->to_string(), "illum") == 0) return &light->illumList;
    if (text && _stricmp(name->to_string(), "shadow") == 0) return &light->shadowList;
    throw RuntimeError("list name can only be \"illum\" or \"shadow\"");
}

Value* GetListLight(Value** args, int count) {
    OsExcludeList* list = ListOfCall(kGetName, args, count, 2);
    return OtMSX_ListToMSArray(list, OtMSX_GetModeByArg(args, count, OTMSX_NODES));
}

Value* SetListLight(Value** args, int count) {
    OsExcludeList* list = ListOfCall(kSetName, args, count, 3);
    Value* array = args[2];
    if (!array || !array->is_kind_of(&Array_class)) throw TypeError(kSetName, array, &Array_class);
    OtMSX_MSArrayToList(list, static_cast<Array*>(array), OtMSX_GetModeByArg(args, count, OTMSX_NODES));
    list->UpdateUI(list->Enabled());
    return &ok;
}

Primitive getListLight(kGetName, &GetListLight);
Primitive setListLight(kSetName, &SetListLight);

} // namespace
