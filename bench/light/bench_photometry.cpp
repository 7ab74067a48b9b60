// Photometric files: parse throughput of a large file, and lookups per second of the engine
// table built from it against a plain bilinear lookup over the same grid (the floor the table
// must stay near) and the reader's own direct lookup.
#include <benchmark/benchmark.h>

#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include "common/mathconst.h"
#include "ies_parser.h"

namespace {

constexpr int kH = 361, kV = 181; // one-degree steps over the full sphere

// A type C file of kH x kV angles, one horizontal plane per line, written once into the
// temporary folder and removed at exit.
class LargeFileOnDisk {
public:
    LargeFileOnDisk() {
        char folder[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "ies", 0, name);
        path = name;
        FILE* f = std::fopen(name, "wb");
        std::fprintf(f, "IESNA:LM-63-2002\n[TEST] synthetic\n[MANUFAC] bench\nTILT=NONE\n");
        std::fprintf(f, "1 5000 1 %d %d 1 2 0.3 0.3 0\n1 1 40\n", kV, kH);
        for (int j = 0; j < kV; ++j)
            std::fprintf(f, "%d ", j);
        std::fprintf(f, "\n");
        for (int i = 0; i < kH; ++i)
            std::fprintf(f, "%d ", i);
        std::fprintf(f, "\n");
        for (int i = 0; i < kH; ++i) {
            for (int j = 0; j < kV; ++j) {
                double v = DegToRad(double(j)), h = DegToRad(double(i));
                double cd =
                    1500.0 * std::pow(std::max(0.0, std::cos(v)), 3.0) * (1.2 + 0.3 * std::cos(2 * h));
                std::fprintf(f, "%.3f ", cd);
            }
            std::fprintf(f, "\n");
        }
        std::fclose(f);
    }
    ~LargeFileOnDisk() { DeleteFileA(path.c_str()); }
    std::string path;
};

const std::string& LargeFile() {
    static LargeFileOnDisk file;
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

void BM_ParseLargeFile(benchmark::State& state) {
    const std::string& path = LargeFile();
    for (auto _ : state) {
        IES_Parser reader;
        if (reader.ReadFile(path.c_str(), 1) != LP_OK) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(reader.GetTableValue(0, 0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileSize(path));
}
BENCHMARK(BM_ParseLargeFile)->Unit(benchmark::kMillisecond);

void BM_BuildTable(benchmark::State& state) {
    IES_Parser reader;
    reader.ReadFile(LargeFile().c_str(), 1);
    for (auto _ : state) {
        reader.BuildLookupTable();
        benchmark::DoNotOptimize(reader.GetLookupTable());
    }
}
BENCHMARK(BM_BuildTable)->Unit(benchmark::kMillisecond);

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

} // namespace
