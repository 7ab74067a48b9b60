// Reading one value of a light block: at t, narrowing valid; the type's zero without a block.
#pragma once

#include "host/iparamb2.h"

template <class T>
T ReadBlockValue(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid, int tabIndex = 0) {
    T v{};
    if (pb) pb->GetValue(id, t, v, valid, tabIndex);
    return v;
}
