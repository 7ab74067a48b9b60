// The advanced material in the material editor's sample slot.
#include "fixtures.h"
#include "tests/common/sample_render.h"

namespace {

using SampleTest = MtlFixture;

// The default material ("Ostrel Default" under the Phong highlight) shades through its host path.
TEST_F(SampleTest, RendersLitInTheSampleSlot) {
    EXPECT_TRUE(SampleRendersLit(mtl, "advanced-material"));
    EXPECT_TRUE(SampleRendersLit(mtl, "advanced-material-cube", SampleGeometry::Cube));
}

} // namespace
