// The material base: its identity, the shading interface's defaults, deletion through either
// interface, and the shading protocol on the engine's and the host's contexts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include "host/testing/mtl.h"
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"
#include "support/ostrelmtlbase.h"

namespace {

using ostrel_testing::ScopedContext;

// Overrides nothing of the shading interface but the bake; records its host shading.
class BareMtl : public TestMtlOf<OstrelMaxMtlBase> {
public:
    // The context's address is stored before the colour is written, so a test can tell from
    // `shaded` whether the base came back to this method and with which context. The pointers are
    // not owned and must be compared while the context still lives.
    void Shade(ShadeContext& sc) override {
        shaded.push_back(&sc);
        sc.out.c = Color(0.0f, 1.0f, 0.0f);
    }
    // Gives -1 a different answer from other numbers: when OsRequirements() returns 0x40400, the
    // base must have asked about the material itself, since a sub-material number would have given
    // 1.
    ULONG Requirements(int subMtlNum) override { return subMtlNum == -1 ? 0x40400u : 0x1u; }
    void OsBakeShade(OstrelSContext&) override {}

    std::vector<ShadeContext*> shaded;
};

TEST(OstrelMaxMtlBase, AnswersTheMarkerThroughBothInterfaces) {
    BareMtl m;
    // Both pointers lead to one object through different bases, so each call below checks that the
    // override is reached from that side.
    Animatable* host = &m;
    MaxTransportBase* transport = &m;
    struct Case {
        ULONG id;
        int answer;
    };
    // The last id differs from the marker in its lowest bit alone, so a masked or partial
    // comparison would fail here.
    const Case cases[] = {{0x449d49b2, 1}, {0x1fd169e5, 0}, {0, 0}, {0x449d49b3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer, host->GetProperty(c.id)) << std::hex << c.id;
        EXPECT_EQ(c.answer, transport->GetProperty(c.id)) << std::hex << c.id;
    }
    EXPECT_EQ(&m, AsOstrelMtl(&m));
    TSTR name;
    m.GetClassName(name);
    EXPECT_EQ(TSTR("Mtl"), name);
    EXPECT_EQ(0xC00u, m.SuperClassID());
}

TEST(OstrelMaxMtlBase, DefaultsOfTheShadingInterface) {
    BareMtl m;
    IOstrelShader* shader = &m;
    ScopedContext sc;
    EXPECT_EQ(0, shader->NeedReflect());
    EXPECT_EQ(0, shader->NeedRefract());
    EXPECT_EQ(1, shader->NeedBRDF());
    EXPECT_EQ(0x40400u, shader->OsRequirements());

    // Three different channel values, none of them 0 or 1, so a default that writes black, white
    // or a grey is noticed.
    const Color untouched(0.25f, 0.5f, 0.75f);
    Color reflect = untouched, refract = untouched;
    shader->ReflectiveCoefficient(reflect, *sc);
    shader->RefractiveCoefficient(refract, *sc);
    EXPECT_EQ(untouched, reflect);
    EXPECT_EQ(untouched, refract);

    // Of the four calls below none may write a colour or fall back on Shade, which would leave
    // green here and an entry in `shaded`.
    sc->out.c = untouched;
    shader->OsEvalDiffuse(*sc);
    shader->OsEvalSpecular(*sc);
    shader->OsEvalBump(*sc);
    shader->OsQuickShade(*sc);
    EXPECT_EQ(untouched, sc->out.c);
    EXPECT_TRUE(m.shaded.empty());

    // The BRDF bridge is the host shading with the same context.
    shader->OsEvalBRDF(*sc);
    // An assertion, because indexing `shaded` would be invalid if the bridge had not called Shade.
    ASSERT_EQ(1u, m.shaded.size());
    EXPECT_EQ(sc.sc, m.shaded[0]);
    EXPECT_EQ(Color(0.0f, 1.0f, 0.0f), sc->out.c);
}

TEST(OstrelMaxMtlBase, AnswersAPhotonByStoringItAtTheHitPoint) {
    BareMtl m;
    ScopedContext sc;
    Point3 hit(1.0f, -2.0f, 3.5f);
    sc->SetP(hit);
    OtPhotonResult result;
    OtPhotonShadePacket packet;
    packet.sc = sc.sc;
    packet.result = &result;
    EXPECT_EQ(PHOTON_STORED, m.OsPhotonShade(packet));
    // Pins the number behind the name: if the constant were renumbered, the line above would still
    // pass and this one would not.
    EXPECT_EQ(2u, PHOTON_STORED);
    // The position comes from the context inside the packet, which SetP moved to `hit`; the test
    // does not fill it in itself.
    EXPECT_EQ(hit, result.position);
    // Without a result record there is nowhere to store, and nothing breaks.
    packet.result = nullptr;
    EXPECT_EQ(PHOTON_STORED, m.OsPhotonShade(packet));
}

// Counts destructions and frees, and where the freed block began.
class CountedMtl : public BareMtl {
public:
    ~CountedMtl() override { ++destroyed; }
    // With a virtual destructor, delete looks up the deallocation function in the dynamic type, so
    // deleting through a base still arrives here, with the address of the complete object.
    static void operator delete(void* p) {
        ++freed;
        freedAt = p;
        ::operator delete(p);
    }
    // Static, because the counts are read after the object is gone.
    static int destroyed, freed;
    static void* freedAt;
};
int CountedMtl::destroyed = 0;
int CountedMtl::freed = 0;
void* CountedMtl::freedAt = nullptr;

TEST(OstrelMaxMtlBase, DeletingThroughEitherInterfaceFreesTheWholeObjectOnce) {
    for (int through = 0; through < 2; ++through) {
        // Cleared each round, so the expected counts stay 1 in the second round as well.
        CountedMtl::destroyed = CountedMtl::freed = 0;
        auto* m = new CountedMtl;
        // Taken before the delete, as the start of the complete object, to be compared with
        // freedAt.
        void* start = m;
        if (through == 0) {
            IOstrelShader* s = m;
            // Shows that this base does not sit at the start of the object. If it did, the freedAt
            // check would pass even without any pointer adjustment.
            EXPECT_NE(static_cast<void*>(s), start);
            delete s;
        } else {
            MaxTransportBase* t = m;
            EXPECT_NE(static_cast<void*>(t), start);
            delete t;
        }
        EXPECT_EQ(1, CountedMtl::destroyed) << through;
        EXPECT_EQ(1, CountedMtl::freed) << through;
        EXPECT_EQ(start, CountedMtl::freedAt) << through;
    }
}

// A material that shades by the protocol, recording the path each sample takes.
class ProtocolMtl : public BareMtl {
public:
    // The order of the tests is the protocol: class id first, then the normal pass, then the
    // photon pass, and BRDF shading for what remains.
    void Shade(ShadeContext& sc) override {
        if (sc.ClassID() != GetOstrelSContextClassID()) {
            path = "host";
            sc.out.c = Color(1.0f, 0.0f, 0.0f);
            return;
        }
        // static_cast checks nothing at run time; it is valid here because the class id was
        // compared first.
        auto& osc = static_cast<OstrelSContext&>(sc);
        // Compares with exactly 1, so a value of 2 goes on to the later tests, whereas any nonzero
        // photonPass counts.
        if (osc.normalPass == 1) {
            path = "normal";
            // OsEvalBump overwrites the context's normal, so it is saved here and put back before
            // returning.
            Point3 saved = osc.Normal();
            OsEvalBump(osc);
            Point3 n = osc.Normal();
            // Maps each component from -1..1 to 0..1: the bumped normal (0.7071, 0, 0.7071)
            // becomes (0.8536, 0.5, 0.8536).
            osc.out.c = Color((n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f, (n.z + 1.0f) * 0.5f);
            osc.SetNormal(saved);
            return;
        }
        if (osc.photonPass) {
            path = "photon";
            ULONG flags = OsPhotonShade(osc.photonPacket);
            osc.photonShaded = 1;
            // Or-ed in, so flags already on the context survive. This path leaves out.c as it was.
            osc.photonFlags |= flags;
            return;
        }
        OsEvalBRDF(osc);
    }
    // Replaces the base's bridge to Shade. Without this override Shade would call OsEvalBRDF,
    // which would call Shade again, without end.
    void OsEvalBRDF(OstrelSContext& sc) override {
        path = "brdf";
        sc.out.c = Color(0.0f, 0.0f, 1.0f);
    }
    void OsEvalBump(OstrelSContext& sc) override {
        sc.SetNormal(Normalize(sc.Normal() + Point3(1.0f, 0.0f, 0.0f)));
    }

    std::string path;
};

TEST(ShadingProtocol, EachContextTakesItsPath) {
    struct Case {
        const char* name;
        bool engine;
        int normalPass, photonPass;
        const char* path;
        Color out;
    };
    const float h = 0.5f + 0.5f * std::sqrt(0.5f);
    const Case cases[] = {
        {"host context", false, 1, 1, "host", Color(1.0f, 0.0f, 0.0f)},
        {"engine, normal pass first", true, 1, 1, "normal", Color(h, 0.5f, h)},
        {"engine, photon pass", true, 0, 1, "photon", Color(0.3f, 0.3f, 0.3f)},
        {"engine, shading", true, 0, 0, "brdf", Color(0.0f, 0.0f, 1.0f)},
        {"engine, normal pass 2 is no normal pass", true, 2, 0, "brdf", Color(0.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        ProtocolMtl m;
        ScopedContext engine;
        TestShadeContext host;
        OtPhotonResult result;
        // The engine context is prepared in the host row too, where it must come out untouched
        // because Shade gets the other context.
        engine->normalPass = c.normalPass;
        engine->photonPass = c.photonPass;
        engine->photonFlags = PHOTON_REFLECTED;
        engine->photonPacket.sc = engine.sc;
        engine->photonPacket.result = &result;
        engine->out.c = host.out.c = Color(0.3f, 0.3f, 0.3f);
        // The cast gives both branches the common base type, so the reference binds to the chosen
        // context itself and not to a copy.
        ShadeContext& sc = c.engine ? static_cast<ShadeContext&>(*engine) : host;
        m.Shade(sc);
        EXPECT_EQ(c.path, m.path) << c.name;
        EXPECT_NEAR(c.out.r, sc.out.c.r, 1e-6f) << c.name;
        EXPECT_NEAR(c.out.g, sc.out.c.g, 1e-6f) << c.name;
        EXPECT_NEAR(c.out.b, sc.out.c.b, 1e-6f) << c.name;
        // Wrapped in std::string to compare the characters; two char pointers would compare
        // addresses.
        bool photon = c.path == std::string("photon");
        EXPECT_EQ(photon ? 1 : 0, engine->photonShaded) << c.name;
        EXPECT_EQ(photon ? PHOTON_REFLECTED | PHOTON_STORED : PHOTON_REFLECTED, engine->photonFlags)
            << c.name;
        EXPECT_EQ(Point3(0.0f, 0.0f, 1.0f), engine->Normal()) << c.name;
    }
}

} // namespace
