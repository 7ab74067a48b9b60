// The basic material's parameter table (module sources only): for each index of the legacy
// block's current layout its id, type, animatable flag, dimension, reset value and what its
// accessor does.
#pragma once

#include "raymtl.h"

enum RayParamDim { DIM_DEFAULT, DIM_COLOR255, DIM_PERCENT, DIM_WORLD };

// What the accessor of a parameter does.
enum : int {
    kHasSetter = 0x1,      // the parameter has an accessor
    kCached = 0x2,         // Update reads it into the cache
    kSetterCaches = 0x4,   // the accessor also writes the cache
    kSetterNotifies = 0x8, // the accessor then notifies the dependents
};

// The value reset writes; None: reset leaves the zero of the block's creation.
struct RayParamReset {
    enum Kind { None, Float, Int, Color } kind = None;
    float value = 0.0f; // floats, and the integers and switches
    ::Color color;
};

struct RayParamRow {
    RayParamID id;
    ParamType2 type;
    BOOL animatable;
    RayParamDim dim;
    RayParamReset reset;
    int flags;
};

const RayParamRow& RayParamInfo(int index);
// The name the block's sub-animatable of that index gets; empty outside the current layout.
TSTR RayParamName(int index);
// The dimension of the index: percent above the current layout (version-8 blocks).
ParamDimension* RayParamDimension(int index);
