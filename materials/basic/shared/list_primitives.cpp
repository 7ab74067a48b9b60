// The include/exclude-list primitives' common steps.
#include "materials/basic/shared/list_primitives.h"

#include <cstring>
#include "host/mtl.h"

const char* const kListNameError = "list name can only be \"reflection\" or \"refraction\"";

namespace {

// Only "reflection", in any letter case; anything else throws nameError.
ExcludeListKind ResolveReflectionListByName(Value* name, const char* nameError) {
    bool text = name && (name->is_kind_of(&String_class) || name->is_kind_of(&Name_class));
    if (text && _stricmp(name->to_string(), "reflection") == 0) return kReflectionList;
    throw RuntimeError(nameError);
}

// A call is taken with exactly `positional` arguments, or more when the keyword arguments start
// right after them; otherwise the count reported is that of the arguments before the first
// keyword.
void CheckCount(const char* function, Value** args, int count, int positional) {
    // With two positional arguments, a count of 2 passes, and a count of 4 passes only if args[2]
    // is a keyword argument. The count is compared first, so args[positional] is read only when it
    // exists.
    bool taken = count == positional ||
                 (count > positional && args[positional] && args[positional]->is_kind_of(&KeyArg_class));
    if (!taken) throw ArgCountError(function, positional, PositionalCount(args, count));
}

OsExcludeList* ListOfCall(const ExcludeListPrimitives& pair, const char* function, Value** args, int count,
                          int positional) {
    // The count is checked first because args[0] and args[1] are read below without another test.
    CheckCount(function, args, count, positional);
    ReferenceTarget* object = OtMSX_GetArgObject(args[0]);
    // Both ids must match before listOf runs, since it relies on getting a material of the pair's
    // class.
    if (!object || object->SuperClassID() != MATERIAL_CLASS_ID || object->ClassID() != pair.classID)
        throw RuntimeError(pair.wrongObjectText);
    const char* nameError = pair.reflectionOnlyText ? pair.reflectionOnlyText : kListNameError;
    ExcludeListKind kind = pair.reflectionOnlyText ? ResolveReflectionListByName(args[1], nameError)
                                                   : ResolveExcludeListByName(args[1]);
    OsExcludeList* list = pair.listOf(object, kind);
    // A list the material does not have is reported with the same text as a wrong name.
    if (!list) throw RuntimeError(nameError);
    return list;
}

} // namespace

ExcludeListKind ResolveExcludeListByName(Value* name) {
    bool text = name && (name->is_kind_of(&String_class) || name->is_kind_of(&Name_class));
    // The text test comes first in the condition, so to_string is called only on a string or a
    // name, and a null value ends in the throw.
    if (text && _stricmp(name->to_string(), "reflection") == 0) return kReflectionList;
    if (text && _stricmp(name->to_string(), "refraction") == 0) return kRefractionList;
    throw RuntimeError(kListNameError);
}

Value* GetExcludeListPrimitive(const ExcludeListPrimitives& pair, Value** args, int count) {
    OsExcludeList* list = ListOfCall(pair, pair.getName, args, count, 2);
    return OtMSX_ListToMSArray(list, OtMSX_GetModeByArg(args, count, OTMSX_NODES));
}

Value* SetExcludeListPrimitive(const ExcludeListPrimitives& pair, Value** args, int count) {
    OsExcludeList* list = ListOfCall(pair, pair.setName, args, count, 3);
    Value* array = args[2];
    // The type is tested before the conversion, so a wrong third argument leaves the list as it
    // was and the cast below holds.
    if (!array || !array->is_kind_of(&Array_class)) throw TypeError(pair.setName, array, &Array_class);
    OtMSX_MSArrayToList(list, static_cast<Array*>(array), OtMSX_GetModeByArg(args, count, OTMSX_NODES));
    // The dialog side is refreshed after the list has its new content, with the enabled state
    // passed on as it stands.
    list->UpdateUI(list->Enabled());
    return &ok;
}
