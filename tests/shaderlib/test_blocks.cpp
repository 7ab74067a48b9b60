// Every block of the twelve shaders against its table: block identity (id, internal name, flags,
// reference, template, title, procedure, rollout flags), and for every parameter its id, internal
// name, type, flags, default, range, local name and control, in listing order.
#include <map>
#include "fixtures.h"
#include "host/rollup.h"
#include "shaders/blinn.h"
#include "shaders/car_paint.h"
#include "shaders/cloth.h"
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/oren_nayar.h"
#include "shaders/shader_dlg.h"
#include "shaders/sheen.h"
#include "shaders/skin.h"
#include "shaders/velvet.h"
#include "shaders/volume.h"
#include "shaders/wax.h"
#include "support/module.h"
#include "tests/common/block_rows.h"
#include "tests/common/descriptor_errors.h"

namespace {

// One expected parameter block. The key ties it to its rows in kRows through Row::block, while
// desc plus id lead to the live block. Fourteen rows cover twelve classes, because GetVolumeDesc
// and GetOtClothDesc each appear twice, with block ids 0 and 1.
struct BlockRow {
    // Must be unique here and spelled the same in kRows, since it is the only link between the two
    // tables. It also labels failures through SCOPED_TRACE.
    const char* key;
    // Kept as a function pointer, so the table calls no getter for it during static
    // initialisation. The pointer doubles as the map key that identifies the class, which is how
    // two rows of one class find the same instance.
    ClassDesc2* (*desc)();
    // Counts within one class, not across the table, so most rows have 0. The tests also use it as
    // the expected reference index on the owner.
    BlockID id;
    const char* name;
    int dlgTemplate;
    // The text a user sees, not a resource number. The descriptor stores a title that goes through
    // GetString before it is compared with this.
    const char* title;
    // Compared by address, so each getter called here has to return the same object that the block
    // descriptor holds. The getters run while kBlocks is initialised, before any test starts.
    ParamMap2UserDlgProc* proc; // nullptr: none yet
    // Compared as a whole value. Zero means no flag at all is expected; the "pattern" row is the
    // one that expects APPENDROLL_CLOSED.
    int rollupFlags;
};

// clang-format off
const BlockRow kBlocks[] = {
    {"velvet",   GetVelvetDesc,         0, "sh1_pb1",      1066, "Velvet Shader Parameters",     GetVelvetShdDlgProc(), 0},
    {"lambert",  GetLambertDesc,        0, "sh1_pb1",      1069, "Lambert Shader Parameters",    GetShdDlgProc(), 0},
    {"blinn",    GetBlinnHighlightDesc, 0, "sh1_pb1",      105,  "Blinn Highlight",              GetBlinnDlgProc(), 0},
    {"wax",      GetWaxDesc,            0, "sh1_pb1",      1064, "Wax Shader Parameters",        GetWaxShdDlgProc(), 0},
    {"oren",     GetOrenNayarDesc,      0, "sh1_pb1",      1070, "Oren-Nayar Shader Parameters", GetONBShdDlgProc(), 0},
    {"ghost",    GetGhostDesc,          0, "sh1_pb1",      1065, "Ghost Shader Parameters",      GetGhostShdDlgProc(), 0},
    {"glow",     GetGlowWormDesc,       0, "sh1_pb1",      1068, "Glow Worm Shader Parameters",  GetGlowWormShdDlgProc(), 0},
    {"sheen",    GetSheenDesc,          0, "sh1_pb1",      1067, "Sheen Highlight Parameters",   GetSheenDlgProc(), 0},
    {"carpaint", GetCarPaintDesc,       0, "sh1_pb1",      1072, "Car Paint Parameters",         GetCarPaintShdDlgProc(), 0},
    {"skin",     GetOtSkinDesc,         0, "sh1_pb1",      1073, "Skin Parameters",              GetSkinShdDlgProc(), 0},
    {"surface",  GetVolumeDesc,         0, "shvolume_pb1", 1076, "Surface Shading",              GetVolumeShdSurfaceDlgProc(), 0},
    {"volume",   GetVolumeDesc,         1, "shvolume_pb2", 1077, "Volume Shading",               GetVolumeShdVolDlgProc(), 0},
    {"cloth",    GetOtClothDesc,        0, "cloth_pb1",    1074, "Cloth Parameters",             GetClothShdDlgProc(), 0},
    {"pattern",  GetOtClothDesc,        1, "cloth_pb2",    1075, "Cloth Pattern Parameters",     nullptr, int(APPENDROLL_CLOSED)},
};
// clang-format on

struct Row {
    // Holds a BlockRow key. Rows of one block must stay in the block's own listing order, because
    // their position among the rows with the same key is tested, not just their presence.
    const char* block;
    // Identifies the parameter within its block and is independent of its position. In "velvet",
    // luminosity_color has id 12 but comes third, so index 2 must map to id 12.
    ParamID id;
    const char* name;
    ParamType2 type;
    // The complete flag set: A for an animatable parameter, 0 for none. The comparison is exact,
    // so a parameter that gains another flag needs its row changed too.
    int flags;
    const char* localName;
    // Also carries integer defaults, such as 25 for volume_samples, and uses 0 or 1 for switches.
    // TYPE_PCNT_FRAC defaults are written as fractions, such as 0.8f for Blinn's specular_level.
    // Colour rows leave it at 0.
    float value; // default of numbers and switches
    Color color; // default of colours
    // False for colours, switches and the texture map, whose low and high are then just 0 fillers.
    // Integer choices do have a range: reflect_comp_mode runs from 0 to 1 and noise_type from 0 to
    // 2.
    bool hasRange;
    float low, high;
    ControlType2 ctrl;
    // Order counts, since whole vectors are compared: {1019, 1018} for velvet's Ks would not match
    // {1018, 1019}. Spinner and radio rows list two ids, the other controls one, and
    // TYPE_NOCONTROL rows an empty list. Ids repeat between blocks, for example {219, 329} in both
    // "blinn" and "sheen", so one says nothing without its block.
    std::vector<int> ctrlIds;
    // Looked at only when ctrl is TYPE_SPINNER; the other rows fill it with 0. It can also hold
    // AUTO in place of a fixed step.
    float step;                            // spinners
    // The initialiser lets a row stop after step. Float spinners rely on that, while rows for
    // integer or world-unit spinners must spell out IS or WU, or they would expect EDITTYPE_FLOAT.
    EditSpinnerType edit = EDITTYPE_FLOAT; // spinners
};

// Filler for the color column in rows whose default is a number, a switch or a map. It is a
// default-constructed Color, kept apart from kBlack so that a row shows whether black is really
// the expected default.
const Color kNone;
// These must stay above kRows. The rows copy them while the table is initialised, and objects in
// one source file are initialised in the order they are defined, so a later definition could be
// copied before it had its value.
const Color kBlack(0.0f, 0.0f, 0.0f), kWhite(1.0f, 1.0f, 1.0f);
// The short aliases keep each table row on one line. They live in the unnamed namespace, so names
// this brief cannot clash with other source files.
constexpr int A = P_ANIMATABLE;
// Values for the ctrl column. SP matters most to the tests, because it alone switches on the step
// and edit checks. NO goes with an empty id list.
constexpr ControlType2 NO = TYPE_NOCONTROL, SP = TYPE_SPINNER, SW = TYPE_COLORSWATCH,
                       CB = TYPE_SINGLECHECKBOX, BT = TYPE_CHECKBUTTON, RD = TYPE_RADIO, LB = TYPE_INTLISTBOX;
// Values for the edit column. WU does not imply AUTO: wax's thickness uses both, but noise_size
// pairs WU with a fixed step of 0.01.
constexpr EditSpinnerType WU = EDITTYPE_UNIVERSE, IS = EDITTYPE_INT;
// AUTO is for the step column, BIG and HUGE_ for upper limits. BIG is below 2^24, so a float holds
// it exactly and it also suits integer parameters. HUGE_ does not fit a 32-bit int and appears
// only in rows of floating-point type. The two are not interchangeable: lambert's Kd stops at BIG,
// oren's Kd at HUGE_. The trailing underscore avoids the HUGE macro that some math headers define.
constexpr float AUTO = SPIN_AUTOSCALE, BIG = 9999999.0f, HUGE_ = 1e14f;

// clang-format off
const Row kRows[] = {
    {"velvet", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1006}, 0},
    {"velvet", 1, "sheen_color", TYPE_RGBA, A, "Sheen", 0, Color(0.6f, 0.4f, 0.4f), false, 0, 0, SW, {1007}, 0},
    {"velvet", 12, "luminosity_color", TYPE_RGBA, A, "Luminosity", 0, kBlack, false, 0, 0, SW, {1023}, 0},
    {"velvet", 5, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, BIG, SP, {1014, 1015}, 0.01f},
    {"velvet", 6, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, BIG, SP, {1016, 1017}, 0.01f},
    {"velvet", 7, "Ks", TYPE_FLOAT, A, "Ks", 1, kNone, true, 0, BIG, SP, {1019, 1018}, 0.01f},
    {"velvet", 13, "Kl", TYPE_FLOAT, A, "Kl", 1, kNone, true, 0, BIG, SP, {1024, 1025}, 0.01f},
    {"velvet", 2, "backscatter", TYPE_FLOAT, A, "Backscatter", 0.1f, kNone, true, 0, 1000, SP, {1008, 1009}, 0.01f},
    {"velvet", 3, "edginess", TYPE_FLOAT, A, "Edginess", 20, kNone, true, 0, 1000, SP, {1012, 1013}, 0.01f},
    {"velvet", 4, "roughness", TYPE_FLOAT, A, "Roughness", 0.1f, kNone, true, 0, 1000, SP, {1010, 1011}, 0.01f},
    {"velvet", 8, "lock_reflect_to_sheen", TYPE_BOOL, 0, "Lock Reflection To Sheen", 1, kNone, false, 0, 0, CB, {1129}, 0},
    {"velvet", 9, "reflect_comp_mode", TYPE_INT, 0, "Reflection Composite Mode", 0, kNone, true, 0, 1, RD, {1131, 1130}, 0},
    {"velvet", 10, "reflect_color", TYPE_RGBA, A, "Reflect", 0, kBlack, false, 0, 0, SW, {1020}, 0},
    {"velvet", 11, "Kr", TYPE_FLOAT, A, "Kr", 1, kNone, true, 0, BIG, SP, {1021, 1022}, 0.01f},
    {"velvet", 14, "ior_amount", TYPE_FLOAT, A, "IOR", 1, kNone, true, 0, 100, SP, {1142, 1143}, 0.1f},

    {"lambert", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1041}, 0},
    {"lambert", 1, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, BIG, SP, {1042, 1044}, 0.01f},
    {"lambert", 2, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, BIG, SP, {1043, 1045}, 0.01f},

    {"blinn", 0, "specular_color", TYPE_RGBA, A, "Highlight Color", 0, kWhite, false, 0, 0, SW, {1114}, 0},
    {"blinn", 1, "specular_level", TYPE_PCNT_FRAC, A, "Spec. Level", 0.8f, kNone, true, 0, 1000, SP, {217, 327}, 1.0f},
    {"blinn", 2, "glossiness", TYPE_PCNT_FRAC, A, "Spec. Gloss", 0.5f, kNone, true, -1000, 1000, SP, {216, 326}, 1.0f},
    {"blinn", 3, "soften", TYPE_FLOAT, A, "Soften", 0.1f, kNone, true, 0, 1000, SP, {218, 328}, 0.01f},
    {"blinn", 4, "gain", TYPE_FLOAT, A, "Gain", 0.5f, kNone, true, 0, 1, SP, {219, 329}, 0.01f},
    {"blinn", 5, "anisotropy", TYPE_FLOAT, A, "Anisotropy", 0, kNone, true, 0, 1, SP, {220, 330}, 0.01f},
    {"blinn", 6, "angle", TYPE_FLOAT, A, "Angle", 0, kNone, true, 0, 180, SP, {221, 331}, 0.1f},

    {"wax", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1109}, 0},
    {"wax", 1, "sheen_color", TYPE_RGBA, A, "Sheen", 0, kWhite, false, 0, 0, SW, {1110}, 0},
    {"wax", 21, "luminosity_color", TYPE_RGBA, A, "Luminosity", 0, kBlack, false, 0, 0, SW, {1140}, 0},
    {"wax", 5, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, BIG, SP, {1032, 1033}, 0.01f},
    {"wax", 6, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, BIG, SP, {1034, 1035}, 0.01f},
    {"wax", 7, "Ks", TYPE_FLOAT, A, "Ks", 1, kNone, true, 0, BIG, SP, {1036, 1037}, 0.01f},
    {"wax", 22, "Kl", TYPE_FLOAT, A, "Kl", 1, kNone, true, 0, BIG, SP, {1138, 1139}, 0.01f},
    {"wax", 2, "backscatter", TYPE_FLOAT, A, "Backscatter", 0.1f, kNone, true, 0, 1000, SP, {1046, 1047}, 0.01f},
    {"wax", 3, "edginess", TYPE_FLOAT, A, "Edginess", 20, kNone, true, 0, 1000, SP, {1044, 1045}, 0.01f},
    {"wax", 4, "roughness", TYPE_FLOAT, A, "Roughness", 0.1f, kNone, true, 0, 1000, SP, {1048, 1049}, 0.01f},
    {"wax", 17, "lock_reflect_to_sheen", TYPE_BOOL, 0, "Lock Reflection To Sheen", 1, kNone, false, 0, 0, CB, {1132}, 0},
    {"wax", 18, "reflect_comp_mode", TYPE_INT, 0, "Reflection Composite Mode", 0, kNone, true, 0, 1, RD, {1136, 1137}, 0},
    {"wax", 19, "reflect_color", TYPE_RGBA, A, "Reflect", 0, kBlack, false, 0, 0, SW, {1133}, 0},
    {"wax", 20, "Kr", TYPE_FLOAT, A, "Kr", 1, kNone, true, 0, BIG, SP, {1134, 1135}, 0.01f},
    {"wax", 8, "shallow_color", TYPE_RGBA, A, "Shallow Color", 0, Color(1.0f, 0.9f, 0.8f), false, 0, 0, SW, {1111}, 0},
    {"wax", 9, "deep_color", TYPE_RGBA, A, "Deep Color", 0, Color(0.8f, 0.2f, 0.0f), false, 0, 0, SW, {1112}, 0},
    {"wax", 10, "shallow_point", TYPE_FLOAT, A, "Shallow Point", 0, kNone, true, 0, 1, SP, {1038, 1039}, 0.01f},
    {"wax", 11, "deep_point", TYPE_FLOAT, A, "Deep Point", 1, kNone, true, 0, 1, SP, {1040, 1041}, 0.01f},
    {"wax", 12, "blend_bias", TYPE_FLOAT, A, "Blend Bias", 0.5f, kNone, true, 0.001f, 0.999f, SP, {1042, 1043}, 0.01f},
    {"wax", 13, "thickness", TYPE_FLOAT, A, "Thickness", 20, kNone, true, 0, HUGE_, SP, {1050, 1051}, AUTO, WU},
    {"wax", 14, "intensity", TYPE_FLOAT, A, "Intensity", 1, kNone, true, 0, HUGE_, SP, {1052, 1053}, 0.01f},
    {"wax", 15, "use_local_settings", TYPE_BOOL, 0, "Use Local Settings", 0, kNone, false, 0, 0, CB, {1001}, 0},
    {"wax", 16, "local_sample_rate", TYPE_INT, 0, "Local Sample Rate", 10, kNone, true, 3, 64, SP, {1054, 1055}, 1.0f, IS},
    {"wax", 23, "ior_amount", TYPE_FLOAT, A, "IOR", 1, kNone, true, 0, 100, SP, {219, 329}, 0.1f},

    {"oren", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1046}, 0},
    {"oren", 4, "luminosity_color", TYPE_RGBA, A, "Luminosity", 0, kBlack, false, 0, 0, SW, {1023}, 0},
    {"oren", 1, "roughness", TYPE_FLOAT, A, "Roughness", 0.5f, kNone, true, 0, 100, SP, {1051, 1052}, 0.01f},
    {"oren", 2, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, HUGE_, SP, {1047, 1048}, 0.01f},
    {"oren", 3, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, HUGE_, SP, {1049, 1050}, 0.01f},
    {"oren", 5, "Kl", TYPE_FLOAT, A, "Kl", 1, kNone, true, 0, BIG, SP, {1024, 1025}, 0.01f},
    {"oren", 8, "reflect_comp_mode", TYPE_INT, 0, "Reflection Composite Mode", 0, kNone, true, 0, 1, RD, {1131, 1130}, 0},
    {"oren", 6, "reflect_color", TYPE_RGBA, A, "Reflect", 0, kBlack, false, 0, 0, SW, {1020}, 0},
    {"oren", 7, "Kr", TYPE_FLOAT, A, "Kr", 1, kNone, true, 0, BIG, SP, {1021, 1022}, 0.01f},
    {"oren", 9, "ior_amount", TYPE_FLOAT, A, "IOR", 1.55f, kNone, true, 0, 100, SP, {219, 329}, 0.1f},

    {"ghost", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1020}, 0},
    {"ghost", 1, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, BIG, SP, {1021, 1022}, 0.01f},
    {"ghost", 2, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, BIG, SP, {1023, 1024}, 0.01f},
    {"ghost", 3, "fog_range", TYPE_FLOAT, A, "Fog Range", 30, kNone, true, 0, HUGE_, SP, {1002, 1003}, AUTO, WU},
    {"ghost", 4, "illum_effect", TYPE_FLOAT, A, "Illum Effect", 1, kNone, true, 0, HUGE_, SP, {1004, 1005}, 0.01f},

    {"glow", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1033}, 0},
    {"glow", 1, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, BIG, SP, {1034, 1035}, 0.01f},
    {"glow", 2, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, BIG, SP, {1036, 1037}, 0.01f},
    {"glow", 3, "incandescence_color", TYPE_RGBA, A, "Incandescence", 0, Color(0.878f, 1.0f, 0.69f), false, 0, 0, SW, {1038}, 0},
    {"glow", 4, "glow_level", TYPE_FLOAT, A, "Glow Level", 1, kNone, true, 0, HUGE_, SP, {1039, 1040}, 0.01f},

    {"sheen", 0, "sheen_color", TYPE_RGBA, A, "Sheen", 0, kWhite, false, 0, 0, SW, {1032}, 0},
    {"sheen", 1, "backscatter", TYPE_FLOAT, A, "Backscatter", 0.1f, kNone, true, 0, HUGE_, SP, {1026, 1027}, 0.01f},
    {"sheen", 2, "edginess", TYPE_FLOAT, A, "Edginess", 10, kNone, true, 0, HUGE_, SP, {1028, 1029}, 0.01f},
    {"sheen", 3, "roughness", TYPE_FLOAT, A, "Roughness", 0.1f, kNone, true, 0, HUGE_, SP, {1030, 1031}, 0.01f},
    {"sheen", 4, "sheen_level", TYPE_FLOAT, A, "Sheen Level", 1, kNone, true, 0, HUGE_, SP, {1033, 1034}, 0.01f},
    {"sheen", 5, "gain", TYPE_FLOAT, A, "Gain", 0.5f, kNone, true, 0, 1, SP, {219, 329}, 0.01f},

    {"carpaint", 2, "candy_color", TYPE_RGBA, A, "Candy Color", 0, Color(1.0f, 0.0f, 0.515f), false, 0, 0, SW, {1063}, 0},
    {"carpaint", 3, "candy_bias", TYPE_FLOAT, A, "Candy Bias", 0.2f, kNone, true, 0, 1, SP, {1064, 1065}, 0.01f},
    {"carpaint", 4, "flake", TYPE_RGBA, A, "Flake Color", 0, kWhite, false, 0, 0, SW, {1071}, 0},
    {"carpaint", 10, "reflect_color", TYPE_RGBA, A, "Reflect", 0, kWhite, false, 0, 0, SW, {1066}, 0},
    {"carpaint", 11, "falloff_color", TYPE_RGBA, A, "Falloff Color", 0, kBlack, false, 0, 0, SW, {1057}, 0},
    {"carpaint", 5, "flake_size", TYPE_FLOAT, A, "Flake Size", 0.1f, kNone, true, 0.001f, BIG, SP, {1072, 1073}, 0.01f},
    {"carpaint", 6, "flake_amount", TYPE_FLOAT, A, "Flake Amount", 0.1f, kNone, true, 0, 1, SP, {1074, 1075}, 0.01f},
    {"carpaint", 7, "flake_bias", TYPE_FLOAT, A, "Flake Bias", 0.2f, kNone, true, 0.001f, 1, SP, {1076, 1077}, 0.01f},
    {"carpaint", 8, "spread", TYPE_FLOAT, A, "Flake Spread", 0.2f, kNone, true, 0.001f, BIG, SP, {1078, 1079}, 0.01f},
    {"carpaint", 9, "ior", TYPE_FLOAT, A, "Ior", 2.5f, kNone, true, 0, 1000, SP, {1067, 1068}, 0.01f},
    {"carpaint", 13, "falloff_amount", TYPE_FLOAT, A, "Falloff Amount", 1, kNone, true, 0, 1, SP, {1069, 1070}, 0.01f},
    {"carpaint", 14, "Ka", TYPE_FLOAT, A, "Ka", 0.05f, kNone, true, 0, BIG, SP, {1058, 1060}, 0.01f},
    {"carpaint", 15, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, BIG, SP, {1059, 1061}, 0.01f},

    {"skin", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1063}, 0},
    {"skin", 1, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, BIG, SP, {1064, 1065}, 0.01f},
    {"skin", 2, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, BIG, SP, {1066, 1067}, 0.01f},
    {"skin", 20, "subdermal_on", TYPE_BOOL, 0, "Subdermal On", 1, kNone, false, 0, 0, BT, {1056}, 0},
    {"skin", 3, "subdermal_color", TYPE_RGBA, A, "Sub-Color", 0, Color(0.345f, 0.04f, 0.0f), false, 0, 0, SW, {1075}, 0},
    {"skin", 4, "subdermal_intensity", TYPE_FLOAT, A, "Sub-Intensity", 0.5f, kNone, true, 0, BIG, SP, {1076, 1077}, 0.01f},
    {"skin", 15, "cs_blend", TYPE_FLOAT, A, "Cs Blend", 0.5f, kNone, true, 0, 1, SP, {1084, 1085}, 0.01f},
    {"skin", 13, "illum_samples", TYPE_INT, 0, "Illum Samples", 1, kNone, true, 1, BIG, SP, {1091, 1092}, 1.0f, IS},
    {"skin", 14, "illum_radius", TYPE_FLOAT, 0, "Illum Radius", 4, kNone, true, 0, BIG, SP, {1093, 1094}, 0.01f},
    {"skin", 5, "cell_size", TYPE_FLOAT, A, "Cell Size", 0.05f, kNone, true, 0, BIG, SP, {1078, 1079}, 0.01f},
    {"skin", 6, "cell_bump_amt", TYPE_FLOAT, A, "Cell Bump Amt", 0.03f, kNone, true, 0, BIG, SP, {1080, 1081}, 0.01f},
    {"skin", 7, "swirl_size", TYPE_FLOAT, A, "Swirl Size", 20, kNone, true, 0, BIG, SP, {1087, 1088}, 0.01f},
    {"skin", 8, "swirl_amt", TYPE_FLOAT, A, "Swirl Amount", 0.35f, kNone, true, 0, BIG, SP, {1089, 1090}, 0.01f},
    {"skin", 9, "specular_color", TYPE_RGBA, A, "Specular", 0, kWhite, false, 0, 0, SW, {1070}, 0},
    {"skin", 10, "reflections_on", TYPE_BOOL, 0, "Reflections On", 0, kNone, false, 0, 0, CB, {1086}, 0},
    {"skin", 11, "oiliness", TYPE_FLOAT, A, "Oiliness", 0.5f, kNone, true, 0, BIG, SP, {1071, 1072}, 0.01f},
    {"skin", 12, "wetness", TYPE_FLOAT, A, "Wetness", 0.2f, kNone, true, 0, 0.999999f, SP, {1082, 1083}, 0.01f},
    {"skin", 21, "sss_on", TYPE_BOOL, 0, "Deep Scattering On", 1, kNone, false, 0, 0, BT, {1057}, 0},
    {"skin", 16, "sss_intensity", TYPE_FLOAT, A, "SSS Intensity", 1, kNone, true, 0, HUGE_, SP, {1096, 1097}, 0.01f},
    {"skin", 17, "sss_depth", TYPE_FLOAT, A, "SSS Depth", 5, kNone, true, 0, HUGE_, SP, {1098, 1099}, AUTO, WU},
    {"skin", 18, "sss_local_settings", TYPE_BOOL, 0, "Use Local Settings", 0, kNone, false, 0, 0, CB, {1073}, 0},
    {"skin", 19, "sss_sample_rate", TYPE_INT, 0, "SSS Local Rate", 10, kNone, true, 3, 64, SP, {1074, 1095}, 1.0f, IS},

    {"surface", 0, "ambient_color", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1144}, 0},
    {"surface", 4, "luminosity_color", TYPE_RGBA, A, "Luminosity", 0, kBlack, false, 0, 0, SW, {1146}, 0},
    {"surface", 1, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, HUGE_, SP, {1147, 1148}, 0.01f},
    {"surface", 2, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, HUGE_, SP, {1149, 1150}, 0.01f},
    {"surface", 3, "diffuse_blend", TYPE_FLOAT, 0, "Diffuse Blend", 0, kNone, true, 0, BIG, SP, {1174, 1175}, 0.01f},
    {"surface", 5, "Kl", TYPE_FLOAT, A, "Kl", 1, kNone, true, 0, BIG, SP, {1151, 1152}, 0.01f},
    {"surface", 8, "reflect_comp_mode", TYPE_INT, 0, "Reflection Composite Mode", 0, kNone, true, 0, 1, RD, {1157, 1158}, 0},
    {"surface", 6, "reflect_color", TYPE_RGBA, A, "Reflect", 0, kBlack, false, 0, 0, SW, {1161}, 0},
    {"surface", 7, "Kr", TYPE_FLOAT, A, "Kr", 1, kNone, true, 0, BIG, SP, {1159, 1160}, 0.01f},
    {"surface", 9, "ior_amount", TYPE_FLOAT, A, "IOR", 1.55f, kNone, true, 0, 100, SP, {1155, 1156}, 0.1f},
    {"surface", 10, "refraction_on", TYPE_BOOL, 0, "Refraction On", 0, kNone, false, 0, 0, CB, {1173}, 0},
    {"surface", 11, "inner_col", TYPE_RGBA, A, "Outer Color", 0, kWhite, false, 0, 0, NO, {}, 0},
    {"surface", 12, "outer_col", TYPE_RGBA, A, "Inner Color", 0, Color(0.5f, 0.5f, 1.0f), false, 0, 0, NO, {}, 0},
    {"surface", 13, "specular_col", TYPE_RGBA, A, "Specular", 0, kWhite, false, 0, 0, NO, {}, 0},
    {"surface", 14, "specular_level", TYPE_PCNT_FRAC, A, "Spec. Level", 0, kNone, true, 0, HUGE_, NO, {}, 0},
    {"surface", 15, "specular_gloss", TYPE_FLOAT, A, "Spec. Gloss", 50, kNone, true, 0, HUGE_, NO, {}, 0},

    {"volume", 0, "volume_samples", TYPE_INT, A, "Volume Samples", 25, kNone, true, 2, BIG, SP, {1162, 1163}, 1.0f, IS},
    {"volume", 5, "volume_density", TYPE_FLOAT, A, "Density", 0.1f, kNone, true, 0, HUGE_, SP, {1173, 1175}, 0.01f},
    {"volume", 20, "volume_opacity", TYPE_FLOAT, A, "Volume Opacity", 1, kNone, true, 0, BIG, SP, {1171, 1172}, 0.01f},
    {"volume", 24, "volume_step_size", TYPE_FLOAT, A, "Volume Step Size", 1, kNone, true, 0, HUGE_, SP, {1198, 1199}, 0.01f},
    {"volume", 21, "volume_cutoff_opacity", TYPE_FLOAT, A, "Volume Cutoff Opacity", 0.95f, kNone, true, 0, 1, SP, {1176, 1177}, 0.01f},
    {"volume", 2, "self_shadow_samples", TYPE_INT, A, "Self-Shadow Samples", 6, kNone, true, 2, BIG, SP, {1164, 1165}, 1.0f, IS},
    {"volume", 7, "self_shadow_bias", TYPE_FLOAT, A, "Self-Shadow Bias", 1, kNone, true, 0, BIG, SP, {1192, 1193}, AUTO, WU},
    {"volume", 6, "shadow_density", TYPE_FLOAT, A, "Shadow Density", 0, kNone, true, 0, HUGE_, SP, {1178, 1179}, 0.01f},
    {"volume", 9, "noise_type", TYPE_INT, 0, "Noise Type", 1, kNone, true, 0, 2, LB, {1174}, 0},
    {"volume", 13, "noise_size", TYPE_FLOAT, A, "Noise Size", 30, kNone, true, 0, HUGE_, SP, {1188, 1189}, 0.01f, WU},
    {"volume", 14, "noise_low", TYPE_FLOAT, A, "Noise Low", 0, kNone, true, 0, 1, SP, {1186, 1187}, 0.01f},
    {"volume", 15, "noise_high", TYPE_FLOAT, A, "Noise High", 1, kNone, true, 0, 1, SP, {1184, 1185}, 0.01f},
    {"volume", 10, "noise_invert_on", TYPE_BOOL, 0, "Noise Invert On", 0, kNone, false, 0, 0, CB, {1170}, 0},
    {"volume", 11, "noise_phase", TYPE_FLOAT, A, "Noise Phase", 0, kNone, true, -BIG, BIG, SP, {1168, 1169}, 0.01f},
    {"volume", 12, "noise_levels", TYPE_FLOAT, A, "Noise Levels", 1, kNone, true, 1, BIG, SP, {1166, 1167}, 0.01f},
    {"volume", 16, "in_self_illum", TYPE_FLOAT, A, "Inner Self-Illumination", 1, kNone, true, 0, 1, SP, {1190, 1191}, 0.01f},
    {"volume", 17, "out_self_illum", TYPE_FLOAT, A, "Outer Self-Illumination", 1, kNone, true, 0, 1, SP, {1200, 1201}, 0.01f},
    {"volume", 18, "lambert_level", TYPE_FLOAT, A, "Lambert Level", 0, kNone, true, 0, 1, SP, {1180, 1181}, 0.01f},
    {"volume", 19, "grad_level", TYPE_FLOAT, A, "Grad Effect", 0.2f, kNone, true, -1, 1, SP, {1182, 1183}, 0.01f},
    {"volume", 22, "scene_shadow_level", TYPE_FLOAT, A, "Scene Shadow Level", 1, kNone, true, 0, 1, SP, {1194, 1195}, 0.01f},
    {"volume", 23, "scene_shadow_samples", TYPE_INT, A, "Scene Shadow Samples", 15, kNone, true, 2, BIG, SP, {1196, 1197}, 1.0f, IS},
    {"volume", 8, "density_map", TYPE_TEXMAP, 0, "Density Map", 0, kNone, false, 0, 0, NO, {}, 0},

    {"cloth", 0, "ambient", TYPE_RGBA, A, "Ambient", 0, kBlack, false, 0, 0, SW, {1092}, 0},
    {"cloth", 1, "roughness", TYPE_FLOAT, A, "Roughness", 0.5f, kNone, true, 0, 100, SP, {1094, 1095}, 0.01f},
    {"cloth", 2, "Ka", TYPE_FLOAT, A, "Ka", 1, kNone, true, 0, HUGE_, SP, {1096, 1097}, 0.01f},
    {"cloth", 3, "Kd", TYPE_FLOAT, A, "Kd", 1, kNone, true, 0, HUGE_, SP, {1098, 1099}, 0.01f},
    {"cloth", 15, "illum_scatter_on", TYPE_BOOL, 0, "Cloth Scattering On", 1, kNone, false, 0, 0, BT, {1127}, 0},
    {"cloth", 10, "illum_bake_on", TYPE_BOOL, 0, "Light Scatter Auto Bake On", 1, kNone, false, 0, 0, BT, {1128}, 0},
    {"cloth", 4, "fabric_weight", TYPE_FLOAT, A, "Fabric Weight", 1, kNone, true, 0, BIG, SP, {1105, 1106}, 0.01f},
    {"cloth", 5, "scatter_intensity", TYPE_FLOAT, A, "Scatter Intensity", 1, kNone, true, 0, BIG, SP, {1103, 1104}, 0.01f},
    {"cloth", 6, "illum_radius", TYPE_FLOAT, 0, "Illum Radius", 4, kNone, true, 0, BIG, SP, {1101, 1102}, 0.01f, WU},
    {"cloth", 17, "skylight_mult", TYPE_FLOAT, A, "Skylight Multiplier", 0.5f, kNone, true, 0, 999999, SP, {1123, 1124}, 0.01f},
    {"cloth", 19, "illum_num_probes", TYPE_INT, 0, "Occluder Probes", 48, kNone, true, 1, BIG, SP, {1125, 1126}, 1.0f, IS},
    {"cloth", 7, "illum_min_samples", TYPE_INT, 0, "Min Illum Samples", 64, kNone, true, 1, BIG, SP, {1107, 1100}, 1.0f, IS},
    {"cloth", 8, "illum_max_samples", TYPE_INT, 0, "Max Illum Samples", 512, kNone, true, 1, BIG, SP, {1108, 1109}, 1.0f, IS},
    {"cloth", 9, "illum_max_error", TYPE_PCNT_FRAC, 0, "Max Error", 0.001f, kNone, true, 0, BIG, SP, {1110, 1111}, 0.01f},
    {"cloth", 18, "sheen_on", TYPE_BOOL, 0, "Sheen Highlight On", 1, kNone, false, 0, 0, BT, {1129}, 0},
    {"cloth", 11, "sheen_col", TYPE_RGBA, A, "Sheen", 0, Color(0.6f, 0.4f, 0.4f), false, 0, 0, SW, {1113}, 0},
    {"cloth", 16, "sheen_level", TYPE_FLOAT, A, "Sheen Level", 1, kNone, true, 0, BIG, SP, {1121, 1122}, 0.01f},
    {"cloth", 12, "sheen_backscatter", TYPE_FLOAT, A, "Backscatter", 0.1f, kNone, true, 0, 1000, SP, {1116, 1117}, 0.01f},
    {"cloth", 13, "sheen_edginess", TYPE_FLOAT, A, "Edginess", 20, kNone, true, 0, 1000, SP, {1114, 1115}, 0.01f},
    {"cloth", 14, "sheen_roughness", TYPE_FLOAT, A, "Roughness", 0.1f, kNone, true, 0, 1000, SP, {1119, 1118}, 0.01f},
    {"cloth", 20, "translucency_on", TYPE_BOOL, 0, "Translucency On", 0, kNone, false, 0, 0, BT, {1130}, 0},
    {"cloth", 21, "trans_bake_on", TYPE_BOOL, 0, "Translucency Auto Bake On", 0, kNone, false, 0, 0, BT, {1131}, 0},
    {"cloth", 22, "trans_intensity", TYPE_FLOAT, A, "Translucency Intensity", 1, kNone, true, 0, BIG, SP, {1132, 1133}, 0.01f},
    {"cloth", 23, "trans_depth", TYPE_FLOAT, 0, "Translucency Depth", 4, kNone, true, 0, BIG, SP, {1112, 1120}, 0.01f, WU},
    {"cloth", 27, "trans_bleed_col", TYPE_RGBA, A, "Bleed Color", 0, Color(0.6f, 0.4f, 0.4f), false, 0, 0, SW, {1140}, 0},
    {"cloth", 24, "trans_min_samples", TYPE_INT, 0, "Translucency Min Samples", 32, kNone, true, 1, BIG, SP, {1134, 1135}, 1.0f, IS},
    {"cloth", 25, "trans_max_samples", TYPE_INT, 0, "Translucency Max Samples", 256, kNone, true, 1, BIG, SP, {1136, 1137}, 1.0f, IS},
    {"cloth", 26, "trans_max_error", TYPE_PCNT_FRAC, 0, "Translucency Max Error", 0.001f, kNone, true, 0, BIG, SP, {1138, 1139}, 0.01f},

    {"pattern", 0, "ptrn_bump", TYPE_FLOAT, A, "Pattern Bump Amt", 0.1f, kNone, true, 0, 1000, SP, {1121, 1122}, 0.01f},
};
// clang-format on

class BlockTest : public ShaderLibTest {
protected:
    // Runs before each test, so every test gets fresh instances and none can see values changed by
    // another. The base fixture is set up first because the objects are created on top of it.
    void SetUp() override {
        ShaderLibTest::SetUp();
        // Creates one instance per class, not per row: fourteen rows give twelve objects. Without
        // the count check, the second "volume" or "cloth" row would replace the pointer to the
        // first object, and TearDown would never delete that one.
        for (const BlockRow& b : kBlocks)
            if (!owners.count(b.desc)) owners[b.desc] = Make<ReferenceTarget>(b.desc());
    }
    // Undoes SetUp in reverse: the objects go first, while whatever the base fixture provides is
    // still in place, and the base is torn down last.
    void TearDown() override {
        // Each owner occurs once in the map even when two table rows share it, so nothing is
        // deleted twice. The blocks are not deleted here; only their owners are.
        for (auto& [desc, owner] : owners)
            owner->DeleteMe();
        ShaderLibTest::TearDown();
    }
    // operator[] would quietly insert a null pointer for an unknown class. That cannot happen for
    // a row of kBlocks, since SetUp has added the desc of every row.
    ReferenceTarget* Owner(const BlockRow& b) { return owners[b.desc]; }
    // Looks the block up by id instead of by position or reference number, which leaves the
    // reference index free to be tested as a fact of its own.
    IParamBlock2* Block(const BlockRow& b) { return Owner(b)->GetParamBlockByID(b.id); }
    // Finds the block row for a parameter row by a linear search, which is enough for a table of
    // this size. Converting the key to std::string makes the comparison one of text; two const
    // char* would be compared by address.
    const BlockRow& BlockOf(const Row& r) {
        for (const BlockRow& b : kBlocks)
            if (r.block == std::string(b.key)) return b;
        // Reached when a kRows key matches no block, typically a misspelling.
        // EachBlockHasItsIdentity passes over such a row, so this exception is what names the bad
        // key; googletest normally reports it as a failure of the running test.
        throw std::logic_error(r.block);
    }

    // Keyed by descriptor getter, so "surface" and "volume" share one object, as do "cloth" and
    // "pattern". The fixture owns these objects from SetUp until TearDown calls DeleteMe on them.
    std::map<ClassDesc2* (*)(), ReferenceTarget*> owners;
};

// The body can be this short because SetUp has already called every getter in kBlocks and built an
// instance of each class before the check runs.
TEST_F(BlockTest, TheTablesAreWellFormed) { EXPECT_TRUE(NoDescriptorErrors()); }

// Checks in both directions: every row must have its block, and the counts of parameters and
// blocks must match, so something added to a shader without a table row fails as well.
TEST_F(BlockTest, EachBlockHasItsIdentity) {
    // Counts the table rows per class for the comparison after the main loop. A new entry starts
    // at zero, so the first increment gives 1, and the volume and cloth classes end at 2.
    std::map<ClassDesc2* (*)(), int> perClass;
    for (const BlockRow& b : kBlocks) {
        SCOPED_TRACE(b.key);
        ++perClass[b.desc];
        IParamBlock2* pb = Block(b);
        // Fatal, unlike the checks below, because everything after it dereferences the block. It
        // ends the whole test, so later blocks are not examined in that run.
        ASSERT_NE(pb, nullptr);
        ParamBlockDesc2* d = pb->GetDesc();
        EXPECT_EQ(pb->ID(), b.id);
        EXPECT_STREQ(d->int_name, b.name);
        // Exactly these two flags, for every block. This includes "pattern", which expects
        // automatic UI although its dialog procedure is null.
        EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
        EXPECT_EQ(d->ref_no, b.id) << "the reference index is the block id";
        // Comparing pointers shows that the reference slot holds this very block and not an equal
        // copy. The next check covers the opposite link, from the block back to its owner.
        EXPECT_EQ(Owner(b)->GetReference(b.id), pb);
        EXPECT_EQ(pb->GetOwner(), Owner(b));
        // An identity check as well: the getter has to return the same descriptor object on each
        // call, and the block descriptor must point at that object.
        EXPECT_EQ(d->cd, b.desc());
        EXPECT_EQ(d->dlg_template, b.dlgTemplate);
        EXPECT_STREQ(GetString(d->title), b.title);
        EXPECT_EQ(d->rollup_flags, b.rollupFlags);
        EXPECT_EQ(d->dlgProc, b.proc);
        // Serves as the expected index while the rows are walked and as the expected parameter
        // count afterwards.
        int rows = 0;
        for (const Row& r : kRows) {
            if (r.block == std::string(b.key)) {
                // rows advances only on rows of this block, so it is the position within the
                // block. For "carpaint", the first four rows demand ids 2, 3, 4 and 10 at indexes
                // 0 to 3. One row out of place shows up as several failures, since those after it
                // can shift too.
                EXPECT_EQ(pb->IndextoID(rows++), r.id) << "listing order";
            }
        }
        // Catches parameters that have no row, which the loop above cannot notice. "lambert" has
        // three rows, so a fourth parameter in its block would fail here.
        EXPECT_EQ(pb->NumParams(), rows);
    }
    // Catches a whole block that the table lacks. A second block added to the lambert class would
    // make NumParamBlockDescs return 2 against a count of 1.
    for (auto& [desc, blocks] : perClass)
        EXPECT_EQ(desc()->NumParamBlockDescs(), blocks) << desc()->ClassName();
}

// Works from the table towards the blocks, so it sees only parameters that have a row.
// EachBlockHasItsIdentity covers the rest by comparing counts.
TEST_F(BlockTest, EveryParameterMatchesItsRow) {
    for (const Row& r : kRows) {
        // Names both block and parameter, as in "wax Ka", because names such as Ka or roughness
        // recur in several blocks.
        SCOPED_TRACE(std::string(r.block) + " " + r.name);
        IParamBlock2* pb = Block(BlockOf(r));
        ASSERT_NE(pb, nullptr);
        const ParamDef& d = pb->GetParamDef(r.id);
        // Makes sure the lookup by id returned the requested parameter. If it did not, the
        // remaining checks would report differences against the wrong definition, so the test
        // stops here.
        ASSERT_EQ(d.ID, r.id);
        EXPECT_STREQ(d.int_name, r.name);
        EXPECT_EQ(d.type, r.type);
        EXPECT_EQ(d.flags, r.flags);
        // The local name is asked of the block, while the internal name is read from the
        // definition. The two can differ freely: carpaint's "spread" is shown as "Flake Spread".
        EXPECT_STREQ(pb->GetLocalName(r.id), r.localName);
        // Gets both default columns, of which a row fills in the one its type needs. Velvet's
        // sheen_color passes 0 with Color(0.6, 0.4, 0.4); its Kd passes 1 with kNone.
        ExpectDefault(pb, r.id, r.value, r.color);
        ExpectRange(d, r.hasRange, r.low, r.high);
        EXPECT_EQ(d.ctrl_type, r.ctrl);
        EXPECT_EQ(d.ctrl_IDs, r.ctrlIds);
        // Step and edit type are meaningful for spinners alone. Without this condition, a swatch
        // or check box would be held to the fillers 0 and EDITTYPE_FLOAT in its row.
        if (r.ctrl == TYPE_SPINNER) {
            // Exact float equality, with no tolerance. It holds as long as the row and the
            // descriptor use the same literal, or both use SPIN_AUTOSCALE.
            EXPECT_EQ(d.scale, r.step);
            EXPECT_EQ(d.spin_type, r.edit);
        }
    }
}

// Only Wax's local sample rate follows a switch.
TEST_F(BlockTest, TheLocalSettingsSwitchEnablesTheSampleRate) {
    for (const BlockRow& b : kBlocks) {
        IParamBlock2* pb = Block(b);
        // Walks the live block by index instead of going through kRows, so a parameter is examined
        // even when the table has no row for it.
        for (int i = 0; i < pb->NumParams(); ++i) {
            const ParamDef& d = pb->GetParamDef(pb->IndextoID(i));
            // Both conditions are needed because ids are numbered per block: 15 is
            // use_local_settings in "wax" but Kd in "carpaint" and cs_blend in "skin".
            bool wax = b.desc == GetWaxDesc && d.ID == wax_use_local_settings;
            // The list belongs to the switch and names what it enables, so the sample rate's own
            // list must be empty. Skin has a similar pair, sss_local_settings and sss_sample_rate,
            // yet both are expected to have empty lists. Linking another switch to a parameter
            // means extending this expectation.
            EXPECT_EQ(d.enable_ctrls, wax ? std::vector<int>{wax_local_sample_rate} : std::vector<int>{})
                << b.key << " " << d.int_name.data();
        }
    }
}

} // namespace
