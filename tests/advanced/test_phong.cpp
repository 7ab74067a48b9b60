// The Phong highlight: its lobe over the engine's and the host's lights, the highlight queries
// the material answers through, its version chunk with the upgrade of older files, update,
// reset and clone, and the curve its graph draws.
#include <cmath>
#include <numbers>
#include "common/mathconst.h"
#include "fixtures.h"
#include "host/testing/animate.h"
#include "host/control.h"
#include "host/scene.h"
#include "host/shaping.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/scene.h"
#include "materials/advanced/phong_highlight.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

// Runs the Phong highlight shader on hand-made lights and compares the packet's colour with values
// worked out by hand. A test sets the parameter block, fills a packet from the shader with
// LoadValues, then calls Shade and reads both the packet and the context's outputs. The later
// tests feed hand-built chunk bytes to Load and run the callbacks it queued, because old values
// are converted only in those. The last test calls the curve functions directly, without a shader.
// The three channels of this colour differ, so a swapped or dropped channel shows up.
const Color kSpecular(1.0f, 0.5f, 0.25f);

class PhongTest : public AdvancedTest {
protected:
    void SetUp() override {
        AdvancedTest::SetUp();
        // A level of 1 leaves the bare lobe times the colour as the result. Glossiness, soften and
        // gain keep their defaults until a test calls SetLobe, and HighlightQueries relies on the
        // default glossiness of 0.5.
        phong = Make<StdPhongHighlight>(GetPhongHighlightDesc());
        pb = phong->GetParamBlock(0);
        pb->SetValue(hl_specular_color, 0, kSpecular);
        pb->SetValue(hl_specular_level, 0, 1.0f);
    }
    // The shader goes before the base fixture is torn down. A test that hands it to a material
    // must therefore detach it again without deleting it.
    void TearDown() override {
        if (phong) phong->DeleteMe();
        AdvancedTest::TearDown();
    }
    void SetLobe(float glossiness, float soften, float gainValue) {
        pb->SetValue(hl_glossiness, 0, glossiness);
        pb->SetValue(hl_soften, 0, soften);
        pb->SetValue(hl_gain, 0, gainValue);
    }
    StdPhongHighlight* phong = nullptr;
    // Taken from the shader, which holds the block as its reference 0. Once a test replaces that
    // reference with null, this pointer must not be used again.
    IParamBlock2* pb = nullptr;
};

// The direction to a light whose cosine with the mirror direction (0, 0, 1) is d.
Point3 AtMirrorCosine(float d) { return Point3(std::sqrt(1.0f - d * d), 0.0f, d); }

// One light and one setting of the lobe. The glossiness rows fit an exponent of 2 to the power 10
// x glossiness: 0 gives 1, 1 gives 1024, and -0.1 gives the square root, so d = 0.25 becomes 0.5.
struct LobeCase {
    const char* what;
    float glossiness, soften, gain, bias;
    // Scaled by twice the bias before it is compared with soften: 0.05 at bias 0.75 is 0.075,
    // still below 0.1 in value, yet the row expects no softening there, so take the row's figure
    // and not this product as the rule.
    float coef; // the light's diffuse coefficient
    float d;    // R.L
    float weight;
    // Bit 4 marks a light for highlights and bit 1 makes the loop pass over it. A light counts
    // only with the first set and the second clear.
    ULONG flags;
    BOOL lit;
    // The specular colour is left out, and the test multiplies it in. With d = 0.5, exponent 1 and
    // weight 0.5 this is 0.25.
    double want; // the lobe times the weight
};

// Most rows use glossiness 0, where the exponent is 1 and the lobe equals d, so the effect of the
// one changed input can be read off directly. At gain 0.75, for example, 0.25 comes out as 0.125.
const LobeCase kLobeCases[] = {
    {"glossiness 0: exponent 1", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 4, TRUE, 0.5},
    {"glossiness 1: exponent 1024", 1.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.999f, 1.0f, 4, TRUE,
     std::pow(double(0.999f), 1024.0)},
    {"negative glossiness: a broad lobe", -0.1f, 0.0f, 0.5f, 0.5f, 1.0f, 0.25f, 1.0f, 4, TRUE, 0.5},
    {"gain 0.5 skips the gain function", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.25f, 1.0f, 4, TRUE, 0.25},
    {"another gain applies it", 0.0f, 0.0f, 0.75f, 0.5f, 1.0f, 0.25f, 1.0f, 4, TRUE, 0.125},
    {"soften 0 never softens", 0.0f, 0.0f, 0.5f, 0.5f, 0.05f, 0.5f, 1.0f, 4, TRUE, 0.5},
    {"soften 0.1 at 0.05 scales d by 0.75", 0.0f, 0.1f, 0.5f, 0.5f, 0.05f, 0.5f, 1.0f, 4, TRUE, 0.375},
    {"soften 0.1 at 0.1 leaves d", 0.0f, 0.1f, 0.5f, 0.5f, 0.1f, 0.5f, 1.0f, 4, TRUE, 0.5},
    {"a bias above 0.5 lifts the coefficient past soften", 0.0f, 0.1f, 0.5f, 0.75f, 0.05f, 0.5f, 1.0f, 4,
     TRUE, 0.5},
    {"a bias below 0.5 lowers it into soften", 0.0f, 0.1f, 0.5f, 0.25f, 0.1f, 0.5f, 1.0f, 4, TRUE, 0.375},
    {"behind the mirror direction", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, -0.5f, 1.0f, 4, TRUE, 0.0},
    {"across the mirror direction (d = 0)", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 4, TRUE, 0.0},
    {"the entry's specular weight", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 4, TRUE, 0.25},
    {"not a highlight light", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 0, TRUE, 0.0},
    {"a light the loops skip", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 4 | 1, TRUE, 0.0},
    {"a light that does not reach", 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 4, FALSE, 0.0},
};

TEST_F(PhongTest, TheLobeOverTheEnginesLights) {
    for (const LobeCase& c : kLobeCases) {
        SCOPED_TRACE(c.what);
        SetLobe(c.glossiness, c.soften, c.gain);
        ScopedContext sc;
        ScriptedLight light(Color(1.0f, 1.0f, 1.0f), AtMirrorCosine(c.d), c.coef, c.lit);
        AddLight(*sc, &light, c.flags, 1.0f, c.weight);
        // A transparency that is not black beforehand, so that the zero expected below proves
        // Shade cleared it.
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        OtShadePacket p(*sc, nullptr);
        LoadValues(p, phong);
        p.lightBias = c.bias;
        phong->Shade(p);
        ExpectColor(kSpecular * float(c.want), p.Ci, "Ci", 1e-6f);
        // Full opacity is expected even in the rows where no light contributes.
        EXPECT_EQ(p.Oi, Color(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(sc->out.c, p.Ci);
        EXPECT_EQ(sc->out.t, Color(0.0f, 0.0f, 0.0f));
        // Separates a light that was asked and gave nothing from one that was never asked. The row
        // with lit FALSE still counts one call, while a row with flags 0 or 4 | 1 counts none.
        EXPECT_EQ(light.calls, (c.flags & 4) && !(c.flags & 1) ? 1 : 0);
    }
}

TEST_F(PhongTest, LightsAddUp) {
    SetLobe(0.0f, 0.0f, 0.5f);
    ScopedContext sc;
    ScriptedLight red(Color(1.0f, 0.0f, 0.0f), AtMirrorCosine(0.5f), 1.0f);
    ScriptedLight blue(Color(0.0f, 0.0f, 2.0f), AtMirrorCosine(0.25f), 1.0f);
    AddLight(*sc, &red);
    AddLight(*sc, &blue);
    OtShadePacket p(*sc, nullptr);
    LoadValues(p, phong);
    phong->ShadeAndEnd(p);
    // Red gives 1 x 0.5 and blue gives 2 x 0.25, so the sum is (0.5, 0, 0.5). Multiplied by the
    // specular colour this is (0.5, 0, 0.125).
    ExpectColor(Color(0.5f, 0.0f, 0.5f) * kSpecular, p.Ci, "red at 0.5, twice blue at 0.25");
    ExpectColor(Color(0.0f, 0.0f, 0.0f), sc->out.t, "opaque");
}

// Both cases end Shade before the light loop, but after the context's transparency has been
// cleared. Code added to Shade has to respect that order.
TEST_F(PhongTest, RayClassThreeAndNoLightListLeaveTheOutputs) {
    for (bool noList : {false, true}) {
        ScopedContext sc;
        ScriptedLight light(Color(1.0f, 1.0f, 1.0f), AtMirrorCosine(0.5f), 1.0f);
        AddLight(*sc, &light);
        if (noList)
            sc->lightList = nullptr;
        else
            sc->rayClass = 3;
        sc->out.t = Color(0.5f, 0.5f, 0.5f);
        OtShadePacket p(*sc, nullptr);
        LoadValues(p, phong);
        // Marker values that the lobe would not produce here. Finding them unchanged shows that
        // Shade did not write to the packet, not even a black highlight.
        p.Ci = Color(0.1f, 0.2f, 0.3f);
        p.Oi = Color(0.4f, 0.5f, 0.6f);
        phong->Shade(p);
        EXPECT_EQ(p.Ci, Color(0.1f, 0.2f, 0.3f)) << noList;
        EXPECT_EQ(p.Oi, Color(0.4f, 0.5f, 0.6f)) << noList;
        EXPECT_EQ(sc->out.t, Color(0.0f, 0.0f, 0.0f)) << "still cleared";
        EXPECT_EQ(light.calls, 0);
    }
}

// Without an engine context: the host's lights, those that affect specular, with no weight.
TEST_F(PhongTest, TheLobeOverTheHostsLights) {
    SetLobe(0.0f, 0.1f, 0.5f);
    TestShadeContext sc;
    ScriptedLight counted(Color(1.0f, 1.0f, 1.0f), AtMirrorCosine(0.5f), 1.0f);
    ScriptedLight notSpecular(Color(1.0f, 1.0f, 1.0f), AtMirrorCosine(0.5f), 1.0f);
    // The other settings match the counted light, so if this flag were ignored the result would
    // double to 1.0 times the specular colour.
    notSpecular.affectSpecular = FALSE;
    ScriptedLight behind(Color(1.0f, 1.0f, 1.0f), AtMirrorCosine(-0.5f), 1.0f);
    for (LightDesc* l : {static_cast<LightDesc*>(&counted), static_cast<LightDesc*>(&notSpecular),
                         static_cast<LightDesc*>(&behind)})
        sc.AddLight(l);
    sc.out.t = Color(0.5f, 0.5f, 0.5f);
    OtShadePacket p(sc, nullptr);
    LoadValues(p, phong);
    p.lightBias = 0.25f;
    phong->Shade(p);
    // k = 2 x 0.25 x 1 is above soften: d = 0.5 unsoftened.
    ExpectColor(kSpecular * 0.5f, p.Ci, "one light");
    EXPECT_EQ(sc.out.c, p.Ci);
    EXPECT_EQ(sc.out.t, Color(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(p.Oi, Color(1.0f, 1.0f, 1.0f));
    // The flag is checked before the light is asked. The light behind the mirror direction adds
    // nothing either, because its cosine of -0.5 gives a lobe of 0, so the sum is the first
    // light's alone.
    EXPECT_EQ(notSpecular.calls, 0);
}

TEST_F(PhongTest, HighlightQueries) {
    pb->SetValue(hl_specular_level, 0, 0.6f);
    EXPECT_EQ(phong->GetSpecularColor(0), kSpecular);
    EXPECT_FLOAT_EQ(phong->GetGlossiness(0), 0.5f);
    EXPECT_FLOAT_EQ(phong->GetSpecularLevel(0), 0.6f);
    // With animation on, the set value becomes a key at 800 while time 0 keeps 0.5. Time 400 lies
    // halfway, hence 0.5 + 0.4 / 2 = 0.7.
    AnimateOn();
    pb->SetValue(hl_glossiness, 800, 0.9f);
    AnimateOff();
    // Widened first, so that any narrowing seen afterwards must come from the glossiness query
    // itself.
    phong->ivalid = FOREVER;
    EXPECT_FLOAT_EQ(phong->GetGlossiness(400), 0.7f);
    EXPECT_NE(phong->ivalid, FOREVER) << "an animated glossiness narrows the shader's validity";
    // Without its block the shader answers black and zero from these queries instead of reading
    // through a null pointer. This comes last because the block is gone from here on.
    phong->ReplaceReference(0, nullptr);
    EXPECT_EQ(phong->GetSpecularColor(0), Color(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(phong->GetGlossiness(0), 0.0f);
    EXPECT_EQ(phong->GetSpecularLevel(0), 0.0f);
}

TEST_F(PhongTest, UpdateChangeResetAndClone) {
    // A finite interval, so that Update would be caught either narrowing or widening it.
    Interval valid(0, 100);
    phong->Update(50, valid);
    EXPECT_EQ(valid, Interval(0, 100));
    EXPECT_EQ(phong->Validity(50), FOREVER);
    phong->ivalid = FOREVER;
    pb->SetValue(hl_soften, 0, 0.5f);
    EXPECT_EQ(phong->ivalid, FOREVER) << "a change needs nothing of the shader";

    OstrelMtl* mtl = NewMtl();
    // The shader sits in a material while it is reset, since only then could Reset push a colour
    // into one. The green set on the next line would be overwritten by such a push.
    mtl->ReplaceReference(kHighlightShaderRef, phong);
    mtl->SetCsColor(Color(0.0f, 1.0f, 0.0f), 0);
    phong->Reset();
    EXPECT_FLOAT_EQ(pb->GetFloat(hl_soften), 0.1f);
    EXPECT_EQ(pb->GetColor(hl_specular_color), Color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(mtl->GetCsColor(0, FOREVER), Color(0.0f, 1.0f, 0.0f)) << "no colours pushed";

    // Differs from the default gain of 0.5, so a clone that merely built a fresh block would fail
    // the comparison below.
    pb->SetValue(hl_gain, 0, 0.3f);
    DefaultRemapDir remap;
    auto* copy = static_cast<StdPhongHighlight*>(phong->Clone(remap));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetParamBlock(0), pb);
    EXPECT_FLOAT_EQ(copy->GetParamBlock(0)->GetFloat(hl_gain), 0.3f);
    // The clone belongs to no material although its source does, so this test deletes it directly.
    EXPECT_EQ(copy->GetMtl(), nullptr);
    copy->DeleteMe();
    // The false argument detaches the shader without deleting it. TearDown still calls DeleteMe on
    // it, so it has to outlive the material.
    mtl->ReplaceReference(kHighlightShaderRef, nullptr, false);
    mtl->DeleteMe();
}

// Low byte first. Negative numbers keep their bit pattern: -1 becomes four bytes of 0xFF, which
// the loading test uses as a version that is huge when read unsigned.
std::vector<uint8_t> Int32(int v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

TEST_F(PhongTest, SavesTheBaseAndTheParameterVersion) {
    ChunkWriter w;
    ASSERT_EQ(phong->Save(&w), IO_OK);
    // The order matters as well as the content: the base class's chunk with 256 comes first, then
    // the shader's own version chunk with 100.
    EXPECT_EQ(w.Bytes(),
              Concat({ChunkBytes(0x100, Int32(256), false), ChunkBytes(0x1001, Int32(100), false)}));
}

// Loading: the file's parameter version decides the upgrade of level and glossiness, stored by
// old files as percentages.
TEST_F(PhongTest, LoadingUpgradesOldFiles) {
    const std::vector<uint8_t> base = ChunkBytes(0x100, Int32(256), false);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        IOResult result;
        // How many callbacks Load leaves queued. Version 100 needs none and a failed load queues
        // none. A version above 100 still queues one, which leaves the values as they are.
        size_t callbacks;
        float level, glossiness; // after the callbacks ran
    };
    // The upgrade divides by 100, so 80 becomes 0.8 and 50 becomes 0.5. It applies to version 0,
    // whether that is written in the file or assumed because the chunk is absent. The last row is
    // a header that declares a length of 3 with nothing after its six bytes.
    const Case cases[] = {
        {"no version chunk: version 0", base, IO_OK, 1, 0.8f, 0.5f},
        {"version 0", Concat({base, ChunkBytes(0x1001, Int32(0), false)}), IO_OK, 1, 0.8f, 0.5f},
        {"version 100", Concat({base, ChunkBytes(0x1001, Int32(100), false)}), IO_OK, 0, 80.0f, 50.0f},
        {"version 101", Concat({base, ChunkBytes(0x1001, Int32(101), false)}), IO_OK, 1, 80.0f, 50.0f},
        {"version -1, unsigned above 100", Concat({base, ChunkBytes(0x1001, Int32(-1), false)}), IO_OK, 1,
         80.0f, 50.0f},
        {"a chunk of its own after the version",
         Concat({base, ChunkBytes(0x1001, Int32(0), false), ChunkBytes(0x1005, {1, 2, 3}, false)}), IO_OK, 1,
         0.8f, 0.5f},
        {"short version chunk", Concat({base, ChunkBytes(0x1001, {100, 0}, false)}), IO_ERROR, 0, 80.0f,
         50.0f},
        {"short base chunk", ChunkBytes(0x100, {0, 1}, false), IO_ERROR, 0, 80.0f, 50.0f},
        {"a broken chunk header", Concat({base, {0x01, 0x10, 0x03, 0x00, 0x00, 0x00}}), IO_ERROR, 0, 80.0f,
         50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These stand in for the percentages of an old file. They are set before Load because the
        // bytes here carry no parameter block. The shader is shared by all the cases, so each one
        // must start from them again.
        pb->SetValue(hl_specular_level, 0, 80.0f);
        pb->SetValue(hl_glossiness, 0, 50.0f);
        ChunkReader r(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(phong->Load(&r), c.result);
        // Checked before the callbacks run, since running them empties the queue.
        EXPECT_EQ(r.PendingCallbacks(), c.callbacks);
        AnimateOn(); // the upgrade sets no keys
        r.RunPostLoadCallbacks();
        AnimateOff();
        EXPECT_FLOAT_EQ(pb->GetFloat(hl_specular_level), c.level);
        EXPECT_FLOAT_EQ(pb->GetFloat(hl_glossiness), c.glossiness);
        EXPECT_EQ(pb->GetController(hl_specular_level), nullptr);
        EXPECT_EQ(r.PendingCallbacks(), 0u);
    }
}

// With no version chunk the load counts as version 0 and queues an upgrade. The block is then
// dropped before the callback runs, so the callback has to cope with finding none.
TEST_F(PhongTest, AnUpgradeWithoutABlockChangesNothing) {
    const std::vector<uint8_t> bytes = ChunkBytes(0x100, Int32(256), false);
    ChunkReader r(bytes.data(), bytes.size());
    ASSERT_EQ(phong->Load(&r), IO_OK);
    phong->ReplaceReference(0, nullptr);
    r.RunPostLoadCallbacks();
    EXPECT_EQ(r.PendingCallbacks(), 0u);
}

TEST_F(PhongTest, ASceneKeepsItsFractions) {
    // A fraction that would turn into 0.007 if the loader took the file for an old one and divided
    // by 100. The saved version chunk is what prevents that.
    pb->SetValue(hl_specular_level, 0, 0.7f);
    ChunkWriter w;
    ASSERT_EQ(SaveScene(&w, {phong}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> roots;
    TSTR error;
    ASSERT_EQ(LoadScene(r, roots, &error), IO_OK) << error.data();
    ASSERT_EQ(roots.size(), 1u);
    auto* back = dynamic_cast<StdPhongHighlight*>(roots[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->GetSpecularLevel(0), 0.7f);
    EXPECT_FLOAT_EQ(back->GetGlossiness(0), 0.5f);
    back->DeleteMe();
}

// The curve runs over the position across the graph, with the peak at x = 0 and zero at x = 0.5.
// The angle is x times pi, so x = 0.25 means 45 degrees.
TEST(HighlightCurve, LevelTimesTheLobeOfTheMirroredProfile) {
    struct Case {
        HighlightGraphValues values;
        float x;
        double want;
    };
    // The values are glossiness, level and gain, in that order. The second row gives 0.8 x cos 45
    // degrees, about 0.566. In the third, glossiness 0.1 means exponent 2, so the squared cosine
    // gives 0.5.
    const Case cases[] = {
        {{0.0f, 0.8f, 0.5f}, 0.0f, 0.8},
        {{0.0f, 0.8f, 0.5f}, 0.25f, 0.8 * std::cos(double(0.25f * kPi))},
        {{0.1f, 1.0f, 0.5f}, 0.25f, std::pow(std::cos(0.25 * std::numbers::pi), 2.0)},
        {{0.0f, 1.0f, 0.75f}, 0.25f, gain(float(std::cos(0.25 * std::numbers::pi)), 0.75f)},
        {{0.5f, 2.0f, 0.5f}, 0.4999f, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HighlightCurve(c.values, c.x), c.want, 1e-5) << c.x;
    // PhongHighlightCurve takes only x and reads its settings from this shared record, so they
    // have to be stored before the call.
    PhongGraphValues() = {0.0f, 0.5f, 0.5f};
    EXPECT_FLOAT_EQ(PhongHighlightCurve(0.0f), 0.5f);
}

} // namespace
