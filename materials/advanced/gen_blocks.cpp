// The class descriptors of the reflection and refraction generators, their blocks
// reflection_params and refraction_params, and the accessors that keep dependent parameters in
// step. The block descriptors name the class descriptors, so those are defined first.
#include <new>
#include "gen_dlg.h"
#include "host/interface.h"
#include "host/iparamm2.h"
#include "host/macrorec.h"
#include "host/rollup.h"
#include "refract_gen.h"
#include "resource.h"
#include "support/module.h"

namespace {

// Each row is what its descriptor's constructor hands to the shared base class, beginning with the
// class id and the name's string resource. The rows come before the descriptors so that they are
// ready when those are constructed.
const ShaderClassRow kReflectRow = {REFLECTGEN_CLASS_ID, IDS_REFLECTGEN_NAME, "ReflectGen", "ReflectGen", 0};
const ShaderClassRow kRefractRow = {REFRACTGEN_CLASS_ID, IDS_REFRACTGEN_NAME, "RefractGen", "RefractGen", 0};
ReflectGenDesc reflectGenDesc;
RefractGenDesc refractGenDesc;

// The upper limit of the source and gloss type lists, whose ranges here set no real count. Lists
// with a fixed set of choices, such as the decay type with 0 to 3, state their own range.
constexpr int kMaxInt = 99999999;
// The practical "no limit" of the float parameters: glossiness, distances, absorptivities, the
// environment level and the dispersion variance.
constexpr float kHuge = 100000000.0f;
// Lets a distance spinner choose its step from the size of its value, as scenes differ widely in
// scale.
constexpr float kAuto = SPIN_AUTOSCALE;

// A map switches its on parameter with it; a start and an end stay ordered.
class ReflMapsPBAccessor : public PBAccessor {
public:
    // Runs when a parameter that names this accessor is set. The new value arrives in v, and the
    // block may still hold the old one, so the code compares against v and not against what the
    // block returns for id.
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
// One object serves the blocks of all reflection generators. It holds no data of its own; the
// owner passed to Set tells which generator is meant.
ReflMapsPBAccessor reflMapsAccessor;

// The same for the refraction's maps and absorption distances, the spectral steps kept to a
// multiple of 3, and the absorptivity lock.
class RefrMapsPBAccessor : public PBAccessor {
public:
    // Besides adjusting other parameters, this Set may change v itself, and the changed value is
    // then the one stored.
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int tabIndex, TimeValue t) override;
};
// Parameters in the refraction block must name this accessor to be kept in step: the two maps, the
// three absorptivities and their lock, the start and end distances and the spectral steps.
RefrMapsPBAccessor refrMapsAccessor;

} // namespace

ClassDesc2* GetReflectGenDesc() { return &reflectGenDesc; }
ClassDesc2* GetRefractGenDesc() { return &refractGenDesc; }

ReflectGenDesc::ReflectGenDesc() : BuiltinShaderDesc(kReflectRow) {}
// The nothrow form gives a null pointer when memory runs out instead of throwing into the host.
// The generator's constructor receives the loading flag.
void* ReflectGenDesc::Create(BOOL loading) { return new (std::nothrow) ReflectGen(loading); }

RefractGenDesc::RefractGenDesc() : BuiltinShaderDesc(kRefractRow) {}
void* RefractGenDesc::Create(BOOL loading) { return new (std::nothrow) RefractGen(loading); }

// clang-format off
static ParamBlockDesc2 reflectParamsDesc(
    reflection_params, "reflection_params", 0, &reflectGenDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, ReflectGen::kBlockRef,
    IDD_REFLECT_GEN, IDS_REFLECT_PARAMS, 0, APPENDROLL_CLOSED, &reflectParamsDlgProc,
    // id                         internal name                  type          flags         local name
    reflection_source,            "reflection_source",           TYPE_INT,     0,            IDS_REFLECTION_SOURCE,
        p_default, 1, p_range, 0, kMaxInt, p_ui, TYPE_INTLISTBOX, IDC_REFL_SOURCE, 0, p_end,
    refl_gloss_on,                "refl_gloss_on",               TYPE_BOOL,    P_ANIMATABLE, IDS_REFL_GLOSS_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFL_GLOSS_ON, p_end,
    refl_gloss_type,              "refl_gloss_type",             TYPE_INT,     P_ANIMATABLE, IDS_REFL_GLOSS_TYPE,
        p_default, 1, p_range, 0, kMaxInt, p_ui, TYPE_INTLISTBOX, IDC_REFL_GLOSS_TYPE, 0, p_end,
    refl_glossiness,              "refl_glossiness",             TYPE_FLOAT,   P_ANIMATABLE, IDS_REFL_GLOSSINESS,
        p_default, 80.0f, p_range, 1.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFL_GLOSSINESS_EDIT, IDC_REFL_GLOSSINESS_SPIN, 1.0f, p_end,
    refl_gloss_sample_rate,       "refl_gloss_sample_rate",      TYPE_INT,     P_ANIMATABLE, IDS_REFL_GLOSS_SAMPLES,
        p_default, 10, p_range, 1, 32,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_REFL_SAMPLES_EDIT, IDC_REFL_SAMPLES_SPIN, 0.01f, p_end,
    refl_gloss_adapt_on,          "refl_gloss_adapt_on",         TYPE_BOOL,    P_ANIMATABLE, IDS_REFL_GLOSS_ADAPT_ON,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_REFL_ADAPT_ON, p_end,
    refl_gloss_max_error,         "refl_gloss_max_error",        TYPE_FLOAT,   P_ANIMATABLE, IDS_REFL_GLOSS_MAX_ERROR,
        p_default, 0.01f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFL_MAX_ERROR_EDIT, IDC_REFL_MAX_ERROR_SPIN, 0.001f, p_end,
    refl_focus_map_amt,           "refl_focus_map_amt",          TYPE_INT,     P_ANIMATABLE, IDS_REFL_FOCUS_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_REFL_MAP_AMT_EDIT, IDC_REFL_MAP_AMT_SPIN, 1.0f, p_end,
    refl_focus_map,               "refl_focus_map",              TYPE_TEXMAP,  P_OWNERS_REF, IDS_REFL_FOCUS_MAP,
        p_refno, ReflectGen::kFocusMapRef, p_subtexno, 0, p_accessor, &reflMapsAccessor, p_end,
    refl_focus_map_on,            "refl_focus_map_on",           TYPE_BOOL,    0,            IDS_REFL_FOCUS_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFL_FOCUS_MAP_ON, p_end,
    refl_decay_on,                "refl_decay_on",               TYPE_BOOL,    0,            IDS_REFL_DECAY_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFL_DECAY_ON, p_end,
    refl_decay_type,              "refl_decay_type",             TYPE_INT,     0,            IDS_REFL_DECAY_TYPE,
        p_default, 0, p_range, 0, 3, p_ui, TYPE_INTLISTBOX, IDC_REFL_DECAY_TYPE, 0, p_end,
    refl_decay_start,             "refl_decay_start",            TYPE_WORLD,   P_ANIMATABLE, IDS_REFL_DECAY_START,
        p_default, 0.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_REFL_DECAY_START_EDIT, IDC_REFL_DECAY_START_SPIN, kAuto,
        p_accessor, &reflMapsAccessor, p_end,
    refl_decay_end,               "refl_decay_end",              TYPE_WORLD,   P_ANIMATABLE, IDS_REFL_DECAY_END,
        p_default, 100.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_REFL_DECAY_END_EDIT, IDC_REFL_DECAY_END_SPIN, kAuto,
        p_accessor, &reflMapsAccessor, p_end,
    refl_decay_to_type,           "refl_decay_to_type",          TYPE_INT,     0,            IDS_REFL_DECAY_TO_TYPE,
        p_default, 1, p_range, 0, 2, p_ui, TYPE_RADIO, 2, IDC_REFL_FADE_TO_COLOR, IDC_REFL_FADE_TO_ENV, p_end,
    refl_decay_color,             "refl_decay_color",            TYPE_RGBA,    P_ANIMATABLE, IDS_REFL_DECAY_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_REFL_DECAY_COLOR, p_end,
    refl_decay_env_level,         "refl_decay_env_level",        TYPE_FLOAT,   P_ANIMATABLE, IDS_REFL_DECAY_ENV_LEVEL,
        p_default, 1.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFL_ENV_LEVEL_EDIT, IDC_REFL_ENV_LEVEL_SPIN, 0.01f, p_end,
    refl_prevent_intern_refl_on,  "refl_prevent_intern_refl_on", TYPE_BOOL,    0,            IDS_REFL_PREVENT_INTERNAL,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFL_PREVENT_INTERNAL, p_end,
    refl_gen_caustics_on,         "refl_gen_caustics_on",        TYPE_BOOL,    0,            IDS_REFL_CAUSTICS_ON,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_REFL_CAUSTICS_ON, p_end,
    p_end);

// The defaults of the absorptivity lock belong together: the lock is on, the aspect is (1, 1, 1)
// and the three absorptivities are equal at 0.1. A first edit of red to 0.2 therefore moves green
// and blue to 0.2 without LockAspect having run. The aspect has no control, since it is written
// from code when the lock is switched. The spectral steps' spinner moves by 3 to match the
// rounding in the accessor, and their range of 3 to 81 repeats the limits in SpectralSteps; change
// them together.
static ParamBlockDesc2 refractParamsDesc(
    refraction_params, "refraction_params", 0, &refractGenDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, RefractGen::kBlockRef,
    IDD_REFRACT_GEN, IDS_REFRACT_PARAMS, 0, APPENDROLL_CLOSED, &refractParamsDlgProc,
    // id                         internal name                  type          flags            local name
    refraction_source,            "refraction_source",           TYPE_INT,     0,               IDS_REFRACTION_SOURCE,
        p_default, 1, p_range, 0, kMaxInt, p_ui, TYPE_INTLISTBOX, IDC_REFR_SOURCE, 0, p_end,
    refr_gloss_on,                "refr_gloss_on",               TYPE_BOOL,    P_ANIMATABLE,    IDS_REFR_GLOSS_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFR_GLOSS_ON, p_end,
    refr_gloss_type,              "refr_gloss_type",             TYPE_INT,     P_ANIMATABLE,    IDS_REFR_GLOSS_TYPE,
        p_default, 1, p_range, 0, kMaxInt, p_ui, TYPE_INTLISTBOX, IDC_REFR_GLOSS_TYPE, 0, p_end,
    refr_glossiness,              "refr_glossiness",             TYPE_FLOAT,   P_ANIMATABLE,    IDS_REFR_GLOSSINESS,
        p_default, 80.0f, p_range, 1.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFR_GLOSSINESS_EDIT, IDC_REFR_GLOSSINESS_SPIN, 1.0f, p_end,
    refr_gloss_sample_rate,       "refr_gloss_sample_rate",      TYPE_INT,     P_ANIMATABLE,    IDS_REFR_GLOSS_SAMPLES,
        p_default, 10, p_range, 1, 32,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_REFR_SAMPLES_EDIT, IDC_REFR_SAMPLES_SPIN, 0.01f, p_end,
    refr_gloss_adapt_on,          "refr_gloss_adapt_on",         TYPE_BOOL,    P_ANIMATABLE,    IDS_REFR_GLOSS_ADAPT_ON,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_REFR_ADAPT_ON, p_end,
    refr_gloss_max_error,         "refr_gloss_max_error",        TYPE_FLOAT,   P_ANIMATABLE,    IDS_REFR_GLOSS_MAX_ERROR,
        p_default, 0.01f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFR_MAX_ERROR_EDIT, IDC_REFR_MAX_ERROR_SPIN, 0.001f, p_end,
    refr_focus_map_amt,           "refr_focus_map_amt",          TYPE_INT,     P_ANIMATABLE,    IDS_REFR_FOCUS_MAP_AMT,
        p_default, 100, p_range, 0, 999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_REFR_MAP_AMT_EDIT, IDC_REFR_MAP_AMT_SPIN, 1.0f, p_end,
    refr_focus_map,               "refr_focus_map",              TYPE_TEXMAP,  P_OWNERS_REF,    IDS_REFR_FOCUS_MAP,
        p_refno, RefractGen::kFocusMapRef, p_subtexno, 3, p_accessor, &refrMapsAccessor, p_end,
    refr_focus_map_on,            "refr_focus_map_on",           TYPE_BOOL,    0,               IDS_REFR_FOCUS_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFR_FOCUS_MAP_ON, p_end,
    refr_absorption_on,           "refr_absorption_on",          TYPE_BOOL,    0,               IDS_REFR_ABSORPTION_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFR_ABSORPTION_ON, p_end,
    refr_absorption_type,         "refr_absorption_type",        TYPE_INT,     0,               IDS_REFR_ABSORPTION_TYPE,
        p_default, 1, p_range, 0, 3, p_ui, TYPE_INTLISTBOX, IDC_REFR_ABSORPTION_TYPE, 0, p_end,
    refr_absorptivity_red,        "refr_absorptivity_red",       TYPE_FLOAT,   P_ANIMATABLE,    IDS_REFR_RED,
        p_default, 0.1f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFR_RED_EDIT, IDC_REFR_RED_SPIN, 0.01f,
        p_accessor, &refrMapsAccessor, p_end,
    refr_absorptivity_green,      "refr_absorptivity_green",     TYPE_FLOAT,   P_ANIMATABLE,    IDS_REFR_GREEN,
        p_default, 0.1f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFR_GREEN_EDIT, IDC_REFR_GREEN_SPIN, 0.01f,
        p_accessor, &refrMapsAccessor, p_end,
    refr_absorptivity_blue,       "refr_absorptivity_blue",      TYPE_FLOAT,   P_ANIMATABLE,    IDS_REFR_BLUE,
        p_default, 0.1f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFR_BLUE_EDIT, IDC_REFR_BLUE_SPIN, 0.01f,
        p_accessor, &refrMapsAccessor, p_end,
    refr_absorptivity_lock,       "refr_absorptivity_lock",      TYPE_BOOL,    P_RESET_DEFAULT, IDS_REFR_LOCK,
        p_default, 1, p_ui, TYPE_CHECKBUTTON, IDC_REFR_LOCK, p_accessor, &refrMapsAccessor, p_end,
    refr_absorptivity_aspect,     "refr_absorptivity_aspect",    TYPE_POINT3,  P_RESET_DEFAULT, IDS_REFR_ASPECT,
        p_default, Point3(1.0f, 1.0f, 1.0f), p_end,
    refr_absorption_start,        "refr_absorption_start",       TYPE_WORLD,   P_ANIMATABLE,    IDS_REFR_ABSORPTION_START,
        p_default, 0.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_REFR_START_EDIT, IDC_REFR_START_SPIN, kAuto,
        p_accessor, &refrMapsAccessor, p_end,
    refr_absorption_end,          "refr_absorption_end",         TYPE_WORLD,   P_ANIMATABLE,    IDS_REFR_ABSORPTION_END,
        p_default, 100.0f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_REFR_END_EDIT, IDC_REFR_END_SPIN, kAuto,
        p_accessor, &refrMapsAccessor, p_end,
    refr_absorption_color,        "refr_absorption_color",       TYPE_RGBA,    P_ANIMATABLE,    IDS_REFR_ABSORPTION_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_REFR_ABSORPTION_COLOR, p_end,
    refr_absorption_map_amt,      "refr_absorption_map_amt",     TYPE_INT,     P_ANIMATABLE,    IDS_REFR_ABSORPTION_MAP_AMT,
        p_default, 100, p_range, 0, 100,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_REFR_ABS_MAP_AMT_EDIT, IDC_REFR_ABS_MAP_AMT_SPIN, 1.0f, p_end,
    refr_absorption_map,          "refr_absorption_map",         TYPE_TEXMAP,  P_OWNERS_REF,    IDS_REFR_ABSORPTION_MAP,
        p_refno, RefractGen::kAbsorptionMapRef, p_subtexno, 4, p_accessor, &refrMapsAccessor, p_end,
    refr_absorption_map_on,       "refr_absorption_map_on",      TYPE_BOOL,    0,               IDS_REFR_ABSORPTION_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFR_ABS_MAP_ON, p_end,
    refr_disperse_on,             "refr_disperse_on",            TYPE_BOOL,    0,               IDS_REFR_DISPERSE_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_REFR_DISPERSE_ON, p_end,
    refr_spectral_type,           "refr_spectral_type",          TYPE_INT,     0,               IDS_REFR_SPECTRAL_TYPE,
        p_default, 0, p_range, 0, 1, p_ui, TYPE_INTLISTBOX, IDC_REFR_SPECTRAL_TYPE, 0, p_end,
    refr_disperse_variance,       "refr_disperse_variance",      TYPE_FLOAT,   P_ANIMATABLE,    IDS_REFR_DISPERSE_VARIANCE,
        p_default, 0.1f, p_range, 0.0f, kHuge,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_REFR_VARIANCE_EDIT, IDC_REFR_VARIANCE_SPIN, 0.01f, p_end,
    refr_spectral_steps,          "refr_spectral_steps",         TYPE_INT,     P_ANIMATABLE,    IDS_REFR_SPECTRAL_STEPS,
        p_default, 6, p_range, 3, 81,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_REFR_STEPS_EDIT, IDC_REFR_STEPS_SPIN, 3.0f,
        p_accessor, &refrMapsAccessor, p_end,
    refr_gen_caustics_on,         "refr_gen_caustics_on",        TYPE_BOOL,    0,               IDS_REFR_CAUSTICS_ON,
        p_default, 1, p_ui, TYPE_SINGLECHECKBOX, IDC_REFR_CAUSTICS_ON, p_end,
    p_end);
// clang-format on

ParamBlockDesc2* GetReflectParamsDesc() { return &reflectParamsDesc; }
ParamBlockDesc2* GetRefractParamsDesc() { return &refractParamsDesc; }

namespace {

// Makes change with the macro recorder off: the accessor's own writes are not the artist's.
template <class F> void Unrecorded(F change) {
    // The recorder may be null, and change must run in either case, so both calls are tested
    // separately. Disable and Enable have to stay paired, or the user's later actions would go
    // unrecorded.
    MacroRecorder* recorder = GetCOREInterface()->GetMacroRecorder();
    if (recorder) recorder->Disable();
    change();
    if (recorder) recorder->Enable();
}

// Cleared while a locked absorptivity moves its siblings, whose own changes then move nothing.
bool siblingsFollow = true;

// The order is red, green, blue, because an index into this array is also used as the index into
// the aspect's Point3.
const ParamID kAbsorptivities[3] = {refr_absorptivity_red, refr_absorptivity_green, refr_absorptivity_blue};

// Gives the position in kAbsorptivities, 0 to 2, or -1 for a parameter that is not an
// absorptivity.
int ChannelOf(ParamID id) {
    for (int c = 0; c < 3; ++c)
        if (kAbsorptivities[c] == id) return c;
    return -1;
}

// Keeps start <= end when one of them is set to v at t.
void KeepOrdered(IParamBlock2* pb, ParamID id, ParamID start, ParamID end, float v, TimeValue t) {
    // The neighbour is pushed along instead of the new value being refused: with 0 and 100 stored,
    // a start of 150 moves the end to 150. That write can bring the accessor back here for the
    // end, but the start is then not above 150, so the strict comparison ends it.
    if (id == start && pb->GetFloat(end, t) < v) pb->SetValue(end, t, v);
    // The mirror case: with 80 and 100 stored, an end of 50 pulls the start down to 50. An id that
    // is neither start nor end passes both tests without effect.
    if (id == end && pb->GetFloat(start, t) > v) pb->SetValue(start, t, v);
}

// The nearest multiple of 3 in 3 .. 81.
int SpectralSteps(int value) {
    // A remainder of 1 rounds down and 2 rounds up, so 7 becomes 6 and 8 becomes 9.
    const int r = value % 3;
    value -= r;
    if (r == 2) value += 3;
    // Both limits are multiples of 3 themselves, so clamping after the rounding keeps the result
    // one: 83 rounds to 84 and ends at 81, and 1 rounds to 0 and ends at 3. A negative value also
    // ends at 3.
    if (value > 81) value = 81;
    if (value < 3) value = 3;
    return value;
}

// Switching the lock on stores the three absorptivities at t as the ratio to hold from then on.
// Switching it off stores -1 in each component, which FollowLockedChannel would refuse as a ratio
// because it needs a component above 0.
void LockAspect(IParamBlock2* pb, BOOL on, TimeValue t) {
    Point3 aspect(-1.0f, -1.0f, -1.0f);
    if (on)
        aspect = Point3(pb->GetFloat(refr_absorptivity_red, t), pb->GetFloat(refr_absorptivity_green, t),
                        pb->GetFloat(refr_absorptivity_blue, t));
    pb->SetValue(refr_absorptivity_aspect, t, aspect);
}

// The other two channels keep the aspect the lock took. They are set at time 0.
void FollowLockedChannel(IParamBlock2* pb, int channel, float v, TimeValue t) {
    // Leaves when the lock is off, and also when this call comes from the sibling writes below.
    // Without the second test each sibling would move the other two in turn.
    if (!pb->GetInt(refr_absorptivity_lock, t) || !siblingsFollow) return;
    siblingsFollow = false;
    const Point3 aspect = pb->GetPoint3(refr_absorptivity_aspect, t);
    const float a = aspect[channel];
    // A channel that was 0 when the lock was taken has no ratio to scale by, so its siblings stay
    // where they are. The test also keeps the division below from dividing by 0.
    if (a > 0.0f) {
        // With an aspect of (0.1, 0.2, 0.4), setting red to 0.3 gives k = 3, so green becomes 0.6
        // and blue 1.2. The factor comes from the stored aspect and not from the current values,
        // so repeated edits do not add up rounding errors, and a channel taken down to 0 can come
        // back with its siblings in proportion.
        const float k = v / a;
        // Only the siblings are written; the edited channel gets its value from the set that
        // called the accessor.
        Unrecorded([&] {
            for (int c = 0; c < 3; ++c)
                if (c != channel) pb->SetValue(kAbsorptivities[c], 0, aspect[c] * k);
        });
        // There is a map only while a rollout shows the block. The three controls are then redrawn
        // so that the moved siblings show their new numbers.
        if (IParamMap2* map = pb->GetMap())
            for (ParamID id : kAbsorptivities)
                map->Invalidate(id, 0);
    }
    // Reached whether or not the siblings were moved. The flag is shared by all refraction
    // generators, so leaving it cleared would stop every lock from working.
    siblingsFollow = true;
}

void ReflMapsPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    // An owner of another class gives a null generator here, and like a generator without a block
    // it is left alone.
    auto* gen = dynamic_cast<ReflectGen*>(owner);
    IParamBlock2* pb = gen ? gen->pblock : nullptr;
    if (!pb) return;
    // Assigning a map switches it on and clearing it, when v.r is null, switches it off. The other
    // parameters that use this accessor are the two decay distances, so v.f is the right member to
    // read in the other branch.
    if (id == refl_focus_map)
        pb->SetValue(refl_focus_map_on, t, v.r ? 1 : 0);
    else
        KeepOrdered(pb, id, refl_decay_start, refl_decay_end, v.f, t);
}

// Sorts the parameters by what they affect: a map sets its switch, a distance its partner, the
// lock the stored aspect, and an absorptivity its two siblings. The spectral steps affect only
// their own value. The member of v that is read follows the parameter's type: r for maps, f for
// floats and distances, i for integers and switches.
void RefrMapsPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    auto* gen = dynamic_cast<RefractGen*>(owner);
    IParamBlock2* pb = gen ? gen->pblock : nullptr;
    if (!pb) return;
    switch (id) {
    case refr_focus_map:
        pb->SetValue(refr_focus_map_on, t, v.r ? 1 : 0);
        break;
    case refr_absorption_map:
        pb->SetValue(refr_absorption_map_on, t, v.r ? 1 : 0);
        break;
    case refr_absorption_start:
    case refr_absorption_end:
        KeepOrdered(pb, id, refr_absorption_start, refr_absorption_end, v.f, t);
        break;
    case refr_spectral_steps:
        // Written into v, so the rounded count is what gets stored: an entry of 10 becomes 9.
        // Setting the parameter through the block here would call this accessor again.
        v.i = SpectralSteps(v.i);
        break;
    case refr_absorptivity_lock:
        // Taking the aspect is a by-product of the lock, so it is kept out of the macro recording.
        // The new lock state comes from v.i, since the block may still hold the old one.
        Unrecorded([&] { LockAspect(pb, v.i, t); });
        break;
    default:
        // An id that is not an absorptivity gives -1 and changes nothing, so a new parameter can
        // use this accessor without effect until it gets a case of its own.
        if (int c = ChannelOf(id); c >= 0) FollowLockedChannel(pb, c, v.f, t);
        break;
    }
}

} // namespace
