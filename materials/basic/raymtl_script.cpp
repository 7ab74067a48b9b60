// The script primitives of the material's include/exclude lists:
//   OtGetListBasicMtl(material, list name, [mode:]) -> array
//   OtSetListBasicMtl(material, list name, array, [mode:]) -> ok
#include "materials/basic/shared/list_primitives.h"
#include "raymtl.h"

namespace {

OsExcludeList* RayMtlListOf(ReferenceTarget* mtl, ExcludeListKind kind) {
    auto* ray = static_cast<RayMtl*>(mtl);
    return kind == kReflectionList ? &ray->reflectList : &ray->refractList;
}

constexpr ExcludeListPrimitives kBasicLists = {"OtGetListBasicMtl", "OtSetListBasicMtl", RAYMTL_CLASS_ID,
                                               "The passed argument is not a Ostrel Basic Material",
                                               &RayMtlListOf};

ExcludeListPrimitivePair<kBasicLists> basicListPrimitives;

} // namespace
