// The reader's direct data: whether it holds a table, the bilinear value at photometric angles
// folded by the file's symmetry, the value in a direction, and the flux of the table. Reading, the
// record, the lookup table and the graph build on these; they use none of those.
#include "ies_parser.h"

#include <algorithm>
#include <cmath>
#include "common/mathconst.h"

namespace {
// Bracketing of one axis: the upper index is the first whose angle is at least x, the lower
// the one before it (or the same at the start); past the last angle both are the last.
void BracketList(const std::vector<float>& a, float x, int& lo, int& hi, float& f) {
    const int n = int(a.size());
    int up = 0;
    while (up < n && a[size_t(up)] < x)
        ++up;
    f = 0.0f;
    if (up == n) {
        lo = hi = n - 1;
        return;
    }
    hi = up;
    lo = up > 0 ? up - 1 : up;
    if (lo != hi) f = (x - a[size_t(lo)]) / (a[size_t(hi)] - a[size_t(lo)]);
}

// Resolution of the flux integral over the sphere.
constexpr int kFluxPolarSteps = 180;
constexpr int kFluxAzimuthSteps = 360;
} // namespace

bool IES_Parser::HasData() const {
    return nH > 0 && nV > 0 && hAngles.size() == size_t(nH) && vAngles.size() == size_t(nV) &&
           values.size() == size_t(nH) * size_t(nV);
}

void IES_Parser::AnglesOf(Point3 dir, float* h, float* v) const {
    if (photometricType == IES_TYPE_C) {
        float az = RadToDeg(std::atan2(dir.y, dir.x));
        *h = az < 0.0f ? az + 360.0f : az;
        // Rounding may push a unit vector's component just past 1.
        *v = RadToDeg(std::acos(std::clamp(-dir.z, -1.0f, 1.0f)));
    } else if (photometricType == IES_TYPE_B) {
        float t = dir.z < 0.0f ? -dir.z : 0.0f;
        *h = RadToDeg(std::atan2(dir.x, t));
        *v = RadToDeg(std::atan2(dir.y, t));
    } else if (photometricType == IES_TYPE_A) {
        *h = 0.0f;
        *v = 0.0f;
    }
}

IES_Parser::AxisPoint IES_Parser::HPoint(float h) const {
    AxisPoint p{};
    if (photometricType == IES_TYPE_C) {
        const float h0 = hAngles.front(), hn = hAngles.back();
        if (h < h0) {
            if (h0 != 90.0f) {
                p.dark = true;
                return p;
            }
            h = 180.0f - h;
        }
        if (h > hn) {
            if (hn == 0.0f) {
                h = 0.0f;
            } else if (hn == 270.0f) {
                h = 540.0f - h;
            } else {
                if (h > 180.0f) h = 360.0f - h;
                if (h > hn) h = 180.0f - h;
            }
        }
    } else if (photometricType == IES_TYPE_B) {
        if (h < hAngles.front()) h = -h;
        if (h > 90.0f) {
            p.dark = true;
            return p;
        }
    }
    BracketList(hAngles, h, p.lo, p.hi, p.f);
    return p;
}

IES_Parser::AxisPoint IES_Parser::VPoint(float v) const {
    AxisPoint p{};
    if (photometricType == IES_TYPE_C) {
        if (v < vAngles.front() || v > vAngles.back()) {
            p.dark = true;
            return p;
        }
    } else if (photometricType == IES_TYPE_B) {
        if (v < vAngles.front()) v = -v;
        if (v > 90.0f) {
            p.dark = true;
            return p;
        }
    }
    BracketList(vAngles, v, p.lo, p.hi, p.f);
    return p;
}

float IES_Parser::Blend(const AxisPoint& h, const AxisPoint& v) const {
    if (h.dark || v.dark) return 0.0f;
    const float* r0 = &values[size_t(h.lo) * size_t(nV)];
    const float* r1 = &values[size_t(h.hi) * size_t(nV)];
    float a = r0[v.lo] + h.f * (r1[v.lo] - r0[v.lo]);
    float b = r0[v.hi] + h.f * (r1[v.hi] - r0[v.hi]);
    return a + v.f * (b - a);
}

float IES_Parser::InterpolateData(float h, float v) const {
    if (!HasData()) return 0.0f;
    return Blend(HPoint(h), VPoint(v));
}

float IES_Parser::DirValue(Point3 dir) const {
    float h = 0.0f, v = 0.0f;
    AnglesOf(dir, &h, &v);
    return InterpolateData(h, v);
}

// Lumens of the candela table: the peak times the normalised intensity integrated over the
// sphere (midpoint rule on a one-degree grid); never negative.
float IES_Parser::IntegratedFlux() const {
    if (!HasData()) return 0.0f;
    const double dPolar = double(kPi) / kFluxPolarSteps, dAzimuth = double(kTwoPi) / kFluxAzimuthSteps;
    double sum = 0.0;
    for (int j = 0; j < kFluxPolarSteps; ++j) {
        const double polar = (j + 0.5) * dPolar;
        const double ring = std::sin(polar);
        double ringSum = 0.0;
        for (int i = 0; i < kFluxAzimuthSteps; ++i) {
            const double azimuth = (i + 0.5) * dAzimuth;
            Point3 dir(ring * std::cos(azimuth), ring * std::sin(azimuth), std::cos(polar));
            ringSum += DirValue(dir);
        }
        sum += ringSum * ring;
    }
    double lumens = double(peakIntensity) * sum * dPolar * dAzimuth;
    return lumens > 0.0 ? float(lumens) : 0.0f;
}
