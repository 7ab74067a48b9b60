// What the generators' tests share: a material holding a reflection and a refraction generator,
// and texture maps that answer requirements and clone.
#pragma once

#include <vector>
#include "fixtures.h"
#include "host/testing/texmap.h"
#include "materials/advanced/refract_gen.h"

class GenTest : public MtlFixture {
protected:
    void SetUp() override {
        MtlFixture::SetUp();
        refl = ReflectGen::Create();
        refr = RefractGen::Create();
        mtl->ReplaceReference(kReflectGenRef, refl);
        mtl->ReplaceReference(kRefractGenRef, refr);
    }
    // The generator's cache for t.
    void UpdateAt(MtlBase* gen, TimeValue t = 0) {
        Interval valid = FOREVER;
        gen->Update(t, valid);
    }
    ReflectGen* refl = nullptr;
    RefractGen* refr = nullptr;
};

// A map that asks for the requirement bits it is given, and that clones.
class RequiringTexmap : public TestTexmap {
public:
    explicit RequiringTexmap(ULONG bits = 0, AColor color = AColor(0.0f, 0.0f, 0.0f, 1.0f))
        : TestTexmap(color), bits(bits) {}
    ULONG Requirements(int subMtlNum) override {
        lastSubMtl = subMtlNum;
        return bits;
    }
    RefTargetHandle Clone(RemapDir&) override { return new RequiringTexmap(bits, color); }
    ULONG bits;
    int lastSubMtl = -2;
};
