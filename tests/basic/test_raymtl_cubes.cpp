// The basic material's cube records in material-editor renders: built per node in both lists at
// every BuildMaps, and gone with the material.
#include "basic_fixture.h"
#include "host/testing/bitmap.h"
#include "host/testing/rendermaps.h"
#include "host/testing/scene.h"
#include "materials/basic/shared/cube_records.h"
#include "test_maps.h"

namespace {

// An editor render with an environment map, preparing one of two nodes that share the material.
class BasicCubeTest : public BasicMtlTest {
protected:
    void SetUp() override {
        BasicMtlTest::SetUp();
        RefuseBitmapAt(0);
        bitmapsBefore = LiveBitmaps();
        global.inMtlEdit = TRUE;
        global.envMap = &envMap;
        rmc.global = &global;
        Prepare(ball);
    }
    void TearDown() override {
        BasicMtlTest::TearDown(); // the material goes
        RefuseBitmapAt(0);
        EXPECT_EQ(LiveBitmaps(), bitmapsBefore);
    }
    void Prepare(INode* node) {
        rmc.node = node;
        rmc.nodeRenderId = int(node->GetHandle());
    }
    int Records(int which) const {
        int n = 0;
        for (CubeMapRecord* r = mtl->GetCubeMapList(which); r; r = r->next)
            ++n;
        return n;
    }
    TestNodeScene scene;
    INode* ball = scene.Add("ball", Point3(0.0f, 0.0f, 10.0f));
    INode* box = scene.Add("box", Point3(20.0f, 0.0f, 0.0f));
    TestTexmap envMap;
    RenderGlobalContext global;
    TestRenderMapsContext rmc;
    int bitmapsBefore = 0;
};

TEST_F(BasicCubeTest, OnlyEditorRendersWithAnEnvironmentBuildRecords) {
    global.inMtlEdit = FALSE;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    rmc.global = nullptr;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    rmc.global = &global;
    global.inMtlEdit = TRUE;
    global.envMap = nullptr;
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_TRUE(rmc.calls.empty());
    EXPECT_EQ(mtl->GetCubeMapList(kReflectionCubes), nullptr);
    EXPECT_EQ(mtl->GetCubeMapList(kRefractionCubes), nullptr);

    // Every lookup of such a render is the editor's grey.
    TestShadeContext sc;
    sc.global.inMtlEdit = TRUE;
    sc.node = ball;
    for (int which : {kReflectionCubes, kRefractionCubes})
        EXPECT_EQ(LookupCubeMap(sc, mtl->GetCubeMapList(which)), AColor(0.2f, 0.2f, 0.2f, 1.0f));
}

TEST_F(BasicCubeTest, NodesSharingTheMaterialGetTheirOwnRecordInBothLists) {
    for (INode* node : {ball, box}) {
        Prepare(node);
        rmc.fill[0].r = node == ball ? 1000 : 2000; // face 0 tells the nodes apart
        ASSERT_EQ(mtl->BuildMaps(0, rmc), 1);
    }
    EXPECT_EQ(rmc.calls.size(), 24u);
    for (int which : {kReflectionCubes, kRefractionCubes}) {
        SCOPED_TRACE(which);
        EXPECT_EQ(Records(which), 2);
        for (INode* node : {ball, box}) {
            CubeMapRecord* r = FindCubeMapRecord(int(node->GetHandle()), mtl->GetCubeMapList(which));
            ASSERT_NE(r, nullptr);
            for (Bitmap* b : r->faces)
                EXPECT_NE(b, nullptr);
        }
    }
    // Reflection first, then refraction, for each node.
    EXPECT_EQ(rmc.calls[0].bm, FindCubeMapRecord(int(ball->GetHandle()), mtl->GetCubeMapList(0))->faces[0]);
    EXPECT_EQ(rmc.calls[6].bm, FindCubeMapRecord(int(ball->GetHandle()), mtl->GetCubeMapList(1))->faces[0]);

    // The box's lookup reads the box's cube; a third node has none.
    TestShadeContext sc;
    sc.global = global;
    sc.view = Point3(0.0f, 0.0f, 1.0f); // face 0
    for (int which : {kReflectionCubes, kRefractionCubes}) {
        sc.node = box;
        EXPECT_FLOAT_EQ(LookupCubeMap(sc, mtl->GetCubeMapList(which)).r, 2000.0f / 65535.0f);
        sc.node = ball;
        EXPECT_FLOAT_EQ(LookupCubeMap(sc, mtl->GetCubeMapList(which)).r, 1000.0f / 65535.0f);
    }
    sc.node = scene.Add("cone");
    EXPECT_EQ(LookupCubeMap(sc, mtl->GetCubeMapList(kReflectionCubes)), AColor(0.0f, 0.0f, 0.0f, 1.0f));

    // Every build renders every record of the node again.
    Prepare(ball);
    ASSERT_EQ(mtl->BuildMaps(0, rmc), 1);
    EXPECT_EQ(rmc.calls.size(), 36u);
    EXPECT_EQ(Records(kReflectionCubes), 2);
}

TEST_F(BasicCubeTest, AFailingFaceRenderAnswersZeroForEitherBuild) {
    struct Case {
        int failAt;
        size_t renders; // how far the build got
    } cases[] = {
        {2, 3},  // the reflection build fails; refraction is not built
        {9, 10}, // the refraction build fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        rmc.calls.clear();
        rmc.failAt = c.failAt;
        EXPECT_EQ(mtl->BuildMaps(0, rmc), 0);
        EXPECT_EQ(rmc.calls.size(), c.renders);
        int failed = c.failAt < 6 ? kReflectionCubes : kRefractionCubes;
        CubeMapRecord* r = FindCubeMapRecord(rmc.nodeRenderId, mtl->GetCubeMapList(failed));
        ASSERT_NE(r, nullptr);
        for (Bitmap* b : r->faces)
            EXPECT_EQ(b, nullptr);
    }
    EXPECT_EQ(Records(kReflectionCubes), 1);
    EXPECT_EQ(Records(kRefractionCubes), 1);
}

TEST_F(BasicCubeTest, ABitmapRefusedOnceNeverHasAFaceRenderedIntoAMissingBitmap) {
    RefuseBitmapAt(4);
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    // The reflection faces could not all be made and were not rendered; refraction was.
    EXPECT_EQ(rmc.calls.size(), 6u);
    for (Bitmap* b : mtl->GetCubeMapList(kReflectionCubes)->faces)
        EXPECT_EQ(b, nullptr);
    for (int i = 0; i < kCubeFaceCount; ++i)
        EXPECT_EQ(rmc.calls[size_t(i)].bm, mtl->GetCubeMapList(kRefractionCubes)->faces[i]);
    EXPECT_EQ(mtl->BuildMaps(0, rmc), 1);
    ASSERT_EQ(rmc.calls.size(), 18u);
    for (const auto& call : rmc.calls)
        EXPECT_NE(call.bm, nullptr);
}

TEST_F(BasicCubeTest, SetCubeMapListKeepsOnlyItsTwoLists) {
    CubeMapRecord* record = new CubeMapRecord;
    mtl->SetCubeMapList(record, 2);
    mtl->SetCubeMapList(record, -1);
    EXPECT_EQ(mtl->GetCubeMapList(kReflectionCubes), nullptr);
    EXPECT_EQ(mtl->GetCubeMapList(kRefractionCubes), nullptr);
    mtl->SetCubeMapList(record, kRefractionCubes);
    EXPECT_EQ(mtl->GetCubeMapList(kRefractionCubes), record); // the material frees it
}

TEST_F(BasicCubeTest, DestroyingTheMaterialLeavesNoFaceBitmapAlive) {
    for (INode* node : {ball, box}) {
        Prepare(node);
        ASSERT_EQ(mtl->BuildMaps(0, rmc), 1);
    }
    EXPECT_EQ(LiveBitmaps(), bitmapsBefore + 24);
    mtl->DeleteMe();
    mtl = nullptr;
    EXPECT_EQ(LiveBitmaps(), bitmapsBefore);
}

} // namespace
