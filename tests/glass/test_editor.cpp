// The glass material in the host's material editor: the cube maps it builds before the editor's
// render (reflection, then refraction), the record heads the builder hands back, and the
// sample's picture from those cubes with the view put back.
#include <memory>
#include "fixtures.h"
#include "host/testing/bitmap.h"
#include "host/testing/rendermaps.h"
#include "host/testing/scene.h"
#include "tests/cubemap/pixels.h"
#include "tests/common/sample_render.h"

namespace {

class GlassEditor : public GlassFixture {
protected:
    void SetUp() override {
        GlassFixture::SetUp();
        // The same global context is read by the map building through a pointer and by the shading
        // through a copy.
        global.inMtlEdit = TRUE;
        global.envMap = &env;
        rmc.global = &global;
        rmc.node = ball;
        rmc.nodeRenderId = int(ball->GetHandle());
        // Each face gets its own colour: red rises from 6000 to 36000 and green falls from 60000
        // to 30000, so a lookup on the wrong face shows.
        for (int i = 0; i < kCubeFaceCount; ++i)
            rmc.fill[i] = Pixel(WORD(6000 * (i + 1)), WORD(60000 - 6000 * i), 30000, 65535);
        sc.inMtlEditor = TRUE;
        // This is a copy. A test that changes global afterwards has to assign it again, or the
        // shading keeps the old environment.
        sc.global = global;
        sc.node = ball;
        // The highlight is off so that the colour comes from the cubes alone; the highlight test
        // turns it on again.
        Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightNone));
    }
    // The cube colour of kind along dir, as the editor's context of the ball sees it.
    Color Cube(int kind, Point3 dir) {
        // A context of its own leaves the view of sc alone. The record of this kind must have been
        // built before.
        TestShadeContext look;
        look.global = global;
        look.node = ball;
        look.view = dir;
        Color c;
        LookupCubeMap(c, look, mtl->cubeRecords[kind]);
        return c;
    }
    void Shade() {
        // Shade reads the cached parameters, so values just set count only after an Update.
        Update();
        mtl->Shade(sc);
    }

    // scene must stay above ball, whose initializer uses it; members are initialized in the order
    // of declaration.
    TestNodeScene scene;
    INode* ball = scene.Add("ball", Point3(0.0f, 0.0f, 0.0f));
    RenderGlobalContext global;
    TestTexmap env;
    TestRenderMapsContext rmc;
    TestShadeContext sc;
};

TEST_F(GlassEditor, BuildMapsMakesTheReflectionCubeThenTheRefractionCube) {
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    // Two cubes of six faces each.
    EXPECT_EQ(rmc.calls.size(), 12u);
    for (int kind : {kReflectionCubes, kRefractionCubes}) {
        ASSERT_NE(mtl->cubeRecords[kind], nullptr) << kind;
        EXPECT_EQ(mtl->cubeRecords[kind]->nodeId, int(ball->GetHandle()));
    }
    EXPECT_NE(mtl->cubeRecords[0], mtl->cubeRecords[1]);
    // The second build renders the same records again.
    CubeMapRecord* reflection = mtl->cubeRecords[kReflectionCubes];
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_EQ(mtl->cubeRecords[kReflectionCubes], reflection);
    // The calls of both builds add up, 12 and 12.
    EXPECT_EQ(rmc.calls.size(), 24u);
}

TEST_F(GlassEditor, AFailedReflectionBuildStopsAndSaysSo) {
    // failAt counts from 0: calls 0 and 1 succeed and call 2 fails, which makes three.
    rmc.failAt = 2;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 0);
    EXPECT_EQ(rmc.calls.size(), 3u) << "the failing face ends the build";
    EXPECT_EQ(mtl->cubeRecords[kRefractionCubes], nullptr) << "no refraction cube after a failure";
    // A failing refraction build answers its failure too.
    rmc.calls.clear();
    // Calls 0 to 5 are the reflection cube, so call 8 is the third face of the refraction cube.
    rmc.failAt = 8;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 0);
    EXPECT_EQ(rmc.calls.size(), 9u);
}

TEST_F(GlassEditor, NothingIsBuiltWithoutAGlobalContextOrAnEnvironment) {
    rmc.global = nullptr;
    // Having nothing to build counts as success, so the answer is 1 and not the 0 of a failed
    // face.
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    rmc.global = &global;
    global.envMap = nullptr;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_TRUE(rmc.calls.empty());
    EXPECT_EQ(mtl->cubeRecords[0], nullptr);
    EXPECT_EQ(mtl->cubeRecords[1], nullptr);
}

TEST_F(GlassEditor, OnlyTheTwoKindsOfRecordsAreKept) {
    auto* reflection = new CubeMapRecord;
    auto* refraction = new CubeMapRecord;
    mtl->SetCubeMapRecord(reflection, 0);
    mtl->SetCubeMapRecord(refraction, 1);
    // On the stack, so the material must not keep its address. The kinds 2 and -1 lie just outside
    // either end of the range.
    CubeMapRecord other;
    mtl->SetCubeMapRecord(&other, 2);
    mtl->SetCubeMapRecord(&other, -1);
    EXPECT_EQ(mtl->cubeRecords[0], reflection);
    EXPECT_EQ(mtl->cubeRecords[1], refraction);
}

TEST_F(GlassEditor, GreyWithoutAnEnvironmentAndNeverTransparent) {
    global.envMap = nullptr;
    sc.global = global;
    Block(refraction_params)->SetValue(refr_filter_color, 0, Color(0.5f, 0.5f, 0.5f));
    Block(reflection_params)->SetValue(refl_on, 0, 0);
    Block(os_shader_base_params)->SetValue(opaque_alpha, 0, 0);
    // Filled with white first, so that the black below proves the shading wrote it.
    sc.out.t = Color(1.0f, 1.0f, 1.0f);
    Shade();
    // The grey of 0.2 that replaces the cubes, times the filter of 0.5.
    EXPECT_TRUE(Near(Color(0.1f, 0.1f, 0.1f), sc.out.c));
    EXPECT_EQ(sc.out.t, Color(0.0f, 0.0f, 0.0f));
}

TEST_F(GlassEditor, RefractionAndReflectionComeFromTheirCubesAlongTheirDirections) {
    ASSERT_EQ(mtl->BuildMaps(0, rmc), 1);
    // Different pictures in the two cubes, so that a mix-up shows.
    rmc.fill[0] = rmc.fill[1] = rmc.fill[2] = rmc.fill[3] = rmc.fill[4] = rmc.fill[5] =
        Pixel(65535, 0, 0, 65535);
    // The copy brings the new red fill and also the calls of the first build, which are cleared.
    // Only the reflection cube is rendered again, so the refraction cube keeps its six colours.
    TestRenderMapsContext reflectionOnly = rmc;
    reflectionOnly.calls.clear();
    ASSERT_EQ(RenderCubeFaces(0, reflectionOnly, mtl->cubeRecords[kReflectionCubes], kReflectionCubes, *mtl),
              1);
    // Without Fresnel the reflection's weight is just its filter colour, 0.25, which leaves 0.75
    // for the refraction.
    Block(reflection_params)->SetValue(refl_fresnel_on, 0, 0);
    Block(reflection_params)->SetValue(refl_filter_color, 0, Color(0.25f, 0.25f, 0.25f));
    sc.view = Normalize(Point3(0.3f, 0.0f, -1.0f));
    const Point3 view = sc.view;
    // Both directions are taken from the view before shading, with the default index of 1.56.
    const Point3 refracted = sc.RefractVector(1.56f);
    const Point3 reflected = sc.ReflectVector();
    Shade();
    const Color T = Cube(kRefractionCubes, refracted), L = Cube(kReflectionCubes, reflected);
    EXPECT_EQ(L, Color(1.0f, 0.0f, 0.0f));
    EXPECT_NE(T, L);
    EXPECT_TRUE(Near(T * 0.75f + L * 0.25f, sc.out.c));
    EXPECT_EQ(sc.view, view) << "the view comes back";
}

TEST_F(GlassEditor, TheHighlightSeesTheSamplesOwnView) {
    std::unique_ptr<TestLight> light(TestLight::Omni(Point3(3.0f, 0.0f, 10.0f), Color(1.0f, 1.0f, 1.0f)));
    sc.AddLight(light.get());
    sc.view = Normalize(Point3(-0.3f, 0.0f, -1.0f));
    Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightPhong));
    // Refraction and reflection are the same grey here, so mixing them gives 0.2 with reflection
    // on or off.
    for (int reflOn : {0, 1}) {
        SCOPED_TRACE(reflOn);
        Block(reflection_params)->SetValue(refl_on, 0, reflOn);
        global.envMap = nullptr; // grey cubes: the colour below the highlight is known
        sc.global = global;
        Shade();
        Color expected(0.2f, 0.2f, 0.2f);
        // This has to follow Shade, whose Update fills the highlight parameters it reads.
        ScreenAddHighlight(expected, ScanlinePhongHighlight(mtl->params.highlight, sc));
        EXPECT_GT(expected.r, 0.2f) << "the light makes a highlight";
        EXPECT_TRUE(Near(expected, sc.out.c));
    }
}

TEST_F(GlassEditor, OtherHostContextsGetNothing) {
    sc.inMtlEditor = FALSE;
    // A colour set beforehand shows that the shading leaves the output untouched.
    sc.out.c = Color(0.7f, 0.7f, 0.7f);
    Shade();
    EXPECT_EQ(sc.out.c, Color(0.7f, 0.7f, 0.7f));
}

// SetUp has already turned the highlight off, so this is the default glass without it.
TEST_F(GlassEditor, TheSampleSlotShowsTheGlass) { EXPECT_TRUE(SampleRendersLit(mtl, "glass-default")); }

} // namespace
