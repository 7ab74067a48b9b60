// The toon material in the material editor's sample slot: its host path paints without ink, by
// the paint type, under the editor's two lights.
#include "fixtures.h"
#include "host/testing/samplestats.h"
#include "tests/common/sample_render.h"

namespace {

using SampleTest = ToonFixture;

// One material goes through every step, so settings carry over; the first render uses the paint
// type the material starts with.
TEST_F(SampleTest, RendersEachPaint) {
    EXPECT_TRUE(SampleRendersLit(mtl, "toon-gooch"));

    Paint()->SetValue(otoon_paint_type, 0, int(kPaintMultilevel));
    Paint()->SetValue(otoon_paint_levels, 0, 3);
    Paint()->SetValue(otoon_paint_lit_color, 0, Color(0.9f, 0.5f, 0.1f));
    EXPECT_TRUE(SampleRendersLit(mtl, "toon-multilevel"));
    SampleStats bands = RenderSampleStats(mtl);
    EXPECT_TRUE(Near(Color(0.9f, 0.5f, 0.1f), bands.maxColor, 1e-2f)) << "the lit band";
    // The shade is 0.7 of the lit colour: 0.63, 0.35, 0.07. The darkest band may be that, or the
    // middle between shade and lit, 0.765, 0.425, 0.085, if the lights do not reach the lowest
    // level.
    EXPECT_TRUE(Near(Color(0.9f, 0.5f, 0.1f) * 0.7f * 0.5f + Color(0.9f, 0.5f, 0.1f) * 0.5f, bands.minColor, 2e-2f) ||
                Near(Color(0.9f, 0.5f, 0.1f) * 0.7f, bands.minColor, 2e-2f))
        << "no band below the shade colour";

    Paint()->SetValue(otoon_paint_spec_color_on, 0, 1);
    Paint()->SetValue(otoon_paint_spec_color, 0, Color(1.0f, 1.0f, 1.0f));
    Paint()->SetValue(otoon_paint_spec_gloss, 0, 10.0f);
    EXPECT_TRUE(SampleRendersLit(mtl, "toon-multilevel-specular"));

    Paint()->SetValue(otoon_paint_type, 0, int(kPaintPassThrough));
    auto* sub = new ToonSubMtl;
    sub->record = false;
    // Opaque, so the slot's background adds nothing to the mean colour compared below.
    sub->transparency = Color(0, 0, 0);
    mtl->SetSubMtl(0, sub);
    EXPECT_TRUE(SampleRendersLit(mtl, "toon-pass-through", SampleGeometry::Cube));
    // The mean equals the sub-material's colour only if the paint passes it on unchanged.
    EXPECT_TRUE(Near(sub->color, RenderSampleStats(mtl).meanColor, 1e-4f));

    Paint()->SetValue(otoon_paint_type, 0, int(kPaintBackground));
    EXPECT_TRUE(SampleRendersLit(mtl, "toon-background")) << "the slot's checker shows through";
}

} // namespace
