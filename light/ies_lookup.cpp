// Photometric angle conventions, the reader's own lookup and the engine lookup table built from
// the file's angles.
#include "ies_parser.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include "common/mathconst.h"

namespace {
void SortUnique(std::vector<float>& a) {
    // A non-finite angle (only a damaged record holds one) has no place on an axis.
    a.erase(std::remove_if(a.begin(), a.end(), [](float x) { return !std::isfinite(x); }), a.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
}

// Fills a table through the setters of its own type, in the order the engine expects; valueAt
// takes the indices into both lists.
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
            table->SetValue(i, j, valueAt(size_t(i), size_t(j)));
    return table.release();
}
} // namespace

Point3 IES_Parser::AnglesToDir(float h, float v) {
    const float hr = DegToRad(h), vr = DegToRad(v);
    if (photometricType == IES_TYPE_C)
        return Point3(std::sin(vr) * std::cos(hr), std::sin(vr) * std::sin(hr), -std::cos(vr));
    if (photometricType == IES_TYPE_B)
        return Point3(std::cos(vr) * std::sin(hr), std::cos(hr) * std::sin(vr), -std::cos(hr) * std::cos(vr));
    return Point3(0.0f, 0.0f, 0.0f);
}

void IES_Parser::DirToAngles(Point3 dir, float* h, float* v) { AnglesOf(dir, h, v); }

void IES_Parser::GetHAngleRange(float* lo, float* hi) {
    *lo = photometricType == IES_TYPE_B ? -90.0f : 0.0f;
    *hi = photometricType == IES_TYPE_C ? 360.0f : (photometricType == IES_TYPE_B ? 90.0f : 0.0f);
}

void IES_Parser::GetVAngleRange(float* lo, float* hi) {
    *lo = photometricType == IES_TYPE_B ? -90.0f : 0.0f;
    *hi = photometricType == IES_TYPE_C ? 180.0f : (photometricType == IES_TYPE_B ? 90.0f : 0.0f);
}

float IES_Parser::GetValue(Point3 dir) { return loaded ? DirValue(dir) : 0.0f; }

float IES_Parser::Interpolate(float h, float v) { return loaded ? InterpolateData(h, v) : 0.0f; }

int IES_Parser::BuildLookupTable() {
    DeleteLookupTable();
    if (!loaded || !HasData()) return LP_ERR_NO_DATA;
    if (photometricType != IES_TYPE_C && photometricType != IES_TYPE_B) return IES_ERR_PHOTOMETRY_TYPE;

    try {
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

        // Interpolate at every cell, each axis folded and bracketed once for its whole line.
        std::vector<AxisPoint> hPoints, vPoints;
        for (float h : hList)
            hPoints.push_back(HPoint(h));
        for (float v : vList)
            vPoints.push_back(VPoint(v));
        auto valueAt = [&](size_t i, size_t j) { return Blend(hPoints[i], vPoints[j]); };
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
