// The shared highlight's shading: the Phong and Blinn lobes over the engine's light list with its
// flags and specular-light scale, the soften control, the maps, the lighting client's area-light
// request as the bytes it receives, the scanline forms over the host's lights, and the screen
// composition.
#include <cmath>
#include <cstring>
#include "fixtures.h"
#include "host/testing/scene.h"

namespace {

using ostrel_testing::ScopedContext;

// A light with fixed answers: its colour, the direction to it, N.L and the diffuse coefficient.
class FixedLight : public LightDesc {
public:
    // The direction is normalized here, so callers may pass any nonzero vector. N.L is a free
    // answer and is not derived from the direction, which lets a light straight above report an
    // N.L of 0.
    FixedLight(Point3 dir, Color color, float dotNL, float coefficient, BOOL lit = TRUE)
        : dir(Normalize(dir)), color(color), dotNL(dotNL), coefficient(coefficient), lit(lit) {}
    // The outputs are filled even when the light does not arrive, so the returned FALSE is the one
    // thing that tells the lobes to leave it out.
    BOOL Illuminate(ShadeContext&, Point3&, Color& c, Point3& L, float& nl, float& d) override {
        c = color;
        L = dir;
        nl = dotNL;
        d = coefficient;
        return lit;
    }
    Point3 dir;
    Color color;
    float dotNL, coefficient;
    BOOL lit;
};

// Level 80, glossiness 60 (exponents 64 and 256), a white colour and soften 0.1.
HighlightCache Cache(float glossiness = 0.6f, float soften = 0.1f) {
    // The type stays Phong even where a test calls the Blinn function with this cache, since the
    // tests choose the lobe by the function they call. For Phong the exponent is 2^(10 x
    // glossiness): 0.6 gives 2^6 = 64.
    HighlightCache h;
    h.type = kHighlightPhong;
    h.soften = soften;
    h.specular = Color(1.0f, 0.5f, 0.25f);
    h.level = 0.8f;
    h.glossiness = glossiness;
    return h;
}

// The view down -Z onto a surface facing +Z: the mirror direction and the half vector of a light
// straight above are both +Z.
const Point3 kUp(0.0f, 0.0f, 1.0f);

class HighlightTest : public GlassTest {
protected:
    void SetUp() override {
        GlassTest::SetUp();
        ostrel_testing::SetGeometry(*sc, Point3(0, 0, 0), kUp, Point3(0, 0, -1));
        // Half the scale makes its effect visible: level 0.8 gives a factor of 0.4. Tests that
        // build a context of their own keep its default, and their expected 0.8 shows no scaling.
        sc->specularLightScale = 0.5f;
    }
    void TearDown() override {
        // Lights made by Light() belong to this list. Those that a test puts on its stack are
        // added to the context directly and so are not deleted here.
        for (LightDesc* l : lights)
            delete l;
        GlassTest::TearDown();
    }
    FixedLight* Light(Point3 dir, float coefficient, ULONG flags = OSLIGHT_HIGHLIGHTS, float dotNL = 1.0f,
                      Color color = Color(1, 1, 1)) {
        auto* l = new FixedLight(dir, color, dotNL, coefficient);
        lights.push_back(l);
        ostrel_testing::AddLight(*sc, l, flags);
        return l;
    }
    ScopedContext sc;
    std::vector<LightDesc*> lights;
};

TEST_F(HighlightTest, ALightAlongTheMirrorDirectionGivesLevelTimesScaleTimesColour) {
    // The cosine is 1 for both lobes, so the exponent has no effect, and the coefficient of 1 lies
    // above the soften amount. What remains is 0.4 times the colour: (0.4, 0.2, 0.1).
    Light(kUp, 1.0f);
    const Color want = Color(1.0f, 0.5f, 0.25f) * (0.8f * 0.5f);
    EXPECT_TRUE(Near(want, PhongHighlight(Cache(), nullptr, *sc)));
    EXPECT_TRUE(Near(want, BlinnHighlight(Cache(), nullptr, *sc))) << "the normal is the half vector";
}

TEST_F(HighlightTest, TwoLightsAddUpEachWithItsLobe) {
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    Light(kUp, 1.0f);
    Light(Point3(s, 0.0f, c), 1.0f, OSLIGHT_HIGHLIGHTS, c, Color(0, 1, 0));
    // Phong: x = R.L = cos 0.3 for the second light; Blinn: x = N.H = cos 0.15.
    const float phong = float(std::pow(double(c), 64.0));
    // The view and the first light are both along +Z, so the half vector of a light tilted by 0.3
    // lies at 0.15. The second light is green and adds about 0.054 for Phong and 0.056 for Blinn,
    // to the green channel alone.
    const float blinn = float(std::pow(std::cos(0.15), 256.0));
    const Color K(1.0f, 0.5f, 0.25f);
    EXPECT_TRUE(
        Near((Color(1, 1, 1) + Color(0.0f, phong, 0.0f)) * 0.4f * K, PhongHighlight(Cache(), nullptr, *sc)));
    EXPECT_TRUE(
        Near((Color(1, 1, 1) + Color(0.0f, blinn, 0.0f)) * 0.4f * K, BlinnHighlight(Cache(), nullptr, *sc)));
}

TEST_F(HighlightTest, LightsTheirFlagsLeaveOutAddNothing) {
    struct Case {
        const char* name;
        ULONG flags;
        float dotNL;
        BOOL lit;
        Point3 dir;
        bool phong, blinn; // whether each lobe gets the light
    };
    // Each row but the last changes one thing that can keep a light out. The row with N.L at 0
    // separates the lobes: Blinn drops such a light, while Phong looks at the mirror direction and
    // keeps it.
    const Case cases[] = {
        {"skipped", OSLIGHT_SKIP | OSLIGHT_HIGHLIGHTS, 1, TRUE, kUp, false, false},
        {"not for highlights", 0, 1, TRUE, kUp, false, false},
        {"not arriving", OSLIGHT_HIGHLIGHTS, 1, FALSE, kUp, false, false},
        {"behind the mirror direction", OSLIGHT_HIGHLIGHTS, 1, TRUE, Point3(0, 0, -1), false, false},
        {"N.L not above 0", OSLIGHT_HIGHLIGHTS, 0, TRUE, kUp, true, false},
        {"taking part", OSLIGHT_HIGHLIGHTS, 1, TRUE, kUp, true, true},
    };
    for (const Case& c : cases) {
        ScopedContext one;
        ostrel_testing::SetGeometry(*one, Point3(0, 0, 0), kUp, Point3(0, 0, -1));
        // The coefficient of 1 is above the soften amount of 0.1, so a black result comes from the
        // row's condition and not from softening.
        FixedLight light(c.dir, Color(1, 1, 1), c.dotNL, 1.0f, c.lit);
        ostrel_testing::AddLight(*one, &light, c.flags);
        EXPECT_EQ(PhongHighlight(Cache(), nullptr, *one).r > 0.0f, c.phong) << c.name;
        EXPECT_EQ(BlinnHighlight(Cache(), nullptr, *one).r > 0.0f, c.blinn) << c.name;
    }
}

// With glossiness 0 the exponent is 1, so the softened x shows as it is.
TEST_F(HighlightTest, SoftenScalesXBelowItsAmount) {
    struct Case {
        float soften, coefficient;
        float factor;
    };
    // In the first row e = 0.05 / 0.1 = 0.5 and 0.5 x 1.5 = 0.75, giving a red of 0.6. In the last
    // row e = -0.5 would give -1.25, which has to end as 0.
    const Case cases[] = {
        {0.1f, 0.05f, 0.75f}, // e = 0.5, e (2 - e)
        {0.0f, 0.05f, 1.0f},  // no soften
        {0.1f, 0.2f, 1.0f},   // a coefficient above the soften amount
        {0.1f, -0.05f, 0.0f}, // a negative coefficient fades the lobe out
    };
    for (const Case& c : cases) {
        ScopedContext one;
        ostrel_testing::SetGeometry(*one, Point3(0, 0, 0), kUp, Point3(0, 0, -1));
        FixedLight light(kUp, Color(1, 1, 1), 1.0f, c.coefficient);
        ostrel_testing::AddLight(*one, &light);
        Color h = PhongHighlight(Cache(0.0f, c.soften), nullptr, *one);
        EXPECT_NEAR(h.r, 0.8f * c.factor, 1e-6f) << c.soften << ", " << c.coefficient;
        // Blinn knows no soften.
        EXPECT_NEAR(BlinnHighlight(Cache(0.0f, c.soften), nullptr, *one).r, 0.8f, 1e-6f);
    }
}

TEST_F(HighlightTest, ANegativeCoefficientNeverMakesANumberThatIsNone) {
    FixedLight light(kUp, Color(1, 1, 1), 1.0f, -0.05f);
    ostrel_testing::AddLight(*sc, &light);
    // A negative base with a fractional exponent makes pow return NaN. Glossiness 0.05 gives such
    // an exponent, about 1.41, so the softened x of -1.25 has to be cut to 0 before the power; the
    // exponent 1 of the test above could not show this.
    Color h = PhongHighlight(Cache(0.05f, 0.1f), nullptr, *sc); // exponent 2^0.5
    EXPECT_FALSE(std::isnan(h.r));
    EXPECT_EQ(h, Color(0, 0, 0));
}

TEST_F(HighlightTest, TheMapsBlendColourLevelAndGlossiness) {
    Light(kUp, 1.0f);
    GlassTestMap color(AColor(0.0f, 1.0f, 0.0f, 1.0f)), level, gloss;
    level.SetMono(0.2f);
    gloss.SetMono(0.0f);
    HighlightCache h = Cache();
    h.maps[kSpecColorMap] = CachedMap{&color, 1, 0.5f, 1};
    h.maps[kSpecLevelMap] = CachedMap{&level, 1, 1.0f, 1};
    // The light along the mirror direction hides the glossiness from the colour, so the evaluation
    // count is what shows that this map was read.
    h.maps[kGlossinessMap] = CachedMap{&gloss, 1, 0.5f, 1}; // G = 0.3
    // K = (1, 0.5, 0.25) + ((0, 1, 0) - K) x 0.5; L = 0.2; a light along R sees no exponent.
    const Color K(0.5f, 0.75f, 0.125f);
    EXPECT_TRUE(Near(K * (0.2f * 0.5f), PhongHighlight(h, nullptr, *sc)));
    EXPECT_EQ(color.colorEvals, 1);
    EXPECT_EQ(level.monoEvals, 1);
    EXPECT_EQ(gloss.monoEvals, 1);
    h.maps[kSpecColorMap].active = 0;
    PhongHighlight(h, nullptr, *sc);
    EXPECT_EQ(color.colorEvals, 1) << "an inactive map is not evaluated";
}

// A lighting client that keeps the bytes of each specular request as they arrive.
class RequestRecorder : public OstrelLumaClient {
public:
    Color GetIndirectIllum(ShadeContext&, float) override { return Color(); }
    void BeginRender(int) override {}
    void SetLocalRatesOn(BOOL) override {}
    void SetViewRate(int) override {}
    void SetSecondaryRate(int) override {}
    int UseDiffuseMapInGI() override { return 0; }
    int DirectLightAtFirstLevel() override { return 0; }
    int DirectLightAtDeeperLevels() override { return 0; }
    float GetAlbedoWeight() override { return 0.0f; }
    float GetDirectLightWeight() override { return 0.0f; }
    int DiffuseOnlyBeyondDepth() override { return 0; }
    int GetDiffuseOnlyDepth() override { return 0; }
    OstrelCausticsMap* GetCausticsMap() override { return nullptr; }
    void Illuminate(ShadeContext&, OstrelLightQuery&) override {}
    void GatherSpecular(ShadeContext&, OstrelSpecularQuery& q) override {
        // The bytes are copied before the answer is written, so the record holds the request as
        // the caller filled it, and the test can check the layout by offset without relying on
        // field names.
        std::vector<uint8_t> bytes(sizeof q);
        memcpy(bytes.data(), &q, sizeof q);
        requests.push_back(bytes);
        for (int j = 0; j < 3; ++j)
            q.result[j] = answer[j];
    }
    Color GetTranslucency(ShadeContext&, Color&, Color&, float, float, float, float, float, int,
                          int) override {
        return Color();
    }
    int TraceInGI() override { return 0; }
    Color GetGITraceTint() override { return Color(); }
    float GetGITraceWeight() override { return 0.0f; }

    std::vector<std::vector<uint8_t>> requests;
    Color answer{0.5f, 0.25f, 1.0f};
};

// Copying with memcpy reads the value without alignment or aliasing trouble. The offset plus 4
// must lie within the buffer; the test asserts 64 bytes before it reads.
int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    memcpy(&v, &b[at], 4);
    return v;
}
float FloatAt(const std::vector<uint8_t>& b, size_t at) {
    float v;
    memcpy(&v, &b[at], 4);
    return v;
}

TEST_F(HighlightTest, AreaLightsComeFromTheLightingClientsRequest) {
    RequestRecorder luma;
    sc->areaLights = 1;
    struct Case {
        const char* name;
        Color (*lobe)(const HighlightCache&, OstrelLumaClient*, OstrelSContext&);
        int model;
        float exponent;
    };
    const Case cases[] = {{"Phong", &PhongHighlight, 0, 64.0f}, {"Blinn", &BlinnHighlight, 1, 256.0f}};
    for (const Case& c : cases) {
        luma.requests.clear();
        // No light is in the list, so the result is the client's answer times level and colour:
        // (0.4, 0.1, 0.2). The specular light scale of 0.5 from SetUp does not apply to this part.
        Color h = c.lobe(Cache(), &luma, *sc);
        ASSERT_EQ(luma.requests.size(), 1u) << c.name;
        const std::vector<uint8_t>& b = luma.requests[0];
        ASSERT_EQ(b.size(), 64u);
        EXPECT_EQ(IntAt(b, 0), 4) << c.name;
        EXPECT_EQ(IntAt(b, 4), c.model) << c.name;
        EXPECT_FLOAT_EQ(FloatAt(b, 8), c.exponent) << c.name;
        EXPECT_EQ(IntAt(b, 16), 0) << c.name;
        for (size_t at = 28; at < 64; at += 4)
            EXPECT_EQ(FloatAt(b, at), 0.0f) << c.name << " offset " << at;
        // No lights: only the area part, times the level and the colour.
        EXPECT_TRUE(Near(Color(0.5f, 0.25f, 1.0f) * 0.8f * Color(1.0f, 0.5f, 0.25f), h)) << c.name;
    }
    sc->areaLights = 0;
    luma.requests.clear();
    PhongHighlight(Cache(), &luma, *sc);
    EXPECT_TRUE(luma.requests.empty()) << "without the area-light switch no request";
    // The switch goes back on so that the missing client is the one reason for the black result.
    sc->areaLights = 1;
    EXPECT_EQ(PhongHighlight(Cache(), nullptr, *sc), Color(0, 0, 0)) << "no lighting client, no request";
}

TEST_F(GlassTest, TheScanlineFormsTakeTheHostsLightsWithoutTheScale) {
    TestShadeContext sc;
    // The first light's coefficient of 0.05 is half the soften amount, hence 0.75 for Phong. The
    // second and third would add full white if they were let through, and the null entry further
    // down has to be skipped.
    FixedLight along(kUp, Color(1, 1, 1), 1.0f, 0.05f), off(kUp, Color(1, 1, 1), 1.0f, 1.0f),
        unlit(kUp, Color(1, 1, 1), 1.0f, 1.0f, FALSE), grazing(kUp, Color(0, 1, 0), 0.0f, 1.0f);
    off.affectSpecular = FALSE;
    sc.AddLight(&along);
    sc.AddLight(&off);
    sc.AddLight(&unlit);
    sc.AddLight(&grazing);
    sc.AddLight(nullptr);
    const Color K(1.0f, 0.5f, 0.25f);
    // Phong softens the first light (0.75 at exponent 1) and takes the grazing one in full; Blinn
    // knows neither soften nor the N.L test of the engine form.
    EXPECT_TRUE(Near((Color(0.75f, 0.75f, 0.75f) + Color(0, 1, 0)) * 0.8f * K,
                     ScanlinePhongHighlight(Cache(0.0f), sc)));
    // In numbers, Phong gives (0.6, 0.7, 0.15) and Blinn (0.8, 0.8, 0.2).
    EXPECT_TRUE(Near((Color(1, 1, 1) + Color(0, 1, 0)) * 0.8f * K, ScanlineBlinnHighlight(Cache(0.0f), sc)));
}

TEST(ScreenAddHighlight, AddsWhatIsLeftBelowOne) {
    struct Case {
        float c, h, sum;
    };
    // Below 1 the sum is c + h (1 - c), as in 0.5 + 0.5 x 0.5 = 0.75. A channel already above 1
    // stays as it is: the bare formula would darken 1.5 to 1.25.
    const Case cases[] = {{0.5f, 1.0f, 1.0f},   {1.0f, 0.5f, 1.0f},  {1.5f, 0.5f, 1.5f},
                          {0.0f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.75f}, {0.2f, 0.0f, 0.2f}};
    for (const Case& k : cases) {
        Color c(k.c, k.c, k.c);
        ScreenAddHighlight(c, Color(k.h, 0.0f, k.h));
        EXPECT_FLOAT_EQ(c.r, k.sum) << k.c << " + " << k.h;
        EXPECT_FLOAT_EQ(c.g, k.c) << "a black channel adds nothing";
        EXPECT_FLOAT_EQ(c.b, k.sum);
    }
}

TEST_F(GlassFixture, TheCacheCarriesTheHighlightBlock) {
    IParamBlock2* hl = Block(highlight_params);
    hl->SetValue(highlight_type, 0, 2);
    hl->SetValue(soften_amt, 0, 0.5f);
    hl->SetValue(specular_color, 0, Color(0.2f, 0.4f, 0.6f));
    hl->SetValue(spec_level_amt, 0, 150);
    hl->SetValue(glossiness_amt, 0, 30);
    // The block holds percentages and the cache fractions, and Update does the conversion: 150
    // becomes 1.5, so a level above 1 is not clamped, and 30 becomes 0.3.
    Update();
    const HighlightCache& h = mtl->params.highlight;
    EXPECT_EQ(h.type, 2);
    EXPECT_FLOAT_EQ(h.soften, 0.5f);
    EXPECT_EQ(h.specular, Color(0.2f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(h.level, 1.5f);
    EXPECT_FLOAT_EQ(h.glossiness, 0.3f);
}

} // namespace
