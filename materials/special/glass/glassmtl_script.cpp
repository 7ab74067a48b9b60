// The script primitives of the glass material's include/exclude lists:
//   OtGetListGlassMtl(material, list name, [mode:]) -> array
//   OtSetListGlassMtl(material, list name, array, [mode:]) -> ok
#include "glassmtl.h"
#include "materials/basic/shared/list_primitives.h"

namespace {

OsExcludeList* GlassListOf(ReferenceTarget* mtl, ExcludeListKind kind) {
    auto* glass = static_cast<GlassMtl*>(mtl);
    return kind == kReflectionList ? &glass->reflectList : &glass->refractList;
}

constexpr ExcludeListPrimitives kGlassLists = {"OtGetListGlassMtl", "OtSetListGlassMtl", GLASSMTL_CLASS_ID,
                                               "The passed argument is not a Ostrel Glass Material",
                                               &GlassListOf};

ExcludeListPrimitivePair<kGlassLists> glassListPrimitives;

} // namespace
