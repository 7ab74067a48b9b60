// The built-in shaders "(None)", "Plastic" and "Ostrel Default": their descriptors, what they
// answer the material, their shading on a packet, their update, reset and clone.
#include <algorithm>
#include <memory>
#include "fixtures.h"
#include "host/scene.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/mtleditor.h"
#include "host/testing/scene.h"
#include "materials/advanced/default_shader.h"
#include "materials/advanced/none_shader.h"
#include "materials/advanced/plastic_shader.h"
#include "tests/shaders/expect_color.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);

// Each row is checked on the descriptor and again on an instance it makes, so a shader whose class
// ID, name or category data drifts from its descriptor fails under that row's name.
TEST_F(AdvancedTest, ShaderDescriptorsAndWhatEachShaderAnswers) {
    struct Case {
        ClassDesc2* (*desc)();
        Class_ID id;
        const char* name;
        const char* internalName;
        const char* category;
        int isPublic;
        ULONG requirements, mask;
        // GetIorParamID and FindIorParam must both give this value. The two rows with -1 are the
        // shaders that name no such parameter.
        ParamID iorParam; // GetIorParamID
        // Compared with NumParamBlocks and with NumRefs, so a shader that gains a reference other
        // than its parameter block breaks the row.
        int blocks;
    };
    const Case cases[] = {
        {GetPlasticShaderDesc, Class_ID(0x4a3ddab8, 0x683ad6bc), "Plastic", "OShader", "OstrelBaseShader", 0,
         0, 2, -1, 1},
        {GetDefaultShaderDesc, Class_ID(0x4a3ddab8, 0x683ad6cf), "Ostrel Default", "OShader",
         "OstrelBaseShader", 1, 7, 14, 4, 1},
        {GetNoneHighlightDesc, Class_ID(0x4a3ddab8, 0x68ddd6bd), "(None)", "OShader4",
         "OstrelHighlightShader", 1, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassDesc2* d = c.desc();
        EXPECT_EQ(dynamic_cast<QMBaseClassDesc*>(d), nullptr) << "a plain host descriptor";
        EXPECT_EQ(d->ClassID(), c.id);
        EXPECT_EQ(d->SuperClassID(), 0x200u);
        EXPECT_STREQ(d->ClassName(), c.name);
        EXPECT_STREQ(d->InternalName(), c.internalName);
        EXPECT_STREQ(d->Category(), c.category);
        EXPECT_EQ(d->IsPublic(), c.isPublic);
        EXPECT_EQ(d->HInstance(), hInstance);
        auto* s = Make<OMaxShaderBase>(d);
        // Both values of the loading flag must yield an object of the same class. Each object is
        // released through DeleteMe before the next is made.
        for (BOOL loading : {FALSE, TRUE}) {
            auto* other = static_cast<OMaxShaderBase*>(d->Create(loading));
            EXPECT_EQ(other->ClassID(), c.id);
            other->DeleteMe();
        }
        EXPECT_EQ(s->ClassID(), c.id);
        EXPECT_EQ(s->SuperClassID(), 0x200u);
        EXPECT_EQ(s->GetDesc(), d);
        TSTR name;
        s->GetClassName(name);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(s->GetShaderRequirements(), c.requirements);
        EXPECT_EQ(s->GetSurfacePropsMask(), c.mask);
        EXPECT_EQ(s->GetIorParamID(), c.iorParam);
        EXPECT_EQ(s->FindIorParam(), c.iorParam);
        EXPECT_EQ(s->NumParamBlocks(), c.blocks);
        EXPECT_EQ(s->NumRefs(), c.blocks);
        EXPECT_EQ(s->GetDefaultCs(), Color(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(s->GetDefaultOs(), kWhite);
        EXPECT_EQ(s->GetDefaultTwoSided(), FALSE);
        s->DeleteMe();
    }
}

// A sample of the host's renderer with one light along L of colour Cl, and a packet over it.
struct HostSample {
    // The light is handed -lightDir because it takes the direction it shines in, while the shading
    // formulas use L towards the light. The default (0.6, 0, 0.8) already has length 1 and gives
    // N.L = 0.8 on a surface facing +z.
    explicit HostSample(OMaxShaderBase* shader, Point3 lightDir = Normalize(Point3(0.6f, 0.0f, 0.8f)),
                        Color Cl = kWhite) {
        light = TestLight::Directional(-lightDir, Cl);
        sc.AddLight(light);
        p = std::make_unique<OtShadePacket>(sc, nullptr);
        // The tests set the shader's block parameters before they build a sample, and change
        // packet colours such as Cs, Os and Tx after it, on top of what is loaded here.
        LoadValues(*p, shader);
    }
    // The sample owns the light, and the context is just given the pointer. This body runs before
    // p and sc are destroyed, so neither may use the light while it is being torn down.
    ~HostSample() { delete light; }
    // Declared before p: members are destroyed in reverse order, so the packet goes before the
    // context it was built over.
    TestShadeContext sc;
    TestLight* light;
    std::unique_ptr<OtShadePacket> p;
};

TEST_F(AdvancedTest, NoneIsBlackAndOpaqueWhateverThePacketHolds) {
    auto* none = Make<OMaxShaderBase>(GetNoneHighlightDesc());
    HostSample s(none);
    s.p->Cs = Color(0.3f, 0.6f, 0.9f);
    s.p->Os = Color(0.2f, 0.2f, 0.2f);
    // Ci and Oi start with values that differ from the expected ones, so a shader that left the
    // packet untouched would fail.
    s.p->Ci = Color(5.0f, 5.0f, 5.0f);
    s.p->Oi = Color(0.1f, 0.1f, 0.1f);
    none->ShadeAndEnd(*s.p);
    EXPECT_EQ(s.p->Ci, kBlack);
    EXPECT_EQ(s.p->Oi, kWhite);
    // The result must also reach the context's output, which holds transparency instead of
    // opacity: a white Oi goes with a black t.
    EXPECT_EQ(s.sc.out.c, kBlack);
    EXPECT_EQ(s.sc.out.t, kBlack);
    // Black is answered without asking the light at all.
    EXPECT_EQ(s.light->calls, 0);

    TestMtlEditor editor;
    EXPECT_EQ(none->CreateParamDlg(editor.GetHWnd(), editor.Params()), nullptr) << "no rollout";
    ChunkWriter w;
    ASSERT_EQ(none->Save(&w), IO_OK);
    EXPECT_EQ(w.Bytes(), ChunkBytes(0x100, {0x00, 0x01, 0x00, 0x00}, false)) << "only the base chunk";
    // With no parameter block there is nothing to narrow an interval, so Update must hand back the
    // one it was given.
    Interval valid(0, 10);
    none->Update(0, valid);
    EXPECT_EQ(valid, Interval(0, 10));
    EXPECT_EQ(none->Validity(0), FOREVER);
    PartID part = PART_ALL;
    // Set by hand so that a handler that invalidates would show. Plastic does the opposite: there
    // a changed parameter turns ivalid to NEVER.
    none->ivalid = FOREVER;
    EXPECT_EQ(none->NotifyRefChanged(FOREVER, nullptr, part, REFMSG_CHANGE), REF_SUCCEED);
    EXPECT_EQ(none->ivalid, FOREVER) << "a change does nothing";
    none->DeleteMe();
}

// Plastic: Oi = Os; Ci = Os (Cs (Ka ambient + Kd diffuse(N)) + specularcolor Ks specular(N, -I, roughness))
TEST_F(AdvancedTest, PlasticIsTheClassicPlasticModel) {
    auto* plastic = Make<OMaxShaderBase>(GetPlasticShaderDesc());
    IParamBlock2* pb = plastic->GetParamBlock(0);
    pb->SetValue(sh_specularcolor, 0, Color(1.0f, 0.5f, 0.25f));
    pb->SetValue(sh_roughness, 0, 0.5f); // specular = (R.L)^2 with R = N here
    struct Case {
        const char* what;
        float ka, kd, ks;
        Color os;
        Color ci;
    };
    // N.L = R.L = 0.8, so diffuse = 0.8 and specular = 0.64; ambient (0.1, 0.2, 0.3), Cs grey.
    const Case cases[] = {
        {"all terms", 1.0f, 1.0f, 1.0f, kWhite,
         Color(0.5f * (0.1f + 0.8f) + 0.64f, 0.5f * (0.2f + 0.8f) + 0.32f, 0.5f * (0.3f + 0.8f) + 0.16f)},
        {"only specular times Os", 0.0f, 0.0f, 2.0f, Color(0.5f, 1.0f, 1.0f), Color(0.64f, 0.64f, 0.32f)},
        {"black Os", 1.0f, 1.0f, 1.0f, kBlack, kBlack},
    };
    // The second row by hand: Ks 2 times specular 0.64 is 1.28, times the specular colour (1, 0.5,
    // 0.25) is (1.28, 0.64, 0.32), times Os (0.5, 1, 1) is (0.64, 0.64, 0.32). Ambient and diffuse
    // drop out because Ka and Kd are 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb->SetValue(sh_Ka, 0, c.ka);
        pb->SetValue(sh_Kd, 0, c.kd);
        pb->SetValue(sh_Ks, 0, c.ks);
        // A new sample for every row, built after the block is set, so no colour or light count
        // carries over from the row before.
        HostSample s(plastic);
        s.sc.ambientLight = Color(0.1f, 0.2f, 0.3f);
        s.p->Cs = Color(0.5f, 0.5f, 0.5f);
        s.p->Os = c.os;
        plastic->Shade(*s.p);
        ExpectColor(c.ci, s.p->Ci, "Ci", 1e-5f);
        ExpectColor(c.os, s.p->Oi, "Oi");
    }
    // The block still holds the last row's values, with Kd = 1, so the photon's diffuse colour
    // must equal Cs exactly as set below.
    HostSample s(plastic);
    s.p->Cs = Color(0.5f, 0.25f, 1.0f);
    OtPhotonShadePacket photon;
    EXPECT_EQ(plastic->GetSurfaceProps(*s.p, photon), 0u);
    ExpectColor(Color(0.5f, 0.25f, 1.0f), photon.diffuse, "diffuse Kd Cs");
    plastic->DeleteMe();
}

// Follows ivalid through its states: NEVER on a new shader, FOREVER after an Update with constant
// parameters, and NEVER again once a parameter changes.
TEST_F(AdvancedTest, PlasticKeepsItsValidityAndResetsWithoutTouchingTheMaterial) {
    auto* plastic = Make<OMaxShaderBase>(GetPlasticShaderDesc());
    EXPECT_EQ(plastic->ivalid, NEVER);
    Interval valid(0, 100);
    plastic->Update(50, valid);
    EXPECT_EQ(plastic->ivalid, FOREVER);
    EXPECT_EQ(valid, Interval(0, 100));
    EXPECT_EQ(plastic->Validity(50), FOREVER);
    // Besides invalidating, this moves Ka off its default of 1, which gives the Reset further down
    // something to restore.
    plastic->GetParamBlock(0)->SetValue(sh_Ka, 0, 0.5f);
    EXPECT_EQ(plastic->ivalid, NEVER) << "the base's change handling";

    OstrelMtl* mtl = NewMtl();
    // From here on the material refers to the shader, and the test deletes just the material at
    // the end.
    mtl->ReplaceReference(kBaseShaderRef, plastic);
    // Red and two-sided both differ from the shader's defaults, grey and one-sided, so a Reset
    // that pushed its defaults into the material would be seen.
    mtl->SetCsColor(Color(1.0f, 0.0f, 0.0f), 0);
    mtl->SetTwoSided(1, 0);
    plastic->Reset();
    EXPECT_EQ(plastic->GetParamBlock(0)->GetFloat(sh_Ka), 1.0f);
    EXPECT_EQ(mtl->GetCsColor(0, FOREVER), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(mtl->GetTwoSided(0, FOREVER), 1);
    mtl->DeleteMe();
}

// Gives each test a new "Ostrel Default" shader and replaces ray tracing with a function that
// notes the kind of each ray and answers with a fixed colour. Tests can thus check both the blend
// and whether a ray was sent.
class DefaultShaderTest : public AdvancedTest {
protected:
    void SetUp() override {
        AdvancedTest::SetUp();
        shader = Make<OMaxMainShaderTest2>(GetDefaultShaderDesc());
        // Borrowed from the shader, so it may not be used after TearDown has deleted the shader.
        pb = shader->GetParamBlock(0);
        // The function captures this and writes to rays, so it may run only while the fixture
        // lives. Any kind other than reflection gets the refracted colour.
        SetTraceFunction([this](const TestRay& ray, TestHit& hit) {
            rays.push_back(ray.kind);
            hit.color = ray.kind == OSTREL_RAY_REFLECTION ? reflected : refracted;
            return true;
        });
    }
    // The reverse of SetUp: the shader is released first, while what the base fixture set up still
    // stands.
    void TearDown() override {
        shader->DeleteMe();
        AdvancedTest::TearDown();
    }
    // Counts since rays was last cleared. A test that shades several times must clear it between
    // rows to get a count for each.
    int Traced(int kind) const { return int(std::count(rays.begin(), rays.end(), kind)); }

    OMaxMainShaderTest2* shader = nullptr;
    IParamBlock2* pb = nullptr;
    std::vector<int> rays;
    // The channels differ within and between the two colours, so a swapped channel or a mixed-up
    // ray kind changes the result.
    Color reflected{0.2f, 0.4f, 0.6f}, refracted{0.9f, 0.8f, 0.7f};
};

TEST_F(DefaultShaderTest, AMeanZeroSurfaceColourSkipsTheDiffuseService) {
    struct Case {
        Color cs;
        bool lit;
    };
    // The test is on the mean, not on black: (1, -1, 0) adds up to 0 and is skipped too, and the
    // extra diffuse light is dropped with it. The grey row gives 0.5 * (1 + 0.5) = 0.75 on red and
    // 0.5 on green and blue.
    const Case cases[] = {
        {Color(0.0f, 0.0f, 0.0f), false}, {Color(1.0f, -1.0f, 0.0f), false}, {Color(0.5f, 0.5f, 0.5f), true}};
    for (const Case& c : cases) {
        // The light stands straight along the normal, which makes N.L = 1 and leaves the diffuse
        // sum easy to read.
        HostSample s(shader, Point3(0.0f, 0.0f, 1.0f));
        s.p->Cs = c.cs;
        s.p->extraDiffuse = Color(0.5f, 0.0f, 0.0f);
        shader->Shade(*s.p);
        EXPECT_EQ(s.light->calls > 0, c.lit) << c.cs.r << " " << c.cs.g;
        // Kd Cs (diffuse + extra) with N.L = 1; no ambient, luminosity or reflection by default.
        Color want = c.lit ? c.cs * Color(1.5f, 1.0f, 1.0f) : kBlack;
        ExpectColor(want, s.p->Ci, "Ci");
    }
}

TEST_F(DefaultShaderTest, LuminosityFillsUpToWhite) {
    pb->SetValue(dflt_luminosity_color, 0, kWhite);
    pb->SetValue(dflt_ambient_color, 0, kWhite);
    HostSample s(shader);
    // Green lies above 1 and the other channels below: luminosity raises 0.5 and 0.25 to 1 but
    // must leave 2 alone, so it is a lower bound and not a clamp.
    s.sc.ambientLight = Color(0.5f, 2.0f, 0.25f);
    s.p->Cs = kBlack;
    shader->Shade(*s.p);
    ExpectColor(Color(1.0f, 2.0f, 1.0f), s.p->Ci, "max(Ci, 1)");
    EXPECT_EQ(s.p->Oi, s.p->Os);
}

// The weight w is Kr times the reflect colour. Blending gives Ci + w (r - Ci), so on red at half
// weight 0.5 + 0.5 * (0.2 - 0.5) = 0.35; adding gives Ci + w r, so 0.5 + 0.2 = 0.7. Where w is
// black no ray may be sent.
TEST_F(DefaultShaderTest, ReflectionBlendsOrAddsAndIsNotTracedWithoutWeight) {
    struct Case {
        const char* what;
        int mode;
        float kr;
        Color reflect;
        Color ci;
        int traced;
    };
    // Before the reflection Ci is the ambient (0.5, 0.5, 0.5).
    const Case cases[] = {
        {"blend, full weight", 0, 1.0f, kWhite, Color(0.2f, 0.4f, 0.6f), 1},
        {"additive, full weight", 1, 1.0f, kWhite, Color(0.7f, 0.9f, 1.1f), 1},
        {"blend, half weight", 0, 0.5f, kWhite, Color(0.35f, 0.45f, 0.55f), 1},
        {"blend, Kr 0", 0, 0.0f, kWhite, Color(0.5f, 0.5f, 0.5f), 0},
        {"additive, Kr 0", 1, 0.0f, kWhite, Color(0.5f, 0.5f, 0.5f), 0},
        {"black reflect colour", 1, 1.0f, kBlack, Color(0.5f, 0.5f, 0.5f), 0},
    };
    pb->SetValue(dflt_ambient_color, 0, kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb->SetValue(dflt_reflect_comp_mode, 0, c.mode);
        pb->SetValue(dflt_Kr, 0, c.kr);
        pb->SetValue(dflt_reflect_color, 0, c.reflect);
        // Needed in every row: the shader takes the composite mode from the block here, and
        // without this call it would go on using the previous row's mode.
        shader->OnPreRender(0);
        rays.clear();
        HostSample s(shader);
        s.sc.ambientLight = Color(0.5f, 0.5f, 0.5f);
        // Black Cs removes the diffuse part, so just the ambient is left in Ci.
        s.p->Cs = kBlack;
        shader->Shade(*s.p);
        ExpectColor(c.ci, s.p->Ci, "Ci", 1e-6f);
        EXPECT_EQ(Traced(OSTREL_RAY_REFLECTION), c.traced);
        EXPECT_EQ(Traced(OSTREL_RAY_REFRACTION), 0) << "an opaque surface refracts nothing";
    }
}

TEST_F(DefaultShaderTest, TransmissionRefractsTowardsTheTracedColour) {
    HostSample s(shader);
    s.p->Cs = kBlack;
    // A different weight on each channel: red takes all of 0.9, green half of 0.8 and blue
    // nothing, yet one ray serves all three.
    s.p->Tx = Color(1.0f, 0.5f, 0.0f);
    shader->Shade(*s.p);
    // Ci = 0 + Tx (r - 0)
    ExpectColor(Color(0.9f, 0.4f, 0.0f), s.p->Ci, "Ci");
    EXPECT_EQ(Traced(OSTREL_RAY_REFRACTION), 1);
}

TEST_F(DefaultShaderTest, TheCompositeModeIsReadOnlyAtRenderSetUp) {
    pb->SetValue(dflt_ambient_color, 0, kWhite);
    pb->SetValue(dflt_reflect_color, 0, kWhite);
    pb->SetValue(dflt_reflect_comp_mode, 0, 1);
    // Shades with a new sample each time and returns Ci by value, since the packet is gone when
    // the lambda ends.
    auto shade = [&] {
        HostSample s(shader);
        s.sc.ambientLight = Color(0.5f, 0.5f, 0.5f);
        s.p->Cs = kBlack;
        shader->Shade(*s.p);
        return s.p->Ci;
    };
    EXPECT_EQ(shader->reflectCompMode, 0);
    // Kr is left at its default, and a full replacement of 0.5 by the reflected colour shows that
    // default to be 1.
    ExpectColor(reflected, shade(), "still blending");
    shader->OnPreRender(0);
    EXPECT_EQ(shader->reflectCompMode, 1);
    ExpectColor(Color(0.5f, 0.5f, 0.5f) + reflected, shade(), "adding from the next set-up on");
}

// With a white Tx the opacity is just the reflection weight: Kr 2 times (0.5, 0.25, 0) gives (1,
// 0.5, 0).
TEST_F(DefaultShaderTest, AShadowPassAnswersOnlyTheOpacity) {
    struct Case {
        const char* what;
        Color tx;
        float kr;
        Color reflect;
        Color oi;
    };
    const Case cases[] = {
        {"opaque", kBlack, 0.0f, kBlack, kWhite},
        {"clear, no reflection", kWhite, 0.0f, kBlack, kBlack},
        {"clear, reflection of 1 or more on red", kWhite, 2.0f, Color(0.5f, 0.25f, 0.0f),
         Color(1.0f, 0.5f, 0.0f)},
        {"half clear", Color(0.5f, 0.5f, 0.5f), 0.0f, kBlack, Color(0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb->SetValue(dflt_Kr, 0, c.kr);
        pb->SetValue(dflt_reflect_color, 0, c.reflect);
        HostSample s(shader);
        s.sc.mode = SCMODE_SHADOW;
        // HostSample has already built its packet before the mode could be changed, so a second
        // one is made and loaded under the shadow mode.
        s.p = std::make_unique<OtShadePacket>(s.sc, nullptr);
        LoadValues(*s.p, shader);
        // Stops the test if the packet is not in a shadow pass, as the checks below would then say
        // nothing about that path.
        ASSERT_NE(s.p->shadowPass, 0);
        s.p->Tx = c.tx;
        s.p->Ci = Color(0.3f, 0.3f, 0.3f);
        rays.clear();
        shader->Shade(*s.p);
        ExpectColor(c.oi, s.p->Oi, "Oi");
        EXPECT_EQ(s.p->Ci, Color(0.3f, 0.3f, 0.3f)) << "Ci is not written";
        EXPECT_EQ(s.light->calls, 0);
        EXPECT_TRUE(rays.empty());
    }
}

// Each answer is a plain product: diffuse is Kd Cs = 0.5 * (1, 0.5, 0), reflection is Kr times its
// colour = 2 * (0.1, 0.2, 0.3), and transmission is Tx itself. The 1.55 is the default, as no row
// sets it.
TEST_F(DefaultShaderTest, SurfacePropertiesForThePhotonShader) {
    pb->SetValue(dflt_Kd, 0, 0.5f);
    pb->SetValue(dflt_Kr, 0, 2.0f);
    pb->SetValue(dflt_reflect_color, 0, Color(0.1f, 0.2f, 0.3f));
    HostSample s(shader);
    s.p->Cs = Color(1.0f, 0.5f, 0.0f);
    s.p->Tx = Color(0.25f, 0.25f, 0.25f);
    OtPhotonShadePacket photon;
    EXPECT_EQ(shader->GetSurfaceProps(*s.p, photon), 0u);
    ExpectColor(Color(0.5f, 0.25f, 0.0f), photon.diffuse, "diffuse");
    ExpectColor(Color(0.2f, 0.4f, 0.6f), photon.reflect, "reflection");
    ExpectColor(Color(0.25f, 0.25f, 0.25f), photon.transmit, "transmission");
    EXPECT_FLOAT_EQ(photon.ior, 1.55f);
}

TEST_F(DefaultShaderTest, UpdateRecordsTheDialogTimeAndResetPushesNoColours) {
    Interval valid(0, 100);
    shader->Update(320, valid);
    EXPECT_EQ(shader->dialogTime, 320);
    EXPECT_EQ(valid, Interval(0, 100));
    // Validity is not a pure query on this shader: it records the time it is asked about, just as
    // Update does.
    EXPECT_EQ(shader->Validity(640), FOREVER);
    EXPECT_EQ(shader->dialogTime, 640);

    OstrelMtl* mtl = NewMtl();
    mtl->ReplaceReference(kBaseShaderRef, shader);
    // Green differs from the default white Os, so a Reset that pushed its colours would be
    // noticed.
    mtl->SetOsColor(Color(0.0f, 1.0f, 0.0f), 0);
    pb->SetValue(dflt_Kd, 0, 3.0f);
    shader->Reset();
    EXPECT_EQ(pb->GetFloat(dflt_Kd), 1.0f);
    EXPECT_EQ(mtl->GetOsColor(0, FOREVER), Color(0.0f, 1.0f, 0.0f));
    // TearDown deletes the shader, so it is taken off the material first, with false so that
    // dropping the reference leaves it alive.
    mtl->ReplaceReference(kBaseShaderRef, nullptr, false);
    mtl->DeleteMe();
}

// The clone of each shader has its own blocks with the same values; "Ostrel Default" starts its
// own three members afresh.
TEST_F(AdvancedTest, ShadersCloneTheirBlocks) {
    for (ClassDesc2* d : {GetPlasticShaderDesc(), GetDefaultShaderDesc(), GetNoneHighlightDesc()}) {
        SCOPED_TRACE(d->ClassName());
        auto* s = Make<OMaxShaderBase>(d);
        // The first float parameter of the block.
        ParamID id = -1;
        if (IParamBlock2* pb = s->GetParamBlock(0)) {
            // Stops at the first match, since id is then no longer negative. "(None)" has no
            // block, so it skips this and id stays unused.
            for (int j = 0; j < pb->NumParams() && id < 0; ++j)
                if (pb->GetParameterType(pb->IndextoID(j)) == TYPE_FLOAT) id = pb->IndextoID(j);
            ASSERT_TRUE(pb->SetValue(id, 0, 0.25f));
        }
        if (auto* dflt = dynamic_cast<OMaxMainShaderTest2*>(s)) {
            // Values other than 0, so a clone that copied these members would fail the checks for
            // 0 below.
            dflt->reflectCompMode = 1;
            dflt->dialogTime = 100;
        }
        DefaultRemapDir remap;
        auto* copy = static_cast<OMaxShaderBase*>(s->Clone(remap));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ClassID(), s->ClassID());
        EXPECT_EQ(copy->NumParamBlocks(), s->NumParamBlocks());
        if (IParamBlock2* pb = s->GetParamBlock(0)) {
            IParamBlock2* theirs = copy->GetParamBlock(0);
            ASSERT_NE(theirs, nullptr);
            // A separate block owned by the copy: sharing the original's block would let an edit
            // of one shader change the other.
            EXPECT_NE(theirs, pb);
            EXPECT_EQ(theirs->GetFloat(id), 0.25f);
            EXPECT_EQ(theirs->GetOwner(), copy);
        }
        if (auto* dflt = dynamic_cast<OMaxMainShaderTest2*>(copy)) {
            EXPECT_EQ(dflt->reflectCompMode, 0);
            EXPECT_EQ(dflt->dialogTime, 0);
            EXPECT_EQ(dflt->rolloutWindow, nullptr);
        }
        copy->DeleteMe();
        s->DeleteMe();
    }
}

} // namespace
