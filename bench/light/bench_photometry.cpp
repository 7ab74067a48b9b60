// Photometric files: parse throughput of a large file, the read of a file in absolute photometry
// (whose flux is integrated from its table) against the same file rated, the read and the lookup-
// table build of the largest files the reader accepts, and lookups per second of the engine table
// against a plain bilinear lookup over the same grid (the floor the table must stay near) and the
// reader's own lookup; and one paint of the file dialog's intensity image of the large file through
// its table, against a floor kernel that does the same per-pixel arithmetic by hand.
//
// The largest file the reader accepts has kIesMaxAngles (10,000) angles on an axis and at most
// kIesMaxValues (2,097,152) candela values. Its lookup table is largest under quadrant symmetry,
// which spreads the horizontal angles over the four quadrants: 209 horizontal by 10,000 vertical
// angles (2,090,000 values, a 14 MB file) make a table of 833 x 10,000 cells. BM_ReadLargest and
// BM_BuildLargestTable show what reading it and building that table cost.
#include <benchmark/benchmark.h>

#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "common/mathconst.h"
#include "ies_parser.h"
#include "photometry_preview.h"

namespace {

// The angles lo, lo + step, ... up to hi.
std::vector<float> Steps(double lo, double hi, int count) {
    std::vector<float> out;
    for (int k = 0; k < count; ++k)
        out.push_back(float(lo + (hi - lo) * k / (count - 1)));
    return out;
}

struct FileShape {
    int type;
    float lumens; // -1: absolute photometry
    std::vector<float> v, h;
    std::function<double(double h, double v)> candela; // angles in degrees
};

// A photometric file written into the temporary folder, one horizontal plane per line, and
// removed when the object goes.
class FileOnDisk {
public:
    explicit FileOnDisk(const FileShape& shape) {
        char folder[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "ies", 0, name);
        path = name;
        FILE* f = std::fopen(name, "wb");
        std::fprintf(f, "IESNA:LM-63-2002\n[TEST] synthetic\n[MANUFAC] bench\nTILT=NONE\n");
        std::fprintf(f, "1 %g 1 %d %d %d 2 0.3 0.3 0\n1 1 40\n", double(shape.lumens), int(shape.v.size()),
                     int(shape.h.size()), shape.type);
        for (float a : shape.v)
            std::fprintf(f, "%.9g ", double(a));
        std::fprintf(f, "\n");
        for (float a : shape.h)
            std::fprintf(f, "%.9g ", double(a));
        std::fprintf(f, "\n");
        for (float h : shape.h) {
            for (float v : shape.v)
                std::fprintf(f, "%.3f ", shape.candela(h, v));
            std::fprintf(f, "\n");
        }
        std::fclose(f);
    }
    ~FileOnDisk() { DeleteFileA(path.c_str()); }
    FileOnDisk(const FileOnDisk&) = delete;
    FileOnDisk& operator=(const FileOnDisk&) = delete;
    std::string path;
};

// A downlight, brighter across one axis.
double Downlight(double h, double v) {
    return 1500.0 * std::pow(std::max(0.0, std::cos(DegToRad(v))), 3.0) *
           (1.2 + 0.3 * std::cos(2 * DegToRad(h)));
}

// Type C, one-degree steps over the full sphere: a large file of the usual kind.
const std::string& LargeFile() {
    static FileOnDisk file({IES_TYPE_C, 5000.0f, Steps(0, 180, 181), Steps(0, 360, 361), Downlight});
    return file.path;
}

// A type B floodlight, one-degree steps over the front hemisphere, in absolute photometry (its flux
// is the integral of its table) and rated (the same table with a lumen rating).
double Floodlight(double h, double v) {
    return 20000.0 * std::pow(std::cos(DegToRad(h)) * std::cos(DegToRad(v)), 8.0);
}

const std::string& AbsoluteFloodlight() {
    static FileOnDisk file({IES_TYPE_B, -1.0f, Steps(-90, 90, 181), Steps(-90, 90, 181), Floodlight});
    return file.path;
}

const std::string& RatedFloodlight() {
    static FileOnDisk file({IES_TYPE_B, 10000.0f, Steps(-90, 90, 181), Steps(-90, 90, 181), Floodlight});
    return file.path;
}

// Quadrant-symmetric type C files: 300 x 3000 angles, and the largest the reader accepts.
const std::string& Quadrant300x3000() {
    static FileOnDisk file({IES_TYPE_C, -1.0f, Steps(0, 180, 3000), Steps(0, 90, 300), Downlight});
    return file.path;
}

constexpr int kLargestH = kIesMaxValues / kIesMaxAngles;
const std::string& LargestFile() {
    static_assert(kLargestH * kIesMaxAngles <= kIesMaxValues);
    static FileOnDisk file(
        {IES_TYPE_C, -1.0f, Steps(0, 180, kIesMaxAngles), Steps(0, 90, kLargestH), Downlight});
    return file.path;
}

long FileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

std::vector<Point3> RandomDirections() {
    std::mt19937 random(7);
    std::normal_distribution<float> normal;
    std::vector<Point3> dirs(4096);
    for (Point3& d : dirs)
        d = Normalize(Point3(normal(random), normal(random), normal(random)));
    return dirs;
}

void ReadRepeatedly(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        IES_Parser reader;
        if (reader.ReadFile(path.c_str(), 1) != LP_OK) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(reader.GetTableValue(0, 0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSize(path));
    state.counters["file MB"] = double(FileSize(path)) / (1 << 20);
}

void BuildRepeatedly(benchmark::State& state, const std::string& path) {
    IES_Parser reader;
    if (reader.ReadFile(path.c_str(), 1) != LP_OK) state.SkipWithError("read failed");
    for (auto _ : state) {
        if (reader.BuildLookupTable() != LP_OK) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(reader.GetLookupTable());
    }
    state.counters["file angles"] = double(reader.GetNumHAngles()) * reader.GetNumVAngles();
}

void BM_ParseLargeFile(benchmark::State& state) { ReadRepeatedly(state, LargeFile()); }
BENCHMARK(BM_ParseLargeFile)->Unit(benchmark::kMillisecond);

void BM_BuildTable(benchmark::State& state) { BuildRepeatedly(state, LargeFile()); }
BENCHMARK(BM_BuildTable)->Unit(benchmark::kMillisecond);

void BM_ReadAbsoluteFloodlight(benchmark::State& state) { ReadRepeatedly(state, AbsoluteFloodlight()); }
BENCHMARK(BM_ReadAbsoluteFloodlight)->Unit(benchmark::kMillisecond);

void BM_ReadRatedFloodlight(benchmark::State& state) { ReadRepeatedly(state, RatedFloodlight()); }
BENCHMARK(BM_ReadRatedFloodlight)->Unit(benchmark::kMillisecond);

void BM_ReadQuadrant300x3000(benchmark::State& state) { ReadRepeatedly(state, Quadrant300x3000()); }
BENCHMARK(BM_ReadQuadrant300x3000)->Unit(benchmark::kMillisecond);

void BM_BuildQuadrant300x3000Table(benchmark::State& state) { BuildRepeatedly(state, Quadrant300x3000()); }
BENCHMARK(BM_BuildQuadrant300x3000Table)->Unit(benchmark::kMillisecond);

void BM_ReadLargest(benchmark::State& state) { ReadRepeatedly(state, LargestFile()); }
BENCHMARK(BM_ReadLargest)->Unit(benchmark::kMillisecond);

void BM_BuildLargestTable(benchmark::State& state) { BuildRepeatedly(state, LargestFile()); }
BENCHMARK(BM_BuildLargestTable)->Unit(benchmark::kMillisecond);

template <class Lookup> void RunLookups(benchmark::State& state, Lookup lookup) {
    const std::vector<Point3> dirs = RandomDirections();
    size_t k = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        sum += lookup(dirs[k]);
        k = (k + 1) & (dirs.size() - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_TableLookup(benchmark::State& state) {
    IES_Parser reader;
    reader.ReadFile(LargeFile().c_str(), 1);
    LPLookupTableBase* table = reader.GetLookupTable();
    RunLookups(state, [table](const Point3& d) { return table->GetValue(d); });
}
BENCHMARK(BM_TableLookup);

// The floor: type C angles of the direction, two binary searches, one bilinear blend.
class PlainBilinear {
public:
    explicit PlainBilinear(IES_Parser& r) {
        for (int i = 0; i < r.GetNumHAngles(); ++i)
            h.push_back(r.GetHAngle(i));
        for (int j = 0; j < r.GetNumVAngles(); ++j)
            v.push_back(r.GetVAngle(j));
        for (int i = 0; i < r.GetNumHAngles(); ++i)
            for (int j = 0; j < r.GetNumVAngles(); ++j)
                values.push_back(r.GetTableValue(i, j));
    }
    float operator()(const Point3& d) const {
        float vd = RadToDeg(std::acos(std::clamp(-d.z, -1.0f, 1.0f)));
        if (vd < v.front() || vd > v.back()) return 0.0f;
        float hd = RadToDeg(std::atan2(d.y, d.x));
        if (hd < 0.0f) hd += 360.0f;
        int h0, v0;
        float fh = Bracket(h, hd, h0), fv = Bracket(v, vd, v0);
        const size_t n = v.size();
        const float* r0 = &values[size_t(h0) * n];
        const float* r1 = r0 + n;
        float a = r0[v0] + fh * (r1[v0] - r0[v0]);
        float b = r0[v0 + 1] + fh * (r1[v0 + 1] - r0[v0 + 1]);
        return a + fv * (b - a);
    }

private:
    static float Bracket(const std::vector<float>& a, float x, int& lo) {
        size_t up = size_t(std::lower_bound(a.begin(), a.end(), x) - a.begin());
        up = std::clamp<size_t>(up, 1, a.size() - 1);
        lo = int(up - 1);
        return (x - a[up - 1]) / (a[up] - a[up - 1]);
    }
    std::vector<float> h, v, values;
};

void BM_PlainBilinearLookup(benchmark::State& state) {
    IES_Parser reader;
    reader.ReadFile(LargeFile().c_str(), 1);
    PlainBilinear plain(reader);
    RunLookups(state, [&plain](const Point3& d) { return plain(d); });
}
BENCHMARK(BM_PlainBilinearLookup);

void BM_ReaderDirectLookup(benchmark::State& state) {
    IES_Parser reader;
    reader.ReadFile(LargeFile().c_str(), 1);
    RunLookups(state, [&reader](const Point3& d) { return reader.GetValue(d); });
}
BENCHMARK(BM_ReaderDirectLookup);

// The preview area of the file dialog (110 x 110 dialog units of its 8-point font) and a view that
// looks at the lit half and past the edge of the file's data alike.
constexpr int kPreviewWidth = 165, kPreviewHeight = 180;
constexpr int kViewH = 30, kViewV = 60;

PhotometryPreview PreviewOf(IES_Parser& reader) {
    PhotometryPreview preview;
    preview.reader = &reader;
    preview.hAngle = kViewH;
    preview.vAngle = kViewV;
    preview.useTable = true;
    return preview;
}

// The image inside the preview's border, pixel by pixel through the lookup table.
void BM_PreviewImageThroughTable(benchmark::State& state) {
    IES_Parser reader;
    if (reader.ReadFile(LargeFile().c_str(), 1) != LP_OK || !reader.GetLookupTable())
        state.SkipWithError("read failed");
    const int w = kPreviewWidth - 2, h = kPreviewHeight - 2;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (auto _ : state) {
        RenderIntensityImage(reader, PreviewOf(reader), w, h, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}
BENCHMARK(BM_PreviewImageThroughTable)->Unit(benchmark::kMicrosecond);

// The floor: per pixel the direction, the two rotations, the type C angles, one bilinear lookup
// into the file's own one-degree grid by index, and the grey value, all by hand.
void BM_PreviewImageFloor(benchmark::State& state) {
    IES_Parser reader;
    if (reader.ReadFile(LargeFile().c_str(), 1) != LP_OK) state.SkipWithError("read failed");
    const int nH = reader.GetNumHAngles(), nV = reader.GetNumVAngles();
    std::vector<float> grid(size_t(nH) * size_t(nV));
    for (int i = 0; i < nH; ++i)
        for (int j = 0; j < nV; ++j)
            grid[size_t(i) * size_t(nV) + size_t(j)] = reader.GetTableValue(i, j);
    const int w = kPreviewWidth - 2, h = kPreviewHeight - 2;
    const float ch = std::cos(DegToRad(float(kViewH))), sh = std::sin(DegToRad(float(kViewH)));
    const float cv = std::cos(DegToRad(float(kViewV))), sv = std::sin(DegToRad(float(kViewV)));
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    std::vector<float> ca(static_cast<size_t>(w)), sa(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        ca[size_t(x)] = std::cos(float(x) * kPi / float(w));
        sa[size_t(x)] = std::sin(float(x) * kPi / float(w));
    }
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) {
            const float b = float(y) * kPi / float(h), sb = std::sin(b), cb = std::cos(b);
            for (int x = 0; x < w; ++x) {
                const float dx = sb * ca[size_t(x)], dy = sb * sa[size_t(x)], dz = cb;
                // About Z by the horizontal angle, then about X by the vertical one.
                const float rx = dx * ch - dy * sh, ry0 = dx * sh + dy * ch;
                const float ry = ry0 * cv - dz * sv, rz = ry0 * sv + dz * cv;
                float hd = RadToDeg(std::atan2(ry, rx));
                if (hd < 0.0f) hd += 360.0f;
                const float vd = RadToDeg(std::acos(std::clamp(-rz, -1.0f, 1.0f)));
                const int i = std::min(int(hd), nH - 2), j = std::min(int(vd), nV - 2);
                const float fh = hd - float(i), fv = vd - float(j);
                const float* r0 = &grid[size_t(i) * size_t(nV) + size_t(j)];
                const float* r1 = r0 + nV;
                const float lo = r0[0] + fh * (r1[0] - r0[0]), hi = r0[1] + fh * (r1[1] - r0[1]);
                const float g = (lo + fv * (hi - lo)) * 255.0f;
                const uint32_t grey = g >= 255.0f ? 255u : g > 0.0f ? uint32_t(g) : 0u;
                pixels[size_t(y) * size_t(w) + size_t(x)] = grey << 16 | grey << 8 | grey;
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}
BENCHMARK(BM_PreviewImageFloor)->Unit(benchmark::kMicrosecond);

// The whole paint into a memory bitmap: background, the image, the cube's edges and the labels.
void BM_PreviewPaint(benchmark::State& state) {
    IES_Parser reader;
    if (reader.ReadFile(LargeFile().c_str(), 1) != LP_OK) state.SkipWithError("read failed");
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kPreviewWidth;
    info.bmiHeader.biHeight = -kPreviewHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT area = {0, 0, kPreviewWidth, kPreviewHeight};
    for (auto _ : state) {
        PaintPhotometryPreview(dc, area, PreviewOf(reader));
        GdiFlush();
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    state.SetItemsProcessed(int64_t(state.iterations()) * (kPreviewWidth - 2) * (kPreviewHeight - 2));
}
BENCHMARK(BM_PreviewPaint)->Unit(benchmark::kMicrosecond);

} // namespace
