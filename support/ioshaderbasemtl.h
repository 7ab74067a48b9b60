// IOShaderBaseMtl: what a shader-hosting material offers its shaders and the engine's shading
// packet: its switches, colours and maps, its generators' settings and its engine clients.
// Validity arguments are copies: the implementation may narrow its own, never the caller's.
// The material owns itself: shaders and packets that hold the pointer never delete through it,
// and deleting through it destroys the whole material.
#pragma once

#include "host/interval.h"
#include "host/mtl.h"

// Forms the abstract boundary between a material and the shaders and engine code that query it.
// Values that depend on time alone are read with a time and a validity interval, while values that
// vary over the surface are evaluated from a shade context. Setters write at a given time, and the
// remaining methods hand out clients and generators or answer yes-or-no questions. No state is
// kept here, so what the answers have in common is up to the implementing class.
class OstrelLumaClient;
class OstrelRayClient;
class UVGen;
class XYZGen;

// Apart from the destructor every method is pure, so an implementing class must define them all
// before it can be created. Calls go through the virtual table by position: reordering or
// inserting methods breaks any caller that is not rebuilt with the same header.
class IOShaderBaseMtl {
public:
    virtual ~IOShaderBaseMtl() = default;

    // With a caller's interval of 0 to 100 and a value that holds from 10 to 20, the caller still
    // has 0 to 100 afterwards. Whoever caches the result must find its validity another way.
    virtual int GetTwoSided(TimeValue t, Interval valid) = 0;
    virtual int GetFaceMap(TimeValue t, Interval valid) = 0;
    virtual int GetFaceted(TimeValue t, Interval valid) = 0;
    virtual int GetOpaqueAlpha(TimeValue t, Interval valid) = 0;
    virtual Color GetCsColor(TimeValue t, Interval valid) = 0;
    // Takes no time or interval, since the shade context describes the sample being shaded.
    virtual Color EvalCs(ShadeContext& sc) = 0;
    virtual float GetCsMapAmt(TimeValue t, Interval valid) = 0;
    virtual int GetCsMapOn(TimeValue t, Interval valid) = 0;
    virtual Color GetOsColor(TimeValue t, Interval valid) = 0;
    virtual Color EvalOs(ShadeContext& sc) = 0;
    virtual float GetOsMapAmt(TimeValue t, Interval valid) = 0;
    virtual int GetUseOsAsTx(TimeValue t, Interval valid) = 0;
    virtual int GetOsMapOn(TimeValue t, Interval valid) = 0;
    virtual Color GetExtraLightColor(TimeValue t, Interval valid) = 0;
    virtual float GetExtraLightMapAmt(TimeValue t, Interval valid) = 0;
    virtual int GetExtraLightMapOn(TimeValue t, Interval valid) = 0;
    virtual float GetBumpMapAmt(TimeValue t, Interval valid) = 0;
    virtual int GetBumpMapOn(TimeValue t, Interval valid) = 0;
    virtual float GetDispMapAmt(TimeValue t, Interval valid) = 0;
    virtual int GetDispMapOn(TimeValue t, Interval valid) = 0;
    // The environment map and its switch can only be read through this interface; neither has a
    // setter below.
    virtual Texmap* GetEnvMap(TimeValue t, Interval valid) = 0;
    virtual int GetEnvMapOn(TimeValue t, Interval valid) = 0;

    // The value comes first and the time second in all the setters. TimeValue is an integer type,
    // so swapped arguments compile without an error for the int and float setters.
    virtual void SetTwoSided(int v, TimeValue t) = 0;
    virtual void SetFaceMap(int v, TimeValue t) = 0;
    virtual void SetFaceted(int v, TimeValue t) = 0;
    virtual void SetOpaqueAlpha(int v, TimeValue t) = 0;
    virtual void SetCsColor(Color c, TimeValue t) = 0;
    virtual void SetCsMapAmt(float v, TimeValue t) = 0;
    virtual void SetCsMapOn(int v, TimeValue t) = 0;
    virtual void SetOsColor(Color c, TimeValue t) = 0;
    virtual void SetOsMapAmt(float v, TimeValue t) = 0;
    virtual void SetUseOsAsTx(int v, TimeValue t) = 0;
    virtual void SetOsMapOn(int v, TimeValue t) = 0;
    virtual void SetExtraLightColor(Color c, TimeValue t) = 0;
    virtual void SetExtraLightMapAmt(float v, TimeValue t) = 0;
    virtual void SetExtraLightMapOn(int v, TimeValue t) = 0;
    virtual void SetBumpMapAmt(float v, TimeValue t) = 0;
    virtual void SetBumpMapOn(int v, TimeValue t) = 0;
    virtual void SetDispMapAmt(float v, TimeValue t) = 0;
    virtual void SetDispMapOn(int v, TimeValue t) = 0;

    // Reflection and refraction have separate getters of the same return type, so the compiler
    // does not notice when one client is used for the other.
    virtual OstrelRayClient* GetReflectRayClient() = 0;
    virtual OstrelRayClient* GetRefractRayClient() = 0;
    virtual OstrelLumaClient* GetLumaClient() = 0;
    // The base shader's own sub-map i changed.
    virtual void PostMapUpdate(int ignored, int i) = 0;
    virtual unsigned GetCombinedShaderRequirements() = 0;
    virtual int IsReflectGlossOn() = 0;
    virtual int IsRefractGlossOn() = 0;
    virtual int IsRefractGlossMapOn() = 0;
    virtual Color GetAbsorptionColor(ShadeContext& sc) = 0;
    // Has the same signature as EvalRefractGloss below but is a separate method, so an
    // implementation must supply both; reflection has only the Eval form.
    virtual float GetRefractGloss(ShadeContext& sc) = 0;
    virtual int IsDispersionOn() = 0;
    virtual int IsPreventInternalReflect() = 0;
    virtual Color EvalEnvironment(ShadeContext& sc) = 0;
    // The 3D and 2D questions are separate, so an implementation may answer yes to both, and each
    // has its own generator getter.
    virtual unsigned Uses3DMapping() = 0;
    virtual XYZGen* GetXYZGen() = 0;
    virtual unsigned Uses2DMapping() = 0;
    virtual UVGen* GetUVGen() = 0;
    virtual BOOL IsCsKeyFrame(TimeValue t) = 0;
    virtual BOOL IsOsKeyFrame(TimeValue t) = 0;
    // Unlike the setters above, it takes no time and returns an int.
    virtual int SetAuxFlag(int v) = 0;
    virtual int GetAuxFlag() = 0;
    // These two ask in the negative: a nonzero answer means off.
    virtual int ReflectCausticsOff() = 0;
    virtual int RefractCausticsOff() = 0;
    virtual bool HasReflectGlossMap() = 0;
    virtual bool HasRefractGlossMap() = 0;
    virtual float EvalReflectGloss(ShadeContext& sc) = 0;
    virtual float EvalRefractGloss(ShadeContext& sc) = 0;
    virtual Color EvalExtraLight(ShadeContext& sc) = 0;
};
