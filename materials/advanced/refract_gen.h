// RefractGen: the advanced material's refraction settings (its reference 15): the block
// refraction_params, the focus map of the glossiness, the absorption map, the curve control of a
// custom absorption and the include/exclude list of the refraction rays. At render set-up the
// material has it push its settings into the engine's refraction ray client and the client's
// falloff; while shading, the material and its photon shader read the cache of its last Update
// (EvalGlossiness, GetAbsorptionColor, IsFocusMapActive, SetPhotonSpectralSteps), which write
// nothing and may run on any render thread.
#pragma once

#include "reflect_gen.h"

inline constexpr Class_ID REFRACTGEN_CLASS_ID{0x7fb90c9b, 0x703167ae};

// Block ids. Changing these values, or the parameter ids below, breaks scenes saved earlier.
enum RefractGenBlockID : BlockID { refraction_params = 0 };

// refraction_params; ids 1 to 13 and 18 are not used.
enum RefractParam : ParamID {
    refraction_source = 0, // 0 environment mapped, 1 ray traced
    refr_gloss_on = 14,
    refr_gloss_type = 15,
    refr_gloss_sample_rate = 16,
    refr_glossiness = 17,
    refr_focus_map_amt = 19, // percent
    refr_focus_map = 20,     // reference 1
    refr_focus_map_on = 21,
    refr_absorption_on = 22,
    refr_absorption_color = 23,
    refr_absorption_map_amt = 24, // percent
    refr_absorption_map = 25,     // reference 2
    refr_absorption_map_on = 26,
    refr_absorptivity_red = 27,
    refr_disperse_on = 28,
    refr_spectral_type = 29,
    refr_disperse_variance = 30,
    refr_spectral_steps = 31, // a multiple of 3 in 3 .. 81
    refr_gloss_adapt_on = 32,
    refr_gloss_max_error = 33,
    refr_absorption_type = 34, // 0 linear, 1 exponential, 2 custom curve
    refr_absorptivity_green = 35,
    refr_absorptivity_blue = 36,
    refr_absorption_start = 37,
    refr_absorption_end = 38,
    refr_absorptivity_lock = 39,
    refr_absorptivity_aspect = 40, // (-1, -1, -1) while unlocked
    refr_gen_caustics_on = 41,
};

ClassDesc2* GetRefractGenDesc();
ParamBlockDesc2* GetRefractParamsDesc();

class RefractGen : public GeneratorObject<RefractGen> {
public:
    enum : int { kBlockRef = 0, kFocusMapRef = 1, kAbsorptionMapRef = 2, kCurvesRef = 3, kNumRefs = 4 };

    // The loading argument is not used: the block is made either way.
    explicit RefractGen(BOOL loading = FALSE);
    ~RefractGen() override;
    static RefractGen* Create();

    // What GeneratorObject answers from.
    static ClassDesc2* Desc() { return GetRefractGenDesc(); }
    static const int kSubAnimNames[kNumRefs];
    static const int kVersion;
    static const UINT kListButton, kListIndicator;
    static const GlossParamIDs kGlossParams;

    RefTargetHandle GetReference(int i) override;
    // Each reference keeps only its own kind (a block, a map, a curve control), else none.
    // Clearing the curves closes their window first.
    void SetReference(int i, RefTargetHandle target) override;
    // The upgrade's callback is registered first: it runs after a failed load all the same.
    IOResult Load(ILoad* iload) override;
    ULONG Requirements(int subMtlNum) override;
    void Update(TimeValue t, Interval& valid) override;

    // Sub-maps: the focus map, the absorption map.
    int NumSubTexmaps() override { return 2; }
    Texmap* GetSubTexmap(int i) override;
    void SetSubTexmap(int i, Texmap* m) override;
    int SubTexmapOn(int i) override;
    TSTR GetSubTexmapSlotName(int i) override;

    // The block's other parameters at t, narrowing valid (GeneratorObject reads the shared ones).
    int GetSource(TimeValue t, Interval& valid);
    int GetAbsorptionOn(TimeValue t, Interval& valid);
    int GetAbsorptionType(TimeValue t, Interval& valid);
    int GetAbsorptivityLock(TimeValue t, Interval& valid);
    int GetAbsorptionMapOn(TimeValue t, Interval& valid);
    int GetDispersionOn(TimeValue t, Interval& valid);
    int GetSpectralSteps(TimeValue t, Interval& valid);
    float GetAbsorptivityRed(TimeValue t, Interval& valid);
    float GetAbsorptivityGreen(TimeValue t, Interval& valid);
    float GetAbsorptivityBlue(TimeValue t, Interval& valid);
    float GetAbsorptionStart(TimeValue t, Interval& valid);
    float GetAbsorptionEnd(TimeValue t, Interval& valid);
    float GetDispersionVariance(TimeValue t, Interval& valid);
    // The percentage as a fraction.
    float GetAbsorptionMapAmount(TimeValue t, Interval& valid);
    Texmap* GetAbsorptionMap(TimeValue t, Interval& valid);
    Color GetAbsorptionColorValue(TimeValue t, Interval& valid);
    Point3 GetAbsorptivityAspect(TimeValue t, Interval& valid);
    ICurveCtl* GetAbsorptionCurves(TimeValue, Interval&) { return absorptionCurves; }
    void SetAbsorptionType(int type, TimeValue t);
    void SetAbsorptivityRed(float k, TimeValue t);
    void SetAbsorptivityGreen(float k, TimeValue t);
    void SetAbsorptivityBlue(float k, TimeValue t);
    void SetAbsorptivityAspect(Point3 aspect, TimeValue t);
    void SetAbsorptionStart(float d, TimeValue t);
    void SetAbsorptionEnd(float d, TimeValue t);
    void SetAbsorptionMap(Texmap* m, TimeValue t);
    void SetAbsorptionMapOn(int on, TimeValue t);
    void SetAbsorptionCurves(ICurveCtl* curves, TimeValue t);

    // What shading reads of the last Update.
    int IsFocusMapActive() { return focusMapActive; }
    // g + a (v g - g) with the focus map's mono value v while the map is active, else g.
    float EvalGlossiness(ShadeContext& sc);
    // c + (m - c) b with the absorption map's colour m while the map is active, else c.
    void GetAbsorptionColor(Color& out, ShadeContext& sc);
    void SetPhotonSpectralSteps(OtPhotonShadePacket& photon);

    // The cached settings into an active client and its falloff.
    void SetupRayClient(OstrelRayClient* client, TimeValue t);
    // A new three-curve control, preset falling, as reference 3.
    ICurveCtl* CreateAbsorptionCurves(TimeValue t);

    Interval ivalid = NEVER;
    IParamBlock2* pblock = nullptr;        // reference 0
    Texmap* focusMap = nullptr;            // reference 1
    Texmap* absorptionMap = nullptr;       // reference 2
    ICurveCtl* absorptionCurves = nullptr; // reference 3, made when first needed
    GlossSettings gloss;
    int focusMapActive = 0;      // switch on, map set, amount not 0
    int absorptionMapActive = 0; // absorption on, map switch on, map set, amount not 0
    int focusMapOn = 0, absorptionMapOn = 0;
    float focusMapAmount = 0.0f, absorptionMapAmount = 0.0f; // fractions
    int source = 0;
    int dispersionOn = 0;
    int spectralSteps = 0;
    float dispersionVariance = 0.0f;
    int absorptionOn = 0;
    int absorptionType = 0;
    Color absorptionColor;
    float absorptivityRed = 0.0f, absorptivityGreen = 0.0f, absorptivityBlue = 0.0f;
    float absorptionStart = 0.0f, absorptionEnd = 0.0f;
    OstrelMtl* owner = nullptr; // the material whose reference 15 this is
    OsExcludeList excludeList;
    int version = -1; // of the file being loaded; -1 without one
    HWND hwMtlEdit = nullptr;
};

class RefractGenDesc : public BuiltinShaderDesc {
public:
    RefractGenDesc();
    // A new generator, or nullptr when there is no memory for one.
    void* Create(BOOL loading) override;
};
