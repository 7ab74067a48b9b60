// Damaged photometric files and records, made by a deterministic mutation of the fixtures: the
// reader never faults, hangs or keeps memory or a file open, never takes a cut input for a whole
// one, and whatever it accepts is a sound table that saves and loads back.
#include <gtest/gtest.h>

#include <windows.h>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>
#include "alloc_probe.h"
#include "ies_fixtures.h"
#include "tests/common/mutation.h"

namespace {

// Feeds damaged files and damaged saved records to the reader and checks the outcome of each case
// that runs. A seed taken from the fixtures is mutated by case index and read by a fresh reader;
// success must pass CheckSound and failure must pass CheckEmpty. Live allocations are compared
// once that reader is gone, and only then does a second reader of the same input go through
// CheckTableAndRecord, outside the leak count. The first fault found is reported with its case,
// and a test gives up after ten.
constexpr uint64_t kSeed = 0x1e5f11e5;
// Shared out in turn among the seeds: 375 cases for each of the eight files, 600 for each of the
// five records.
constexpr size_t kCases = 3000;
// Far beyond what any case needs; reaching it means the reader hangs.
constexpr unsigned kHangMs = 10000;

// A file that cannot be opened gives an empty string, which the caller must test for. The
// character is kept as an int so that a 0xff byte is not taken for EOF.
std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int ch; (ch = std::fgetc(f)) != EOF;)
            bytes += char(ch);
        std::fclose(f);
    }
    return bytes;
}

// Opens the file for this process alone, which fails while anyone holds it open; with bytes, they
// become its content.
bool OpenAlone(const std::string& path, const std::string* bytes = nullptr) {
    // Share mode 0 is what makes this a test for open handles. OPEN_EXISTING neither creates nor
    // empties the file, so it must exist already, and a call without bytes leaves its content
    // alone.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = true;
    if (bytes) {
        // SetEndOfFile cuts at the position reached by the write; without it the tail of a longer
        // earlier case would stay behind the new text.
        ok = WriteFile(file, bytes->data(), DWORD(bytes->size()), &written, nullptr) &&
             written == bytes->size() && SetEndOfFile(file);
    }
    CloseHandle(file);
    return ok;
}

std::string Bytes(const std::vector<uint8_t>& record) { return std::string(record.begin(), record.end()); }
std::vector<uint8_t> Record(const std::string& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Where the last number of a file begins: a file cut before it has lost a value.
size_t LastTokenStart(const std::string& text) {
    auto delimiter = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; };
    // Steps back over trailing delimiters, then over the token. For "1 0 20" followed by CR LF it
    // goes from 8 to 6 and then to 4. A cut at 5 would leave "2", still a valid number, so only
    // cuts before the token's start prove a lost value. Text without a token gives 0.
    size_t at = text.size();
    while (at > 0 && delimiter(text[at - 1]))
        --at;
    while (at > 0 && !delimiter(text[at - 1]))
        --at;
    return at;
}

const Point3 kDirections[] = {
    {0.0f, 0.0f, -1.0f}, {0.6f, 0.0f, -0.8f}, {0.0f, -0.6f, 0.8f}, {0.48f, 0.6f, -0.64f}};

// What a reader that answered success must hold; empty when sound, else the fault.
std::string CheckSound(IesProbe& reader) {
    if (!reader.loaded || reader.GetNumHAngles() < 1 || reader.GetNumVAngles() < 1) return "no table";
    // Equal neighbours are accepted; only a step down is a fault. Finiteness is tested first
    // because a comparison with NaN is false and would let it through.
    for (const std::vector<float>& axis : {reader.HList(), reader.VList()})
        for (size_t k = 0; k < axis.size(); ++k)
            if (!std::isfinite(axis[k]) || (k && axis[k] < axis[k - 1]))
                return "angles not finite and ascending";
    // The range test is written as a negation so that NaN, which fails both comparisons, counts as
    // a fault.
    for (int i = 0; i < reader.GetNumHAngles(); ++i)
        for (int j = 0; j < reader.GetNumVAngles(); ++j)
            if (!(reader.GetTableValue(i, j) >= 0.0f && reader.GetTableValue(i, j) <= 1.0f))
                return "a value outside [0, 1]";
    if (!std::isfinite(reader.peakIntensity) || !std::isfinite(reader.flux) || reader.flux < 0.0f)
        return "peak or flux not finite";
    for (const Point3& dir : kDirections) {
        const float direct = reader.GetValue(dir);
        if (!(direct >= 0.0f && direct <= 1.0f)) return "a direct lookup outside [0, 1]";
    }
    return "";
}

// The engine table of a sound reader, and its record: the table is built and answers inside
// [0, 1]; the record saves, loads back and saves the same bytes again, and so does a copy. Empty
// when so, else the fault. (Kept out of the leak check: the engine and the host free some of what
// the test program allocates for them, and the other way round.)
std::string CheckTableAndRecord(IesProbe& reader) {
    // Other types have no table, yet a damaged record may load as one; such a reader, or an empty
    // one, goes straight to the record checks.
    if (reader.loaded && (reader.photometricType == IES_TYPE_C || reader.photometricType == IES_TYPE_B)) {
        LPLookupTableBase* table = reader.GetLookupTable();
        if (!table) return "no lookup table";
        for (const Point3& dir : kDirections)
            if (!(table->GetValue(dir) >= 0.0f && table->GetValue(dir) <= 1.0f))
                return "a table lookup outside [0, 1]";
    }
    const std::vector<uint8_t> saved = SaveRecord(reader);
    std::unique_ptr<ChunkReader> in = RecordReader(saved);
    IesProbe again;
    if (again.Load(in.get()) != IO_OK) return "its record does not load back";
    // Comparing bytes is stricter than comparing floats: it also notices 0 turning into -0.
    if (SaveRecord(again) != saved) return "its record does not save the same again";
    std::unique_ptr<LightPhotometryParserBase> copy(reader.Clone());
    // The cast is unchecked and relies on Clone returning an IES_Parser, as SaveRecord takes no
    // other type.
    if (SaveRecord(static_cast<IES_Parser&>(*copy)) != saved) return "its copy saves another record";
    return "";
}

// GetLookupTable builds on demand, so it must also find nothing to build from after a failure.
std::string CheckEmpty(IesProbe& reader) {
    if (reader.loaded || reader.GetNumHAngles() || reader.GetNumVAngles() || reader.GetLookupTable())
        return "a failure left data behind";
    if (reader.peakIntensity != 0.0f || reader.flux != 0.0f) return "a failure left numbers behind";
    return "";
}

mutation::Options FileMutations() {
    mutation::Options o;
    o.text = true;
    // 1e39 overflows a float and 400 nines overflow a double, while 1e-45 lies at the smallest
    // float. 99999999999 does not fit 32 bits. 1.#INF and -1.#IND are spellings of older Microsoft
    // runtimes. The angles from -90 to 360 hit the ends of valid ranges, and the line ends and
    // keywords upset the layout.
    o.words = {"1e39",
               "-1e39",
               std::string(400, '9'),
               "nan",
               "inf",
               "-inf",
               "1.#INF",
               "-1.#IND",
               "-20000",
               "-0.001",
               "-0",
               "0",
               "1e-45",
               "3.4e38",
               "1e30",
               "2147483647",
               "-1",
               "10001",
               "2049",
               "99999999999",
               "90",
               "180",
               "270",
               "360",
               "-90",
               "0.5",
               "\r",
               "\n",
               "\r\n",
               "TILT=NONE\n",
               "TILT=INCLUDE\n",
               "TILT=",
               "[KEY]",
               "IESNA:LM-63-2002\n",
               ",",
               "1 1 0\n"};
    return o;
}

mutation::Options RecordMutations() {
    mutation::Options o;
    // Both word lists hold 32-bit values, so mutations are kept on the boundaries of such fields.
    o.align = 4;
    for (uint32_t v : {0u, 1u, 2u, 3u, 255u, 256u, 0xffffffffu, 0x7fffffffu, 0x80000000u, 10001u, 10002u,
                       10003u, 1u << 21, 2049u})
        o.words.push_back(mutation::Word(v));
    // A record carries raw floats, so NaN and the infinities arrive as bit patterns with no text
    // parsing in between. 1.0000001f is the next float above 1, the smallest breach of the upper
    // limit.
    for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), -1.0f, -0.0f, 0.5f, 1.0000001f, 2.0f, 90.0f,
                    180.0f, 360.0f, 1e30f, 3.4e38f, std::numeric_limits<float>::denorm_min()})
        o.words.push_back(mutation::Word(f));
    return o;
}

TEST(IesMutation, DamagedFiles) {
    InDataFolder inData; // tilt files are named relative to it
    std::vector<std::string> seeds;
    for (const char* name :
         {"quadrant_1995.ies", "ed1986.ies", "ed1991.ies", "ed2002.ies", "tilt_include.ies", "tilt_file.ies",
          "absolute_type_b.ies", "warn1_vertical.ies"}) {
        seeds.push_back(FileBytes(DataPath(name)));
        ASSERT_FALSE(seeds.back().empty()) << name;
    }
    const int options[] = {LP_OPT_LENIENT, 0, LP_OPT_LENIENT | LP_OPT_KEEP_KEYWORDS, LP_OPT_IGNORE_TILT,
                           LP_OPT_LENIENT | LP_OPT_STRICT_KEYWORDS};
    const mutation::Mutator mutator(kSeed, FileMutations());
    char folder[MAX_PATH], name[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // The 0 makes Windows pick a unique name and create the file, which OpenAlone needs in order
    // to open it.
    GetTempFileNameA(folder, "iem", 0, name);
    const std::string path = name;
    int failures = 0;
    {
        mutation::Watch watch("photometric file", kHangMs);
        for (size_t index = 0; index < kCases && failures < 10; ++index) {
            if (!mutation::Selected(index)) continue;
            const std::string& seed = seeds[index % seeds.size()];
            const mutation::Case c = mutator.Make(index, seed);
            // The options move on after a full round of seeds: case 8 is the first file again with
            // the second option set, and the 40 combinations repeat from case 40.
            const int opts = options[(index / seeds.size()) % std::size(options)];
            ASSERT_TRUE(OpenAlone(path, &c.input));
            watch.Begin(c);
            // Taken after the case, its file and the watch are set up, so that their memory
            // belongs to the baseline.
            const size_t held = alloc_probe::Live();
            std::string fault;
            int code;
            {
                IesProbe reader;
                code = reader.ReadFile(path.c_str(), opts);
                if (code == LP_OK && c.cut && c.cutAt < LastTokenStart(seed))
                    fault = "a file cut before its last value read as whole";
                else if (code == LP_OK)
                    fault = CheckSound(reader);
                else
                    fault = CheckEmpty(reader);
            }
            // The reader's block has closed, so its destructor has run. The count is compared only
            // while fault is empty, since a fault text may hold memory of its own.
            if (fault.empty() && alloc_probe::Live() != held) fault = "memory kept after the reader went";
            if (fault.empty() && code == LP_OK) {
                IesProbe reader;
                reader.ReadFile(path.c_str(), opts);
                fault = CheckTableAndRecord(reader);
            }
            watch.End();
            // Both readers are gone by now, so a refusal means that a read did not close the file.
            if (fault.empty() && !OpenAlone(path)) fault = "the file was left open";
            if (!fault.empty()) {
                ADD_FAILURE() << "case " << index << " (" << c.description << ", options " << opts
                              << "): " << fault;
                ++failures;
            }
        }
    }
    DeleteFileA(path.c_str());
}

TEST(IesMutation, DamagedRecords) {
    std::vector<std::string> seeds;
    for (const char* name :
         {"quadrant_1995.ies", "ed2002.ies", "absolute_type_b.ies", "warn1_vertical.ies"}) {
        IesProbe reader;
        ASSERT_EQ(LP_OK, reader.ReadFile(DataPath(name).c_str(), 1)) << name;
        seeds.push_back(Bytes(SaveRecord(reader)));
    }
    // A reader without data also saves a record. Loading it can succeed with loaded still false,
    // which is why CheckSound is called only when loaded is set.
    IesProbe empty;
    seeds.push_back(Bytes(SaveRecord(empty)));
    const mutation::Mutator mutator(kSeed + 1, RecordMutations());
    int failures = 0;
    mutation::Watch watch("photometric record", kHangMs);
    for (size_t index = 0; index < kCases && failures < 10; ++index) {
        if (!mutation::Selected(index)) continue;
        const mutation::Case c = mutator.Make(index, seeds[index % seeds.size()]);
        // The chunk reader is made before the baseline is taken, which keeps its own memory out of
        // the count.
        std::unique_ptr<ChunkReader> in = RecordReader(Record(c.input));
        watch.Begin(c);
        const size_t held = alloc_probe::Live();
        std::string fault;
        IOResult res;
        {
            IesProbe reader;
            res = reader.Load(in.get());
            // Stricter than for text files, where a cut in trailing blanks loses nothing: a
            // shortened record must be refused wherever the cut falls.
            if (res == IO_OK && c.cut)
                fault = "a cut record loaded";
            else if (res == IO_OK && reader.loaded)
                fault = CheckSound(reader);
            else if (res != IO_OK)
                fault = CheckEmpty(reader);
        }
        if (fault.empty() && alloc_probe::Live() != held) fault = "memory kept after the reader went";
        if (fault.empty() && res == IO_OK) {
            // The first load has used up its chunk, so the second reader gets a new one over the
            // same bytes.
            IesProbe reader;
            in = RecordReader(Record(c.input));
            reader.Load(in.get());
            fault = CheckTableAndRecord(reader);
        }
        watch.End();
        if (!fault.empty()) {
            ADD_FAILURE() << "case " << index << " (" << c.description << "): " << fault;
            ++failures;
        }
    }
}

} // namespace
