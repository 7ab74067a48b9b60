// The reader's direct data: whether it holds a table, the bilinear value at photometric angles
// folded by the file's symmetry, the value in a direction, and the flux of the table. Reading, the
// record, the lookup table and the graph build on these; they use none of those.
#include "ies_parser.h"

#include <algorithm>
#include <cmath>
#include "common/mathconst.h"

namespace {
// Bracketing of one axis (ascending): the upper index is the first whose angle is at least x,
// the lower the one before it (or the same at the start); past the last angle both are the last.
void BracketList(const std::vector<float>& a, float x, int& lo, int& hi, float& f) {
    const int n = int(a.size());
    const int up = int(std::lower_bound(a.begin(), a.end(), x) - a.begin());
    f = 0.0f;
    if (up == n) {
        lo = hi = n - 1;
        return;
    }
    hi = up;
    lo = up > 0 ? up - 1 : up;
    if (lo != hi) f = (x - a[size_t(lo)]) / (a[size_t(hi)] - a[size_t(lo)]);
}

// How the angles of a photometric type measure solid angle, for the flux. Type C vertical angles
// are polar angles from the nadir (element sin v dv dh); types B and A vertical angles are
// elevations (element cos v dv dh). A horizontal range narrower than hFull degrees stands for the
// whole range by the symmetry the lookup folds with; likewise a vertical range narrower than
// vFull. 0 means the grid stands for itself.
struct FluxMeasure {
    bool polar;
    double hFull, vFull;
};

// The integral over one vertical cell [a, b] (radians) of the weight (sin or cos) times a value
// that is linear between the cell's ends: the shares of the value at a and at b, in closed form.
void CellShares(bool polar, double a, double b, double& atA, double& atB) {
    const double d = b - a;
    const double whole = polar ? std::cos(a) - std::cos(b) : std::sin(b) - std::sin(a);
    atB =
        polar ? (std::sin(b) - std::sin(a)) / d - std::cos(b) : std::sin(b) + (std::cos(b) - std::cos(a)) / d;
    atA = whole - atB;
}
} // namespace

const IES_Parser::AxisPoint IES_Parser::kDark = {0, 0, 0.0f, true};

bool IES_Parser::HasData() const {
    return nH > 0 && nV > 0 && hAngles.size() == size_t(nH) && vAngles.size() == size_t(nV) &&
           values.size() == size_t(nH) * size_t(nV);
}

bool IES_Parser::Ascending(const std::vector<float>& angles) {
    return std::is_sorted(angles.begin(), angles.end());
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
    if (photometricType == IES_TYPE_C) {
        const float h0 = hAngles.front(), hn = hAngles.back();
        if (h < h0) {
            if (h0 != 90.0f) return kDark;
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
        if (h > 90.0f) return kDark;
    }
    AxisPoint p{};
    BracketList(hAngles, h, p.lo, p.hi, p.f);
    return p;
}

IES_Parser::AxisPoint IES_Parser::VPoint(float v) const {
    if (photometricType == IES_TYPE_C) {
        if (v < vAngles.front() || v > vAngles.back()) return kDark;
    } else if (photometricType == IES_TYPE_B) {
        if (v < vAngles.front()) v = -v;
        if (v > 90.0f) return kDark;
    }
    AxisPoint p{};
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
    // Straight behind a type B light both tilts are atan2(0, 0), which is no direction at all:
    // it is as dark as every direction next to it, not as bright as the axis.
    if (photometricType == IES_TYPE_B && dir.x == 0.0f && dir.y == 0.0f && !(dir.z < 0.0f)) return 0.0f;
    float h = 0.0f, v = 0.0f;
    AnglesOf(dir, &h, &v);
    return InterpolateData(h, v);
}

// Lumens of the candela table: the peak times the exact integral of the bilinear table over the
// file's own angle grid, each cell in closed form, times the multiplicity of the symmetry that the
// covered range stands for. Never negative.
float IES_Parser::IntegratedFlux() const {
    if (!HasData()) return 0.0f;
    FluxMeasure m;
    if (photometricType == IES_TYPE_C)
        m = {true, 360.0, 0.0};
    else if (photometricType == IES_TYPE_B)
        m = {false, 180.0, 180.0};
    else if (photometricType == IES_TYPE_A)
        m = {false, 0.0, 0.0};
    else
        return 0.0f;

    std::vector<double> vWeight(size_t(nV), 0.0), hWeight(size_t(nH), 0.0);
    for (size_t j = 0; j + 1 < size_t(nV); ++j) {
        const double a = DegToRad(double(vAngles[j])), b = DegToRad(double(vAngles[j + 1]));
        if (!(b > a)) continue;
        double atA, atB;
        CellShares(m.polar, a, b, atA, atB);
        vWeight[j] += atA;
        vWeight[j + 1] += atB;
    }
    const double v0 = vAngles.front(), vn = vAngles.back(), h0 = hAngles.front(), hn = hAngles.back();
    double scale = m.vFull > 0.0 && vn > v0 ? m.vFull / (vn - v0) : 1.0;
    if (m.hFull > 0.0 && !(hn > h0)) {
        // One plane stands for every horizontal angle.
        hWeight[0] = DegToRad(m.hFull);
    } else {
        for (size_t i = 0; i + 1 < size_t(nH); ++i) {
            const double width = DegToRad(double(hAngles[i + 1]) - double(hAngles[i]));
            if (!(width > 0.0)) continue;
            hWeight[i] += width / 2.0;
            hWeight[i + 1] += width / 2.0;
        }
        if (m.hFull > 0.0) scale *= m.hFull / (hn - h0);
    }

    double sum = 0.0;
    for (size_t i = 0; i < size_t(nH); ++i) {
        if (hWeight[i] == 0.0) continue;
        const float* row = &values[i * size_t(nV)];
        double rowSum = 0.0;
        for (size_t j = 0; j < size_t(nV); ++j)
            rowSum += vWeight[j] * double(row[j]);
        sum += hWeight[i] * rowSum;
    }
    const double lumens = double(peakIntensity) * scale * sum;
    return lumens > 0.0 ? float(lumens) : 0.0f;
}
