// The light with the ray-traced shadow type of the shadows module, loaded as the host loads it:
// the light's descriptor gets that type's generator, and a point of the engine's scripted scene
// is lit or shadowed by the generator's answer.
#include <memory>
#include <vector>
#include "host/render.h"
#include "inventory.h"
#include "render_fixture.h"
#include "tests/common/module_protocol.h"

namespace {

using namespace ostrel_testing;

class LightRayShadowTest : public LightRenderTest {
protected:
    void SetUp() override {
        LightRenderTest::SetUp();
        shadows = std::make_unique<ModuleProtocol>(DefaultPluginFolder() + "\\OtRayShadows.dlo");
    }
    void TearDown() override {
        // The engine frees the descriptor and its generators, then the type goes, all before
        // the module that made them.
        EndRender();
        SetTraceFunction(nullptr);
        if (light) light->ChangeShadowType(0, nullptr, FALSE, 0);
        LightRenderTest::TearDown();
        shadows.reset();
    }
    std::unique_ptr<ModuleProtocol> shadows;
};

TEST_F(LightRayShadowTest, AShadowedPointGetsTheRayTracedGeneratorsAnswer) {
    ASSERT_NE(shadows->module, nullptr) << GetLastError();
    ClassDesc* cd = shadows->LibClassDesc(0);
    ASSERT_NE(cd, nullptr);
    ASSERT_EQ(cd->SuperClassID(), SHADOW_TYPE_CLASS_ID);
    auto* type = static_cast<ShadowType*>(cd->Create(FALSE));
    ASSERT_NE(type, nullptr);
    light->ChangeShadowType(0, type, FALSE, 0);
    Set(blk_base, bp_type, light_spot);
    Set(blk_base, bp_cast_shadows_on, TRUE);
    INode* node = AddNode("Lamp");
    NodeTesting::SetNodeTM(node, TransMatrix(Point3(0.0f, 0.0f, 10.0f)));

    OLightDesc* desc = light->CreateOLightDesc(node, management, 0);
    ASSERT_NE(desc, nullptr);
    ShadowGenerator* gen = desc->GetOsAreaLight()->GetShadowGen(0);
    ASSERT_NE(gen, nullptr);
    // One frame, the camera at the world's origin.
    RendContext rc;
    const Matrix3 worldToCam;
    ASSERT_EQ(desc->Update(0, rc, nullptr, TRUE, TRUE), 1);
    ASSERT_EQ(desc->UpdateViewDepParams(worldToCam), 1);
    ASSERT_EQ(gen->Update(0, rc, nullptr, desc->lightToWorld, 1.0f, 0.0f, 0.0f), 1);
    ASSERT_EQ(gen->UpdateViewDepParams(worldToCam), 1);

    // The scene: a wall over the half of the floor with x < 0.
    std::vector<TestRay> seen;
    SetTraceFunction([&](const TestRay& ray, TestHit& hit) {
        seen.push_back(ray);
        hit.dist = 0.5f * (ray.minDist + ray.maxDist);
        hit.filter = Color(0.0f, 0.0f, 0.0f);
        return ray.origin.x < 0.0f;
    });
    ScopedContext sc;
    struct Case {
        const char* name;
        Point3 point;
        float attenuation;
    };
    const Case cases[] = {
        {"in the open", Point3(2.0f, 0.0f, 0.0f), 1.0f},
        {"behind the wall", Point3(-2.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        SetGeometry(*sc, c.point, Point3(0.0f, 0.0f, 1.0f), Point3(0.0f, 0.0f, -1.0f));
        Point3 normal(0.0f, 0.0f, 1.0f);
        Color colour(1.0f, 1.0f, 1.0f);
        EXPECT_EQ(gen->Sample(*sc, normal, colour), c.attenuation);
        ASSERT_FALSE(seen.empty());
        // Every shadow ray leaves the point towards the light.
        for (const TestRay& ray : seen) {
            Point3 towards = Normalize(Point3(0.0f, 0.0f, 10.0f) - c.point);
            EXPECT_GT(Normalize(ray.dir) % towards, 0.99f);
        }
        if (c.attenuation == 0.0f) {
            EXPECT_EQ(colour, Color(0.0f, 0.0f, 0.0f));
        }
    }
}

} // namespace
