// The module's description and class table.
#include <iterator>
#include "blinn.h"
#include "car_paint.h"
#include "cloth.h"
#include "ghost.h"
#include "glow_worm.h"
#include "lambert.h"
#include "oren_nayar.h"
#include "resource.h"
#include "sheen.h"
#include "skin.h"
#include "support/module.h"
#include "velvet.h"
#include "volume.h"
#include "wax.h"

namespace {

// In the order of the class table's rows (ShaderRow).
ClassDesc2* (*const kClasses[])() = {
    GetVelvetDesc,   GetLambertDesc, GetBlinnHighlightDesc, GetWaxDesc,    GetOrenNayarDesc, GetGhostDesc,
    GetGlowWormDesc, GetSheenDesc,   GetCarPaintDesc,       GetOtSkinDesc, GetVolumeDesc,    GetOtClothDesc,
};
// This catches a missing or surplus entry but not two swapped ones, which would pair a class with
// another's row.
static_assert(std::size(kClasses) == kShaderRowCount);

} // namespace

const char* ModuleDescription() {
    const char* s = GetString(IDS_LIB_DESCRIPTION);
    // Callers get an empty string, not null, when the resource is missing.
    return s ? s : "";
}

int ModuleClassCount() { return int(std::size(kClasses)); }

// There is no range check: i must lie in 0 to ModuleClassCount() - 1.
ClassDesc* ModuleClass(int i) { return kClasses[i](); }
