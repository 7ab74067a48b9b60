// The light's cache of what the viewport draws: which of the cached shapes and display items are
// still good for a time and for the values they were built from. Every light owns one; it is never
// saved, copied or shared.
#pragma once

#include "host/interval.h"

// One cached display item: its validity and the two values it was built from (a distance and an
// angle, or a range and a half-angle); -1 stands for none.
struct CachedItemMesh {
    Interval valid = NEVER;
    float key1 = -1.0f;
    float key2 = -1.0f;

    // Good for t and the values (a, b): t lies in the validity; b, unless -1, equals key2 exactly;
    // a is -1, or key1 is within a relative 0.0001 of a (within 0.0001 of 0 when a is 0).
    BOOL IsValid(TimeValue t, float a, float b) const;
    void Store(Interval validity, float a, float b);
    void Invalidate();
};

// Display items, by index into OLightDisplayCache::items.
enum DisplayCacheItem : int {
    item_focus_falloff = 0,
    item_focus_hotspot = 1,
    item_photon_falloff = 2,
    item_photon_hotspot = 3,
    item_shadow_falloff = 4,
    item_shadow_hotspot = 5,
    item_near_start = 6,
    item_near_end = 7,
    item_far_start = 8,
    item_far_end = 9,
    item_decay_start = 10,
    kNumDisplayItems = 11,
};

class OLightDisplayCache {
public:
    OLightDisplayCache() { Invalidate(); }
    OLightDisplayCache(const OLightDisplayCache&) = delete;
    OLightDisplayCache& operator=(const OLightDisplayCache&) = delete;

    // Everything stale: the shape and every item NEVER valid, every key -1.
    void Invalidate();

    Interval shapeValid = NEVER; // of the icon and the area shape
    CachedItemMesh items[kNumDisplayItems];
};
