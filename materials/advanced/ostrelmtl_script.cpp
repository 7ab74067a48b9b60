// The script primitives of the lists of the material's generators:
//   OtGetListAdvancedMtl(material, list name, [mode:]) -> array
//   OtSetListAdvancedMtl(material, list name, array, [mode:]) -> ok
#include "materials/basic/shared/list_primitives.h"
#include "ostrelmtl.h"
#include "reflect_gen.h"
#include "refract_gen.h"

namespace {

// The lists belong to the generators, which a material may lack.
OsExcludeList* GeneratorListOf(ReferenceTarget* mtl, ExcludeListKind kind) {
    auto* advanced = static_cast<OstrelMtl*>(mtl);
    if (kind == kReflectionList) {
        ReflectGen* gen = advanced->GetReflectGen();
        if (!gen) throw RuntimeError("Reflection Generator not found in the material");
        return &gen->excludeList;
    }
    RefractGen* gen = advanced->GetRefractGen();
    if (!gen) throw RuntimeError("refraction Generator not found in the material");
    return &gen->excludeList;
}

constexpr ExcludeListPrimitives kAdvancedLists = {
    "OtGetListAdvancedMtl", "OtSetListAdvancedMtl", OSTRELMTL_CLASS_ID,
    "The passed argument is not a Ostrel Advanced Material", &GeneratorListOf};

ExcludeListPrimitivePair<kAdvancedLists> advancedListPrimitives;

} // namespace
