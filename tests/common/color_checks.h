// The colour checks that the material tests share: a colour as text for failure messages, and two
// colours equal within eps in every channel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include "host/color.h"

inline std::string Text(const Color& c) {
    char text[64];
    snprintf(text, sizeof text, "(%g, %g, %g)", double(c.r), double(c.g), double(c.b));
    return text;
}

inline ::testing::AssertionResult Near(const Color& want, const Color& got, float eps = 1e-5f) {
    if (std::fabs(want.r - got.r) <= eps && std::fabs(want.g - got.g) <= eps && std::fabs(want.b - got.b) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "want " << Text(want) << ", got " << Text(got);
}
