// The shaded shaders on the test material in the material editor's sample slot, through the host
// path, under the editor's lights: lit and finite, the pictures kept for a look. The highlights
// are shaded as the material's only shader, so that their lobe shows by itself.
#include "fixtures.h"
#include "shaders/blinn.h"
#include "shaders/car_paint.h"
#include "shaders/cloth.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/oren_nayar.h"
#include "shaders/sheen.h"
#include "shaders/skin.h"
#include "shaders/velvet.h"
#include "shaders/volume.h"
#include "shaders/wax.h"
#include "tests/common/sample_render.h"

namespace {

TEST_F(ShaderLibTest, EachShadedShaderRendersLitInTheSampleSlot) {
    struct Case {
        ClassDesc2* desc;
        const char* picture;
    };
    const Case cases[] = {
        {GetLambertDesc(), "shaderlib-lambert"},      {GetGlowWormDesc(), "shaderlib-glowworm"},
        {GetGhostDesc(), "shaderlib-ghost"},          {GetOrenNayarDesc(), "shaderlib-orennayar"},
        {GetVelvetDesc(), "shaderlib-velvet"},        {GetWaxDesc(), "shaderlib-wax"},
        {GetBlinnHighlightDesc(), "shaderlib-blinn"}, {GetSheenDesc(), "shaderlib-sheen"},
        {GetCarPaintDesc(), "shaderlib-carpaint"},    {GetOtSkinDesc(), "shaderlib-skin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ShaderTestMtl mtl;
        auto* shader = Make(c.desc);
        mtl.SetBaseShader(shader);
        shader->Reset(); // the shader's own colours in the material
        mtl.UpdateNow();
        mtl.RenderBegin(0, 0);
        EXPECT_TRUE(SampleRendersLit(&mtl, c.picture));
    }
}

// The sample slot is the host's context: Cloth shows its diffuse and sheen without the engine's
// scatter, Volume has no engine to march with and stays black and clear.
TEST_F(ShaderLibTest, ThePrivateShadersRenderInTheSampleSlot) {
    struct Case {
        ClassDesc2* desc;
        const char* picture;
        bool lit;
    };
    for (const Case& c : {Case{GetOtClothDesc(), "shaderlib-cloth", true},
                          Case{GetVolumeDesc(), "shaderlib-volume", false}}) {
        SCOPED_TRACE(c.picture);
        ShaderTestMtl mtl;
        auto* shader = Make(c.desc);
        mtl.SetBaseShader(shader);
        shader->Reset();
        mtl.UpdateNow();
        mtl.RenderBegin(0, 0);
        if (c.lit)
            EXPECT_TRUE(SampleRendersLit(&mtl, c.picture));
        else
            EXPECT_TRUE(SampleRendersFinite(&mtl, c.picture));
    }
}

} // namespace
