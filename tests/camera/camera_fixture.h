// What the camera module's tests share: the module's classes and the engine's own perspective lens
// (lens type 0) in the host's class directory, the module handle set to this program, whose
// resources are the module's, a fresh engine, time 0 and an empty undo stack for every test.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "lens_plugins.h"
#include "ocam.h"

// The engine's perspective lens as the registry finds it: class "Perspective", category
// kLensCategory, type id 0. It pulls the camera's FOV at each update and counts its updates.
class EngineProjection : public SphereProjectionLens {
public:
    int GetTypeID() override { return 0; }
    OstrelLensShader* Clone() override { return new EngineProjection(*this); }
};

class TestEngineLens : public ProjectionLens<EngineProjection> {
public:
    using ProjectionLens<EngineProjection>::Clone;
    ClassDesc* GetLensClassDesc() override;
    void Update(TimeValue t, Interval& valid) override {
        ++updates;
        if (camera) projection.SetFOV(camera->GetFOV(t, valid));
    }
    RefTargetHandle Clone(RemapDir& remap) override;
    int updates = 0;
};

ClassDesc2* GetTestEngineLensDesc();

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A new camera of the type (delete with DeleteMe).
OCam* NewCamera(int type = ocam_target);

// A new camera for each test.
class CameraFixture : public CameraTest {
public:
    void SetUp() override {
        CameraTest::SetUp();
        cam = NewCamera();
    }
    void TearDown() override {
        if (cam) cam->DeleteMe();
        cam = nullptr;
        CameraTest::TearDown();
    }
    IParamBlock2* Block() { return cam->pblock; }
    float Float(ParamID id, TimeValue t = 0) { return cam->pblock->GetFloat(id, t); }
    OCam* cam = nullptr;
};
