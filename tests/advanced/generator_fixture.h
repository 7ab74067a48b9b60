// What the generators' tests share: a material holding a reflection and a refraction generator,
// texture maps that answer requirements and clone, and a stand-in for an open rollout.
#pragma once

#include <vector>
#include "fixtures.h"
#include "host/iparamm2.h"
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

// Stands in for the open rollout of a block: notes which parameters it is told to show again.
class ShownParams : public IParamMap2 {
public:
    explicit ShownParams(IParamBlock2* pb);
    ~ShownParams();
    ShownParams(const ShownParams&) = delete;
    ShownParams& operator=(const ShownParams&) = delete;
    IParamBlock2* GetParamBlock() override { return block; }
    void SetParamBlock(IParamBlock2*) override {}
    MapID GetMapID() override { return 0; }
    HWND GetHWnd() override { return nullptr; }
    TimeValue GetTime() override { return 0; }
    void SetUserDlgProc(ParamMap2UserDlgProc*) override {}
    ParamMap2UserDlgProc* GetUserDlgProc() override { return nullptr; }
    void Invalidate() override { shown.push_back(-1); }
    void Invalidate(ParamID id, int tabIndex) override {
        shown.push_back(id);
        tabs.push_back(tabIndex);
    }
    void Enable(ParamID, BOOL, int) override {}
    void SetRange(ParamID, float, float, int) override {}

    IParamBlock2* block;
    std::vector<ParamID> shown;
    std::vector<int> tabs;
};
