// The advanced material in the material editor's sample slot.
#include "fixtures.h"
#include "tests/common/sample_render.h"

namespace {

using SampleTest = MtlFixture;

// Its host path answers the cleared output until the shading pipeline exists, so the sample is
// black; what must already hold is a finite picture of a material the host can render.
TEST_F(SampleTest, RendersFiniteInTheSampleSlot) {
    EXPECT_TRUE(SampleRendersFinite(mtl, "advanced-material"));
    EXPECT_TRUE(SampleRendersFinite(mtl, "advanced-material-cube", SampleGeometry::Cube));
}

} // namespace
