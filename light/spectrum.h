// Illuminant colours: the catalogue of standard and typical illuminants that the photometry
// parameters offer, the spectral tables and formulas behind them, and the converter that turns a
// spectrum or a chromaticity into the display colour stored with the light. Pure arithmetic; a
// converter lives on the stack for one computation.
#pragma once

#include "host/color.h"

// The spectral grid: sample i lies at 380 + 5 i nm.
inline constexpr int kSpectrumSamples = 80;
inline constexpr float kSpectrumFirstNm = 380.0f;
inline constexpr float kSpectrumStepNm = 5.0f;

// The stored spectra on the grid (spectra_tables.cpp): the CIE 1931 2-degree colour-matching
// functions, the illuminants A, B, C (relative to A at 730 nm), the fluorescent spectrum of the
// catalogue's "CIE Illum F", D65 (100 at 560 nm) and the daylight components S0, S1, S2.
extern const float kCieXBar[kSpectrumSamples];
extern const float kCieYBar[kSpectrumSamples];
extern const float kCieZBar[kSpectrumSamples];
extern const float kIlluminantA[kSpectrumSamples];
extern const float kIlluminantB[kSpectrumSamples];
extern const float kIlluminantC[kSpectrumSamples];
extern const float kIlluminantF[kSpectrumSamples];
extern const float kIlluminantD65[kSpectrumSamples];
extern const float kDaylightS0[kSpectrumSamples];
extern const float kDaylightS1[kSpectrumSamples];
extern const float kDaylightS2[kSpectrumSamples];

// The temperatures the daylight method accepts, in kelvin.
inline constexpr float kDaylightMinKelvin = 4000.0f;
inline constexpr float kDaylightMaxKelvin = 25000.0f;

// A colour system: the chromaticities (x, y, z) of its primaries and its white.
struct ColorSystemDef {
    double red[3];
    double green[3];
    double blue[3];
    double white[3];
};
// ITU-R BT.709 primaries with the D65 white, the system of every display colour.
extern const ColorSystemDef kBT709ColorSystem;

// The chromaticity x of the CIE daylight locus at a temperature (two branches, split at 7000 K).
double DaylightLocusX(double kelvin);

class SpectrumToColor {
public:
    SpectrumToColor();
    ~SpectrumToColor();
    SpectrumToColor(const SpectrumToColor&) = delete;
    SpectrumToColor& operator=(const SpectrumToColor&) = delete;

    // The daylight spectrum at kelvin into out, or into the converter's own buffer when out is
    // null. 0, with nothing written, outside 4000 to 25000 K or without a buffer.
    int SetDaylight(float kelvin, float* out);
    // The Planck spectrum at kelvin, the same way; 0 only without a buffer.
    int SetBlackbody(float kelvin, float* out);
    // Tristimulus values of spectrum, or of the own buffer when spectrum is null; (0, 0, 0) when
    // there is neither.
    void ToXYZ(double xyz[3], const float* spectrum);
    // Derives the two matrices and the white's RGB; 0, changing nothing, when a matrix is
    // singular.
    int InitColorSystem(const ColorSystemDef& system);
    // Linear RGB of (x, y, z); a colour outside the gamut moves along the line towards white
    // until its smallest component reaches 0.
    void XYZToRGB(double x, double y, double z, double& r, double& g, double& b);
    // The own buffer, null until a spectrum was written into it.
    const float* Spectrum() const { return spectrum; }

    // The inverse of in by cofactors; 0, out untouched, when the determinant is 0.
    static int InvertMatrix3(double out[3][3], const double in[3][3]);
    // Mode 0 the sRGB transfer curve, mode 1 each component to the power 1 / gamma, any other
    // mode unchanged.
    static void GammaEncode(double& r, double& g, double& b, int mode, float gamma);
    static void NormalizeByY(double xyz[3]);
    static void NormalizeByMax(double rgb[3]);

private:
    float* Buffer();

    float* spectrum = nullptr; // owned, allocated on first use
    double xyzToRgb[3][3] = {};
    double rgbToXyz[3][3] = {};
    double red[3] = {}, green[3] = {}, blue[3] = {}, white[3] = {};
    double whiteRgb[3] = {};
};

// Where the colour of a catalogue entry comes from.
enum class IlluminantSource {
    DaylightFixed,       // the daylight spectrum at the entry's temperature
    DaylightTemperature, // ... at spectra_temperature
    Blackbody,           // the Planck spectrum at spectra_temperature
    Table,               // a stored spectrum
    Chromaticity,        // a fixed chromaticity, taken as XYZ
};

struct IlluminantEntry {
    const char* name;        // the entry of the photometry rollout's list
    const char* description; // its tool tip
    IlluminantSource source;
    float kelvin;       // DaylightFixed
    const float* table; // Table
    float xyz[3];       // Chromaticity
};
inline constexpr int kNumIlluminants = 27;
// Indexed by spectra_type.
extern const IlluminantEntry kIlluminants[kNumIlluminants];

// The display colour of catalogue entry spectraType (spectra_type) at kelvin
// (spectra_temperature): XYZ of the entry's spectrum or chromaticity, luminance 1, BT.709 RGB with
// the gamut step, largest component 1, the sRGB curve. A daylight temperature outside 4000 to
// 25000 K takes the nearest limit.
// False, colour untouched, for an entry outside the catalogue or when no colour results.
bool IlluminantDisplayColor(int spectraType, float kelvin, Color& color);
