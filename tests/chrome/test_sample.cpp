// The chrome material in the material editor's sample slot, through its host path: without an
// environment map the editor's cube is the constant grey under the highlight; with one the
// mirror shows the map along the reflection.
#include "fixtures.h"
#include "host/testing/samplestats.h"
#include "tests/common/sample_render.h"

namespace {

TEST_F(ChromeFixture, TheSampleShowsTheEditorsGreyUnderTheHighlight) {
    EXPECT_TRUE(SampleRendersLit(mtl, "chrome-default"));
    Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightNone));
    SampleStats stats = RenderSampleStats(mtl, {"chrome-no-highlight"});
    ASSERT_TRUE(stats.result.rendered);
    EXPECT_TRUE(Near(Color(0.2f, 0.2f, 0.2f), stats.minColor));
    EXPECT_TRUE(Near(Color(0.2f, 0.2f, 0.2f), stats.maxColor));
}

TEST_F(ChromeFixture, TheSampleMirrorsItsEnvironmentMap) {
    auto* env = new ChromeTestMap;
    env->colorFn = [](ShadeContext& sc) {
        Point3 v = sc.V();
        return AColor(0.5f + 0.5f * v.x, 0.5f + 0.5f * v.y, 0.5f + 0.5f * v.z, 1.0f);
    };
    Chrome()->SetValue(local_environment_on, 0, 1);
    mtl->SetSubTexmap(sub_environment, env);
    Chrome()->SetValue(filter_color, 0, Color(1.0f, 0.85f, 0.6f));
    SampleStats stats = RenderSampleStats(mtl, {"chrome-environment"});
    ASSERT_TRUE(stats.result.rendered);
    EXPECT_EQ(stats.result.nonFinitePixels, 0);
    EXPECT_GT(stats.maxColor.g - stats.minColor.g, 0.3f) << "the reflection varies over the sphere";
}

} // namespace
