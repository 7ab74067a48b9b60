// The engine's photometric lookup tables: a bilinear grid over two angle axes with a uniform bin
// index per axis, so that a lookup costs two short scans instead of two searches.
#include "support/photometry_tables.h"

#include <algorithm>
#include <cmath>
#include "common/mathconst.h"

namespace {
// Bins per axis angle: enough that a bin rarely holds more than one angle.
constexpr int kBinsPerAngle = 2;

// The mirrored axis of one that starts at 0 or above: -a[n-1] .. -a[0] (without a second 0)
// followed by a; sources[k] is the original index that position k takes its values from.
std::vector<int> MirrorAxis(std::vector<float>& a) {
    std::vector<float> out;
    std::vector<int> sources;
    const int n = int(a.size());
    for (int k = n - 1; k >= 0; --k) {
        if (a[size_t(k)] == 0.0f) continue;
        out.push_back(-a[size_t(k)]);
        sources.push_back(k);
    }
    for (int k = 0; k < n; ++k) {
        out.push_back(a[size_t(k)]);
        sources.push_back(k);
    }
    a.swap(out);
    return sources;
}

bool StartsAtZeroOrAbove(const std::vector<float>& a) { return !a.empty() && a.front() >= 0.0f; }
} // namespace

void LPLookupTableTypeC::Axis::BuildIndex() {
    const int n = int(angles.size());
    start.clear();
    if (n == 0) return;
    first = angles.front();
    const float span = angles.back() - first;
    const int bins = std::max(1, kBinsPerAngle * n);
    binScale = span > 0.0f ? float(bins) / span : 0.0f;
    // start[b] counts the angles whose own bin lies below b; computed with the lookup's own
    // arithmetic so that every angle counted there is below any value that falls in bin b.
    start.assign(size_t(bins), 0);
    int k = 0;
    for (int b = 0; b < bins; ++b) {
        while (k < n) {
            float t = (angles[size_t(k)] - first) * binScale;
            int bk = t > 0.0f ? (t < float(bins) ? int(t) : bins - 1) : 0;
            if (bk >= b) break;
            ++k;
        }
        start[size_t(b)] = k;
    }
}

void LPLookupTableTypeC::Axis::Bracket(float x, int& lo, int& hi, float& f) const {
    const int n = int(angles.size());
    int k = 0;
    if (!start.empty()) {
        const int bins = int(start.size());
        float t = (x - first) * binScale;
        k = start[size_t(t > 0.0f ? (t < float(bins) ? int(t) : bins - 1) : 0)];
    }
    while (k < n && angles[size_t(k)] < x)
        ++k;
    // k is now the first index whose angle is at least x; beyond either end the end holds.
    if (k == 0 || k == n) {
        lo = hi = (k == 0 ? 0 : n - 1);
        f = 0.0f;
        return;
    }
    lo = k - 1;
    hi = k;
    f = (x - angles[size_t(lo)]) / (angles[size_t(hi)] - angles[size_t(lo)]);
}

LPLookupTableTypeC::LPLookupTableTypeC() = default;
LPLookupTableTypeC::~LPLookupTableTypeC() = default;

void LPLookupTableTypeC::SetSize(int nh, int nv) {
    nH = std::max(0, nh);
    nV = std::max(0, nv);
    horizontal = Axis();
    vertical = Axis();
    horizontal.angles.assign(size_t(nH), 0.0f);
    vertical.angles.assign(size_t(nV), 0.0f);
    values.assign(size_t(nH) * size_t(nV), 0.0f);
}

void LPLookupTableTypeC::SetHAngle(int i, float degrees) {
    if (i >= 0 && i < nH) horizontal.angles[size_t(i)] = degrees;
}

void LPLookupTableTypeC::SetVAngle(int j, float degrees) {
    if (j >= 0 && j < nV) vertical.angles[size_t(j)] = degrees;
}

void LPLookupTableTypeC::SetValue(int i, int j, float value) {
    if (i >= 0 && i < nH && j >= 0 && j < nV) values[size_t(i) * size_t(nV) + size_t(j)] = value;
}

void LPLookupTableTypeC::Prepare() {
    horizontal.BuildIndex();
    vertical.BuildIndex();
}

float LPLookupTableTypeC::Lookup(float u, float w) const {
    int h0, h1, v0, v1;
    float fh, fv;
    horizontal.Bracket(u, h0, h1, fh);
    vertical.Bracket(w, v0, v1, fv);
    const float* r0 = &values[size_t(h0) * size_t(nV)];
    const float* r1 = &values[size_t(h1) * size_t(nV)];
    float a = r0[v0] + fh * (r1[v0] - r0[v0]);
    float b = r0[v1] + fh * (r1[v1] - r0[v1]);
    return a + fv * (b - a);
}

float LPLookupTableTypeC::GetValue(Point3 dir) {
    if (nH == 0 || nV == 0) return 0.0f;
    float u, w;
    if (!DirToUV(dir, u, w)) return 0.0f;
    return Lookup(u, w);
}

int LPLookupTableTypeC::DirToUV(Point3& dir, float& u, float& w) {
    float down = std::clamp(-dir.z, -1.0f, 1.0f);
    w = RadToDeg(std::acos(down));
    if (w < vertical.angles.front() || w > vertical.angles.back()) return 0;
    u = RadToDeg(std::atan2(dir.y, dir.x));
    if (u < 0.0f) u += 360.0f;
    return 1;
}

LPLookupTableTypeB::LPLookupTableTypeB() = default;
LPLookupTableTypeB::~LPLookupTableTypeB() = default;

void LPLookupTableTypeB::SetHAngle(int i, float degrees) { LPLookupTableTypeC::SetHAngle(i, degrees); }
void LPLookupTableTypeB::SetVAngle(int j, float degrees) { LPLookupTableTypeC::SetVAngle(j, degrees); }

void LPLookupTableTypeB::MirrorH() {
    std::vector<int> src = MirrorAxis(horizontal.angles);
    std::vector<float> out;
    out.reserve(src.size() * size_t(nV));
    for (int row : src) {
        const float* r = &values[size_t(row) * size_t(nV)];
        out.insert(out.end(), r, r + nV);
    }
    values.swap(out);
    nH = int(src.size());
}

void LPLookupTableTypeB::MirrorV() {
    std::vector<int> src = MirrorAxis(vertical.angles);
    const int newV = int(src.size());
    std::vector<float> out;
    out.reserve(size_t(nH) * size_t(newV));
    for (int i = 0; i < nH; ++i) {
        const float* r = &values[size_t(i) * size_t(nV)];
        for (int col : src)
            out.push_back(r[col]);
    }
    values.swap(out);
    nV = newV;
}

void LPLookupTableTypeB::Prepare() {
    if (nH > 0 && nV > 0) {
        if (StartsAtZeroOrAbove(horizontal.angles)) MirrorH();
        if (StartsAtZeroOrAbove(vertical.angles)) MirrorV();
    }
    LPLookupTableTypeC::Prepare();
}

int LPLookupTableTypeB::DirToUV(Point3& dir, float& u, float& w) {
    // Straight behind the light both tilts would be atan2(0, 0): not covered.
    if (dir.x == 0.0f && dir.y == 0.0f && !(dir.z < 0.0f)) return 0;
    // Directions above the horizon count as on it.
    float t = dir.z < 0.0f ? -dir.z : 0.0f;
    u = RadToDeg(std::atan2(dir.x, t));
    w = RadToDeg(std::atan2(dir.y, t));
    return 1;
}
