// The light's cache of what the viewport draws: which of the cached shapes and display items are
// still good for a time and for the values they were built from. Every light owns one; it is never
// saved, copied or shared. And the record that one draw pass carries, which display, picking and
// the bounding boxes share.
#pragma once

#include "host/color.h"
#include "host/gfx.h"
#include "host/interval.h"
#include "host/mesh.h"

class INode;
class ViewExp;

// What a draw pass does with each item.
enum LightDrawMode : int {
    draw_display = 0,
    draw_hit_test = 1,
    draw_local_box = 2,
    draw_world_box = 3,
};

// One draw pass, built on the stack by each entry point and never kept.
struct LightDrawContext {
    int mode = draw_display;
    TimeValue time = 0;
    ViewExp* view = nullptr;
    INode* node = nullptr;
    Matrix3 transform;             // of the item being drawn
    int solid = 0;                 // the item is also drawn solid
    Color color{0.0f, 0.0f, 0.0f}; // of the item being drawn
    Box3* box = nullptr;           // the caller's box in the box modes
    HitRegion hitRegion;
    int flags = 0; // of Display or HitTest
};

// One cached display item: its validity and the two values it was built from (a distance and an
// angle, or a range and a half-angle); -1 stands for none.
struct CachedItemMesh {
    Mesh mesh;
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
    // The first cache of the plug-in also builds the icons every light shares.
    OLightDisplayCache();
    OLightDisplayCache(const OLightDisplayCache&) = delete;
    OLightDisplayCache& operator=(const OLightDisplayCache&) = delete;

    // Everything stale: the shape and every item NEVER valid, every key -1; the meshes stay.
    void Invalidate();

    Mesh spotIconMesh;           // the spot light's icon, built for this light
    Mesh* iconMesh = nullptr;    // the icon to draw: spotIconMesh or a shared one; none at first
    Interval shapeValid = NEVER; // of the icon and the area shape
    Mesh shapeMesh;              // the rectangle, disc or sphere of an area light
    CachedItemMesh items[kNumDisplayItems];
};
