// Fixtures of the basic material's shading tests: lights whose answers the test fixes, a render
// context whose global environment is one colour, and a material fixture that refreshes the cache,
// puts maps into slots and keeps what it made until the test ends.
#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <vector>
#include "basic_fixture.h"
#include "tests/common/color_checks.h"
#include "host/testing/scene.h"
#include "ostrelcore/testing.h"
#include "raymtl_shaders.h"
#include "test_maps.h"

// A light that answers what the test sets: it reaches with the direction, N.L and coefficient
// given, or, when it does not, reaches anyway once asked with the normal turned towards it.
class FixedLight : public LightDesc {
public:
    FixedLight(Point3 dir, Color color, float NL, float coef)
        : dir(Normalize(dir)), color(color), NL(NL), coef(coef) {}
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& c, Point3& L, float& dot_nl, float& d) override {
        bool turned = (normal - Normalize(position - sc.P())).Length() < 1e-6f;
        if (!reaches && !(turned && reachesTurned)) return FALSE;
        c = color;
        L = dir;
        dot_nl = NL;
        d = coef;
        return TRUE;
    }
    Point3 LightPosition() override { return position; }

    Point3 dir;
    Color color;
    float NL, coef;
    bool reaches = true;
    bool reachesTurned = false;
    Point3 position{0.0f, 0.0f, -10.0f};
};

// A render whose global environment is one colour in every direction.
class PlainGlobal : public RenderGlobalContext {
public:
    AColor EvalGlobalEnvironMap(ShadeContext&, Ray&, BOOL) override { return AColor(color, 1.0f); }
    Color color;
};

// A case's name as a test name: letters and digits, the rest as underscores.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* s = info.param.name; *s; ++s)
        name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return name;
}

inline Color Grey(float v) { return Color(v, v, v); }
inline const Color kWhite(1.0f, 1.0f, 1.0f);
inline const Color kBlack(0.0f, 0.0f, 0.0f);

class ShadeTest : public BasicMtlTest {
protected:
    void TearDown() override {
        BasicMtlTest::TearDown();
        lights.clear();
    }
    // The cache read again from the block.
    void Refresh() {
        mtl->ivalid.SetEmpty();
        Interval valid = FOREVER;
        mtl->Update(0, valid);
    }
    FixedLight* Light(Point3 dir, Color color, float NL, float coef) {
        lights.push_back(std::make_unique<FixedLight>(dir, color, NL, coef));
        return lights.back().get();
    }
    // A map of one colour (and mono value) in slot, switched on with the amount.
    SlotMap* PutMap(int slot, AColor color, float amount = 1.0f) {
        auto* map = new SlotMap;
        map->color = color;
        mtl->SetSubTexmap(slot, map);
        mtl->SetMapAmount(slot, amount, 0);
        return map;
    }
    SlotMap* PutMono(int slot, float mono, float amount = 1.0f) {
        SlotMap* map = PutMap(slot, AColor(mono, mono, mono, 1.0f), amount);
        map->SetMono(mono);
        return map;
    }
    // A material that shows only its reflection: no diffuse light, no highlight, nothing
    // transparent; the environment is what the context's render answers.
    void ReflectionOnly(Color reflect) {
        mtl->SetDiffuse(kBlack, 0);
        mtl->SetSpecularLevel(0.0f, 0);
        mtl->SetReflect(reflect, 0);
        Refresh();
    }

    std::vector<std::unique_ptr<FixedLight>> lights;
};
