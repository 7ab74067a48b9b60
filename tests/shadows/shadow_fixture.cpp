// The shared fixtures of the shadow tests.
#include "shadow_fixture.h"

#include <mutex>
#include "host/hold.h"
#include "host/interface.h"
#include "host/testing/hold.h"
#include "support/module.h"

using namespace ostrel_testing;

// Builds the tests' surroundings in layers: a shadow type on a reset engine, then a light, a shade
// context and a generator. A scene is plugged in as the engine's trace function, which copies each
// ray, records it if asked and returns the test's answer. A test stores its parameters, calls
// Frame() and then Query(), which uses the generator that Frame() made. Teardown runs the other
// way round.
void ShadowTypeTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    ResetEngine();
    GetCOREInterface()->SetTime(0);
    UndoStack::Clear();
    type = static_cast<OtRayShadowType*>(GetOtRayShadowsDesc()->Create(FALSE));
    ASSERT_NE(type, nullptr);
}

void ShadowTypeTest::TearDown() {
    // Null when a test has deleted the type itself and cleared the pointer.
    if (type) type->DeleteMe();
    UndoStack::Clear();
    ResetEngine();
}

namespace {
std::mutex sceneMutex;
} // namespace

ShadowScene::ShadowScene(Scene scene) {
    // The function captures this, so the scene may not move while it is installed; the destructor
    // takes it out again.
    SetTraceFunction([this, scene](const TestRay& r, TestHit& h) {
        SeenRay seen{r.origin, r.dir, r.minDist, r.maxDist, 0, 0, 0, 0, 0.0f};
        if (r.packet) {
            seen.kind = r.packet->kind;
            seen.contextWord1 = r.packet->contextWord1;
            seen.contextWord2 = r.packet->contextWord2;
            seen.faceNum = r.packet->faceNum;
            seen.weight = r.packet->weight;
        }
        if (keep) {
            // The lock covers the record only. The callback below runs outside it and has to guard
            // its own state if several threads trace.
            std::lock_guard<std::mutex> lock(sceneMutex);
            rays.push_back(seen);
        }
        Occlusion o = scene ? scene(seen) : Occlusion{};
        // With a bias of 0.25 and the light 10 away, the hit lies at 5.125.
        h.dist = 0.5f * (r.minDist + r.maxDist); // between the bias and the light
        h.filter = o.filter;
        return o.hit;
    });
}

ShadowScene::~ShadowScene() { SetTraceFunction(nullptr); }

void ShadowGenTest::SetUp() {
    ShadowTypeTest::SetUp();
    desc.lightPos = Point3(0.0f, 0.0f, 10.0f);
    desc.reportedPosition = desc.lightPos;
    SetGeometry(*sc, Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.0f, -1.0f));
    sc->SetRayDiam(1.0f);
}

void ShadowGenTest::TearDown() {
    if (gen) gen->DeleteThis();
    gen = nullptr;
    ShadowTypeTest::TearDown();
}

void ShadowGenTest::Frame(ULONG flags, Matrix3 lightToWorld, const Matrix3& worldToCam) {
    // Made once, so flags given to later calls have no effect.
    if (!gen) gen = static_cast<OtRayShadowGen*>(type->CreateShadowGenerator(nullptr, &desc, flags));
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(1, gen->Update(0, rc, nullptr, lightToWorld, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(1, gen->UpdateViewDepParams(worldToCam));
}

float ShadowGenTest::Query(Color* colour) {
    Color light(1.0f, 1.0f, 1.0f);
    Point3 normal = sc->Normal();
    float attenuation = gen->Sample(*sc, normal, light);
    if (colour) *colour = light;
    return attenuation;
}

std::vector<Point3> ShadowGenTest::SetPoints(int i) const {
    std::vector<Point3> points;
    for (int k = 0; k < gen->setSize; ++k)
        points.emplace_back(gen->setX[i][k], gen->setY[i][k], gen->setZ[i][k]);
    return points;
}

void ExpectColorNear(const Color& want, const Color& got, float tolerance) {
    EXPECT_NEAR(want.r, got.r, tolerance);
    EXPECT_NEAR(want.g, got.g, tolerance);
    EXPECT_NEAR(want.b, got.b, tolerance);
}
