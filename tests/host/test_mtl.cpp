// Materials, maps, shade contexts and the texture-coordinate generators.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "host/ioapi.h"
#include "host/testing/mtl.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "host/testing/uvgen.h"

namespace {

// A material with nothing of its own, to see the host's defaults.
typedef TestMtlOf<> PlainMtl;

TEST(Mtl, HeaderDefaults) {
    PlainMtl m;
    TestShadeContext sc;
    EXPECT_EQ(MATERIAL_CLASS_ID, m.SuperClassID());
    EXPECT_TRUE(m.GetSelfIllumColorOn());
    EXPECT_EQ(0.0f, m.GetSelfIllum());
    EXPECT_EQ(Color(0.0f, 0.0f, 0.0f), m.GetSelfIllumColor());
    EXPECT_EQ(1.0f, m.WireSize());
    EXPECT_EQ(-1, m.VPDisplaySubMtl());
    EXPECT_EQ(0.0f, m.EvalDisplacement(sc));
    EXPECT_EQ(FOREVER, m.DisplacementValidity(0));
    EXPECT_FALSE(m.IsOutputConst(sc, 0));
    EXPECT_EQ(0, m.NumSubMtls());
    EXPECT_EQ(nullptr, m.GetSubMtl(0));
    EXPECT_EQ(0, m.GetProperty(0x449d49b2));
    // The base class drops the value: reading the same property back still gives 0.
    m.SetDynamicsProperty(0, 0, DYN_BOUNCE, 0.5f);
    EXPECT_EQ(0.0f, m.GetDynamicsProperty(0, 0, DYN_BOUNCE));
    EXPECT_EQ(&m, m.GetRefTarget());
    TestTexmap map;
    EXPECT_EQ(nullptr, map.GetTheUVGen());
    m.SetActiveTexmap(&map);
    EXPECT_EQ(&map, m.GetActiveTexmap());
}

TEST(MtlBase, SavesAndLoadsItsNameAndGBufferId) {
    PlainMtl m;
    m.SetName("Glass #3");
    m.SetGBufID(7);
    ChunkWriter w;
    // The caller opens the chunk that Save writes into, and the reader must open that same chunk
    // before Load is called.
    w.BeginChunk(0x100);
    ASSERT_EQ(IO_OK, m.Save(&w));
    w.EndChunk();
    PlainMtl loaded;
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    ASSERT_EQ(IO_OK, loaded.Load(&r));
    EXPECT_EQ(TSTR("Glass #3"), loaded.GetName());
    EXPECT_EQ(7u, loaded.GetGBufID());
}

TEST(Texmap, MonoIsTheColoursIntensityUnlessGiven) {
    TestShadeContext sc;
    TestTexmap map(AColor(0.3f, 0.6f, 0.9f, 1.0f));
    // The intensity is the plain mean, (0.3 + 0.6 + 0.9) / 3 = 0.6. A luminance weighting would
    // give about 0.54 and fail here.
    EXPECT_NEAR(0.6f, map.EvalMono(sc), 1e-6f);
    map.SetMono(0.1f);
    EXPECT_EQ(0.1f, map.EvalMono(sc));
}

TEST(ShadeContext, ReflectAndRefractVectors) {
    TestShadeContext sc;
    sc.normal = Point3(0.0f, 0.0f, 1.0f);
    float s = std::sqrt(0.5f);
    // The view comes down at 45 degrees and has unit length, since s * s is 0.5. Reflecting it
    // about the z axis normal flips only z, giving (s, 0, s).
    sc.view = Point3(s, 0.0f, -s);
    Point3 r = sc.ReflectVector();
    EXPECT_NEAR(s, r.x, 1e-6f);
    EXPECT_NEAR(s, r.z, 1e-6f);
    struct Case {
        BOOL backFace;
        float ior;
        float sinT; // x of the refracted direction
    };
    // Snell's law gives the expected sine: on a front face it is divided by the index, on a back
    // face multiplied by it. With s about 0.707, an index of 1.5 gives 0.471 entering, and 1.2
    // gives 0.849 leaving, still below 1 and so still refracted.
    const Case cases[] = {{FALSE, 1.0f, s}, {FALSE, 1.5f, s / 1.5f}, {TRUE, 1.2f, s * 1.2f}};
    for (const Case& c : cases) {
        sc.backFace = c.backFace;
        Point3 t = sc.RefractVector(c.ior);
        EXPECT_NEAR(c.sinT, t.x, 1e-5f) << c.ior;
        // The refracted ray has to continue through the surface, so z stays negative.
        EXPECT_LT(t.z, 0.0f) << c.ior;
        EXPECT_NEAR(1.0f, t.Length(), 1e-5f);
    }
    // Beyond the critical angle the ray is reflected.
    sc.backFace = TRUE;
    // Leaving at index 1.5 would need a sine of 0.707 * 1.5, about 1.06, which no angle has. The
    // result is therefore the reflected vector r computed above.
    Point3 t = sc.RefractVector(1.5f);
    EXPECT_NEAR(r.x, t.x, 1e-6f);
    EXPECT_NEAR(r.z, t.z, 1e-6f);
}

TEST(ShadeContext, EnvironmentLookupPointsTheViewAndPutsItBack) {
    TestShadeContext sc;
    TestTexmap map;
    Point3 seen;
    // Records the view the map is evaluated with. The same map and variable serve the global
    // lookup further down.
    map.colorFn = [&](ShadeContext& c) {
        seen = c.V();
        return AColor(0.5f, 0.5f, 0.5f, 1.0f);
    };
    sc.view = Point3(0.0f, 0.0f, -1.0f);
    AColor c = sc.EvalEnvironMap(&map, Point3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Point3(1.0f, 0.0f, 0.0f), seen);
    // The lookup changes the context's view only while the map is evaluated, so shading code can
    // go on using the context afterwards.
    EXPECT_EQ(Point3(0.0f, 0.0f, -1.0f), sc.V());
    EXPECT_EQ(0.5f, c.r);

    Ray ray{Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f)};
    // Without an environment map the result is black with zero alpha.
    EXPECT_EQ(AColor(0.0f, 0.0f, 0.0f, 0.0f), sc.global.EvalGlobalEnvironMap(sc, ray, FALSE));
    sc.global.envMap = &map;
    sc.global.EvalGlobalEnvironMap(sc, ray, FALSE);
    EXPECT_EQ(Point3(0.0f, 1.0f, 0.0f), seen);
}

TEST(StdUVGen, TilesOffsetsAndRotates) {
    TestShadeContext sc;
    StdUVGen gen;
    struct Case {
        float uScl, vScl, uOffs, angle;
        Point3 uvw;
        Point2 uv;
    };
    const float half = 1.5707963f;
    // Scale and rotation work about the centre 0.5, not the origin. Scaling u by 2 takes 0.75 to
    // (0.75 - 0.5) * 2 + 0.5 = 1.0, and an offset of 0.25 takes 0.5 to 0.75. A quarter turn takes
    // the point (1.0, 0.5), half a unit right of the centre, to (0.5, 1.0), half a unit above it.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, 0.0f, Point3(0.3f, 0.7f, 0.0f), Point2(0.3f, 0.7f)},
        {2.0f, 1.0f, 0.0f, 0.0f, Point3(0.75f, 0.5f, 0.0f), Point2(1.0f, 0.5f)},
        {1.0f, 1.0f, 0.25f, 0.0f, Point3(0.5f, 0.5f, 0.0f), Point2(0.75f, 0.5f)},
        {1.0f, 1.0f, 0.0f, half, Point3(1.0f, 0.5f, 0.0f), Point2(0.5f, 1.0f)},
    };
    for (const Case& c : cases) {
        // One generator serves all the cases, so each case sets all four values and nothing
        // carries over from the case before.
        gen.SetUScl(c.uScl, 0);
        gen.SetVScl(c.vScl, 0);
        gen.SetUOffs(c.uOffs, 0);
        gen.SetAng(c.angle, 0);
        sc.uvw = c.uvw;
        Point2 uv, duv;
        gen.GetUV(sc, uv, duv);
        EXPECT_NEAR(c.uv.x, uv.x, 1e-5f);
        EXPECT_NEAR(c.uv.y, uv.y, 1e-5f);
    }
}

TEST(StdUVGen, SettingsItCannotUseAreRefused) {
    struct Case {
        const char* what;
        std::vector<float> settings; // u offset, v offset, u scale, v scale, angle, channel
    };
    // Each case spoils one thing and keeps the rest valid. 3e9 is a whole number but exceeds the
    // largest 32-bit int, 2147483647. The last case holds five floats, 20 bytes, where six are
    // needed.
    const Case cases[] = {
        {"a scale that is not a number", {0, 0, std::nanf(""), 1, 0, 1}},
        {"an infinite angle", {0, 0, 1, 1, HUGE_VALF, 1}},
        {"a channel that is no whole number", {0, 0, 1, 1, 0, 1.5f}},
        {"a channel no int holds", {0, 0, 1, 1, 0, 3e9f}},
        {"a setting short", {0, 0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        // The outer chunk stands for the generator's owner and is opened by the test; Load itself
        // then meets the settings chunk inside it.
        w.BeginChunk(0x5312);
        w.BeginChunk(0x0100);
        w.Write(c.settings.data(), ULONG(c.settings.size() * sizeof(float)), nullptr);
        w.EndChunk();
        w.EndChunk();
        StdUVGen gen;
        // A scale of 3 differs from every scale in the data, so a partly applied load would show.
        // A refused load has to leave all settings alone, including those that were valid in the
        // chunk.
        gen.SetUScl(3.0f, 0);
        ChunkReader r(w.Bytes().data(), w.Bytes().size());
        ASSERT_EQ(IO_OK, r.OpenChunk());
        EXPECT_EQ(IO_ERROR, gen.Load(&r));
        EXPECT_EQ(3.0f, gen.GetUScl(0));
        EXPECT_EQ(1, gen.GetMapChannel());
    }
}

TEST(StdUVGen, SettingsSurviveSaveAndLoad) {
    StdUVGen gen;
    gen.SetUScl(3.0f, 0);
    gen.SetVOffs(-0.5f, 0);
    gen.SetMapChannel(2);
    gen.SetCoordMapping(UVMAP_SPHERE_ENV);
    gen.SetSlotType(MAPSLOT_ENVIRON);
    ChunkWriter w;
    w.BeginChunk(0x5312);
    ASSERT_EQ(IO_OK, gen.Save(&w));
    w.EndChunk();
    StdUVGen loaded;
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(IO_OK, r.OpenChunk());
    ASSERT_EQ(IO_OK, loaded.Load(&r));
    EXPECT_EQ(3.0f, loaded.GetUScl(0));
    EXPECT_EQ(-0.5f, loaded.GetVOffs(0));
    EXPECT_EQ(2, loaded.GetMapChannel());
    EXPECT_EQ(UVMAP_SPHERE_ENV, loaded.GetCoordMapping());
    EXPECT_EQ(MAPSLOT_ENVIRON, loaded.GetSlotType());
}

TEST(StdUVGen, UsageStartsExplicitAndIsCloned) {
    StdUVGen gen;
    EXPECT_EQ(UVMAP_EXPLICIT, gen.GetCoordMapping());
    EXPECT_EQ(MAPSLOT_TEXTURE, gen.GetSlotType());
    gen.SetCoordMapping(UVMAP_SPHERE_ENV);
    gen.SetSlotType(MAPSLOT_ENVIRON);
    DefaultRemapDir remap;
    auto* copy = static_cast<StdUVGen*>(gen.Clone(remap));
    EXPECT_EQ(UVMAP_SPHERE_ENV, copy->GetCoordMapping());
    EXPECT_EQ(MAPSLOT_ENVIRON, copy->GetSlotType());
    // The clone belongs to the test, which has to release it.
    copy->DeleteMe();
}

TEST(StdUVGen, DataWithoutTheUsageChunkLoadsWithTheUsageItHad) {
    StdUVGen gen;
    gen.SetUScl(2.0f, 0);
    ChunkWriter w;
    // The settings chunk stands at the top level here, so Load is called without opening a chunk
    // first.
    w.BeginChunk(0x0100);
    float v[6] = {0.0f, 0.0f, 4.0f, 1.0f, 0.0f, 1.0f};
    ULONG n;
    w.Write(v, sizeof v, &n);
    w.EndChunk();
    // Set after the data is written, so the only source for this mapping is the generator itself.
    // The scale going from 2 to 4 shows that the chunk was read, while the mapping must survive
    // the load.
    gen.SetCoordMapping(UVMAP_SPHERE_ENV);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(IO_OK, gen.Load(&r));
    EXPECT_EQ(4.0f, gen.GetUScl(0));
    EXPECT_EQ(UVMAP_SPHERE_ENV, gen.GetCoordMapping());
}

TEST(MtlBase, BaseCloneCarriesTheNameAndTheGBufferId) {
    TestTexmap map, copy;
    map.SetName("Clouds");
    map.SetGBufID(7);
    DefaultRemapDir remap;
    // Copies from the first argument into the second, an object that already exists.
    map.BaseClone(&map, &copy, remap);
    EXPECT_EQ(std::string("Clouds"), copy.GetName().data());
    EXPECT_EQ(7u, copy.GetGBufID());
}

} // namespace

namespace {

TEST(MtlBase, TheFullNameIsTheNameWithTheClassName) {
    TestTexmap map;
    EXPECT_STREQ(map.GetFullName(), "TestTexmap") << "an unnamed map";
    map.SetName("Wood");
    EXPECT_STREQ(map.GetFullName(), "Wood (TestTexmap)");
}

} // namespace
