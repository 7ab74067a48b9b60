// The light bias of the shaders' light loops: Schlick's bias and the rule that picks it.
#include <gtest/gtest.h>

#include <cmath>
#include "materials/advanced/shared/light_bias.h"

namespace {

TEST(SchlickBias, ValuesOfTheRationalBias) {
    struct Case {
        float g, x, want;
    };
    const Case cases[] = {
        {0.5f, 0.3f, 0.3f},
        {0.5f, 1.0f, 1.0f},
        {1.0f, 0.3f, 1.0f},
        {1.0f, 0.9f, 1.0f},
        {0.75f, 0.0f, 0.0f},
        {0.5f, 0.0f, 0.0f},
        {0.99f, 0.0f, 0.0f},
        {0.8f, 1.0f, 1.0f},
        // x / ((1/g - 2)(1 - x) + 1): g = 0.75, x = 0.5 gives 0.5 / (1 - 1/3)
        {0.75f, 0.5f, 0.75f},
        {0.25f, 0.5f, 0.25f},
        {0.75f, 0.05f, 0.05f / (1.0f - 0.95f / 1.5f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SchlickBias(c.g, c.x), c.want, 1e-6f) << c.g << ", " << c.x;
}

// At g = 1 the formula is 0 / 0 for x = 0: an unlit point keeps its coefficient of 0.
TEST(SchlickBias, FullBiasOfAnUnlitPointIsZero) {
    float v = SchlickBias(1.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(v, 0.0f);
}

TEST(LightBias, HalfNoneBelowLinearAboveSchlick) {
    struct Case {
        float g, x, want;
    };
    const Case cases[] = {
        {0.5f, 0.7f, 0.7f},   // no bias
        {0.25f, 0.8f, 0.4f},  // 2 g x
        {0.0f, 0.8f, 0.0f},   // 2 g x
        {0.75f, 0.5f, 0.75f}, // SchlickBias
        {1.0f, 0.0f, 0.0f},   // SchlickBias at its 0 / 0
        {1.0f, 0.25f, 1.0f},  // SchlickBias
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LightBias(c.g, c.x), c.want, 1e-6f) << c.g << ", " << c.x;
}

} // namespace
