// "Cloth": its descriptor, its two blocks, its shading with the bake and the light-scatter
// estimate, and its rollout procedure.
#include "cloth.h"

#include <algorithm>
#include <cmath>
#include "host/rollup.h"
#include "oren_nayar.h"
#include "resource.h"
#include "shading.h"
#include "support/osestimator.h"
#include "velvet.h"

namespace {

using OtClothDesc = LibShaderDescOf<OtCloth>;
// Both parameter blocks below take this address while statics are being built, so the object has
// to stay above them.
OtClothDesc clothDesc(kShaderClasses[kClothRow]);

const MtlSwatchIds kSwatches = {IDC_CLOTH_CS, IDS_CAPTION_DIFFUSE, 0, 0};

// The sheen level is not in this table: Shade multiplies the summed lobes by it after the light
// loop.
const VelvetLobeIds kSheenLobes = {cloth_sheen_col, cloth_sheen_backscatter, cloth_sheen_edginess,
                                   cloth_sheen_roughness};

// Each row ties a parameter to the member that OnPreRender fills from it; the shading code reads
// the members, not the block. The parameters in this table and in the float table are not
// animatable, unlike the two colours.
const BlockCache<OtCloth, int> kIntCaches[] = {
    {cloth_pb1, cloth_illum_num_probes, &OtCloth::illumNumProbes},
    {cloth_pb1, cloth_illum_min_samples, &OtCloth::illumMinSamples},
    {cloth_pb1, cloth_illum_max_samples, &OtCloth::illumMaxSamples},
    {cloth_pb1, cloth_trans_min_samples, &OtCloth::transMinSamples},
    {cloth_pb1, cloth_trans_max_samples, &OtCloth::transMaxSamples},
    {cloth_pb1, cloth_sheen_on, &OtCloth::sheenOn},
    {cloth_pb1, cloth_illum_scatter_on, &OtCloth::illumScatterOn},
    {cloth_pb1, cloth_illum_bake_on, &OtCloth::illumBakeOn},
    {cloth_pb1, cloth_translucency_on, &OtCloth::translucencyOn},
    {cloth_pb1, cloth_trans_bake_on, &OtCloth::transBakeOn},
};
const BlockCache<OtCloth, float> kFloatCaches[] = {
    {cloth_pb1, cloth_illum_max_error, &OtCloth::illumMaxError},
    {cloth_pb1, cloth_illum_radius, &OtCloth::illumRadius},
    {cloth_pb1, cloth_trans_max_error, &OtCloth::transMaxError},
    {cloth_pb1, cloth_trans_depth, &OtCloth::transDepth},
};
const BlockCache<OtCloth, Color> kColorCaches[] = {
    {cloth_pb1, cloth_trans_bleed_col, &OtCloth::transBleedCol},
    {cloth_pb1, cloth_ambient, &OtCloth::ambientCol},
};

// An occluder counts once it is this much nearer than the radius.
constexpr float kOccluderMargin = 0.0001f;
// The estimator's third limit, as every caller passes it.
constexpr unsigned kEstimatorStep = 16;
// The light bias is applied to this value to give the bake's factor.
constexpr float kBakeScale = 2.0f;
constexpr int kHaltonFlags = 0;

const Color kBlack(0.0f, 0.0f, 0.0f);

// The controls a switch enables while it is on.
struct EnableRule {
    ParamID sw;
    std::initializer_list<ParamID> controls;
};
// ApplyEnableRules walks the rows in order, so a control listed under two switches would follow
// the later one. The initializer lists own no storage; the arrays behind them last because this
// table has static lifetime.
const EnableRule kEnableRules[] = {
    {cloth_sheen_on,
     {cloth_sheen_col, cloth_sheen_backscatter, cloth_sheen_edginess, cloth_sheen_roughness, cloth_sheen_level}},
    {cloth_illum_scatter_on,
     {cloth_illum_bake_on, cloth_fabric_weight, cloth_scatter_intensity, cloth_illum_radius,
      cloth_illum_min_samples, cloth_illum_max_samples, cloth_illum_max_error, cloth_skylight_mult,
      cloth_illum_num_probes}},
    {cloth_translucency_on,
     {cloth_trans_bake_on, cloth_trans_intensity, cloth_trans_depth, cloth_trans_min_samples,
      cloth_trans_max_samples, cloth_trans_max_error}},
};
const int kCheckButtons[] = {IDC_CLOTH_SHEEN_ON, IDC_CLOTH_SCATTER_ON, IDC_CLOTH_SCATTER_BAKE, IDC_CLOTH_TRANS_ON,
                             IDC_CLOTH_TRANS_BAKE};

} // namespace

ClassDesc2* GetOtClothDesc() { return &clothDesc; }

// clang-format off
static ParamBlockDesc2 clothBlock(
    cloth_pb1, "cloth_pb1", 0, &clothDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, cloth_pb1,
    IDD_CLOTH, IDS_CLOTH_TITLE, 0, 0, GetClothShdDlgProc(),
    // id                        internal name          type            flags         local name
    cloth_ambient,               "ambient",             TYPE_RGBA,      P_ANIMATABLE, IDS_AMBIENT,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_CLOTH_AMBIENT, p_end,
    cloth_roughness,             "roughness",           TYPE_FLOAT,     P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.5f, p_range, 0.0f, 100.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_ROUGHNESS_EDIT, IDC_CLOTH_ROUGHNESS_SPIN, 0.01f, p_end,
    cloth_Ka,                    "Ka",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KA,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_KA_EDIT, IDC_CLOTH_KA_SPIN, 0.01f, p_end,
    cloth_Kd,                    "Kd",                  TYPE_FLOAT,     P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 1e14f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_KD_EDIT, IDC_CLOTH_KD_SPIN, 0.01f, p_end,
    cloth_illum_scatter_on,      "illum_scatter_on",    TYPE_BOOL,      0,            IDS_CLOTH_SCATTERING_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_SCATTER_ON, p_end,
    cloth_illum_bake_on,         "illum_bake_on",       TYPE_BOOL,      0,            IDS_SCATTER_BAKE_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_SCATTER_BAKE, p_end,
    cloth_fabric_weight,         "fabric_weight",       TYPE_FLOAT,     P_ANIMATABLE, IDS_FABRIC_WEIGHT,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_FABRIC_EDIT, IDC_CLOTH_FABRIC_SPIN, 0.01f, p_end,
    cloth_scatter_intensity,     "scatter_intensity",   TYPE_FLOAT,     P_ANIMATABLE, IDS_SCATTER_INTENSITY,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SCATTER_EDIT, IDC_CLOTH_SCATTER_SPIN, 0.01f, p_end,
    cloth_illum_radius,          "illum_radius",        TYPE_FLOAT,     0,            IDS_ILLUM_RADIUS,
        p_default, 4.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_CLOTH_RADIUS_EDIT, IDC_CLOTH_RADIUS_SPIN, 0.01f, p_end,
    cloth_skylight_mult,         "skylight_mult",       TYPE_FLOAT,     P_ANIMATABLE, IDS_SKYLIGHT_MULT,
        p_default, 0.5f, p_range, 0.0f, 999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SKYLIGHT_EDIT, IDC_CLOTH_SKYLIGHT_SPIN, 0.01f, p_end,
    cloth_illum_num_probes,      "illum_num_probes",    TYPE_INT,       0,            IDS_OCCLUDER_PROBES,
        p_default, 48, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_PROBES_EDIT, IDC_CLOTH_PROBES_SPIN, 1.0f, p_end,
    cloth_illum_min_samples,     "illum_min_samples",   TYPE_INT,       0,            IDS_MIN_ILLUM_SAMPLES,
        p_default, 64, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_MIN_EDIT, IDC_CLOTH_MIN_SPIN, 1.0f, p_end,
    cloth_illum_max_samples,     "illum_max_samples",   TYPE_INT,       0,            IDS_MAX_ILLUM_SAMPLES,
        p_default, 512, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_MAX_EDIT, IDC_CLOTH_MAX_SPIN, 1.0f, p_end,
    cloth_illum_max_error,       "illum_max_error",     TYPE_PCNT_FRAC, 0,            IDS_MAX_ERROR,
        p_default, 0.001f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_ERROR_EDIT, IDC_CLOTH_ERROR_SPIN, 0.01f, p_end,
    cloth_sheen_on,              "sheen_on",            TYPE_BOOL,      0,            IDS_SHEEN_HIGHLIGHT_ON,
        p_default, TRUE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_SHEEN_ON, p_end,
    cloth_sheen_col,             "sheen_col",           TYPE_RGBA,      P_ANIMATABLE, IDS_SHEEN,
        p_default, Color(0.6f, 0.4f, 0.4f), p_ui, TYPE_COLORSWATCH, IDC_CLOTH_SHEEN, p_end,
    cloth_sheen_level,           "sheen_level",         TYPE_FLOAT,     P_ANIMATABLE, IDS_SHEEN_LEVEL,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SHEEN_LEVEL_EDIT, IDC_CLOTH_SHEEN_LEVEL_SPIN, 0.01f, p_end,
    cloth_sheen_backscatter,     "sheen_backscatter",   TYPE_FLOAT,     P_ANIMATABLE, IDS_BACKSCATTER,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_BACKSCATTER_EDIT, IDC_CLOTH_BACKSCATTER_SPIN, 0.01f, p_end,
    cloth_sheen_edginess,        "sheen_edginess",      TYPE_FLOAT,     P_ANIMATABLE, IDS_EDGINESS,
        p_default, 20.0f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_EDGINESS_EDIT, IDC_CLOTH_EDGINESS_SPIN, 0.01f, p_end,
    cloth_sheen_roughness,       "sheen_roughness",     TYPE_FLOAT,     P_ANIMATABLE, IDS_ROUGHNESS,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_SHEEN_ROUGHNESS_EDIT, IDC_CLOTH_SHEEN_ROUGHNESS_SPIN, 0.01f, p_end,
    cloth_translucency_on,       "translucency_on",     TYPE_BOOL,      0,            IDS_TRANSLUCENCY_ON,
        p_default, FALSE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_TRANS_ON, p_end,
    cloth_trans_bake_on,         "trans_bake_on",       TYPE_BOOL,      0,            IDS_TRANS_BAKE_ON,
        p_default, FALSE, p_ui, TYPE_CHECKBUTTON, IDC_CLOTH_TRANS_BAKE, p_end,
    cloth_trans_intensity,       "trans_intensity",     TYPE_FLOAT,     P_ANIMATABLE, IDS_TRANS_INTENSITY,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_TRANS_INTENSITY_EDIT, IDC_CLOTH_TRANS_INTENSITY_SPIN, 0.01f, p_end,
    cloth_trans_depth,           "trans_depth",         TYPE_FLOAT,     0,            IDS_TRANS_DEPTH,
        p_default, 4.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_UNIVERSE, IDC_CLOTH_TRANS_DEPTH_EDIT, IDC_CLOTH_TRANS_DEPTH_SPIN, 0.01f, p_end,
    cloth_trans_bleed_col,       "trans_bleed_col",     TYPE_RGBA,      P_ANIMATABLE, IDS_BLEED_COLOR,
        p_default, Color(0.6f, 0.4f, 0.4f), p_ui, TYPE_COLORSWATCH, IDC_CLOTH_BLEED, p_end,
    cloth_trans_min_samples,     "trans_min_samples",   TYPE_INT,       0,            IDS_TRANS_MIN_SAMPLES,
        p_default, 32, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_TRANS_MIN_EDIT, IDC_CLOTH_TRANS_MIN_SPIN, 1.0f, p_end,
    cloth_trans_max_samples,     "trans_max_samples",   TYPE_INT,       0,            IDS_TRANS_MAX_SAMPLES,
        p_default, 256, p_range, 1, 9999999,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_CLOTH_TRANS_MAX_EDIT, IDC_CLOTH_TRANS_MAX_SPIN, 1.0f, p_end,
    cloth_trans_max_error,       "trans_max_error",     TYPE_PCNT_FRAC, 0,            IDS_TRANS_MAX_ERROR,
        p_default, 0.001f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_TRANS_ERROR_EDIT, IDC_CLOTH_TRANS_ERROR_SPIN, 0.01f, p_end,
    p_end);

// This rollout starts closed and has no procedure of its own, so ClothShdDlgProc and the enable
// rules do not reach its spinner.
static ParamBlockDesc2 clothPatternBlock(
    cloth_pb2, "cloth_pb2", 0, &clothDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, cloth_pb2,
    IDD_CLOTH_PATTERN, IDS_CLOTH_PATTERN_TITLE, 0, int(APPENDROLL_CLOSED), nullptr,
    cloth_ptrn_bump,             "ptrn_bump",           TYPE_FLOAT,     P_ANIMATABLE, IDS_PATTERN_BUMP,
        p_default, 0.1f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CLOTH_BUMP_EDIT, IDC_CLOTH_BUMP_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

OtCloth::OtCloth() { MakeShaderBlocks(); }

ClassDesc2* OtCloth::GetDesc() { return &clothDesc; }

const MtlSwatchIds& OtCloth::Swatches() { return kSwatches; }

// Reads the block rather than the cached members, which are not current until OnPreRender has run.
// Time 0 will do because the switches are not animatable. A bake switch counts only together with
// its parent: baking on with scattering off asks for nothing. By default scattering and its bake
// are both on, so the row's requirements are returned.
ULONG OtCloth::GetShaderRequirements() {
    IParamBlock2* pb = GetParamBlockByID(cloth_pb1);
    if (!pb) return 0;
    auto on = [pb](ParamID id) { return pb->GetInt(id, 0) != 0; };
    bool bake = (on(cloth_illum_bake_on) && on(cloth_illum_scatter_on)) ||
                (on(cloth_trans_bake_on) && on(cloth_translucency_on));
    return bake ? Row().requirements : 0;
}

// Finishes its own light loop before asking for scatter, because BakeShade can go through the
// lights again and overwrite p.Cl, and can use p.Ci as its output. The final Ci is therefore
// assigned after the scatter has been copied out.
void OtCloth::Shade(OtShadePacket& p) {
    OrenNayarLobe diffuseLobe(p.f(cloth_roughness), p.N, -Normalize(p.I));
    VelvetSheenLobes sheenLobes(p, kSheenLobes, VelvetView(p));
    Color diffuse, sheen;
    ForEachLight(p, [&] {
        diffuse += p.Cl * (diffuseLobe(p.N, p.L, p.NdotL) * p.lightDiffuseWeight);
        if (sheenOn) sheen += sheenLobes(p);
    });
    Color scatter;
    if (p.engineContext && illumScatterOn) {
        if (illumBakeOn) {
            // The baked colour is dimmed by how far the shading normal leans from the original
            // one: 60 degrees apart gives nm = 0.5 and a factor of 0.25. The clamp is needed
            // because squaring would turn a negative cosine into a positive factor.
            float nm = std::max(0.0f, p.hostContext->Normal() % p.hostContext->OrigNormal());
            scatter = p.baked_color() * (nm * nm);
        } else {
            // With baking off, BakeShade leaves its result in p.Ci, which is assigned anew below.
            BakeShade(p);
            scatter = p.Ci;
        }
    }
    // Cs tints scatter and diffuse alike, but Kd scales the diffuse alone. The sheen is added
    // afterwards, untinted by Cs.
    p.Ci = p.Cs * (scatter + p.f(cloth_Kd) * diffuse);
    if (sheenOn) p.Ci += p.f(cloth_sheen_level) * sheen;
    p.Oi = p.Os;
}

// k = bias_g(2): 2 at g = 0.5, 4 g below, 2 / (3 - 1/g) above
void OtCloth::BakeShade(OtShadePacket& p) {
    Color sum;
    // Without the engine's context there is no frame to probe in and no point to move.
    if (p.engineContext && p.hostContext->nLights > 0) {
        const Point3 N = p.N;
        // N is turned round so that the probe frame is built about the back of the surface, and
        // NearestOccluder looks away from the shaded side.
        p.N = -N;
        Matrix3 frame;
        p.engineContext->BuildVectorAlignTM(p.N, frame);
        float nearest = NearestOccluder(p, frame);
        // With no hit, NearestOccluder returns the radius itself, the difference is 0 and the
        // costly light sampling is skipped. With a radius of 4 and a hit at 3.5 the difference is
        // 0.5, and sampling runs inside a sphere of radius 3.5.
        if (illumRadius - nearest > kOccluderMargin) sum = EstimateScatter(p, nearest);
        // Back whatever is on: the highlight pass reads N after the base pass.
        p.N = N;
    }
    // By the formula above, a light bias of 0.25 gives a factor of 4 x 0.25 = 1 and leaves the sum
    // as it is, while 0.5 doubles it.
    Color baked = sum * LightBias(p.lightBias, kBakeScale);
    // Shade tests the same switch to know where the result is: on, it reads the baked colour; off,
    // it takes p.Ci straight after the call. The two tests must stay in step.
    if (illumBakeOn)
        p.set_baked_color(baked);
    else
        p.Ci = baked;
}

// Maps -1..1 onto 0..1, so -0.5 becomes 0.25. Both samplers depend on that range: a value above 1
// would put a negative number under their square roots. The numbers of one sample share i and
// differ in dim, which keeps them from moving together.
float OtCloth::Halton(int i, int dim) { return halton.GenerateValueHalton(i, dim, kHaltonFlags) * 0.5f + 0.5f; }

// theta = acos(sqrt(1 - u1)), phi = 2 pi u2; direction M (cos phi sin theta, sin phi sin theta,
// cos theta + 0.5), not normalised
float OtCloth::NearestOccluder(OtShadePacket& p, const Matrix3& frame) {
    float nearest = illumRadius;
    for (int i = 0; i < illumNumProbes; ++i) {
        float theta = std::acos(std::sqrt(1.0f - Halton(i, 1))), phi = kTwoPi * Halton(i, 2);
        // The added 0.5 pulls directions towards the frame's axis: u1 = 0.75 gives cos theta =
        // 0.5, or 60 degrees, and with z raised to 1.0 the direction lies about 41 degrees from
        // the axis.
        Point3 dir = frame.VectorTransform(Point3(std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta),
                                                  std::cos(theta) + 0.5f));
        Point3 hit;
        float t = 0.0f;
        ULONG id = 0;
        // t is compared only after a successful probe, so a miss cannot lower the result with the
        // 0 it starts from.
        if (p.ray_probe(p.P, dir, 0.0f, illumRadius, hit, t, id, 1) && t < nearest) nearest = t;
    }
    return nearest;
}

// d = normalize(2 cos(2 pi u1) s, 2 sin(2 pi u1) s, 1 - 2 u3) with s = sqrt(u3 (1 - u3)), the
// point P + d u2 r; sample = sum over the lights of Cl (1 - u2) w_d
Color OtCloth::EstimateScatter(OtShadePacket& p, float r) {
    // Estimates the light gathered at points scattered through a sphere of radius r about P.
    // BakeShade passes the nearest occluder's distance as r, so no point lies farther out than
    // that occluder.
    OsEstimatorMinMaxColor estimator;
    // The casts rely on the parameters' lower bound of 1: a negative count would become a huge
    // unsigned one.
    estimator.SetLimits(unsigned(illumMinSamples), unsigned(illumMinSamples), kEstimatorStep,
                        unsigned(illumMaxSamples), illumMaxError);
    estimator.Init();
    OstrelSContext& sc = *p.engineContext;
    // Copies, taken before the loop, because each sample overwrites the context's normal and
    // point.
    const Point3 savedNormal = sc.Normal(), savedP = sc.P();
    // The loop has no condition of its own; it ends when AddSample returns true.
    for (int i = 0;;) {
        float u1 = Halton(i, 1), u2 = Halton(i, 2), u3 = Halton(i, 3);
        // Spreads d evenly over the whole sphere and already gives it unit length: u3 = 0.1 gives
        // s = 0.6 and z = 0.8. Normalize just removes rounding error.
        float s = 2.0f * std::sqrt(u3 * (1.0f - u3));
        Point3 d = Normalize(Point3(std::cos(kTwoPi * u1) * s, std::sin(kTwoPi * u1) * s, 1.0f - 2.0f * u3));
        sc.SetNormal(d);
        // The distance is uniform along the radius, so points gather towards P instead of filling
        // the sphere evenly. With r = 2 and u2 = 0.25 the point lies 0.5 away and its light is
        // weighted by 0.75; at the sphere's edge the weight reaches 0.
        Point3 at = p.P + d * (u2 * r);
        sc.SetP(at);
        Color sample;
        for (int j = 0; j < p.hostContext->nLights; ++j) {
            LightDesc* light = p.hostContext->Light(j);
            p.Cl = kBlack;
            // The null test comes first because LightPosition is called on the same pointer. The
            // direction is taken from the moved point, not from P.
            if (light && p.sl_illum(j, at, Normalize(light->LightPosition() - at), kLightLoopHalfAngle))
                sample += p.Cl * ((1.0f - u2) * p.lightDiffuseWeight);
        }
        // The lights are summed into one sample first, so the estimator judges their total, not
        // light by light.
        if (estimator.AddSample(&sample)) break;
        // Keeps the Halton index below illumMaxSamples however many samples the estimator takes:
        // with a maximum of 512, 511 is followed by 0.
        if (++i >= illumMaxSamples) i = 0;
    }
    Color estimate;
    estimator.GetLastValue(&estimate);
    // Without this, later shading would go on at the last sample point with d as its normal. p.Cl
    // and the light weight are not put back, so callers must not count on them.
    Point3 P = savedP;
    sc.SetP(P);
    sc.SetNormal(savedNormal);
    return estimate;
}

ULONG OtCloth::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    return DiffuseSurfaceProps(p, photon, cloth_Kd);
}

// Has to run before shading, since Shade, BakeShade and both samplers read these members without
// going back to the block. A later edit of the block shows after the next call.
void OtCloth::OnPreRender(TimeValue t) {
    FillCaches(*this, kIntCaches, t);
    FillCaches(*this, kFloatCaches, t);
    FillCaches(*this, kColorCaches, t);
}

RefTargetHandle OtCloth::Clone(RemapDir& remap) { return CloneInto(new OtCloth, remap); }

namespace {

// Each switch's controls follow the switch at t.
void ApplyEnableRules(IParamMap2* map, TimeValue t) {
    // A missing map or block leaves the controls as they are.
    IParamBlock2* pb = map ? map->GetParamBlock() : nullptr;
    if (!pb) return;
    for (const EnableRule& rule : kEnableRules) {
        BOOL on = pb->GetInt(rule.sw, t) != 0;
        for (ParamID id : rule.controls)
            map->Enable(id, on);
    }
}

} // namespace

INT_PTR ClothShdDlgProc::DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                                 LPARAM lParam) {
    // The base class gets every message, even without a window or map; the test below guards just
    // the cloth's own handling. The base's return value is dropped.
    LibShaderDlgProc::DlgProc(t, map, hWnd, msg, wParam, lParam);
    if (!hWnd || !map) return 0;
    if (msg == WM_INITDIALOG) {
        MakeHighlightedCheckButtons(hWnd, kCheckButtons);
        ApplyEnableRules(map, t);
    } else if (msg == WM_COMMAND) {
        int id = LOWORD(wParam);
        // The two bake buttons are left out because no rule hangs on them.
        if (id == IDC_CLOTH_SCATTER_ON || id == IDC_CLOTH_SHEEN_ON || id == IDC_CLOTH_TRANS_ON)
            ApplyEnableRules(map, t);
    }
    return 0;
}

void ClothShdDlgProc::Update(TimeValue t) {
    LibShaderDlgProc::Update(t);
    // The switches may have changed without a button press, so the controls are set again on each
    // update.
    ApplyEnableRules(pmap, t);
}

ClothShdDlgProc* GetClothShdDlgProc() {
    // Built on the first call, which clothBlock's initialiser makes while statics are still being
    // constructed.
    static ClothShdDlgProc proc;
    return &proc;
}
