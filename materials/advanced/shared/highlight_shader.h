// What the Phong highlight and the Blinn highlight share: the ids of the block parameters both
// have, the highlight queries through which a material answers the host's specular colour,
// shininess and shininess strength, the parameter-version chunk with the upgrade of older files,
// update, change handling, reset, and the curve their graphs draw.
#pragma once

#include "host/ioapi.h"
#include "support/oshaderbase.h"

// The parameters both highlights' blocks (id 0) start with. Changing these values breaks scenes
// saved earlier.
enum HighlightParam : ParamID {
    hl_specular_color = 0, // colour
    hl_specular_level = 1, // percent fraction
    hl_glossiness = 2,     // percent fraction
    hl_soften = 3,         // float
    hl_gain = 4,           // float
};

// A highlight shader: an OMaxShaderBase whose first block holds the HighlightParam parameters.
class HighlightShaderBase : public OMaxShaderBase {
public:
    // specular_color at t; black without a block.
    Color GetSpecularColor(TimeValue t) override;
    // glossiness and specular_level at t, narrowing the shader's validity; 0 without a block.
    float GetGlossiness(TimeValue t) override;
    float GetSpecularLevel(TimeValue t) override;

    // Chunk 0x100 (256), then the parameter version chunk (100).
    IOResult Save(ISave* isave) override;
    // The base's chunks, then every chunk up to the end; the version chunk's value is the file's
    // parameter version (0 without one). A read error ends the load with that error. A version
    // other than the current one registers an upgrade callback (NewUpgradeCallback).
    IOResult Load(ILoad* iload) override;
    // Leaves valid alone: the shader prepares nothing.
    void Update(TimeValue /*t*/, Interval& /*valid*/) override {}
    // Changes need no action of the shader.
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    // Every parameter back to its default; the material's colours stay as they are.
    void Reset() override;

protected:
    // The post-load callback that upgrades a file of that parameter version.
    virtual PostLoadCallback* NewUpgradeCallback(int version) = 0;
};

// After a scene has loaded: a file below parameter version 100 (compared unsigned) stored the
// level and the glossiness as percentages, which become fractions at time 0, with animation
// suspended. The callback deletes itself.
class HighlightUpgradeCallback : public PostLoadCallback {
public:
    HighlightUpgradeCallback(HighlightShaderBase* shader, int version) : shader(shader), version(version) {}
    void proc(ILoad* iload) override;
    int Priority() override { return 5; }

    HighlightShaderBase* shader;
    int version;
};

// The frame of a highlight's shade. Begin: the context the sample has (the engine's, else the
// host's), its output transparency cleared; none when there is no context, or for the engine's
// rays of class 3 and engine contexts without a light list, which get no highlight (Ci and Oi are
// left alone). A light list entry takes part when it joins the highlight loops and is not skipped.
// End: Ci = specular_color x sum, which also goes to the context's output; Oi = 1 - the output
// transparency.
ShadeContext* BeginHighlightShade(OtShadePacket& p);
inline bool InHighlightLoop(const OstrelLightEntry* e) {
    return e && (e->Flags() & OSLIGHT_HIGHLIGHTS) && !(e->Flags() & OSLIGHT_SKIP);
}
void EndHighlightShade(OtShadePacket& p, ShadeContext& sc, const Color& sum);

// The graph values of one highlight class: one set serves every open rollout of the class.
struct HighlightGraphValues {
    float glossiness = 0.0f;
    float level = 0.0f;
    float gain = 0.0f;
};

// level x gain(cos(pi x) ^ (2 ^ (10 glossiness))), x in [0, 0.5); gain only when not 0.5.
float HighlightCurve(const HighlightGraphValues& values, float x);
