// The host's light descriptor: the light's transform from its node and its place in camera space.
#include <gtest/gtest.h>

#include "host/object.h"
#include "host/render.h"
#include "host/testing/scene.h"

namespace {

// A light whose state is a colour and an intensity, and which counts its evaluations.
class StateLight : public LightObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570051, 1); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefResult EvalLightState(TimeValue t, Interval&, LightState* state) override {
        ++evaluations;
        lastTime = t;
        state->color = Color(0.5f, 0.25f, 1.0f);
        state->intens = 2.0f;
        return REF_SUCCEED;
    }
    int evaluations = 0;
    TimeValue lastTime = -1;
};

TEST(ObjLightDescs, TakeTheLightsTransformAndStateFromTheNode) {
    TestNodeScene scene;
    INode* node = scene.Add("Lamp", Point3(1.0f, 2.0f, 3.0f));
    auto* light = new StateLight;
    node->SetObjectRef(light);
    ObjLightDesc desc(node);
    EXPECT_EQ(desc.Update(80, RendContext(), nullptr, TRUE, FALSE), 1);
    EXPECT_EQ(desc.lightToWorld.GetTrans(), Point3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(light->evaluations, 1);
    EXPECT_EQ(light->lastTime, 80);
    EXPECT_EQ(desc.ls.intens, 2.0f);
    EXPECT_EQ(desc.ls.color, Color(0.5f, 0.25f, 1.0f));
    // The camera 10 units up the z axis, looking down: the light sits 7 units below it.
    EXPECT_EQ(desc.UpdateViewDepParams(TransMatrix(Point3(0.0f, 0.0f, -10.0f))), 1);
    EXPECT_EQ(desc.LightPosition(), Point3(1.0f, 2.0f, -7.0f));
    EXPECT_EQ(desc.GetExclList(), nullptr);
    Point3 n(0.0f, 0.0f, 1.0f), dir;
    Color c;
    float nl = 0.0f, coef = 0.0f;
    TestShadeContext sc;
    EXPECT_FALSE(desc.Illuminate(sc, n, c, dir, nl, coef));
}

TEST(ObjLightDescs, WithoutANodeStayAtTheOrigin) {
    ObjLightDesc desc;
    EXPECT_EQ(desc.Update(0, RendContext(), nullptr, FALSE, FALSE), 1);
    EXPECT_TRUE(desc.lightToWorld.IsIdentity());
    desc.UpdateViewDepParams(TransMatrix(Point3(4.0f, 0.0f, 0.0f)));
    EXPECT_EQ(desc.LightPosition(), Point3(4.0f, 0.0f, 0.0f));
}

} // namespace
