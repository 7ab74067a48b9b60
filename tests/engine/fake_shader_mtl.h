// A shader-hosting material for packet tests: plain values behind every operation of
// IOShaderBaseMtl.
#pragma once

#include "support/ioshaderbasemtl.h"

// Stands in for a material when a packet test needs one. A test sets the colours and ray clients
// directly as public fields, and the getters hand them back unchanged whatever time, interval or
// shade context is passed. The setters of the three basic colours write those same fields, and the
// aux flag is stored too, but the other setters drop their value. Switches, map amounts and map
// flags therefore answer zero throughout, and what a test sees depends on the fields alone.
class FakeShaderMtl : public IOShaderBaseMtl {
public:
    Color cs{0.5f, 0.5f, 0.5f};
    Color os{1.0f, 1.0f, 1.0f};
    // Starts as a default-constructed Color, unlike its neighbours, which are given values.
    Color extraLight;
    // White is 1 in each channel, so multiplying by it leaves a colour as it was.
    Color absorb{1.0f, 1.0f, 1.0f};
    // Both clients are borrowed: nothing in this class releases them, so a test that creates one
    // must also release it. They stay null until a test assigns them.
    OstrelRayClient* reflectClient = nullptr;
    OstrelRayClient* refractClient = nullptr;

    // The interval arrives by value in these getters, so none of them can narrow the caller's
    // validity.
    int GetTwoSided(TimeValue, Interval) override { return 0; }
    int GetFaceMap(TimeValue, Interval) override { return 0; }
    int GetFaceted(TimeValue, Interval) override { return 0; }
    int GetOpaqueAlpha(TimeValue, Interval) override { return 0; }
    Color GetCsColor(TimeValue, Interval) override { return cs; }
    // Gives the same answer as GetCsColor, since no map changes the colour from point to point.
    Color EvalCs(ShadeContext&) override { return cs; }
    float GetCsMapAmt(TimeValue, Interval) override { return 0.0f; }
    int GetCsMapOn(TimeValue, Interval) override { return 0; }
    Color GetOsColor(TimeValue, Interval) override { return os; }
    Color EvalOs(ShadeContext&) override { return os; }
    float GetOsMapAmt(TimeValue, Interval) override { return 0.0f; }
    int GetUseOsAsTx(TimeValue, Interval) override { return 0; }
    int GetOsMapOn(TimeValue, Interval) override { return 0; }
    Color GetExtraLightColor(TimeValue, Interval) override { return extraLight; }
    float GetExtraLightMapAmt(TimeValue, Interval) override { return 0.0f; }
    int GetExtraLightMapOn(TimeValue, Interval) override { return 0; }
    float GetBumpMapAmt(TimeValue, Interval) override { return 0.0f; }
    int GetBumpMapOn(TimeValue, Interval) override { return 0; }
    float GetDispMapAmt(TimeValue, Interval) override { return 0.0f; }
    int GetDispMapOn(TimeValue, Interval) override { return 0; }
    Texmap* GetEnvMap(TimeValue, Interval) override { return nullptr; }
    int GetEnvMapOn(TimeValue, Interval) override { return 0; }
    // The value is dropped: after SetTwoSided(1, t), GetTwoSided still answers 0.
    void SetTwoSided(int, TimeValue) override {}
    void SetFaceMap(int, TimeValue) override {}
    void SetFaceted(int, TimeValue) override {}
    void SetOpaqueAlpha(int, TimeValue) override {}
    void SetCsColor(Color c, TimeValue) override { cs = c; }
    void SetCsMapAmt(float, TimeValue) override {}
    void SetCsMapOn(int, TimeValue) override {}
    void SetOsColor(Color c, TimeValue) override { os = c; }
    void SetOsMapAmt(float, TimeValue) override {}
    void SetUseOsAsTx(int, TimeValue) override {}
    void SetOsMapOn(int, TimeValue) override {}
    void SetExtraLightColor(Color c, TimeValue) override { extraLight = c; }
    void SetExtraLightMapAmt(float, TimeValue) override {}
    void SetExtraLightMapOn(int, TimeValue) override {}
    void SetBumpMapAmt(float, TimeValue) override {}
    void SetBumpMapOn(int, TimeValue) override {}
    void SetDispMapAmt(float, TimeValue) override {}
    void SetDispMapOn(int, TimeValue) override {}
    OstrelRayClient* GetReflectRayClient() override { return reflectClient; }
    OstrelRayClient* GetRefractRayClient() override { return refractClient; }
    // Code under test gets no luma client from this material, and there is no field to change
    // that.
    OstrelLumaClient* GetLumaClient() override { return nullptr; }
    void PostMapUpdate(int, int) override {}
    unsigned GetCombinedShaderRequirements() override { return 0; }
    int IsReflectGlossOn() override { return 0; }
    int IsRefractGlossOn() override { return 0; }
    int IsRefractGlossMapOn() override { return 0; }
    // Has no matching setter; a test changes the answer through the absorb field.
    Color GetAbsorptionColor(ShadeContext&) override { return absorb; }
    float GetRefractGloss(ShadeContext&) override { return 0.0f; }
    int IsDispersionOn() override { return 0; }
    int IsPreventInternalReflect() override { return 0; }
    Color EvalEnvironment(ShadeContext&) override { return Color(); }
    unsigned Uses3DMapping() override { return 0; }
    XYZGen* GetXYZGen() override { return nullptr; }
    unsigned Uses2DMapping() override { return 0; }
    UVGen* GetUVGen() override { return nullptr; }
    BOOL IsCsKeyFrame(TimeValue) override { return FALSE; }
    BOOL IsOsKeyFrame(TimeValue) override { return FALSE; }
    // Returns the value just stored, not the previous one: SetAuxFlag(3) answers 3.
    int SetAuxFlag(int v) override { return aux = v; }
    int GetAuxFlag() override { return aux; }
    int ReflectCausticsOff() override { return 0; }
    int RefractCausticsOff() override { return 0; }
    bool HasReflectGlossMap() override { return false; }
    bool HasRefractGlossMap() override { return false; }
    float EvalReflectGloss(ShadeContext&) override { return 0.0f; }
    float EvalRefractGloss(ShadeContext&) override { return 0.0f; }
    Color EvalExtraLight(ShadeContext&) override { return extraLight; }

private:
    int aux = 0;
};
