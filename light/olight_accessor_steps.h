// The steps that the light's accessor handlers share: the light behind an owner, running a
// parameter's accessor again, a new curve control, clamping a list value, and keeping a
// hotspot below its falloff.
#pragma once

#include <algorithm>
#include "olight.h"

// The light an accessor was called for; nullptr for no owner or an owner that is no light.
inline OLight* LightOfOwner(ReferenceMaker* owner) { return dynamic_cast<OLight*>(owner); }

// Runs the accessor of a parameter again with its current value.
inline void CallSetOf(OLight* light, OLightBlockID block, ParamID id) {
    if (IParamBlock2* pb = light->Block(block)) pb->CallSet(id, -1);
}

// A curve type became "Custom" (or the diffuse curve came on): the light makes the curve it does
// not have yet and tells the track view.
void NewCurveIfNone(OLight* light, int curveRef, TimeValue t);

// The value of the curve-type lists: 2 is "Custom".
inline constexpr int kCustomCurveType = 2;

inline void ClampInt(PB2Value& v, int low, int high) { v.i = std::clamp(v.i, low, high); }

// A hotspot and falloff pair that stays ordered (hotspot <= falloff) by moving the other value.
struct FocusPair {
    OLightBlockID block;
    ParamID hotspot, falloff;
};
void KeepFocusPairOrdered(OLight* light, const FocusPair& pair, ParamID id, float v, TimeValue t);
