// The noise functions: gradient noise, cellular noise, its fractal sum and smoothstep, and the
// tests' answerer in front of them.
#include "host/noise.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include "host/testing/noise.h"

namespace {

// Null means that the host's own functions answer. The pointer is not owned; each public function
// loads it once per call and stays with that value.
std::atomic<NoiseAnswerer*> g_answerer{nullptr};

// A coordinate that is not finite counts as 0.
double Coordinate(float c) { return std::isfinite(c) ? double(c) : 0.0; }

// The lattice index of a cell coordinate (an integer-valued double), repeating every 65536.
uint32_t Wrap(double c) {
    // fmod keeps the sign of c, so negative results are moved up by one period: -3 becomes 65533
    // and 65537 becomes 1. That keeps the lattice continuous across 0.
    double w = std::fmod(c, 65536.0);
    if (w < 0.0) w += 65536.0;
    return uint32_t(w) & 0xffffu;
}

// The lattice index d cells on from index i.
uint32_t Next(uint32_t i, int d) { return (i + uint32_t(d)) & 0xffffu; }

// The products wrap modulo 2^32, which unsigned arithmetic defines, and the shift and multiply
// rounds spread each index over the whole word. Changing one constant changes the patterns of all
// the noise functions here.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t z, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ z * 0xcb1ab31fu ^ seed * 0x9e3779b9u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// [0, 1)
double Unit(uint32_t h) { return double(h >> 8) / 16777216.0; }

// NaN has to be caught first, since std::clamp would hand it through. Infinities end up at plus or
// minus FLT_MAX.
float Finite(double v) {
    if (std::isnan(v)) return 0.0f;
    return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

// The twelve edge directions of a cube, the gradients of the lattice.
const double kGradients[12][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                  {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1}};

// Runs from 0 at t = 0 through 0.5 at t = 0.5 to 1 at t = 1. Its first and second derivatives are
// 0 at both ends, so neighbouring cells join without a crease.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Blends the eight corners of the cell around p, where a corner's value is its gradient dotted
// with the offset from that corner to p. At a lattice point the offset and the fades are 0, so the
// result there is 0.
float OwnNoise3(const Point3& p) {
    const double c[3] = {Coordinate(p.x), Coordinate(p.y), Coordinate(p.z)};
    double cell[3], f[3], u[3];
    for (int j = 0; j < 3; ++j) {
        // floor, not truncation, keeps the fraction in 0 to 1 for negative input too: -0.25 gives
        // cell -1 and fraction 0.75.
        cell[j] = std::floor(c[j]);
        f[j] = c[j] - cell[j];
        u[j] = Fade(f[j]);
    }
    const uint32_t w[3] = {Wrap(cell[0]), Wrap(cell[1]), Wrap(cell[2])};
    double corner[2][2][2];
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy)
            for (int dz = 0; dz < 2; ++dz) {
                // Seed 0 keeps the gradients apart from the cell features, which use seeds 1 to 4.
                const double* g = kGradients[Hash(Next(w[0], dx), Next(w[1], dy), Next(w[2], dz), 0) % 12];
                corner[dx][dy][dz] = g[0] * (f[0] - dx) + g[1] * (f[1] - dy) + g[2] * (f[2] - dz);
            }
    // The corners are merged along x first, then y, then z, each with that axis's own fade.
    double x00 = Lerp(corner[0][0][0], corner[1][0][0], u[0]),
           x10 = Lerp(corner[0][1][0], corner[1][1][0], u[0]);
    double x01 = Lerp(corner[0][0][1], corner[1][0][1], u[0]),
           x11 = Lerp(corner[0][1][1], corner[1][1][1], u[0]);
    double v = Lerp(Lerp(x00, x10, u[1]), Lerp(x01, x11, u[1]), u[2]);
    return float(std::clamp(v, -1.0, 1.0));
}

// The feature point of one lattice cube, in the unwrapped coordinates of the query, so that
// distances come out right where the lattice indices wrap.
struct Feature {
    double point[3];
    double dist;
    int id;
};

double Distance(const double a[3], const double b[3]) {
    double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

void OwnCell(const Point3& v, int n, float* dist, int* ids, Point3* grads, float gradStep) {
    // Entries past kMaxCellDistances are not written, so a caller that asks for more finds the
    // rest of its arrays unchanged.
    n = std::min(n, int(kMaxCellDistances));
    // dist is required: without it ids and grads are not filled either.
    if (n <= 0 || !dist) return;
    const double p[3] = {Coordinate(v.x), Coordinate(v.y), Coordinate(v.z)};
    const double base[3] = {std::floor(p[0]), std::floor(p[1]), std::floor(p[2])};
    // The wrapped indices feed the hash, while the unwrapped base places the points.
    const uint32_t w[3] = {Wrap(base[0]), Wrap(base[1]), Wrap(base[2])};
    // The n nearest, nearest first; of equal distances the cube met first comes first, so the
    // answer never depends on how the list is kept.
    Feature features[kMaxCellDistances];
    int have = 0;
    // Looks through the 27 cubes around the query, with one hashed feature point in each.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                const double cell[3] = {base[0] + dx, base[1] + dy, base[2] + dz};
                // An offset of -1 works through unsigned wrap and the mask: index 0 leads to
                // 65535.
                const uint32_t x = Next(w[0], dx), y = Next(w[1], dy), z = Next(w[2], dz);
                Feature f;
                for (int j = 0; j < 3; ++j)
                    f.point[j] = cell[j] + Unit(Hash(x, y, z, uint32_t(j + 1)));
                f.dist = Distance(p, f.point);
                // Once the list is full, a feature that is not strictly nearer than the last one
                // is dropped; the strict test is what lets the first met win a tie.
                if (have == n && !(f.dist < features[n - 1].dist)) continue;
                // Insertion into a sorted list: append while there is room, otherwise overwrite
                // the last. With n = 2 and distances 0.2 and 0.5 held, a new 0.3 starts at k = 1,
                // is not below 0.2, and replaces 0.5.
                int k = have < n ? have++ : n - 1;
                for (; k > 0 && f.dist < features[k - 1].dist; --k)
                    features[k] = features[k - 1];
                // Seed 4 makes the id independent of the point's position. The shift leaves 24
                // bits, so the id is never negative as an int.
                f.id = int(Hash(x, y, z, 4) >> 8);
                features[k] = f;
            }
    for (int k = 0; k < n; ++k) {
        const Feature& f = features[k];
        dist[k] = Finite(f.dist);
        if (ids) ids[k] = f.id;
        if (!grads) continue;
        double g[3];
        for (int j = 0; j < 3; ++j) {
            // With a positive step the gradient is a central difference, half a step to each side,
            // measured to this same feature even if another would be nearer at the shifted point.
            // Otherwise it is the exact one: the unit vector pointing away from the feature.
            if (gradStep > 0.0f) {
                double plus[3] = {p[0], p[1], p[2]}, minus[3] = {p[0], p[1], p[2]};
                plus[j] += 0.5 * gradStep;
                minus[j] -= 0.5 * gradStep;
                g[j] = (Distance(plus, f.point) - Distance(minus, f.point)) / double(gradStep);
            } else {
                // On the feature point itself the direction is undefined, and 0 avoids the
                // division by zero.
                g[j] = f.dist > 0.0 ? (p[j] - f.point[j]) / f.dist : 0.0;
            }
        }
        grads[k] = Point3(Finite(g[0]), Finite(g[1]), Finite(g[2]));
    }
}

void OwnFractalCell(const Point3& v, float iterations, float lacunarity, int n, float* dist, int* ids,
                    Point3* grads, float gradStep) {
    n = std::min(n, int(kMaxCellDistances));
    if (n <= 0 || !dist) return;
    // Iterations are held to 1 to 16, which bounds the work; a value that is not finite counts as
    // 1.
    const double its = std::isfinite(iterations) ? std::clamp(double(iterations), 1.0, 16.0) : 1.0;
    const int octaves = int(std::ceil(its));
    const double lac = std::isfinite(lacunarity) ? double(lacunarity) : 0.0;
    double sumDist[kMaxCellDistances] = {}, sumGrad[kMaxCellDistances][3] = {};
    float d[kMaxCellDistances];
    int id[kMaxCellDistances];
    Point3 g[kMaxCellDistances];
    double weight = 1.0, scale = 1.0;
    const Point3 p(float(Coordinate(v.x)), float(Coordinate(v.y)), float(Coordinate(v.z)));
    for (int k = 0; k < octaves; ++k) {
        // A fractional count fades the last octave in: 2.3 runs three octaves, the third at 2.3 -
        // 2 = 0.3 of its weight. So the sum changes without a jump as iterations grows.
        double w = k == octaves - 1 && its < double(octaves) ? weight * (its - double(k)) : weight;
        OwnCell(p * float(scale), n, d, id, grads ? g : nullptr, gradStep);
        // The ids come from the first octave alone; distances and gradients are summed over all of
        // them.
        if (k == 0 && ids) std::copy(id, id + n, ids);
        for (int j = 0; j < n; ++j) {
            sumDist[j] += w * double(d[j]);
            if (!grads) continue;
            // The octave is sampled at p * scale, so by the chain rule its gradient with respect
            // to p carries the factor scale.
            sumGrad[j][0] += w * scale * double(g[j].x);
            sumGrad[j][1] += w * scale * double(g[j].y);
            sumGrad[j][2] += w * scale * double(g[j].z);
        }
        // lacunarity multiplies the weight from octave to octave, while the frequency is doubled
        // whatever its value.
        weight *= lac;
        scale *= 2.0;
    }
    for (int j = 0; j < n; ++j) {
        dist[j] = Finite(sumDist[j]);
        if (grads) grads[j] = Point3(Finite(sumGrad[j][0]), Finite(sumGrad[j][1]), Finite(sumGrad[j][2]));
    }
}

// Written as !(v > 0.0) so that NaN gives 0 as well.
float Clamp01(double v) { return !(v > 0.0) ? 0.0f : v > 1.0 ? 1.0f : float(v); }

float OwnSmoothstep(float a, float b, float x) {
    // Equal edges make a hard step and avoid a division by zero. Edges in reverse order work too
    // and give a falling curve: a = 1, b = 0, x = 0.25 gives t = 0.75 and the result 0.84375.
    if (a == b) return x >= a ? 1.0f : 0.0f;
    double t = Clamp01((double(x) - double(a)) / (double(b) - double(a)));
    return float(t * t * (3.0 - 2.0 * t));
}

} // namespace

// Returns the previous answerer, so that a caller can put it back afterwards.
NoiseAnswerer* SetNoiseAnswerer(NoiseAnswerer* answerer) { return g_answerer.exchange(answerer); }

float noise3(Point3 p) {
    if (NoiseAnswerer* a = g_answerer.load()) {
        NoiseCall call;
        call.function = NoiseCall::kNoise3;
        call.p = p;
        float v;
        // An answerer that returns false declines the call, and the host's own function answers
        // instead.
        if (a->Noise3(call, v)) return v;
    }
    return OwnNoise3(p);
}

namespace {

// The record of a call of either cell function.
NoiseCall CellCall(NoiseCall::Function f, const Point3& v, int n, const int* ids, const Point3* grads,
                   float gradStep) {
    NoiseCall call;
    call.function = f;
    call.p = v;
    call.n = n;
    // The record says whether ids and gradients were asked for, not where they go; the arrays
    // themselves are passed to Cell() beside it.
    call.ids = ids != nullptr;
    call.grads = grads != nullptr;
    call.gradStep = gradStep;
    return call;
}

} // namespace

// The answerer sees the arguments as the caller gave them, before OwnCell() caps n or replaces
// coordinates that are not finite.
void CellFunction(Point3 v, int n, float* dist, int* ids, Point3* grads, float gradStep) {
    if (NoiseAnswerer* a = g_answerer.load())
        if (a->Cell(CellCall(NoiseCall::kCell, v, n, ids, grads, gradStep), dist, ids, grads)) return;
    OwnCell(v, n, dist, ids, grads, gradStep);
}

void FractalCellFunction(Point3 v, float iterations, float lacunarity, int n, float* dist, int* ids,
                         Point3* grads, float gradStep) {
    if (NoiseAnswerer* a = g_answerer.load()) {
        NoiseCall call = CellCall(NoiseCall::kFractalCell, v, n, ids, grads, gradStep);
        call.iterations = iterations;
        call.lacunarity = lacunarity;
        if (a->Cell(call, dist, ids, grads)) return;
    }
    OwnFractalCell(v, iterations, lacunarity, n, dist, ids, grads, gradStep);
}

float smoothstep(float a, float b, float x) {
    if (NoiseAnswerer* ans = g_answerer.load()) {
        NoiseCall call;
        call.function = NoiseCall::kSmoothstep;
        call.a = a;
        call.b = b;
        call.x = x;
        float v;
        if (ans->Smoothstep(call, v)) return v;
    }
    return OwnSmoothstep(a, b, x);
}

namespace {

// The 32 gradients of the four-dimensional lattice: the edge directions of a hypercube, each
// with one component 0 and the others +-1.
struct Gradients4 {
    double g[32][4];
    Gradients4() {
        int k = 0;
        for (int zero = 0; zero < 4; ++zero)
            for (int signs = 0; signs < 8; ++signs, ++k) {
                // bit moves on at the nonzero components alone, so the three bits of signs cover
                // exactly those. Entry 10 has zero = 1 and signs = 2, which gives {1, 0, -1, 1}.
                int bit = 0;
                for (int j = 0; j < 4; ++j)
                    g[k][j] = j == zero ? 0.0 : ((signs >> bit++) & 1) ? -1.0 : 1.0;
            }
    }
};

float OwnNoise4(const Point3& p, float phase) {
    // Built once, at the first call, and shared by later ones.
    static const Gradients4 gradients;
    const double c[4] = {Coordinate(p.x), Coordinate(p.y), Coordinate(p.z), Coordinate(phase)};
    double cell[4], f[4], u[4];
    for (int j = 0; j < 4; ++j) {
        cell[j] = std::floor(c[j]);
        f[j] = c[j] - cell[j];
        u[j] = Fade(f[j]);
    }
    // The 16 corners' values, interpolated along x, then y, z and the phase.
    double v[16];
    // Bits 0 to 3 of k are the corner's offsets along x, y, z and the phase; the folding below
    // relies on this order.
    for (int k = 0; k < 16; ++k) {
        const int d[4] = {k & 1, (k >> 1) & 1, (k >> 2) & 1, (k >> 3) & 1};
        // The phase's lattice index is the seed, beyond the seeds the cell features use.
        const uint32_t seed = Wrap(cell[3] + d[3]) + 5u;
        const double* g =
            gradients.g[Hash(Wrap(cell[0] + d[0]), Wrap(cell[1] + d[1]), Wrap(cell[2] + d[2]), seed) % 32];
        v[k] = 0.0;
        for (int j = 0; j < 4; ++j)
            v[k] += g[j] * (f[j] - d[j]);
    }
    // Each pass merges neighbouring pairs along one axis, 16 values to 8, 4, 2 and 1, and the next
    // axis moves into bit 0. Working in place is fine because entry k is written after 2k and 2k +
    // 1 are read, and later pairs lie higher.
    for (int axis = 0, n = 16; axis < 4; ++axis, n /= 2)
        for (int k = 0; k < n / 2; ++k)
            v[k] = Lerp(v[2 * k], v[2 * k + 1], u[axis]);
    return float(std::clamp(v[0], -1.0, 1.0));
}

} // namespace

float noise4(Point3 p, float phase) {
    if (NoiseAnswerer* a = g_answerer.load()) {
        NoiseCall call;
        call.function = NoiseCall::kNoise4;
        call.p = p;
        call.phase = phase;
        float v;
        if (a->Noise4(call, v)) return v;
    }
    return OwnNoise4(p, phase);
}
