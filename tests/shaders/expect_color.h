// Colour comparison with a float tolerance, naming the case on failure.
#pragma once

#include <gtest/gtest.h>
#include "host/color.h"

inline void ExpectColor(const Color& want, const Color& got, const char* what, float tolerance = 1e-6f) {
    EXPECT_NEAR(want.r, got.r, tolerance) << what;
    EXPECT_NEAR(want.g, got.g, tolerance) << what;
    EXPECT_NEAR(want.b, got.b, tolerance) << what;
}
