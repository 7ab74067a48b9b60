// Deterministic mutation of inputs, for loops that drive a reader with damaged copies of good
// inputs. Case i of a loop is made from the loop's seed and i alone, so that a failing case is
// replayed by its index (OSTREL_MUTATION_CASE=i runs that case alone) and says in words what was
// done to its input. A watch names the running case when the program faults or a case hangs.
#pragma once

#include <windows.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace mutation {

// splitmix64: small and fully specified, so that a case is the same on every build.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1 (0 when n is 0).
    size_t Below(size_t n) { return n ? size_t(Next() % n) : 0; }

private:
    uint64_t state;
};

// Bytes as a C literal would show them, shortened past limit characters.
inline std::string Printable(const std::string& bytes, size_t limit = 40) {
    std::string out;
    for (size_t k = 0; k < bytes.size() && k < limit; ++k) {
        const unsigned char c = (unsigned char)bytes[k];
        char hex[8];
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + char(c);
        else if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

// Little-endian bytes of a 32-bit integer or float, for the words of binary inputs.
inline std::string Word(uint32_t v) {
    std::string w(4, '\0');
    for (int i = 0; i < 4; ++i)
        w[size_t(i)] = char(v >> (8 * i));
    return w;
}
inline std::string Word(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return Word(v);
}

struct Options {
    std::vector<std::string> words; // tokens or byte strings worth splicing in
    bool text = false;              // tokens are separated by blanks, commas and line ends
    size_t align = 1;               // binary words are written at multiples of this
    size_t maxSteps = 3;            // mutations per case, at least one
    size_t cutOneIn = 6;            // one case in this many is a cut of the input instead
};

struct Case {
    size_t index = 0;
    std::string input; // the mutated bytes
    bool cut = false;  // the input is the first cutAt bytes of the original
    size_t cutAt = 0;
    std::string description;
};

class Mutator {
public:
    Mutator(uint64_t seed, Options options) : seed(seed), options(std::move(options)) {}

    Case Make(size_t index, const std::string& original) const {
        Random random(seed ^ (0x9e3779b97f4a7c15ull * (uint64_t(index) + 1)));
        Case c;
        c.index = index;
        c.input = original;
        if (options.cutOneIn && random.Below(options.cutOneIn) == 0 && !original.empty()) {
            c.cut = true;
            c.cutAt = random.Below(original.size());
            c.input.resize(c.cutAt);
            c.description =
                "cut at byte " + std::to_string(c.cutAt) + " of " + std::to_string(original.size());
            return c;
        }
        const size_t steps = 1 + random.Below(options.maxSteps ? options.maxSteps : 1);
        for (size_t k = 0; k < steps; ++k) {
            if (k) c.description += "; ";
            c.description += Step(random, c.input);
        }
        return c;
    }

private:
    static bool IsDelimiter(char ch) {
        return ch == ' ' || ch == ',' || ch == '\t' || ch == '\r' || ch == '\n';
    }

    std::string Step(Random& random, std::string& data) const {
        static const unsigned char kBytes[] = {0x00, 0xff, 0x7f, 0x80, '\r', '\n',
                                               ' ',  '-',  '.',  '9',  'e',  '#'};
        const std::string& word =
            options.words.empty() ? std::string("0") : options.words[random.Below(options.words.size())];
        const size_t at = random.Below(data.size() + 1);
        const std::string where = " at " + std::to_string(at);
        switch (random.Below(7)) {
        case 0:
            if (at < data.size()) {
                const int bit = int(random.Below(8));
                data[at] = char((unsigned char)data[at] ^ (1u << bit));
                return "flip bit " + std::to_string(bit) + where;
            }
            [[fallthrough]];
        case 1: {
            const unsigned char b = kBytes[random.Below(sizeof kBytes)];
            if (at < data.size()) {
                data[at] = char(b);
                return "set byte" + where + " to \"" + Printable(std::string(1, char(b))) + "\"";
            }
            data.push_back(char(b));
            return "append \"" + Printable(std::string(1, char(b))) + "\"";
        }
        case 2: {
            const size_t n = random.Below(4) == 0 ? 1 + random.Below(256) : 1 + random.Below(16);
            data.erase(at < data.size() ? at : data.size(), n);
            return "erase " + std::to_string(n) + " bytes" + where;
        }
        case 3: {
            const size_t n = 1 + random.Below(64);
            const std::string span = data.substr(at < data.size() ? at : data.size(), n);
            data.insert(at < data.size() ? at : data.size(), span);
            return "repeat " + std::to_string(span.size()) + " bytes" + where;
        }
        case 4:
            data.insert(at, word);
            return "insert \"" + Printable(word) + "\"" + where;
        default:
            return options.text ? ReplaceToken(data, at, word) : WriteWord(data, at, word);
        }
    }

    // Replaces the token at or after a position with a word.
    static std::string ReplaceToken(std::string& data, size_t at, const std::string& word) {
        size_t begin = at;
        while (begin < data.size() && IsDelimiter(data[begin]))
            ++begin;
        while (begin > 0 && begin <= data.size() && !IsDelimiter(data[begin - 1]))
            --begin;
        size_t end = begin;
        while (end < data.size() && !IsDelimiter(data[end]))
            ++end;
        const std::string old = data.substr(begin, end - begin);
        data.replace(begin, end - begin, word);
        return "replace \"" + Printable(old) + "\" at " + std::to_string(begin) + " by \"" + Printable(word) +
               "\"";
    }

    // Writes a word over the bytes at an aligned position.
    std::string WriteWord(std::string& data, size_t at, const std::string& word) const {
        const size_t align = options.align ? options.align : 1;
        at -= at % align;
        if (at >= data.size()) {
            data += word;
            return "append \"" + Printable(word) + "\"";
        }
        data.replace(at, word.size() < data.size() - at ? word.size() : data.size() - at, word);
        return "write \"" + Printable(word) + "\" at " + std::to_string(at);
    }

    uint64_t seed;
    Options options;
};

// Whether a loop runs case index: every case, or only the one OSTREL_MUTATION_CASE names.
inline bool Selected(size_t index) {
    const char* only = std::getenv("OSTREL_MUTATION_CASE");
    return !only || !*only || std::strtoull(only, nullptr, 10) == index;
}

// Names the running case when the program faults, and ends the program when a case runs longer
// than its limit. One watch at a time.
class Watch {
public:
    Watch(const char* loop, unsigned limitMs) : limitMs(limitMs) {
        std::snprintf(Name(), kNameSize, "%s", loop);
        Running() = false;
        Previous() = SetUnhandledExceptionFilter(OnFault);
        dog = std::thread([this] { Guard(); });
    }
    ~Watch() {
        stop = true;
        dog.join();
        SetUnhandledExceptionFilter(Previous());
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void Begin(const Case& c) {
        std::snprintf(Current(), kCurrentSize, "case %u (%s)", unsigned(c.index), c.description.c_str());
        started = GetTickCount();
        Running() = true;
    }
    void End() { Running() = false; }

private:
    static constexpr size_t kNameSize = 64, kCurrentSize = 1024;
    static char* Name() {
        static char name[kNameSize];
        return name;
    }
    static char* Current() {
        static char current[kCurrentSize];
        return current;
    }
    static std::atomic<bool>& Running() {
        static std::atomic<bool> running{false};
        return running;
    }
    static LPTOP_LEVEL_EXCEPTION_FILTER& Previous() {
        static LPTOP_LEVEL_EXCEPTION_FILTER previous = nullptr;
        return previous;
    }
    static void Report(const char* what) {
        std::fprintf(stderr, "%s mutation loop: %s %s\n", Name(), Current(), what);
        std::fflush(stderr);
    }
    static LONG WINAPI OnFault(EXCEPTION_POINTERS* info) {
        if (Running()) Report("faulted");
        return Previous() ? Previous()(info) : EXCEPTION_EXECUTE_HANDLER;
    }
    void Guard() {
        while (!stop) {
            Sleep(20);
            if (Running() && GetTickCount() - started > limitMs) {
                Report("hangs");
                TerminateProcess(GetCurrentProcess(), 3);
            }
        }
    }

    unsigned limitMs;
    std::atomic<DWORD> started{0};
    std::atomic<bool> stop{false};
    std::thread dog;
};

} // namespace mutation
