// What the shadow tests share: a shadow type made through its class descriptor with the module's
// own resources, a light descriptor the test steers, a generator run through one frame against
// an engine context, and the scene's record of the shadow rays it was asked about.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "host/nametab.h"
#include "host/render.h"
#include "ostrelcore/testing.h"
#include "shadows/shadow_gen.h"
#include "shadows/shadow_type.h"

// A shadow type, deleted again after the test; the engine, the host's time and its undo stack
// start from their defaults.
class ShadowTypeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    IParamBlock2* Block() const { return type->pblock; }
    float Float(ShadowParam id) const { return Block()->GetFloat(id, 0); }
    int Int(ShadowParam id) const { return Block()->GetInt(id, 0); }
    void Set(ShadowParam id, float v) const { Block()->SetValue(id, 0, v); }
    void Set(ShadowParam id, int v) const { Block()->SetValue(id, 0, v); }

    OtRayShadowType* type = nullptr;
};

// A light descriptor whose positions and exclusion list the test sets.
class TestLightDesc : public ObjLightDesc {
public:
    Point3 LightPosition() override { return reportedPosition; }
    ExclList* GetExclList() override { return withList ? &list : nullptr; }

    Point3 reportedPosition{0.0f, 0.0f, 0.0f};
    bool withList = false;
    ExclList list;
};

// One shadow ray as the scene saw it, with the packet's fields copied.
struct SeenRay {
    Point3 origin, dir;
    float minDist, maxDist;
    USHORT kind;
    ULONG contextWord1, contextWord2;
    int faceNum;
    float weight;
};

// The scene's answer to a shadow ray: hit or not, the filter colour of the hit.
struct Occlusion {
    bool hit = false;
    Color filter{1.0f, 1.0f, 1.0f};
};
typedef std::function<Occlusion(const SeenRay& ray)> Scene;

// Installs scene as the engine's trace function and keeps every ray it is asked about (the
// record is safe from several threads).
class ShadowScene {
public:
    explicit ShadowScene(Scene scene = nullptr);
    ~ShadowScene();
    ShadowScene(const ShadowScene&) = delete;
    ShadowScene& operator=(const ShadowScene&) = delete;
    std::vector<SeenRay> rays;
    bool keep = true; // false: keep no record
};

// A generator of the fixture's type for a test descriptor, run through a frame with Frame; the
// engine context sits at the origin facing +Z.
class ShadowGenTest : public ShadowTypeTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the generator (the first call) with flags, and runs Update and UpdateViewDepParams with
    // the light at lightToWorld and the camera's worldToCam.
    void Frame(ULONG flags = 0, Matrix3 lightToWorld = TransMatrix(Point3(0.0f, 0.0f, 10.0f)),
               const Matrix3& worldToCam = Matrix3());
    // The shadow query at the context with a white light; colour receives the tinted light.
    float Query(Color* colour = nullptr);
    // The points of set i, as they stand.
    std::vector<Point3> SetPoints(int i) const;

    OtRayShadowGen* gen = nullptr;
    TestLightDesc desc;
    ostrel_testing::ScopedContext sc;
    RendContext rc;
};

void ExpectColorNear(const Color& want, const Color& got, float tolerance = 1e-5f);
