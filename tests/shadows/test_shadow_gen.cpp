// The generator's frame work: what Update and UpdateViewDepParams tell the engine and its log,
// the sample sets of each mode, their scaling, and what becomes of counts that no set can hold.
#include <climits>
#include <cmath>
#include "shadow_fixture.h"
#include "support/lowdiscrepancy.h"
#include "tests/common/failing_alloc.h"

namespace {

using namespace ostrel_testing;
// Runs the generator through frames and looks inside it: its log and client calls, the settings it
// read, its transforms and its sample-set arrays. The tests store parameters in the block, call
// Frame() and compare what Update() and UpdateViewDepParams() left behind, with a new frame after
// each change. The generator and its client outlive the repeated frames of a test, so sets, flags
// and logged calls carry over from one frame to the next unless something clears them.
typedef std::vector<std::string> Lines;

// The whole line as the log keeps it, newline included, because the tests compare it for equality.
const char* kNoSetsLine = "1: RSH: no memory for the sample sets, sharp shadows until the next Update()\n";

class ShadowFrame : public ShadowGenTest {
protected:
    void SetUp() override {
        ShadowGenTest::SetUp();
        // Unequal scales tell the axes apart: halved they are 5 and 2, and the blur of 2 serves
        // Soft Edge.
        Set(sp_x_scale, 10.0f);
        Set(sp_y_scale, 4.0f);
        Set(sp_blur, 2.0f);
    }
    // The raw Halton points of set i (before any mapping or scaling).
    static void Raw(int i, int n, std::vector<float>& x, std::vector<float>& y) {
        // Set i begins at point i * n of the sequence: with 64 points to a set, set 37 begins at
        // 2368.
        LowDiscrepancyGenerator halton;
        x.assign(size_t(n), 0.0f);
        y.assign(size_t(n), 0.0f);
        halton.GenerateHalton(x.data(), n, 1, i * n, 4);
        halton.GenerateHalton(y.data(), n, 2, i * n, 4);
    }
    int RaysTraced() const {
        int n = 0;
        for (const std::string& line : CallLog(type->rayClient))
            n += line.rfind("Shadow", 0) == 0;
        return n;
    }
};

TEST_F(ShadowFrame, AFrameLogsBothStepsAndSetsUpTheClientInOrder) {
    Frame();
    EXPECT_EQ(LogLines(), (Lines{"2: RSH: Update()\n", "0: RSH: UpdateViewDepParams()\n"}));
    EXPECT_EQ(CallLog(type->rayClient), (Lines{"SetExcludeList(null)", "SetRayKind(8)", "BeginRender(1)"}));
}

TEST_F(ShadowFrame, OnlyAListThatAffectsShadowCastingReachesTheClient) {
    struct Case {
        const char* name;
        bool withList;
        ULONG flags;
        bool passed;
    };
    // NT_AFFECT_SHADOWCAST alone decides; NT_INCLUDE and NT_AFFECT_ILLUM make no difference to
    // whether the list is passed on.
    const Case cases[] = {
        {"no list", false, 0, false},
        {"illumination only", true, NT_AFFECT_ILLUM, false},
        {"shadow casting", true, NT_AFFECT_SHADOWCAST, true},
        {"both, including", true, NT_INCLUDE | NT_AFFECT_ILLUM | NT_AFFECT_SHADOWCAST, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desc.withList = c.withList;
        desc.list.SetFlags(c.flags);
        // The cases share one client, so its log is emptied to make entry 0 this case's call.
        ClearCallLog(type->rayClient);
        Frame();
        ASSERT_FALSE(CallLog(type->rayClient).empty());
        EXPECT_EQ(CallLog(type->rayClient)[0],
                  "SetExcludeList(" + Ptr(c.passed ? &desc.list : nullptr) + ")");
    }
}

TEST_F(ShadowFrame, TheViewGivesTheCameraTransformsAndTheLightsAxis) {
    Matrix3 lightToWorld = RotateXMatrix(0.5f) * TransMatrix(Point3(1.0f, 2.0f, 3.0f));
    Matrix3 worldToCam = RotateYMatrix(0.25f) * TransMatrix(Point3(0.0f, -1.0f, 4.0f));
    Frame(0, lightToWorld, worldToCam);
    Point3 p(0.3f, -0.7f, 2.0f);
    // Points multiply from the left, so the leftmost matrix acts first: camera to world, then
    // world to light.
    Point3 viaWorld = (p * Inverse(worldToCam)) * Inverse(lightToWorld);
    Point3 viaGen = p * gen->camToLight;
    EXPECT_NEAR(viaWorld.x, viaGen.x, 1e-5f);
    EXPECT_NEAR(viaWorld.y, viaGen.y, 1e-5f);
    EXPECT_NEAR(viaWorld.z, viaGen.z, 1e-5f);
    // Going back must return p, which ties lightToCam to camToLight as its inverse.
    Point3 back = viaGen * gen->lightToCam;
    EXPECT_NEAR(p.x, back.x, 1e-5f);
    EXPECT_NEAR(p.z, back.z, 1e-5f);
    // The axis is a direction, so VectorTransform is used to leave the translations out.
    Point3 axis = Normalize(VectorTransform(worldToCam, VectorTransform(lightToWorld, Point3(0, 0, 1))));
    EXPECT_NEAR(axis.x, gen->lightDir.x, 1e-5f);
    EXPECT_NEAR(axis.y, gen->lightDir.y, 1e-5f);
    EXPECT_NEAR(axis.z, gen->lightDir.z, 1e-5f);
}

TEST_F(ShadowFrame, TheBumpOffsetComesFromTheEngineAtEachView) {
    // The value goes up, down and up again, so a generator that kept the first one it read would
    // fail.
    for (int offset : {1, 0, 1}) {
        Settings().bumpShadowOffset = offset;
        Frame();
        EXPECT_EQ(gen->bumpOffset, offset);
    }
}

TEST_F(ShadowFrame, TheSetsAreConsecutiveStretchesOfOneHaltonSequence) {
    Set(sp_mode, shadow_rectangle);
    Frame();
    ASSERT_TRUE(gen->HaveSets());
    ASSERT_EQ(gen->setSize, 64);
    for (int i : {0, 1, 37, 63}) {
        SCOPED_TRACE(i);
        std::vector<float> x, y;
        Raw(i, 64, x, y);
        for (int k = 0; k < 64; ++k) {
            // The comparison is exact, so the generator has to scale by the same single
            // multiplication with half of 10 and half of 4.
            EXPECT_EQ(gen->setX[i][k], x[size_t(k)] * 5.0f);
            EXPECT_EQ(gen->setY[i][k], y[size_t(k)] * 2.0f);
        }
    }
}

TEST_F(ShadowFrame, EachModeShapesItsSets) {
    struct Case {
        int mode;
        float xReach, yReach; // the largest |x| and |y| the points come near
        bool disc;            // bounded by a circle of radius xReach rather than a rectangle
        bool onUnitSphere;
    };
    // Soft Edge reaches as far as the blur, 2. Rectangle reaches half of each scale, 10 / 2 = 5
    // and 4 / 2 = 2, and Disc uses the 5 on both axes. The sphere's points stay at radius 1 even
    // after the view update, since its size is not applied to the sets.
    const Case cases[] = {
        {shadow_soft_edge, 2.0f, 2.0f, true, false},
        {shadow_rectangle, 5.0f, 2.0f, false, false},
        {shadow_disc, 5.0f, 5.0f, true, false},
        {shadow_sphere, 1.0f, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Set(sp_mode, c.mode);
        Frame();
        ASSERT_TRUE(gen->HaveSets());
        // The sphere's sample budget is doubled, from 64 to 128, and the sets grow with it.
        EXPECT_EQ(gen->setSize, c.onUnitSphere ? 128 : 64);
        float maxX = 0.0f, maxY = 0.0f;
        // The reach is gathered over all the sets, because the points of a single set need not
        // come within 5 percent of the edge.
        for (int i = 0; i < kSampleSets; ++i)
            for (const Point3& p : SetPoints(i)) {
                maxX = std::fmax(maxX, std::fabs(p.x));
                maxY = std::fmax(maxY, std::fabs(p.y));
                if (c.onUnitSphere) {
                    EXPECT_NEAR(p.Length(), 1.0f, 1e-5f);
                    continue;
                }
                EXPECT_EQ(p.z, 0.0f);
                if (c.disc)
                    EXPECT_LE(p.x * p.x + p.y * p.y, c.xReach * c.xReach * (1.0f + 1e-5f));
                else
                    EXPECT_TRUE(std::fabs(p.x) <= c.xReach && std::fabs(p.y) <= c.yReach);
            }
        EXPECT_GT(maxX, 0.95f * c.xReach);
        EXPECT_LE(maxX, c.xReach * (1.0f + 1e-5f));
        EXPECT_GT(maxY, 0.95f * c.yReach);
    }
}

TEST_F(ShadowFrame, TheDiscIgnoresTheYScale) {
    Set(sp_mode, shadow_disc);
    Frame();
    std::vector<Point3> withFour = SetPoints(5);
    Set(sp_y_scale, 40.0f);
    // A new frame builds the set again with the y scale at 40 instead of 4, so equal points mean
    // the scale was not used at all.
    Frame();
    EXPECT_EQ(SetPoints(5), withFour);
}

TEST_F(ShadowFrame, SharpModeKeepsNoSetsAndLeavingAModeFreesThem) {
    Frame();
    EXPECT_FALSE(gen->HaveSets());
    Set(sp_mode, shadow_disc);
    Frame();
    EXPECT_TRUE(gen->HaveSets());
    Set(sp_mode, shadow_sharp);
    Frame();
    // Looks at every pointer rather than at HaveSets() alone, so that a single array left behind
    // shows up.
    for (int i = 0; i < kSampleSets; ++i) {
        EXPECT_EQ(gen->setX[i], nullptr);
        EXPECT_EQ(gen->setY[i], nullptr);
        EXPECT_EQ(gen->setZ[i], nullptr);
    }
}

TEST_F(ShadowFrame, ASecondViewUpdateScalesNothingAgainButTheNextFrameDoes) {
    Set(sp_mode, shadow_rectangle);
    Frame();
    EXPECT_TRUE(gen->setsScaled);
    std::vector<Point3> once = SetPoints(3);
    // Without the setsScaled flag this call would scale again, and x would stand at 25 times its
    // raw value instead of 5 times.
    EXPECT_EQ(1, gen->UpdateViewDepParams(Matrix3()));
    EXPECT_EQ(SetPoints(3), once);
    Frame(); // Update builds the sets anew and clears the flag; the view update scales them once
    EXPECT_EQ(SetPoints(3), once);
    Matrix3 ltw = TransMatrix(Point3(0.0f, 0.0f, 10.0f));
    // Update() runs without the view step here, because Frame() would have set the flag again
    // before it could be seen.
    gen->Update(0, rc, nullptr, ltw, 1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(gen->setsScaled);
}

TEST_F(ShadowFrame, UpdateReadsTheBlockAndDoublesTheSphereBudget) {
    Set(sp_mode, shadow_sphere);
    Set(sp_transparency_on, FALSE);
    Set(sp_bias, 0.5f);
    Set(sp_initial_samples, 6);
    Set(sp_max_samples, 40);
    Set(sp_max_error, 0.2f);
    Set(sp_num_path_samples, 3);
    Set(sp_z_scale, 7.0f);
    Frame();
    const OtRayShadowGen::Settings& s = gen->settings;
    EXPECT_EQ(s.mode, shadow_sphere);
    EXPECT_EQ(s.transparencyOn, 0);
    EXPECT_EQ(s.bias, 0.5f);
    EXPECT_EQ(s.blur, 2.0f);
    // Both counts are doubled for the sphere, 6 to 12 and 40 to 80, while the path samples below
    // stay at 3.
    EXPECT_EQ(s.initialSamples, 12);
    EXPECT_EQ(s.maxSamples, 80);
    EXPECT_EQ(s.maxError, 0.2f);
    EXPECT_EQ(s.numPathSamples, 3);
    EXPECT_EQ(s.halfXScale, 5.0f);
    EXPECT_EQ(s.halfYScale, 2.0f);
    // Scales are stored as halves: 7 / 2 = 3.5.
    EXPECT_EQ(s.halfZScale, 3.5f);
    EXPECT_EQ(gen->setSize, 80);
}

TEST_F(ShadowFrame, CountsBelowOneAreTakenAsOne) {
    // The spinners stop at 1, but scripts and scenes store what they like.
    Set(sp_mode, shadow_soft_edge);
    Set(sp_initial_samples, 0);
    Set(sp_max_samples, -5);
    Set(sp_num_path_samples, 0);
    Frame();
    EXPECT_EQ(gen->settings.initialSamples, 1);
    EXPECT_EQ(gen->settings.maxSamples, 1);
    EXPECT_EQ(gen->settings.numPathSamples, 1);
    ASSERT_TRUE(gen->HaveSets());
    EXPECT_EQ(gen->setSize, 1);
    ShadowScene scene;
    sc->pathTracing = 1;
    EXPECT_EQ(Query(), 1.0f);
    sc->pathTracing = 0;
    EXPECT_EQ(Query(), 1.0f);
    // One ray from the path-traced query and one from the other, each from a count raised to 1.
    EXPECT_EQ(scene.rays.size(), 2u);
}

TEST_F(ShadowFrame, TheSpheresDoubledCountsStopAtTheLargestInt) {
    Set(sp_mode, shadow_sphere);
    Set(sp_initial_samples, INT_MAX);
    // This is 1073741824, the smallest count whose double, 2147483648, no longer fits in an int.
    Set(sp_max_samples, INT_MAX / 2 + 1);
    Frame();
    EXPECT_EQ(gen->settings.initialSamples, INT_MAX);
    EXPECT_EQ(gen->settings.maxSamples, INT_MAX);
    EXPECT_FALSE(gen->HaveSets()) << "far beyond the sets' ceiling";
}

TEST_F(ShadowFrame, SetsTooLargeFallBackToSharpUntilAnUpdateSucceeds) {
    for (int mode : {shadow_rectangle, shadow_sphere}) {
        SCOPED_TRACE(mode);
        // Starts the log afresh, so that the second mode's lines are not added to the first's.
        ResetEngine();
        Set(sp_mode, mode);
        // Even doubled, 19999998, this fits in an int, so it is the ceiling on the sets that
        // refuses it and not the limit of the type.
        Set(sp_max_samples, 9999999);
        Frame();
        EXPECT_FALSE(gen->HaveSets());
        EXPECT_EQ(LogLines(), (Lines{"2: RSH: Update()\n", kNoSetsLine, "0: RSH: UpdateViewDepParams()\n"}));
        ShadowScene scene;
        ClearCallLog(type->rayClient);
        Set(sp_transparency_on, FALSE);
        // With transparency off the query logs ShadowOccluded, whose two flags tell a sharp ray,
        // (0, 0), from an area ray, (1, 1).
        Frame();
        // The frame logs client calls of its own, which must not be mistaken for the query's.
        ClearCallLog(type->rayClient);
        EXPECT_EQ(Query(), 1.0f);
        EXPECT_EQ(CallLog(type->rayClient), Lines{"ShadowOccluded(0, 0)"}) << "one sharp ray";
        ASSERT_EQ(scene.rays.size(), 1u);
        // Straight at the light's centre, not at a point of its area.
        EXPECT_EQ(scene.rays[0].dir, Point3(0.0f, 0.0f, 1.0f));

        Set(sp_max_samples, 64);
        Frame();
        EXPECT_TRUE(gen->HaveSets());
        ClearCallLog(type->rayClient);
        Query();
        EXPECT_EQ(CallLog(type->rayClient).front(), "ShadowOccluded(1, 1)");
        Set(sp_transparency_on, TRUE);
    }
}

TEST_F(ShadowFrame, AnAllocationThatFailsLeavesNoSetBehind) {
    Set(sp_mode, shadow_disc);
    Frame(); // the generator itself is one of the program's non-throwing allocations
    // Three arrays for each of the 64 sets make 192 allocations: 0 fails the first of them and 191
    // only the last.
    for (int passing : {0, 1, 2, 100, 191}) {
        SCOPED_TRACE(passing);
        ResetEngine();
        failing_alloc::FailNothrowAfter(passing);
        Frame();
        // Switched off before the checks, so that the failures touch nothing but the frame.
        failing_alloc::FailNothrowAfter(-1);
        // Neither the sets of the earlier good frame nor the arrays made before the failure may
        // remain.
        for (int i = 0; i < kSampleSets; ++i)
            ASSERT_TRUE(!gen->setX[i] && !gen->setY[i] && !gen->setZ[i]) << "set " << i;
        EXPECT_EQ(gen->setSize, 0);
        EXPECT_EQ(LogLines()[1], kNoSetsLine);
    }
    failing_alloc::FailNothrowAfter(192); // exactly the sets: they all succeed
    Frame();
    failing_alloc::FailNothrowAfter(-1);
    EXPECT_TRUE(gen->HaveSets());
}

} // namespace
