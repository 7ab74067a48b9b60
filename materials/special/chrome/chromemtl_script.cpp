// The script primitives of the chrome material's include/exclude list:
//   OtGetListChromeMtl(material, "reflection", [mode:]) -> array
//   OtSetListChromeMtl(material, "reflection", array, [mode:]) -> ok
#include "chromemtl.h"
#include "materials/basic/shared/list_primitives.h"

namespace {

OsExcludeList* ChromeListOf(ReferenceTarget* mtl, ExcludeListKind kind) {
    return kind == kReflectionList ? &static_cast<ChromeMtl*>(mtl)->reflectList : nullptr;
}

constexpr ExcludeListPrimitives kChromeLists = {
    "OtGetListChromeMtl", "OtSetListChromeMtl",
    CHROMEMTL_CLASS_ID,   "The passed argument is not a Ostrel Chrome Material",
    &ChromeListOf,        "list name can only be \"reflection\""};

ExcludeListPrimitivePair<kChromeLists> chromeListPrimitives;

} // namespace
