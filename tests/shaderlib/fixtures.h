// What the shader library's tests share: the module handle set to this program (whose resources
// are the module's) and a fresh engine for every test; and a small engine scene for the shading
// cases: a point at the origin with normal +Z seen from above at an angle, two lights of known
// colour and direction (the second with its own light weights), ambient light, the material's
// extra light and scripted answers to reflection, refraction and probe rays.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"
#include "support/oshaderbase.h"
#include "tests/shaders/shader_test_mtl.h"

class ShaderLibTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A new shader of the descriptor's class (the shader belongs to whoever references it).
template <class T = OMaxShaderBase> T* Make(ClassDesc2* desc) { return static_cast<T*>(desc->Create(FALSE)); }

// What a shade left in the packet.
struct Shaded {
    Color Ci, Oi;
};

// Directions to the lights, their colours and the fill light's weights; the view.
inline const Point3 kKeyL{0.6f, 0.0f, 0.8f};  // N.L 0.8
inline const Point3 kFillL{0.0f, 0.8f, 0.6f}; // N.L 0.6
inline const Color kKeyColor{1.0f, 0.8f, 0.6f};
inline const Color kFillColor{0.5f, 0.5f, 1.0f};
constexpr float kFillDiffuse = 0.5f, kFillSpecular = 0.25f;
inline const Point3 kView{0.6f, 0.0f, -0.8f}; // I; V = -I has N.V 0.8
inline const Color kAmbient{0.1f, 0.2f, 0.3f};
inline const Color kExtra{0.05f, 0.1f, 0.15f};
// The lights' diffuse sum, Cl N.L w_d over both: (0.95, 0.79, 0.78).
inline const Color kLit = kKeyColor * 0.8f + kFillColor * (0.6f * kFillDiffuse);

class SceneTest : public ShaderLibTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shader of desc becomes the material's base shader.
    template <class T = OMaxShaderBase> T* Use(ClassDesc2* desc) {
        T* s = Make<T>(desc);
        mtl.SetBaseShader(s);
        return s;
    }
    IParamBlock2* Block(int i = 0) { return mtl.BaseShader()->GetParamBlock(i); }
    // The render set-up of the material (the shader caches its switches), then one sample of
    // the context as the material shades it: its packet, the shader's Shade and the end.
    Shaded Shade();
    Shaded ShadeOn(ShadeContext& context);
    // The same without a render set-up.
    Shaded ShadeWithoutSetUp(ShadeContext& context);
    int Traced(int kind) const;

    ostrel_testing::ScopedContext sc;
    std::unique_ptr<TestLight> key, fill;
    ShaderTestMtl mtl;
    // The scene's answers: colours that reflection and refraction rays see, and the distance
    // a probe meets the object's far side at (a miss while probeHits is false).
    Color reflected{0.9f, 0.5f, 0.1f}, refracted{0.2f, 0.6f, 1.0f};
    bool probeHits = true;
    float probeDist = 10.0f;
    std::vector<ostrel_testing::TestRay> rays;
};
