// Validity of the light's cached display items.
#include "olight_display.h"

#include <cmath>
#include "view_meshes.h"

namespace {
// The relative difference under which a cached distance or range still counts as the same.
constexpr float kKeyTolerance = 0.0001f;
} // namespace

BOOL CachedItemMesh::IsValid(TimeValue t, float a, float b) const {
    if (!valid.InInterval(t)) return FALSE;
    if (b != -1.0f && b != key2) return FALSE;
    if (a == -1.0f) return TRUE;
    if (a != 0.0f) return std::fabs(key1 / a - 1.0f) < kKeyTolerance;
    return std::fabs(key1) < kKeyTolerance;
}

void CachedItemMesh::Store(Interval validity, float a, float b) {
    valid = validity;
    key1 = a;
    key2 = b;
}

void CachedItemMesh::Invalidate() {
    valid = NEVER;
    key1 = -1.0f;
    key2 = -1.0f;
}

OLightDisplayCache::OLightDisplayCache() {
    BuildIconMeshes();
    Invalidate();
}

void OLightDisplayCache::Invalidate() {
    shapeValid = NEVER;
    for (CachedItemMesh& item : items)
        item.Invalidate();
}
