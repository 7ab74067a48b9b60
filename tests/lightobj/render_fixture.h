// What the tests of the light's render side share: a light with the engine's management object
// and a scene to put it in, and records filled from it. Every record, descriptor and generator
// made goes when the test ends (the engine's render end).
#pragma once

#include "host/testing/scene.h"
#include "light/olight_accessors.h"
#include "light_fixture.h"
#include "ostrelcore/testing.h"
#include "support/osarealight.h"
#include "support/ostrelengine.h"

class LightRenderTest : public LightTest {
protected:
    void SetUp() override {
        LightTest::SetUp();
        ostrel_testing::ResetEngine();
        hook = static_cast<OstrelHook*>(NewOstrelHook());
        management = hook->GetManagement();
    }
    void TearDown() override {
        ostrel_testing::ResetEngine();
        hook->DeleteMe();
        LightTest::TearDown();
    }
    // A new record of the engine's, filled by the light at t.
    OsAreaLight* Fill(TimeValue t = 0) {
        OsAreaLight* record = management->GetLumaServer()->CreateAreaLight();
        light->UpdateOstrelAreaLight(t, record);
        return record;
    }
    // A node of the scene that shows the light.
    INode* AddNode(const char* name) {
        INode* node = scene.Add(name);
        node->SetObjectRef(light);
        return node;
    }
    void Set(OLightBlockID block, ParamID id, int v) { LightTest::Set(block, id, v); }
    void Set(OLightBlockID block, ParamID id, float v) { LightTest::Set(block, id, v); }
    void Set(OLightBlockID block, ParamID id, const Color& c) { light->Block(block)->SetValue(id, 0, c); }
    // Any light type, the sphere of old scenes included: set past the type's accessor.
    void SetType(int type) {
        auto* accessor =
            static_cast<OstrelAccessor_Base*>(light->Block(blk_base)->GetParamDef(bp_type).accessor);
        accessor->Disable();
        Set(blk_base, bp_type, type);
        accessor->Enable();
    }

    OstrelHook* hook = nullptr;
    OstrelManagement* management = nullptr;
    TestNodeScene scene;
};
