// Lambert, Glow Worm and Ghost shading a sample of the small engine scene (fixtures.h), case by
// case against hand-computed colours, and on a host renderer's context.
#include "fixtures.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
const Color kCs(0.5f, 0.25f, 1.0f);

// Ci = (Cs (Kd diffuse + extra) + Ka ambient ambient_color) Os; the lights give diffuse
// (0.95, 0.79, 0.78), the extra light (0.05, 0.1, 0.15), so diffuse + extra = (1, 0.89, 0.93).
TEST_F(SceneTest, LambertIsDiffuseLightThroughCsPlusAmbient) {
    Use(GetLambertDesc());
    struct Case {
        const char* what;
        float kd, ka;
        Color ambientColor, os;
        Color ci;
    };
    const Case cases[] = {
        {"lit", 1.0f, 1.0f, kBlack, kWhite, Color(0.5f, 0.2225f, 0.93f)},
        {"Kd 0 still shows the extra light", 0.0f, 1.0f, kBlack, kWhite, Color(0.025f, 0.025f, 0.15f)},
        // + 2 (0.1, 0.2, 0.3) (1, 0.5, 0.25) = (0.2, 0.2, 0.15), not through Cs; then times Os
        {"ambient, times Os", 1.0f, 2.0f, Color(1.0f, 0.5f, 0.25f), Color(0.5f, 1.0f, 0.25f),
         Color(0.35f, 0.4225f, 0.27f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(lmb_Kd, 0, c.kd);
        Block()->SetValue(lmb_Ka, 0, c.ka);
        Block()->SetValue(lmb_ambient_color, 0, c.ambientColor);
        mtl.cs = kCs;
        mtl.os = c.os;
        Shaded s = Shade();
        ExpectColor(c.ci, s.Ci, "Ci", 1e-5f);
        ExpectColor(c.os, s.Oi, "Oi");
    }
}

// t = Kd (lights + extra) + Ka ambient ambient_color; glow = (1 - clamp01(1.75 mean(t))) 0.4
// incandescence glow_level; Ci = Cs (t + glow) Os.
TEST_F(SceneTest, GlowWormGlowsWhereTheSurfaceIsDark) {
    Use(GetGlowWormDesc());
    struct Case {
        const char* what;
        float kd, glowLevel;
        Color extra, os;
        Color ci;
    };
    // The half-lit case: t = 0.2 (1, 0.89, 0.93), mean 0.188, lum 0.329, glow 0.2684 incandescence.
    const Color half = Color(0.2f, 0.178f, 0.186f) + 0.2684f * Color(0.878f, 1.0f, 0.69f);
    const Case cases[] = {
        {"lit past 1 / 1.75: no glow", 1.0f, 1.0f, kExtra, kWhite, Color(0.5f, 0.445f, 0.465f)},
        {"no glow, times Os", 1.0f, 1.0f, kExtra, Color(0.5f, 0.5f, 1.0f), Color(0.25f, 0.2225f, 0.465f)},
        {"unlit: 0.4 incandescence glow_level", 0.0f, 2.0f, kBlack, kWhite,
         0.5f * 0.8f * Color(0.878f, 1.0f, 0.69f)},
        {"half lit", 0.2f, 1.0f, kExtra, kWhite, 0.5f * half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block()->SetValue(gw_Kd, 0, c.kd);
        Block()->SetValue(gw_glow_level, 0, c.glowLevel);
        mtl.cs = Color(0.5f, 0.5f, 0.5f);
        mtl.os = c.os;
        mtl.extraLight = c.extra;
        Shaded s = Shade();
        ExpectColor(c.ci, s.Ci, "Ci", 1e-5f);
        ExpectColor(c.os, s.Oi, "Oi");
    }
}

// o: the probed path through the object over fog_range (1 on a miss or past the range, 0 below
// 0.0001); with illum_effect w, c = clamp01(Kd diffuse + extra + Ka ambient ambient_color) =
// (1, 0.89, 0.93) here, the colour takes (1 - w) + w c and the opacity (1 - w) + w min(mean(c), 1).
TEST_F(SceneTest, GhostIsAsOpaqueAsThePathThroughItIsLong) {
    Use(GetGhostDesc());
    struct Case {
        const char* what;
        BOOL backFace;
        float illum, fogRange, kd;
        bool hits;
        float dist;
        Color ci, oi;
    };
    const Case cases[] = {
        {"back face: clear and black", TRUE, 1.0f, 30.0f, 1.0f, true, 15.0f, kBlack, kBlack},
        {"a miss is opaque", FALSE, 0.0f, 30.0f, 1.0f, false, 0.0f, kCs, kWhite},
        {"half the fog range", FALSE, 0.0f, 30.0f, 1.0f, true, 15.0f, kCs * 0.5f, Color(0.5f, 0.5f, 0.5f)},
        {"the whole fog range", FALSE, 0.0f, 30.0f, 1.0f, true, 30.0f, kCs, kWhite},
        {"nearer than 0.0001", FALSE, 0.0f, 30.0f, 1.0f, true, 0.00005f, kBlack, kBlack},
        {"fog range 0 is opaque", FALSE, 0.0f, 0.0f, 1.0f, true, 0.0f, kCs, kWhite},
        {"illum 1 follows the light", FALSE, 1.0f, 30.0f, 1.0f, false, 0.0f,
         Color(0.5f * 0.94f, 0.25f * 0.89f * 0.94f, 0.93f * 0.94f), Color(0.94f, 0.94f, 0.94f)},
        // light (1, 0.945, 0.965), k 0.97, o 0.5
        {"illum 0.5", FALSE, 0.5f, 30.0f, 1.0f, true, 15.0f,
         Color(0.5f * 0.485f, 0.25f * 0.945f * 0.485f, 0.965f * 0.485f), Color(0.485f, 0.485f, 0.485f)},
        {"bright light is clamped", FALSE, 1.0f, 30.0f, 3.0f, false, 0.0f, kCs, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sc->backFace = c.backFace;
        Block()->SetValue(gh_illum_effect, 0, c.illum);
        Block()->SetValue(gh_fog_range, 0, c.fogRange);
        Block()->SetValue(gh_Kd, 0, c.kd);
        probeHits = c.hits;
        probeDist = c.dist;
        mtl.cs = kCs;
        rays.clear();
        Shaded s = Shade();
        ExpectColor(c.ci, s.Ci, "Ci", 1e-5f);
        ExpectColor(c.oi, s.Oi, "Oi", 1e-6f);
        if (!c.backFace) {
            ASSERT_EQ(Traced(OSTREL_RAY_PROBE), 1);
            EXPECT_EQ(rays[0].origin, Point3(0.0f, 0.0f, 0.0f));
            EXPECT_EQ(rays[0].dir, kView) << "along the view";
            EXPECT_EQ(rays[0].minDist, 0.0f);
            EXPECT_EQ(rays[0].maxDist, c.fogRange);
        }
    }
}

// Kd (I.N), within [0, 1]: a surface facing the shadow ray (I.N < 0) would otherwise let through
// more than the light. With I running from the shadowed point towards the light, as the engine's
// contexts give it, every front face meets I.N <= 0: Ghost casts no shadow.
TEST_F(SceneTest, GhostsShadowOpacityStaysWithinZeroAndOne) {
    Use(GetGhostDesc());
    sc->mode = SCMODE_SHADOW;
    struct Case {
        const char* what;
        Point3 I;
        float kd;
        float oi;
    };
    const Case cases[] = {
        {"facing the ray", kView, 1.0f, 0.0f},
        {"from behind", -kView, 1.0f, 0.8f},
        {"from behind, Kd 2", -kView, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), c.I);
        Block()->SetValue(gh_Kd, 0, c.kd);
        Shaded s = Shade();
        ExpectColor(Color(c.oi, c.oi, c.oi), s.Oi, "Oi", 1e-6f);
        ExpectColor(kBlack, s.Ci, "Ci");
    }
    EXPECT_EQ(Traced(OSTREL_RAY_PROBE), 0) << "a shadow query probes nothing";
}

// The host's renderers give each light weight 1: diffuse = 0.8 (1, 0.8, 0.6) + 0.6 (0.5, 0.5, 1)
// = (1.1, 0.94, 1.08), + extra (1.15, 1.04, 1.23).
TEST_F(SceneTest, HostContextsShadeToo) {
    TestShadeContext host;
    host.view = kView;
    host.ambientLight = kAmbient;
    host.AddLight(key.get());
    host.AddLight(fill.get());
    mtl.cs = kCs;
    struct Case {
        ClassDesc2* desc;
        Color ci, oi;
    };
    const Case cases[] = {
        {GetLambertDesc(), Color(0.575f, 0.26f, 1.23f), kWhite},
        {GetGlowWormDesc(), Color(0.575f, 0.26f, 1.23f), kWhite},
        // illum 1: clamp01 (1, 1, 1), k 1; the probe misses
        {GetGhostDesc(), kCs, kWhite},
    };
    probeHits = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc->ClassName());
        Use(c.desc);
        Shaded s = ShadeOn(host);
        ExpectColor(c.ci, s.Ci, "Ci", 1e-5f);
        ExpectColor(c.oi, s.Oi, "Oi");
        ExpectColor(c.ci, host.out.c, "the context's output");
    }
}

} // namespace
