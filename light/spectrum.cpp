// The illuminant converter: Planck and daylight spectra, colorimetry, the colour system and its
// matrices, the transfer curve; the catalogue and the display-colour chain.
#include "spectrum.h"

#include <algorithm>
#include <cmath>
#include <new>

// Turns an illuminant into a gamma-encoded display colour. A spectrum is computed into the
// converter's buffer or taken from a table and summed against the colour-matching curves to XYZ; a
// catalogue chromaticity enters as XYZ directly. XYZ is then scaled to luminance 1, multiplied
// into linear RGB, pulled into the gamut, scaled to a largest component of 1 and encoded. The
// matrices and the white's RGB are state of the converter, so InitColorSystem must succeed before
// XYZToRGB, and a spectrum must be set before ToXYZ reads the converter's own buffer.
const ColorSystemDef kBT709ColorSystem = {
    {0.64, 0.33, 0.03},
    {0.30, 0.60, 0.10},
    {0.15, 0.06, 0.79},
    {0.3127, 0.3290, 0.3583},
};

namespace {

// Planck's constant times the speed of light (J m) and Boltzmann's constant (J/K); the factor
// in front only scales the spectrum.
constexpr double kPlanckTimesLight = 1.9864847851995999e-25;
constexpr double kBoltzmann = 1.38066e-23;
// Brings the samples into a comfortable float range: at 6500 K and 550 nm the result is about 36.
// The size cancels later, when XYZ is divided by Y.
constexpr double kPlanckScale = 1e-28;
// The grid of spectrum.h in metres, 380 nm and 5 nm steps. It must match the grid of the
// colour-matching tables, because ToXYZ pairs samples by index alone.
constexpr double kFirstMetres = 3.8e-7;
constexpr double kStepMetres = 5e-9;

// The daylight locus changes its fit at this temperature.
constexpr double kLocusSplitKelvin = 7000.0;

// The sRGB transfer curve: linear below the threshold, a power above.
constexpr double kSrgbThreshold = 0.0031308;
constexpr double kSrgbSlope = 12.92;
constexpr double kSrgbScale = 1.055;
constexpr double kSrgbOffset = 0.055;
constexpr double kSrgbExponent = 2.4;
constexpr float kDisplayGamma = 2.4f; // unused by the sRGB mode

void Copy3(double to[3], const double from[3]) { std::copy(from, from + 3, to); }

// A triple divided by the sum of its components, when that is not 0.
void NormalizeSum(double v[3]) {
    // A triple that sums to 0 stays as it is; InitColorSystem then refuses it, by the white's y or
    // by a zero determinant.
    double sum = v[0] + v[1] + v[2];
    if (sum != 0.0)
        for (int i = 0; i < 3; ++i)
            v[i] /= sum;
}

// Row vector times matrix.
void RowTimes(const double v[3], const double m[3][3], double out[3]) {
    // Each column reads the whole of v again, so out must not be the same array as v.
    for (int j = 0; j < 3; ++j)
        out[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
}

double SrgbEncode(double c) {
    return c < kSrgbThreshold ? kSrgbSlope * c : kSrgbScale * std::pow(c, 1.0 / kSrgbExponent) - kSrgbOffset;
}

} // namespace

// The fit itself checks no range; SetDaylight does that before calling. At 6500 K the lower branch
// gives about 0.3128, and exactly 7000 K already uses the upper one.
double DaylightLocusX(double kelvin) {
    const double t = kelvin, t2 = t * t, t3 = t2 * t;
    if (t >= kLocusSplitKelvin) return -2.0064e9 / t3 + 1.9018e6 / t2 + 247.48 / t + 0.23704;
    return -4.6070e9 / t3 + 2.9678e6 / t2 + 99.11 / t + 0.244063;
}

SpectrumToColor::SpectrumToColor() = default;

// The pointer is still null when no spectrum was written into the buffer, and delete[] accepts
// that.
SpectrumToColor::~SpectrumToColor() { delete[] spectrum; }

// Allocates once and reuses the block for later spectra. A failed allocation returns null instead
// of throwing, so callers must test the result.
float* SpectrumToColor::Buffer() {
    if (!spectrum) spectrum = new (std::nothrow) float[kSpectrumSamples]();
    return spectrum;
}

int SpectrumToColor::SetDaylight(float kelvin, float* out) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // It comes before Buffer, so a refused temperature allocates nothing.
    if (!(kelvin >= kDaylightMinKelvin && kelvin <= kDaylightMaxKelvin)) return 0;
    float* to = out ? out : Buffer();
    if (!to) return 0;
    // The CIE daylight method: the locus chromaticity gives the weights of S1 and S2.
    const double x = DaylightLocusX(kelvin);
    const double y = -3.000 * x * x + 2.870 * x - 0.275;
    const double m = 0.0241 + 0.2562 * x - 0.7341 * y;
    // Both weights share the divisor m. At 6500 K, x = 0.3128 and y = 0.3292 give m = -0.137, m1 =
    // -0.296 and m2 = -0.688.
    const double m1 = (-1.3515 - 1.7703 * x + 5.9114 * y) / m;
    const double m2 = (0.0300 - 31.4424 * x + 30.0717 * y) / m;
    for (int i = 0; i < kSpectrumSamples; ++i)
        to[i] = float(kDaylightS0[i] + m1 * kDaylightS1[i] + m2 * kDaylightS2[i]);
    return 1;
}

int SpectrumToColor::SetBlackbody(float kelvin, float* out) {
    // No range is tested here, unlike in SetDaylight. At 0 K the exponential becomes infinite and
    // the samples come out as 0.
    float* to = out ? out : Buffer();
    if (!to) return 0;
    // Planck's law: c L^-5 / (exp(h c / (L k T)) - 1).
    for (int i = 0; i < kSpectrumSamples; ++i) {
        // Sample 34, for example, lies at 3.8e-7 + 34 * 5e-9 = 5.5e-7 m, which is 550 nm.
        const double l = kFirstMetres + i * kStepMetres;
        const double l5 = l * l * l * l * l;
        to[i] = float(kPlanckScale / (l5 * (std::exp(kPlanckTimesLight / (l * kBoltzmann * kelvin)) - 1.0)));
    }
    return 1;
}

void SpectrumToColor::ToXYZ(double xyz[3], const float* source) {
    xyz[0] = xyz[1] = xyz[2] = 0.0;
    // A given source takes precedence over the own buffer and must hold kSpectrumSamples values.
    const float* s = source ? source : spectrum;
    if (!s) return;
    // A plain sum without the 5 nm step or a luminous constant, so only the ratios of X, Y and Z
    // carry meaning until NormalizeByY fixes the scale.
    for (int i = 0; i < kSpectrumSamples; ++i) {
        xyz[0] += double(s[i]) * kCieXBar[i];
        xyz[1] += double(s[i]) * kCieYBar[i];
        xyz[2] += double(s[i]) * kCieZBar[i];
    }
}

int SpectrumToColor::InitColorSystem(const ColorSystemDef& system) {
    double r[3], g[3], b[3], w[3];
    Copy3(r, system.red);
    Copy3(g, system.green);
    Copy3(b, system.blue);
    Copy3(w, system.white);
    for (double* v : {r, g, b, w})
        NormalizeSum(v);
    // The white's y is the divisor that brings its luminance to 1, so it must not be 0.
    if (w[1] == 0.0) return 0;
    // The white at luminance 1, and the scales that make the three primaries add up to it.
    const double whiteXYZ[3] = {w[0] / w[1], 1.0, w[2] / w[1]};
    const double primaries[3][3] = {{r[0], r[1], r[2]}, {g[0], g[1], g[2]}, {b[0], b[1], b[2]}};
    double inverse[3][3];
    if (!InvertMatrix3(inverse, primaries)) return 0;
    double scale[3];
    // Solves scale * primaries = whiteXYZ. For BT.709 the scales are about 0.644, 1.192 and 1.203,
    // and RGB (1, 1, 1) then maps to the white, about (0.950, 1, 1.089).
    RowTimes(whiteXYZ, inverse, scale);
    double toXyz[3][3], toRgb[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            toXyz[i][j] = scale[i] * primaries[i][j];
    if (!InvertMatrix3(toRgb, toXyz)) return 0;

    // Members are written only from here on, after both inversions succeeded, so a failure leaves
    // the previous system whole.
    std::copy(&toXyz[0][0], &toXyz[0][0] + 9, &rgbToXyz[0][0]);
    std::copy(&toRgb[0][0], &toRgb[0][0] + 9, &xyzToRgb[0][0]);
    Copy3(red, r);
    Copy3(green, g);
    Copy3(blue, b);
    Copy3(white, w);
    // Needs the new xyzToRgb, so it follows the copies. The white goes in as a chromaticity, not
    // at luminance 1, so for BT.709 each component is about 0.329.
    RowTimes(white, xyzToRgb, whiteRgb);
    return 1;
}

void SpectrumToColor::XYZToRGB(double x, double y, double z, double& r, double& g, double& b) {
    const double xyz[3] = {x, y, z};
    double rgb[3];
    RowTimes(xyz, xyzToRgb, rgb);
    // Removing the most negative component is enough when the white's components are equal: the
    // others are no smaller, so the same step leaves them at 0 or above.
    const int k = int(std::min_element(rgb, rgb + 3) - rgb);
    if (rgb[k] < 0.0) {
        // Towards white, t = wc / (wc - c), until the smallest component is 0.
        const double t = whiteRgb[k] / (whiteRgb[k] - rgb[k]);
        // With white at 0.329, (1.0, 0.5, -0.1) gives t = 0.329 / 0.429 = 0.767 and becomes about
        // (0.844, 0.460, 0). Components above 1 are not limited here.
        for (int i = 0; i < 3; ++i)
            rgb[i] = whiteRgb[i] + t * (rgb[i] - whiteRgb[i]);
    }
    r = rgb[0];
    g = rgb[1];
    b = rgb[2];
}

int SpectrumToColor::InvertMatrix3(double out[3][3], const double in[3][3]) {
    double cof[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the indexes cyclically builds the alternating sign into each cofactor, so no
            // separate sign factor is needed. For i = 0, j = 1 it yields in[1][2] * in[2][0] -
            // in[1][0] * in[2][2].
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            cof[i][j] = in[i1][j1] * in[i2][j2] - in[i1][j2] * in[i2][j1];
        }
    const double det = in[0][0] * cof[0][0] + in[0][1] * cof[0][1] + in[0][2] * cof[0][2];
    // Only an exact 0 is refused; a nearly singular matrix is still inverted. Nothing is written
    // to out before this point.
    if (det == 0.0) return 0;
    // The inverse is the transposed cofactor matrix over the determinant.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = cof[j][i] / det;
    return 1;
}

void SpectrumToColor::GammaEncode(double& r, double& g, double& b, int mode, float gamma) {
    // Iterates over pointers so that the caller's variables change in place. Mode 0 ignores gamma.
    for (double* c : {&r, &g, &b}) {
        if (mode == 0)
            *c = SrgbEncode(*c);
        else if (mode == 1)
            *c = std::pow(*c, 1.0 / double(gamma));
    }
}

void SpectrumToColor::NormalizeByY(double xyz[3]) {
    // A zero Y, as from an empty spectrum, leaves the triple unchanged. Y is overwritten last
    // because X and Z are divided by it; Warm White's (0.436, 0.406, 0.158) becomes about (1.074,
    // 1, 0.389).
    if (xyz[1] == 0.0) return;
    xyz[0] /= xyz[1];
    xyz[2] /= xyz[1];
    xyz[1] = 1.0;
}

void SpectrumToColor::NormalizeByMax(double rgb[3]) {
    // Held by value, since the loop overwrites the element it came from. (0.5, 2, 1) becomes
    // (0.25, 1, 0.5), and black stays black.
    const double largest = *std::max_element(rgb, rgb + 3);
    if (largest == 0.0) return;
    for (int i = 0; i < 3; ++i)
        rgb[i] /= largest;
}

// clang-format off
const IlluminantEntry kIlluminants[kNumIlluminants] = {
    // name                description                                                           source                                 kelvin   table          chromaticity
    {"CIE D50",          "IES Daylight Reference Color [5000K] (noon sky daylight)",           IlluminantSource::DaylightFixed,       5000.0f, nullptr,       {}},
    {"CIE D65",          "IES Daylight Reference Color [6500K] (average north sky daylight)",  IlluminantSource::Table,               0.0f,    kIlluminantD65, {}},
    {"CIE D75",          "IES Daylight Reference Color [7500K] (north sky daylight)",          IlluminantSource::DaylightFixed,       7500.0f, nullptr,       {}},
    {"CIE Dxx",          "IES Daylight Reference Color at Given Temperature",                  IlluminantSource::DaylightTemperature, 0.0f,    nullptr,       {}},
    {"CIE Illum A",      "IES Reference Illumiminant A",                                       IlluminantSource::Table,               0.0f,    kIlluminantA,  {}},
    {"CIE Illum B",      "IES Reference Illumiminant B",                                       IlluminantSource::Table,               0.0f,    kIlluminantB,  {}},
    {"CIE Illum C",      "IES Reference Illumiminant C",                                       IlluminantSource::Table,               0.0f,    kIlluminantC,  {}},
    {"CIE Illum F",      "IES Reference Illumiminant F",                                       IlluminantSource::Table,               0.0f,    kIlluminantF,  {}},
    {"Blackbody",        "Blackbody Radiation Color at Given Temperature",                     IlluminantSource::Blackbody,           0.0f,    nullptr,       {}},
    {"Warm White",       "Warm White [3020K]",                                                 IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.436f, 0.406f, 0.158f}},
    {"Warm White DX",    "Warm White Deluxe [2940K]",                                          IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.440f, 0.403f, 0.157f}},
    {"Cool White",       "Cool White [4250K]",                                                 IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.373f, 0.385f, 0.242f}},
    {"Cool White DX",    "Cool White Deluxe [4050K]",                                          IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.376f, 0.368f, 0.256f}},
    {"Fluorescent",      "Fluorescent",                                                        IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.373f, 0.385f, 0.242f}},
    {"Fluor. White ",    "White Fluorescent",                                                  IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.410f, 0.398f, 0.192f}},
    {"Fluor. Daylight",  "Daylight Fuorescent",                                                IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.316f, 0.345f, 0.339f}},
    {"Mercury Phosphor", "Mercury Vapour [4430K]",                                             IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.373f, 0.415f, 0.212f}},
    {"Mercury Clear",    "Clear Mercury",                                                      IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.326f, 0.390f, 0.284f}},
    {"Metal Halide",     "Metal Halide [3720K]",                                               IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.396f, 0.390f, 0.214f}},
    {"Xenon",            "Xenon [5920K]",                                                      IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.324f, 0.324f, 0.352f}},
    {"Sodium HP",        "High Pressure Sodium [2100K]",                                       IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.519f, 0.418f, 0.063f}},
    {"Sodium LP",        "Low Pressure Sodium [1740K]",                                        IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.569f, 0.412f, 0.019f}},
    {"Halogen",          "Halogen",                                                            IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.424f, 0.399f, 0.177f}},
    {"Incandescent",     "Incandescent (Tungsten) [3190K]",                                    IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.453f, 0.405f, 0.142f}},
    {"TL84",             "TL84 (F11) [4000K] (Common Europe Standard)",                        IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.375f, 0.380f, 0.245f}},
    {"Ultralume 30",     "Ultralume 30 [3000K] (Common US standard)",                          IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.440f, 0.406f, 0.154f}},
    {"Horizon",          "Horizon",                                                            IlluminantSource::Chromaticity,        0.0f,    nullptr,       {0.492f, 0.416f, 0.092f}},
};
// clang-format on

bool IlluminantDisplayColor(int spectraType, float kelvin, Color& color) {
    if (spectraType < 0 || spectraType >= kNumIlluminants) return false;
    const IlluminantEntry& entry = kIlluminants[spectraType];
    // Being local, it releases its buffer on every return below.
    SpectrumToColor converter;
    if (!converter.InitColorSystem(kBT709ColorSystem)) return false;

    double xyz[3] = {};
    switch (entry.source) {
    case IlluminantSource::DaylightFixed:
    case IlluminantSource::DaylightTemperature: {
        // Outside 4000 to 25000 K the daylight method has no spectrum; the nearest one it has
        // stands in.
        float t = entry.source == IlluminantSource::DaylightFixed ? entry.kelvin : kelvin;
        // 3000 K is computed as 4000 K, for example; the catalogue's fixed 5000 K and 7500 K pass
        // unchanged.
        t = std::clamp(t, kDaylightMinKelvin, kDaylightMaxKelvin);
        if (!converter.SetDaylight(t, nullptr)) return false;
        converter.ToXYZ(xyz, nullptr);
        break;
    }
    case IlluminantSource::Blackbody:
        // The temperature goes in unclamped, as the 4000 to 25000 K limits belong to the daylight
        // method.
        if (!converter.SetBlackbody(kelvin, nullptr)) return false;
        converter.ToXYZ(xyz, nullptr);
        break;
    case IlluminantSource::Table:
        // Reads the stored table directly, so no buffer is allocated.
        converter.ToXYZ(xyz, entry.table);
        break;
    case IlluminantSource::Chromaticity:
        for (int i = 0; i < 3; ++i)
            xyz[i] = double(entry.xyz[i]);
        break;
    }

    // Puts sources of very different scale, such as Planck samples, tables and chromaticities, on
    // the same footing.
    SpectrumToColor::NormalizeByY(xyz);
    double rgb[3];
    converter.XYZToRGB(xyz[0], xyz[1], xyz[2], rgb[0], rgb[1], rgb[2]);
    // Must precede the encoding: the scaling belongs to linear light, and the largest component,
    // now 1, encodes to 1.055 - 0.055 = 1.
    SpectrumToColor::NormalizeByMax(rgb);
    SpectrumToColor::GammaEncode(rgb[0], rgb[1], rgb[2], 0, kDisplayGamma);
    // Checks the three components before color is assigned, so an infinite or NaN result leaves
    // the caller's value alone.
    for (double c : rgb)
        if (!std::isfinite(c)) return false;
    color = Color(float(rgb[0]), float(rgb[1]), float(rgb[2]));
    return true;
}
