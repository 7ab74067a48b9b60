// The engine's render-side light records, their descriptors and the end of a render.
#include <gtest/gtest.h>

#include <string>
#include "host/testing/scene.h"
#include "host/testing/shadowtype.h"
#include "ostrelcore/testing.h"
#include "support/ostrelengine.h"

namespace {

using namespace ostrel_testing;

// Exercises the light records that the engine's luma server creates: their setters, shadow slots
// and descriptors, and what the end of a render frees. Tests get a record through NewRecord, which
// goes from a hook to the management object to the server. Records and descriptors collect in
// engine-wide lists, which the tests read back, so the fixture resets the engine both before and
// after each test. A record pointer is good only until EndRender or the next reset.
class LightRecords : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
    OsAreaLight* NewRecord() {
        OstrelHook* hook = static_cast<OstrelHook*>(NewOstrelHook());
        OsAreaLight* record = hook->GetManagement()->GetLumaServer()->CreateAreaLight();
        // The record outlives the hook it was reached through, because the engine's list keeps it.
        hook->DeleteMe();
        return record;
    }
};

TEST_F(LightRecords, TheServerMakesANewEmptyRecordEachTimeAndKeepsIt) {
    OsAreaLight* first = NewRecord();
    OsAreaLight* second = NewRecord();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "");
    EXPECT_EQ(first->Multiplier(), 0.0f);
    EXPECT_EQ(first->GetShadowGen(0), nullptr);
    EXPECT_EQ(first->GetIllumExcludeList(), nullptr);
    ASSERT_EQ(AreaLightRecords().size(), 2u);
    EXPECT_EQ(AreaLightRecords()[1], second);
    EndRender();
    // The records are gone from the list now, so first and second must not be used past this
    // point.
    EXPECT_TRUE(AreaLightRecords().empty());
}

TEST_F(LightRecords, TheNameKeepsAtMost255Characters) {
    OsAreaLight* record = NewRecord();
    const std::string longName(300, 'n');
    record->SetName(longName.c_str());
    // Of the 300 characters, the first 255 are kept and the remaining 45 are cut off.
    EXPECT_EQ(std::string(record->GetName()), longName.substr(0, 255));
    record->SetName("Lamp");
    EXPECT_STREQ(record->GetName(), "Lamp");
    // A null name is accepted and reads back as an empty string, not as null.
    record->SetName(nullptr);
    EXPECT_STREQ(record->GetName(), "");
}

TEST_F(LightRecords, SettersThatDoMoreThanStore) {
    OsAreaLight* record = NewRecord();
    record->SetXScale(20.0f);
    EXPECT_EQ(record->XScale(), 20.0f);
    // The setter writes the value to two fields, and both have to agree.
    EXPECT_EQ(record->xScaleCopy, 20.0f);
    record->SetMaxSamples(37);
    // The count is held as a float while its accessor answers an integer: 37 is stored as 37.0f
    // and comes back as 37.
    EXPECT_EQ(record->maxSamples, 37.0f);
    EXPECT_EQ(record->MaxSamples(), 37);
    // The jitter amount is the doubled fraction, within [0, 2].
    const float jitter[][2] = {{0.75f, 1.5f}, {1.5f, 2.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}, {1.0f, 2.0f}};
    // For example 0.75 doubles to 1.5 and is kept, 1.5 doubles to 3 and is cut to 2, and -0.5
    // doubles to -1 and is raised to 0.
    for (const auto& c : jitter) {
        record->SetSamplingJitterAmt(c[0]);
        EXPECT_EQ(record->SamplingJitterAmt(), c[1]) << c[0];
    }
}

TEST_F(LightRecords, ACurveBufferWithoutSamplesCountsNone) {
    OsAreaLight* record = NewRecord();
    float samples[4] = {};
    // Pairs a setter with the two fields it writes. The lambdas capture nothing, so they convert
    // to plain function pointers, and the member pointers let one loop check all the pairs.
    struct Case {
        const char* name;
        void (*set)(OsAreaLight&, float*, unsigned long);
        float* OsAreaLight::*buffer;
        unsigned long OsAreaLight::*count;
    };
    const Case cases[] = {
        {"atten", [](OsAreaLight& r, float* b, unsigned long n) { r.SetAttenCurveBuf(b, n); },
         &OsAreaLight::attenCurveBuf, &OsAreaLight::attenCurveCount},
        {"focus", [](OsAreaLight& r, float* b, unsigned long n) { r.SetFocusCurveBuf(b, n); },
         &OsAreaLight::focusCurveBuf, &OsAreaLight::focusCurveCount},
        {"diffuse", [](OsAreaLight& r, float* b, unsigned long n) { r.SetDiffuseCurveBuf(b, n); },
         &OsAreaLight::diffuseCurveBuf, &OsAreaLight::diffuseCurveCount},
        {"photon", [](OsAreaLight& r, float* b, unsigned long n) { r.SetPhotonFocusCurveBuf(b, n); },
         &OsAreaLight::photonFocusCurveBuf, &OsAreaLight::photonFocusCurveCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*record, samples, 4);
        // Comparing addresses shows that the record keeps the caller's array and makes no copy, so
        // the array has to outlive its use.
        EXPECT_EQ(record->*c.buffer, samples);
        EXPECT_EQ(record->*c.count, 4u);
        // The count passed is still 4, but without a buffer it has to become 0, or a reader would
        // index a null pointer.
        c.set(*record, nullptr, 4);
        EXPECT_EQ(record->*c.buffer, nullptr);
        EXPECT_EQ(record->*c.count, 0u);
    }
    // This curve is checked through its accessors instead of its fields, so it stands outside the
    // table.
    record->SetShadowFocusCurveBuf(samples, 4);
    EXPECT_EQ(record->ShadowFocusCurveBuf(), samples);
    EXPECT_EQ(record->ShadowFocusCurveBufSize(), 4);
    record->SetShadowFocusCurveBuf(nullptr, 4);
    EXPECT_EQ(record->ShadowFocusCurveBufSize(), 0);
}

TEST_F(LightRecords, ShadowSettingsIgnoreTheirIndexAndCubeFacesStayInRange) {
    OsAreaLight* record = NewRecord();
    auto shared = std::make_shared<TestShadowRecord>();
    TestShadowGenerator one(shared), face(shared);
    // Written under index 3 and read under index 0: there is one slot, whatever the index.
    record->SetShadowGen(3, &one);
    EXPECT_EQ(record->GetShadowGen(0), &one);
    // The form with a face number fills a separate set of slots, with valid faces 0 to 5.
    record->SetShadowGen(0, 5, &face);
    record->SetShadowGen(0, 6, &one);  // no such face
    record->SetShadowGen(0, -1, &one); // nor this
    EXPECT_EQ(record->GetShadowGen(9, 5), &face);
    EXPECT_EQ(record->GetShadowGen(0, 6), nullptr);
    // Faces 0 to 4 stay empty, so neither the single generator nor the two out-of-range writes
    // ended up in a face slot.
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(record->GetShadowGen(0, f), nullptr) << f;
    record->SetShadowMapSize(2, 512);
    record->SetShadowMapRange(7, 4.0f);
    record->SetShadowIsCubicOmni(1, 1);
    record->SetShadowStdInterface(4, 1);
    EXPECT_EQ(record->GetShadowMapSize(0), 512);
    EXPECT_EQ(record->GetShadowMapRange(0), 4.0f);
    EXPECT_EQ(record->GetShadowIsCubicOmni(0), 1);
    EXPECT_EQ(record->GetShadowStdInterface(0), 1);
    // Both generators live on the stack, so the slots are emptied before they go out of scope and
    // the reset in TearDown finds no pointer to them.
    record->SetShadowGen(0, nullptr);
    record->SetShadowGen(0, 5, nullptr);
}

TEST_F(LightRecords, DescriptorsReferToTheirRecordAndItsLevels) {
    TestNodeScene scene;
    INode* node = scene.Add("Lamp");
    OsAreaLight* record = NewRecord();
    record->SetDiffuseLevel(0.25f);
    record->SetSpecularLevel(2.0f);
    record->SetLightType(3);
    record->SetSceneID(12);
    EXPECT_EQ(record->Type(), 3);
    EXPECT_EQ(record->GetSceneID(), 12);
    EXPECT_EQ(record->Flags(), 0u);
    OLightDesc* desc = record->CreateOLightDesc(node, nullptr);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetOsAreaLight(), record);
    EXPECT_EQ(desc->inode, node);
    EXPECT_EQ(desc->GetDiffuseMultiplier(), 0.25f);
    EXPECT_EQ(desc->GetSpecularMultiplier(), 2.0f);
    desc->SetSceneID(4);
    EXPECT_EQ(desc->GetSceneID(), 4);
    // The descriptor's list is the record's shadow list.
    EXPECT_EQ(desc->GetExclList(), nullptr);
    OsExcludeList shadows;
    record->SetShadowExcludeList(&shadows);
    // The list was set after the descriptor was made and still shows up, so the descriptor asks
    // its record on each call and keeps no copy from its creation.
    EXPECT_EQ(desc->GetExclList(), shadows.GetListPtr());
    // A second descriptor of the same record is another object.
    OLightDesc* again = record->CreateOLightDesc(node, nullptr);
    EXPECT_NE(again, desc);
    ASSERT_EQ(LightDescriptors().size(), 2u);
    EXPECT_EQ(LightDescriptors()[0], desc);
    // The list is a local object, so the record lets go of it before the test ends.
    record->SetShadowExcludeList(nullptr);
    Settings().makeLightDescs = 0;
    // With descriptors switched off the call answers null and adds nothing: the list stays at the
    // two made before.
    EXPECT_EQ(record->CreateOLightDesc(node, nullptr), nullptr);
    EXPECT_EQ(LightDescriptors().size(), 2u);
}

TEST_F(LightRecords, TheRenderEndFreesEachGeneratorOnce) {
    auto shared = std::make_shared<TestShadowRecord>();
    OsAreaLight* cube = NewRecord();
    OsAreaLight* single = NewRecord();
    OsAreaLight* bare = NewRecord(); // no descriptor: nothing of it is a generator's
    cube->CreateOLightDesc(nullptr, nullptr);
    single->CreateOLightDesc(nullptr, nullptr);
    single->CreateOLightDesc(nullptr, nullptr); // two descriptors, one generator
    for (int f = 0; f < OsAreaLight::kCubeFaces; ++f)
        cube->SetShadowGen(0, f, new TestShadowGenerator(shared));
    // One generator sits in the single slot and in face 2, on a record with two descriptors, so a
    // free that went slot by slot or descriptor by descriptor would delete it more than once.
    auto* both = new TestShadowGenerator(shared);
    single->SetShadowGen(0, both);
    single->SetShadowGen(0, 2, both); // held twice
    bare->SetXScale(1.0f);
    EndRender();
    // Six from the cube's faces and one from the shared generator make seven.
    EXPECT_EQ(shared->generatorsDeleted, 7);
    EXPECT_TRUE(AreaLightRecords().empty());
    EXPECT_TRUE(LightDescriptors().empty());
    EndRender(); // nothing left to free
    EXPECT_EQ(shared->generatorsDeleted, 7);
}

TEST(StubOLightDescs, LightEverythingRedFromTheOriginWithTheirList) {
    ExclList list;
    StubOLightDesc stub(nullptr, &list);
    EXPECT_EQ(stub.Update(0, RendContext(), nullptr, TRUE, TRUE), 1);
    EXPECT_EQ(stub.UpdateViewDepParams(TransMatrix(Point3(5.0f, 0.0f, 0.0f))), 1);
    // The view transform above is shifted by 5 along x, yet the light stays at the origin.
    EXPECT_EQ(stub.LightPosition(), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(stub.GetExclList(), &list);
    TestShadeContext sc;
    Point3 n(0.0f, 0.0f, 1.0f), dir(0.0f, 0.0f, 0.0f);
    Color c(0.0f, 0.0f, 0.0f);
    float nl = 0.0f, coef = 0.0f;
    // The outputs start at zero, so the values checked below can only have come from this call.
    EXPECT_TRUE(stub.Illuminate(sc, n, c, dir, nl, coef));
    EXPECT_EQ(c, Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(nl, 1.0f);
    EXPECT_EQ(coef, 1.0f);
    Ray ray;
    // These last two calls return nothing to compare; the test only needs them to come back.
    stub.TraverseVolume(sc, ray, 10.0f);
    stub.UpdateGlobalLightLevel(Color(0.5f, 0.5f, 0.5f));
}

} // namespace
