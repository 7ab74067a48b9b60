// ReflectGen: the advanced material's reflection settings (its reference 14). It holds the block
// reflection_params, the focus map that steers the glossiness, the curve control of a custom
// decay and the include/exclude list of the reflection rays. At render set-up the material has it
// push its settings into the engine's reflection ray client and the client's falloff; while
// shading the material reads the cache of its last Update.
#pragma once

#include "gen_common.h"
#include "shader_desc.h"

class OstrelMtl;

inline constexpr Class_ID REFLECTGEN_CLASS_ID{0x27375dee, 0x7418069a};

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum ReflectGenBlockID : BlockID { reflection_params = 0 };

// reflection_params; ids 0 and 6 are not used.
enum ReflectParam : ParamID {
    reflection_source = 1, // 0 environment mapped, 1 ray traced
    refl_gloss_on = 2,
    refl_gloss_type = 3, // 0 Phong (0 .. infinite), 1 angular (0 .. 100)
    refl_gloss_sample_rate = 4,
    refl_glossiness = 5,
    refl_gloss_adapt_on = 7,
    refl_gloss_max_error = 8,
    refl_focus_map_amt = 9, // percent
    refl_focus_map = 10,    // reference 1
    refl_focus_map_on = 11,
    refl_prevent_intern_refl_on = 12,
    refl_decay_on = 13,
    refl_decay_type = 14, // 0 linear, 1 cubic, 2 custom curve
    refl_decay_start = 15,
    refl_decay_end = 16,
    refl_decay_env_level = 17,
    refl_gen_caustics_on = 18,
    refl_decay_to_type = 19, // 0 colour, 1 environment
    refl_decay_color = 20,
};

ClassDesc2* GetReflectGenDesc();
ParamBlockDesc2* GetReflectParamsDesc();

class ReflectGen : public GeneratorObject<ReflectGen> {
public:
    enum : int { kBlockRef = 0, kFocusMapRef = 1, kCurvesRef = 2, kNumRefs = 3 };

    // The loading argument is not used: the block is made either way.
    explicit ReflectGen(BOOL loading = FALSE);
    ~ReflectGen() override;
    static ReflectGen* Create();

    // What GeneratorObject answers from.
    static ClassDesc2* Desc() { return GetReflectGenDesc(); }
    static const int kSubAnimNames[kNumRefs];
    static const int kVersion;
    static const UINT kListButton, kListIndicator;
    static const GlossParamIDs kGlossParams;

    RefTargetHandle GetReference(int i) override;
    // Each reference keeps only its own kind (a block, a map, a curve control), else none.
    // Clearing the curves closes their window first.
    void SetReference(int i, RefTargetHandle target) override;
    IOResult Load(ILoad* iload) override;
    ULONG Requirements(int subMtlNum) override;
    void Update(TimeValue t, Interval& valid) override;

    // Sub-maps: the focus map.
    int NumSubTexmaps() override { return 1; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override;
    TSTR GetSubTexmapSlotName(int i) override;

    // The block's other parameters at t, narrowing valid (GeneratorObject reads the shared ones).
    int GetPreventInternalReflect(TimeValue t, Interval& valid);
    int GetDecayOn(TimeValue t, Interval& valid);
    int GetDecayType(TimeValue t, Interval& valid);
    int GetDecayFadeTo(TimeValue t, Interval& valid);
    float GetDecayStart(TimeValue t, Interval& valid);
    float GetDecayEnd(TimeValue t, Interval& valid);
    float GetDecayEnvLevel(TimeValue t, Interval& valid);
    Color GetDecayColor(TimeValue t, Interval& valid);
    ICurveCtl* GetDecayCurves(TimeValue, Interval&) { return decayCurves; }
    void SetDecayStart(float d, TimeValue t);
    void SetDecayEnd(float d, TimeValue t);
    void SetDecayCurves(ICurveCtl* curves, TimeValue t);

    // The cached settings into an active client and its falloff.
    void SetupRayClient(OstrelRayClient* client, TimeValue t);
    // A new three-curve control, preset falling, as reference 2.
    ICurveCtl* CreateDecayCurves(TimeValue t);

    int version = -1; // of the file being loaded; -1 without one
    Interval ivalid = NEVER;
    IParamBlock2* pblock = nullptr; // reference 0
    Texmap* focusMap = nullptr;     // reference 1
    int source = 0;
    GlossSettings gloss;
    ICurveCtl* decayCurves = nullptr; // reference 2, made when first needed
    int decayOn = 0;
    int decayType = 0;
    int fadeToType = 0;
    float decayStart = 0.0f;
    float decayEnd = 0.0f;
    float envLevel = 0.0f;
    Color decayColor;
    OstrelMtl* owner = nullptr; // the material whose reference 14 this is
    OsExcludeList excludeList;
    HWND hwMtlEdit = nullptr;
};

class ReflectGenDesc : public BuiltinShaderDesc {
public:
    ReflectGenDesc();
    // A new generator, or nullptr when there is no memory for one.
    void* Create(BOOL loading) override;
};
