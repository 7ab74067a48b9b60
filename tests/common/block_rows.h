// The checks that block-table tests make of a parameter against its row: the value the block
// holds before any change is the row's default, and the definition's range is the row's.
#pragma once

#include <gtest/gtest.h>

#include "host/iparamb2.h"

// value for numbers and switches, color for colours; a reference parameter holds nothing.
inline void ExpectDefault(IParamBlock2* pb, ParamID id, float value, const Color& color) {
    switch (pb->GetParameterType(id)) {
    case TYPE_FLOAT:
    case TYPE_PCNT_FRAC:
    case TYPE_WORLD:
        EXPECT_EQ(pb->GetFloat(id), value);
        break;
    case TYPE_INT:
    case TYPE_BOOL:
        EXPECT_EQ(pb->GetInt(id), int(value));
        break;
    case TYPE_RGBA:
        EXPECT_EQ(pb->GetColor(id), color);
        break;
    default:
        EXPECT_EQ(pb->GetReferenceTarget(id), nullptr);
        break;
    }
}

// The range in the parameter's own kind: integers for integer and switch parameters.
inline void ExpectRange(const ParamDef& d, bool hasRange, float low, float high) {
    ASSERT_EQ(d.has_range, hasRange);
    if (!hasRange) return;
    if (d.type == TYPE_INT || d.type == TYPE_BOOL) {
        EXPECT_EQ(d.range_low.i, int(low));
        EXPECT_EQ(d.range_high.i, int(high));
    } else {
        EXPECT_EQ(d.range_low.f, low);
        EXPECT_EQ(d.range_high.f, high);
    }
}
