// The fourteen blocks of a new light against the tables of their parameters: ids in declaration
// order, names, types, flags, defaults, ranges, labels, controls and accessors; the block
// headers, the script aliases and the two default tables.
#include <cstring>
#include "tests/common/descriptor_errors.h"
#include "light_fixture.h"
#include "support/module.h"

namespace {

// Short names that keep each table row on one line. Flags are compared for equality, not tested
// bit by bit, so a row has to combine every flag its parameter carries: A | R for enabled_on,
// plain 0 where none is set. A flag added to a descriptor needs the same change in its row.
constexpr int A = P_ANIMATABLE, T = P_TRANSIENT, NI = P_NO_INIT, CN = P_COMPUTED_NAME, INV = P_INVISIBLE,
              R = P_RESET_DEFAULT, SA = P_SUBANIM, RO = P_READ_ONLY;
// Limits for ranges that are meant to be practically open. They are floats on purpose: widened to
// double in Row and narrowed again in the range check, they come back bit for bit, so the check
// can use plain equality.
constexpr float kBig = 1e14f, kHuge = 1e30f;

// A parameter row. def holds numbers and switches, vec colours and points; lo and hi a range
// (hasRange); ctrl and ctrlId the control kind and its first control id; acc whether an accessor
// is attached.
struct Row {
    // Selects the rows belonging to one header. Blocks may stand in any order in the table, but
    // the rows inside one block have to follow the declaration order of its descriptor.
    BlockID block;
    // The parameter's own id, which is not its position. Block 11, for example, declares ids 0, 3,
    // 4, 1, 2 in its first five places.
    ParamID id;
    // Internal name, compared exactly, so an empty string states that the parameter has none. It
    // must not be null, because the trace message appends it to a std::string.
    const char* name;
    // Full type including the table bit. The type check compares it whole; the value check strips
    // the bit to find the element type.
    ParamType2 type;
    int flags;
    // Displayed name. Null leaves out the comparison, which only shadow_plugin uses: it carries
    // P_COMPUTED_NAME and so has no fixed text to put here.
    const char* label;
    // Expected number for float, world, int and bool parameters. A float holds whole numbers
    // exactly up to 2^24, far above the largest integer default here, 50000, so the conversion
    // back to int loses nothing.
    float def;
    // Expected value of RGBA and point parameters, ignored for other types. For those types kNone
    // is a real expectation and not a blank: shadow_tint_color has to be black.
    Point3 vec;
    // False is itself a claim, that the descriptor declares no range; it does not switch the check
    // off. The focus hotspot and falloff rows rely on this.
    bool hasRange;
    // Doubles, so that one pair of fields can carry both integer and float limits exactly. The
    // photon count limit 999999999 shows the need: as a float it would round to 1000000000 and no
    // longer match the integer in the descriptor.
    double lo, hi;
    // Control kind. TYPE_NOCONTROL also means that ctrlId is a filler 0 and is not compared.
    ControlType2 ctrl;
    // First control id only; further ids are covered by ControlsNameTheirDialogItems. The numbers
    // are not unique across blocks: 1018 serves block 13, block 1 and block 2, so an id means
    // something only together with its block.
    int ctrlId;
    bool acc;
};

// Filler for rows without a vector value, and also plain black. These two constants have to stay
// above kRows, because globals of one source file are initialised in the order of their
// definitions and the table copies them.
const Point3 kNone(0.0f, 0.0f, 0.0f);
const Point3 kWhite(1.0f, 1.0f, 1.0f);
// Control kinds abbreviated for the table. The kind is always compared, so NO asserts that a
// parameter has no control.
constexpr ControlType2 NO = TYPE_NOCONTROL, CHK = TYPE_SINGLECHECKBOX, BTN = TYPE_CHECKBUTTON,
                       SW = TYPE_COLORSWATCH, SPN = TYPE_SPINNER, LST = TYPE_INTLISTBOX, RAD = TYPE_RADIO,
                       MAP = TYPE_TEXMAPBUTTON;

// clang-format off
const Row kRows[] = {
    // block 0, Base_Params_Old, in declaration order
    {0, 1, "", TYPE_BOOL, A | R, "<<DEAD>>", 1, kNone, false, 0, 0, NO, 0, false},
    {0, 4, "", TYPE_BOOL, A, "<<DEAD>>", 1, kNone, false, 0, 0, NO, 0, false},
    {0, 5, "", TYPE_BOOL, A, "<<DEAD>>", 1, kNone, false, 0, 0, NO, 0, false},
    {0, 2, "", TYPE_BOOL, A, "<<DEAD>>", 0, kNone, false, 0, 0, NO, 0, false},
    {0, 3, "", TYPE_BOOL, A, "<<DEAD>>", 0, kNone, false, 0, 0, NO, 0, false},
    {0, 0, "", TYPE_INT, RO, "<<DEAD>>", -1, kNone, false, 0, 0, NO, 0, false},
    {0, 14, "", TYPE_INT, 0, "<<DEAD>>", 0, kNone, false, 0, 0, NO, 0, false},
    {0, 6, "", TYPE_BOOL, 0, "<<DEAD>>", 0, kNone, false, 0, 0, NO, 0, false},
    {0, 7, "", TYPE_FLOAT, 0, "<<DEAD>>", 100.0f, kNone, false, 0, 0, NO, 0, false},
    {0, 8, "", TYPE_RGBA, A, "<<DEAD>>", 0, kWhite, false, 0, 0, NO, 0, false},
    {0, 12, "", TYPE_FLOAT, A, "<<DEAD>>", 1.0f, kNone, false, 0, 0, NO, 0, false},
    {0, 10, "", TYPE_BOOL, A, "<<DEAD>>", 0, kNone, false, 0, 0, NO, 0, false},
    {0, 9, "", TYPE_TEXMAP, 0, "<<DEAD>>", 0, kNone, false, 0, 0, NO, 0, false},
    {0, 13, "", TYPE_BOOL, 0, "<<DEAD>>", 0, kNone, false, 0, 0, NO, 0, false},
    // block 11, Base_Params
    {11, 0, "enabled_on", TYPE_BOOL, A | R, "Light On", 1, kNone, false, 0, 0, CHK, 1002, false},
    {11, 3, "direct_illum_on", TYPE_BOOL, A, "Direct Illumination On", 1, kNone, false, 0, 0, CHK, 1024, false},
    {11, 4, "indirect_illum_on", TYPE_BOOL, A, "Indirect Illumination On", 1, kNone, false, 0, 0, CHK, 1023, true},
    {11, 1, "cast_shadows_on", TYPE_BOOL, A, "Cast Shadows", 0, kNone, false, 0, 0, CHK, 1003, true},
    {11, 2, "renderable_on", TYPE_BOOL, A, "Renderable On", 0, kNone, false, 0, 0, CHK, 1022, false},
    {11, 8, "type", TYPE_INT, 0, "Light Type", 0, kNone, true, 0, 4, NO, 0, true},
    {11, 9, "photometric_on", TYPE_BOOL, 0, "Photometric ON", 0, kNone, false, 0, 0, BTN, 1181, true},
    {11, 5, "target_on", TYPE_BOOL, 0, "Target On", 0, kNone, false, 0, 0, CHK, 1040, true},
    {11, 6, "target_distance", TYPE_FLOAT, 0, "Target Distance", 100.0f, kNone, true, 0, kBig, SPN, 1014, true},
    {11, 7, "exclude_lock_on", TYPE_BOOL, 0, "Exclude Lock ON", 0, kNone, false, 0, 0, BTN, 1173, true},
    // block 12, Common_Color_Params
    {12, 0, "color", TYPE_RGBA, A, "Light Color", 0, kWhite, false, 0, 0, SW, 1130, false},
    {12, 3, "multiplier", TYPE_FLOAT, A, "Multiplier", 1.0f, kNone, true, -kBig, kBig, SPN, 1008, false},
    {12, 8, "", TYPE_FLOAT, T, " ", 1.0f, kNone, true, -kBig, kBig, NO, 0, false},
    {12, 2, "projector_on", TYPE_BOOL, A, "Light Color Map On", 0, kNone, false, 0, 0, CHK, 1036, true},
    {12, 1, "projector_map", TYPE_TEXMAP, 0, "Light Color Map", 0, kNone, false, 0, 0, MAP, 1051, true},
    {12, 4, "projection_type", TYPE_INT, 0, "Projection Type", 0, kNone, true, 0, 5, NO, 0, true},
    {12, 6, "projector_area_on", TYPE_BOOL, 0, "Projector Area Factor ON", 0, kNone, false, 0, 0, CHK, 1037, true},
    {12, 5, "projector_area_amt", TYPE_FLOAT, A, "Projector Area Factor", 0.1f, kNone, true, 0, 1, SPN, 1010, false},
    {12, 7, "", TYPE_INT_TAB, A | NI, "Projector Type Default Values", 0, kNone, false, 0, 0, NO, 0, false},
    // block 13, IES_Color_Params
    {13, 0, "color", TYPE_RGBA, T, "Light Color", 0, kWhite, false, 0, 0, SW, 1130, true},
    {13, 1, "power", TYPE_FLOAT, T, "Power", 1.0f, kNone, true, -kBig, kBig, SPN, 1008, true},
    {13, 3, "", TYPE_BOOL, T, "Light Color Map On", 0, kNone, false, 0, 0, CHK, 1036, true},
    {13, 2, "", TYPE_TEXMAP, T, "Light Color Map", 0, kNone, false, 0, 0, MAP, 1051, true},
    {13, 4, "", TYPE_INT, T, "Projection Type", 0, kNone, true, 0, 5, NO, 0, true},
    {13, 5, "", TYPE_BOOL, T, "Projector Area Factor ON", 0, kNone, false, 0, 0, CHK, 1037, true},
    {13, 6, "", TYPE_FLOAT, T, "Projector Area Factor", 0.1f, kNone, true, 0, 1, SPN, 1010, true},
    {13, 7, "spectra_type", TYPE_INT, 0, "Illuminant Spectrum Type", 1, kNone, true, 0, 26, NO, 0, true},
    {13, 8, "spectra_temperature", TYPE_FLOAT, 0, "Illuminant Spectrum Temperature", 6500.0f, kNone, true, 1000, 25000, SPN, 1012, true},
    {13, 9, "", TYPE_RGBA, T, "Illuminant Spectrum Color", 0, kWhite, false, 0, 0, SW, 1131, false},
    {13, 10, "power_vis_on", TYPE_BOOL, 0, "Power Visualization On", 0, kNone, false, 0, 0, CHK, 1190, true},
    {13, 11, "power_vis_distance", TYPE_WORLD, 0, "Power Visualization Distance", 100.0f, kNone, true, 0, kHuge, SPN, 1018, true},
    {13, 12, "power_unit", TYPE_INT, 0, "Power Unit", 0, kNone, true, 0, 3, NO, 0, true},
    {13, 13, "power_distri_type", TYPE_INT, 0, "Power Distribution Type", 0, kNone, true, 0, 3, NO, 0, true},
    {13, 14, "", TYPE_INT_TAB, A | NI, "Power Distribution Defaults", 0, kNone, false, 0, 0, NO, 0, false},
    // block 1, Area_Light_Params
    {1, 0, "x_scale", TYPE_FLOAT, A, "X Scale", 20.0f, kNone, true, 0, kBig, SPN, 1004, true},
    {1, 1, "y_scale", TYPE_FLOAT, A, "Y Scale", 20.0f, kNone, true, 0, kBig, SPN, 1005, true},
    {1, 2, "z_scale", TYPE_FLOAT, A, "Z Scale", 20.0f, kNone, true, 0, kBig, SPN, 1018, true},
    {1, 7, "scale_lock_on", TYPE_BOOL, A | R, "Scale Lock", 0, kNone, false, 0, 0, BTN, 1098, true},
    {1, 8, "scale_aspect", TYPE_POINT3, R, "Size aspect", 0, Point3(-1.0f, -1.0f, -1.0f), false, 0, 0, NO, 0, false},
    {1, 9, "sampling_method", TYPE_INT, 0, "Area Sampling Method", 1, kNone, true, 0, 1, LST, 1099, false},
    {1, 3, "strat_initial", TYPE_FLOAT, A, "Initial Stratification", 0.01f, kNone, true, 0.001f, 10000, SPN, 1010, false},
    {1, 5, "strat_jitter_on", TYPE_BOOL, A, "Stratification Jitter On", 1, kNone, false, 0, 0, CHK, 1039, false},
    {1, 6, "strat_jitter", TYPE_FLOAT, A, "Stratification Jitter", 1.0f, kNone, true, 0, 1, SPN, 1037, false},
    {1, 13, "adaptive_on", TYPE_BOOL, A, "Adaptive Sampling On", 1, kNone, false, 0, 0, CHK, 1040, false},
    {1, 14, "", TYPE_INT, 0, "Error Estimation Method", -1, kNone, false, 0, 0, NO, 0, false},
    {1, 16, "adaptive_error_method", TYPE_INT, 0, "Error Estimation Method", 1, kNone, true, 0, 2, LST, 1100, false},
    {1, 10, "adaptive_max_samples", TYPE_INT, A, "Maximum Samples per Illum.", 500, kNone, true, 1, 999999, SPN, 1014, false},
    {1, 12, "adaptive_estimate_interval", TYPE_INT, A, "Error Esitimation Interval", 11, kNone, true, 3, 999999, SPN, 1022, false},
    {1, 11, "adaptive_max_error", TYPE_FLOAT, A, "Max. Allowed Sampling Error", 10.0f, kNone, true, 0, 10000, SPN, 1016, false},
    // block 3, Focus_Params
    {3, 0, "focus_on", TYPE_BOOL, A, "Emissive Focus On", 0, kNone, false, 0, 0, CHK, 1023, true},
    {3, 2, "focus_show_on", TYPE_BOOL, 0, "Show Focus", 0, kNone, false, 0, 0, CHK, 1073, false},
    {3, 1, "focus_type", TYPE_INT, A, "Emissive Focus Type", 1, kNone, true, 0, 2, LST, 1020, true},
    {3, 3, "focus_hotspot", TYPE_FLOAT, A, "Focus Hotspot", 20.0f, kNone, false, 0, 0, SPN, 1024, true},
    {3, 4, "focus_falloff", TYPE_FLOAT, A, "Focus Falloff", 60.0f, kNone, false, 0, 0, SPN, 1026, true},
    {3, 7, "focus_curve", TYPE_REFTARG, SA, "Focus Falloff Curve", 0, kNone, false, 0, 0, NO, 0, false},
    // block 2, Attenuation_Params
    {2, 0, "atten_on", TYPE_BOOL, A, "Attenuation On", 0, kNone, false, 0, 0, CHK, 1022, false},
    {2, 1, "atten_type", TYPE_INT, A, "Attenuation Type", 1, kNone, true, 0, 2, LST, 1031, true},
    {2, 2, "atten_near_on", TYPE_BOOL, A, "Near Attenuation On", 0, kNone, false, 0, 0, CHK, 1030, false},
    {2, 3, "atten_near_show_on", TYPE_BOOL, 0, "Show Near Attenuation", 0, kNone, false, 0, 0, CHK, 1048, false},
    {2, 4, "atten_near_start", TYPE_FLOAT, A, "Near Attenuation Start Range", 0.0f, kNone, true, 0, kBig, SPN, 1026, true},
    {2, 5, "atten_near_end", TYPE_FLOAT, A, "Near Attenuation End Range", 5.0f, kNone, true, 0, kBig, SPN, 1028, true},
    {2, 6, "atten_far_on", TYPE_BOOL, A, "Far Attenuation On", 1, kNone, false, 0, 0, CHK, 1038, false},
    {2, 7, "atten_far_show_on", TYPE_BOOL, 0, "Show Far Attenuation", 0, kNone, false, 0, 0, CHK, 1049, false},
    {2, 8, "atten_far_start", TYPE_FLOAT, A, "Far Attenuation Start Range", 50.0f, kNone, true, 0, kBig, SPN, 1018, true},
    {2, 9, "atten_far_end", TYPE_FLOAT, A, "Far Attenuation End Range", 100.0f, kNone, true, 0, kBig, SPN, 1036, true},
    {2, 16, "decay_mode", TYPE_INT, A, "Decay On", 0, kNone, false, 0, 0, RAD, 1211, false},
    {2, 12, "decay_show_on", TYPE_BOOL, 0, "Show Decay", 0, kNone, false, 0, 0, CHK, 1024, false},
    {2, 11, "decay_type", TYPE_INT, A, "Decay Type", 0, kNone, true, 0, 1, LST, 1034, false},
    {2, 13, "decay_start", TYPE_FLOAT, A, "Decay Start Range", 10.0f, kNone, true, 0, kBig, SPN, 1020, true},
    {2, 14, "decay_scale", TYPE_FLOAT, A, "Decay Scale", 10.0f, kNone, true, 0, kBig, SPN, 1044, false},
    {2, 10, "", TYPE_BOOL, A | INV, "Decay On Dead Param", 0, kNone, false, 0, 0, NO, 0, false},
    {2, 15, "atten_curve", TYPE_REFTARG, SA, "Attenuation Curve", 0, kNone, false, 0, 0, NO, 0, false},
    // block 4, Surfaces_Params
    {4, 10, "ambient_only_on", TYPE_BOOL, A, "Ambient Only On", 0, kNone, false, 0, 0, CHK, 1182, false},
    {4, 0, "affect_diffuse_on", TYPE_BOOL, A, "Affect Diffuse On", 1, kNone, false, 0, 0, CHK, 1041, false},
    {4, 1, "diffuse_level", TYPE_FLOAT, A, "Diffuse Level", 1.0f, kNone, true, -kBig, kBig, SPN, 1032, false},
    {4, 2, "affect_specular_on", TYPE_BOOL, A, "Affect Specular On", 1, kNone, false, 0, 0, CHK, 1044, false},
    {4, 3, "specular_level", TYPE_FLOAT, A, "Specular Level", 1.0f, kNone, true, -kBig, kBig, SPN, 1034, false},
    {4, 4, "diffuse_contrast_on", TYPE_BOOL, A, "Diffuse Contrast On", 0, kNone, false, 0, 0, CHK, 1153, false},
    {4, 5, "diffuse_contrast_level", TYPE_FLOAT, A, "Diffuse Contrast Level", 0.0f, kNone, true, 0, 100, SPN, 1191, false},
    {4, 6, "diffuse_softness_on", TYPE_BOOL, A, "Diffuse Softness On", 0, kNone, false, 0, 0, CHK, 1154, false},
    {4, 7, "diffuse_softness_level", TYPE_FLOAT, A, "Diffuse Softness Level", 50.0f, kNone, true, 0, 100, SPN, 1072, false},
    {4, 8, "diffuse_curve_on", TYPE_BOOL, A, "Diffuse Curve On", 0, kNone, false, 0, 0, CHK, 1155, true},
    {4, 9, "diffuse_curve", TYPE_REFTARG, SA, "Diffuse Curve", 0, kNone, false, 0, 0, NO, 0, false},
    // block 5, Indirect_Params
    {5, 0, "indir_level_on", TYPE_BOOL, A, "Indirect Level On", 0, kNone, false, 0, 0, CHK, 1050, false},
    {5, 1, "indir_level", TYPE_FLOAT, A, "Indirect Level", 1.0f, kNone, true, 0, kBig, SPN, 1051, false},
    {5, 2, "indir_tint_on", TYPE_BOOL, A, "Indirect Tint On", 0, kNone, false, 0, 0, CHK, 1053, false},
    {5, 3, "indir_tint", TYPE_RGBA, A, "Indirect Tint Color", 0, kWhite, false, 0, 0, SW, 1058, false},
    // block 10, Common_Photon_Params
    {10, 0, "", TYPE_BOOL, 0, "--- Unnamed !!! ---", 0, kNone, false, 0, 0, NO, 0, false},
    {10, 1, "active_photon_type", TYPE_INT, 0, "Active Photon Type", 0, kNone, true, 0, 1, NO, 0, true},
    {10, 2, "photon_focus_on", TYPE_BOOL, A, "Private Photon Focus On", 0, kNone, false, 0, 0, CHK, 1131, true},
    {10, 7, "photon_focus_show_on", TYPE_BOOL, 0, "Always Show Photon Focus Cone", 0, kNone, false, 0, 0, CHK, 1074, false},
    {10, 3, "photon_focus_type", TYPE_INT, A, "Photon Focus Type", 1, kNone, true, 0, 2, LST, 1132, true},
    {10, 4, "photon_focus_hotspot", TYPE_FLOAT, A, "Photon Focus Hotspot", 20.0f, kNone, false, 0, 0, SPN, 1141, true},
    {10, 5, "photon_focus_falloff", TYPE_FLOAT, A, "Photon Focus Falloff", 60.0f, kNone, false, 0, 0, SPN, 1142, true},
    {10, 8, "photon_fit_projector", TYPE_BOOL, 0, "Fit Projector Image", 0, kNone, false, 0, 0, CHK, 1172, false},
    {10, 6, "photon_focus_curve", TYPE_REFTARG, SA, "Photon Focus Curve", 0, kNone, false, 0, 0, NO, 0, false},
    // block 7, Global_Photon_Params
    {7, 0, "photon_glb_on", TYPE_BOOL, A, "Generate Global Photons", 0, kNone, false, 0, 0, CHK, 1070, true},
    {7, 1, "photon_glb_specify_on", TYPE_BOOL, A, "Specify Num Global Photons", 1, kNone, false, 0, 0, NO, 0, false},
    {7, 2, "photon_glb_count", TYPE_INT, A, "Global Photons", 10000, kNone, true, 1, 999999999, SPN, 1059, false},
    {7, 6, "photon_glb_pos_pattern", TYPE_INT, 0, "Global Photons Position Pattern", 2, kNone, true, 0, 4, LST, 1104, false},
    {7, 7, "photon_glb_pos_disc_map", TYPE_INT, 0, "Global Photons Disc Map", 0, kNone, true, 0, 2, LST, 1100, false},
    {7, 4, "photon_glb_pos_jitter_on", TYPE_BOOL, A, "Global Photon Position Jitter On", 0, kNone, false, 0, 0, CHK, 1072, false},
    {7, 5, "photon_glb_pos_jitter_amt", TYPE_FLOAT, A, "Global Photon Position Jitter Amt", 100.0f, kNone, true, 0, 100, SPN, 1061, false},
    {7, 11, "photon_glb_dir_pattern", TYPE_INT, 0, "Global photons Direction Pattern", 3, kNone, true, 0, 4, LST, 1101, false},
    {7, 12, "photon_glb_dir_map", TYPE_INT, 0, "Global Photons Direction Map", 0, kNone, true, 0, 0, LST, 1103, false},
    {7, 9, "photon_glb_dir_jitter_on", TYPE_BOOL, A, "Global Photon Direction Jitter On", 0, kNone, false, 0, 0, CHK, 1073, false},
    {7, 10, "photon_glb_dir_jitter_amt", TYPE_FLOAT, A, "Global Photon Direction Jitter Amt", 100.0f, kNone, true, 0, 100, SPN, 1063, false},
    {7, 8, "", TYPE_BOOL, 0, "Global Photons Uniform Sampling", 0, kNone, false, 0, 0, NO, 0, false},
    {7, 14, "photon_glb_falloff_method", TYPE_INT, A, "Global Photons Attenuation Method", 0, kNone, false, 0, 0, RAD, 1106, false},
    {7, 15, "photon_glb_tweak_params", TYPE_BOOL, 0, "Global Photons Tweak Emission Pattern", 0, kNone, false, 0, 0, CHK, 1114, false},
    {7, 16, "photon_glb_power", TYPE_FLOAT, A, "Global Photon Power", 1.0f, kNone, true, 0, kHuge, SPN, 1065, false},
    // block 8, Caustic_Photon_Params
    {8, 0, "photon_cst_on", TYPE_BOOL, A, "Generate Caustic Photons", 1, kNone, false, 0, 0, CHK, 1070, true},
    {8, 1, "photon_cst_specify_on", TYPE_BOOL, A, "Specify Num Caustic Photons", 1, kNone, false, 0, 0, NO, 0, false},
    {8, 2, "photon_cst_count", TYPE_INT, A, "Caustic Photons", 50000, kNone, true, 1, 999999999, SPN, 1059, false},
    {8, 6, "photon_cst_pos_pattern", TYPE_INT, 0, "Caustic Photons Position Pattern", 2, kNone, true, 0, 4, LST, 1104, false},
    {8, 7, "photon_cst_pos_disc_map", TYPE_INT, 0, "Caustic Photons Disc Map", 0, kNone, true, 0, 2, LST, 1100, false},
    {8, 4, "photon_cst_pos_jitter_on", TYPE_BOOL, A, "Caustic Photon Position Jitter On", 0, kNone, false, 0, 0, CHK, 1072, false},
    {8, 5, "photon_cst_pos_jitter_amt", TYPE_FLOAT, A, "Caustic Photon position Jitter Amt", 100.0f, kNone, true, 0, 100, SPN, 1061, false},
    {8, 11, "photon_cst_dir_pattern", TYPE_INT, 0, "Caustic photons Direction Pattern", 3, kNone, true, 0, 4, LST, 1101, false},
    {8, 12, "photon_cst_dir_map", TYPE_INT, 0, "Caustic Photons Direction Map", 0, kNone, true, 0, 0, LST, 1103, false},
    {8, 9, "photon_cst_dir_jitter_on", TYPE_BOOL, A, "Caustic Photon Direction Jitter On", 0, kNone, false, 0, 0, CHK, 1073, false},
    {8, 10, "photon_cst_dir_jitter_amt", TYPE_FLOAT, A, "Caustic Photon Direction Jitter Amt", 100.0f, kNone, true, 0, 100, SPN, 1063, false},
    {8, 8, "", TYPE_BOOL, 0, "Caustic Photons Uniform Sampling", 0, kNone, false, 0, 0, NO, 0, false},
    {8, 14, "photon_cst_falloff_method", TYPE_INT, A, "Caustic Photons Attenuation Method", 0, kNone, false, 0, 0, RAD, 1106, false},
    {8, 15, "photon_cst_tweak_params", TYPE_BOOL, 0, "Caustic Photons Tweak Emission Pattern", 0, kNone, false, 0, 0, CHK, 1114, false},
    {8, 16, "photon_cst_power", TYPE_FLOAT, A, "Caustic Photon Power", 1.0f, kNone, true, 0, kHuge, SPN, 1065, false},
    // block 6, Shadow_Params
    {6, 4, "shadow_area_light_bias", TYPE_FLOAT, A, "Area Shadow Bias", 0.01f, kNone, true, 0, kBig, SPN, 1056, false},
    {6, 13, "shadow_object_on", TYPE_BOOL, A, "Cast Object Shadows", 1, kNone, false, 0, 0, CHK, 1177, false},
    {6, 0, "shadow_level_on", TYPE_BOOL, A, "Shadow Level On", 0, kNone, false, 0, 0, CHK, 1063, false},
    {6, 1, "shadow_level", TYPE_FLOAT, A, "Shadow Level", 1.0f, kNone, true, -kBig, kBig, SPN, 1064, false},
    {6, 2, "shadow_tint_on", TYPE_BOOL, A, "Shadow Tint On", 0, kNone, false, 0, 0, CHK, 1062, false},
    {6, 3, "shadow_tint_color", TYPE_RGBA, A, "Shadow Tint Color", 0, kNone, false, 0, 0, SW, 1055, false},
    {6, 6, "shadow_tint_level", TYPE_FLOAT, A, "Shadow Tint Level", 0.5f, kNone, true, -kBig, kBig, SPN, 1066, false},
    {6, 14, "shadow_atmosphere_on", TYPE_BOOL, A, "Cast Atmospheric Shadows", 0, kNone, false, 0, 0, CHK, 1130, false},
    {6, 15, "shadow_atmosphere_opacity_on", TYPE_BOOL, A, "Atmospheric Shadow Opacity On", 0, kNone, false, 0, 0, CHK, 1069, false},
    {6, 16, "shadow_atmosphere_opacity_level", TYPE_FLOAT, A, "Atmospheric Shadow Opacity Level", 1.0f, kNone, true, 0, 1, SPN, 1070, false},
    {6, 17, "shadow_atmosphere_color_on", TYPE_BOOL, A, "Atmospheric Shadow Color On", 0, kNone, false, 0, 0, CHK, 1072, false},
    {6, 18, "shadow_atmosphere_color_level", TYPE_FLOAT, A, "Atmospheric Shadow Color Level", 1.0f, kNone, true, 0, 1, SPN, 1073, false},
    {6, 7, "shadow_focus_on", TYPE_BOOL, A, "Shadow Focus ON", 0, kNone, false, 0, 0, CHK, 1169, true},
    {6, 12, "shadow_focus_show_on", TYPE_BOOL, 0, "Shadow Focus Show", 0, kNone, false, 0, 0, CHK, 1164, false},
    {6, 8, "shadow_focus_type", TYPE_INT, A, "Shadow Focus Type", 1, kNone, true, 0, 2, LST, 1161, true},
    {6, 9, "shadow_focus_hotspot", TYPE_FLOAT, A, "Shadow Focus Hotspot", 20.0f, kNone, false, 0, 0, SPN, 1165, true},
    {6, 10, "shadow_focus_falloff", TYPE_FLOAT, A, "Shadow Focus Falloff", 60.0f, kNone, false, 0, 0, SPN, 1166, true},
    {6, 11, "shadow_focus_curve", TYPE_REFTARG, SA, "Shadow Focus Curve", 0, kNone, false, 0, 0, NO, 0, false},
    {6, 5, "shadow_plugin", TYPE_REFTARG_TAB, CN | SA, nullptr, 0, kNone, false, 0, 0, NO, 0, true},
    // block 9, Display_Params
    {9, 3, "display_fov_solid_on", TYPE_BOOL, 0, "FOV Solid", 1, kNone, false, 0, 0, NO, 0, true},
    {9, 6, "display_fov_selectable_on", TYPE_BOOL, 0, "FOV Selectable", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 4, "display_fov_color_source", TYPE_INT, 0, "FOV Color Source", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 5, "display_fov_color", TYPE_RGBA, A, "FOV Color", 0, Point3(1.0f, 1.0f, 0.0f), false, 0, 0, NO, 0, true},
    {9, 7, "display_atten_near_solid_on", TYPE_BOOL, 0, "Near Attenuation Solid", 1, kNone, false, 0, 0, NO, 0, true},
    {9, 10, "display_atten_near_selectable_on", TYPE_BOOL, 0, "Near Attenuation Selectable", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 8, "display_atten_near_color_source", TYPE_INT, 0, "Near Attenuation Color Source", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 9, "display_atten_near_color", TYPE_RGBA, A, "Near Attenuation Custom Color", 0, Point3(0.0f, 0.0f, 1.0f), false, 0, 0, NO, 0, true},
    {9, 11, "display_atten_far_solid_on", TYPE_BOOL, 0, "Far Attenuation Solid", 1, kNone, false, 0, 0, NO, 0, true},
    {9, 14, "display_atten_far_selectable_on", TYPE_BOOL, 0, "Far Attenuation Selectable", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 12, "display_atten_far_color_source", TYPE_INT, 0, "Far Attenuation Color Source", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 13, "display_atten_far_color", TYPE_RGBA, A, "Far Attenuation Custom Color", 0, Point3(0.5f, 0.5f, 0.0f), false, 0, 0, NO, 0, true},
    {9, 15, "display_decay_solid_on", TYPE_BOOL, 0, "Decay Solid", 1, kNone, false, 0, 0, NO, 0, true},
    {9, 18, "display_decay_selectable_on", TYPE_BOOL, 0, "Decay Selectable", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 16, "display_decay_color_source", TYPE_INT, 0, "Decay Color Source", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 17, "display_decay_color", TYPE_RGBA, A, "Decay Custom Color", 0, Point3(1.0f, 0.5f, 0.0f), false, 0, 0, NO, 0, true},
    {9, 20, "display_phfocus_solid_on", TYPE_BOOL, 0, "Photon Focus Solid", 1, kNone, false, 0, 0, NO, 0, true},
    {9, 23, "display_phfocus_selectable_on", TYPE_BOOL, 0, "Photon Focus Selectable", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 21, "display_phfocus_color_source", TYPE_INT, 0, "Photon Focus Color Source", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 22, "display_phfocus_color", TYPE_RGBA, A, "Photon Focus Color", 0, Point3(1.0f, 0.0f, 1.0f), false, 0, 0, NO, 0, true},
    {9, 29, "display_sdfocus_solid_on", TYPE_BOOL, 0, "Shadow Focus Solid", 1, kNone, false, 0, 0, NO, 0, true},
    {9, 32, "display_sdfocus_selectable_on", TYPE_BOOL, 0, "Shadow Focus Selectable", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 30, "display_sdfocus_color_source", TYPE_INT, 0, "Shadow Focus Color Source", 0, kNone, false, 0, 0, NO, 0, true},
    {9, 31, "display_sdfocus_color", TYPE_RGBA, A, "Shadow Focus Color", 0, Point3(0.0f, 1.0f, 0.0f), false, 0, 0, NO, 0, true},
    {9, 24, "display_active_item", TYPE_INT, 0, "Active Item", 0, kNone, false, 0, 0, LST, 1159, true},
    {9, 25, "display_active_solid_on", TYPE_BOOL, T, "Active Item Solid On", 1, kNone, false, 0, 0, CHK, 1083, true},
    {9, 28, "display_active_selectable_on", TYPE_BOOL, T, "Active Item Selectable On", 0, kNone, false, 0, 0, CHK, 1117, true},
    {9, 26, "display_active_color_source", TYPE_INT, T, "Active Item Color Source", 0, kNone, false, 0, 0, RAD, 1113, true},
    {9, 27, "display_active_color", TYPE_RGBA, T, "Active Item Color", 0, Point3(1.0f, 0.0f, 1.0f), false, 0, 0, SW, 1116, true},
    {9, 1, "display_viewport_opacity", TYPE_FLOAT, A, "Solid Opacity", 25.0f, kNone, true, 0, 100, SPN, 1086, false},
    {9, 19, "display_Group_TV_parameters", TYPE_BOOL, 0, "Show Parameters in Groups", 1, kNone, false, 0, 0, CHK, 1118, true},
    {9, 33, "display_vp_illum_on", TYPE_BOOL, 0, "Viewport Illuminate ON", 1, kNone, false, 0, 0, CHK, 1175, false},
    {9, 34, "display_vp_illum_amt", TYPE_FLOAT, A, "Viewport Illuminate Amount", 1.0f, kNone, true, 0, 10000, SPN, 1088, false},
};
// clang-format on

// What a new light holds: the row's default, except that the light is made an omni light, whose
// one projection type (of the colour block and of its photometry mirror) is the cubic map.
int NewLightValue(const Row& r) {
    // Both conditions are needed, since id 4 is used by many blocks for something else. The two
    // rows meant are 12/4, the stored projection type, and 13/4, its transient counterpart. Their
    // rows keep 0, the declared default, while the value read from a new light is 5.
    bool projection = (r.block == 12 || r.block == 13) && r.id == 4;
    // The cast is exact for the integer and switch rows that reach this function, as their
    // defaults are whole numbers.
    return projection ? 5 : int(r.def);
}

// Block headers: id, internal name, local name, reference, with automatic rollout its dialog and
// title (0 for none).
struct Header {
    // Block id, used to fetch the descriptor and to pick the matching rows of kRows.
    BlockID id;
    const char* name;
    const char* localName;
    // Reference number of the block in the light. It usually equals the block id, but not for two
    // blocks: block 1 sits at reference 10 and block 10 at reference 1. Do not derive one number
    // from the other.
    int ref;
    // Nonzero exactly when the block is expected to have P_AUTO_UI. Eight of the fourteen blocks
    // do.
    int dialog;
    // Compared only when dialog is nonzero, so null is harmless in the other entries. It can
    // differ from localName: block 10 is called Common Photon Params but its rollout is titled
    // Photon Maps.
    const char* title;
};
// Drives both the descriptor test and the parameter test. Rows in kRows are reached through these
// entries, so a new block needs an entry here as well as its rows; rows whose block id is absent
// here would never be compared.
const Header kHeaders[] = {
    {0, "Base_Params_Old", "<<DEAD>>", 0, 0, nullptr},
    {11, "Base_Params", "General Light Options", 11, 0, nullptr},
    {12, "Common_Color_Params", "Color / Projector", 12, 0, nullptr},
    {13, "IES_Color_Params", "Photometry / Projector", 13, 0, nullptr},
    {1, "Area_Light_Params", "Area Light Options", 10, 185, "Area Light Options"},
    {3, "Focus_Params", "Hotspot / Falloff / Focus", 3, 183, "Hotspot / Falloff / Focus"},
    {2, "Attenuation_Params", "Attenuation / Decay", 2, 182, "Attenuation / Decay"},
    {4, "Surfaces_Params", "Affect Surfaces", 4, 184, "Affect Surfaces"},
    {5, "Indirect_Params", "Indirect Illumination", 5, 186, "Indirect Illumination"},
    {10, "Common_Photon_Params", "Common Photon Params", 1, 188, "Photon Maps"},
    {7, "Global_Photon_Params", "Global Photon Map Params", 7, 0, nullptr},
    {8, "Caustic_Photon_Params", "Caustic Photon Map Params", 8, 0, nullptr},
    {6, "Shadow_Params", "Basic Shadow Params", 6, 187, "Basic Shadow Params"},
    {9, "Display_Params", "Display Parameters", 9, 189, "Display Parameters"},
};

// Block 0 only exists in the descriptor: a new light drops its block.
IParamBlock2* BlockOf(OLight* light, BlockID id, std::unique_ptr<IParamBlock2>& spare) {
    // The light's own block comes first, so that the values checked are those of a real new light,
    // including what its creation changed after the defaults were set.
    if (IParamBlock2* pb = light->GetParamBlock(id)) return pb;
    // Builds a separate block from the class descriptor, holding plain defaults. The caller's
    // unique_ptr owns it and the function returns a bare pointer, so spare has to live as long as
    // that pointer is used. When the light has the block itself, spare stays untouched.
    spare.reset(CreateParameterBlock2(GetOLightDesc()->GetParamBlockDescByID(id), nullptr));
    return spare.get();
}

// Turns a string resource id into text. An id without a string gives an empty text, which then
// fails the comparison with the non-empty names and titles of kHeaders instead of passing a null
// pointer on.
TSTR StringOf(ParamBlockDesc2*, int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}

// Adds nothing to the shared fixture except the name under which these tests are grouped. The
// light and the Int reader used below come from LightTest. GoogleTest makes a new fixture object
// for each test, so no test may count on changes made by an earlier one.
class LightBlocksTest : public LightTest {};

// Takes each header entry, looks up the descriptor by id and compares the block-level fields;
// parameters are left to the next test. Lookup goes through the class and not the light, which is
// why block 0 can be included here without a spare block.
TEST_F(LightBlocksTest, TheDescriptorsAreWellFormedAndOwnedByTheClass) {
    EXPECT_TRUE(NoDescriptorErrors());
    // Looking up known ids cannot reveal an extra block, so the total is checked separately. It
    // has to grow together with kHeaders.
    EXPECT_EQ(GetOLightDesc()->NumParamBlockDescs(), 14);
    for (const Header& h : kHeaders) {
        SCOPED_TRACE(h.name);
        ParamBlockDesc2* d = GetOLightDesc()->GetParamBlockDescByID(h.id);
        // Ends the test on a missing descriptor, as all following lines dereference it.
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->int_name, h.name);
        EXPECT_STREQ(StringOf(d, d->local_name), h.localName);
        EXPECT_EQ(d->ref_no, h.ref);
        // Only this bit is required, unlike the parameter flags, which have to match completely.
        // Other block flags may be set without failing the test.
        EXPECT_TRUE(d->flags & P_AUTO_CONSTRUCT);
        // Checked in both directions: a block with a dialog must have the flag, and a block with
        // dialog 0 must not.
        EXPECT_EQ((d->flags & P_AUTO_UI) != 0, h.dialog != 0);
        // Without an automatic rollout there is no expected template, title or dialog procedure,
        // so the remaining fields are not looked at.
        if (!h.dialog) continue;
        EXPECT_EQ(d->dlg_template, h.dialog);
        EXPECT_STREQ(StringOf(d, d->title), h.title);
        // This value and the next one are the same for all eight rollouts, so they are written
        // here and have no column in Header.
        EXPECT_EQ(d->flag_mask, 0);
        EXPECT_EQ(d->rollup_flags, 1);
        // Only the presence of a procedure is checked, not which one it is.
        EXPECT_NE(d->dlgProc, nullptr);
    }
}

// For each block, walks its rows in table order and compares first the definition of the
// parameter, then the value a new light holds. Position, id and total count are checked together,
// so a parameter that is added, removed or moved shows up even when its own fields are right.
TEST_F(LightBlocksTest, EveryParameterOfEveryBlockFollowsItsRow) {
    for (const Header& h : kHeaders) {
        // Declared inside the loop so that a block created for the comparison is released at the
        // end of its pass, after the last use of pb.
        std::unique_ptr<IParamBlock2> spare;
        IParamBlock2* pb = BlockOf(light, h.id, spare);
        // Counts the rows matched so far. It serves as the expected position of the next parameter
        // and, after the inner loop, as the expected size of the block.
        int index = 0;
        for (const Row& r : kRows) {
            if (r.block != h.id) continue;
            // The id is part of the message because many parameters have an empty name and could
            // not be told apart otherwise.
            SCOPED_TRACE(std::string(h.name) + " " + std::to_string(r.id) + " " + r.name);
            // The increment inside the macro is fine, as EXPECT_EQ evaluates its arguments once.
            // For block 11 this asks positions 0, 1, 2 and expects ids 0, 3, 4. The index advances
            // even when the comparison fails, so one misplaced parameter does not shift all later
            // ones.
            EXPECT_EQ(pb->IndextoID(index++), r.id) << "declaration order";
            const ParamDef& d = pb->GetParamDef(r.id);
            // Stops here if the definition returned belongs to another parameter; every comparison
            // below would otherwise report a misleading difference.
            ASSERT_EQ(d.ID, r.id);
            EXPECT_STREQ(d.int_name, r.name);
            EXPECT_EQ(d.type, r.type);
            EXPECT_EQ(d.flags, r.flags);
            // Skips the computed name of shadow_plugin. An empty looking label such as the single
            // blank of 12/8 is still compared.
            if (r.label) {
                EXPECT_STREQ(pb->GetLocalName(r.id), r.label);
            }
            EXPECT_EQ(d.ctrl_type, r.ctrl);
            if (r.ctrl != TYPE_NOCONTROL) {
                // at() throws on an empty list instead of reading past its end, so a control
                // without ids is reported as a failure.
                EXPECT_EQ(d.ctrl_IDs.at(0), r.ctrlId);
            }
            // Shows that an accessor is attached or absent, not which accessor it is.
            EXPECT_EQ(d.accessor != nullptr, r.acc);
            // Has to hold before the switch, which reads the limits whenever the row claims a
            // range.
            ASSERT_EQ(d.has_range, r.hasRange);
            // Removing the table bit sends TYPE_INT_TAB to the integer case and TYPE_REFTARG_TAB
            // to the default case, so that tables share the range and null checks of their element
            // type.
            switch (ParamType2(r.type & ~TYPE_TAB)) {
            case TYPE_FLOAT:
            case TYPE_WORLD:
                // Exact equality is intended: the expected number is a float literal such as 0.1f
                // and is not the result of arithmetic. Parameters with accessors, such as the area
                // scales, also have to deliver their default unchanged here.
                EXPECT_EQ(pb->GetFloat(r.id), r.def);
                if (r.hasRange) {
                    // Narrowing to float undoes the widening done by Row. The lower limit of
                    // strat_initial, written as 0.001f, would not compare equal to the double
                    // 0.001 but does equal the float it came from.
                    EXPECT_EQ(d.range_low.f, float(r.lo));
                    EXPECT_EQ(d.range_high.f, float(r.hi));
                }
                break;
            case TYPE_INT:
            case TYPE_BOOL:
                // The two integer tables, 12/7 and 13/14, are left out because a single number
                // cannot describe them. Their entries are checked in
                // TheDefaultTablesHoldEachTypesFirstChoice.
                if (!((r.type & TYPE_TAB) != 0)) {
                    // Switches are read as integers too, so a row states them as 0 or 1.
                    // NewLightValue replaces the declared default for the two projection types.
                    EXPECT_EQ(pb->GetInt(r.id), NewLightValue(r));
                }
                if (r.hasRange) {
                    // Integer limits live in a different member of the range than float limits, so
                    // the member read has to follow the parameter type.
                    EXPECT_EQ(d.range_low.i, int(r.lo));
                    EXPECT_EQ(d.range_high.i, int(r.hi));
                }
                break;
            case TYPE_RGBA:
            case TYPE_POINT3:
                EXPECT_EQ(pb->GetPoint3(r.id), r.vec);
                break;
            default:
                // Covers maps, curves and the shadow plugin table. A new light is expected to hold
                // no object in any of them, and the def column of such rows is not used.
                EXPECT_EQ(pb->GetReferenceTarget(r.id), nullptr);
                break;
            }
        }
        // The loop above visits only parameters that have a row. Comparing the total catches a
        // parameter at the end of the block for which no row was written.
        EXPECT_EQ(pb->NumParams(), index) << h.name;
    }
}

// Controls beyond the first id: spinner edit types and steps, lists filled by the rollouts, radio
// groups, enabling switches and a swatch that starts disabled.
TEST_F(LightBlocksTest, ControlsNameTheirDialogItems) {
    struct Case {
        BlockID block;
        ParamID id;
        // All control ids in order, compared as a whole list. A spinner has two, and a radio group
        // has one for each button, which need not be consecutive: decay_mode uses 1211, 1023,
        // 1213.
        std::vector<int> ctrlIds;
        EditSpinnerType edit; // spinners only
        // Spinner step, compared with the scale of the definition. Like edit it is a filler for
        // other controls, written as 0.0f.
        float step;
        // Ids of parameters in the same block, not control ids. For adaptive_on the list 10, 12,
        // 11, 16 means the maximum samples, the estimate interval, the maximum error and the error
        // method. Order counts, since the lists are compared as vectors.
        std::vector<int> enables;
    };
    // Marks spinners that scale their own step instead of using a fixed one. It is kept as a float
    // so that it fits the step column of the cases.
    const float kAuto = SPIN_AUTOSCALE;
    // A selection and not the full set: it takes samples of spinners with each edit type, with
    // fixed and automatic steps, of radio groups, and of switches that enable other parameters.
    const Case cases[] = {
        {blk_base, bp_target_distance, {1014, 1015}, EDITTYPE_UNIVERSE, kAuto, {}},
        {blk_area, ar_x_scale, {1004, 1006}, EDITTYPE_UNIVERSE, kAuto, {}},
        {blk_area, ar_strat_initial, {1010, 1011}, EDITTYPE_FLOAT, 0.01f, {}},
        {blk_area, ar_adaptive_on, {1040}, EDITTYPE_FLOAT, 0.0f, {10, 12, 11, 16}},
        {blk_area, ar_adaptive_max_samples, {1014, 1015}, EDITTYPE_INT, kAuto, {}},
        {blk_area, ar_adaptive_estimate_interval, {1022, 1023}, EDITTYPE_INT, 1.0f, {}},
        {blk_area, ar_adaptive_max_error, {1016, 1017}, EDITTYPE_FLOAT, 0.001f, {}},
        {blk_atten, at_atten_on, {1022}, EDITTYPE_FLOAT, 0.0f, {1, 2, 6}},
        {blk_atten, at_decay_mode, {1211, 1023, 1213}, EDITTYPE_FLOAT, 0.0f, {}},
        {blk_atten, at_decay_scale, {1044, 1045}, EDITTYPE_FLOAT, kAuto, {}},
        {blk_surfaces, sf_diffuse_contrast_level, {1191, 1190}, EDITTYPE_FLOAT, 0.1f, {}},
        {blk_global_photon, ph_on, {1070}, EDITTYPE_FLOAT, 0.0f, {2, 16, 15}},
        {blk_caustic_photon, ph_falloff_method, {1106, 1107}, EDITTYPE_FLOAT, 0.0f, {}},
        {blk_caustic_photon, ph_count, {1059, 1060}, EDITTYPE_INT, 1.0f, {}},
        {blk_shadow, sh_object_on, {1177}, EDITTYPE_FLOAT, 0.0f, {0, 2}},
        {blk_shadow, sh_tint_on, {1062}, EDITTYPE_FLOAT, 0.0f, {3, 6}},
        {blk_shadow, sh_atmosphere_on, {1130}, EDITTYPE_FLOAT, 0.0f, {15, 17}},
        {blk_display, dp_active_color_source, {1113, 1114, 1115}, EDITTYPE_FLOAT, 0.0f, {}},
        {blk_display, dp_vp_illum_on, {1175}, EDITTYPE_FLOAT, 0.0f, {34}},
        {blk_ies_color, ies_power_vis_distance, {1018, 1019}, EDITTYPE_UNIVERSE, kAuto, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.block) + "/" + std::to_string(c.id));
        const ParamDef& d = light->Block(OLightBlockID(c.block))->GetParamDef(c.id);
        EXPECT_EQ(d.ctrl_IDs, c.ctrlIds);
        // The spinner fields of a case are fillers when the control is something else, so they are
        // compared for spinners only. Whether the control has the right kind is settled by the row
        // of the parameter.
        if (d.ctrl_type == TYPE_SPINNER) {
            EXPECT_EQ(d.spin_type, c.edit);
            EXPECT_EQ(d.scale, c.step);
        }
        // Compared for every case, so an empty list states that the parameter enables nothing.
        EXPECT_EQ(d.enable_ctrls, c.enables);
    }
    // Lists are filled by their rollouts; the spectrum swatch and the uniform switches start disabled.
    EXPECT_TRUE(light->Block(blk_area)->GetParamDef(ar_sampling_method).list_items.empty());
    EXPECT_FALSE(light->Block(blk_ies_color)->GetParamDef(ies_spectrum_color).enabled);
    // The same ph_ ids work for both photon blocks because blocks 7 and 8 number their parameters
    // identically.
    EXPECT_FALSE(light->Block(blk_global_photon)->GetParamDef(ph_uniform).enabled);
    EXPECT_FALSE(light->Block(blk_caustic_photon)->GetParamDef(ph_uniform).enabled);
}

// Finds each alias in the block where it belongs, then counts the aliases of all blocks. The first
// part shows that the six exist and lead to the right parameter, the second that there are no
// others.
TEST_F(LightBlocksTest, SixScriptAliasesNameParametersOfThreeBlocks) {
    struct Case {
        const char* alias;
        BlockID block;
        ParamID id;
    };
    // The aliases are alternative names next to the internal ones: on leads to enabled_on, and
    // diameter leads to x_scale, so there is no separate parameter for a diameter.
    const Case cases[] = {
        {"diameter", blk_area, ar_x_scale},
        {"on", blk_base, bp_enabled_on},
        {"castShadows", blk_base, bp_cast_shadows_on},
        {"affectDiffuse", blk_surfaces, sf_affect_diffuse_on},
        {"affectSpecular", blk_surfaces, sf_affect_specular_on},
        {"ambientOnly", blk_surfaces, sf_ambient_only_on},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        const ParamAlias* a =
            ParamBlockTesting::FindParamAlias(*light->Block(OLightBlockID(c.block)), c.alias);
        // The alias is dereferenced next, so a missing one ends the test.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->ID, c.id);
        // The value -1 means the alias stands for the whole parameter and not for one entry of a
        // table. None of the six targets is a table.
        EXPECT_EQ(a->tab_index, -1);
    }
    int total = 0;
    // Goes through every block the light has, including those without an alias in the list above,
    // and passes over empty places such as the dropped block 0.
    for (int i = 0; i < light->NumParamBlocks(); ++i)
        if (IParamBlock2* pb = light->GetParamBlock(i)) total += ParamBlockTesting::ParamAliasCount(*pb);
    EXPECT_EQ(total, 6);
}

// Reads both tables through the light's getters, one entry for each light type from 0 to 4, the
// same range as the type parameter of block 11.
TEST_F(LightBlocksTest, TheDefaultTablesHoldEachTypesFirstChoice) {
    // Position is the light type, value the projection type. Entry 0 is the 5 that NewLightValue
    // expects for a new light; type 2 starts with 4 and the others with 0. All values lie within
    // the 0 to 5 range of projection_type.
    const int projections[] = {5, 0, 4, 0, 0};
    const int distributions[] = {0, 0, 0, 0, 0};
    IParamBlock2* color = light->Block(blk_common_color);
    IParamBlock2* ies = light->Block(blk_ies_color);
    // The sizes are settled before the loop, so that a short table is reported as such and not as
    // five wrong entries.
    ASSERT_EQ(color->Count(cc_projector_type_defaults), 5);
    ASSERT_EQ(ies->Count(ies_distribution_defaults), 5);
    // Validity interval handed to each lookup by reference, starting as wide as possible. The test
    // compares the values only and draws nothing from the interval afterwards.
    Interval valid = FOREVER;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(light->GetProjectorTypeDefault(k, 0, valid), projections[k]);
        EXPECT_EQ(light->GetDistributionDefault(k, 0, valid), distributions[k]);
    }
    // Outside the five light types the tables hold no entry.
    int v = 77;
    // Index 6 lies past the last valid index, 4. The lookup has to report failure through its
    // return value, and that result is all that is checked here.
    EXPECT_FALSE(color->GetValue(cc_projector_type_defaults, 0, v, valid, 6));
}

// Brings both tables to a wrong size, one too short and one too long, and expects the Init
// functions to restore five entries. The first half also changes an entry, to show that old
// contents do not survive the rebuild.
TEST_F(LightBlocksTest, TheDefaultTablesAreRebuiltToFiveEntries) {
    IParamBlock2* color = light->Block(blk_common_color);
    // Two entries are left, so index 1, changed next, still exists while index 4, read at the end,
    // does not.
    color->SetCount(cc_projector_type_defaults, 2);
    // Light type 1 gets projection 4 at time 0. The value differs from the first choice of that
    // type, which is 0, so the reset can be seen.
    light->SetProjectorTypeDefault(1, 4, 0);
    light->InitProjectorTypeDefaults();
    ASSERT_EQ(color->Count(cc_projector_type_defaults), 5);
    // Back from 4 to 0: the rebuild has to rewrite entries that were already there, and not merely
    // append the missing ones.
    EXPECT_EQ(Int(blk_common_color, cc_projector_type_defaults, 1), 0);
    // This entry was cut off by the shorter size and has to be present again with its first
    // choice, the 0 listed for type 4 in the previous test.
    EXPECT_EQ(Int(blk_common_color, cc_projector_type_defaults, 4), 0);
    // The opposite case: nine entries have to shrink to five, so it is not enough for the rebuild
    // to fill up a table that is too small.
    light->Block(blk_ies_color)->SetCount(ies_distribution_defaults, 9);
    light->InitDistributionDefaults();
    EXPECT_EQ(light->Block(blk_ies_color)->Count(ies_distribution_defaults), 5);
}

// One child panel shows either photon block: the two have the same parameters on the same
// controls, which no other pair of the light's blocks has.
TEST_F(LightBlocksTest, TheTwoPhotonBlocksShareTheirControls) {
    const ParamBlockDesc2* global = light->Block(blk_global_photon)->GetDesc();
    const ParamBlockDesc2* caustic = light->Block(blk_caustic_photon)->GetDesc();
    // The blocks are not identical. Internal names and labels differ, and so do defaults: the
    // photon counts are 10000 and 50000, and generation is off for global photons and on for
    // caustic ones. SameControls has to return true in spite of these differences.
    EXPECT_TRUE(global->SameControls(*caustic));
    // Asked from the other side as well, since the call is made on one descriptor with the other
    // as argument and the answer must not depend on which comes first.
    EXPECT_TRUE(caustic->SameControls(*global));
    EXPECT_FALSE(global->SameControls(*light->Block(blk_common_photon)->GetDesc()));
    // A close but unequal pair: both blocks have a focus switch, type, hotspot and falloff with
    // the same defaults, but on other controls, such as hotspot 1024 against 1165, and the shadow
    // block has many more parameters.
    EXPECT_FALSE(light->Block(blk_focus)->GetDesc()->SameControls(*light->Block(blk_shadow)->GetDesc()));
}

} // namespace
