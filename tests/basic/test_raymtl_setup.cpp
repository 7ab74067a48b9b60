// The basic material's render set-up: requirements and mappings, render begin and end with the
// frame notifications, and what each frame pushes into the engine clients and photon shader.
#include <functional>
#include <string>
#include <vector>
#include "basic_fixture.h"
#include "host/bitarray.h"
#include "host/notify.h"
#include "host/shadectx.h"
#include "host/testing/notify.h"
#include "test_maps.h"
#include "tests/common/descriptor_errors.h"

using ostrel_testing::CallLog;
using ostrel_testing::Ptr;
using ostrel_testing::Settings;
using Log = std::vector<std::string>;

namespace {

// Drives the material through requirement queries and whole renders, and checks the answers and
// the calls that reach the engine's test doubles. RenderBegin registers the material for frame
// notifications and makes missing clients; a pre-frame broadcast then pushes the current settings
// into the reflection and refraction clients and asks for a photon shader, until RenderEnd
// unregisters it. Settings() and the engine record are shared by everything in a test, so tests
// that need a different engine reset it and change the settings before they make a new material.
// The call logs accumulate, which is why they are cleared before the part under test.
TEST(BasicRenderBlocks, NoDescriptorErrors) { EXPECT_TRUE(NoDescriptorErrors()); }

// A map whose own requirements the test chooses.
class RequirementMap : public SlotMap {
public:
    // The default of 0 gives a map that adds no bits of its own, so a case shows purely what the
    // material adds for having a map in that slot.
    explicit RequirementMap(ULONG req = 0) : req(req) {}
    ULONG Requirements(int) override { return req; }
    ULONG req;
};

constexpr ULONG kReflectionBits = 0x10000000; // the engine's answer when reflection is wanted
constexpr ULONG kRefractionBits = 0x20000000; // ... and refraction
constexpr ULONG kBase = 0x40000 | 0x400;      // the material's own bit and Phong shading

// Empties the validity interval first, so that Update at time 0 cannot take the cached values as
// still current. The interval that Update narrows is not needed here.
void Refresh(RayMtl* m) {
    Interval valid = FOREVER;
    m->ivalid.SetEmpty();
    m->Update(0, valid);
}

TEST_F(BasicMtlTest, RequirementsFollowTheMaterialsState) {
    // One state per case: set changes a fresh material, and expected is the complete mask, so a
    // surplus bit fails as well as a missing one.
    struct Case {
        const char* name;
        std::function<void(RayMtl*)> set;
        ULONG expected;
    };
    const Color black(0.0f, 0.0f, 0.0f);
    // The rows pair states that differ in one respect. Asking for 0x10 brings 0x100 along from the
    // bump slot but not from the diffuse slot, and 0x10000 brings 0x20000 in the same way. The
    // shading types 1, 3 and 4 keep 0x400, while 0 and 5 lose it.
    const Case cases[] = {
        {"after reset", [](RayMtl*) {}, kBase},
        {"reflect mode 2, black", [&](RayMtl* m) { m->SetReflectColorOn(2, 0); }, kBase | kReflectionBits},
        {"reflect mode 1, black", [&](RayMtl* m) { m->SetReflectColorOn(1, 0); }, kBase},
        {"reflect mode 0, no amount",
         [&](RayMtl* m) {
             // Mode 0 goes by the amount and ignores the colour, so even white asks for no
             // reflection while the amount is unset. Mode 1 goes by the colour, and mode 2 asks
             // even when it is black.
             m->SetReflectColorOn(0, 0);
             m->SetReflect(Color(1.0f, 1.0f, 1.0f), 0);
         },
         kBase},
        {"reflect mode 0 with an amount",
         [&](RayMtl* m) {
             m->SetReflectColorOn(0, 0);
             m->SetReflectAmount(0.3f, 0);
         },
         kBase | kReflectionBits},
        {"reflect colour", [&](RayMtl* m) { m->SetReflect(Color(0.0f, 0.0f, 0.1f), 0); },
         kBase | kReflectionBits},
        {"reflect map", [](RayMtl* m) { m->SetSubTexmap(slot_reflect, new RequirementMap); },
         kBase | kReflectionBits},
        {"reflect map switched off",
         [](RayMtl* m) {
             // The map asks for 0x8, so the plain kBase expected here shows that a switched-off
             // slot drops both the map's own bits and the reflection it would cause.
             m->SetSubTexmap(slot_reflect, new RequirementMap(0x8));
             m->SetMapOn(slot_reflect, 0);
         },
         kBase},
        {"transparency colour", [&](RayMtl* m) { m->SetTransparency(Color(0.5f, 0.0f, 0.0f), 0); },
         kBase | kRefractionBits | 0x800000},
        {"transparency with transparent shadows",
         [&](RayMtl* m) {
             // The shadow bit comes on top of the transparency bits: 0x40400, 0x20000000, 0x800000
             // and 0x2000000 make 0x22840400. The next case shows that the shadow switch alone
             // adds nothing.
             m->SetTransparency(Color(0.5f, 0.0f, 0.0f), 0);
             m->SetTransparentShadows(1);
         },
         kBase | kRefractionBits | 0x800000 | 0x2000000},
        {"transparent shadows, black and no map",
         [&](RayMtl* m) {
             m->SetTransparency(black, 0);
             m->SetTransparentShadows(1);
         },
         kBase},
        {"transparency map", [](RayMtl* m) { m->SetSubTexmap(slot_transparency, new RequirementMap); },
         kBase | kRefractionBits | 0x800000},
        {"shading type 0", [](RayMtl* m) { m->SetShadingType(0); }, 0x40000},
        {"shading type 3", [](RayMtl* m) { m->SetShadingType(SHADE_BLINN); }, kBase},
        {"shading type 4", [](RayMtl* m) { m->SetShadingType(4); }, kBase},
        {"shading type 5", [](RayMtl* m) { m->SetShadingType(5); }, 0x40000},
        {"faceted", [](RayMtl* m) { m->SetFaceted(1); }, kBase | 0x1080000},
        {"bump map asking 0x10", [](RayMtl* m) { m->SetSubTexmap(slot_bump, new RequirementMap(0x10)); },
         kBase | 0x10 | 0x100},
        {"bump map asking 0x10000",
         [](RayMtl* m) { m->SetSubTexmap(slot_bump, new RequirementMap(0x10000)); },
         kBase | 0x10000 | 0x20000},
        {"diffuse map asking 0x10",
         [](RayMtl* m) { m->SetSubTexmap(slot_diffuse, new RequirementMap(0x10)); }, kBase | 0x10},
        {"displacement map", [](RayMtl* m) { m->SetSubTexmap(slot_displacement, new RequirementMap(0x8)); },
         kBase | 0x8 | 0x100000},
        {"flag wire", [](RayMtl* m) { m->SetFlag(RAYMTL_WIRE, TRUE); }, kBase | 0x2},
        {"flag two-sided", [](RayMtl* m) { m->SetFlag(RAYMTL_2SIDE, TRUE); }, kBase | 0x1},
        {"flag wire units", [](RayMtl* m) { m->SetFlag(RAYMTL_WIRE_UNITS, TRUE); }, kBase | 0x4},
        {"flag face map", [](RayMtl* m) { m->SetFlag(RAYMTL_FACEMAP, TRUE); }, kBase | 0x20},
        {"flag additive transparency", [](RayMtl* m) { m->SetFlag(RAYMTL_ADDITIVE_TRANSP, TRUE); },
         kBase | 0x4000},
        {"editor-only flags",
         [](RayMtl* m) { m->SetFlag(RAYMTL_LOCK_AMBIENT_DIFFUSE | RAYMTL_LOCK_AMBIENT_MAP, TRUE); }, kBase},
        {"hook deleted, reflection wanted",
         [](RayMtl* m) {
             m->SetReflectColorOn(2, 0);
             // Reflection is wanted, but the engine's answer is reached through the hook; without
             // it the material has to fall back on its own bits.
             m->DeleteReference(ref_hook);
         },
         kBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes before the two answers are set, and both before the material is made, so
        // that no case inherits settings from the one before.
        ostrel_testing::ResetEngine();
        Settings().reflectionBits = kReflectionBits;
        Settings().refractionBits = kRefractionBits;
        RayMtl* m = NewRayMtl();
        c.set(m);
        // The setters have just changed the material, so its cached values are brought up to date
        // before the requirements are read from it.
        Refresh(m);
        EXPECT_EQ(m->Requirements(0), c.expected) << std::hex << m->Requirements(0);
        // The shading interface asks the same.
        EXPECT_EQ(m->OsRequirements(), m->Requirements(-1));
        // This material belongs to the loop; the fixture deletes only its own mtl.
        m->DeleteMe();
    }
}

TEST_F(BasicMtlTest, LocalRequirementsAskTheEngineOnlyForWhatTheMaterialShows) {
    Settings().reflectionBits = kReflectionBits;
    Settings().refractionBits = kRefractionBits;
    Refresh(mtl);
    // The local answer leaves out the shading bit 0x400 that Requirements adds, and has no engine
    // bits while the material neither reflects nor transmits.
    EXPECT_EQ(mtl->LocalRequirements(0), 0x40000u);
    mtl->SetReflectColorOn(2, 0);
    mtl->SetTransparency(Color(0.0f, 0.2f, 0.0f), 0);
    Refresh(mtl);
    // Both engine answers are combined with the material's own bit: 0x40000, 0x10000000 and
    // 0x20000000 give 0x30040000.
    EXPECT_EQ(mtl->LocalRequirements(0), 0x40000u | kReflectionBits | kRefractionBits);

    // Asked before any Update fetched the source, the material fetches it.
    mtl->requirementSource = nullptr;
    EXPECT_EQ(mtl->LocalRequirements(0), 0x40000u | kReflectionBits | kRefractionBits);
    EXPECT_NE(mtl->requirementSource, nullptr);

    // Without a management object there is no source: the material's own bit alone.
    Settings().hooksHaveManagement = 0;
    // The source fetched above is dropped again, so that the material has to look for one and
    // finds none, instead of answering from the pointer it kept.
    mtl->requirementSource = nullptr;
    EXPECT_EQ(mtl->LocalRequirements(0), 0x40000u);
    Settings().hooksHaveManagement = 1;
}

TEST_F(BasicMtlTest, MappingsRequiredAsksActiveSlotsWithTheBumpMapIntoTheBumpChannels) {
    auto* diffuse = new RequirementMap;
    // Each map uses a channel of its own, so a set bit tells which map was asked and into which
    // array it wrote.
    diffuse->channels = {1};
    auto* bump = new RequirementMap;
    bump->channels = {2};
    auto* off = new RequirementMap;
    off->channels = {3};
    mtl->SetSubTexmap(slot_diffuse, diffuse);
    mtl->SetSubTexmap(slot_bump, bump);
    mtl->SetSubTexmap(slot_glossiness, off);
    mtl->SetMapOn(slot_glossiness, 0);
    BitArray mapreq(8), bumpreq(8);
    mtl->MappingsRequired(0, mapreq, bumpreq);
    EXPECT_TRUE(mapreq[1]);
    EXPECT_FALSE(mapreq[2]);
    EXPECT_FALSE(mapreq[3]);
    // The count rules out stray channels beyond those tested singly. The count for bumpreq also
    // proves that channel 3 of the switched-off map did not end up there.
    EXPECT_EQ(mapreq.NumberSet(), 1);
    EXPECT_TRUE(bumpreq[2]);
    EXPECT_EQ(bumpreq.NumberSet(), 1);
}

// A material in a render: the clients' logs start empty at the first frame.
class BasicRenderTest : public BasicMtlTest {
protected:
    void SetUp() override {
        BasicMtlTest::SetUp();
        // Brings the material's cache up to date before a test begins a render, as a new material
        // has not been through Update here.
        Refresh(mtl);
        // Held for the whole test, so that the materials a test replaces do not take them along.
        env = new SlotMap;
        transEnv = new SlotMap;
        // The holders' references keep both maps alive when a material that uses them is deleted,
        // so their pointers stay valid across the cases of a test.
        envHolder.ReplaceReference(0, env);
        transEnvHolder.ReplaceReference(0, transEnv);
    }
    // The order matters. Management is restored first, in case a test stopped early with it off; a
    // running render is ended before the material goes, so that no notification stays registered
    // for a deleted object; and the maps are released last, once no material uses them.
    void TearDown() override {
        Settings().hooksHaveManagement = 1;
        if (mtl && mtl->rendering) mtl->RenderEnd(0);
        BasicMtlTest::TearDown();
        envHolder.DeleteReference(0);
        transEnvHolder.DeleteReference(0);
    }
    // Starts the render, then clears the two ray clients' logs so that they hold just what the
    // frames add. The luma client's log keeps its entry. Either client may be null when the engine
    // gave none. A failed ASSERT leaves only this helper, not the calling test.
    void Begin() {
        ASSERT_EQ(mtl->RenderBegin(0, 0), 1);
        if (mtl->reflectClient) ostrel_testing::ClearCallLog(mtl->reflectClient);
        if (mtl->refractClient) ostrel_testing::ClearCallLog(mtl->refractClient);
    }
    // Stands in for the renderer's start of a frame. The context lives on the stack for the length
    // of the broadcast, so a receiver must take what it needs during the call.
    void Frame(TimeValue t = 160) {
        RenderGlobalContext g;
        g.time = t;
        BroadcastNotification(NOTIFY_PRE_RENDERFRAME, &g);
    }
    // Counts requests, not shaders: one the engine refused is recorded too. The rfind call with
    // position 0 is a prefix test, so the arguments after the bracket do not matter.
    int PhotonShadersMade() const {
        int n = 0;
        for (const std::string& line : ostrel_testing::EngineRecord())
            n += line.rfind("GetNewOsStdPhotonShader(", 0) == 0;
        return n;
    }
    SlotMap* env = nullptr;
    SlotMap* transEnv = nullptr;
    TestRefHolder envHolder, transEnvHolder;
};

TEST_F(BasicRenderTest, RenderBeginAndEndRegisterBothFrameNotifications) {
    // Zero before the render shows that making and updating a material registers nothing; the
    // counts of 1 and 0 further down come from RenderBegin and RenderEnd.
    for (int code : {NOTIFY_PRE_RENDERFRAME, NOTIFY_POST_RENDERFRAME})
        EXPECT_EQ(NotificationRegistrations(mtl, code), 0);
    EXPECT_EQ(mtl->RenderBegin(0, 0), 1);
    EXPECT_EQ(mtl->rendering, 1);
    for (int code : {NOTIFY_PRE_RENDERFRAME, NOTIFY_POST_RENDERFRAME})
        EXPECT_EQ(NotificationRegistrations(mtl, code), 1) << code;
    // The logs hold this single entry, so beginning a render pushes no settings yet; that waits
    // for the first frame.
    EXPECT_EQ(CallLog(mtl->reflectClient), Log{"BeginRender(1)"});
    EXPECT_EQ(CallLog(mtl->refractClient), Log{"BeginRender(1)"});
    EXPECT_EQ(CallLog(mtl->lumaClient), Log{"BeginRender(1)"});

    // The frame after the frame changes nothing.
    ostrel_testing::ClearCallLog(mtl->reflectClient);
    BroadcastNotification(NOTIFY_POST_RENDERFRAME, nullptr);
    EXPECT_TRUE(CallLog(mtl->reflectClient).empty());
    EXPECT_EQ(mtl->photonShader, nullptr);

    EXPECT_EQ(mtl->RenderEnd(0), 1);
    EXPECT_EQ(mtl->rendering, 0);
    for (int code : {NOTIFY_PRE_RENDERFRAME, NOTIFY_POST_RENDERFRAME})
        EXPECT_EQ(NotificationRegistrations(mtl, code), 0) << code;
}

TEST_F(BasicRenderTest, RenderBeginMakesTheClientsTheMaterialLacks) {
    mtl->DeleteMe();
    ostrel_testing::ResetEngine();
    // Set before the material is made, because a material tries to get its clients on creation;
    // with no ray server it stays without them.
    Settings().hasRayServer = 0;
    mtl = NewRayMtl();
    EXPECT_EQ(mtl->reflectClient, nullptr);
    // The server appears only now, so the clients checked below must have been made by
    // RenderBegin, which also begins the render on them.
    Settings().hasRayServer = 1;
    EXPECT_EQ(mtl->RenderBegin(0, 0), 1);
    ASSERT_NE(mtl->reflectClient, nullptr);
    ASSERT_NE(mtl->refractClient, nullptr);
    EXPECT_NE(mtl->lumaClient, nullptr);
    EXPECT_EQ(ostrel_testing::ClientKind(mtl->reflectClient), 2);
    EXPECT_EQ(ostrel_testing::ClientKind(mtl->refractClient), 2);
    EXPECT_EQ(CallLog(mtl->reflectClient), Log{"BeginRender(1)"});
}

TEST_F(BasicRenderTest, AFrameOutsideTheRenderChangesNothing) {
    Frame(); // nothing registered yet
    EXPECT_TRUE(CallLog(mtl->reflectClient).empty());
    Begin();
    // Ending the render unregisters the material, so the next broadcast no longer reaches it and
    // the logs emptied by Begin stay empty.
    mtl->RenderEnd(0);
    Frame();
    EXPECT_TRUE(CallLog(mtl->reflectClient).empty());
    EXPECT_TRUE(CallLog(mtl->refractClient).empty());
    EXPECT_EQ(mtl->photonShader, nullptr);
    // Registered, but the rendering flag is down.
    Begin();
    // The registration stays in place, which makes the flag the one thing that holds the frame
    // back.
    mtl->rendering = 0;
    Frame();
    EXPECT_TRUE(CallLog(mtl->reflectClient).empty());
    EXPECT_EQ(mtl->photonShader, nullptr);
    // Raised again so that TearDown sees a running render and calls RenderEnd, which removes the
    // registrations.
    mtl->rendering = 1;
}

// The six tracing switches and what follows them.
Log Switches(std::vector<int> on, int refract, const char* rayFactor = "1") {
    // The order is that of the calls in the log, and on must hold six values in the same order, as
    // the loop reads it by these indices.
    static const char* const names[] = {"SetAntialiasOn",   "SetSelfTraceOn",     "SetAtmosphericsOn",
                                        "SetMaterialIDsOn", "SetInsideObjectsOn", "SetInsideAtmosphericsOn"};
    Log log;
    for (size_t i = 0; i < 6; ++i)
        log.push_back(std::string(names[i]) + "(" + std::to_string(on[i]) + ")");
    // The reflection client gets 0 here and the refraction client 1; the six switches and the ray
    // factor are the same for both.
    log.push_back("SetRefractMode(" + std::to_string(refract) + ")");
    log.push_back("SetEnvColor(0, 0, 0)");
    log.push_back(std::string("SetRayFactor(") + rayFactor + ")");
    return log;
}

Log Concat(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Compares the full logs in order, so a call that is added, dropped or moved fails the case even
// when the final settings would be the same.
TEST_F(BasicRenderTest, EachFramePushesTheSettingsIntoTheClientsAndThePhotonShader) {
    const std::vector<int> allOn = {1, 1, 1, 1, 1, 1};
    // Taken once for all cases, which works because the holders keep both maps alive while
    // materials are deleted and remade.
    const std::string envPtr = Ptr(env), transPtr = Ptr(transEnv);
    struct Case {
        const char* name;
        std::function<void(RayMtl*)> set;
        std::string reflectEnv; // "" no environment, else the map's pointer
        std::string refractEnv;
        int reflectTrace, refractTrace;
        std::vector<int> switches;
        const char* rayFactor;
        Log falloff;
        // One value for both caustics settings. It follows reflection tracing: turning refractions
        // off alone leaves it at 1, and turning reflections off makes it 0 even with refractions
        // on.
        int caustics;
    };
    const Log noFalloff = {"Falloff.SetDecayStart(0)", "Falloff.SetDecayEnd(100)", "Falloff.SetDecayType(0)"};
    const Case cases[] = {
        {"after reset", [](RayMtl*) {}, "", "", 1, 1, allOn, "1", noFalloff, 1},
        {"environment, lock on", [&](RayMtl* m) { m->SetSubTexmap(slot_environment, env); }, envPtr, envPtr,
         1, 1, allOn, "1", noFalloff, 1},
        {"environment, lock off",
         [&](RayMtl* m) {
             m->SetSubTexmap(slot_environment, env);
             // With the lock on, the refraction client shares the environment map; unlocking
             // leaves it to the reflection client alone.
             m->SetEnvLock(0);
         },
         envPtr, "", 1, 1, allOn, "1", noFalloff, 1},
        {"environment switched off",
         [&](RayMtl* m) {
             m->SetSubTexmap(slot_environment, env);
             m->SetMapOn(slot_environment, 0);
         },
         "", "", 1, 1, allOn, "1", noFalloff, 1},
        {"trans. env. before the locked environment",
         [&](RayMtl* m) {
             m->SetSubTexmap(slot_environment, env);
             // A map in this slot wins over the locked environment for refraction, while
             // reflection keeps the environment map.
             m->SetSubTexmap(slot_trans_env, transEnv);
         },
         envPtr, transPtr, 1, 1, allOn, "1", noFalloff, 1},
        {"trans. env. alone", [&](RayMtl* m) { m->SetSubTexmap(slot_trans_env, transEnv); }, "", transPtr, 1,
         1, allOn, "1", noFalloff, 1},
        {"raytraced reflections off, refractions on",
         [](RayMtl* m) {
             m->SetRaytraceReflections(0, 0);
             m->SetRaytraceRefractions(1, 0);
         },
         "", "", 0, 1, allOn, "1", noFalloff, 0},
        {"raytraced refractions off", [](RayMtl* m) { m->SetRaytraceRefractions(0, 0); }, "", "", 1, 0, allOn,
         "1", noFalloff, 1},
        {"raytracer off", [](RayMtl* m) { m->SetRaytracerOn(0, 0); }, "", "", 0, 0, allOn, "1", noFalloff, 0},
        {"switches and bump effect",
         [](RayMtl* m) {
             // These setters clear positions 0, 2 and 4 of the switches, giving 0, 1, 0, 1, 0, 1.
             m->SetOptAntialias(0, 0);
             m->SetOptAtmospherics(0, 0);
             m->SetOptObjectsInGlass(0, 0);
             // The bump effect reaches both clients as their ray factor, so 0.25 is expected in
             // each log.
             m->SetBumpMapEffect(0.25f, 0);
         },
         "",
         "",
         1,
         1,
         {0, 1, 0, 1, 0, 1},
         "0.25",
         noFalloff,
         1},
        {"falloff mode 2",
         [](RayMtl* m) {
             // Mode 2 arrives as decay type 1, just as mode 1 does. The start of 5 and the end of
             // 50 are passed on unchanged.
             m->SetReflectFalloffMode(2, 0);
             m->SetReflectFalloffEnd(50.0f, 0);
             m->SetAttenStart(5.0f, 0);
             m->SetRefractFalloffMode(1, 0); // refraction has no falloff settings
         },
         "",
         "",
         1,
         1,
         allOn,
         "1",
         {"Falloff.SetDecayStart(5)", "Falloff.SetDecayEnd(50)", "Falloff.SetDecayType(1)"},
         1},
        {"falloff mode 1",
         [](RayMtl* m) { m->SetReflectFalloffMode(1, 0); },
         "",
         "",
         1,
         1,
         allOn,
         "1",
         {"Falloff.SetDecayStart(0)", "Falloff.SetDecayEnd(100)", "Falloff.SetDecayType(1)"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old material goes before the engine is reset, and the new one is made after it, so
        // each case starts with empty logs and default settings.
        mtl->DeleteMe();
        ostrel_testing::ResetEngine();
        mtl = NewRayMtl();
        Refresh(mtl);
        // No Refresh follows, so the frame itself has to pick up what the case changed.
        c.set(mtl);
        Begin();
        Frame();
        // A map is sent with mode 2. Without one, the mode is set to 0 and the map is explicitly
        // cleared, so nothing from an earlier frame remains.
        auto envCalls = [](const std::string& map) {
            return map.empty() ? Log{"SetEnvMode(0)", "SetEnvMap(null)"}
                               : Log{"SetEnvMode(2)", "SetEnvMap(" + map + ")"};
        };
        // Begin emptied the log, so the leading BeginRender(1) comes from the frame itself. Only
        // the reflection client gets it there.
        Log reflect = Concat({{"BeginRender(1)", "SetRayKind(2)"},
                              envCalls(c.reflectEnv),
                              {"SetExcludeList(" + Ptr(&mtl->reflectList) + ")",
                               "SetTraceOn(" + std::to_string(c.reflectTrace) + ")"},
                              Switches(c.switches, 0, c.rayFactor),
                              c.falloff});
        // Differs from reflection in the ray kind, in using the refraction list, in refract mode 1
        // and in having no falloff calls.
        Log refract = Concat({{"SetRayKind(4)"},
                              envCalls(c.refractEnv),
                              {"SetExcludeList(" + Ptr(&mtl->refractList) + ")",
                               "SetTraceOn(" + std::to_string(c.refractTrace) + ")"},
                              Switches(c.switches, 1, c.rayFactor)});
        EXPECT_EQ(CallLog(mtl->reflectClient), reflect);
        EXPECT_EQ(CallLog(mtl->refractClient), refract);
        ASSERT_NE(mtl->photonShader, nullptr);
        EXPECT_EQ(ostrel_testing::PhotonShaderMode(mtl->photonShader), 4);
        std::string caustics = std::to_string(c.caustics);
        // Prepare comes last, after both caustics settings are in place.
        EXPECT_EQ(CallLog(mtl->photonShader), (Log{"SetReflectCaustics(" + caustics + ")",
                                                   "SetRefractCaustics(" + caustics + ")", "Prepare()"}));
        Log record = ostrel_testing::EngineRecord();
        // The recorded request names all three clients, which proves that the shader works with
        // this material's own clients.
        std::string made = "GetNewOsStdPhotonShader(4, " + Ptr(mtl->reflectClient) + ", " +
                           Ptr(mtl->refractClient) + ", " + Ptr(mtl->lumaClient) + ")";
        EXPECT_NE(std::find(record.begin(), record.end(), made), record.end());
        // Ends the render before the next case deletes the material, so that its registrations do
        // not outlive it.
        mtl->RenderEnd(0);
    }
}

TEST_F(BasicRenderTest, ChangesBetweenFramesReachTheClientsAtTheNextFrame) {
    Begin();
    Frame();
    IOsStdPhotonShader* shader = mtl->photonShader;
    // Leaves just the second frame's calls in the log, so that the fixed position below is counted
    // from that frame's start.
    ostrel_testing::ClearCallLog(mtl->refractClient);
    mtl->SetRaytraceRefractions(0, 0);
    Frame();
    Log refract = CallLog(mtl->refractClient);
    ASSERT_GE(refract.size(), 5u);
    // Index 4 follows SetRayKind, SetEnvMode, SetEnvMap and SetExcludeList. The size check above
    // keeps this read within the log.
    EXPECT_EQ(refract[4], "SetTraceOn(0)");
    EXPECT_EQ(mtl->photonShader, shader); // made once, kept for the render
    EXPECT_EQ(PhotonShadersMade(), 1);
}

TEST_F(BasicRenderTest, AnInactiveClientIsLeftAlone) {
    mtl->DeleteMe();
    ostrel_testing::ResetEngine();
    // Inactive clients still exist, so the empty logs below mean that the material asked and
    // skipped them. The photon shader is made regardless.
    Settings().clientsActive = 0;
    mtl = NewRayMtl();
    Refresh(mtl);
    Begin();
    Frame();
    EXPECT_TRUE(CallLog(mtl->reflectClient).empty());
    EXPECT_TRUE(CallLog(mtl->refractClient).empty());
    EXPECT_NE(mtl->photonShader, nullptr);
}

TEST_F(BasicRenderTest, AClientWithoutFalloffGetsNoDecaySettings) {
    mtl->DeleteMe();
    ostrel_testing::ResetEngine();
    Settings().clientsHaveFalloff = 0;
    mtl = NewRayMtl();
    Refresh(mtl);
    // Falloff is switched on so that the material has decay settings to send; their absence is
    // then due to the client.
    mtl->SetReflectFalloffMode(1, 0);
    Begin();
    Frame();
    Log reflect = CallLog(mtl->reflectClient);
    ASSERT_FALSE(reflect.empty());
    // The falloff calls would follow the ray factor, so this being the last entry shows that the
    // sequence simply ends earlier.
    EXPECT_EQ(reflect.back(), "SetRayFactor(1)");
    for (const std::string& line : reflect)
        EXPECT_EQ(line.find("Falloff."), std::string::npos) << line;
}

TEST_F(BasicRenderTest, APhotonShaderTheEngineRefusesIsAskedForAgainAtTheNextFrame) {
    Settings().makePhotonShaders = 0;
    Begin();
    Frame();
    EXPECT_EQ(mtl->photonShader, nullptr);
    // The refused request counts as one, although no shader came of it.
    EXPECT_EQ(PhotonShadersMade(), 1);
    // The clients were set up all the same.
    EXPECT_FALSE(CallLog(mtl->reflectClient).empty());

    Settings().makePhotonShaders = 1;
    Frame();
    ASSERT_NE(mtl->photonShader, nullptr);
    Frame();
    // Three frames make two requests: the first is refused, the second granted, and the third uses
    // the shader already held.
    EXPECT_EQ(PhotonShadersMade(), 2);
    EXPECT_EQ(ostrel_testing::LivePhotonShaders(), 1);
    // Two rounds of calls, from the second and third frames: a kept shader is still set up and
    // prepared anew at each frame.
    EXPECT_EQ(CallLog(mtl->photonShader),
              (Log{"SetReflectCaustics(1)", "SetRefractCaustics(1)", "Prepare()", "SetReflectCaustics(1)",
                   "SetRefractCaustics(1)", "Prepare()"}));
}

TEST_F(BasicRenderTest, WithoutAManagementObjectAFrameDoesNothing) {
    Begin();
    // Taken away after RenderBegin, so the material is registered and rendering, and the missing
    // management object alone stops the frame.
    Settings().hooksHaveManagement = 0;
    Frame();
    EXPECT_TRUE(CallLog(mtl->reflectClient).empty());
    EXPECT_TRUE(CallLog(mtl->refractClient).empty());
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(PhotonShadersMade(), 0);
    Settings().hooksHaveManagement = 1;
}

TEST_F(BasicRenderTest, WithoutAHookAFrameDoesNothing) {
    Begin();
    // Deleting the hook in mid-render also takes the reflection client away. The frame and
    // RenderEnd that follow must both cope with that, and RenderEnd still has to return 1.
    mtl->DeleteReference(ref_hook);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    Frame();
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_EQ(PhotonShadersMade(), 0);
    // The render still ends cleanly.
    EXPECT_EQ(mtl->RenderEnd(0), 1);
}

} // namespace
