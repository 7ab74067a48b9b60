#include <gtest/gtest.h>

#include <utility>
#include <vector>
#include "host/testing/bitmap.h"
#include "host/testing/rendermaps.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/basic/shared/cube_records.h"
#include "pixels.h"

namespace {

// A material with two record lists, which it takes back as the builder hands them.
struct TwoListOwner : CubeMapRecordOwner {
    CubeMapRecord* heads[2] = {};
    std::vector<std::pair<CubeMapRecord*, int>> handed;
    void SetCubeMapRecord(CubeMapRecord* record, int kind) override {
        handed.push_back({record, kind});
        if (kind == 0 || kind == 1) heads[kind] = record;
    }
    int Build(TestRenderMapsContext& rmc, int kind) {
        return RenderCubeFaces(0, rmc, heads[kind], kind, *this);
    }
    ~TwoListOwner() {
        FreeCubeMapRecords(heads[0]);
        FreeCubeMapRecords(heads[1]);
    }
};

// An editor render with an environment map of two nodes; the render ids are the node handles,
// as a shade context of the same node answers them.
struct CubeRecords : testing::Test {
    int before = LiveBitmaps();
    TestNodeScene scene;
    INode* ball = scene.Add("ball", Point3(1.0f, 2.0f, 3.0f));
    INode* box = scene.Add("box", Point3(-5.0f, 0.0f, 0.0f));
    RenderGlobalContext global;
    TestTexmap env;
    TestRenderMapsContext rmc;
    TwoListOwner owner;

    CubeRecords() {
        RefuseBitmapAt(0);
        global.inMtlEdit = TRUE;
        global.envMap = &env;
        rmc.global = &global;
        Prepare(ball);
        for (int i = 0; i < kCubeFaceCount; ++i)
            rmc.fill[i] = Pixel(WORD(1000 * (i + 1)), 65535, 0, WORD(100 * (i + 1)));
    }
    ~CubeRecords() override {
        FreeCubeMapRecords(owner.heads[0]);
        FreeCubeMapRecords(owner.heads[1]);
        RefuseBitmapAt(0);
        EXPECT_EQ(LiveBitmaps(), before);
    }
    void Prepare(INode* node) {
        rmc.node = node;
        rmc.nodeRenderId = int(node->GetHandle());
    }
    // A context of the node looking along view, in the same editor render.
    AColor Look(INode* node, Point3 view, int kind) {
        TestShadeContext sc;
        sc.global = global;
        sc.node = node;
        sc.view = view;
        return LookupCubeMap(sc, owner.heads[kind]);
    }
};

TEST_F(CubeRecords, AnEditorRenderWithoutEnvironmentBuildsNothingAndLooksUpGrey) {
    ASSERT_EQ(owner.Build(rmc, 0), 1);
    global.envMap = nullptr;
    int live = LiveBitmaps();
    for (int kind : {0, 1})
        EXPECT_EQ(owner.Build(rmc, kind), 1);
    EXPECT_EQ(rmc.calls.size(), 6u);
    EXPECT_EQ(owner.handed.size(), 1u);
    EXPECT_EQ(LiveBitmaps(), live);
    // Grey whether or not the node has a record.
    for (int kind : {0, 1})
        for (INode* node : {ball, box, static_cast<INode*>(nullptr)}) {
            AColor c = Look(node, Point3(0.0f, 0.0f, -1.0f), kind);
            EXPECT_EQ(c, AColor(0.2f, 0.2f, 0.2f, 1.0f));
        }
}

TEST_F(CubeRecords, EachNodeGetsItsOwnRecordInFrontOfEachList) {
    for (INode* node : {ball, box}) {
        Prepare(node);
        for (int kind : {0, 1})
            ASSERT_EQ(owner.Build(rmc, kind), 1);
    }
    ASSERT_EQ(owner.handed.size(), 4u);
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        CubeMapRecord* boxRecord = owner.heads[kind];
        ASSERT_NE(boxRecord, nullptr);
        EXPECT_EQ(boxRecord->nodeId, int(box->GetHandle()));
        CubeMapRecord* ballRecord = boxRecord->next;
        ASSERT_NE(ballRecord, nullptr);
        EXPECT_EQ(ballRecord->nodeId, int(ball->GetHandle()));
        EXPECT_EQ(ballRecord->next, nullptr);
        EXPECT_EQ(FindCubeMapRecord(int(ball->GetHandle()), owner.heads[kind]), ballRecord);
        EXPECT_EQ(FindCubeMapRecord(int(box->GetHandle()), owner.heads[kind]), boxRecord);
        EXPECT_EQ(FindCubeMapRecord(-7, owner.heads[kind]), nullptr);
        EXPECT_EQ(ballRecord->faceSize, 100);
        for (Bitmap* b : ballRecord->faces)
            EXPECT_NE(b, nullptr);
    }
    EXPECT_EQ(owner.handed[0].second, 0);
    EXPECT_EQ(owner.handed[1].second, 1);
    EXPECT_NE(owner.heads[0], owner.heads[1]);
    // The box's faces were rendered from the box.
    ASSERT_EQ(rmc.calls.size(), 24u);
    Matrix3 fromBox = CubeFaceMatrix(0);
    fromBox.PreTranslate(Point3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(rmc.calls[12].vp.affineTM, fromBox);
    EXPECT_EQ(rmc.calls[12].bm, owner.heads[0]->faces[0]);
}

TEST_F(CubeRecords, ARecordIsRenderedAgainAtEveryBuild) {
    ASSERT_EQ(owner.Build(rmc, 0), 1);
    CubeMapRecord* first = owner.heads[0];
    Bitmap* face0 = first->faces[0];
    rmc.fill[0] = Pixel(9, 9, 9, 9);
    ASSERT_EQ(owner.Build(rmc, 0), 1);
    EXPECT_EQ(owner.heads[0], first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(owner.handed.size(), 1u);
    ASSERT_EQ(rmc.calls.size(), 12u);
    for (int i = 0; i < kCubeFaceCount; ++i)
        EXPECT_EQ(rmc.calls[size_t(6 + i)].bm, first->faces[i]);
    EXPECT_EQ(first->faces[0], face0); // the faces are kept and drawn over
}

TEST_F(CubeRecords, LooksUpTheNodesOwnCubeWithAlpha) {
    ASSERT_EQ(owner.Build(rmc, 1), 1);
    AColor c = Look(ball, Point3(0.0f, 0.0f, -1.0f), 1); // face 1
    EXPECT_FLOAT_EQ(c.r, 2000.0f / 65535.0f);
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 200.0f / 65535.0f);
    EXPECT_FLOAT_EQ(Look(ball, Point3(0.0f, 1.0f, 0.0f), 1).r, 6000.0f / 65535.0f); // face 5

    // A node without record, and a list without records: opaque black.
    EXPECT_EQ(Look(box, Point3(0.0f, 0.0f, -1.0f), 1), AColor(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Look(ball, Point3(0.0f, 0.0f, -1.0f), 0), AColor(0.0f, 0.0f, 0.0f, 1.0f));

    // The colour form drops alpha and answers its argument.
    TestShadeContext sc;
    sc.global = global;
    sc.node = ball;
    sc.view = Point3(0.0f, 0.0f, -1.0f);
    Color out(-1.0f, -1.0f, -1.0f);
    EXPECT_EQ(LookupCubeMap(out, sc, owner.heads[1]), &out);
    EXPECT_EQ(out, Color(2000.0f / 65535.0f, 1.0f, 0.0f));
}

TEST_F(CubeRecords, AFailingFaceRenderFreesThatRecordsFacesAndAnswersZero) {
    Prepare(box);
    ASSERT_EQ(owner.Build(rmc, 0), 1);
    Prepare(ball);
    rmc.failAt = 6 + 2;
    EXPECT_EQ(owner.Build(rmc, 0), 0);
    EXPECT_EQ(rmc.calls.size(), 9u); // the faces after the failing one are not rendered
    CubeMapRecord* ballRecord = FindCubeMapRecord(int(ball->GetHandle()), owner.heads[0]);
    ASSERT_NE(ballRecord, nullptr); // the record stays in its list
    for (Bitmap* b : ballRecord->faces)
        EXPECT_EQ(b, nullptr);
    for (Bitmap* b : FindCubeMapRecord(int(box->GetHandle()), owner.heads[0])->faces)
        EXPECT_NE(b, nullptr);
    EXPECT_EQ(Look(ball, Point3(1.0f, 0.0f, 0.0f), 0).r, 0.0f);
}

TEST_F(CubeRecords, ABitmapRefusedOnceNeverHasAFaceRenderedIntoAMissingBitmap) {
    RefuseBitmapAt(4);
    EXPECT_EQ(owner.Build(rmc, 0), 1); // success, as for the single cube, but nothing rendered
    EXPECT_TRUE(rmc.calls.empty());
    ASSERT_NE(owner.heads[0], nullptr);
    for (Bitmap* b : owner.heads[0]->faces)
        EXPECT_EQ(b, nullptr);
    EXPECT_EQ(LiveBitmaps(), before);
    EXPECT_EQ(Look(ball, Point3(1.0f, 0.0f, 0.0f), 0), AColor(0.0f, 0.0f, 0.0f, 0.0f)); // the zero pixel

    // The manager works again: the next build makes a whole set and renders into it.
    EXPECT_EQ(owner.Build(rmc, 0), 1);
    ASSERT_EQ(rmc.calls.size(), 6u);
    for (const auto& call : rmc.calls)
        EXPECT_NE(call.bm, nullptr);
    EXPECT_EQ(owner.handed.size(), 1u);
}

TEST_F(CubeRecords, FreeingTheListsLeavesNoFaceAlive) {
    for (INode* node : {ball, box}) {
        Prepare(node);
        for (int kind : {0, 1})
            ASSERT_EQ(owner.Build(rmc, kind), 1);
    }
    EXPECT_EQ(LiveBitmaps(), before + 24);
    for (CubeMapRecord*& head : owner.heads) {
        FreeCubeMapRecords(head);
        EXPECT_EQ(head, nullptr);
    }
    EXPECT_EQ(LiveBitmaps(), before);
}

} // namespace
