// The chrome material's shading: the renderer path (weight, filter, tracing variants, shadow
// rays, the engine's photon rays without caustics, the highlight, the normal), the photon hit and
// the photon path, and the host's path (environment map, editor cube, scene environment, the
// environment blend, the highlight).
#include <functional>
#include "fixtures.h"
#include "host/testing/notify.h"
#include "host/testing/scene.h"

namespace {

using namespace ostrel_testing;
typedef std::vector<std::string> Lines;

// The three channels differ, so a swapped or wrongly scaled channel changes the result.
const Color kSeen(0.5f, 0.25f, 1.0f); // what a reflection ray sees

// A light straight above that every highlight takes.
class AboveLight : public LightDesc {
public:
    // The answer ignores the shaded point. The direction equals the fixture's normal, which is why
    // the cosine is simply 1.
    BOOL Illuminate(ShadeContext&, Point3&, Color& c, Point3& L, float& nl, float& d) override {
        c = Color(1, 1, 1);
        L = Point3(0, 0, 1);
        nl = 1.0f;
        d = 1.0f;
        return TRUE;
    }
};

// Shades through the ray tracing clients. A test function stands in for the traced scene, and the
// client's call log shows which tracing call was made and with which arguments.
class ShadeTest : public ChromeFixture {
protected:
    void SetUp() override {
        ChromeFixture::SetUp();
        SetGeometry(*sc, Point3(0, 0, 0), Point3(0, 0, 1), Normalize(Point3(0, 1, -1)));
        SetTraceFunction([](const TestRay& ray, TestHit& hit) {
            // Rays of another kind report no hit, so the known colour can only arrive through a
            // reflection ray.
            if (ray.kind != OSTREL_RAY_REFLECTION) return false;
            hit.color = kSeen;
            return true;
        });
        // With the highlight off, the output is the filtered reflection alone; the highlight tests
        // switch it on again.
        Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightNone));
    }
    // Update comes first so that changed block values reach the shader, and the log is cleared
    // after it to keep only the calls made by Shade. The outputs start at 9 and 0.5, values that
    // reveal whether Shade wrote them.
    void Shade() {
        Update();
        ClearCallLog(mtl->reflectClient);
        sc->out.c = Color(9, 9, 9);
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        mtl->Shade(*sc);
    }
    Lines Traces() { return CallLog(mtl->reflectClient); }
    ScopedContext sc;
};

TEST_F(ShadeTest, TheReflectionIsTracedWithTheFiltersMeanAndFiltered) {
    Chrome()->SetValue(filter_color, 0, Color(0.3f, 0.6f, 0.9f));
    Shade();
    EXPECT_EQ(Traces(), Lines{"TraceReflection(0.6, 0)"});
    // The weight above is (0.3 + 0.6 + 0.9) / 3 = 0.6, while the colour is multiplied channel by
    // channel: 0.5 x 0.3, 0.25 x 0.6 and 1 x 0.9.
    EXPECT_TRUE(Near(Color(0.15f, 0.15f, 0.9f), sc->out.c));
    EXPECT_EQ(sc->out.t, Color(0, 0, 0)) << "opaque";
}

TEST_F(ShadeTest, TheWeightIsTheUnmappedFiltersMeanWhateverTheFilterMap) {
    Chrome()->SetValue(filter_color, 0, Color(0.3f, 0.6f, 0.9f));
    auto* map = new ChromeTestMap(AColor(1.0f, 0.0f, 0.5f, 1.0f));
    mtl->SetSubTexmap(sub_filter, map);
    struct Case {
        int amount;
        Color filter; // map x amount + (1 - min(amount, 1)) x filter_color
    };
    // At 50 the red is 0.5 x 1 + 0.5 x 0.3 = 0.65. At 200 the map counts twice and nothing of the
    // filter colour is left, because the share of the map is capped at 1 for that part.
    const Case cases[] = {
        {100, Color(1.0f, 0.0f, 0.5f)}, {50, Color(0.65f, 0.3f, 0.7f)}, {200, Color(2.0f, 0.0f, 1.0f)}};
    for (const Case& c : cases) {
        Chrome()->SetValue(filter_map_amt, 0, c.amount);
        Shade();
        // The map changes the filtered colour in each row but never the weight, which stays at the
        // mean of the plain filter colour.
        EXPECT_EQ(Traces(), Lines{"TraceReflection(0.6, 0)"}) << c.amount;
        EXPECT_TRUE(Near(kSeen * c.filter, sc->out.c)) << c.amount;
    }
}

TEST_F(ShadeTest, GlossPicksTheTracingCall) {
    auto* gloss = new ChromeTestMap;
    gloss->SetMono(0.5f);
    mtl->SetSubTexmap(sub_gloss, gloss);
    Chrome()->SetValue(gloss_type, 0, int(kGlossPhong));
    Chrome()->SetValue(glossiness, 0, 40.0f);
    Chrome()->SetValue(focus_map_amt, 0, 50);
    struct Case {
        int glossOn, mapOn;
        std::string call;
    };
    // Without gloss the focus map is ignored even when its switch is on. The weight is 1 because
    // the filter colour is left white here.
    const Case cases[] = {{0, 1, "TraceReflection(1, 0)"},
                          {1, 0, "TraceGlossyReflection(1)"},
                          // 0.5 x 40 x 0.5 + (1 - 0.5) x 40
                          {1, 1, "TraceGlossyReflectionMap(1, 30)"}};
    for (const Case& c : cases) {
        Chrome()->SetValue(gloss_on, 0, c.glossOn);
        Chrome()->SetValue(focus_map_on, 0, c.mapOn);
        Shade();
        EXPECT_EQ(Traces(), Lines{c.call});
        EXPECT_TRUE(Near(kSeen, sc->out.c)) << c.call;
    }
}

TEST_F(ShadeTest, ShadowRaysAreFullyBlocked) {
    // A shadow ray only asks how much light passes, so the transparency is set to zero and neither
    // a colour nor a trace is needed.
    sc->mode = SCMODE_SHADOW;
    Shade();
    EXPECT_EQ(sc->out.t, Color(0, 0, 0));
    EXPECT_EQ(sc->out.c, Color(9, 9, 9)) << "the colour is not written";
    EXPECT_TRUE(Traces().empty());
}

TEST_F(ShadeTest, PhotonRaysWithoutCausticsSeeBlackWithTheHighlight) {
    AboveLight light;
    AddLight(*sc, &light);
    Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightPhong));
    struct Case {
        int rayClass, noCaustics;
        bool traced;
    };
    // Tracing is skipped only when the ray class is 6 and caustics are off; the other rows change
    // one of the two and must trace as usual.
    const Case cases[] = {{6, 1, false}, {5, 1, true}, {6, 0, true}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rayClass);
        SCOPED_TRACE(c.noCaustics);
        sc->rayClass = c.rayClass;
        mtl->noCaustics = c.noCaustics;
        Shade();
        const Color h = PhongHighlight(mtl->params.highlight, mtl->lumaClient, *sc);
        // Without this check a highlight of zero would make the comparison below pass even if none
        // were added.
        ASSERT_GT(h.r, 0.0f);
        Color want = c.traced ? kSeen : Color(0, 0, 0);
        // The highlight is screened over black as well, so an untraced ray still returns it.
        ScreenAddHighlight(want, h);
        EXPECT_TRUE(Near(want, sc->out.c));
        EXPECT_EQ(Traces().size(), c.traced ? 1u : 0u);
        EXPECT_EQ(sc->out.t, c.traced ? Color(0, 0, 0) : Color(0.5f, 0.5f, 0.5f)) << "black rays leave it";
    }
}

TEST_F(ShadeTest, TheBlinnHighlightIsScreenedOn) {
    AboveLight light;
    AddLight(*sc, &light);
    Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightBlinn));
    Shade();
    Color want = kSeen;
    ScreenAddHighlight(want, BlinnHighlight(mtl->params.highlight, mtl->lumaClient, *sc));
    EXPECT_TRUE(Near(want, sc->out.c));
}

TEST_F(ShadeTest, FacetedAndBumpedNormalsAreRestored) {
    auto* bump = new ChromeTestMap;
    bump->perturb = Point3(1.0f, 0.0f, 0.0f);
    mtl->SetSubTexmap(sub_bump, bump);
    // The geometric normal is tilted away from the shading normal, so the traced normal shows
    // which of the two the bump was applied to.
    SetGeometricNormal(*sc, Normalize(Point3(0, 1, 1)));
    Block(os_shader_base_params)->SetValue(faceted, 0, 1);
    Point3 seen;
    SetTraceFunction([&](const TestRay& ray, TestHit& hit) {
        // The normal is caught while the ray is being traced, since it is put back before Shade
        // returns.
        seen = ray.sc->Normal();
        hit.color = kSeen;
        return ray.kind == OSTREL_RAY_REFLECTION;
    });
    Shade();
    // The bump bends the normal from before the faceted step: (0, 0, 1) + 0.3 (1, 0, 0).
    const Point3 want = Normalize(Point3(0.3f, 0.0f, 1.0f));
    EXPECT_NEAR(seen.x, want.x, 1e-5f);
    EXPECT_NEAR(seen.y, want.y, 1e-5f);
    EXPECT_NEAR(seen.z, want.z, 1e-5f);
    // The context is shared with whatever shades next, so both changes to the normal have to be
    // undone.
    EXPECT_EQ(sc->Normal(), Point3(0, 0, 1));
}

TEST_F(ShadeTest, AMissingReflectionClientGivesBlack) {
    Update();
    // The client is handed back to the ray server before the pointer is cleared, so that it is not
    // left behind there.
    mtl->hook->GetManagement()->GetRayServer()->ReleaseRayClient(mtl->reflectClient);
    mtl->reflectClient = nullptr;
    sc->out.c = Color(9, 9, 9);
    // Called directly, because the Shade helper would run Update and use the client's log first.
    mtl->OsEvalBRDF(*sc);
    EXPECT_EQ(sc->out.c, Color(0, 0, 0));
}

// The photon hit: the photon is shaded and its flags handed on before anything is written.
TEST_F(ShadeTest, APhotonHitShadesThePhotonThenWritesItsColours) {
    // The photon shader is made in the course of this sequence and must outlast RenderEnd, as the
    // assertion after it checks.
    mtl->RenderBegin(0);
    Update();
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    mtl->RenderEnd(0);
    ASSERT_NE(mtl->photonShader, nullptr);
    OtPhotonResult result;
    result.color2 = Color(0.1f, 0.2f, 0.3f);
    struct Case {
        const char* name;
        int flagsOnly, clearOutput;
        Color colour, transparency;
    };
    const Color kReflected(0.7f, 0.6f, 0.5f);
    const Case cases[] = {
        {"colours", 0, 0, kReflected, Color(0.5f, 0.5f, 0.5f)},
        {"colours, cleared", 0, 1, kReflected, Color(0, 0, 0)},
        {"flags only", 1, 1, Color(9, 9, 9), Color(0.5f, 0.5f, 0.5f)},
    };
    Settings().photonFlags = PHOTON_REFLECTED;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows from case to case, so its length is kept and only the entries added after
        // it are compared.
        const size_t before = CallLog(mtl->photonShader).size();
        sc->photonPass = 1;
        sc->photonFlagsOnly = c.flagsOnly;
        sc->photonPacket.clearOutput = c.clearOutput;
        sc->photonPacket.result = &result;
        // The packet points back to the context that contains it, and its result pointer refers to
        // a local of this test, so both are set before the material is called.
        sc->photonPacket.sc = &*sc;
        sc->photonColor = Color(1.0f, 0.5f, 0.0f);
        sc->photonColor2 = Color(0, 0, 0);
        sc->photonReflectColor = kReflected;
        sc->photonFlags = PHOTON_STORED;
        sc->photonShaded = 0;
        sc->out.c = Color(9, 9, 9);
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        // The material is called directly, since the fixture's helper would reset the outputs and
        // run Update again.
        mtl->Shade(*sc);
        EXPECT_EQ(result.color, Color(1.0f, 0.5f, 0.0f));
        // The shader's flags are combined with those already present: the stored flag survives and
        // the reflected flag is added.
        EXPECT_EQ(sc->photonFlags, ULONG(PHOTON_STORED | PHOTON_REFLECTED));
        EXPECT_EQ(sc->photonShaded, 1);
        const Lines log = CallLog(mtl->photonShader);
        EXPECT_EQ(Lines(log.begin() + long(before), log.end()), (Lines{"PhotonAbsorbed()", "PhotonShade()"}));
        EXPECT_EQ(sc->out.c, c.colour);
        // The transparency is cleared only when clearing is asked for and the hit is not flags
        // only; the last case asks for both and keeps its 0.5.
        EXPECT_EQ(sc->out.t, c.transparency);
        EXPECT_EQ(sc->photonColor2, c.flagsOnly ? Color(0, 0, 0) : Color(0.1f, 0.2f, 0.3f));
    }
}

TEST_F(ShadeTest, ThePhotonPathFillsTheReflectionFilterAndGloss) {
    mtl->RenderBegin(0);
    Update();
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME);
    mtl->RenderEnd(0);
    auto* filter = new ChromeTestMap(AColor(0.2f, 0.4f, 0.6f, 1.0f));
    auto* gloss = new ChromeTestMap;
    gloss->SetMono(0.5f);
    mtl->SetSubTexmap(sub_filter, filter);
    mtl->SetSubTexmap(sub_gloss, gloss);
    Chrome()->SetValue(gloss_on, 0, 1);
    // The maps and the gloss switch were set after the frame began, so they have to be read in
    // again before the photon is shaded.
    Update();
    OtPhotonShadePacket& packet = sc->photonPacket;
    packet.sc = &*sc;
    Settings().photonFlags = PHOTON_REFLECTED;
    EXPECT_EQ(mtl->OsPhotonShade(packet), ULONG(PHOTON_REFLECTED));
    EXPECT_EQ(packet.surface.reflectFilter, Color(0.2f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(packet.surface.reflectGloss, 0.4f) << "0.5 x 0.8 x 1";

    Settings().photonAbsorbed = 1;
    // The surface is emptied and the map's evaluation count noted, so that work done for an
    // absorbed photon would show as a higher count.
    packet.surface = OtPhotonSurface();
    const int evals = filter->colorEvals;
    EXPECT_EQ(mtl->OsPhotonShade(packet), ULONG(PHOTON_ABSORBED));
    EXPECT_EQ(filter->colorEvals, evals) << "an absorbed photon evaluates no map";
}

// The host's path: a sample of the material editor or the host's renderer.
class HostShadeTest : public ChromeFixture {
protected:
    void SetUp() override {
        ChromeFixture::SetUp();
        sc.normal = Point3(0, 0, 1);
        sc.view = Normalize(Point3(0, 1, -1));
        Block(highlight_params)->SetValue(highlight_type, 0, int(kHighlightNone));
    }
    void Shade() {
        Update();
        sc.out.c = Color(9, 9, 9);
        sc.out.t = Color(0.5f, 0.5f, 0.5f);
        mtl->Shade(sc);
    }
    // A map that shows the direction it is looked up along.
    static ChromeTestMap* DirectionMap(Color tint = Color(1, 1, 1)) {
        auto* map = new ChromeTestMap;
        // The tint is captured by value because the function is called long after DirectionMap has
        // returned.
        map->colorFn = [tint](ShadeContext& c) {
            Point3 v = c.V();
            return AColor(v.x * tint.r, v.y * tint.g, v.z * tint.b, 1.0f);
        };
        return map;
    }
    TestShadeContext sc;
};

// The view (0, 1, -1)/sqrt 2 onto +Z reflects to (0, 1, 1)/sqrt 2.
const Point3 kReflected = Normalize(Point3(0, 1, 1));

TEST_F(HostShadeTest, TheEnvironmentMapIsSeenAlongTheReflection) {
    Chrome()->SetValue(local_environment_on, 0, 1);
    mtl->SetSubTexmap(sub_environment, DirectionMap());
    Chrome()->SetValue(filter_color, 0, Color(0.5f, 1.0f, 1.0f));
    // A local environment takes precedence in both modes, so the editor flag must make no
    // difference.
    for (BOOL editor : {FALSE, TRUE}) {
        sc.inMtlEditor = editor;
        Shade();
        EXPECT_TRUE(Near(Color(0.0f, kReflected.y, kReflected.z), sc.out.c)) << editor;
        EXPECT_EQ(sc.out.t, Color(0.5f, 0.5f, 0.5f)) << "the transparency is not written";
        // The view is turned to the reflection for the lookup, so it has to be put back
        // afterwards.
        EXPECT_EQ(sc.view, Normalize(Point3(0, 1, -1)));
    }
}

TEST_F(HostShadeTest, TheEditorLooksUpTheCubeGreyWithoutAnEnvironment) {
    sc.inMtlEditor = TRUE;
    sc.global.inMtlEdit = TRUE;
    Chrome()->SetValue(filter_color, 0, Color(1.0f, 0.5f, 0.25f));
    Shade();
    // The grey of 0.2 times the filter gives 0.2 x 1, 0.2 x 0.5 and 0.2 x 0.25.
    EXPECT_TRUE(Near(Color(0.2f, 0.1f, 0.05f), sc.out.c));
    EXPECT_EQ(sc.view, Normalize(Point3(0, 1, -1))) << "the view is put back";
}

TEST_F(HostShadeTest, TheHostsRendererSeesTheSceneEnvironment) {
    sc.inMtlEditor = FALSE;
    sc.global.envMap = DirectionMap();
    Shade();
    EXPECT_TRUE(Near(Color(0.0f, kReflected.y, kReflected.z), sc.out.c));
    // The map was placed in the globals without a reference, so the test deletes it itself and
    // clears the pointer before shading again.
    sc.global.envMap->DeleteMe();
    sc.global.envMap = nullptr;
    Shade();
    EXPECT_EQ(sc.out.c, Color(0, 0, 0)) << "no environment";
}

TEST_F(HostShadeTest, TheEnvironmentBlendMixesInTheEnvironmentColour) {
    Chrome()->SetValue(local_environment_on, 0, 1);
    Chrome()->SetValue(environment_color, 0, Color(1.0f, 0.0f, 0.0f));
    Chrome()->SetValue(environment_map_amt, 0, 25);
    mtl->SetSubTexmap(sub_environment, new ChromeTestMap(AColor(0.0f, 1.0f, 0.0f, 1.0f)));
    Shade();
    EXPECT_TRUE(Near(Color(0.75f, 0.25f, 0.0f), sc.out.c)) << "0.25 x map + 0.75 x colour";
}

TEST_F(HostShadeTest, TheScanlineHighlightIsAdded) {
    // The light runs along (0, -1, -1) and so arrives from (0, 1, 1), the direction the view
    // reflects to, which puts the shaded point within both highlights.
    TestLight* light = TestLight::Directional(Point3(0, -1, -1), Color(1, 1, 1));
    sc.AddLight(light);
    sc.inMtlEditor = TRUE;
    sc.global.inMtlEdit = TRUE;
    for (int type : {int(kHighlightPhong), int(kHighlightBlinn)}) {
        Block(highlight_params)->SetValue(highlight_type, 0, type);
        Shade();
        const Color h = type == kHighlightPhong ? ScanlinePhongHighlight(mtl->params.highlight, sc)
                                                : ScanlineBlinnHighlight(mtl->params.highlight, sc);
        ASSERT_GT(h.g, 0.0f) << type;
        // The editor's grey under a white filter, onto which the highlight is screened.
        Color want(0.2f, 0.2f, 0.2f);
        ScreenAddHighlight(want, h);
        EXPECT_TRUE(Near(want, sc.out.c)) << type;
    }
    delete light;
}

TEST_F(HostShadeTest, TheBumpIsRestored) {
    auto* bump = new ChromeTestMap;
    bump->perturb = Point3(0.5f, 0.0f, 0.0f);
    mtl->SetSubTexmap(sub_bump, bump);
    sc.inMtlEditor = TRUE;
    Shade();
    EXPECT_EQ(sc.normal, Point3(0, 0, 1));
}

} // namespace
