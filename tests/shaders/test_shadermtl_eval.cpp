// The material-side evaluations behind IOShaderBaseMtl: a colour with its map blended in, the
// opacity read as transparency, glossiness with a map, and the environment along the view.
#include <gtest/gtest.h>

#include "expect_color.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "support/shadermtl_eval.h"

namespace {

TEST(MapBlend, TheMapIsLaidOverTheColourAndMixedInByTheAmount) {
    const Color K(0.6f, 0.4f, 0.2f);
    struct Case {
        const char* what;
        bool hasMap;
        int on;
        float amount;
        AColor map;
        Color want;
        // 0 where the switch, the amount or a missing map makes the map irrelevant: it must not
        // even be evaluated then. Otherwise it is evaluated once.
        int evals; // evaluations of the map
    };
    // Map colours are premultiplied, so the map laid over K is L = map + (1 - alpha) K and the
    // result is K + (L - K) x amount. Half of the opaque map (0, 1, 0.2) gives (0.3, 0.7, 0.2). A
    // clear black map makes L equal K, so no amount changes anything. Results are not clamped, as
    // 1.05 and -0.05 show.
    const Case cases[] = {
        {"no map", false, 1, 1.0f, {}, K, 0},
        {"switch off", true, 0, 1.0f, AColor(1.0f, 1.0f, 1.0f, 1.0f), K, 0},
        {"amount 0", true, 1, 0.0f, AColor(1.0f, 1.0f, 1.0f, 1.0f), K, 0},
        {"opaque map, full amount", true, 1, 1.0f, AColor(0.1f, 0.9f, 0.5f, 1.0f), Color(0.1f, 0.9f, 0.5f),
         1},
        {"opaque map, half amount", true, 1, 0.5f, AColor(0.0f, 1.0f, 0.2f, 1.0f), Color(0.3f, 0.7f, 0.2f),
         1},
        {"clear black map", true, 1, 0.7f, AColor(0.0f, 0.0f, 0.0f, 0.0f), K, 1},
        {"clear black map past 100 %", true, 1, 1.5f, AColor(0.0f, 0.0f, 0.0f, 0.0f), K, 1},
        // L = (0.2, 0.2, 0.2) + 0.5 K = (0.5, 0.4, 0.3)
        {"premultiplied half alpha", true, 1, 1.0f, AColor(0.2f, 0.2f, 0.2f, 0.5f), Color(0.5f, 0.4f, 0.3f),
         1},
        // K + (L - K) 1.5 with L = (0.9, 0.1, 0.2)
        {"150 % carries on past the map", true, 1, 1.5f, AColor(0.9f, 0.1f, 0.2f, 1.0f),
         Color(1.05f, -0.05f, 0.2f), 1},
        {"negative amount moves away", true, 1, -1.0f, AColor(0.9f, 0.1f, 0.2f, 1.0f),
         Color(0.3f, 0.7f, 0.2f), 1},
    };
    for (const Case& c : cases) {
        TestShadeContext sc;
        TestTexmap map(c.map);
        ExpectColor(c.want, BlendColorMap(K, c.hasMap ? &map : nullptr, c.on, c.amount, sc), c.what);
        EXPECT_EQ(c.evals, map.colorEvals) << c.what;
    }
}

TEST(MapBlend, TheMapIsEvaluatedAtTheShadingPoint) {
    TestShadeContext sc;
    sc.point = Point3(0.25f, 0.0f, 0.0f);
    TestTexmap map;
    // Returns the x of the point it is given, so 0.25 comes out if the caller's own context
    // reaches the map.
    map.colorFn = [](ShadeContext& s) { return AColor(s.P().x, 0.0f, 0.0f, 1.0f); };
    ExpectColor(Color(0.25f, 0.0f, 0.0f), BlendColorMap(Color(1.0f, 1.0f, 1.0f), &map, 1, 1.0f, sc), "at P");
}

TEST(OpacityBlend, OsReadAsTransparencyGivesWhiteMinusTheBlend) {
    struct Case {
        const char* what;
        Color os;
        bool hasMap;
        float amount;
        int useOsAsTx;
        Color want;
    };
    // The map is blended into the opacity first and the result is inverted afterwards. In green,
    // 0.25 + (1 - 0.25) x 0.5 = 0.625, then 1 - 0.625 = 0.375. Inverting before the blend would
    // give 0.875.
    const Case cases[] = {
        {"opacity as it is", Color(0.25f, 0.25f, 0.25f), false, 1.0f, 0, Color(0.25f, 0.25f, 0.25f)},
        {"transparency without a map", Color(0.25f, 0.25f, 0.25f), false, 1.0f, 1,
         Color(0.75f, 0.75f, 0.75f)},
        // blend = (0.25, 0.25, 0.25) + ((0.5, 1, 0) - (0.25, 0.25, 0.25)) 0.5
        {"transparency with a map", Color(0.25f, 0.25f, 0.25f), true, 0.5f, 1, Color(0.625f, 0.375f, 0.875f)},
        {"opacity with a map", Color(0.25f, 0.25f, 0.25f), true, 0.5f, 0, Color(0.375f, 0.625f, 0.125f)},
    };
    for (const Case& c : cases) {
        TestShadeContext sc;
        TestTexmap map(AColor(0.5f, 1.0f, 0.0f, 1.0f));
        ExpectColor(c.want, BlendOpacityMap(c.os, c.hasMap ? &map : nullptr, 1, c.amount, c.useOsAsTx, sc),
                    c.what);
    }
}

TEST(Glossiness, AMapScalesTheGlossinessByItsAmount) {
    struct Case {
        float g;
        int percent;     // the generator's map amount
        float v;         // the map's mono value
        float withMap;   // the material's evaluation: v g m + (1 - m) g below 100 %, v g m from there
        float generator; // the refraction generator's own: g + (v g - g) m
    };
    // The two formulas agree up to 100 % and part above it. For 0.8, 150 %, 0.5 the material gives
    // 0.5 x 0.8 x 1.5 = 0.6, while the generator gives 0.8 + (0.4 - 0.8) x 1.5 = 0.2. With a map
    // value of 0 the generator goes below zero, to -0.4.
    const Case cases[] = {
        {0.8f, 0, 0.5f, 0.8f, 0.8f},   {0.8f, 50, 0.5f, 0.6f, 0.6f},  {0.8f, 100, 0.5f, 0.4f, 0.4f},
        {0.8f, 150, 0.5f, 0.6f, 0.2f}, {0.8f, 200, 1.0f, 1.6f, 0.8f}, {0.8f, 150, 0.0f, 0.0f, -0.4f},
        {0.8f, 25, 1.0f, 0.8f, 0.8f},  {0.0f, 150, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float m = GlossMapAmount(c.percent);
        // The unmapped share (1 - m) g, held at zero from 100 % on. At 150 % it would otherwise be
        // -0.4 and pull the material's result down.
        float remainder = GlossRemainder(c.g, m);
        EXPECT_NEAR(c.withMap, GlossWithMap(c.v, c.g, m, remainder), 1e-6f) << c.percent << "% v " << c.v;
        // The form without a remainder must agree with the one that is handed a precomputed
        // remainder.
        EXPECT_NEAR(c.withMap, GlossWithMap(c.v, c.g, m), 1e-6f) << c.percent << "% v " << c.v;
        EXPECT_NEAR(c.generator, GeneratorGloss(c.g, m, c.v), 1e-6f) << c.percent << "% v " << c.v;
        EXPECT_GE(remainder, 0.0f) << c.percent;
    }
}

TEST(Environment, TheMapAlongTheViewWhileItIsOnElseTheAutomaticCube) {
    const Color cube(0.1f, 0.2f, 0.3f);
    struct Case {
        const char* what;
        bool hasMap;
        int on;
        bool fromMap;
    };
    const Case cases[] = {
        {"map on", true, 1, true},
        {"map off", true, 0, false},
        {"switch on without a map", false, 1, false},
    };
    for (const Case& c : cases) {
        TestShadeContext sc;
        // A slanted view, so that a lookup along some fixed axis would not match the direction
        // recorded by the map.
        sc.view = Normalize(Point3(0.0f, 1.0f, -1.0f));
        TestTexmap map;
        Point3 seen(0.0f, 0.0f, 0.0f);
        // Records the direction in force while the map is evaluated. The alpha of 0.5 must have no
        // effect: the expected colour is the map's plain (0.9, 0.8, 0.7).
        map.colorFn = [&](ShadeContext& s) {
            seen = s.V();
            return AColor(0.9f, 0.8f, 0.7f, 0.5f);
        };
        int cubeCalls = 0;
        // The cube is passed as a function and not as a colour, so that its cost arises just when
        // the map is off or missing; the counter checks this.
        Color got = EvalEnvironmentAlongView(sc, c.hasMap ? &map : nullptr, c.on, [&](ShadeContext&) {
            ++cubeCalls;
            return cube;
        });
        ExpectColor(c.fromMap ? Color(0.9f, 0.8f, 0.7f) : cube, got, c.what);
        EXPECT_EQ(c.fromMap ? 0 : 1, cubeCalls) << c.what;
        // Without a map evaluation, seen still holds its starting zero vector and there is nothing
        // to compare.
        if (c.fromMap) {
            EXPECT_EQ(sc.view, seen) << c.what;
        }
        // The caller goes on shading with this context, so its view direction must be the same
        // after the lookup as before.
        EXPECT_EQ(Normalize(Point3(0.0f, 1.0f, -1.0f)), sc.V()) << c.what;
    }
}

} // namespace
