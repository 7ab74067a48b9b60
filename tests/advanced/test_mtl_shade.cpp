// The advanced material's shading pipeline: the packet a sample shades on, the two passes and
// their composite, the mapped rows, the light bias, the photon and bake answers, and the render's
// begin, frame set-up and end.
#include <cmath>
#include "fixtures.h"
#include "host/testing/msgbox.h"
#include "host/testing/notify.h"
#include "host/testing/scene.h"
#include "host/testing/texmap.h"
#include "materials/advanced/none_shader.h"
#include "probe_shaders.h"

namespace {

using namespace ostrel_testing;

const Color kBlack(0.0f, 0.0f, 0.0f);
const Color kWhite(1.0f, 1.0f, 1.0f);
// Three different channels, so a composite that mixes up red, green and blue cannot pass.
const Color kTint(0.1f, 0.2f, 0.3f);

// A material with probe shaders as base and highlight (Normal composite, amount 1), updated as
// before a render.
class ShadeTest : public MtlFixture {
protected:
    // Gives the material two threads, so thread indices 0 and 1 are inside the tables and 2 is the
    // first one beyond them. Prepare comes last because it has to see both shaders and the colour.
    void SetUp() override {
        MtlFixture::SetUp();
        Settings().threadCount = 2;
        base = new ProbeShader;
        // With this bit the base shader answers photons itself and no photon shader is made. Tests
        // about the photon shader replace the mask before they call Begin.
        base->mask = OSHADER_PROPS_PHOTONS;
        mtl->SetShader(kBaseShader, base, REBUILD_FRESH);
        highlight = new ProbeShader;
        highlight->tint = kTint;
        mtl->SetShader(kHighlightShader, highlight, REBUILD_FRESH);
        mtl->SetCsColor(Color(0.5f, 0.5f, 0.5f), 0);
        Prepare();
    }
    void TearDown() override {
        // A test that stops early leaves the render open, so it is ended here before the material
        // goes. The test for mtl covers the case where the test itself has deleted the material.
        if (mtl && rendering) mtl->RenderEnd(0);
        MtlFixture::TearDown();
    }
    // Needed again after a change to the maps, switches or shaders: it updates the material and
    // then asks its requirements, the order a host follows before a render.
    void Prepare() {
        Update();
        mtl->Requirements(0);
    }
    // Render begin and the set-up of one frame at time 0.
    void Begin() {
        // Render begin must come before the notification, because it is what makes the material
        // listen for frames. The packet tables and the shaders' snapshots are built in the frame
        // set-up, so both steps are needed for a full render state.
        mtl->RenderBegin(0, 0);
        rendering = true;
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    }
    void End() {
        mtl->RenderEnd(0);
        rendering = false;
    }
    // The manager row of shader s's parameter id.
    int Row(int s, ParamID id) {
        // Rows are found by parameter id and shader index together, since base and highlight are
        // the same shader class and share their ids. A missing row is recorded as a failure and 0
        // is returned, so the test runs on without an invalid index.
        TexmapMgr* m = mtl->GetTexmapMgr();
        for (int k = 0; k < TexmapMgr::kRows; ++k)
            if (m->GetParamID(k) == id && m->GetShaderIndex(k) == s) return k;
        ADD_FAILURE() << "no row for " << id;
        return 0;
    }
    TestTexmap* MapRow(int k, AColor color, float amount, float mono = -1.0f) {
        auto* map = new TestTexmap(color);
        // A negative mono, the default, leaves the map's single-channel value as the map was made;
        // colour rows use this and float rows pass a value.
        if (mono >= 0.0f) map->SetMono(mono);
        TexmapMgr* m = mtl->GetTexmapMgr();
        m->SetTexmap(k, map);
        m->SetOn(k, 1, 0);
        m->SetAmount(k, amount, 0);
        return map;
    }
    // Base result alone: Cs (0.5) x colour x Kd, opaque.
    static Color BaseColor(Color colour = Color(0.5f, 0.25f, 1.0f), float kd = 0.5f) {
        // With the defaults this is 0.5 x (0.5, 0.25, 1) x 0.5 = (0.125, 0.0625, 0.25), the
        // probe's unmapped result.
        return Color(0.5f, 0.5f, 0.5f) * colour * kd;
    }
    // Normal composite of the tint over a base colour.
    static Color Composite(Color x) {
        // The tint fills what the base leaves below 1. For the default base this gives 0.1 x 0.875
        // + 0.125 = 0.2125, 0.2 x 0.9375 + 0.0625 = 0.25 and 0.3 x 0.75 + 0.25 = 0.475. The clamp
        // keeps a base above 1 from subtracting tint.
        return Color(kTint.r * std::max(0.0f, 1.0f - x.r) + x.r, kTint.g * std::max(0.0f, 1.0f - x.g) + x.g,
                     kTint.b * std::max(0.0f, 1.0f - x.b) + x.b);
    }
    // Tells by address whether a packet belongs to one of the three tables. The pointer is
    // compared and not followed, so it may name a stack packet that is already gone.
    bool InTables(const OtShadePacket* p) {
        auto inRow = [p](const OstrelMtl::PacketRow& row) {
            return p >= row.packets.get() && p < row.packets.get() + row.count;
        };
        for (int i = 0; i < mtl->rayDepthRowCount; ++i)
            if (inRow(mtl->rayDepthRows[i])) return true;
        for (int i = 0; i < mtl->giDepthRowCount; ++i)
            if (inRow(mtl->giDepthRows[i])) return true;
        return inRow(mtl->singleRow);
    }

    ProbeShader* base = nullptr;
    ProbeShader* highlight = nullptr;
    RenderGlobalContext frame;
    bool rendering = false;
};

void ExpectColor(const Color& got, const Color& want) {
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
}

TEST_F(ShadeTest, TheRayClassAndDepthChooseThePacketOfTheThread) {
    Begin();
    // Where both depths count they differ, so picking the wrong table or depth gives another
    // address. Ray class 4 with ray depth 2 and lighting depth 3, for example, must land in
    // giDepthRows[3].
    struct Case {
        int rayClass, rayDepth, giDepth;
        char table; // 'r' ray depth, 'g' lighting depth, 's' single row
    } cases[] = {{0, 1, 0, 'r'}, {1, 0, 2, 'r'}, {2, 3, 1, 'r'}, {3, 4, 4, 's'},
                 {4, 2, 3, 'g'}, {5, 0, 1, 'g'}, {6, 1, 2, 'g'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ray class " << c.rayClass);
        ScopedContext sc;
        sc->rayClass = c.rayClass;
        sc->rayDepth = c.rayDepth;
        sc->giDepth = c.giDepth;
        sc->threadIndex = 1;
        mtl->Shade(*sc);
        const OtShadePacket* want = c.table == 'r'   ? &mtl->rayDepthRows[c.rayDepth].packets[1]
                                    : c.table == 'g' ? &mtl->giDepthRows[c.giDepth].packets[1]
                                                     : &mtl->singleRow.packets[1];
        EXPECT_EQ(base->lastPacket, want);
        // Ray class 6 stops after the base pass, so its colour is the base result without the
        // tint.
        ExpectColor(sc->out.c, c.rayClass == 6 ? BaseColor() : Composite(BaseColor()));
    }
    // Photons take the ray-depth table.
    ScopedContext sc;
    // Class 4 would take the lighting-depth table in Shade. The photon path ignores the class and
    // goes to row 2 by the ray depth.
    sc->rayClass = 4;
    sc->rayDepth = 2;
    sc->threadIndex = 1;
    sc->photonPacket.sc = sc.sc;
    EXPECT_EQ(mtl->OsPhotonShade(sc->photonPacket), 0x8u);
    EXPECT_EQ(base->lastPacket, &mtl->rayDepthRows[2].packets[1]);
}

// A context beyond the tables built for the frame, or any context while there are none, shades
// on a packet of its own with the same values.
TEST_F(ShadeTest, BeyondTheTablesAStackPacketServes) {
    const int kd = Row(kBaseShader, probe_kd);
    // A mapped row gives the stack packet something to evaluate: Kd must come out as 0.25 and not
    // as the stored 0.5. A packet that was merely blank or had skipped its maps would give another
    // colour.
    MapRow(kd, AColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0.25f);
    Prepare();
    const Color want = Composite(BaseColor(Color(0.5f, 0.25f, 1.0f), 0.25f));
    // One coordinate per case lies outside, at the count itself or below 0, and the others stay
    // valid. This catches a bound tested with <= as well as a missing test for negatives.
    struct Case {
        const char* what;
        int rayClass, rayDepth, giDepth, thread;
    } cases[] = {{"ray depth at the row count", 0, 7, 0, 0},      {"negative ray depth", 1, -1, 0, 0},
                 {"lighting depth at the row count", 4, 0, 5, 0}, {"negative lighting depth", 5, 0, -3, 0},
                 {"thread at the thread count", 3, 0, 0, 2},      {"negative thread", 0, 0, 0, -1}};
    auto run = [&](const char* stage) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << stage << ": " << c.what);
            ScopedContext sc;
            sc->rayClass = c.rayClass;
            sc->rayDepth = c.rayDepth;
            sc->giDepth = c.giDepth;
            sc->threadIndex = c.thread;
            mtl->Shade(*sc);
            EXPECT_FALSE(InTables(base->lastPacket));
            ExpectColor(sc->out.c, want);
            sc->photonPacket.sc = sc.sc;
            // The base shader answers photons itself from the first frame on.
            EXPECT_EQ(mtl->OsPhotonShade(sc->photonPacket), mtl->shaderAnswersPhotons ? 0x8u : 1u);
            // Photons go by the ray depth whatever their class.
            if (c.rayClass < 4 || mtl->rayDepthRowCount == 0) EXPECT_FALSE(InTables(base->lastPacket));
        }
    };
    // The same cases run in three states: without tables because no frame has begun, with tables
    // but outside their range, and with render flag 0, where a frame begins and the ray-depth
    // table still stays empty.
    run("before the first frame");
    Begin();
    ASSERT_EQ(mtl->rayDepthRowCount, 7); // trace depth 5 + 2
    ASSERT_EQ(mtl->giDepthRowCount, 5);  // lighting depth 2 + 3
    run("in a frame");
    End();
    Settings().renderFlag = 0;
    Begin();
    EXPECT_EQ(mtl->rayDepthRowCount, 0);
    run("render flag 0");
}

TEST_F(ShadeTest, WithoutAHighlightPassTheBaseResultStands) {
    Begin();
    struct Case {
        const char* what;
        bool none;
        int mode, rayClass;
        bool engine;
    } cases[] = {{"(None) highlight, engine", true, SCMODE_NORMAL, 0, true},
                 {"(None) highlight, host", true, SCMODE_NORMAL, 0, false},
                 {"shadow mode, engine", false, SCMODE_SHADOW, 0, true},
                 {"shadow mode, host", false, SCMODE_SHADOW, 0, false},
                 {"ray class 6", false, SCMODE_NORMAL, 6, true}};
    // Without transparent shadows a shadow sample is answered black before the base shader runs,
    // and the shadow cases would not reach the base pass at all.
    mtl->SetTranspShadowsOn(1, 0);
    Prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight into the material to act out a missing highlight while the probe stays
        // installed, so the probe can still count calls that should not happen.
        mtl->highlightPresent = c.none ? 0 : 1;
        highlight->shades = 0;
        ScopedContext esc;
        TestShadeContext hsc;
        // The cast gives both arms the type ShadeContext&, so the reference binds to the chosen
        // context itself and results written through it can be read back.
        ShadeContext& sc = c.engine ? static_cast<ShadeContext&>(*esc) : hsc;
        sc.mode = c.mode;
        esc->rayClass = c.rayClass;
        mtl->Shade(sc);
        EXPECT_EQ(highlight->shades, 0);
        ExpectColor(sc.out.c, BaseColor());
        ExpectColor(sc.out.t, kBlack);
    }
    // With the real "(None)" shader the update says so itself.
    mtl->SetShader(kHighlightShader, static_cast<OMaxShaderBase*>(GetNoneHighlightDesc()->Create(FALSE)),
                   REBUILD_FRESH);
    // The update inside Prepare recognises the real "(None)" shader and clears highlightPresent,
    // which the loop above had set by hand.
    Prepare();
    EXPECT_EQ(mtl->highlightPresent, 0);
}

TEST_F(ShadeTest, AnOpaqueShadowIsBlackAndRunsNothing) {
    auto* bump = new TestTexmap;
    // A perturbation that is not zero and a live bump map give the sample something to evaluate;
    // the count at the end shows that it was left alone.
    bump->perturb = Point3(0.0f, 1.0f, 0.0f);
    mtl->SetSubTexmap(map_bump, bump);
    mtl->SetBumpMapOn(1, 0);
    mtl->SetBumpMapAmt(1.0f, 0);
    mtl->SetTranspShadowsOn(0, 0);
    Prepare();
    Begin();
    ScopedContext esc;
    TestShadeContext hsc;
    for (ShadeContext* sc : {static_cast<ShadeContext*>(esc.sc), static_cast<ShadeContext*>(&hsc)}) {
        sc->mode = SCMODE_SHADOW;
        // Starts from white, so black afterwards proves that the material wrote both outputs and
        // did not just leave them as they were.
        sc->out.c = sc->out.t = kWhite;
        mtl->Shade(*sc);
        ExpectColor(sc->out.c, kBlack);
        ExpectColor(sc->out.t, kBlack);
    }
    EXPECT_EQ(base->shades, 0);
    EXPECT_EQ(bump->perturbEvals, 0);
}

// Faceted shading takes the geometric normal, a bump perturbs the normal (against it on a back
// face, and not for lighting rays on the engine's contexts); the context gets its normal and
// index of refraction back, and the material's G-buffer id.
TEST_F(ShadeTest, TheNormalIsPreparedForTheShadersAndGivenBack) {
    auto* bump = new TestTexmap;
    // Added to the normal (0, 0, 1) this gives (1, 0, 1), and normalising it gives (r, 0, r) with
    // r = sqrt(0.5), about 0.7071. On a back face the perturbation is subtracted, which gives (-r,
    // 0, r).
    bump->perturb = Point3(1.0f, 0.0f, 0.0f);
    mtl->SetSubTexmap(map_bump, bump);
    mtl->SetBumpMapAmt(1.0f, 0);
    mtl->SetGBufID(7);
    const Point3 n(0.0f, 0.0f, 1.0f), g(0.0f, 0.6f, 0.8f);
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* what;
        int faceted, bumpOn, backFace, rayClass;
        bool engine;
        Point3 want;
    } cases[] = {{"plain", 0, 0, 0, 0, false, n},
                 {"faceted", 1, 0, 0, 0, false, g},
                 {"bump", 0, 1, 0, 0, false, Point3(r, 0.0f, r)},
                 {"bump on a back face", 0, 1, 1, 0, false, Point3(-r, 0.0f, r)},
                 {"bump, engine", 0, 1, 0, 0, true, Point3(r, 0.0f, r)},
                 {"bump, engine lighting ray", 0, 1, 0, 6, true, n}};
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mtl->SetFaceted(c.faceted, 0);
        mtl->SetBumpMapOn(c.bumpOn, 0);
        Prepare();
        ScopedContext esc;
        SetGeometry(*esc, Point3(0.0f, 0.0f, 0.0f), n, Point3(0.0f, 0.0f, -1.0f));
        SetGeometricNormal(*esc, g);
        esc->rayClass = c.rayClass;
        TestShadeContext hsc;
        hsc.normal = n;
        hsc.gNormal = g;
        // An unusual index of refraction, so finding it unchanged after Shade shows that the
        // context got its own value back.
        hsc.ior = 1.25f;
        ShadeContext& sc = c.engine ? static_cast<ShadeContext&>(*esc) : hsc;
        sc.backFace = c.backFace;
        mtl->Shade(sc);
        EXPECT_FLOAT_EQ(base->lastN.x, c.want.x);
        EXPECT_FLOAT_EQ(base->lastN.y, c.want.y);
        EXPECT_FLOAT_EQ(base->lastN.z, c.want.z);
        // The shader saw the prepared normal, checked above through lastN, while the context must
        // show the original one again after Shade, in the faceted and bump cases too.
        EXPECT_EQ(sc.Normal(), n);
        EXPECT_EQ(sc.out.gbufId, 7);
        if (!c.engine) EXPECT_EQ(hsc.ior, 1.25f);
    }
}

// Render begin makes the clients a material still lacks.
TEST_F(ShadeTest, RenderBeginMakesMissingClients) {
    OstrelMtl* m = nullptr;
    // 0 lets the engine hand out no more clients, so the material is made without them; -1 lifts
    // the limit again before render begin tries a second time.
    Settings().rayClientsLeft = 0;
    Settings().lumaClientsLeft = 0;
    m = NewMtl();
    EXPECT_EQ(m->reflectClient, nullptr);
    Settings().rayClientsLeft = -1;
    Settings().lumaClientsLeft = -1;
    m->RenderBegin(0, 0);
    ASSERT_NE(m->reflectClient, nullptr);
    ASSERT_NE(m->lumaClient, nullptr);
    // The clients made late must also be told that the render has begun, just like those made with
    // the material.
    EXPECT_EQ(CallLog(m->refractClient).back(), "BeginRender(1)");
    m->RenderEnd(0);
    m->DeleteMe();
}

// The highlight pass starts black and opaque: a highlight that writes nothing adds nothing.
TEST_F(ShadeTest, AHighlightThatWritesNothingLeavesTheBase) {
    highlight->silent = true;
    Begin();
    ScopedContext esc;
    esc->rayClass = 3;
    TestShadeContext hsc;
    for (ShadeContext* sc : {static_cast<ShadeContext*>(esc.sc), static_cast<ShadeContext*>(&hsc)}) {
        mtl->Shade(*sc);
        // The highlight pass did run, so the unchanged base colour comes from its black and opaque
        // start and not from a skipped pass.
        EXPECT_EQ(highlight->lastPass, 1);
        ExpectColor(sc->out.c, BaseColor());
        ExpectColor(sc->out.t, kBlack);
    }
}

// The rows of the Part's examples, through the engine's packets and through a host context.
TEST_F(ShadeTest, MappedRowsTakeTheirMapsValues) {
    // A float row moves from its stored value towards the map by the amount: 0.5 + (0.2 - 0.5) x
    // 0.5 = 0.35. A colour row covers the stored colour by the map's alpha, so black with alpha 0
    // leaves it unchanged whatever the amount.
    struct Case {
        const char* what;
        bool colour;
        AColor map;
        float amount, mono;
        Color wantColour;
        float wantKd;
        int mapped;
    } cases[] = {
        {"float, amount 1", false, AColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0.2f, Color(0.5f, 0.25f, 1.0f), 0.2f,
         1},
        {"float, amount 0.5", false, AColor(0.0f, 0.0f, 0.0f, 1.0f), 0.5f, 0.2f, Color(0.5f, 0.25f, 1.0f),
         0.35f, 1},
        {"float, amount 0: not mapped", false, AColor(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, 0.2f,
         Color(0.5f, 0.25f, 1.0f), 0.5f, 0},
        {"colour, black with alpha 0", true, AColor(0.0f, 0.0f, 0.0f, 0.0f), 0.7f, -1.0f,
         Color(0.5f, 0.25f, 1.0f), 0.5f, 1},
        {"colour, alpha 1 and amount 1", true, AColor(0.9f, 0.1f, 0.3f, 1.0f), 1.0f, -1.0f,
         Color(0.9f, 0.1f, 0.3f), 0.5f, 1},
        // (0.5, 0.25, 1) x 0.5 + (0.2, 0.2, 0.2) = (0.45, 0.325, 0.7), half of the way there.
        {"colour, premultiplied half alpha", true, AColor(0.2f, 0.2f, 0.2f, 0.5f), 0.5f, -1.0f,
         Color(0.475f, 0.2875f, 0.85f), 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int k = Row(kBaseShader, c.colour ? probe_color : probe_kd);
        MapRow(k, c.map, c.amount, c.mono);
        Prepare();
        Begin();
        // An amount of 0 keeps the row out of the frame's mapped set altogether, so its map costs
        // nothing per sample.
        EXPECT_EQ(mtl->mappedCount, c.mapped);
        ScopedContext esc;
        TestShadeContext hsc;
        for (ShadeContext* sc : {static_cast<ShadeContext*>(esc.sc), static_cast<ShadeContext*>(&hsc)}) {
            mtl->Shade(*sc);
            ExpectColor(base->lastKdColor, c.wantColour * c.wantKd);
        }
        // The render ends before the map is removed, and the row is cleared so that the next case
        // starts with the stored value again.
        End();
        mtl->GetTexmapMgr()->SetTexmap(k, nullptr);
    }
}

// A row of a type that is neither float nor colour (a damaged manager) is reported, by the frame's
// snapshot once and by every host-context sample, and is never mapped.
TEST_F(ShadeTest, ARowOfAnotherTypeIsReportedAndLeftUnmapped) {
    const int k = Row(kBaseShader, probe_kd);
    MapRow(k, AColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0.2f);
    // Set behind the manager's back after the row was mapped in the normal way, so the type is the
    // one thing wrong with the row.
    mtl->GetTexmapMgr()->rowType[k] = 7;
    MessageBoxHook boxes;
    // One answer is queued for the one box expected from the frame set-up. The two host samples
    // further down need two more.
    boxes.Expect(IDOK);
    Begin();
    EXPECT_EQ(mtl->mappedCount, 0);
    ScopedContext esc;
    mtl->Shade(*esc);
    EXPECT_EQ(boxes.Calls().size(), 1u) << "the engine's samples report nothing";
    boxes.Expect(IDOK);
    boxes.Expect(IDOK);
    TestShadeContext hsc;
    mtl->Shade(hsc);
    mtl->Shade(hsc);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    for (const MessageBoxCall& box : boxes.Calls()) {
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "Notifier...");
        EXPECT_EQ(box.text,
                  "Error - unidentified slottype = 7\nOnly floats and colors are currently supported.");
        EXPECT_EQ(box.flags, UINT(MB_OK | MB_ICONEXCLAMATION));
    }
}

// A shader parameter whose id lies beyond the packet's 256 entries per shader maps nothing and
// disturbs no other row.
TEST_F(ShadeTest, AParameterIdBeyondThePacketsEntriesIsSkipped) {
    // This descriptor adds the parameter probe_far, which the usual probe does not have. The
    // fixture's base pointer is moved to the new shader, since the replaced one no longer receives
    // samples.
    auto* farShader = new ProbeShader(&farShaderDesc);
    mtl->SetShader(kBaseShader, farShader, REBUILD_FRESH);
    base = farShader;
    Prepare();
    MapRow(Row(kBaseShader, probe_far), AColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0.9f);
    MapRow(Row(kBaseShader, probe_kd), AColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0.3f);
    Prepare();
    Begin();
    // Two rows have a live map and one is counted: the far row is left out and the Kd row is still
    // mapped.
    EXPECT_EQ(mtl->mappedCount, 1);
    ScopedContext esc;
    TestShadeContext hsc;
    for (ShadeContext* sc : {static_cast<ShadeContext*>(esc.sc), static_cast<ShadeContext*>(&hsc)}) {
        mtl->Shade(*sc);
        ExpectColor(base->lastKdColor, Color(0.5f, 0.25f, 1.0f) * 0.3f);
        EXPECT_EQ(base->lastPass, 0);
    }
}

TEST_F(ShadeTest, TheDiffusionMapBiasesTheLight) {
    auto* diffusion = new TestTexmap;
    diffusion->SetMono(1.0f);
    mtl->SetSubTexmap(map_diffusion, diffusion);
    // The bias without a map is 0.5, and the map, which is 1, pulls it up by its amount: 0.5 + (1
    // - 0.5) x 0.5 = 0.75, and the full 1 at amount 1. Switched off, the amount has no effect.
    struct Case {
        int on;
        float amount, bias;
    } cases[] = {{0, 0.5f, 0.5f}, {1, 0.0f, 0.5f}, {1, 0.5f, 0.75f}, {1, 1.0f, 1.0f}};
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << ", amount " << c.amount);
        mtl->SetLdMapOn(c.on, 0);
        mtl->SetLdMapAmt(c.amount, 0);
        Prepare();
        ScopedContext esc;
        TestShadeContext hsc;
        for (ShadeContext* sc : {static_cast<ShadeContext*>(esc.sc), static_cast<ShadeContext*>(&hsc)}) {
            mtl->Shade(*sc);
            EXPECT_FLOAT_EQ(base->lastBias, c.bias);
        }
        // The photon path reads the same bias as shading, so it has to evaluate the diffusion map
        // as well.
        esc->photonPacket.sc = esc.sc;
        mtl->OsPhotonShade(esc->photonPacket);
        EXPECT_FLOAT_EQ(base->lastBias, c.bias);
    }
}

TEST_F(ShadeTest, AnEnginePhotonPassAnswersAndRestoresTheNormal) {
    Begin();
    ScopedContext sc;
    sc->photonPass = 1;
    sc->photonPacket.sc = sc.sc;
    // A flag already set before the call must survive: the answer 0x8 is joined to 0x20 and gives
    // 0x28.
    sc->photonFlags = 0x20;
    mtl->Shade(*sc);
    EXPECT_EQ(sc->photonFlags, 0x28u);
    EXPECT_EQ(sc->photonShaded, 1);
    EXPECT_EQ(base->shades, 0);
    // Only the diffuse part wanted: the sample is shaded.
    sc->diffuseOnly = 1;
    // Cleared by hand, because the first call left it at 1 and the check below must show that this
    // call did not set it.
    sc->photonShaded = 0;
    mtl->Shade(*sc);
    EXPECT_EQ(sc->photonShaded, 0);
    EXPECT_EQ(base->shades, 1);
}

TEST_F(ShadeTest, ABakeRunsTheBaseShadersBakeOnTheFullEvaluation) {
    MapRow(Row(kBaseShader, probe_kd), AColor(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0.4f);
    Prepare();
    // There is no Begin here, so the bake finds no packet table and still has to evaluate the
    // mapped row and the bias in full.
    ScopedContext sc;
    sc->bakePass = 1;
    mtl->Shade(*sc);
    EXPECT_EQ(base->bakes, 1);
    EXPECT_EQ(base->shades, 0);
    ExpectColor(base->lastKdColor, Color(0.5f, 0.25f, 1.0f) * 0.4f);
    EXPECT_FLOAT_EQ(base->lastBias, 0.5f);
}

// The photon shader follows the base shader's surface properties and the generators' caustics.
TEST_F(ShadeTest, ThePhotonShaderFollowsTheMaskAndTheCaustics) {
    // Diffuse alone gives mode 0 with just the luma client. Diffuse plus a matching caustic gives
    // 4 with all three clients, even if one caustic is on. Without diffuse, the caustics choose 1
    // for reflection, 2 for refraction and 3 for both, and no caustic means no photon shader.
    struct Case {
        ULONG mask;
        int reflectCaustics, refractCaustics;
        int mode; // -1 none
        bool reflection, refraction, luma;
    } cases[] = {
        {OSHADER_PROPS_DIFFUSE, 0, 0, 0, false, false, true},
        {OSHADER_PROPS_DIFFUSE | OSHADER_PROPS_REFLECT, 1, 0, 4, true, true, true},
        {OSHADER_PROPS_DIFFUSE | OSHADER_PROPS_TRANSMIT, 0, 1, 4, true, true, true},
        {OSHADER_PROPS_DIFFUSE | OSHADER_PROPS_REFLECT, 0, 1, 0, false, false,
         true}, // no reflection caustics
        {OSHADER_PROPS_REFLECT | OSHADER_PROPS_TRANSMIT, 1, 1, 3, true, true, false},
        {OSHADER_PROPS_REFLECT | OSHADER_PROPS_TRANSMIT, 1, 0, 1, true, false, false},
        {OSHADER_PROPS_REFLECT | OSHADER_PROPS_TRANSMIT, 0, 1, 2, false, true, false},
        {OSHADER_PROPS_REFLECT | OSHADER_PROPS_TRANSMIT, 0, 0, -1, false, false, false},
        {0, 0, 0, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mask " << c.mask << ", caustics " << c.reflectCaustics << c.refractCaustics);
        // Clears the engine's record, so the lines gathered below belong to this case alone. It
        // has to come before Begin, which is where the photon shader is made.
        ResetEngine();
        base->mask = c.mask;
        mtl->GetReflectGen()->GetParamBlock(0)->SetValue(refl_gen_caustics_on, 0, c.reflectCaustics);
        mtl->GetRefractGen()->GetParamBlock(0)->SetValue(refr_gen_caustics_on, 0, c.refractCaustics);
        Begin();
        std::vector<std::string> made;
        // Calling rfind with position 0 tests whether the line starts with the name, which picks
        // the calls that create a photon shader out of everything else the engine recorded.
        for (const std::string& line : EngineRecord())
            if (line.rfind("GetNewOsStdPhotonShader", 0) == 0) made.push_back(line);
        if (c.mode < 0) {
            EXPECT_TRUE(made.empty());
            EXPECT_EQ(mtl->photonShader, nullptr);
        } else {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0], "GetNewOsStdPhotonShader(" + std::to_string(c.mode) + ", " +
                                   Ptr(c.reflection ? mtl->reflectClient : nullptr) + ", " +
                                   Ptr(c.refraction ? mtl->refractClient : nullptr) + ", " +
                                   Ptr(c.luma ? mtl->lumaClient : nullptr) + ")");
        }
        EXPECT_EQ(mtl->shaderAnswersPhotons, 0);
        // Without a photon shader the photon is absorbed; with one, its answer counts.
        ScopedContext sc;
        sc->photonPacket.sc = sc.sc;
        EXPECT_EQ(mtl->OsPhotonShade(sc->photonPacket),
                  c.mode < 0 ? ULONG(PHOTON_ABSORBED) : Settings().photonFlags);
        End();
    }
}

TEST_F(ShadeTest, AShaderThatAnswersPhotonsGetsNoPhotonShader) {
    // Diffuse by itself would bring a photon shader of mode 0. The photon bit next to it takes
    // precedence, and the shader's answer 0x12 comes back unchanged.
    base->mask = OSHADER_PROPS_PHOTONS | OSHADER_PROPS_DIFFUSE;
    base->photonAnswer = 0x12;
    Begin();
    EXPECT_EQ(mtl->shaderAnswersPhotons, 1);
    EXPECT_EQ(mtl->photonShader, nullptr);
    ScopedContext sc;
    sc->photonPacket.sc = sc.sc;
    EXPECT_EQ(mtl->OsPhotonShade(sc->photonPacket), 0x12u);
    EXPECT_EQ(base->photons, 1);
}

TEST_F(ShadeTest, ThePhotonShaderIsRemadeEachFrameAndGoesWithPhotonShadingOff) {
    base->mask = OSHADER_PROPS_DIFFUSE;
    // Counted before the render, so the checks compare differences and do not depend on photon
    // shaders that may exist elsewhere.
    const int live = LivePhotonShaders();
    Begin();
    IOsStdPhotonShader* first = mtl->photonShader;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CallLog(first), std::vector<std::string>{"Prepare()"});
    ScopedContext sc;
    sc->photonPacket.sc = sc.sc;
    mtl->OsPhotonShade(sc->photonPacket);
    // The photon shader is first asked whether the photon is absorbed and then shades it; both
    // follow the Prepare of the frame set-up.
    EXPECT_EQ(CallLog(mtl->photonShader),
              (std::vector<std::string>{"Prepare()", "PhotonAbsorbed()", "PhotonShade()"}));
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    // Two frames have been set up and the count is up by one, so the second frame released the
    // first frame's photon shader. The pointer in first must not be used from here on.
    EXPECT_EQ(LivePhotonShaders(), live + 1);
    Settings().photonShadingOn = 0;
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(LivePhotonShaders(), live);
}

TEST_F(ShadeTest, ThePhotonShaderTakesTheGeneratorsSettings) {
    base->mask = OSHADER_PROPS_DIFFUSE;
    // The probe must ask for both generators, or their settings would not be passed on.
    base->requirements = OSHADER_REQ_REFLECT_GEN | OSHADER_REQ_REFRACT_GEN;
    mtl->GetReflectGen()->GetParamBlock(0)->SetValue(refl_gen_caustics_on, 0, 0);
    RefractGen* refract = mtl->GetRefractGen();
    refract->GetParamBlock(0)->SetValue(refr_gen_caustics_on, 0, 1);
    refract->GetParamBlock(0)->SetValue(refr_absorptivity_lock, 0, 0);
    // The generator's type 1 arrives at the photon shader as 2, because 0 there means no
    // absorption. With absorption switched off, the same generator setting gives
    // SetAbsorptionType(0) and none of the values below.
    refract->SetAbsorptionType(1, 0);
    refract->SetAbsorptivityRed(0.25f, 0);
    refract->SetAbsorptivityGreen(0.5f, 0);
    refract->SetAbsorptivityBlue(0.75f, 0);
    refract->SetAbsorptionStart(2.0f, 0);
    refract->SetAbsorptionEnd(8.0f, 0);
    Interval v = FOREVER;
    const int steps = refract->GetSpectralSteps(0, v);
    Prepare();
    struct Case {
        int absorption;
        std::vector<std::string> middle;
    } cases[] = {{0, {"SetAbsorptionType(0)"}},
                 {1,
                  {"SetAbsorptionType(2)", "SetAbsorptionStart(2)", "SetAbsorptionEnd(8)",
                   "SetAbsorptivityRed(0.25)", "SetAbsorptivityGreen(0.5)", "SetAbsorptivityBlue(0.75)"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "absorption " << c.absorption);
        refract->GetParamBlock(0)->SetValue(refr_absorption_on, 0, c.absorption);
        Begin();
        ASSERT_NE(mtl->photonShader, nullptr);
        std::vector<std::string> want = {"SetReflectCaustics(0)", "SetReflectGloss(0)",
                                         "SetRefractCaustics(1)"};
        want.insert(want.end(), c.middle.begin(), c.middle.end());
        // The empty string marks the place of the spectral steps, whose text depends on the number
        // read from the generator and cannot be a literal here.
        for (const char* tail : {"SetDispersionOn(0)", "", "SetRefractGloss(0)", "Prepare()"})
            want.push_back(*tail ? tail : "SetSpectralSteps(" + std::to_string(steps) + ")");
        std::vector<std::string> got = CallLog(mtl->photonShader);
        // Three leading calls and six absorption calls put the curves at index 9, just before
        // SetDispersionOn. Their argument is not known to the test, so the received text is copied
        // into the expected list and its start is checked separately.
        if (c.absorption && mtl->GetRefractGen()->GetAbsorptionCurves(0, v)) {
            // The curves come last among the absorption settings.
            want.insert(want.begin() + 9, got[9]);
            EXPECT_EQ(got[9].rfind("SetAbsorptionCurves(", 0), 0u);
        }
        EXPECT_EQ(got, want);
        End();
    }
}

TEST_F(ShadeTest, TheTablesAreSizedByTheEngineAndRebuiltOnlyWhenTheyMustBe) {
    Settings().threadCount = 3;
    Settings().maxTraceDepth = 5;
    Settings().giDepth = 2;
    // The first item is switched on and counts with 1 + 2 + 3 = 6, which beats the trace depth 5
    // and gives 8 rows. The second is off; had it counted, its sum of 27 would have given 29.
    Settings().renderItems = {{1, {1, 2, 3}}, {0, {9, 9, 9}}};
    Begin();
    EXPECT_EQ(mtl->rayDepthRowCount, 8); // max(5, 1 + 2 + 3) + 2
    EXPECT_EQ(mtl->giDepthRowCount, 5);
    for (int i = 0; i < mtl->rayDepthRowCount; ++i)
        EXPECT_EQ(mtl->rayDepthRows[i].count, 3);
    EXPECT_EQ(mtl->singleRow.count, 3);
    EXPECT_EQ(mtl->singleRow.packets[2].mtl, static_cast<IOShaderBaseMtl*>(mtl));
    const OtShadePacket* ray = mtl->rayDepthRows[0].packets.get();
    const OtShadePacket* gi = mtl->giDepthRows[0].packets.get();

    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    EXPECT_EQ(mtl->rayDepthRows[0].packets.get(), ray) << "same counts, same table";
    EXPECT_EQ(mtl->giDepthRows[0].packets.get(), gi);

    // The trace depth 9 now beats the sum 6, so the ray table grows to 9 + 2 = 11 rows. The
    // lighting table depends on another setting and must keep its address.
    Settings().maxTraceDepth = 9;
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    EXPECT_EQ(mtl->rayDepthRowCount, 11);
    EXPECT_EQ(mtl->giDepthRows[0].packets.get(), gi);

    // Same row counts, other thread count: every row gets packets for every thread.
    Settings().threadCount = 4;
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    EXPECT_EQ(mtl->rayDepthRowCount, 11);
    for (int i = 0; i < mtl->giDepthRowCount; ++i)
        EXPECT_EQ(mtl->giDepthRows[i].count, 4);
    ScopedContext sc;
    // Thread 3 and ray depth 10 are the last valid indices after the change, so the sample must
    // use a table packet and not one on the stack.
    sc->threadIndex = 3;
    sc->rayDepth = 10;
    mtl->Shade(*sc);
    EXPECT_EQ(base->lastPacket, &mtl->rayDepthRows[10].packets[3]);

    End();
    EXPECT_EQ(mtl->rayDepthRowCount, 0);
    EXPECT_EQ(mtl->giDepthRowCount, 0);
    EXPECT_EQ(mtl->singleRow.count, 0);
    EXPECT_EQ(mtl->renderFlag, 0);
}

// Caustics stay on for a generator only when its own switch and the engine's are on, and only
// while the render flag is set.
TEST_F(ShadeTest, TheCausticsOffFlagsFollowTheGeneratorsAndTheEngine) {
    // Read the last two columns as off flags. With flag 1, engine 1 and reflection alone switched
    // on, they are 0 and 1. With render flag 0 both stay 0 even though both switches are off.
    struct Case {
        int renderFlag, engine, reflectOn, refractOn;
        int reflectOff, refractOff;
    } cases[] = {{1, 0, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 1}, {1, 1, 0, 1, 1, 0}, {0, 1, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.renderFlag << ", engine " << c.engine << ", switches "
                                        << c.reflectOn << c.refractOn);
        Settings().renderFlag = c.renderFlag;
        Settings().caustics = c.engine;
        mtl->GetReflectGen()->GetParamBlock(0)->SetValue(refl_gen_caustics_on, 0, c.reflectOn);
        mtl->GetRefractGen()->GetParamBlock(0)->SetValue(refr_gen_caustics_on, 0, c.refractOn);
        Begin();
        EXPECT_EQ(mtl->ReflectCausticsOff(), c.reflectOff);
        EXPECT_EQ(mtl->RefractCausticsOff(), c.refractOff);
        End();
    }
}

TEST_F(ShadeTest, TheSnapshotFillsEveryPacketAndTheShaders) {
    // The values are set after the last Prepare, so they can reach the packets only through the
    // snapshot that Begin triggers.
    base->GetParamBlock(0)->SetValue(probe_kd, 0, 0.125f);
    highlight->GetParamBlock(0)->SetValue(probe_color, 0, Color(0.3f, 0.6f, 0.9f));
    Begin();
    const int kd = Row(kBaseShader, probe_kd), hc = Row(kHighlightShader, probe_color);
    EXPECT_FLOAT_EQ(base->paramFloats[kd], 0.125f);
    ExpectColor(highlight->paramColors[hc], Color(0.3f, 0.6f, 0.9f));
    // One packet from each table, taken from the last ray row (6 of 0 to 6) and the last lighting
    // row (4 of 0 to 4), to catch a fill that stops early.
    for (const OtShadePacket* p :
         {&mtl->rayDepthRows[6].packets[1], &mtl->giDepthRows[4].packets[0], &mtl->singleRow.packets[1]}) {
        EXPECT_EQ(p->rowIndex[probe_kd], kd);
        // The index has 256 entries per shader: the base uses its parameter id directly and the
        // highlight the id plus 256. The entry holds the manager row, or -1 where no row has that
        // id. Colour values are split in the same way, but by row.
        EXPECT_EQ(p->rowIndex[256 + probe_color], hc);
        EXPECT_EQ(p->rowIndex[256 + probe_kd + 10], -1);
        EXPECT_FLOAT_EQ(p->floatValues[kd], 0.125f);
        ExpectColor(p->colorValues[256 + hc], Color(0.3f, 0.6f, 0.9f));
    }
}

TEST_F(ShadeTest, RenderCallsReachClientsAndShadersInOrder) {
    // Render begin is called directly and not through Begin(), so the clients' logs can be checked
    // and cleared before the frame set-up adds to them. The flag is set by hand so that TearDown
    // still ends the render after a failure.
    mtl->RenderBegin(7, 0);
    rendering = true;
    for (OstrelRayClient* c : {mtl->reflectClient, mtl->refractClient})
        EXPECT_EQ(CallLog(c).back(), "BeginRender(1)");
    EXPECT_EQ(CallLog(mtl->lumaClient).back(), "BeginRender(1)");
    ClearCallLog(mtl->reflectClient);
    ClearCallLog(mtl->refractClient);
    // Differs from the 7 given to render begin, so the events show which time each call received.
    frame.time = 9;
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    BroadcastNotification(NOTIFY_POST_RENDERFRAME, &frame);
    End();
    for (ProbeShader* s : {base, highlight})
        EXPECT_EQ(s->events, (std::vector<std::string>{"OnRenderBegin(7)", "OnPreRender(9)",
                                                       "OnPostRender(9)", "OnRenderEnd(0)"}));
    // The probe uses no generator: the clients get their environment only.
    for (OstrelRayClient* c : {mtl->reflectClient, mtl->refractClient})
        EXPECT_EQ(CallLog(c), (std::vector<std::string>{"SetEnvMode(0)", "SetEnvMap(null)",
                                                        "SetEnvColor(0, 0, 0)", "SetEnvMapAmount(1)"}));
    // Unregistered: nothing is called any more.
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    EXPECT_EQ(base->events.size(), 4u);
}

TEST_F(ShadeTest, TheClientsTakeTheEnvironmentMapAndTheGeneratorsTracingOffAtFlag0) {
    auto* env = new TestTexmap;
    mtl->SetSubTexmap(map_env, env);
    mtl->SetEnvMapOn(1, 0);
    base->requirements = OSHADER_REQ_REFLECT_GEN | OSHADER_REQ_REFRACT_GEN;
    Prepare();
    // Flag 1 comes first and flag 0 second, on the same material, so the tracing switched off in
    // the second round must come from that round's frame set-up.
    for (int flag : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "render flag " << flag);
        Settings().renderFlag = flag;
        mtl->RenderBegin(0, 0);
        rendering = true;
        ClearCallLog(mtl->reflectClient);
        ClearCallLog(mtl->refractClient);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
        for (OstrelRayClient* c : {mtl->reflectClient, mtl->refractClient}) {
            std::vector<std::string> log = CallLog(c);
            // The four environment calls are followed by the generators' settings. The exact count
            // is left open, and the assertion protects the slice of four below.
            ASSERT_GT(log.size(), 4u);
            EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
                      (std::vector<std::string>{"SetEnvMode(2)", "SetEnvMap(" + Ptr(env) + ")",
                                                "SetEnvColor(0, 0, 0)", "SetEnvMapAmount(1)"}));
            // Compares two truths: with flag 0 tracing off must be the last call, so that no later
            // setting can undo it, and with flag 1 it must not be the last.
            EXPECT_EQ(log.back() == "SetTraceOn(0)", flag == 0);
        }
        End();
    }
}

// Each link from the hook to the engine missing in turn: render begin, the frame set-up, shading
// on both kinds of context, the photon answer and render end fault nowhere.
TEST_F(ShadeTest, AMissingLinkFaultsNowhere) {
    struct Case {
        const char* what;
        // Points to the engine setting to clear; null stands for the case where the material's
        // hook reference is removed instead.
        int EngineSettings::*link;
    } cases[] = {{"no management", &EngineSettings::hooksHaveManagement},
                 {"no ray server", &EngineSettings::hasRayServer},
                 {"no lighting server", &EngineSettings::hasLumaServer},
                 {"no render options", &EngineSettings::hasRenderOptions},
                 {"no photon shaders", &EngineSettings::makePhotonShaders},
                 {"no hook", nullptr}};
    base->mask = OSHADER_PROPS_DIFFUSE | OSHADER_PROPS_REFLECT;
    base->requirements = OSHADER_REQ_REFLECT_GEN | OSHADER_REQ_REFRACT_GEN;
    Prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made while the engine is still complete and cut off afterwards, so the material has to
        // cope with a link that goes missing later in its life.
        OstrelMtl* m = NewMtl();
        auto* b = new ProbeShader;
        b->mask = base->mask;
        b->requirements = base->requirements;
        m->SetShader(kBaseShader, b, REBUILD_FRESH);
        m->SetCsColor(Color(0.5f, 0.5f, 0.5f), 0);
        if (c.link)
            Settings().*c.link = 0;
        else
            m->ReplaceReference(kHookRef, nullptr);
        Interval valid = FOREVER;
        m->Update(0, valid);
        m->Requirements(0);
        EXPECT_EQ(m->RenderBegin(0, 0), 1);
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
        ScopedContext esc;
        TestShadeContext hsc;
        for (ShadeContext* sc : {static_cast<ShadeContext*>(esc.sc), static_cast<ShadeContext*>(&hsc)}) {
            m->Shade(*sc);
            // The probe's colour 0.5 times Kd 0.5 gives 0.25, so the sample was really shaded with
            // the right values and did not just return early.
            EXPECT_FLOAT_EQ(b->lastKdColor.r, 0.25f);
        }
        esc->photonPacket.sc = esc.sc;
        m->OsPhotonShade(esc->photonPacket);
        BroadcastNotification(NOTIFY_POST_RENDERFRAME, &frame);
        EXPECT_EQ(m->RenderEnd(0), 1);
        m->DeleteMe();
        // Puts the broken link back for the next case, after the material is gone. The reset also
        // drops the fixture's thread count, which is why that is set again.
        ResetEngine();
        Settings().threadCount = 2;
    }
}

// A material deleted in the middle of a render takes its photon shader along and is called for
// no further frame.
TEST_F(ShadeTest, AMaterialDeletedDuringARenderLeavesNothingBehind) {
    const int live = LivePhotonShaders();
    base->mask = OSHADER_PROPS_DIFFUSE;
    Begin();
    ASSERT_EQ(LivePhotonShaders(), live + 1);
    mtl->DeleteMe();
    // Tells TearDown that there is no material left, so it does not call RenderEnd on it although
    // the rendering flag is still set.
    mtl = nullptr;
    EXPECT_EQ(LivePhotonShaders(), live);
    // The render was not ended before the deletion, so the material must have stopped listening by
    // itself. If it were still registered, these calls would reach a deleted object.
    BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &frame);
    BroadcastNotification(NOTIFY_POST_RENDERFRAME, &frame);
}

} // namespace
