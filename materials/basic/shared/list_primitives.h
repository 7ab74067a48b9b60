// The script primitives of a material's include/exclude lists, written once for every material
// that keeps a reflection and a refraction list:
//   <get name>(material, list name, [mode:]) -> array of the list's nodes (or names)
//   <set name>(material, list name, array, [mode:]) -> ok
// The checks run in this order and throw the host's script errors before anything changes: the
// positional count (ArgCountError), the material's class (RuntimeError with the class's own text),
// the list name, "reflection" or "refraction" in any letter case (RuntimeError; "reflection" alone
// for a material that keeps only that list), and for a set the array (TypeError). The engine converts between the list and the script array.
//
// A module describes its pair once and registers it for the module's lifetime:
//   constexpr ExcludeListPrimitives kMyLists = {"OtGetListMyMtl", "OtSetListMyMtl", MY_CLASS_ID,
//                                               "The passed argument is not a ...", &MyListOf};
//   ExcludeListPrimitivePair<kMyLists> myListPrimitives;
#pragma once

#include "host/classid.h"
#include "host/script.h"
#include "support/osexcludelist.h"

class ReferenceTarget;

enum ExcludeListKind : int { kReflectionList = 0, kRefractionList = 1 };

struct ExcludeListPrimitives {
    const char* getName;
    const char* setName;
    Class_ID classID;            // the material class the pair accepts
    const char* wrongObjectText; // the runtime error's text for anything else
    // The material's list of that kind (the material is of classID). It may throw a runtime error
    // of the material's own, such as for a sub-object that holds the list and is missing; nullptr
    // counts as a list of that name that the material does not have.
    OsExcludeList* (*listOf)(ReferenceTarget* mtl, ExcludeListKind kind);
    // A material that keeps the reflection list alone names its error text for every other name
    // here; nullptr: both lists' names are taken, with kListNameError for the rest.
    const char* reflectionOnlyText = nullptr;
};

// The text of the runtime error for a name that is neither list's.
extern const char* const kListNameError;

// The list a name picks; a value that is no text is a wrong name like any other.
ExcludeListKind ResolveExcludeListByName(Value* name);

Value* GetExcludeListPrimitive(const ExcludeListPrimitives& pair, Value** args, int count);
Value* SetExcludeListPrimitive(const ExcludeListPrimitives& pair, Value** args, int count);

template <const ExcludeListPrimitives& Pair> Value* GetExcludeListFn(Value** args, int count) {
    return GetExcludeListPrimitive(Pair, args, count);
}
template <const ExcludeListPrimitives& Pair> Value* SetExcludeListFn(Value** args, int count) {
    return SetExcludeListPrimitive(Pair, args, count);
}

// Both primitives of a pair, registered while the object lives (a module's static object).
template <const ExcludeListPrimitives& Pair> struct ExcludeListPrimitivePair {
    Primitive get{Pair.getName, &GetExcludeListFn<Pair>};
    Primitive set{Pair.setName, &SetExcludeListFn<Pair>};
};
