// A fixed, bounded run of mutated scenes through the loader. The seeds are saved from an instance
// of every class in the class directory once every module of the plug-in folder is loaded (as the
// host program loads them), so a module added later is covered without a line of its own, and
// from a scene of every kind of chunk the host writes.
//
// A case fails on a crash or a hang (the case is printed before the program ends), on objects or
// heap left behind, on success for a cut scene, and on a success whose objects do not save and
// load again. OSTREL_MUTATION_CASE=<index> runs that one case alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include "host/interface.h"
#include "host/scene.h"
#include "host/scriptrun.h"
#include "host/testing/leaks.h"
#include "host/utilobj.h"
#include "inventory.h"
#include "ostrelcore/testing.h"
#include "rich_scene.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSeed = 0x5eed2044;
constexpr int kCases = 3000;
constexpr int kHangSeconds = 10;

// The case under way, for the crash filter and the watchdog: written before the case runs, in
// a fixed buffer, so that even a fault deep in the stack can print it.
char g_current[256] = "";
std::atomic<int> g_case{-1};
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

void PrintCurrent(const char* why) {
    char line[320];
    int n = snprintf(line, sizeof line, "%s in mutation case %s\n", why, g_current);
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, DWORD(n > 0 ? n : 0), &written, nullptr);
}

LONG WINAPI ReportCase(EXCEPTION_POINTERS* info) {
    PrintCurrent("fault");
    return g_previousFilter ? g_previousFilter(info) : EXCEPTION_EXECUTE_HANDLER;
}

// Ends the program when one case runs longer than kHangSeconds.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              int seen = -2, still = 0;
              while (!stop_) {
                  Sleep(250);
                  int now = g_case.load();
                  still = now == seen ? still + 1 : 0;
                  seen = now;
                  if (now >= 0 && still >= kHangSeconds * 4) {
                      PrintCurrent("hang");
                      TerminateProcess(GetCurrentProcess(), 3);
                  }
              }
          }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A small deterministic generator: each case has its own, so a case replays alone.
class Random {
public:
    explicit Random(uint32_t seed) : s_(seed ? seed : 1) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // 0 .. n - 1 (n > 0).
    size_t Below(size_t n) { return size_t(Next() % uint32_t(n)); }

private:
    uint32_t s_;
};

// A chunk tree, for mutations that keep every length right.
struct Chunk {
    uint16_t id = 0;
    bool container = false;
    Bytes data;
    std::vector<Chunk> children;
};

bool Parse(const uint8_t* p, size_t size, std::vector<Chunk>& out) {
    size_t at = 0;
    while (at < size) {
        if (size - at < 6) return false;
        Chunk c;
        c.id = uint16_t(p[at] | p[at + 1] << 8);
        uint32_t word;
        memcpy(&word, p + at + 2, 4);
        c.container = (word & 0x80000000u) != 0;
        size_t length = word & 0x7fffffffu;
        if (length < 6 || length > size - at) return false;
        if (c.container) {
            if (!Parse(p + at + 6, length - 6, c.children)) return false;
        } else {
            c.data.assign(p + at + 6, p + at + length);
        }
        out.push_back(std::move(c));
        at += length;
    }
    return true;
}

void Serialize(const std::vector<Chunk>& chunks, Bytes& out) {
    for (const Chunk& c : chunks) {
        size_t start = out.size();
        out.resize(start + 6);
        out[start] = uint8_t(c.id);
        out[start + 1] = uint8_t(c.id >> 8);
        if (c.container)
            Serialize(c.children, out);
        else
            out.insert(out.end(), c.data.begin(), c.data.end());
        uint32_t word = uint32_t(out.size() - start) | (c.container ? 0x80000000u : 0);
        memcpy(&out[start + 2], &word, 4);
    }
}

// Every chunk of the tree with the list that holds it, in file order.
void Flatten(std::vector<Chunk>& chunks, std::vector<std::pair<std::vector<Chunk>*, size_t>>& all) {
    for (size_t i = 0; i < chunks.size(); ++i) {
        all.push_back({&chunks, i});
        if (chunks[i].container) Flatten(chunks[i].children, all);
    }
}

struct Mutated {
    Bytes bytes;
    std::string what;
    bool cut = false; // the scene ends before its data does: it must not load
};

std::string Format(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Words that readers of counts, lengths, indices and floats meet at their edges.
const uint32_t kWords[] = {0,           1,           2,           0xffffffffu, 0x7fffffffu,
                           0x80000000u, 0x0000ffffu, 0x00010000u, 0x7f800000u, 0xff800000u,
                           0x7fc00000u, 0x7f7fffffu, 0x00030d40u, 0x80000006u};

Mutated Mutate(const Bytes& seed, Random& rng) {
    Mutated m{seed, "", false};
    Bytes& b = m.bytes;
    switch (rng.Below(8)) {
    case 0: {
        size_t at = rng.Below(b.size());
        int bit = int(rng.Below(8));
        b[at] ^= uint8_t(1 << bit);
        m.what = Format("flip bit %d of byte %u", bit, unsigned(at));
        break;
    }
    case 1: {
        static const uint8_t kBytes[] = {0x00, 0xff, 0x7f, 0x80, 0x01, 0x06};
        size_t at = rng.Below(b.size());
        uint8_t v = rng.Below(2) ? kBytes[rng.Below(sizeof kBytes)] : uint8_t(rng.Next());
        b[at] = v;
        m.what = Format("set byte %u to 0x%02x", unsigned(at), unsigned(v));
        break;
    }
    case 2: {
        size_t at = rng.Below(b.size() - 3);
        uint32_t v = rng.Below(4) ? kWords[rng.Below(sizeof kWords / sizeof kWords[0])] : rng.Next();
        memcpy(&b[at], &v, 4);
        m.what = Format("set the word at %u to 0x%08lx", unsigned(at), (unsigned long)v);
        break;
    }
    case 3: {
        size_t keep = rng.Below(b.size());
        b.resize(keep);
        m.cut = true;
        m.what = Format("cut after %u bytes", unsigned(keep));
        break;
    }
    case 4: {
        // Cut, with the scene's own length cut to match, so that what lies before the cut loads.
        size_t keep = 6 + rng.Below(b.size() - 6);
        b.resize(keep);
        uint32_t word = uint32_t(keep) | 0x80000000u;
        memcpy(&b[2], &word, 4);
        m.cut = true;
        m.what = Format("cut after %u bytes, the scene closed there", unsigned(keep));
        break;
    }
    case 5: {
        size_t at = rng.Below(b.size());
        size_t n = 1 + rng.Below(std::min<size_t>(16, b.size() - at));
        if (rng.Below(2)) {
            b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
            m.what = Format("remove %u bytes at %u", unsigned(n), unsigned(at));
        } else {
            Bytes copy(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
            b.insert(b.begin() + std::ptrdiff_t(at), copy.begin(), copy.end());
            m.what = Format("repeat %u bytes at %u", unsigned(n), unsigned(at));
        }
        break;
    }
    default: {
        // A change of structure with every length kept right.
        std::vector<Chunk> tree;
        Parse(b.data(), b.size(), tree);
        std::vector<std::pair<std::vector<Chunk>*, size_t>> all;
        Flatten(tree, all);
        size_t pick = 1 + rng.Below(all.size() - 1); // never the scene chunk itself
        auto [list, i] = all[pick];
        size_t other = 1 + rng.Below(all.size() - 1);
        auto [otherList, j] = all[other];
        switch (rng.Below(4)) {
        case 0: {
            Chunk copy = (*list)[i];
            list->insert(list->begin() + std::ptrdiff_t(i), copy);
            m.what = Format("repeat chunk %u (0x%04x)", unsigned(pick), unsigned(copy.id));
            break;
        }
        case 1:
            m.what = Format("remove chunk %u (0x%04x)", unsigned(pick), unsigned((*list)[i].id));
            list->erase(list->begin() + std::ptrdiff_t(i));
            break;
        case 2: {
            Chunk copy = (*otherList)[j];
            m.what = Format("put chunk %u (0x%04x) in place of chunk %u (0x%04x)", unsigned(other),
                            unsigned(copy.id), unsigned(pick), unsigned((*list)[i].id));
            (*list)[i] = std::move(copy);
            break;
        }
        default: {
            Chunk& c = (*list)[i];
            if (c.container || c.data.size() < 4) {
                c.id = (*otherList)[j].id;
                m.what = Format("give chunk %u the id 0x%04x", unsigned(pick), unsigned(c.id));
            } else {
                size_t at = rng.Below(c.data.size() - 3);
                uint32_t v = kWords[rng.Below(sizeof kWords / sizeof kWords[0])];
                memcpy(&c.data[at], &v, 4);
                m.what = Format("set the word at %u of chunk %u (0x%04x) to 0x%08lx", unsigned(at),
                                unsigned(pick), unsigned(c.id), (unsigned long)v);
            }
            break;
        }
        }
        b.clear();
        Serialize(tree, b);
        break;
    }
    }
    return m;
}

struct Seed {
    std::string name;
    Bytes bytes;
};

// One scene per class the directory can create and save, and the scene of every kind of chunk.
std::vector<Seed> MakeSeeds(const RichScene& rich) {
    std::vector<Seed> seeds{{"a scene of every kind of chunk", rich.Bytes()}};
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (int l = 0; l < dir.Count(); ++l) {
        SubClassList& list = dir[l];
        for (int e = 0; e < list.Count(ACC_ALL); ++e) {
            ClassEntry& entry = list[e];
            // Utilities and the host's global utilities are no animatables and never in a scene.
            if (entry.SuperClassID() == UTILITY_CLASS_ID || entry.SuperClassID() == GLOBAL_UTILITY_CLASS_ID)
                continue;
            auto* anim = static_cast<Animatable*>(
                GetCOREInterface()->CreateInstance(entry.SuperClassID(), entry.ClassID()));
            if (!anim) continue;
            if (!anim->IsRefTarget()) {
                if (anim->IsRefMaker())
                    static_cast<ReferenceMaker*>(anim)->DeleteMe();
                else
                    anim->DeleteThis();
                continue;
            }
            auto* target = static_cast<ReferenceTarget*>(anim);
            ChunkWriter w;
            // A class that cannot save a bare instance (a block without its descriptor) has no seed.
            if (SaveScene(&w, {target}) == IO_OK)
                seeds.push_back({"\"" + std::string(entry.ClassName().data()) + "\"", w.Bytes()});
            target->DeleteMe();
        }
    }
    return seeds;
}

// Loads a scene; with IO_OK checks that what loaded saves and loads again, then deletes it.
// Answers the load's result and says in problem what went wrong.
IOResult LoadAndCheck(const Bytes& bytes, std::string& problem) {
    int before = LiveAnimatables();
    std::vector<ReferenceTarget*> roots;
    ChunkReader r(bytes.data(), bytes.size());
    IOResult res = LoadScene(r, roots);
    if (res != IO_OK) return res;
    int objects = LiveAnimatables();
    ChunkWriter again;
    if (SaveScene(&again, roots) != IO_OK) {
        problem = "what loaded does not save again";
    } else {
        std::vector<ReferenceTarget*> copies;
        ChunkReader r2(again.Bytes().data(), again.Bytes().size());
        TSTR error;
        if (LoadScene(r2, copies, &error) != IO_OK) {
            problem = std::string("what loaded saves a scene that does not load: ") + error.data();
        } else {
            if (LiveAnimatables() != 2 * objects - before)
                problem = "what loaded saves a scene of another number of objects";
            DeleteRoots(copies);
        }
    }
    DeleteRoots(roots);
    return res;
}

TEST(SceneMutation, MutatedScenesFailCleanlyOrLoadWhole) {
    PluginInventory inventory;
    std::ostringstream listing;
    EXPECT_GT(inventory.LoadFolder(DefaultPluginFolder(), listing), 0) << listing.str();
    RichScene rich;
    std::vector<Seed> seeds = MakeSeeds(rich);
    ASSERT_GT(seeds.size(), 1u);

    // Every seed loads as it was saved, and saves again to the same bytes.
    for (const Seed& s : seeds) {
        std::vector<ReferenceTarget*> roots;
        ChunkReader r(s.bytes.data(), s.bytes.size());
        TSTR error;
        ASSERT_EQ(IO_OK, LoadScene(r, roots, &error)) << s.name << ": " << error.data();
        ChunkWriter again;
        EXPECT_EQ(IO_OK, SaveScene(&again, roots)) << s.name;
        EXPECT_TRUE(s.bytes == again.Bytes()) << s.name << " saves differently once loaded";
        DeleteRoots(roots);
    }

    int first = 0, last = kCases;
    if (const char* only = getenv("OSTREL_MUTATION_CASE")) {
        first = atoi(only);
        last = first + 1;
    }
    g_previousFilter = SetUnhandledExceptionFilter(ReportCase);
    Watchdog watchdog;
    for (int i = first; i < last; ++i) {
        const Seed& seed = seeds[size_t(i) % seeds.size()];
        Random rng(kSeed ^ (uint32_t(i) * 0x9e3779b9u));
        Mutated m = Mutate(seed.bytes, rng);
        snprintf(g_current, sizeof g_current, "%d (seed %s: %s)", i, seed.name.c_str(), m.what.c_str());
        g_case = i;
        std::string problem;
        problem.reserve(200);
        // A heap that grew may be a cache the case filled once: the same case again must not grow it.
        IOResult res = IO_OK;
        bool left = true;
        for (int attempt = 0; attempt < 2 && left; ++attempt) {
            // The engine stand-in records every client made and released, for tests: no leak,
            // but emptied before each measurement.
            ostrel_testing::ResetEngine();
            HostState before = HostState::Now();
            res = LoadAndCheck(m.bytes, problem);
            ostrel_testing::ResetEngine();
            HostState after = HostState::Now();
            left = !(before == after);
            if (left && (attempt == 1 || before.objects != after.objects))
                ADD_FAILURE() << "case " << g_current << " left something behind\n"
                              << before.Describe() << "\n"
                              << after.Describe();
            if (before.objects != after.objects) break;
        }
        if (m.cut && res == IO_OK) ADD_FAILURE() << "case " << g_current << ": a cut scene loaded";
        if (!problem.empty()) ADD_FAILURE() << "case " << g_current << ": " << problem;
    }
    g_case = -1;
    SetUnhandledExceptionFilter(g_previousFilter);
}

} // namespace
