/*
 * Runs the material's BuildMaps against a render context that counts the faces it is asked for,
 * then reads the result back through EvalEnvironment. In the editor, with an environment map and
 * no map of the material's own, six faces are rendered once and kept until the material goes. The
 * fixture sets up exactly that case, and each test changes one condition. The number of live
 * bitmaps, compared with the count taken at setup, shows whether faces are kept or freed.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "host/testing/bitmap.h"
#include "host/testing/rendermaps.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"

namespace {

// An editor render of the material's node with an environment map; face i is filled with red
// 1000 (i + 1).
class MtlCubeTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        // Taken before anything is built, so later counts show only the cube's bitmaps.
        liveBitmaps = LiveBitmaps();
        global.inMtlEdit = TRUE;
        global.envMap = &env;
        rmc.global = &global;
        rmc.node = scene.Add("ball");
        for (int i = 0; i < 6; ++i)
            rmc.fill[i].r = WORD(1000 * (i + 1));
        mtl->SetEnvMapOn(0, 0);
        Update();
        mtl->Requirements(0); // as the host asks before a render; it reads the shaders' needs
        // Shading has a global context of its own, which needs the same settings as the render's.
        sc.global.inMtlEdit = TRUE;
        sc.global.envMap = &env;
    }
    TestNodeScene scene;
    RenderGlobalContext global;
    TestTexmap env;
    TestRenderMapsContext rmc;
    TestShadeContext sc;
    int liveBitmaps = 0;
};

TEST_F(MtlCubeTest, AnEditorRenderBuildsTheCubeOnceAndTheEnvironmentReadsIt) {
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_EQ(rmc.calls.size(), 6u);
    EXPECT_EQ(LiveBitmaps(), liveBitmaps + 6);
    sc.view = Point3(0.0f, 0.0f, -1.0f); // face 1
    // Face 1 was filled with 1000 * (1 + 1) = 2000 of 65535.
    EXPECT_FLOAT_EQ(mtl->EvalEnvironment(sc).r, 2000.0f / 65535.0f);

    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_EQ(rmc.calls.size(), 6u) << "same environment, nothing rendered";

    // The material takes its cube along when it goes.
    mtl->DeleteMe();
    mtl = nullptr;
    EXPECT_EQ(LiveBitmaps(), liveBitmaps);
}

TEST_F(MtlCubeTest, BuildsNothingOutsideTheEditorOrWithItsOwnEnvironment) {
    global.inMtlEdit = FALSE;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    // A context without globals counts as nothing to do, not as a failure.
    rmc.global = nullptr;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_TRUE(rmc.calls.empty());

    rmc.global = &global;
    global.inMtlEdit = TRUE;
    auto* own = new TestTexmap(AColor(0.1f, 0.2f, 0.3f, 1.0f));
    mtl->SetSubTexmap(map_env, own);
    mtl->SetEnvMapOn(1, 0);
    Update();
    mtl->Requirements(0);
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_TRUE(rmc.calls.empty());
    EXPECT_EQ(mtl->EvalEnvironment(sc), Color(0.1f, 0.2f, 0.3f));
}

TEST_F(MtlCubeTest, ShadersThatNeedNothingBuildNothing) {
    mtl->baseRequirements = mtl->highlightRequirements = 0;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_TRUE(rmc.calls.empty());
}

TEST_F(MtlCubeTest, AFailingFaceAnswersZeroAndTheEditorWithoutEnvironmentLooksGrey) {
    // The faces finished before the failure are freed as well, so no partial cube remains.
    rmc.failAt = 2;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 0);
    EXPECT_EQ(LiveBitmaps(), liveBitmaps);
    sc.view = Point3(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(mtl->EvalEnvironment(sc), Color(0.0f, 0.0f, 0.0f));
    sc.global.envMap = nullptr;
    EXPECT_EQ(mtl->EvalEnvironment(sc), Color(0.2f, 0.2f, 0.2f));
}

} // namespace
