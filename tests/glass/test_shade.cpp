// The renderer path of the glass material as the engine sees it: what each setting traces with
// which arguments, how the result is composed, what the sample leaves on the context; the shadow
// rays with their absorption; and the photon path with the shading entry's photon branch.
#include <cmath>
#include <cstdio>
#include "fixtures.h"
#include "host/curvectl.h"
#include "host/testing/notify.h"
#include "materials/special/glass/shared/surface.h"
#include "support/ocurvectl.h"

// got within eps of want in every channel (component).
#define EXPECT_COLOR_NEAR(got, want, eps) EXPECT_TRUE(Near(want, got, eps))
// Repacks both points as colours so that one Near does the comparing. Both arguments are expanded
// three times, so pass a name or a call without side effects; a bare sum would need parentheses,
// because .x binds to its last term.
#define EXPECT_POINT_NEAR(got, want, eps)                                                                    \
    EXPECT_TRUE(Near(Color(want.x, want.y, want.z), Color(got.x, got.y, got.z), eps))

namespace {

using namespace ostrel_testing;
typedef std::vector<std::string> Lines;

// kT and kL differ in all three channels, so a composed colour tells how much of the refraction
// and how much of the reflection went into it, channel by channel.
const Color kT(0.5f, 0.4f, 0.3f); // what refraction rays see
const Color kL(0.2f, 0.3f, 0.6f); // what reflection rays see
const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);

std::string G(float f) {
    char text[32];
    snprintf(text, sizeof text, "%g", double(f));
    return text;
}

// The calls of a log without their pointer arguments: "TraceRefraction(1.56, 1, <A>, 1e+30)"
// becomes "TraceRefraction(1.56, 1, A, 1e+30)".
std::vector<std::string> WithoutPointers(const Lines& lines) {
    std::vector<std::string> out;
    for (std::string s : lines) {
        // Each replacement removes one "0x", so searching again from the start of the string ends
        // once the last pointer is gone. The pointer is taken to run up to the next comma or
        // closing bracket, which stays in place.
        for (size_t at = s.find("0x"); at != std::string::npos; at = s.find("0x")) {
            size_t end = s.find_first_of(",)", at);
            s.replace(at, end - at, "A");
        }
        out.push_back(s);
    }
    return out;
}

// Traced rays answer with a constant colour per ray kind, so a test can work out the composed
// result by hand and read the arguments of the trace calls from the clients' logs.
class GlassShade : public GlassFixture {
protected:
    void SetUp() override {
        GlassFixture::SetUp();
        SetTraceFunction([](const TestRay& ray, TestHit& hit) {
            hit.color = ray.kind == OSTREL_RAY_REFRACTION ? kT : kL;
            return ray.kind == OSTREL_RAY_REFRACTION || ray.kind == OSTREL_RAY_REFLECTION;
        });
    }
    // Updates the cache and shades one sample on the engine's path.
    void Shade() {
        // Update comes first so that parameters a test has just changed reach the cache. The logs
        // are cleared after it and before the evaluation, so Refracted and Reflected show the
        // calls of this one sample; without that, the looping tests would see the rows before as
        // well.
        Update();
        for (OstrelRayClient* c : {mtl->refractClient, mtl->reflectClient})
            if (c) ClearCallLog(c);
        mtl->OsEvalBRDF(*sc);
    }
    Lines Refracted() { return WithoutPointers(CallLog(mtl->refractClient)); }
    Lines Reflected() { return WithoutPointers(CallLog(mtl->reflectClient)); }
    IParamBlock2* Refr() { return Block(refraction_params); }
    IParamBlock2* Refl() { return Block(reflection_params); }
    // A map of the given mono value on map parameter id of block pb (its switch follows).
    GlassTestMap* Map(IParamBlock2* pb, ParamID id, float mono) {
        auto* m = new GlassTestMap(AColor(mono, mono, mono, 1.0f));
        // Colour and mono value are the same number, so a test gets the same result whether the
        // material reads the map as a colour or as a single value.
        m->SetMono(mono);
        pb->SetValue(id, 0, static_cast<ReferenceTarget*>(m));
        return m;
    }
    // No Fresnel, no highlight, no opaque alpha: the composition shows plainly.
    void Plain() {
        // With Fresnel off the reflection weight comes from the filter alone, which is 1 for the
        // white default. With opaque alpha off, out.t shows the refraction filter instead of
        // black.
        Refl()->SetValue(refl_fresnel_on, 0, 0);
        Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightNone));
        Block(os_shader_base_params)->SetValue(opaque_alpha, 0, 0);
    }
    ScopedContext sc;
};

// The engine's photon and GI rays meet opaque black unless both the engine's caustics and the
// material's are on; the flag is set before each frame.
TEST_F(GlassShade, PhotonRayClassesSeeOpaqueBlackWithoutCaustics) {
    // Classes 5 and 6 turn black as soon as one of the two caustics switches is off, while class 4
    // is shaded normally with the engine's caustics off or on.
    struct Case {
        int rayClass, engineCaustics, genCaustics;
        bool black;
    } const cases[] = {
        {4, 0, 1, false}, {5, 0, 1, true},  {6, 0, 1, true},  {5, 1, 0, true},
        {6, 1, 0, true},  {5, 1, 1, false}, {6, 1, 1, false}, {4, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ray class " << c.rayClass << ", caustics " << c.engineCaustics << c.genCaustics);
        Settings().caustics = c.engineCaustics;
        Block(os_shader_base_params)->SetValue(gen_caustics, 0, c.genCaustics);
        // The switches must be set before this sequence, because the frame notification is where
        // the material picks them up. Shading comes after RenderEnd, so the result must survive
        // the end of the frame.
        Update();
        mtl->RenderBegin(0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        mtl->RenderEnd(0);
        sc->rayClass = c.rayClass;
        // Starting from grey proves that black was written by the call and not left over from the
        // row before.
        sc->out.c = sc->out.t = Color(0.7f, 0.7f, 0.7f);
        Shade();
        EXPECT_EQ(sc->out.c == kBlack && sc->out.t == kBlack, c.black);
        EXPECT_EQ(Refracted().empty(), c.black);
    }
}

TEST(GlassIOR, MapRuleMovesTheIndexTowardsOneOrItsMirror) {
    // A map value of 0 gives index 1 and a value of 1 gives the index itself. For 2.0 with m = 0.5
    // the mapped index is 1 + (2 - 1) x 0.5 = 1.5, and an amount of 0.5 mixes it with 2.0 to 1.75.
    struct Case {
        float ior, m, amount, expected;
    } const cases[] = {
        {1.56f, 0.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 1.0f, 0.5f},  {0.5f, 0.0f, 1.0f, 1.0f},
        {1.56f, 1.0f, 1.0f, 1.56f}, {2.0f, 0.5f, 0.5f, 1.75f}, {1.56f, 0.0f, 0.0f, 1.56f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BlendIOR(c.ior, c.m, c.amount), c.expected) << c.ior << " " << c.m << " " << c.amount;
}

TEST_F(GlassShade, ReflectionIORMapGivesTheFresnelIndex) {
    // 1.56 under a map of 0 is 1: nothing is reflected at normal incidence.
    Map(Refl(), refl_ior_map, 0.0f);
    // The log still holds a call with weight 0: a vanishing Fresnel weight does not skip the
    // reflection ray.
    Shade();
    EXPECT_EQ(Reflected(), Lines{"TraceReflection(0, 1)"});
    // 0.5 under a map of 1 stays 0.5.
    Refl()->SetValue(reflect_ior, 0, 0.5f);
    Map(Refl(), refl_ior_map, 1.0f);
    Shade();
    // The expected weight is computed from the same context after shading, which works because the
    // sample leaves normal and index as they were. It is capped at 1 like the weight in the trace
    // call.
    EXPECT_EQ(Reflected(), Lines{"TraceReflection(" + G(std::min(fresnel(*sc, 0.5f), 1.0f)) + ", 1)"});
}

TEST_F(GlassShade, RefractionIORMapSeesTheUnmappedIndexAndTheTraceTheMappedOne) {
    auto* m = new GlassTestMap;
    Refr()->SetValue(refr_ior_map, 0, static_cast<ReferenceTarget*>(m));
    m->colorFn = [](ShadeContext& s) {
        // The map reads the material's own index on the context while it is evaluated.
        float v = s.GetIOR() == 1.56f ? 0.0f : 1.0f;
        return AColor(v, v, v, 1.0f);
    };
    // 1.25 tells the two possible sources apart. A map that sees the material's 1.56 returns 0 and
    // the trace gets index 1; if it saw the context's 1.25 it would return 1 and the trace would
    // get 1.56.
    sc->SetIOR(1.25f);
    Shade();
    Lines log = Refracted();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "TraceRefraction(1, 1, A, 1e+30)");
    EXPECT_FLOAT_EQ(sc->GetIOR(), 1.25f) << "the context's index comes back";
}

TEST_F(GlassShade, BackFaceRefractsOnly) {
    Plain();
    Refr()->SetValue(refr_filter_color, 0, Color(0.5f, 1.0f, 1.0f));
    sc->backFace = TRUE;
    Shade();
    EXPECT_TRUE(Reflected().empty());
    EXPECT_EQ(Refracted(), Lines{"TraceRefraction(1.56, 1, A, 1e+30)"});
    // kT x filter is (0.25, 0.4, 0.3). Nothing is taken off for a reflection, although Plain gives
    // the reflection full weight on a front face.
    EXPECT_COLOR_NEAR(sc->out.c, kT * Color(0.5f, 1.0f, 1.0f), 1e-6f);
}

TEST_F(GlassShade, CompositorsWithAWhiteReflectionFilter) {
    // Compositor 0 mixes by the filter, so a white one leaves kT x 0 + kL x 1 = kL. Compositors 1
    // and 2 add the reflection to the undiminished refraction, giving (0.7, 0.7, 0.9); a white
    // filter cannot tell these two apart.
    struct Case {
        int compositor;
        Color Q;
    } const cases[] = {{0, kL}, {1, kT + kL}, {2, kT + kL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compositor);
        Plain();
        Refl()->SetValue(reflection_compositor, 0, c.compositor);
        Shade();
        EXPECT_COLOR_NEAR(sc->out.c, c.Q, 1e-6f);
        EXPECT_EQ(Reflected(), Lines{"TraceReflection(1, 1)"});
    }
}

TEST_F(GlassShade, WithoutFresnelTheWeightIsTheFilterMean) {
    Plain();
    // The trace call takes a single weight, the mean (0.3 + 0.6 + 0.9) / 3 = 0.6, but the
    // composition uses the filter per channel: red is 0.5 x 0.7 + 0.2 x 0.3 = 0.41 and blue 0.3 x
    // 0.1 + 0.6 x 0.9 = 0.57.
    const Color R(0.3f, 0.6f, 0.9f);
    Refl()->SetValue(refl_filter_color, 0, R);
    Shade();
    EXPECT_EQ(Reflected(), Lines{"TraceReflection(" + G(0.6f) + ", 1)"});
    EXPECT_COLOR_NEAR(sc->out.c, kT * (kWhite - R) + kL * R, 1e-6f);
}

TEST_F(GlassShade, FresnelWeightsTheReflection) {
    Refl()->SetValue(refl_fresnel_on, 0, 1);
    Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightNone));
    Shade();
    const float f = fresnel(*sc, 1.56f);
    // At f = 0 the composition below would be plain kT and prove nothing about the reflection's
    // share.
    ASSERT_GT(f, 0.0f);
    EXPECT_EQ(Reflected(), Lines{"TraceReflection(" + G(f) + ", 1)"});
    EXPECT_COLOR_NEAR(sc->out.c, kT * (1.0f - f) + kL * f, 1e-5f);
}

TEST_F(GlassShade, EachRefractionVariantWithItsArguments) {
    // A gloss map of 0.5 at full amount on an angular 80: g = 0.5 x 0.8 x 1.
    struct Case {
        // The third row shows that a gloss map has no effect while gloss is off. The far distance
        // 1e+30 is passed by the plain refraction call alone.
        int glossOn, glossMap, disperse;
        const char* call;
    } const cases[] = {
        {0, 0, 0, "TraceRefraction(1.56, 1, A, 1e+30)"},
        {0, 0, 1, "TraceDispersedRefraction(1.56, 1, A)"},
        {0, 1, 0, "TraceRefraction(1.56, 1, A, 1e+30)"},
        {1, 0, 0, "TraceGlossyRefraction(1.56, 1, A)"},
        {1, 0, 1, "TraceDispersedGlossyRefraction(1.56, 1, A)"},
        {1, 1, 0, "TraceGlossyRefractionMap(1.56, 1, 0.4, A)"},
        {1, 1, 1, "TraceDispersedGlossyRefractionMap(1.56, 1, 0.4, A)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The rows share one material, so each row sets both switches and the map slot, down to an
        // explicit null that takes out the map of an earlier row.
        Refr()->SetValue(refr_gloss_on, 0, c.glossOn);
        Refr()->SetValue(refr_disperse_on, 0, c.disperse);
        if (c.glossMap)
            Map(Refr(), refr_focus_map, 0.5f);
        else
            Refr()->SetValue(refr_focus_map, 0, static_cast<ReferenceTarget*>(nullptr));
        Shade();
        EXPECT_EQ(Refracted(), Lines{c.call});
    }
}

TEST_F(GlassShade, EachReflectionVariantWithItsArguments) {
    struct Case {
        int glossOn, glossMap;
        float amount;
        const char* call;
    } const cases[] = {
        {0, 0, 1.0f, "TraceReflection(1, 1)"},
        {0, 1, 1.0f, "TraceReflection(1, 1)"},
        {1, 0, 1.0f, "TraceGlossyReflection(1)"},
        // 0.5 x 0.8 x 1, and at half amount 0.5 x 0.8 x 0.5 + (1 - 0.5) x 0.8.
        {1, 1, 1.0f, "TraceGlossyReflectionMap(1, 0.4)"},
        {1, 1, 0.5f, "TraceGlossyReflectionMap(1, 0.6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Plain();
        Refl()->SetValue(refl_gloss_on, 0, c.glossOn);
        if (c.glossMap)
            Map(Refl(), refl_focus_map, 0.5f);
        else
            Refl()->SetValue(refl_focus_map, 0, static_cast<ReferenceTarget*>(nullptr));
        // The amount parameter is a whole percentage: 0.5 is stored as 50. At that amount the
        // unmapped 0.8 keeps half its share, so the gloss is 0.2 + 0.4 = 0.6.
        Refl()->SetValue(refl_focus_map_amt, 0, int(c.amount * 100.0f));
        Shade();
        EXPECT_EQ(Reflected(), Lines{c.call});
    }
}

TEST_F(GlassShade, ReflectionOffComposesTheRefractionAlone) {
    Plain();
    // Plain leaves the reflection at full weight, which would blot out the refraction under
    // compositor 0. Switched off, it must take nothing away either, so kT comes through whole.
    Refl()->SetValue(refl_on, 0, 0);
    Shade();
    EXPECT_TRUE(Reflected().empty());
    EXPECT_COLOR_NEAR(sc->out.c, kT, 1e-6f);
}

TEST_F(GlassShade, FilterMapsFollowTheMapRule) {
    Plain();
    // Without a reflection, out.c is the refraction times the filter, so the same mapped filter of
    // 0.4 can be checked in both outputs.
    Refl()->SetValue(refl_on, 0, 0);
    Refr()->SetValue(refr_filter_color, 0, Color(0.2f, 0.2f, 0.2f));
    Map(Refr(), refr_filter_map, 1.0f);
    Refr()->SetValue(refr_filter_map_amt, 0, 25);
    Shade();
    // F = 1 x 0.25 + 0.2 x 0.75.
    EXPECT_COLOR_NEAR(sc->out.t, Color(0.4f, 0.4f, 0.4f), 1e-6f);
    EXPECT_COLOR_NEAR(sc->out.c, kT * 0.4f, 1e-6f);
}

TEST_F(GlassShade, OpaqueAlphaHidesTheFilterFromTheTransparency) {
    Refr()->SetValue(refr_filter_color, 0, Color(0.5f, 0.6f, 0.7f));
    // The first pass relies on opaque alpha being on by default; the second switches it off on the
    // same sample.
    Shade();
    EXPECT_EQ(sc->out.t, kBlack);
    EXPECT_NE(sc->out.c, kBlack) << "the colour still shows the refraction";
    Block(os_shader_base_params)->SetValue(opaque_alpha, 0, 0);
    Shade();
    // The transparency is the filter itself, even with the reflection on. Shadow rays differ:
    // there the reflection is taken off the filter.
    EXPECT_COLOR_NEAR(sc->out.t, Color(0.5f, 0.6f, 0.7f), 1e-6f);
}

TEST_F(GlassShade, IndexAndNormalComeBack) {
    Block(os_shader_base_params)->SetValue(faceted, 0, 1);
    auto* bump = Map(Block(miscellaneous_params), bump_map, 0.0f);
    bump->perturb = Point3(1.0f, 0.0f, 0.0f);
    // The shading normal is tilted away from the geometric one, so the source of the bump shows:
    // bending the faceted normal (0, 0, 1) would lose the y component that the expected vector
    // keeps.
    const Point3 N = Normalize(Point3(0.0f, 0.3f, 1.0f));
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), N, Point3(0.0f, 0.0f, -1.0f));
    SetGeometricNormal(*sc, Point3(0.0f, 0.0f, 1.0f));
    sc->SetIOR(1.33f);
    Point3 seen;
    // The bent normal has to be caught while the refraction ray is traced, because the context has
    // its own normal back by the time Shade returns.
    SetTraceFunction([&](const TestRay& ray, TestHit& hit) {
        if (ray.kind == OSTREL_RAY_REFRACTION) seen = ray.sc->Normal();
        hit.color = kT;
        return true;
    });
    Shade();
    // The bump bends the normal from before the faceted step: normalize(N + 0.3 x (1, 0, 0)).
    EXPECT_POINT_NEAR(seen, Normalize(N + Point3(0.3f, 0.0f, 0.0f)), 1e-5f);
    EXPECT_POINT_NEAR(sc->Normal(), N, 1e-6f);
    EXPECT_FLOAT_EQ(sc->GetIOR(), 1.33f);
}

TEST_F(GlassShade, AMissingRayClientTracesBlack) {
    Plain();
    Refl()->SetValue(refl_filter_color, 0, Color(0.5f, 0.5f, 0.5f));
    // This first Update makes the client that is then released. The member must be nulled as well,
    // since Shade would otherwise clear the log of a released client, and the engine's supply is
    // cut off before Shade updates again.
    Update();
    mtl->hook->GetManagement()->GetRayServer()->ReleaseRayClient(mtl->reflectClient);
    mtl->reflectClient = nullptr;
    Settings().rayClientsLeft = 0; // Update asks again and gets none
    Shade();
    ASSERT_EQ(mtl->reflectClient, nullptr);
    // The filter still takes its half from the refraction, giving (0.25, 0.2, 0.15), while the
    // reflection adds black in place of kL x 0.5.
    EXPECT_COLOR_NEAR(sc->out.c, kT * 0.5f, 1e-6f);
}

// Shadow rays.

class GlassShadow : public GlassShade {
protected:
    // Sets up a shadow ray for which absorption applies once it is switched on: back face, a
    // current hit and a start distance of 0. With the reflection off, the transmission without
    // absorption is the filter, 0.5.
    void SetUp() override {
        GlassShade::SetUp();
        sc->mode = SCMODE_SHADOW;
        Refl()->SetValue(refl_on, 0, 0);
        Refr()->SetValue(refr_filter_color, 0, Color(0.5f, 0.5f, 0.5f));
        sc->isect = &hit;
        sc->backFace = TRUE;
        sc->rayStartDist = 0.0f;
    }
    // Absorption on with the type, start, end and absorptivity; the ray leaves the glass after
    // distance d.
    void Absorb(int type, float start, float end, float k, float d, Color A = Color(0.0f, 0.0f, 0.0f)) {
        Refr()->SetValue(refr_absorption_on, 0, 1);
        Refr()->SetValue(refr_absorptivity_lock, 0, 0);
        Refr()->SetValue(refr_absorption_type, 0, type);
        Refr()->SetValue(refr_absorption_end, 0, end);
        Refr()->SetValue(refr_absorption_start, 0, start);
        for (ParamID id : {refr_absorptivity_red, refr_absorptivity_green, refr_absorptivity_blue})
            Refr()->SetValue(id, 0, k);
        Refr()->SetValue(refr_absorption_color, 0, A);
        // The distance travelled is hit.dist less the context's rayStartDist; SetUp leaves the
        // latter at 0, so the ray covers exactly d.
        hit.dist = d;
    }
    IntersectionInfo hit;
};

TEST_F(GlassShadow, TransmissionIsTheFilterLessTheReflection) {
    sc->out.c = Color(0.9f, 0.9f, 0.9f);
    Shade();
    EXPECT_COLOR_NEAR(sc->out.t, Color(0.5f, 0.5f, 0.5f), 1e-6f);
    EXPECT_COLOR_NEAR(sc->out.c, Color(0.9f, 0.9f, 0.9f), 0.0f) << "the colour is not written";
    EXPECT_TRUE(Refracted().empty());

    Refl()->SetValue(refl_on, 0, 1);
    Refl()->SetValue(refl_fresnel_on, 0, 0);
    Refl()->SetValue(refl_filter_color, 0, Color(0.2f, 0.4f, 2.0f));
    // The reflection is tested on the front face. Without the clamp, the blue filter of 2 would
    // give a transmission of 0.5 x (1 - 2) = -0.5.
    sc->backFace = FALSE;
    Shade();
    // R clamped to [0, 1]: (0.5 x 0.8, 0.5 x 0.6, 0).
    EXPECT_COLOR_NEAR(sc->out.t, Color(0.4f, 0.3f, 0.0f), 1e-6f);
}

TEST_F(GlassShadow, AbsorptionByTypeAndDistance) {
    const float e1 = std::exp(-1.0f);
    // Expected values include the filter of 0.5. Linear at 50 of 100 absorbs half: 0.5 x 0.5 =
    // 0.25. Past the end the light becomes the absorption colour: 0.5 x 0.2 = 0.1. With end equal
    // to start there is no range to divide by, and a ray beyond it is absorbed fully. Both
    // exponential rows have exponent 0.1 x 10 = 1, as distance counts from the start. A missing
    // curve or an unknown type absorbs nothing.
    struct Case {
        const char* name;
        int type;
        float start, end, k, d;
        Color A;
        float expected; // each channel
    } const cases[] = {
        {"linear, halfway", kAbsorbLinear, 0.0f, 100.0f, 1.0f, 50.0f, kBlack, 0.25f},
        {"linear, beyond the end", kAbsorbLinear, 10.0f, 20.0f, 1.0f, 25.0f, Color(0.2f, 0.2f, 0.2f), 0.1f},
        {"linear, before the start", kAbsorbLinear, 10.0f, 20.0f, 1.0f, 8.0f, kBlack, 0.5f},
        {"linear, end at the start", kAbsorbLinear, 10.0f, 10.0f, 1.0f, 15.0f, kBlack, 0.0f},
        {"exponential", kAbsorbExponential, 0.0f, 100.0f, 0.1f, 10.0f, kBlack, 0.5f * e1},
        {"exponential past a start", kAbsorbExponential, 5.0f, 100.0f, 0.1f, 15.0f, kBlack, 0.5f * e1},
        {"curve without a curve", kAbsorbCurve, 0.0f, 100.0f, 1.0f, 50.0f, kBlack, 0.5f},
        {"type 3", 3, 0.0f, 100.0f, 1.0f, 50.0f, kBlack, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Absorb(c.type, c.start, c.end, c.k, c.d, c.A);
        Shade();
        EXPECT_COLOR_NEAR(sc->out.t, Color(c.expected, c.expected, c.expected), 1e-6f);
    }
}

TEST_F(GlassShadow, CurveAbsorptionReadsEachChannelAtTheDistanceLeft) {
    // 25 of 100 units travelled leave 0.75 of the range, and that is where the curves are read.
    // With a black absorption colour and absorptivity 1, the transmission is the curve value times
    // the filter.
    Absorb(kAbsorbCurve, 0.0f, 100.0f, 1.0f, 25.0f);
    ORGBCurveCtl wrapper;
    char title[] = "Absorptivity Curve";
    wrapper.CreateICurveCtl(title);
    wrapper.Preset(4, -1);
    mtl->ReplaceReference(kAbsorptivityCurveRef, wrapper.GetICurveCtl());
    // The curves are fetched back from the material, so the expected values come from what it
    // really holds after the reference was replaced.
    ICurveCtl* curves = mtl->AbsorptivityCurve();
    ASSERT_NE(curves, nullptr);
    Shade();
    for (int j = 0; j < 3; ++j) {
        Interval valid = FOREVER;
        const float a = curves->GetControlCurve(j)->GetValue(0, 0.75f, valid);
        EXPECT_NEAR(sc->out.t[j], a * 0.5f, 1e-6f) << "channel " << j;
    }
}

TEST_F(GlassShadow, OnlyARayLeavingThroughACurrentHitIsAbsorbed) {
    Absorb(kAbsorbExponential, 0.0f, 100.0f, 0.1f, 10.0f);
    sc->backFace = FALSE;
    Shade();
    EXPECT_COLOR_NEAR(sc->out.t, Color(0.5f, 0.5f, 0.5f), 1e-6f) << "front face";
    // The back face is restored before the hit is removed, so each step breaks one condition and
    // an unabsorbed result can be put down to it.
    sc->backFace = TRUE;
    sc->isect = nullptr;
    Shade();
    EXPECT_COLOR_NEAR(sc->out.t, Color(0.5f, 0.5f, 0.5f), 1e-6f) << "no hit";
    sc->isect = &hit;
    // 10 - 5 = 5 units at 0.1 give exp(-0.5), so about 0.303 passes instead of the 0.184 of the
    // full distance.
    sc->rayStartDist = 5.0f; // the ray started inside: 5 units travelled
    Shade();
    const float f = 0.5f * std::exp(-0.5f);
    EXPECT_COLOR_NEAR(sc->out.t, Color(f, f, f), 1e-6f);
}

TEST_F(GlassShadow, AbsorptionMapColoursWhatIsAbsorbed) {
    // 20 units are beyond the end at 10, so absorption is complete. The plain colour is white,
    // which would let 0.5 through unchanged; the lower result can therefore only come from the
    // map.
    Absorb(kAbsorbLinear, 0.0f, 10.0f, 1.0f, 20.0f, kWhite);
    Map(Refr(), refr_absorption_map, 0.5f);
    Shade();
    // Absorbed completely towards A = 0.5: 0.5 x 0.5.
    EXPECT_COLOR_NEAR(sc->out.t, Color(0.25f, 0.25f, 0.25f), 1e-6f);
}

// Photons.

class GlassPhoton : public GlassShade {
protected:
    // photonPass sends Shade into its photon branch. The packet points back at the context and at
    // the fixture's result, both of which must stay alive for as long as the packet is used.
    void SetUp() override {
        GlassShade::SetUp();
        sc->photonPass = 1;
        sc->photonPacket.sc = sc.sc;
        sc->photonPacket.result = &result;
    }
    // Renders one frame so that the material makes its photon shader.
    void Frame() {
        // Parameters must be set before this call, because the photon tests shade without another
        // Update. The photon shader is still there after RenderEnd, which is when the tests use
        // it.
        Update();
        mtl->RenderBegin(0);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
        mtl->RenderEnd(0);
    }
    OtPhotonResult result;
};

TEST_F(GlassPhoton, AnAbsorbedPhotonEndsBeforeAnyMap) {
    auto* filter = Map(Refr(), refr_filter_map, 0.5f);
    Frame();
    ASSERT_NE(mtl->photonShader, nullptr);
    // With the photon absorbed, the filter map's evaluation count must stay 0, and PhotonAbsorbed
    // as the last log entry shows that the shader was asked nothing further.
    Settings().photonAbsorbed = 1;
    EXPECT_EQ(mtl->OsPhotonShade(sc->photonPacket), ULONG(PHOTON_ABSORBED));
    EXPECT_EQ(filter->colorEvals, 0);
    EXPECT_EQ(CallLog(mtl->photonShader).back(), "PhotonAbsorbed()");
}

TEST_F(GlassPhoton, TheSurfaceRecordCarriesTheMappedSettings) {
    Refr()->SetValue(refr_filter_color, 0, Color(0.1f, 0.2f, 0.3f));
    Refr()->SetValue(refr_absorption_on, 0, 1);
    Refr()->SetValue(refr_absorption_color, 0, Color(0.4f, 0.4f, 0.4f));
    Map(Refr(), refr_absorption_map, 0.9f);
    Refr()->SetValue(refr_absorptivity_lock, 0, 0);
    Refr()->SetValue(refr_absorptivity_red, 0, 0.7f);
    Refr()->SetValue(refr_gloss_on, 0, 1);
    Map(Refr(), refr_ior_map, 0.0f);
    Refl()->SetValue(refl_filter_color, 0, Color(0.3f, 0.3f, 0.3f));
    Refl()->SetValue(refl_gloss_on, 0, 1);
    Map(Refl(), refl_focus_map, 0.5f);
    Frame();
    // This is the answer the test engine will give for the photon; OsPhotonShade must hand it back
    // unchanged.
    Settings().photonFlags = PHOTON_REFRACTED;
    sc->SetIOR(1.1f);
    EXPECT_EQ(mtl->OsPhotonShade(sc->photonPacket), ULONG(PHOTON_REFRACTED));
    const OtPhotonSurface& s = sc->photonPacket.surface;
    EXPECT_EQ(s.switchField, 0);
    EXPECT_COLOR_NEAR(s.refractFilter, Color(0.1f, 0.2f, 0.3f), 1e-6f);
    EXPECT_COLOR_NEAR(s.absorption, Color(0.4f, 0.4f, 0.4f), 1e-6f) << "front face: the plain colour";
    EXPECT_FLOAT_EQ(s.reflectIOR, 1.56f);
    EXPECT_COLOR_NEAR(s.reflectFilter, Color(0.3f, 0.3f, 0.3f), 1e-6f) << "no Fresnel weight";
    // The reflection gloss is mapped, 0.5 x 0.8 = 0.4, while the refraction gloss has no map and
    // stays at 0.8. Likewise the index map of 0 takes refractIOR to 1 and leaves reflectIOR at
    // 1.56.
    EXPECT_FLOAT_EQ(s.reflectGloss, 0.4f);
    EXPECT_FLOAT_EQ(s.refractIOR, 1.0f);
    EXPECT_FLOAT_EQ(s.refractGloss, 0.8f);
    // The record has a single absorptivity, and the red channel's value is the one it carries.
    EXPECT_FLOAT_EQ(s.absorptivity, 0.7f);
    EXPECT_FLOAT_EQ(sc->GetIOR(), 1.1f) << "the context's index is left alone";
    // The absorption map counts on the back face, where the ray has crossed the glass; the front
    // face above kept the plain 0.4.
    sc->backFace = TRUE;
    mtl->OsPhotonShade(sc->photonPacket);
    EXPECT_COLOR_NEAR(sc->photonPacket.surface.absorption, Color(0.9f, 0.9f, 0.9f), 1e-6f);
}

TEST_F(GlassPhoton, ShadeAnswersThePhotonThroughTheContext) {
    // A reflected photon writes the reflect colour to out.c, a refracted one the transmit colour
    // to out.t. An output without its flag keeps its value, or turns black if clearOutput is set.
    // With flags only, both outputs stay untouched, even when clearOutput asks for black.
    struct Case {
        ULONG answer;
        int flagsOnly, clearOutput;
        Color c, t; // expected outputs, from (0.7, 0.7, 0.7) each
    } const cases[] = {
        {PHOTON_REFLECTED, 0, 0, Color(0.1f, 0.2f, 0.3f), Color(0.7f, 0.7f, 0.7f)},
        {PHOTON_REFRACTED, 0, 0, Color(0.7f, 0.7f, 0.7f), Color(0.4f, 0.5f, 0.6f)},
        {PHOTON_REFLECTED | PHOTON_REFRACTED, 0, 1, Color(0.1f, 0.2f, 0.3f), Color(0.4f, 0.5f, 0.6f)},
        {PHOTON_STORED, 0, 1, kBlack, kBlack},
        {PHOTON_STORED, 0, 0, Color(0.7f, 0.7f, 0.7f), Color(0.7f, 0.7f, 0.7f)},
        {PHOTON_REFLECTED, 1, 1, Color(0.7f, 0.7f, 0.7f), Color(0.7f, 0.7f, 0.7f)},
    };
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " flags only " << c.flagsOnly);
        Settings().photonFlags = c.answer;
        sc->photonFlagsOnly = c.flagsOnly;
        sc->photonPacket.clearOutput = c.clearOutput;
        // A bit outside the answer is set beforehand to prove that the answer is added to the
        // flags and does not replace them.
        sc->photonFlags = 0x100;
        sc->photonShaded = 0;
        sc->photonColor = Color(0.9f, 0.8f, 0.7f);
        sc->photonReflectColor = Color(0.1f, 0.2f, 0.3f);
        sc->photonTransmitColor = Color(0.4f, 0.5f, 0.6f);
        sc->out.c = sc->out.t = Color(0.7f, 0.7f, 0.7f);
        result.color = kBlack;
        mtl->Shade(*sc);
        EXPECT_EQ(sc->photonFlags, 0x100 | c.answer);
        EXPECT_EQ(sc->photonShaded, 1);
        // The photon colour reaches the result in all rows, including the stored and the
        // flags-only ones.
        EXPECT_EQ(result.color, Color(0.9f, 0.8f, 0.7f));
        EXPECT_COLOR_NEAR(sc->out.c, c.c, 0.0f);
        EXPECT_COLOR_NEAR(sc->out.t, c.t, 0.0f);
    }
}

TEST_F(GlassPhoton, ShadeSkipWritesNothing) {
    Frame();
    ClearCallLog(mtl->refractClient);
    // The skip must win on both paths: the first call still has photonPass on, and the second
    // switches it off to take the ordinary shading path.
    sc->shadeSkip = 1;
    sc->photonFlags = 0;
    mtl->Shade(*sc);
    sc->photonPass = 0;
    sc->out.c = Color(0.7f, 0.7f, 0.7f);
    mtl->Shade(*sc);
    EXPECT_EQ(sc->photonFlags, 0u);
    EXPECT_EQ(sc->photonShaded, 0);
    EXPECT_EQ(sc->out.c, Color(0.7f, 0.7f, 0.7f));
    EXPECT_TRUE(Refracted().empty());
}

TEST_F(GlassPhoton, WithoutAPhotonShaderThePhotonEndsHere) {
    // This has to be set before Frame, since that is where the shader is made. A null shader must
    // end the photon as absorbed instead of being called.
    Settings().makePhotonShaders = 0;
    Frame();
    ASSERT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(mtl->OsPhotonShade(sc->photonPacket), ULONG(PHOTON_ABSORBED));
}

} // namespace
