// The material base of the renderer: the shading interface IOstrelShader that the engine calls,
// the transport base by which the engine recognises its objects, and OstrelMaxMtlBase, the host
// material that joins both and answers every operation a material does not override.
//
// The shading protocol of a material's Shade(sc):
// 1. sc.ClassID() == GetOstrelSContextClassID() tells the engine's context from the host's; a
//    host context takes the material's own fallback path, which writes sc.out itself.
// 2. On the engine's context, a material that answers normal passes (normalPass 1) writes its
//    bumped normal N as the colour (N + 1) x 0.5 and returns.
// 3. photonPass nonzero: flags = OsPhotonShade(sc.photonPacket), sc.photonShaded = 1, and (most
//    materials) sc.photonFlags |= flags; then return.
// 4. Otherwise the material shades for the engine (OsEvalBRDF, or its bake or packet path).
#pragma once

#include "host/mtl.h"
#include "support/ostrelengine.h"
#include "support/ostrelscontext.h"

// GetProperty id that marks a renderer material.
constexpr ULONG OSTREL_MTL_PROPERTY = 0x449d49b2;

class _OstrelSystemBase {
public:
    virtual ~_OstrelSystemBase() = default;
};

class IOstrelShader : public _OstrelSystemBase {
public:
    ~IOstrelShader() override = default;
    virtual ULONG OsRequirements() = 0;
    virtual int NeedReflect() = 0;
    virtual int NeedRefract() = 0;
    virtual int NeedBRDF() = 0;
    virtual void ReflectiveCoefficient(Color& out, OstrelSContext& sc) = 0;
    virtual void RefractiveCoefficient(Color& out, OstrelSContext& sc) = 0;
    // Photon flags (PHOTON_ABSORBED ...).
    virtual ULONG OsPhotonShade(OtPhotonShadePacket& packet) = 0;
    virtual void OsBakeShade(OstrelSContext& sc) = 0;
    virtual void OsEvalDiffuse(OstrelSContext& sc) = 0;
    virtual void OsEvalSpecular(OstrelSContext& sc) = 0;
    virtual void OsEvalBRDF(OstrelSContext& sc) = 0;
    virtual void OsEvalBump(OstrelSContext& sc) = 0;
    virtual void OsQuickShade(OstrelSContext& sc) = 0;
};

class MaxTransportBase {
public:
    virtual ~MaxTransportBase() = default;
    // Nonzero when the object is the kind of renderer object that id names.
    virtual int GetProperty(ULONG id) = 0;
};

class OstrelMaxMtlBase : public Mtl, public IOstrelShader, public MaxTransportBase {
public:
    ~OstrelMaxMtlBase() override = default;

    void GetClassName(TSTR& s) override { s = "Mtl"; }
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    // One answer for the host and the transport base: 1 for the renderer-material marker.
    int GetProperty(ULONG id) override { return id == OSTREL_MTL_PROPERTY ? 1 : Mtl::GetProperty(id); }
    // Opaque, for a material that lets nothing through.
    float GetXParency(int = 0, BOOL = FALSE) override { return 0.0f; }

    ULONG OsRequirements() override { return Requirements(-1); }
    int NeedReflect() override { return 0; }
    int NeedRefract() override { return 0; }
    int NeedBRDF() override { return 1; }
    void ReflectiveCoefficient(Color&, OstrelSContext&) override {}
    void RefractiveCoefficient(Color&, OstrelSContext&) override {}
    // Stores the photon at the hit point.
    ULONG OsPhotonShade(OtPhotonShadePacket& packet) override {
        if (packet.result && packet.sc) packet.result->position = packet.sc->P();
        return PHOTON_STORED;
    }
    void OsEvalDiffuse(OstrelSContext&) override {}
    void OsEvalSpecular(OstrelSContext&) override {}
    // The host shading with the engine's context.
    void OsEvalBRDF(OstrelSContext& sc) override { Shade(sc); }
    void OsEvalBump(OstrelSContext&) override {}
    void OsQuickShade(OstrelSContext&) override {}
};

// The renderer material behind a host material, or nullptr when m is none.
inline OstrelMaxMtlBase* AsOstrelMtl(Mtl* m) {
    return m && m->GetProperty(OSTREL_MTL_PROPERTY) ? static_cast<OstrelMaxMtlBase*>(m) : nullptr;
}
