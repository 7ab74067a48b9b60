// The slot evaluations every shading path uses: negative map answers raised to 0, the working
// value written back, amounts above 1.
#include "shade_fixture.h"

namespace {

// Each row puts one map answer and amount into a slot and lists what the evaluations should
// return, so a new edge case needs only a new row.
struct SlotCase {
    const char* name;
    AColor map;
    float mono;
    float amount;
    Color base;
    Color blended;     // BlendColor
    float monoBlended; // BlendMono from 0.25
    Color scaled;      // EvalColorScaled
};

// Blending goes from the old value towards the map's result by the amount. At amount 0.5 red gives
// 0.2 + 0.5 * (1.0 - 0.2) = 0.6, and at 2.0 grey gives 0.5 + 2 * (1.0 - 0.5) = 1.5. The scaled
// colour is map times amount and keeps its negatives.
const SlotCase kSlotCases[] = {
    {"opaque map", AColor(1.0f, 0.5f, 0.0f, 1.0f), 0.75f, 1.0f, Grey(0.2f), Color(1.0f, 0.5f, 0.0f), 0.75f,
     Color(1.0f, 0.5f, 0.0f)},
    {"half amount", AColor(1.0f, 0.5f, 0.0f, 1.0f), 0.75f, 0.5f, Grey(0.2f), Color(0.6f, 0.35f, 0.1f), 0.5f,
     Color(0.5f, 0.25f, 0.0f)},
    // Alpha 0.5: over = base / 2 + map.
    {"half alpha", AColor(0.25f, 0.25f, 0.25f, 0.5f), 0.0f, 1.0f, Grey(0.5f), Grey(0.5f), 0.0f, Grey(0.25f)},
    {"negative colour and alpha raised to 0", AColor(-1.0f, 0.5f, -0.5f, -1.0f), 0.0f, 1.0f, Grey(0.2f),
     Color(0.2f, 0.7f, 0.2f), 0.0f, Color(-1.0f, 0.5f, -0.5f)},
    {"amount above 1 carries on", AColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 2.0f, Grey(0.5f), Grey(1.5f), 1.75f,
     Grey(2.0f)},
};

class SlotCases : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotCases, Evaluations) {
    const SlotCase& c = GetParam();
    SlotMap map;
    map.color = c.map;
    map.SetMono(c.mono);
    map.perturb = Point3(0.5f, 0.0f, 0.25f);
    RayMapSlot slot;
    slot.map = &map;
    slot.on = 1;
    slot.amount = c.amount;
    TestShadeContext sc;
    // BlendColor overwrites its argument, so it gets a copy of the constant row's base.
    Color working = c.base;
    Color answer = slot.BlendColor(sc, working);
    EXPECT_TRUE(Near(c.blended, answer));
    EXPECT_TRUE(Near(c.blended, working)) << "written back";
    EXPECT_NEAR(c.monoBlended, slot.BlendMono(sc, 0.25f), 1e-6f);
    EXPECT_TRUE(Near(c.scaled, slot.EvalColorScaled(sc)));
    // The perturbation is scaled by the amount too: at 2.0 an x of 0.5 becomes 1.0.
    Point3 d = slot.PerturbNormal(sc);
    EXPECT_NEAR(d.x, 0.5f * c.amount, 1e-6f);
    EXPECT_NEAR(d.z, 0.25f * c.amount, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Basic, SlotCases, ::testing::ValuesIn(kSlotCases), CaseName<SlotCase>);

} // namespace
