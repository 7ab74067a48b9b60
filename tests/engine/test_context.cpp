// The engine's shading context and its intersection records.
#include <gtest/gtest.h>

#include <cmath>
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"

namespace {

using ostrel_testing::ScopedContext;

// SetOrigView comes first because it writes both vectors. Only a later SetView with a different
// value can show that the original stays at a while the current view moves to b.
TEST(OstrelSContext, OrigViewSetsBothViewsAndViewOnlyTheView) {
    ScopedContext sc;
    Point3 a(0.0f, 1.0f, 0.0f), b(1.0f, 0.0f, 0.0f);
    sc->SetOrigView(a);
    EXPECT_EQ(a, sc->V());
    EXPECT_EQ(a, sc->OrigView());
    sc->SetView(b);
    EXPECT_EQ(b, sc->V());
    EXPECT_EQ(a, sc->OrigView());
}

TEST(OstrelSContext, ScreenPositionSetters) {
    ScopedContext sc;
    Point2 uv, duv;
    sc->SetScreenUV(Point2(0.25f, 0.5f), Point2(0.01f, 0.02f));
    sc->ScreenUV(uv, duv);
    EXPECT_EQ(Point2(0.25f, 0.5f), uv);
    EXPECT_EQ(Point2(0.01f, 0.02f), duv);
    // The double form sets u and v only, as floats.
    sc->SetScreenUV(0.1, 1.0 / 3.0);
    sc->ScreenUV(uv, duv);
    // The comparison is exact, so the expected value must be narrowed the same way: 0.1f and
    // float(1.0 / 3.0) match what a double stored as float becomes, while the doubles themselves
    // would not.
    EXPECT_EQ(0.1f, uv.x);
    EXPECT_EQ(float(1.0 / 3.0), uv.y);
    // The derivatives are still the pair from the first call, which shows that the double form
    // leaves them alone.
    EXPECT_EQ(Point2(0.01f, 0.02f), duv);
    sc->SetScreenDUV(0.5, 0.25);
    sc->ScreenUV(uv, duv);
    EXPECT_EQ(Point2(0.5f, 0.25f), duv);
    sc->SetScreenCoord(IPoint2(12, 34));
    EXPECT_EQ(IPoint2(12, 34), sc->ScreenCoord());
}

// The two flags are checked across each other: after the indirect colour is set, the area flag
// must still be 0, so neither setter may raise the other's flag.
TEST(OstrelSContext, IlluminationFlagsAreSetOnlyBySettingTheirColour) {
    ScopedContext sc;
    EXPECT_EQ(0, sc->HaveDiffuseIndirectIllum());
    EXPECT_EQ(0, sc->HaveAreaIllum());
    Color indirect(0.1f, 0.2f, 0.3f);
    sc->SetDiffuseIndirectIllum(indirect);
    EXPECT_EQ(1, sc->HaveDiffuseIndirectIllum());
    EXPECT_EQ(0, sc->HaveAreaIllum());
    EXPECT_EQ(indirect, sc->GetDiffuseIndirectIllum());
    Color area(0.4f, 0.5f, 0.6f);
    sc->SetAreaIllum(area);
    EXPECT_EQ(1, sc->HaveAreaIllum());
    EXPECT_EQ(area, sc->GetAreaIllum());
}

TEST(OstrelSContext, PlainAccessorsReadWhatWasWritten) {
    ScopedContext sc;
    // Each number here is different, so a getter that reads a neighbouring field returns the wrong
    // value and fails. The -3 also requires the sample ID to keep its sign.
    sc->SetImageSampleRate(4);
    sc->SetImageSampleID(-3);
    sc->SetImageSampleXID(1);
    sc->SetImageSampleYID(2);
    sc->SetImageCurrentSampleRate(8);
    sc->SetImageAbsoluteSampleRate(16);
    sc->SetBumpDisplaceAmt(0.75f);
    sc->SetRayContribution(0.125f);
    sc->SetIOR(1.33f);
    Point3 p(1.0f, 2.0f, 3.0f);
    sc->SetP(p);
    sc->SetCamPos(Point3(0.0f, 0.0f, 9.0f));
    // One context serves all three pointer slots. The getters must hand back the same address, and
    // the test deletes the context itself at the end.
    OstrelSContext* other = ostrel_testing::NewContext();
    sc->SetProbeContext(other);
    sc->SetContextArray(other);
    sc->SetGIContextArray(other);
    EXPECT_EQ(4, sc->ImageSampleRate());
    EXPECT_EQ(-3, sc->ImageSampleID());
    EXPECT_EQ(1, sc->ImageSampleXID());
    EXPECT_EQ(2, sc->ImageSampleYID());
    EXPECT_EQ(8, sc->ImageCurrentSampleRate());
    EXPECT_EQ(16, sc->ImageAbsoluteSampleRate());
    EXPECT_EQ(0.75f, sc->BumpDisplaceAmt());
    EXPECT_EQ(0.125f, sc->GetRayContribution());
    EXPECT_EQ(1.33f, sc->GetIOR());
    EXPECT_EQ(p, sc->P());
    EXPECT_EQ(Point3(0.0f, 0.0f, 9.0f), sc->CamPos());
    EXPECT_EQ(other, sc->GetProbeContext());
    EXPECT_EQ(other, sc->GetContextArray());
    EXPECT_EQ(other, sc->GetGIContextArray());
    // Nothing set a master context, so it must read null, whereas the management object has to be
    // there without any setter call.
    EXPECT_EQ(nullptr, sc->GetMasterContext());
    EXPECT_NE(nullptr, sc->GetManagement());
    ostrel_testing::DeleteContext(other);
}

TEST(OstrelSContext, ItsClassIdDiffersFromTheHostsContexts) {
    ScopedContext sc;
    TestShadeContext host;
    struct HostDefault : TestShadeContext {
        // The qualified call skips the override in TestShadeContext and returns the base class's
        // own ID, so the engine's ID is compared with both host variants.
        Class_ID ClassID() override { return ShadeContext::ClassID(); }
    } plain;
    Class_ID engine = GetOstrelSContextClassID();
    EXPECT_EQ(engine, sc->ClassID());
    EXPECT_NE(engine, host.ClassID());
    EXPECT_NE(engine, plain.ClassID());
    // Comparing the first part alone is stricter than comparing whole IDs: two IDs that differ
    // only in their second part would pass the checks above and fail here.
    EXPECT_NE(engine.PartA(), host.ClassID().PartA());
}

TEST(OstrelSContext, VectorAlignFrameHasZAlongTheVector) {
    ScopedContext sc;
    // The set covers both directions of the z axis and the x axis, where a frame built by crossing
    // with a fixed axis can collapse to zero length. It also holds vectors that are not of unit
    // length: (0, 0, -2) must give the z row (0, 0, -1).
    const Point3 vectors[] = {{0, 0, 1}, {0, 0, -2}, {1, 1, 0}, {0.2f, -0.9f, 0.4f}, {1, 0, 0}};
    for (Point3 v : vectors) {
        Matrix3 m;
        sc->BuildVectorAlignTM(v, m);
        Point3 z = Normalize(v);
        EXPECT_NEAR(0.0f, Length(m.GetRow(2) - z), 1e-6f);
        // The % operator on two points is the dot product, so a result of 0 means the two rows are
        // perpendicular.
        EXPECT_NEAR(0.0f, m.GetRow(0) % m.GetRow(2), 1e-6f);
        EXPECT_NEAR(0.0f, m.GetRow(1) % m.GetRow(2), 1e-6f);
        EXPECT_NEAR(1.0f, m.GetRow(0).Length(), 1e-6f);
        // A right-handed frame.
        EXPECT_NEAR(1.0f, m.Determinant(), 1e-5f);
        EXPECT_EQ(Point3::Origin, m.GetTrans());
    }
}

TEST(OstrelSContext, CapturingDiffuseAsksForDiffuseOnlyAndPutsTheFlagBack) {
    ScopedContext sc;
    // The flag starts from a known 0, so the 1 after Begin and the 0 after End can only come from
    // the capture calls.
    sc->diffuseOnly = 0;
    sc->BeginCaptureDiffuse();
    EXPECT_EQ(1, sc->diffuseOnly);
    sc->EndCaptureDiffuse();
    EXPECT_EQ(0, sc->diffuseOnly);
    sc->EndCaptureDiffuse(); // unbalanced: nothing changes
    EXPECT_EQ(0, sc->diffuseOnly);
}

TEST(OstrelSContext, PhysicalFootprintSpansTheRayDiameterAcrossTheSurface) {
    ScopedContext sc;
    ostrel_testing::SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Point3(0, 0, -1));
    sc->SetRayDiam(0.5f);
    Point3 dx, dy;
    sc->DPPhysical(dx, dy);
    // With a ray diameter of 0.5, both footprint vectors must be 0.5 long and perpendicular to
    // each other. The normal is the z axis, so dx may have no z part.
    EXPECT_NEAR(0.5f, dx.Length(), 1e-6f);
    EXPECT_NEAR(0.5f, dy.Length(), 1e-6f);
    EXPECT_NEAR(0.0f, dx.z, 1e-6f);
    EXPECT_NEAR(0.0f, dx % dy, 1e-6f);
}

// The engine's test context and the host's share the conversions of object space: the object's
// transform takes object-space points and vectors into the context's space (the translation only
// for points); camera and world space are the context's own.
TEST(OstrelSContext, ObjectSpaceIsTheObjectsTransformInBothTestContexts) {
    // Points multiply from the left as rows, so the rotation acts first and the translation of (1,
    // 2, 3) is added unrotated.
    const Matrix3 tm = RotateZMatrix(0.5f) * TransMatrix(Point3(1.0f, 2.0f, 3.0f));
    const Point3 p(0.5f, -1.0f, 2.0f), v(0.0f, 1.0f, 0.0f);
    ScopedContext engine;
    TestShadeContext host;
    ShadeContext* contexts[] = {engine.sc, &host};
    for (ShadeContext* c : contexts) {
        SCOPED_TRACE(c == engine.sc ? "engine" : "host");
        // Identity until the transform is set.
        EXPECT_EQ(c->PointTo(p, REF_OBJECT), p);
        EXPECT_EQ(c->VectorFrom(v, REF_OBJECT), v);
        // The transform is set inside the loop, after the identity checks, because each context
        // takes it in its own way: the engine's through a helper, the host's through a public
        // field.
        if (c == engine.sc)
            ostrel_testing::SetObjectTM(*engine, tm);
        else
            host.objectTM = tm;
        const Point3 inContext = c->PointFrom(p, REF_OBJECT);
        // Exact equality holds because both sides do the same multiplication. The way back needs
        // the inverse transform, which rounds, hence the tolerance there.
        EXPECT_EQ(inContext, p * tm);
        Point3 back = c->PointTo(inContext, REF_OBJECT);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back[j], p[j], 1e-5f) << j;
        const Point3 turned = c->VectorFrom(v, REF_OBJECT);
        // Turning (0, 1, 0) by 0.5 radians gives about (-0.479, 0.878, 0). Had the translation
        // leaked in, x would be about 0.521.
        EXPECT_NEAR(turned.x, -std::sin(0.5f), 1e-6f) << "no translation";
        EXPECT_NEAR(turned.y, std::cos(0.5f), 1e-6f);
        back = c->VectorTo(turned, REF_OBJECT);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back[j], v[j], 1e-6f) << j;
        // The object transform is set by now, so unchanged results show that these two frames
        // ignore it.
        for (RefFrame own : {REF_CAMERA, REF_WORLD}) {
            EXPECT_EQ(c->PointTo(p, own), p);
            EXPECT_EQ(c->VectorFrom(v, own), v);
        }
    }
}

TEST(OstrelSContext, TheTextureCoordinatesAreMapChannelOnes) {
    ScopedContext sc;
    EXPECT_EQ(sc->UVW(1), Point3(0.0f, 0.0f, 0.0f));
    ostrel_testing::SetUVW(*sc, Point3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(sc->UVW(1), Point3(0.25f, 0.5f, 0.75f));
    // The neighbouring channels must stay zero, which fails if UVW ignores its channel argument.
    EXPECT_EQ(sc->UVW(0), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(sc->UVW(2), Point3(0.0f, 0.0f, 0.0f));
}

TEST(IntersectionInfo, AFreshRecordHasNoHitYet) {
    IntersectionInfo info;
    EXPECT_EQ(1e14f, info.dist);
    // 1e14 has no exact float form. Floats of that size lie 8388608 apart, and the nearest one is
    // 100000000376832, so widening to double pins the exact stored value.
    EXPECT_EQ(100000000376832.0, double(info.dist));
    EXPECT_EQ(nullptr, info.next);
    EXPECT_EQ(0u, info.nodeID + info.faceNum + info.mtlID + info.flags + info.backFace);
    for (ULONG w : info.data)
        EXPECT_EQ(0u, w);
    EXPECT_EQ(Point3::Origin, info.P);
    EXPECT_EQ(Point3::Origin, info.N);
    EXPECT_EQ(Point3::Origin, info.bary);
}

TEST(IntersectionList, StartsEmptyAndInitFreesItsHits) {
    IntersectionList list;
    EXPECT_TRUE(list.IsEmpty());
    // The hits are allocated with new and chained by hand. The test never deletes them, because
    // Init has to release the whole chain and not just the head.
    list.head = new IntersectionInfo;
    list.head->next = new IntersectionInfo;
    EXPECT_FALSE(list.IsEmpty());
    list.Init();
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
