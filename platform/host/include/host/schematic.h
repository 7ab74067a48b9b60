// The schematic view: a graph of the scene's animatables that objects add themselves to through
// Animatable::SvTraverseAnimGraph. The view's filter decides which kinds of object it shows; an
// object asks it with TestFilter before it adds its node. The host's view and its nodes are
// host/testing/schematic.h.
#pragma once

#include "host/ref.h"

// Filter bits of the view.
enum : DWORD {
    SV_FILTER_MAPS = 0x2000, // texture maps and the objects that hold them
};

class HOSTAPI SchematicViewManager {
public:
    virtual ~SchematicViewManager();
    // True when the view shows objects of every bit of filter.
    virtual bool TestFilter(DWORD filter) = 0;
    // The node of anim, made when anim is not in the view yet (isNew tells which).
    virtual SchematicNode* AddAnimatable(Animatable* anim, Animatable* owner, int id, bool& isNew) = 0;
    // Links child below parent (once).
    virtual void AddReference(SchematicNode* parent, SchematicNode* child) = 0;
};
