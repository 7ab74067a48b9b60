// The steps that the light's accessor handlers share: the light behind an owner, running a
// parameter's accessor again and clamping a list value.
#pragma once

#include <algorithm>
#include "olight.h"

// The light an accessor was called for; nullptr for no owner or an owner that is no light.
inline OLight* LightOfOwner(ReferenceMaker* owner) { return dynamic_cast<OLight*>(owner); }

// Runs the accessor of a parameter again with its current value.
inline void CallSetOf(OLight* light, OLightBlockID block, ParamID id) {
    if (IParamBlock2* pb = light->Block(block)) pb->CallSet(id, -1);
}

// The value of the curve-type lists: 2 is "Custom".
inline constexpr int kCustomCurveType = 2;

inline void ClampInt(PB2Value& v, int low, int high) { v.i = std::clamp(v.i, low, high); }
