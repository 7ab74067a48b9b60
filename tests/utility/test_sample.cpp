// The utility material in the material editor's sample slot: its host path shades its own
// colour and transparency, unlit, or its sub-material, with no GI modifier.
#include "fixtures.h"
#include "host/testing/samplestats.h"
#include "tests/common/sample_render.h"

namespace {

using SampleTest = MtlFixture;

TEST_F(SampleTest, RendersItsOwnColourAndItsSubMaterial) {
    EXPECT_TRUE(SampleRendersLit(mtl, "utility-default"));
    SampleStats white = RenderSampleStats(mtl);
    EXPECT_TRUE(Near(Color(1, 1, 1), white.minColor)) << "white everywhere: the own colour is not lit";
    EXPECT_TRUE(Near(Color(1, 1, 1), white.maxColor));

    mtl->SetColor(Color(1.0f, 0.0f, 0.0f), 0);
    Base()->SetValue(ou_trans_color, 0, Color(0.5f, 0.5f, 0.5f));
    GI()->SetValue(gi_gen_mult, 0, 4.0f); // a host render applies no GI modifier
    GI()->SetValue(gi_rcv_mult, 0, 4.0f);
    EXPECT_TRUE(SampleRendersLit(mtl, "utility-half-transparent-red"));
    SampleStats red = RenderSampleStats(mtl);
    EXPECT_TRUE(Near(Color(0.5f, 0.0f, 0.0f), red.meanColor));

    auto* sub = new HostSubMtl;
    sub->record = false;
    sub->color = Color(0.2f, 0.6f, 0.3f);
    mtl->SetSubMaterial(sub, 0);
    EXPECT_TRUE(SampleRendersLit(mtl, "utility-sub-material", SampleGeometry::Cube));
    EXPECT_TRUE(Near(sub->color, RenderSampleStats(mtl).meanColor, 1e-4f)) << "a mean over many pixels";
}

} // namespace
