// The shadow query: which contexts and modes get a shadow, the rays each sampler sends and what
// the scene sees of them, how their answers become an attenuation and a tinted light colour,
// the estimator's budget, and the set and point each query draws from.
#include <cmath>
#include <stdexcept>
#include "host/testing/scene.h"
#include "shadow_fixture.h"

namespace {

using namespace ostrel_testing;
// Follows a shadow query from the shade context to the rays the scene receives, and back to the
// attenuation and the light's colour. The tests install a scene, run a frame in some mode and
// query. The scene's record then gives origins, directions and ray counts, the client's log shows
// which call each sampler made, and the estimator's last limits show its budget. A scene must be
// alive during the query, as its destructor removes the trace function. Expected positions are
// mostly worked out from the generator's own sets.
typedef std::vector<std::string> Lines;

const Color kWhite(1.0f, 1.0f, 1.0f);
// The mean of the three is 0.4, the attenuation expected below. The colour carries the rest, 0.6 /
// 0.4 = 1.5 and 0.3 / 0.4 = 0.75, so that the product of the two is the filter again.
const Color kRedGlass(0.6f, 0.3f, 0.3f);

class ShadowQuery : public ShadowGenTest {
protected:
    // Runs a frame in the mode, then one query; the call log holds the query's calls only.
    float Run(int mode, Color* colour = nullptr) {
        Set(sp_mode, mode);
        Frame(flags);
        ClearCallLog(type->rayClient);
        return Query(colour);
    }
    // Reaches the generator only when the first frame makes it, so a test sets it before Run() or
    // Frame().
    ULONG flags = 0;
};

TEST_F(ShadowQuery, OnlyTheEnginesContextsAndTheFiveModesGetAShadow) {
    // Every ray would hit something black, so a ray sent by mistake would change both the answer
    // and the record.
    ShadowScene scene([](const SeenRay&) { return Occlusion{true, Color(0, 0, 0)}; });
    Frame();
    TestShadeContext host;
    // Three different values, so that any tinting or reset to white would show.
    Color colour(0.2f, 0.4f, 0.6f);
    Point3 normal(0, 0, 1);
    EXPECT_EQ(gen->Sample(host, normal, colour), 1.0f);
    EXPECT_EQ(colour, Color(0.2f, 0.4f, 0.6f));
    // The five modes are 0 to 4.
    Set(sp_mode, 7); // a script stores what it likes
    Frame();
    EXPECT_EQ(gen->Sample(*sc, normal, colour), 1.0f);
    EXPECT_EQ(colour, Color(0.2f, 0.4f, 0.6f));
    EXPECT_TRUE(scene.rays.empty());
    // The host's context's five-float form answers the host's default.
    EXPECT_EQ(gen->Sample(*sc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
}

TEST_F(ShadowQuery, OccludersDimAndTintTheLight) {
    struct Case {
        const char* name;
        int mode;
        BOOL transparency;
        bool hit;
        Color filter;
        float attenuation;
        Color colour;
    };
    // With transparency off the filter is not used, and red glass blocks like anything else. A
    // full block also turns the colour black in Sharp, while the sampled modes leave it white and
    // report the shadow in the attenuation alone.
    const Case cases[] = {
        {"sharp, nothing in the way", shadow_sharp, TRUE, false, kWhite, 1.0f, kWhite},
        {"sharp, clear glass", shadow_sharp, TRUE, true, kWhite, 1.0f, kWhite},
        {"sharp, red glass", shadow_sharp, TRUE, true, kRedGlass, 0.4f, Color(1.5f, 0.75f, 0.75f)},
        {"sharp, black glass", shadow_sharp, TRUE, true, Color(0, 0, 0), 0.0f, Color(0, 0, 0)},
        {"sharp, opaque", shadow_sharp, FALSE, true, kRedGlass, 0.0f, Color(0, 0, 0)},
        {"sharp, opaque missed", shadow_sharp, FALSE, false, kRedGlass, 1.0f, kWhite},
        {"rectangle, clear glass", shadow_rectangle, TRUE, true, kWhite, 1.0f, kWhite},
        {"rectangle, red glass", shadow_rectangle, TRUE, true, kRedGlass, 0.4f, Color(1.5f, 0.75f, 0.75f)},
        {"rectangle, opaque", shadow_rectangle, FALSE, true, kWhite, 0.0f, kWhite},
        {"soft edge, red glass", shadow_soft_edge, TRUE, true, kRedGlass, 0.4f, Color(1.5f, 0.75f, 0.75f)},
        {"sphere, opaque", shadow_sphere, FALSE, true, kWhite, 0.0f, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowScene scene([&](const SeenRay&) { return Occlusion{c.hit, c.filter}; });
        Set(sp_transparency_on, c.transparency);
        Color colour;
        EXPECT_NEAR(Run(c.mode, &colour), c.attenuation, 1e-6f);
        ExpectColorNear(c.colour, colour);
    }
}

TEST_F(ShadowQuery, EachSamplerPassesItsFlags) {
    struct Case {
        int mode;
        int pathTracing;
        const char* occluded; // transparency off
        const char* filtered; // transparency on
    };
    // The first flag of ShadowOccluded is 0 for Sharp alone. Its second flag, and the only one of
    // ShadowFilter, is 1 for the area modes. Path tracing changes neither.
    const Case cases[] = {
        {shadow_sharp, 0, "ShadowOccluded(0, 0)", "ShadowFilter(0)"},
        {shadow_sharp, 1, "ShadowOccluded(0, 0)", "ShadowFilter(0)"},
        {shadow_soft_edge, 0, "ShadowOccluded(1, 0)", "ShadowFilter(0)"},
        {shadow_soft_edge, 1, "ShadowOccluded(1, 0)", "ShadowFilter(0)"},
        {shadow_rectangle, 0, "ShadowOccluded(1, 1)", "ShadowFilter(1)"},
        {shadow_disc, 1, "ShadowOccluded(1, 1)", "ShadowFilter(1)"},
        {shadow_sphere, 0, "ShadowOccluded(1, 1)", "ShadowFilter(1)"},
    };
    // Nothing is hit; the calls in the client's log are all that counts here.
    ShadowScene scene;
    for (const Case& c : cases) {
        for (BOOL transparency : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message()
                         << c.mode << " path " << c.pathTracing << " transparency " << transparency);
            Set(sp_transparency_on, transparency);
            sc->pathTracing = c.pathTracing;
            Run(c.mode);
            const Lines& calls = CallLog(type->rayClient);
            ASSERT_FALSE(calls.empty());
            for (const std::string& call : calls)
                EXPECT_EQ(call, transparency ? c.filtered : c.occluded);
        }
    }
}

TEST_F(ShadowQuery, TheSceneSeesThePacketTheQueryFilled) {
    // The two words differ, so that swapping them would show.
    sc->contextWord1 = 0x1111;
    sc->contextWord2 = 0x2222;
    SetFaceNumber(*sc, 7);
    Set(sp_bias, 0.25f);
    // One mode for each way of sampling: a single ray, spread origins and an area of targets.
    for (int mode : {shadow_sharp, shadow_soft_edge, shadow_disc}) {
        SCOPED_TRACE(mode);
        ShadowScene scene;
        Run(mode);
        ASSERT_FALSE(scene.rays.empty());
        for (const SeenRay& r : scene.rays) {
            EXPECT_EQ(r.kind, 24);
            EXPECT_EQ(r.contextWord1, 0x1111u);
            EXPECT_EQ(r.contextWord2, 0x2222u);
            EXPECT_EQ(r.faceNum, 7);
            EXPECT_EQ(r.weight, 0.9f);
            EXPECT_EQ(r.minDist, 0.25f);
            EXPECT_NEAR(r.dir.Length(), 1.0f, 1e-5f);
        }
    }
}

TEST_F(ShadowQuery, HitsAreClearedAfterEveryQueryAlsoWhenTheSceneThrows) {
    Set(sp_transparency_on, FALSE);
    {
        ShadowScene scene([](const SeenRay&) { return Occlusion{true, kWhite}; });
        Run(shadow_rectangle);
        // Every ray of this query hit, so a hit record that was not cleared would be counted here.
        EXPECT_EQ(LiveIntersections(), 0);
    }
    int rays = 0;
    ShadowScene scene([&](const SeenRay&) {
        // Two hits have been answered when the third ray throws, so the clearing has to happen
        // while the exception unwinds the query.
        if (++rays == 3) throw std::runtime_error("scene fault");
        return Occlusion{true, kWhite};
    });
    // The Rectangle generator from the block above still stands, so no new frame is needed.
    EXPECT_THROW(Query(), std::runtime_error);
    EXPECT_EQ(rays, 3);
    EXPECT_EQ(LiveIntersections(), 0);
}

TEST_F(ShadowQuery, SharpAndSoftRaysAimAtTheLightsPosition) {
    ShadowScene scene;
    desc.lightPos = Point3(0.0f, 3.0f, 4.0f);
    // Both positions lie in the direction (0, 0.6, 0.8), one 5 away and the other 10, so only the
    // distance shows which of them a ray was measured to.
    desc.reportedPosition = Point3(0.0f, 6.0f, 8.0f);
    Run(shadow_sharp);
    ASSERT_EQ(scene.rays.size(), 1u);
    EXPECT_EQ(scene.rays[0].origin, Point3(0, 0, 0));
    EXPECT_NEAR(scene.rays[0].dir.y, 0.6f, 1e-6f);
    EXPECT_NEAR(scene.rays[0].dir.z, 0.8f, 1e-6f);
    EXPECT_NEAR(scene.rays[0].maxDist, 10.0f, 1e-5f) << "Sharp measures to LightPosition()";
    // Drops the sharp ray, so that the loop below sees soft ones only.
    scene.rays.clear();
    Run(shadow_soft_edge);
    ASSERT_FALSE(scene.rays.empty());
    for (const SeenRay& r : scene.rays) {
        // Soft Edge measures to desc.lightPos instead, and from each ray's own shifted origin.
        Point3 toLight = desc.lightPos - r.origin;
        EXPECT_NEAR(r.maxDist, toLight.Length(), 1e-4f);
        EXPECT_NEAR((Normalize(toLight) - r.dir).Length(), 0.0f, 1e-5f);
    }
}

TEST_F(ShadowQuery, BlurSpreadsSoftOriginsOverThePixelFootprint) {
    // Half the footprint is hidden, so the samples disagree and the query takes every point.
    ShadowScene scene([](const SeenRay& r) { return Occlusion{r.origin.x < 0.0f, kWhite}; });
    Set(sp_transparency_on, FALSE);
    Set(sp_blur, 2.0f);
    sc->SetRayDiam(0.5f);
    Point3 dPdx, dPdy;
    sc->DPPhysical(dPdx, dPdy);
    sc->sampleSetIndex = 9;
    Run(shadow_soft_edge);
    // The full set, which is the maximum number of samples.
    ASSERT_EQ(scene.rays.size(), 64u);
    for (size_t k = 0; k < scene.rays.size(); ++k) {
        // The shaded point is the origin, so a ray's origin is the shift itself.
        Point3 want = dPdx * gen->setX[9][k] + dPdy * gen->setY[9][k];
        EXPECT_NEAR((scene.rays[k].origin - want).Length(), 0.0f, 1e-5f) << k;
        // A set's point lies at most the blur, 2, from the centre and the ray diameter is 0.5, so
        // no origin moves further than 1.
        EXPECT_LE(scene.rays[k].origin.Length(), 2.0f * 0.5f + 1e-5f);
    }
}

TEST_F(ShadowQuery, ABumpedSurfaceStartsItsRaysAlongTheOriginalNormal) {
    struct Case {
        int offset;
        Point3 origin;
    };
    // The surface is at z = 3 with its normal along +Z, so a displacement of 0.5 starts the ray at
    // 3.5; with the offset off it starts on the surface.
    const Case cases[] = {{1, Point3(1.0f, 2.0f, 3.5f)}, {0, Point3(1.0f, 2.0f, 3.0f)}};
    SetGeometry(*sc, Point3(1.0f, 2.0f, 3.0f), Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.0f, -1.0f));
    sc->SetBumpDisplaceAmt(0.5f);
    for (const Case& c : cases) {
        ShadowScene scene;
        // Set before Run(), because the generator takes the value over during the frame.
        Settings().bumpShadowOffset = c.offset;
        Run(shadow_sharp);
        ASSERT_EQ(scene.rays.size(), 1u);
        EXPECT_EQ(scene.rays[0].origin, c.origin) << c.offset;
    }
}

TEST_F(ShadowQuery, ADirectionalLightTracesAlongItsAxisWhereverThePointIs) {
    flags = SHAD_PARALLEL;
    // The light's +Z turned towards (0, -sin a, cos a).
    Matrix3 ltw = RotateXMatrix(0.6f) * TransMatrix(Point3(0.0f, 0.0f, 10.0f));
    // A direction, so the light's position at z = 10 does not enter.
    const Point3 axis = Normalize(VectorTransform(ltw, Point3(0, 0, 1)));
    for (int mode : {shadow_sharp, shadow_soft_edge}) {
        // From the second point a ray to a light at a position would slant differently, which
        // tells the two kinds of light apart.
        for (Point3 p : {Point3(0, 0, 0), Point3(5.0f, -3.0f, 2.0f)}) {
            SCOPED_TRACE(testing::Message() << mode << " at " << p.x);
            ShadowScene scene;
            SetGeometry(*sc, p, Point3(0, 0, 1), Point3(0, 0, -1));
            Set(sp_mode, mode);
            // Called directly because Run() cannot pass the light's transform.
            Frame(flags, ltw);
            Query();
            ASSERT_FALSE(scene.rays.empty());
            for (const SeenRay& r : scene.rays)
                EXPECT_NEAR((r.dir - axis).Length(), 0.0f, 1e-5f);
        }
    }
}

TEST_F(ShadowQuery, ADirectionalAreaLightCentresItsShapeOnThePointsFoot) {
    flags = SHAD_PARALLEL;
    Set(sp_x_scale, 10.0f);
    Set(sp_y_scale, 4.0f);
    Set(sp_mode, shadow_rectangle);
    Set(sp_transparency_on, FALSE);
    // Hiding the targets on one side keeps the samples in disagreement, so that all 64 points are
    // used.
    ShadowScene scene([](const SeenRay& r) { return Occlusion{r.dir.x < 0.0f, kWhite}; });
    const Point3 p(3.0f, -2.0f, 1.0f);
    SetGeometry(*sc, p, Point3(0, 0, 1), Point3(0, 0, -1));
    Frame(flags);
    Query();
    ASSERT_EQ(scene.rays.size(), 64u);
    // The light stands unrotated at (0, 0, 10), so the point is (3, -2, -9) in light space and its
    // foot on the light's plane is (3, -2, 0).
    Point3 foot = p * gen->camToLight;
    foot.z = 0.0f;
    float reachX = 0.0f;
    for (const SeenRay& r : scene.rays) {
        // The end of the ray is the point it was aimed at on the light, taken here into light
        // space.
        Point3 target = (r.origin + r.dir * r.maxDist) * gen->camToLight;
        EXPECT_NEAR(target.z, 0.0f, 1e-4f);
        EXPECT_LE(std::fabs(target.x - foot.x), 5.0f + 1e-4f);
        EXPECT_LE(std::fabs(target.y - foot.y), 2.0f + 1e-4f);
        reachX = std::fmax(reachX, std::fabs(target.x - foot.x));
    }
    // Half the x scale is 5. Coming near it shows that the rays really spread over the shape and
    // do not all end at the foot.
    EXPECT_GT(reachX, 4.5f);
}

TEST_F(ShadowQuery, ALitPointCostsTheInitialRaysAndAPenumbraTheMaximum) {
    struct Case {
        const char* name;
        int mode;
        bool penumbra;
        size_t rays;
        EstimatorLimits limits;
    };
    // Agreeing samples stop at the minimum, 8, and disagreeing ones go on to the maximum, 64. The
    // sphere doubles both, to 16 and 128, but keeps the step of 16.
    const Case cases[] = {
        {"rectangle lit", shadow_rectangle, false, 8, {8, 8, 16, 64, 0.1f}},
        {"rectangle penumbra", shadow_rectangle, true, 64, {8, 8, 16, 64, 0.1f}},
        {"soft edge lit", shadow_soft_edge, false, 8, {8, 8, 16, 64, 0.1f}},
        {"disc penumbra", shadow_disc, true, 64, {8, 8, 16, 64, 0.1f}},
        {"sphere lit", shadow_sphere, false, 16, {16, 16, 16, 128, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Penumbra: the light's left half is hidden.
        ShadowScene scene([&](const SeenRay& r) { return Occlusion{c.penumbra && r.dir.x < 0.0f, kWhite}; });
        Set(sp_transparency_on, FALSE);
        float attenuation = Run(c.mode);
        EXPECT_EQ(scene.rays.size(), c.rays);
        // A lit point must give exactly 1, hence the tolerance of 0; the half-hidden light may be
        // off by the error limit of 0.1.
        EXPECT_NEAR(attenuation, c.penumbra ? 0.5f : 1.0f, c.penumbra ? 0.1f : 0.0f);
        EstimatorLimits limits = LastEstimatorLimits();
        EXPECT_EQ(limits.minSamples, c.limits.minSamples);
        EXPECT_EQ(limits.minSamples2, c.limits.minSamples2);
        EXPECT_EQ(limits.step, c.limits.step);
        EXPECT_EQ(limits.maxSamples, c.limits.maxSamples);
        EXPECT_EQ(limits.maxError, c.limits.maxError);
    }
}

TEST_F(ShadowQuery, SampleWordsPickTheSetByFlooredModulo) {
    struct Case {
        int word;
        int set;
    };
    // Flooring keeps negative words within 0 to 63: -130 is -3 * 64 + 62 and picks set 62, where
    // the plain % operator would give -2.
    const Case cases[] = {{0, 0}, {5, 5}, {64, 0}, {65, 1}, {-1, 63}, {-64, 0}, {-130, 62}};
    Set(sp_mode, shadow_rectangle);
    // One frame serves all the cases, since the word is read from the context at each query.
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ShadowScene scene;
        sc->sampleSetIndex = c.word;
        Query();
        ASSERT_FALSE(scene.rays.empty());
        // The first ray goes to point 0 of the chosen set, so it is enough to identify the set.
        const SeenRay& r = scene.rays[0];
        Point3 want = Point3(gen->setX[c.set][0], gen->setY[c.set][0], 0.0f) * gen->lightToCam;
        EXPECT_NEAR((r.origin + r.dir * r.maxDist - want).Length(), 0.0f, 1e-4f);
    }
}

TEST_F(ShadowQuery, PathSamplesStartAtTheImageSampleAndWrapAroundTheSet) {
    struct Case {
        int imageSample;
        std::vector<int> points;
    };
    // The first point is the image sample modulo 4, floored as well: -1 gives 3, -6 is -2 * 4 + 2
    // and gives 2, and 9 gives 1. From there the six samples run on, with point 0 following point
    // 3.
    const Case cases[] = {
        {2, {2, 3, 0, 1, 2, 3}},
        {-1, {3, 0, 1, 2, 3, 0}},
        {-6, {2, 3, 0, 1, 2, 3}},
        {9, {1, 2, 3, 0, 1, 2}},
    };
    // Fewer points than the 6 path samples, so that every query has to wrap.
    Set(sp_max_samples, 4);
    Set(sp_num_path_samples, 6);
    Set(sp_blur, 3.0f);
    Set(sp_mode, shadow_soft_edge);
    Set(sp_transparency_on, FALSE);
    sc->pathTracing = 1;
    // Picks set 63, the one the expected origins are read from.
    sc->sampleSetIndex = -1;
    Frame();
    Point3 dPdx, dPdy;
    sc->DPPhysical(dPdx, dPdy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageSample);
        ShadowScene scene([](const SeenRay& r) { return Occlusion{r.origin.x < 0.0f, kWhite}; });
        sc->SetImageSampleID(c.imageSample);
        float attenuation = Query();
        ASSERT_EQ(scene.rays.size(), c.points.size());
        int lit = 0;
        for (size_t i = 0; i < c.points.size(); ++i) {
            const int k = c.points[i];
            Point3 want = dPdx * gen->setX[63][k] + dPdy * gen->setY[63][k];
            EXPECT_NEAR((scene.rays[i].origin - want).Length(), 0.0f, 1e-5f) << i;
            // The same test as the scene's, since the shaded point is the origin. A point visited
            // twice counts twice.
            lit += !(want.x < 0.0f);
        }
        // Divided by the 6 path samples, not by the 4 points of the set.
        EXPECT_NEAR(attenuation, lit / 6.0f, 1e-6f);
    }
}

TEST_F(ShadowQuery, TheSphereSkipsThePointsOnItsFarSide) {
    Set(sp_x_scale, 4.0f); // radius 2
    Set(sp_transparency_on, FALSE);
    sc->sampleSetIndex = 3;
    // Hiding one side keeps the samples in disagreement, so the query goes through the whole set.
    ShadowScene scene([](const SeenRay& r) { return Occlusion{r.dir.x < 0.0f, kWhite}; });
    Run(shadow_sphere);
    const Point3 centre = desc.lightPos;
    int nearSide = 0;
    for (const Point3& u : SetPoints(3))
        nearSide += u % Normalize(centre + u * 2.0f) <= 0.0f; // the outward normal against the ray
    // Both kinds of point must occur, or the count below would prove nothing about skipping.
    EXPECT_GT(nearSide, 0);
    EXPECT_LT(nearSide, 128);
    // One ray for each near-side point and none for the others.
    EXPECT_EQ(int(scene.rays.size()), nearSide);
    for (const SeenRay& r : scene.rays) {
        Point3 target = r.origin + r.dir * r.maxDist;
        EXPECT_NEAR((target - centre).Length(), 2.0f, 1e-4f);
        EXPECT_LE(Normalize(target - centre) % r.dir, 1e-6f) << "a near-side point";
    }
}

TEST_F(ShadowQuery, InsideTheSphereEveryPointFacesAwayAndNoSampleIsTaken) {
    Set(sp_x_scale, 4.0f);
    // This is 0.5 from the sphere's centre at (0, 0, 10), well inside the radius of 2, so each ray
    // would meet the surface from behind.
    SetGeometry(*sc, Point3(0.0f, 0.5f, 10.0f), Point3(0, 0, 1), Point3(0, 0, -1));
    ShadowScene scene;
    Color colour;
    EXPECT_EQ(Run(shadow_sphere, &colour), 0.0f) << "the empty estimate is black";
    EXPECT_EQ(colour, kWhite) << "a black estimate leaves the colour";
    EXPECT_TRUE(scene.rays.empty());
}

} // namespace
