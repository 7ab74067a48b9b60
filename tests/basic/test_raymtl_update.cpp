// Update: the cache and its derived values, the option switches of old files, validity, and
// the engine objects it fetches.
#include <functional>
#include "basic_fixture.h"
#include "test_maps.h"

namespace {

// Tests what Update does to a material: a test changes the RayMtl through its setters or straight
// in the block, updates it at a chosen time, then compares the cache, the block and the reported
// validity. Changes made only in the block show up in the cache after Update, so the order change,
// update, compare matters throughout. This helper starts from FOREVER and drops the narrowed
// interval; tests about validity call Update or Validity themselves.
void UpdateAt(RayMtl* m, TimeValue t) {
    Interval valid = FOREVER;
    m->Update(t, valid);
}

TEST_F(BasicMtlTest, RaytracerOffSwitchesTracingOffAndTheOptionOnQuietly) {
    mtl->SetRaytracerOn(0, 0);
    mtl->SetRaytraceReflections(1, 0);
    mtl->SetRaytraceRefractions(1, 0);
    // The setters above may send messages of their own; clearing them here leaves only what Update
    // sends.
    listener.messages.clear();
    UpdateAt(mtl, 0);
    EXPECT_TRUE(listener.messages.empty());
    // Both copies of each switch are checked: Update has to write the 0 back into the block as
    // well as into the cache.
    for (int i : {pb_raytrace_reflections, pb_raytrace_refractions}) {
        EXPECT_EQ(IntAt(mtl->pblock, i), 0);
        EXPECT_EQ(mtl->cache.flag[i], 0);
    }
    EXPECT_EQ(IntAt(mtl->pblock, pb_raytracer_on), 1);
    EXPECT_EQ(mtl->cache.flag[pb_raytracer_on], 1);
    EXPECT_EQ(mtl->GetRaytraceReflections(), 0);
    EXPECT_EQ(mtl->GetRaytraceRefractions(), 0);
}

TEST_F(BasicMtlTest, DensityFogOptionOffSwitchesDensityAndFogOffQuietly) {
    mtl->SetOptDensityFog(0, 0);
    mtl->SetDensityOn(1, 0);
    mtl->SetFogOn(1, 0);
    listener.messages.clear();
    UpdateAt(mtl, 0);
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_EQ(IntAt(mtl->pblock, pb_opt_density_fog), 1);
    EXPECT_EQ(IntAt(mtl->pblock, pb_density_on), 0);
    EXPECT_EQ(IntAt(mtl->pblock, pb_fog_on), 0);
    EXPECT_EQ(mtl->GetDensityOn(), 0);
    EXPECT_EQ(mtl->GetFogOn(), 0);
    // With the options on, Update leaves the switches alone.
    mtl->SetDensityOn(1, 0);
    // The option is on here because the first Update set it back to 1, so the density switch is no
    // longer cleared.
    UpdateAt(mtl, 0);
    EXPECT_EQ(IntAt(mtl->pblock, pb_density_on), 1);
}

TEST_F(BasicMtlTest, EffectiveColoursFollowTheirSwitches) {
    struct Case {
        const char* what;
        std::function<void(RayMtl*)> set;
        int index;
        Color expected;
    };
    const Color red(1.0f, 0.0f, 0.0f);
    // The ambient, reflect and transparency amount cases leave red in place, so a grey result
    // proves that the amount replaced the colour. The amounts are exact binary fractions, which
    // lets the results be compared without a tolerance.
    const Case cases[] = {
        {"ambient colour", [&](RayMtl* m) { m->SetAmbient(red, 0); }, pb_ambient, red},
        {"ambient amount",
         [&](RayMtl* m) {
             m->SetAmbient(red, 0);
             m->SetAmbientColorOn(0, 0);
             m->SetAmbientAmount(0.25f, 0);
         },
         pb_ambient, Color(0.25f, 0.25f, 0.25f)},
        {"reflect amount",
         [&](RayMtl* m) {
             m->SetReflect(red, 0);
             m->SetReflectColorOn(0, 0);
             m->SetReflectAmount(0.5f, 0);
         },
         pb_reflect, Color(0.5f, 0.5f, 0.5f)},
        {"reflect colour", [&](RayMtl* m) { m->SetReflect(red, 0); }, pb_reflect, red},
        {"reflect Fresnel keeps the colour",
         [&](RayMtl* m) {
             m->SetReflect(red, 0);
             // Switch value 2 has to count as colour on: only 0 selects the amount in these cases.
             m->SetReflectColorOn(2, 0);
         },
         pb_reflect, red},
        {"self-illumination amount",
         [&](RayMtl* m) {
             m->SetLuminosityColorOn(0, 0);
             m->SetSelfIllumAmount(0.75f, 0);
         },
         pb_luminosity, Color(0.75f, 0.75f, 0.75f)},
        {"transparency amount",
         [&](RayMtl* m) {
             m->SetTransparency(red, 0);
             m->SetTransparencyColorOn(0, 0);
             m->SetTransparencyAmount(0.125f, 0);
         },
         pb_transparency, Color(0.125f, 0.125f, 0.125f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh material for each case keeps the switches of one case from deciding the next.
        RayMtl* m = NewRayMtl();
        c.set(m);
        UpdateAt(m, 0);
        EXPECT_EQ(m->cache.color[c.index], c.expected);
        m->DeleteMe();
    }
}

TEST_F(BasicMtlTest, DerivedValues) {
    mtl->pblock->SetValue(pb_glossiness, 0, 0.5f); // the block alone, the cache follows on Update
    mtl->pblock->SetValue(pb_fluorescence_bias, 0, 1.5f);
    UpdateAt(mtl, 0);
    // 32 is 2 to the power 10 * 0.5.
    EXPECT_EQ(mtl->cache.phongExp, 32.0f);
    EXPECT_EQ(mtl->cache.value[pb_glossiness], 0.5f);
    // The bias is limited to 0..1 in the cache: 1.5 becomes 1 here, and -0.5 becomes 0 below.
    EXPECT_EQ(mtl->cache.value[pb_fluorescence_bias], 1.0f);
    mtl->pblock->SetValue(pb_fluorescence_bias, 0, -0.5f);
    UpdateAt(mtl, 0);
    EXPECT_EQ(mtl->cache.value[pb_fluorescence_bias], 0.0f);
}

TEST_F(BasicMtlTest, ValidityNarrowsAroundAKey) {
    AnimateOn();
    mtl->SetSpecularLevel(0.0f, 0);
    mtl->SetSpecularLevel(1.0f, 100);
    AnimateOff();
    Interval valid = FOREVER;
    mtl->Update(50, valid);
    // Between the keys at 0 and 100 the level changes with time, so the result holds for the
    // instant 50 alone, where it is halfway, 0.5.
    EXPECT_EQ(valid, Interval(50, 50));
    EXPECT_EQ(mtl->cache.value[pb_specular_level], 0.5f);
    // Past the last key the value is constant, so the interval runs from that key, itself
    // included, to infinity; before the first key it is the mirror image.
    EXPECT_EQ(mtl->Validity(200), Interval(100, TIME_PosInfinity));
    EXPECT_EQ(mtl->Validity(-10), Interval(TIME_NegInfinity, 0));
    // The caller's interval is intersected, not replaced.
    valid = Interval(150, 170);
    mtl->Update(160, valid);
    EXPECT_EQ(valid, Interval(150, 170));
}

TEST_F(BasicMtlTest, AnActiveSlotNarrowsTheValidity) {
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        RayMtl* m = NewRayMtl();
        auto* map = new SlotMap;
        map->validity = Interval(0, 10);
        m->SetSubTexmap(slot_diffuse, map);
        m->SetMapOn(slot_diffuse, on);
        EXPECT_EQ(m->Validity(5), on ? Interval(0, 10) : FOREVER);
        // The switch doubles as the expected count: an active map is updated once by Validity, a
        // switched-off one is not touched and does not narrow the interval.
        EXPECT_EQ(map->updates, on);
        m->DeleteMe();
    }
}

TEST_F(BasicMtlTest, UpdateReadsTheBlockOnlyWhenTheTimeIsOutsideTheValidity) {
    UpdateAt(mtl, 0);
    // The quiet write tells the material nothing, so the next Update at time 0 still finds its
    // cache valid and keeps the old 0.1.
    mtl->pblock->SetValueQuietly(pb_soften, 0, 0.75f);
    UpdateAt(mtl, 0);
    EXPECT_EQ(mtl->cache.value[pb_soften], 0.1f);
    PartID part = PART_ALL;
    mtl->NotifyRefChanged(FOREVER, mtl->pblock, part, REFMSG_CHANGE); // the cache is stale
    UpdateAt(mtl, 0);
    EXPECT_EQ(mtl->cache.value[pb_soften], 0.75f);
    EXPECT_EQ(mtl->lastUpdate, 0);
    // Nothing is animated, yet lastUpdate has to follow the time of the call.
    UpdateAt(mtl, 320);
    EXPECT_EQ(mtl->lastUpdate, 320);
}

TEST_F(BasicMtlTest, UpdateFetchesTheRequirementSourceAndMakesMissingClients) {
    EXPECT_EQ(mtl->requirementSource, nullptr);
    UpdateAt(mtl, 0);
    EXPECT_EQ(mtl->requirementSource, EngineManagement()->GetRequirementSource());

    FakeManagement none(EngineManagement());
    none.rays = false;
    auto* hook = new FakeHook(&none);
    mtl->ReplaceReference(ref_hook, hook);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    EXPECT_EQ(ostrel_testing::LiveRayClients(), 0);
    // Changing a parameter shows that the cache is still refreshed when no client can be made: 0.5
    // must arrive although the client stays null.
    mtl->SetSoften(0.5f, 0);
    UpdateAt(mtl, 0); // goes on without clients
    EXPECT_EQ(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->cache.value[pb_soften], 0.5f);

    // Only this flag changes between the two calls at time 0, so Update has to retry missing
    // clients without a new time or parameter.
    none.rays = true;
    UpdateAt(mtl, 0);
    EXPECT_NE(mtl->reflectClient, nullptr);
    EXPECT_NE(mtl->refractClient, nullptr);
    EXPECT_NE(mtl->lumaClient, nullptr);
    EXPECT_EQ(ostrel_testing::LiveRayClients(), 2);
    EXPECT_EQ(ostrel_testing::LiveLumaClients(), 1);
    mtl->ReplaceReference(ref_hook, NewOstrelHook()); // lets go of the clients while `none` lives
    EXPECT_EQ(ostrel_testing::LiveRayClients(), 0);
}

} // namespace
