// The per-sample entries allocate nothing: Shade on both contexts, OsEvalBRDF, OsPhotonShade and
// OsEvalBump, with maps on and two lights.
#include <functional>
#include "../light/alloc_probe.h"
#include "shade_fixture.h"

namespace {

// Runs each per-sample entry of one material twice and requires the second run to allocate nothing
// and leave the amount of live memory as it was. The material, its maps, the lights and both
// contexts are set up beforehand, so their allocations fall outside the measurement. The first run
// absorbs whatever is made once.
class ShadeAllocTest : public ShadeTest {};

TEST_F(ShadeAllocTest, PerSampleEntriesAllocateNothing) {
    // Call records would grow with each call and be counted as allocations of the material.
    ostrel_testing::Settings().recordCalls = 0;
    ostrel_testing::Settings().caustics = 1;
    ostrel_testing::Settings().bumpShadowOffset = 1;
    mtl->SetReflect(Grey(0.3f), 0);
    mtl->SetTransparency(Grey(0.2f), 0);
    mtl->SetTranslucency(Grey(0.1f), 0);
    mtl->photonShader = GetNewOsStdPhotonShader(0, nullptr, nullptr, nullptr, nullptr);
    for (int slot : {slot_diffuse, slot_reflect, slot_bump, slot_ior, slot_environment, slot_glossiness})
        PutMono(slot, 0.5f, 0.5f);
    Refresh();
    FixedLight* first = Light(Point3(0.6f, 0.0f, 0.8f), kWhite, 0.8f, 0.8f);
    FixedLight* second = Light(Point3(0.0f, 0.6f, 0.8f), Grey(0.5f), 0.8f, 0.8f);
    TestShadeContext host;
    host.AddLight(first);
    host.AddLight(second);
    ostrel_testing::ScopedContext engine;
    ostrel_testing::AddLight(*engine, first);
    ostrel_testing::AddLight(*engine, second);
    // OsPhotonShade gets only the packet, so the packet must lead back to its context.
    engine->photonPacket.sc = engine.sc;

    struct Entry {
        const char* name;
        std::function<void()> call;
    };
    Entry entries[] = {
        {"Shade, host", [&] { mtl->Shade(host); }},
        {"Shade, host shadow",
         [&] {
             host.mode = SCMODE_SHADOW;
             mtl->Shade(host);
             host.mode = SCMODE_NORMAL;
         }},
        {"Shade, engine", [&] { mtl->Shade(*engine); }},
        {"OsEvalBRDF", [&] { mtl->OsEvalBRDF(*engine); }},
        {"OsPhotonShade", [&] { mtl->OsPhotonShade(engine->photonPacket); }},
        {"OsEvalBump", [&] { mtl->OsEvalBump(*engine); }},
    };
    for (Entry& e : entries) {
        e.call(); // anything made once, before the counting
        // Live memory is read after the first run and before the reset, so it is the baseline for
        // the second run alone.
        size_t live = alloc_probe::Live();
        alloc_probe::Reset();
        e.call();
        EXPECT_EQ(0u, alloc_probe::Largest()) << e.name;
        EXPECT_EQ(live, alloc_probe::Live()) << e.name;
    }
}

} // namespace
