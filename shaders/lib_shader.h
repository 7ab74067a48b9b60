// What every shader of the library shares: its answers from its class-table row, deletion,
// cloning and the render set-up caches; and, for the base shaders, the material's swatches in
// their rollouts. A shader class names its descriptor (GetDesc) and, where it has its own, its
// blocks, caches and shading; the rest comes from here.
#pragma once

#include "materials/advanced/shared/shader_swatches.h"
#include "shader_classes.h"
#include "support/oshaderbase.h"

// The block of a shader with one block, and its reference index.
enum : BlockID { kShaderBlock = 0 };

class LibShader : public OMaxShaderBase {
public:
    // The class-table row of the shader's descriptor.
    const ShaderClassRow& Row() { return static_cast<LibShaderDesc*>(GetDesc())->row; }

    int NumParamBlocks() override { return 1; }
    ULONG GetShaderRequirements() override { return Row().requirements; }
    ULONG GetSurfacePropsMask() override { return Row().surfaceProps; }
    ULONG GetMtlRequirements() override { return Row().mtlRequirements; }
    Color GetDefaultCs() override { return Color(Row().defaultCs); }
    Color GetDefaultOs() override { return Color(Row().defaultOs); }
    BOOL GetDefaultTwoSided() override { return Row().twoSided; }
    // The id of the blocks' "ior_amount", or -1.
    ParamID GetIorParamID() override { return FindIorParam(); }
    // Always deletes; the no-auto-delete flag holds back only the host's automatic deletion.
    void DeleteThis() override { delete this; }

protected:
    LibShader() = default;
    // The clone of this shader into copy, a new object of its class: the host material state is
    // copied, every reference is cloned through remap, the caches stay empty and the validity is
    // NEVER. Answers copy.
    RefTargetHandle CloneInto(LibShader* copy, RemapDir& remap);
};

// A cache (int, float or Color) that render set-up fills from parameter id of block `block` of
// the shader.
template <class S, class T> struct BlockCache {
    BlockID block;
    ParamID id;
    T S::*member;
};
template <class S> using SwitchCache = BlockCache<S, int>;

inline void ReadCache(IParamBlock2* pb, ParamID id, TimeValue t, int& v) { v = pb->GetInt(id, t); }
inline void ReadCache(IParamBlock2* pb, ParamID id, TimeValue t, float& v) { v = pb->GetFloat(id, t); }
inline void ReadCache(IParamBlock2* pb, ParamID id, TimeValue t, Color& v) { v = pb->GetColor(id, t); }

// Each cache row's value at t into the shader; rows whose block is missing are left alone.
template <class S, class T, size_t N> void FillCaches(S& shader, const BlockCache<S, T> (&rows)[N], TimeValue t) {
    for (const BlockCache<S, T>& row : rows)
        if (IParamBlock2* pb = shader.GetParamBlockByID(row.block)) ReadCache(pb, row.id, t, shader.*row.member);
}
template <class S, size_t N> void FillSwitchCaches(S& shader, const SwitchCache<S> (&rows)[N], TimeValue t) {
    FillCaches(shader, rows, t);
}

// The controls of a rollout that show the material's colours: the Cs swatch, and where the
// rollout has them the transparency/opacity swatch and its label (0: none).
struct MtlSwatchIds {
    int cs;
    int csCaption; // string id of the Cs swatch's caption
    int os;
    int osLabel;
};

// A base shader: its rollout shows the material's Cs (and perhaps its opacity) beside the
// block's own controls.
class LibBaseShader : public LibShader, public SwatchShader {
public:
    virtual const MtlSwatchIds& Swatches() = 0;

    // Both redraw from the host material while the rollout is open, and do nothing otherwise.
    void UpdateCsSwatch() override;
    void UpdateOsSwatch() override;

    // SwatchShader
    void SetSwatchRollout(HWND rollout, TimeValue t) override {
        rolloutWindow = rollout;
        dialogTime = t;
    }
    void RedrawMtlSwatches() override {
        UpdateCsSwatch();
        UpdateOsSwatch();
    }

    HWND rolloutWindow = nullptr; // the open rollout, or none
    TimeValue dialogTime = 0;     // the time the rollout last showed
};

// A highlight shader: its reset puts its blocks back and leaves the material's colours alone.
class LibHighlightShader : public LibShader {
public:
    void Reset() override { GetDesc()->Reset(this, TRUE, TRUE); }
};

// The shading of a shader whose model the library does not have yet: no colour, the surface's
// opacity.
inline void ShadeNothing(OtShadePacket& p) {
    p.Ci = Color(0.0f, 0.0f, 0.0f);
    p.Oi = p.Os;
}
