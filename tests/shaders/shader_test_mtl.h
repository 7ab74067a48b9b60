// A shader-hosting material for shader tests, standing in for the advanced material: plain
// members behind every operation of IOShaderBaseMtl, the material-side evaluations of
// support/shadermtl_eval.h, and its base and highlight shaders as references 0 and 1 (each gets
// the material through SetMtl).
//
// What it does in place of the advanced material's machinery:
// - Update(t) prepares what the shading-time answers read: both shaders' requirement words, the
//   glossy switches and the glossiness maps of its two stand-in generators.
// - Every animatable float, percentage and colour parameter of a shader's blocks is a row, in
//   the order of blocks and parameter indices (the base shader's rows first, then a separator row,
//   then the highlight shader's); no row is mapped. PreparePacket writes each row's value at t
//   into the shader's snapshot and the packet, as a frame set-up does.
// - RenderBegin runs both shaders' OnRenderBegin and OnPreRender, RenderEnd their OnPostRender
//   and OnRenderEnd.
// - Shade runs the base pass on a packet built on the stack; ShadePass runs either pass;
//   BakeShade runs the base shader's bake as the engine's bake pre-pass asks for it.
// - Its sub-texmaps are the base shader's, so PostMapUpdate(ignored, i) posts
//   WM_TEXMAP_BUTTON with wParam i to the open editor.
#pragma once

#include <algorithm>
#include <vector>
#include "host/iparamb2.h"
#include "host/mtlparams.h"
#include "host/testing/mtl.h"
#include "support/ioshaderbasemtl.h"
#include "support/oshaderbase.h"
#include "support/otshadepacket.h"
#include "support/shadermtl_eval.h"

class ShaderTestMtl : public TestMtlOf<Mtl>, public IOShaderBaseMtl {
public:
    enum : int { kBaseRef = 0, kHighlightRef = 1, kNumRefs = 2 };

    // The settings of a reflection or refraction generator that the answers read.
    struct Generator {
        int glossOn = 0;
        float gloss = 0.0f;
        Texmap* glossMap = nullptr;
        int glossMapOn = 0;
        int glossPercent = 100;
    };
    struct Heard {
        RefMessage message;
        RefTargetHandle target;
    };

    ~ShaderTestMtl() override { DeleteAllRefsFromMe(); }

    void SetBaseShader(OMaxShaderBase* s) { ReplaceReference(kBaseRef, s); }
    void SetHighlightShader(OMaxShaderBase* s) { ReplaceReference(kHighlightRef, s); }
    OMaxShaderBase* BaseShader() { return base; }
    OMaxShaderBase* HighlightShader() { return highlight; }

    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override {
        return i == kBaseRef ? base : i == kHighlightRef ? highlight : nullptr;
    }
    void SetReference(int i, RefTargetHandle target) override {
        auto* s = dynamic_cast<OMaxShaderBase*>(target);
        if (i == kBaseRef)
            base = s;
        else if (i == kHighlightRef)
            highlight = s;
        else
            return;
        if (s) s->SetMtl(this);
    }
    RefResult NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&, RefMessage message) override {
        heard.push_back({message, hTarget});
        return REF_SUCCEED;
    }
    bool HeardChangeFrom(RefTargetHandle target) const {
        return std::any_of(heard.begin(), heard.end(),
                           [&](const Heard& h) { return h.message == REFMSG_CHANGE && h.target == target; });
    }

    int NumSubTexmaps() override { return base ? base->NumSubTexmaps() : 0; }
    Texmap* GetSubTexmap(int i) override { return base ? base->GetSubTexmap(i) : nullptr; }
    void SetSubTexmap(int i, Texmap* m) override {
        if (base) base->SetSubTexmap(i, m);
    }

    void Update(TimeValue, Interval&) override {
        baseReq = base ? base->GetShaderRequirements() : 0;
        highlightReq = highlight ? highlight->GetShaderRequirements() : 0;
        Prepare(reflectGen, reflectPrep, baseReq & OSHADER_REQ_REFLECT_GEN);
        Prepare(refractGen, refractPrep, baseReq & OSHADER_REQ_REFRACT_GEN);
    }
    void UpdateNow() {
        Interval valid = FOREVER;
        Update(0, valid);
    }

    int RenderBegin(TimeValue t, ULONG) override {
        for (OMaxShaderBase* s : {base, highlight})
            if (s) s->OnRenderBegin(t);
        for (OMaxShaderBase* s : {base, highlight})
            if (s) s->OnPreRender(t);
        return 1;
    }
    int RenderEnd(TimeValue t) override {
        for (OMaxShaderBase* s : {base, highlight})
            if (s) s->OnPostRender(t);
        for (OMaxShaderBase* s : {base, highlight})
            if (s) s->OnRenderEnd(t);
        return 1;
    }

    // Row table and values of both shaders at t, into their snapshots and the packet.
    void PreparePacket(OtShadePacket& p, TimeValue t) {
        std::fill(std::begin(p.rowIndex), std::end(p.rowIndex), -1);
        int row = 0;
        AddRows(p, base, 0, t, row);
        ++row; // the separator
        AddRows(p, highlight, 1, t, row);
    }
    void Shade(ShadeContext& sc) override { ShadePass(sc, 0); }
    // The base (0) or highlight (1) pass; its result is in sc.out.
    void ShadePass(ShadeContext& sc, int pass) {
        sc.ResetOutput();
        OMaxShaderBase* s = pass ? highlight : base;
        if (!s) return;
        OtShadePacket p(sc, this);
        PreparePacket(p, sc.CurTime());
        p.lightBias = lightBias;
        p.pass = pass;
        if (pass) {
            p.Cs = Color(0.0f, 0.0f, 0.0f);
            p.Os = Color(1.0f, 1.0f, 1.0f);
        }
        s->ShadeAndEnd(p);
    }

    // The bake evaluation the engine asks for in its pre-pass: a packet on the stack with every
    // row's value at the context's time, begun on the context, the light bias, the base pass, and
    // the base shader's BakeShade. What the shader bakes stays with the engine.
    void BakeShade(OstrelSContext& sc) {
        if (!base) return;
        OtShadePacket p(sc, this);
        PreparePacket(p, sc.CurTime());
        p.BeginOtShade(sc);
        p.lightBias = lightBias;
        p.pass = 0;
        base->BakeShade(p);
    }

    // IOShaderBaseMtl
    int GetTwoSided(TimeValue, Interval) override { return twoSided; }
    int GetFaceMap(TimeValue, Interval) override { return faceMap; }
    int GetFaceted(TimeValue, Interval) override { return faceted; }
    int GetOpaqueAlpha(TimeValue, Interval) override { return opaqueAlpha; }
    Color GetCsColor(TimeValue, Interval) override { return cs; }
    Color EvalCs(ShadeContext& sc) override { return BlendColorMap(cs, csMap, csMapOn, csAmount, sc); }
    float GetCsMapAmt(TimeValue, Interval) override { return csAmount; }
    int GetCsMapOn(TimeValue, Interval) override { return csMapOn; }
    Color GetOsColor(TimeValue, Interval) override { return os; }
    Color EvalOs(ShadeContext& sc) override {
        return BlendOpacityMap(os, osMap, osMapOn, osAmount, useOsAsTx, sc);
    }
    float GetOsMapAmt(TimeValue, Interval) override { return osAmount; }
    int GetUseOsAsTx(TimeValue, Interval) override { return useOsAsTx; }
    int GetOsMapOn(TimeValue, Interval) override { return osMapOn; }
    Color GetExtraLightColor(TimeValue, Interval) override { return extraLight; }
    float GetExtraLightMapAmt(TimeValue, Interval) override { return extraAmount; }
    int GetExtraLightMapOn(TimeValue, Interval) override { return extraMapOn; }
    float GetBumpMapAmt(TimeValue, Interval) override { return bumpAmount; }
    int GetBumpMapOn(TimeValue, Interval) override { return bumpOn; }
    float GetDispMapAmt(TimeValue, Interval) override { return dispAmount; }
    int GetDispMapOn(TimeValue, Interval) override { return dispOn; }
    Texmap* GetEnvMap(TimeValue, Interval) override { return envMap; }
    int GetEnvMapOn(TimeValue, Interval) override { return envMapOn; }

    void SetTwoSided(int v, TimeValue t) override { Set(twoSided, v, t); }
    void SetFaceMap(int v, TimeValue t) override { Set(faceMap, v, t); }
    void SetFaceted(int v, TimeValue t) override { Set(faceted, v, t); }
    void SetOpaqueAlpha(int v, TimeValue t) override { Set(opaqueAlpha, v, t); }
    void SetCsColor(Color c, TimeValue t) override {
        Set(cs, c, t);
        if (editor) ++csSwatchRedraws;
    }
    void SetCsMapAmt(float v, TimeValue t) override { Set(csAmount, v, t); }
    void SetCsMapOn(int v, TimeValue t) override { Set(csMapOn, v, t); }
    void SetOsColor(Color c, TimeValue t) override {
        Set(os, c, t);
        if (editor) ++osSwatchRedraws;
    }
    void SetOsMapAmt(float v, TimeValue t) override { Set(osAmount, v, t); }
    void SetUseOsAsTx(int v, TimeValue t) override { Set(useOsAsTx, v, t); }
    void SetOsMapOn(int v, TimeValue t) override { Set(osMapOn, v, t); }
    void SetExtraLightColor(Color c, TimeValue t) override { Set(extraLight, c, t); }
    void SetExtraLightMapAmt(float v, TimeValue t) override { Set(extraAmount, v, t); }
    void SetExtraLightMapOn(int v, TimeValue t) override { Set(extraMapOn, v, t); }
    void SetBumpMapAmt(float v, TimeValue t) override { Set(bumpAmount, v, t); }
    void SetBumpMapOn(int v, TimeValue t) override { Set(bumpOn, v, t); }
    void SetDispMapAmt(float v, TimeValue t) override { Set(dispAmount, v, t); }
    void SetDispMapOn(int v, TimeValue t) override { Set(dispOn, v, t); }

    OstrelRayClient* GetReflectRayClient() override { return reflectClient; }
    OstrelRayClient* GetRefractRayClient() override { return refractClient; }
    OstrelLumaClient* GetLumaClient() override { return lumaClient; }
    void PostMapUpdate(int, int i) override {
        if (editor) PostMessageA(editor, WM_TEXMAP_BUTTON, WPARAM(i), LPARAM(static_cast<Mtl*>(this)));
    }
    unsigned GetCombinedShaderRequirements() override { return baseReq | highlightReq; }
    int IsReflectGlossOn() override { return reflectPrep.glossActive; }
    int IsRefractGlossOn() override { return refractPrep.glossActive; }
    int IsRefractGlossMapOn() override {
        return Flag(OSHADER_REQ_REFRACT_GEN) && ActiveMap(refractGen) != nullptr;
    }
    Color GetAbsorptionColor(ShadeContext&) override {
        return Flag(OSHADER_REQ_REFRACT_GEN) ? absorption : Color(1.0f, 1.0f, 1.0f);
    }
    float GetRefractGloss(ShadeContext& sc) override {
        if (!Flag(OSHADER_REQ_REFRACT_GEN)) return 0.0f;
        Texmap* map = ActiveMap(refractGen);
        return map ? GeneratorGloss(refractGen.gloss, GlossMapAmount(refractGen.glossPercent),
                                    map->EvalMono(sc))
                   : refractGen.gloss;
    }
    int IsDispersionOn() override { return Flag(OSHADER_REQ_REFRACT_GEN) && dispersionOn; }
    int IsPreventInternalReflect() override {
        if (Flag(OSHADER_REQ_NO_INTERNAL_REFLECT)) return 1;
        return Flag(OSHADER_REQ_REFLECT_GEN) ? preventInternalReflect : 0;
    }
    Color EvalEnvironment(ShadeContext& sc) override {
        return EvalEnvironmentAlongView(sc, envMap, envMapOn, [this](ShadeContext&) { return cubeColor; });
    }
    unsigned Uses3DMapping() override { return BaseWord() & OSHADER_REQ_3D_MAPPING; }
    XYZGen* GetXYZGen() override { return xyzGen; }
    unsigned Uses2DMapping() override { return BaseWord() & OSHADER_REQ_2D_MAPPING; }
    UVGen* GetUVGen() override { return uvGen; }
    BOOL IsCsKeyFrame(TimeValue t) override { return Has(csKeys, t); }
    BOOL IsOsKeyFrame(TimeValue t) override { return Has(osKeys, t); }
    int SetAuxFlag(int v) override { return aux = v; }
    int GetAuxFlag() override { return aux; }
    int ReflectCausticsOff() override { return reflectCausticsOff; }
    int RefractCausticsOff() override { return refractCausticsOff; }
    bool HasReflectGlossMap() override { return reflectPrep.map != nullptr; }
    bool HasRefractGlossMap() override { return refractPrep.map != nullptr; }
    float EvalReflectGloss(ShadeContext& sc) override { return EvalGloss(reflectPrep, sc); }
    float EvalRefractGloss(ShadeContext& sc) override { return EvalGloss(refractPrep, sc); }
    Color EvalExtraLight(ShadeContext& sc) override {
        return BlendColorMap(extraLight, extraMap, extraMapOn, extraAmount, sc);
    }

    int twoSided = 0, faceMap = 0, faceted = 0, opaqueAlpha = 0;
    Color cs{0.5f, 0.5f, 0.5f};
    Texmap* csMap = nullptr;
    float csAmount = 1.0f;
    int csMapOn = 0;
    Color os{1.0f, 1.0f, 1.0f};
    Texmap* osMap = nullptr;
    float osAmount = 1.0f;
    int osMapOn = 0, useOsAsTx = 0;
    Color extraLight;
    Texmap* extraMap = nullptr;
    float extraAmount = 1.0f;
    int extraMapOn = 0;
    float bumpAmount = 1.0f, dispAmount = 1.0f;
    int bumpOn = 0, dispOn = 0;
    Texmap* envMap = nullptr;
    int envMapOn = 0;
    Color cubeColor; // the automatic environment, the same in every direction
    Generator reflectGen, refractGen;
    int preventInternalReflect = 0, dispersionOn = 0;
    Color absorption{1.0f, 1.0f, 1.0f};
    int reflectCausticsOff = 1, refractCausticsOff = 1;
    OstrelRayClient* reflectClient = nullptr;
    OstrelRayClient* refractClient = nullptr;
    OstrelLumaClient* lumaClient = nullptr;
    XYZGen* xyzGen = nullptr;
    UVGen* uvGen = nullptr;
    std::vector<TimeValue> csKeys, osKeys;
    float lightBias = 0.5f;
    HWND editor = nullptr; // the open material editor, or none

    std::vector<Heard> heard;
    std::vector<TimeValue> setTimes; // the time of every setter call
    int csSwatchRedraws = 0, osSwatchRedraws = 0;

private:
    struct Prepared {
        int glossActive = 0;
        Texmap* map = nullptr;
        float g = 0.0f, m = 0.0f, remainder = 0.0f;
    };

    template <class T> void Set(T& field, T v, TimeValue t) {
        field = v;
        setTimes.push_back(t);
    }
    static bool Has(const std::vector<TimeValue>& keys, TimeValue t) {
        return std::find(keys.begin(), keys.end(), t) != keys.end();
    }
    // The base shader's word as of the last update.
    bool Flag(ULONG bit) const { return (baseReq & bit) != 0; }
    // Read from the base shader itself.
    ULONG BaseWord() { return base ? base->GetShaderRequirements() : 0; }
    static Texmap* ActiveMap(const Generator& g) { return g.glossMap && g.glossMapOn ? g.glossMap : nullptr; }
    static void Prepare(const Generator& gen, Prepared& p, ULONG flag) {
        p.glossActive = gen.glossOn && flag;
        p.g = gen.gloss;
        p.m = GlossMapAmount(gen.glossPercent);
        p.remainder = GlossRemainder(p.g, p.m);
        p.map = p.glossActive && gen.glossPercent > 0 ? ActiveMap(gen) : nullptr;
    }
    static float EvalGloss(const Prepared& p, ShadeContext& sc) {
        return p.map ? GlossWithMap(p.map->EvalMono(sc), p.g, p.m, p.remainder) : p.g;
    }

    void AddRows(OtShadePacket& p, OMaxShaderBase* s, int shader, TimeValue t, int& row) {
        if (!s) return;
        for (int b = 0; b < s->NumParamBlocks(); ++b) {
            IParamBlock2* block = s->GetParamBlock(b);
            if (!block || (shader == 0 && !s->CheckParamID(block->ID()))) continue;
            for (int j = 0; j < block->NumParams() && row < OMaxShaderBase::kSnapshotRows; ++j) {
                const ParamDef& def = block->GetParamDef(block->IndextoID(j));
                bool mappable =
                    (def.flags & P_ANIMATABLE) &&
                    (def.type == TYPE_FLOAT || def.type == TYPE_PCNT_FRAC || def.type == TYPE_RGBA);
                if (!mappable || def.ID < 0 || def.ID >= OtShadePacket::kShaderRows) continue;
                if (shader == 0 && !s->CheckBlockParam(block->ID(), def.ID)) continue;
                int at = shader * OtShadePacket::kShaderRows;
                p.rowIndex[at + def.ID] = row;
                if (def.type == TYPE_RGBA)
                    p.colorValues[at + row] = s->paramColors[row] = block->GetColor(def.ID, t);
                else
                    p.floatValues[at + row] = s->paramFloats[row] = block->GetFloat(def.ID, t);
                ++row;
            }
        }
    }

    OMaxShaderBase* base = nullptr;
    OMaxShaderBase* highlight = nullptr;
    ULONG baseReq = 0, highlightReq = 0;
    Prepared reflectPrep, refractPrep;
    int aux = 0;
};
