// The members the Phong and Blinn highlights share.
#include "materials/advanced/shared/highlight_shader.h"

#include <cmath>
#include "common/mathconst.h"
#include "host/control.h"
#include "host/shaping.h"
#include "materials/advanced/chunks.h"

// Reads the highlight colour, glossiness and level from parameter block 0 and brackets a
// highlight's shading. Save appends the parameter version to the base's chunks; Load reads it back
// and, when it differs from the current one, registers a callback that converts the stored values
// once the scene is loaded. In shading, BeginHighlightShade supplies the context, the caller sums
// its lights, and EndHighlightShade writes the result to packet and context. End takes the context
// by reference, so it must not follow a Begin that answered null.
Color HighlightShaderBase::GetSpecularColor(TimeValue t) {
    IParamBlock2* pb = GetParamBlock(0);
    return pb ? pb->GetColor(hl_specular_color, t) : Color(0.0f, 0.0f, 0.0f);
}

float HighlightShaderBase::GetGlossiness(TimeValue t) {
    float v = 0.0f;
    if (IParamBlock2* pb = GetParamBlock(0)) pb->GetValue(hl_glossiness, t, v, ivalid);
    return v;
}

float HighlightShaderBase::GetSpecularLevel(TimeValue t) {
    float v = 0.0f;
    if (IParamBlock2* pb = GetParamBlock(0)) pb->GetValue(hl_specular_level, t, v, ivalid);
    return v;
}

IOResult HighlightShaderBase::Save(ISave* isave) {
    IOResult res = OMaxShaderBase::Save(isave);
    if (res != IO_OK) return res;
    isave->BeginChunk(HIGHLIGHT_PARAM_VERSION_CHUNK);
    int version = kHighlightParamVersion;
    ULONG written = 0;
    res = isave->Write(&version, sizeof version, &written);
    isave->EndChunk();
    return res;
}

IOResult HighlightShaderBase::Load(ILoad* iload) {
    IOResult res = OMaxShaderBase::Load(iload);
    if (res != IO_OK) return res;
    int version = 0;
    while ((res = iload->OpenChunk()) == IO_OK) {
        if (iload->CurChunkID() == HIGHLIGHT_PARAM_VERSION_CHUNK) {
            ULONG read = 0;
            res = iload->Read(&version, sizeof version, &read);
        }
        // The chunk is closed before a read error is returned, so an opened chunk never stays
        // open.
        iload->CloseChunk();
        if (res != IO_OK) return res;
    }
    if (res != IO_END) return res;
    if (version != kHighlightParamVersion) iload->RegisterPostLoadCallback(NewUpgradeCallback(version));
    return IO_OK;
}

void HighlightShaderBase::Reset() { GetDesc()->Reset(this, TRUE, TRUE); }

void HighlightUpgradeCallback::proc(ILoad*) {
    // Compared unsigned, a negative version counts as very large and is left unconverted. A file
    // without the chunk has version 0 and is converted: a stored 45 becomes 0.45.
    if (unsigned(version) < unsigned(kHighlightParamVersion)) {
        SuspendAnimate();
        if (IParamBlock2* pb = shader->GetParamBlock(0)) {
            for (ParamID id : {hl_specular_level, hl_glossiness})
                pb->SetValue(id, 0, pb->GetFloat(id, 0) * 0.01f);
        }
        ResumeAnimate();
    }
    // The callback must come from new, and nothing may touch it after proc returns.
    delete this;
}

ShadeContext* BeginHighlightShade(OtShadePacket& p) {
    OstrelSContext* engine = p.engineContext;
    ShadeContext* sc = engine ? engine : p.hostContext;
    if (!sc) return nullptr;
    // Cleared before the engine checks below, so a context that gets no highlight still has its
    // output transparency reset.
    sc->out.t = Color(0.0f, 0.0f, 0.0f);
    if (engine && (engine->rayClass == 3 || !engine->lightList)) return nullptr;
    return sc;
}

void EndHighlightShade(OtShadePacket& p, ShadeContext& sc, const Color& sum) {
    p.Ci = p.c(hl_specular_color) * sum;
    sc.out.c = p.Ci;
    p.Oi = Color(1.0f, 1.0f, 1.0f) - sc.out.t;
}

// At x = 0.25 the cosine is about 0.707; glossiness 0.1 gives the exponent 2 and so 0.5, while
// glossiness 0.5 gives the exponent 32 and nearly 0. Beyond x = 0.5 the cosine is negative, and
// pow has no real result for a fractional exponent.
float HighlightCurve(const HighlightGraphValues& values, float x) {
    float a = float(double(x) * double(kPi));
    float c = float(std::cos(double(a)));
    float v = float(std::pow(double(c), std::pow(2.0, double(values.glossiness) * 10.0)));
    if (values.gain != 0.5f) v = gain(v, values.gain);
    return values.level * v;
}
