// "Car Paint": its descriptor, its block, its rollout procedure and its shading.
#include "car_paint.h"

#include <cmath>
#include "host/noise.h"
#include "host/shaping.h"
#include "resource.h"
#include "shading.h"

namespace {

using CarPaintDesc = LibShaderDescOf<CarPaint>;
// Must stay above carPaintBlock: statics in one file are built from top to bottom, and the block's
// constructor is handed this address.
CarPaintDesc carPaintDesc(kShaderClasses[kCarPaintRow]);

const MtlSwatchIds kSwatches = {IDC_CARPAINT_CS, IDS_CAPTION_DIFFUSE, 0, 0};

// a + (b - a) t
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// How soft a flake's edge is: the bias of its cell distance.
constexpr float kFlakeEdge = 0.6f;

} // namespace

ClassDesc2* GetCarPaintDesc() { return &carPaintDesc; }

// carPaintBlock's initialiser calls this while statics are still being built. A function-local
// static is constructed on that first call, so the block gets a finished object.
CarPaintShdDlgProc* GetCarPaintShdDlgProc() {
    static CarPaintShdDlgProc proc;
    return &proc;
}

// clang-format off
static ParamBlockDesc2 carPaintBlock(
    kShaderBlock, "sh1_pb1", 0, &carPaintDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, kShaderBlock,
    IDD_CARPAINT, IDS_CARPAINT_TITLE, 0, 0, GetCarPaintShdDlgProc(),
    // id                 internal name      type        flags         local name
    cp_candy_color,       "candy_color",     TYPE_RGBA,  P_ANIMATABLE, IDS_CANDY_COLOR,
        p_default, Color(1.0f, 0.0f, 0.515f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_CANDY, p_end,
    cp_candy_bias,        "candy_bias",      TYPE_FLOAT, P_ANIMATABLE, IDS_CANDY_BIAS,
        p_default, 0.2f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_CANDY_BIAS_EDIT, IDC_CARPAINT_CANDY_BIAS_SPIN, 0.01f, p_end,
    cp_flake,             "flake",           TYPE_RGBA,  P_ANIMATABLE, IDS_FLAKE_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_FLAKE, p_end,
    cp_reflect_color,     "reflect_color",   TYPE_RGBA,  P_ANIMATABLE, IDS_REFLECT,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_REFLECT, p_end,
    cp_falloff_color,     "falloff_color",   TYPE_RGBA,  P_ANIMATABLE, IDS_FALLOFF_COLOR,
        p_default, Color(0.0f, 0.0f, 0.0f), p_ui, TYPE_COLORSWATCH, IDC_CARPAINT_FALLOFF, p_end,
    cp_flake_size,        "flake_size",      TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_SIZE,
        p_default, 0.1f, p_range, 0.001f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FLAKE_SIZE_EDIT, IDC_CARPAINT_FLAKE_SIZE_SPIN, 0.01f, p_end,
    cp_flake_amount,      "flake_amount",    TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_AMOUNT,
        p_default, 0.1f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FLAKE_AMOUNT_EDIT, IDC_CARPAINT_FLAKE_AMOUNT_SPIN, 0.01f, p_end,
    cp_flake_bias,        "flake_bias",      TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_BIAS,
        p_default, 0.2f, p_range, 0.001f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FLAKE_BIAS_EDIT, IDC_CARPAINT_FLAKE_BIAS_SPIN, 0.01f, p_end,
    cp_spread,            "spread",          TYPE_FLOAT, P_ANIMATABLE, IDS_FLAKE_SPREAD,
        p_default, 0.2f, p_range, 0.001f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_SPREAD_EDIT, IDC_CARPAINT_SPREAD_SPIN, 0.01f, p_end,
    cp_ior,               "ior",             TYPE_FLOAT, P_ANIMATABLE, IDS_IOR_LOWER,
        p_default, 2.5f, p_range, 0.0f, 1000.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_IOR_EDIT, IDC_CARPAINT_IOR_SPIN, 0.01f, p_end,
    cp_falloff_amount,    "falloff_amount",  TYPE_FLOAT, P_ANIMATABLE, IDS_FALLOFF_AMOUNT,
        p_default, 1.0f, p_range, 0.0f, 1.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_FALLOFF_AMOUNT_EDIT, IDC_CARPAINT_FALLOFF_AMOUNT_SPIN, 0.01f, p_end,
    cp_Ka,                "Ka",              TYPE_FLOAT, P_ANIMATABLE, IDS_KA,
        p_default, 0.05f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_KA_EDIT, IDC_CARPAINT_KA_SPIN, 0.01f, p_end,
    cp_Kd,                "Kd",              TYPE_FLOAT, P_ANIMATABLE, IDS_KD,
        p_default, 1.0f, p_range, 0.0f, 9999999.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_CARPAINT_KD_EDIT, IDC_CARPAINT_KD_SPIN, 0.01f, p_end,
    p_end);
// clang-format on

CarPaint::CarPaint() { MakeShaderBlocks(); }

ClassDesc2* CarPaint::GetDesc() { return &carPaintDesc; }

const MtlSwatchIds& CarPaint::Swatches() { return kSwatches; }

// Layers the paint from the bottom up: candy over Cs, flakes over that, the falloff colour last,
// so that it covers both at grazing angles. m steers the candy and the flakes but not the falloff.
// Shade and GetSurfaceProps both call this, so a change here alters the photons as well as the
// picture.
Color PaintColor(OtShadePacket& p, float m, const Point3& q) {
    Color paint = Lerp(p.Cs, p.c(cp_candy_color), bias(p.f(cp_candy_bias), m));
    const float flakeAmount = p.f(cp_flake_amount);
    // At 0 the blend would change nothing, so the cell lookup is skipped.
    if (flakeAmount != 0.0f) {
        float dist[4];
        // At size 0.1 a step of 0.1 in q crosses one unit of cell space. The parameter's lower
        // limit of 0.001 keeps the divisor off zero.
        CellFunction(q / p.f(cp_flake_size), 4, dist, nullptr, nullptr, 0.0f);
        // The second factor is 1 where the biased distance is 0 and fades to 0 where it equals
        // spread: with spread 0.2, a biased distance of 0.05 gives 1 - 0.25 = 0.75.
        float w = bias(p.f(cp_flake_bias), m) * (1.0f - bias(kFlakeEdge, dist[0]) / p.f(cp_spread));
        paint = Lerp(paint, p.c(cp_flake), flakeAmount * w);
    }
    // The absolute value gives both sides of a surface the same falloff. With unit vectors, |N.I|
    // = 0.25 gives 0.75, and a falloff amount of 0.5 then mixes in 0.375 of the colour.
    const float edgeOn = 1.0f - std::fabs(p.N % p.I);
    return Lerp(paint, p.c(cp_falloff_color), p.f(cp_falloff_amount) * edgeOn);
}

void CarPaint::Shade(OtShadePacket& p) {
    Color sum(0.0f, 0.0f, 0.0f);
    // The sum must be complete before PaintColor runs, since its mean sets the mix of candy and
    // flakes. It is used again below to light that paint.
    ForEachLight(p, [&] { sum += p.Cl * (p.NdotL * p.lightDiffuseWeight); });
    // The flakes stay on the object as it moves.
    const Point3 q = p.hostContext ? p.hostContext->PointTo(p.P, REF_OBJECT) : p.P;
    const Color paint = PaintColor(p, Mean(sum), q);
    p.Ci = paint * (p.f(cp_Ka) * p.ambient() + p.f(cp_Kd) * sum + p.extraDiffuse);
    const Color reflectColor = p.c(cp_reflect_color);
    // One positive channel is enough; a black reflection colour saves the Fresnel term and the
    // trace.
    if (reflectColor.r > 0.0f || reflectColor.g > 0.0f || reflectColor.b > 0.0f) {
        const float f = p.fresnel(p.f(cp_ior));
        if (f > 0.0f) {
            Color r = p.reflected_col(p.I, p.N, Color(1.0f, 1.0f, 1.0f), 0);
            // A blend per channel, not an addition: with f = 0.2 and a reflection red of 0.5, Ci
            // keeps 0.9 of its red and takes 0.1 of the traced red.
            p.Ci += (r - p.Ci) * (f * reflectColor);
        }
    }
    // Opacity is applied last so that it scales the blended reflection together with the paint.
    p.Oi = p.Os;
    p.Ci = p.Ci * p.Os;
}

ULONG CarPaint::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    // The same product weights the traced reflection in Shade, so photons and camera rays reflect
    // in the same proportion.
    photon.reflect = p.fresnel(p.f(cp_ior)) * p.c(cp_reflect_color);
    photon.transmit = Color(0.0f, 0.0f, 0.0f);
    // Leaves photon.diffuse as the caller set it.
    if (photon.passKind == 1) return 0;
    photon.diffuse = p.f(cp_Kd) * PaintColor(p, 1.0f, p.P);
    return 0;
}

RefTargetHandle CarPaint::Clone(RemapDir& remap) { return CloneInto(new CarPaint, remap); }
