// The chrome material's reflection cube: BuildMaps renders the one list of kind 0 in an editor
// render with an environment, and the editor's host path looks the node's cube up along the
// reflection; elsewhere nothing is built.
#include "fixtures.h"
#include "host/testing/bitmap.h"
#include "host/testing/rendermaps.h"
#include "host/testing/scene.h"
#include "tests/cubemap/pixels.h"

namespace {

class CubeTest : public ChromeFixture {
protected:
    void SetUp() override {
        ChromeFixture::SetUp();
        global.inMtlEdit = TRUE;
        global.envMap = &env;
        rmc.global = &global;
        rmc.node = ball;
        rmc.nodeRenderId = int(ball->GetHandle());
        for (int i = 0; i < kCubeFaceCount; ++i)
            rmc.fill[i] = Pixel(WORD(10000 * (i + 1)), 32768, 0, 65535);
        Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightNone));
    }
    TestNodeScene scene;
    INode* ball = scene.Add("ball", Point3(0.0f, 0.0f, 0.0f));
    RenderGlobalContext global;
    TestTexmap env;
    TestRenderMapsContext rmc;
};

TEST_F(CubeTest, AnEditorRenderWithAnEnvironmentBuildsTheReflectionCubeOnly) {
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    ASSERT_NE(mtl->reflectCubes, nullptr);
    EXPECT_EQ(mtl->reflectCubes->nodeId, int(ball->GetHandle()));
    EXPECT_EQ(rmc.calls.size(), size_t(kCubeFaceCount)) << "one cube, six faces";
    mtl->SetCubeMapRecord(nullptr, 1); // a kind chrome does not keep
    EXPECT_NE(mtl->reflectCubes, nullptr);

    // The editor's sample of that node sees the cube along the reflection, filtered.
    TestShadeContext sc;
    sc.global = global;
    sc.inMtlEditor = TRUE;
    sc.node = ball;
    sc.normal = Point3(0, 0, 1);
    sc.view = Normalize(Point3(0.0f, 0.2f, -1.0f));
    Chrome()->SetValue(filter_color, 0, Color(1.0f, 0.5f, 1.0f));
    Update();
    mtl->Shade(sc);
    Color want;
    Point3 saved = sc.view;
    sc.view = sc.ReflectVector();
    LookupCubeMap(want, sc, mtl->reflectCubes);
    sc.view = saved;
    EXPECT_GT(want.r, 0.0f);
    EXPECT_TRUE(Near(want * Color(1.0f, 0.5f, 1.0f), sc.out.c));
}

TEST_F(CubeTest, NothingIsBuiltOutsideTheEditorOrWithoutAnEnvironment) {
    struct Case {
        const char* name;
        bool global, editor, environment;
    };
    const Case cases[] = {{"no global context", false, true, true},
                          {"not the editor", true, false, true},
                          {"no environment", true, true, false}};
    for (const Case& c : cases) {
        rmc.global = c.global ? &global : nullptr;
        global.inMtlEdit = c.editor;
        global.envMap = c.environment ? &env : nullptr;
        EXPECT_EQ(mtl->BuildMaps(0, rmc), 1) << c.name;
        EXPECT_EQ(mtl->reflectCubes, nullptr) << c.name;
        EXPECT_TRUE(rmc.calls.empty()) << c.name;
    }
}

TEST_F(CubeTest, AFailingFaceFailsTheBuild) {
    rmc.failAt = 2;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 0);
}

} // namespace
