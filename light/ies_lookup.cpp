// Photometric angle conventions, the reader's own interpolation, the flux of absolute photometry
// and the engine lookup table built from the file's angles.
#include "ies_parser.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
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

void SortUnique(std::vector<float>& a) {
    // A non-finite angle (only a damaged record holds one) has no place on an axis.
    a.erase(std::remove_if(a.begin(), a.end(), [](float x) { return !std::isfinite(x); }), a.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
}

// Fills a table through the setters of its own type, in the order the engine expects.
template <class Table, class ValueAt>
Table* FillTable(const std::vector<float>& hList, const std::vector<float>& vList, ValueAt valueAt) {
    std::unique_ptr<Table> table(new Table);
    const int nh = int(hList.size()), nv = int(vList.size());
    table->SetSize(nh, nv);
    for (int i = 0; i < nh; ++i)
        table->SetHAngle(i, hList[size_t(i)]);
    for (int j = 0; j < nv; ++j)
        table->SetVAngle(j, vList[size_t(j)]);
    for (int i = 0; i < nh; ++i)
        for (int j = 0; j < nv; ++j)
            table->SetValue(i, j, valueAt(hList[size_t(i)], vList[size_t(j)]));
    return table.release();
}

// Resolution of the flux integral over the sphere.
constexpr int kFluxPolarSteps = 180;
constexpr int kFluxAzimuthSteps = 360;
} // namespace

Point3 IES_Parser::AnglesToDir(float h, float v) {
    const float hr = DegToRad(h), vr = DegToRad(v);
    if (photometricType == IES_TYPE_C)
        return Point3(std::sin(vr) * std::cos(hr), std::sin(vr) * std::sin(hr), -std::cos(vr));
    if (photometricType == IES_TYPE_B)
        return Point3(std::cos(vr) * std::sin(hr), std::cos(hr) * std::sin(vr), -std::cos(hr) * std::cos(vr));
    return Point3(0.0f, 0.0f, 0.0f);
}

void IES_Parser::DirToAngles(Point3 dir, float* h, float* v) {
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

void IES_Parser::GetHAngleRange(float* lo, float* hi) {
    *lo = photometricType == IES_TYPE_B ? -90.0f : 0.0f;
    *hi = photometricType == IES_TYPE_C ? 360.0f : (photometricType == IES_TYPE_B ? 90.0f : 0.0f);
}

void IES_Parser::GetVAngleRange(float* lo, float* hi) {
    *lo = photometricType == IES_TYPE_B ? -90.0f : 0.0f;
    *hi = photometricType == IES_TYPE_C ? 180.0f : (photometricType == IES_TYPE_B ? 90.0f : 0.0f);
}

float IES_Parser::GetValue(Point3 dir) {
    float h = 0.0f, v = 0.0f;
    DirToAngles(dir, &h, &v);
    return Interpolate(h, v);
}

float IES_Parser::DirValue(Point3 dir) {
    float h = 0.0f, v = 0.0f;
    DirToAngles(dir, &h, &v);
    return InterpolateData(h, v);
}

float IES_Parser::Interpolate(float h, float v) { return loaded ? InterpolateData(h, v) : 0.0f; }

float IES_Parser::InterpolateData(float h, float v) const {
    if (!HasData()) return 0.0f;
    if (photometricType == IES_TYPE_C) {
        if (v < vAngles.front() || v > vAngles.back()) return 0.0f;
        const float h0 = hAngles.front(), hn = hAngles.back();
        if (h < h0) {
            if (h0 != 90.0f) return 0.0f;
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
        if (v < vAngles.front()) v = -v;
        if (h < hAngles.front()) h = -h;
        if (v > 90.0f || h > 90.0f) return 0.0f;
    }
    int h0, h1, v0, v1;
    float fh, fv;
    BracketList(hAngles, h, h0, h1, fh);
    BracketList(vAngles, v, v0, v1, fv);
    const float* r0 = &values[size_t(h0) * size_t(nV)];
    const float* r1 = &values[size_t(h1) * size_t(nV)];
    float a = r0[v0] + fh * (r1[v0] - r0[v0]);
    float b = r0[v1] + fh * (r1[v1] - r0[v1]);
    return a + fv * (b - a);
}

// Lumens of the candela table: the peak times the normalised intensity integrated over the
// sphere (midpoint rule on a one-degree grid); never negative.
float IES_Parser::IntegratedFlux() {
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

int IES_Parser::BuildLookupTable() {
    DeleteLookupTable();
    if (!loaded || !HasData()) return LP_ERR_NO_DATA;
    if (photometricType != IES_TYPE_C && photometricType != IES_TYPE_B) return IES_ERR_PHOTOMETRY_TYPE;

    // The horizontal axis covers the type's whole range: the file's angles and their mirror
    // images by the symmetry, whose values the folded lookup supplies.
    std::vector<float> hList, vList(vAngles);
    for (float h : hAngles) {
        hList.push_back(h);
        if (photometricType == IES_TYPE_C) {
            if (symmetry & LP_SYMMETRY_QUADRANT) {
                hList.insert(hList.end(), {180.0f - h, h + 180.0f, 360.0f - h});
            } else if (symmetry & LP_SYMMETRY_BILATERAL) {
                hList.push_back(360.0f - h);
            } else if (symmetry & LP_SYMMETRY_BILATERAL_90) {
                hList.push_back(h <= 180.0f ? 180.0f - h : 540.0f - h);
            }
        } else if (symmetry & LP_SYMMETRY_BILATERAL) {
            hList.push_back(-h);
        }
    }
    if (photometricType == IES_TYPE_C)
        hList.insert(hList.end(), {0.0f, 360.0f});
    else
        hList.insert(hList.end(), {0.0f, -90.0f, 90.0f});
    SortUnique(hList);
    SortUnique(vList);

    auto valueAt = [this](float h, float v) { return Interpolate(h, v); };
    try {
        if (photometricType == IES_TYPE_C)
            lookupTable = FillTable<LPLookupTableTypeC>(hList, vList, valueAt);
        else
            lookupTable = FillTable<LPLookupTableTypeB>(hList, vList, valueAt);
        lookupTable->Prepare();
    } catch (const std::bad_alloc&) {
        DeleteLookupTable();
        return LP_ERR_NO_MEMORY;
    }
    return LP_OK;
}
