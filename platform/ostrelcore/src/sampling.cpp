// The engine's Halton generator with its disc and sphere mappings, and its colour estimator.
#include <climits>
#include <cmath>
#include "common/mathconst.h"
#include "internal.h"
#include "ostrelcore/sampling.h"

namespace {

// The digits of index in base b, mirrored about the point. Every index from an int start and an
// int count fits 32 bits, whose divisions are far cheaper than 64-bit ones on this processor.
double RadicalInverse(unsigned index, unsigned base) {
    // Index 6 is 110 in base 2, so its mirrored digits are 0.011 and the result is 0.25 + 0.125 =
    // 0.375. The base must be at least 2, or the loop would not end.
    double inverse = 0.0, digitValue = 1.0 / base;
    while (index > 0) {
        inverse += double(index % base) * digitValue;
        index /= base;
        digitValue /= base;
    }
    return inverse;
}

} // namespace

LowDiscrepancyGenerator::LowDiscrepancyGenerator() = default;
LowDiscrepancyGenerator::~LowDiscrepancyGenerator() = default;

// Fills out with consecutive sequence values stretched from 0..1 to -1..1. Dimension 1 uses base 2
// and dimension 2 base 3; other dimensions fill with 0. From start 1, dimension 1 gives 0, -0.5,
// 0.5.
void LowDiscrepancyGenerator::GenerateHalton(float* out, int n, int dim, int start, int) {
    if (!out || n <= 0) return;
    const unsigned base = dim == 1 ? 2 : dim == 2 ? 3 : 0;
    const unsigned first = start > 0 ? unsigned(start) : 0u;
    for (int k = 0; k < n; ++k)
        out[k] = base ? float(2.0 * RadicalInverse(first + unsigned(k), base) - 1.0) : 0.0f;
}

// Maps points of the square -1..1 onto the unit disc in place, turning concentric squares into
// circles.
void LowDiscrepancyGenerator::MapDiscConcentric(float* x, float* y, int n, float, int) {
    if (!x || !y) return;
    const float quarterPi = kHalfPi / 2.0f;
    for (int k = 0; k < n; ++k) {
        const float a = x[k], b = y[k];
        // The centre stays where it is; the ratio below would be 0 / 0.
        if (a == 0.0f && b == 0.0f) continue;
        float r, angle;
        if (std::fabs(a) > std::fabs(b)) {
            // The larger coordinate becomes a signed radius and the ratio an angle within 45
            // degrees of its axis. (0.5, 0.25) gives r = 0.5 at 22.5 degrees, about (0.46, 0.19);
            // a negative r lands on the opposite side.
            r = a;
            angle = quarterPi * (b / a);
        } else {
            r = b;
            angle = kHalfPi - quarterPi * (a / b);
        }
        x[k] = r * std::cos(angle);
        y[k] = r * std::sin(angle);
    }
}

// Takes y as the height and x as the turn about z, both in -1..1. Equal steps of height cover
// equal areas of a sphere, so an even square gives an even sphere.
void LowDiscrepancyGenerator::MapSphere(float* x, float* y, float* z, int n, int) {
    if (!x || !y || !z) return;
    for (int k = 0; k < n; ++k) {
        const float height = y[k], phi = kPi * x[k];
        // Rounding or a height beyond 1 could make the difference negative; fmax keeps the root
        // real.
        const float ring = std::sqrt(std::fmax(0.0f, 1.0f - height * height));
        z[k] = height;
        x[k] = ring * std::cos(phi);
        y[k] = ring * std::sin(phi);
    }
}

float LowDiscrepancyGenerator::GenerateValueHalton(int i, int dim, int) {
    // Unlike GenerateHalton this also serves dimension 3, with base 5: index 1 gives 0.2, returned
    // as -0.6.
    const unsigned base = dim == 1 ? 2 : dim == 2 ? 3 : dim == 3 ? 5 : 0;
    if (!base) return 0.0f;
    return float(2.0 * RadicalInverse(i > 0 ? unsigned(i) : 0u, base) - 1.0);
}

OsEstimatorMinMaxColor::OsEstimatorMinMaxColor() = default;

// Clears the running statistics only; the limits from SetLimits stay in force.
void OsEstimatorMinMaxColor::Init() {
    samplesTaken = 0;
    sum = lowest = highest = Color(0.0f, 0.0f, 0.0f);
}

void OsEstimatorMinMaxColor::SetLimits(unsigned int min, unsigned int min2, unsigned int stepCount,
                                       unsigned int max, float error) {
    // The limit is held as an int, so larger values are capped; the recorded limits keep the value
    // as passed.
    sampleLimit = max > unsigned(INT_MAX) ? INT_MAX : int(max);
    minSamples = min;
    minSamples2 = min2;
    step = stepCount;
    maxError = error;
    ostrel_engine::NoteEstimatorLimits({min, min2, stepCount, max, error});
}

int OsEstimatorMinMaxColor::AddSampleAccum(void* sample) {
    const Color& c = *static_cast<const Color*>(sample);
    if (samplesTaken == 0) {
        // The first sample sets both bounds; starting from the zeros of Init would count black as
        // a sample.
        lowest = highest = c;
    } else {
        for (int i = 0; i < 3; ++i) {
            lowest[i] = std::fmin(lowest[i], c[i]);
            highest[i] = std::fmax(highest[i], c[i]);
        }
    }
    sum += c;
    ++samplesTaken;
    return IsOverrun();
}

// Returns 1 when sampling may stop: at the overrun, or once minSamples are in and no channel's
// range exceeds maxError. With maxError 0.05, reds from 0.2 to 0.3 ask for more.
int OsEstimatorMinMaxColor::AddSample(void* sample) {
    if (AddSampleAccum(sample)) return 1;
    if (samplesTaken < minSamples) return 0;
    for (int i = 0; i < 3; ++i)
        if (highest[i] - lowest[i] > maxError) return 0;
    return 1;
}

void OsEstimatorMinMaxColor::FirstSample(void* sample) {
    Init();
    AddSampleAccum(sample);
}

void OsEstimatorMinMaxColor::GetLastValue(void* out) {
    Color& c = *static_cast<Color*>(out);
    // The mean so far, or black before the first sample, which avoids dividing by 0.
    c = samplesTaken ? sum / float(samplesTaken) : Color(0.0f, 0.0f, 0.0f);
}
