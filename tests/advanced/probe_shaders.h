// Shaders for the tests of the advanced material's shading: each answers what the test chooses
// (requirement word, surface-property mask, photon answer) and remembers the packet, pass and
// light bias of its last shade and the render calls it got. Ci = Cs x colour x Kd + tint,
// Oi = Os. Not for several threads.
#pragma once

#include <string>
#include <vector>
#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "support/oshaderbase.h"

enum ProbeParam : ParamID {
    probe_color = 0, // colour, default (0.5, 0.25, 1)
    probe_kd = 1,    // float, default 0.5
    probe_far = 300, // float, only in the far block
};

class ProbeShaderDesc : public ClassDesc2 {
public:
    ProbeShaderDesc(const char* name, ULONG id) : name(name), id(id) {}
    int IsPublic() override { return 0; }
    void* Create(BOOL loading) override;
    const char* ClassName() override { return name; }
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(id, 0x7e5a0001); }
    const char* Category() override { return "OstrelBaseShader"; }
    const char* name;
    ULONG id;
};

// Block "probe_pb": probe_color, probe_kd.
extern ProbeShaderDesc probeShaderDesc;
// Block "far_pb": probe_color, probe_kd and probe_far, whose id the packet has no entry for.
extern ProbeShaderDesc farShaderDesc;

class ProbeShader : public OMaxShaderBase {
public:
    explicit ProbeShader(ProbeShaderDesc* d = &probeShaderDesc) : desc(d) { MakeShaderBlocks(); }
    ClassDesc2* GetDesc() override { return desc; }
    int NumParamBlocks() override { return 1; }
    void Shade(OtShadePacket& p) override;
    void BakeShade(OtShadePacket& p) override;
    ULONG GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) override;
    ULONG GetShaderRequirements() override { return requirements; }
    ULONG GetSurfacePropsMask() override { return mask; }
    void OnRenderBegin(TimeValue t) override { Note("OnRenderBegin", t); }
    void OnRenderEnd(TimeValue t) override { Note("OnRenderEnd", t); }
    void OnPreRender(TimeValue t) override { Note("OnPreRender", t); }
    void OnPostRender(TimeValue t) override { Note("OnPostRender", t); }

    ProbeShaderDesc* desc;
    ULONG requirements = 0;
    ULONG mask = 0;
    ULONG photonAnswer = 0x8;
    bool silent = false; // writes nothing
    Color tint;
    int shades = 0, bakes = 0, photons = 0;
    OtShadePacket* lastPacket = nullptr;
    int lastPass = -1;
    float lastBias = -1.0f;
    Point3 lastN{0.0f, 0.0f, 0.0f}; // the packet's normal at the base pass
    Color lastKdColor;              // c(probe_color) x f(probe_kd) of the last shade or bake
    std::vector<std::string> events;

private:
    void Note(const char* what, TimeValue t) {
        events.push_back(std::string(what) + "(" + std::to_string(t) + ")");
    }
};
