// The photometric record stored with scenes, and the reader's deep copy.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include "alloc_probe.h"
#include "ies_fixtures.h"

namespace {

// Offsets of the record's fields.
enum RecordOffset : size_t {
    // The head fills bytes 0 to 279: a version, a 260-byte path, then peak, flux, symmetry and
    // shape at four bytes each. Seventeen four-byte fields follow from 280, so the angles begin at
    // 280 + 68 = 348. Fields that no test patches have no name here, which explains the gaps.
    AT_HEAD_VERSION = 0,
    AT_PATH = 4,
    AT_PEAK = 264,
    AT_FLUX = 268,
    AT_IES_VERSION = 280,
    AT_LUMENS = 304,
    AT_MULTIPLIER = 308,
    AT_NV = 312,
    AT_NH = 316,
    AT_WIDTH = 328,
    AT_BALLAST = 340,
    AT_WATTS = 344,
    AT_ANGLES = 348,
};
// In the quadrant fixture's record (3 horizontal and 3 vertical angles).
constexpr size_t AT_V_ANGLES = AT_ANGLES + 12;
// Three horizontal and three vertical floats take 24 bytes, so the values start at 372. They run
// by horizontal angle first: value (i, j) lies at 372 + 4 * (3 * i + j), which makes AT_VALUES + 4
// value (0, 1).
constexpr size_t AT_VALUES = AT_ANGLES + 24;

// Builds the expected bytes independently of the code that saves records, lowest byte first
// whatever the byte order of the machine.
class LittleEndian {
public:
    // The cast to unsigned comes before the shift so that a negative number gives its plain bit
    // pattern: 256 becomes 00 01 00 00 and -3 becomes FD FF FF FF.
    void Int(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    }
    // Copies the bits instead of converting the number, so 1.0 goes out as 0x3F800000, in the
    // bytes 00 00 80 3F.
    void Float(float f) {
        int32_t v;
        std::memcpy(&v, &f, 4);
        Int(v);
    }
    // Writes exactly size bytes: a shorter text is filled up with zeros, a longer one is cut and
    // then has no terminator.
    void Text(const std::string& s, size_t size) {
        for (size_t k = 0; k < size; ++k)
            bytes.push_back(k < s.size() ? uint8_t(s[k]) : 0);
    }
    std::vector<uint8_t> bytes;
};

// Overwrites four bytes in place, so the record keeps its length and only the chosen field
// differs. The caller must keep at + 4 within the record, as the index is not checked.
void PutInt(std::vector<uint8_t>& record, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        record[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

void PutFloat(std::vector<uint8_t>& record, size_t at, float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    PutInt(record, at, v);
}

// The probe is reset after the stream is built, so what it reports afterwards does not include the
// test's own buffers. The result is taken before the chunk is closed, so closing cannot replace
// it.
IOResult LoadRecord(IES_Parser& reader, const std::vector<uint8_t>& record) {
    std::unique_ptr<ChunkReader> in = RecordReader(record);
    alloc_probe::Reset();
    IOResult res = reader.Load(in.get());
    in->CloseChunk();
    return res;
}

// The reader is held by pointer, so it stays at one address when a Loaded is moved out of the
// function that made it.
struct Loaded {
    std::unique_ptr<IesProbe> reader = std::make_unique<IesProbe>();
    std::vector<uint8_t> record;
};

// EXPECT is used because the ASSERT macros return without a value, which a function returning
// Loaded cannot do. A failed read is therefore reported while the calling test goes on.
Loaded QuadrantRecord() {
    Loaded q;
    EXPECT_EQ(LP_OK, q.reader->ReadFile(DataPath("quadrant_1995.ies").c_str(), 5));
    q.record = SaveRecord(*q.reader);
    return q;
}

// Checks what a refused record must leave behind: no table, no angles and no path, including those
// of an earlier successful read.
void ExpectEmpty(IesProbe& reader) {
    EXPECT_FALSE(reader.loaded);
    EXPECT_EQ(0, reader.GetNumHAngles());
    EXPECT_EQ(0, reader.GetNumVAngles());
    EXPECT_STREQ("", reader.path);
    EXPECT_EQ(nullptr, reader.GetLookupTable());
}

TEST(IesRecord, ExactBytes) {
    Loaded q = QuadrantRecord();
    IesProbe& r = *q.reader;
    LittleEndian e;
    e.Int(256);
    e.Text(DataPath("quadrant_1995.ies"), 260);
    e.Float(300.0f); // peak: 0.5 x 2 x 300
    e.Float(1000.0f);
    e.Int(LP_SYMMETRY_QUADRANT);
    e.Int(0); // shape: unknown before 2002
    e.Int(256);
    e.Int(IES_LM63_1995);
    e.Int(IES_TILT_NONE);
    e.Int(0); // lamp-to-luminaire geometry
    e.Int(0); // tilt pairs
    e.Int(1);
    e.Float(1000.0f);
    e.Float(2.0f);
    // The two counts are stored vertical first, while the angle lists below come horizontal first.
    // With three of each, swapped counts would not show in this record.
    e.Int(3); // nV
    e.Int(3); // nH
    e.Int(IES_TYPE_C);
    e.Int(IES_UNITS_METERS);
    e.Float(0.5f);
    e.Float(0.5f);
    e.Float(0.0f);
    e.Float(0.5f);
    e.Float(60.0f);
    for (float h : {0.0f, 45.0f, 90.0f})
        e.Float(h);
    for (float v : {0.0f, 45.0f, 90.0f})
        e.Float(v);
    // The horizontal index is the outer loop, so the three vertical values of one horizontal angle
    // lie side by side.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e.Float(r.GetTableValue(i, j));
    EXPECT_EQ(e.bytes, q.record);
    // 348 + 4 * 15 = 408 bytes, with nothing after the last value.
    EXPECT_EQ(size_t(348 + 4 * (3 + 3 + 9)), q.record.size());
}

TEST(IesRecord, RoundTripRestoresTheTableButNotKeywordsOrWarnings) {
    IesText text;
    text.h = {0.0f, 45.0f}; // repaired on reading: warning 2
    text.keywords = {"[TEST] round trip", "[MORE] keywords"};
    IesProbe original;
    ASSERT_EQ(LP_OK, ReadText(original, text.Text(), 5));
    ASSERT_EQ(LP_WARN_HANGLES_FIXED, original.GetWarnings());
    std::vector<uint8_t> record = SaveRecord(original);

    IesProbe copy;
    ASSERT_EQ(IO_OK, LoadRecord(copy, record));
    EXPECT_TRUE(copy.loaded);
    // Angles and values are compared without a tolerance because the record holds the bits of the
    // floats and loading must not recompute them.
    EXPECT_EQ(original.HList(), copy.HList());
    EXPECT_EQ(original.VList(), copy.VList());
    for (int i = 0; i < copy.GetNumHAngles(); ++i)
        for (int j = 0; j < copy.GetNumVAngles(); ++j)
            EXPECT_EQ(original.GetTableValue(i, j), copy.GetTableValue(i, j));
    EXPECT_EQ(original.peakIntensity, copy.peakIntensity);
    EXPECT_EQ(original.flux, copy.flux);
    EXPECT_EQ(original.symmetry, copy.symmetry);
    EXPECT_EQ(original.GetShape(), copy.GetShape());
    EXPECT_STREQ(original.path, copy.path);
    EXPECT_EQ(10, copy.GetNumInfo());
    EXPECT_EQ(0, copy.GetWarnings());
    for (int i = 0; i < 10; ++i) {
        // The texts share one static buffer: keep the first before asking for the second.
        std::string expected = original.GetInfoText(2 + i);
        EXPECT_EQ(expected, copy.GetInfoText(i)) << i;
    }
    // And it builds the same table.
    EXPECT_NE(nullptr, copy.GetLookupTable());
    // Saving the copy gives the same bytes again, so repeated loading and saving does not drift.
    EXPECT_EQ(record, SaveRecord(copy));
}

TEST(IesRecord, ShortOrWrongVersionRecordsLeaveTheReaderEmpty) {
    const Loaded q = QuadrantRecord();
    struct Case {
        const char* name;
        size_t keep;    // bytes of the record kept
        size_t patchAt; // with patch != 0: an int written there
        int32_t patch;
    };
    const size_t whole = q.record.size();
    const Case cases[] = {
        {"nothing", 0, 0, 0},
        {"half a version", 2, 0, 0},
        {"head version only", 4, 0, 0},
        {"inside the path", 100, 0, 0},
        {"head without its shape", 279, 0, 0},
        {"head only", 280, 0, 0},
        {"inside the fields", 300, 0, 0},
        {"fields without angles", 348, 0, 0},
        {"inside the values", whole - 1, 0, 0},
        {"head version 255", whole, AT_HEAD_VERSION, 255},
        {"IES version 257", whole, AT_IES_VERSION, 257},
        {"no vertical angles", whole, AT_NV, 0},
        {"negative horizontal count", whole, AT_NH, -3},
    };
    // Each reader first reads a good file and builds its lookup table. A refused record must clear
    // that older state, which a fresh reader could not show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> record(q.record.begin(), q.record.begin() + std::ptrdiff_t(c.keep));
        // A patch is skipped only when both numbers are zero. The case without vertical angles
        // writes a 0 at offset 312, and the head version is written at offset 0, so neither number
        // could decide alone.
        if (c.patch != 0 || c.patchAt != 0) PutInt(record, c.patchAt, c.patch);
        IesProbe reader;
        ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
        ASSERT_NE(nullptr, reader.GetLookupTable());
        EXPECT_EQ(IO_ERROR, LoadRecord(reader, record));
        ExpectEmpty(reader);
    }
}

// Every float of a record must be finite, its angles ascending and its values normalised.
TEST(IesRecord, DamagedNumbersLeaveTheReaderEmpty) {
    const Loaded q = QuadrantRecord();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Patch {
        size_t at;
        float value;
    };
    struct Case {
        const char* name;
        Patch patch, second;
    };
    // Offset 0 stands for no second patch, which works because that offset holds the head version
    // and no case needs a float there.
    const Patch none = {0, 0.0f};
    // The order cases change one angle of 0, 45, 90: the horizontal list becomes 0, 100, 90 and
    // the vertical one 50, 45, 90. Both stay finite, so only the order check can refuse them.
    // Likewise 1.5 and -0.25 are finite but outside 0 to 1. The peak of 3e38 is still below the
    // largest float, about 3.4e38, so it passes as a number on its own.
    const Case cases[] = {
        {"peak NaN", {AT_PEAK, nan}, none},
        {"peak infinite", {AT_PEAK, inf}, none},
        {"flux infinite", {AT_FLUX, -inf}, none},
        {"lumens NaN", {AT_LUMENS, nan}, none},
        {"multiplier infinite", {AT_MULTIPLIER, inf}, none},
        {"width NaN", {AT_WIDTH, nan}, none},
        {"ballast NaN", {AT_BALLAST, nan}, none},
        {"input watts infinite", {AT_WATTS, inf}, none},
        {"horizontal angle NaN", {AT_ANGLES, nan}, none},
        {"vertical angle infinite", {AT_V_ANGLES + 4, inf}, none},
        {"horizontal angles out of order", {AT_ANGLES + 4, 100.0f}, none},
        {"vertical angles out of order", {AT_V_ANGLES, 50.0f}, none},
        {"value NaN", {AT_VALUES + 8, nan}, none},
        {"value infinite", {AT_VALUES, inf}, none},
        {"value above 1", {AT_VALUES + 4, 1.5f}, none},
        {"value below 0", {AT_VALUES + 4, -0.25f}, none},
        // A finite peak whose table flux is not: the flux of absolute photometry is computed.
        {"table flux infinite", {AT_PEAK, 3e38f}, {AT_FLUX, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> record = q.record;
        PutFloat(record, c.patch.at, c.patch.value);
        if (c.second.at) PutFloat(record, c.second.at, c.second.value);
        std::unique_ptr<ChunkReader> in = RecordReader(record);
        // The baseline is taken once the record and its stream exist but before the reader does,
        // so memory still held after the failed load can only belong to the reader.
        const size_t heldBefore = alloc_probe::Live();
        IesProbe reader;
        ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
        EXPECT_EQ(IO_ERROR, reader.Load(in.get()));
        // The reader holds nothing: neither what the read before left nor anything of the record.
        EXPECT_EQ(heldBefore, alloc_probe::Live());
        ExpectEmpty(reader);
        EXPECT_EQ(0.0f, reader.peakIntensity);
        EXPECT_EQ(0.0f, reader.flux);
    }
    // The same record undamaged loads.
    IesProbe reader;
    EXPECT_EQ(IO_OK, LoadRecord(reader, q.record));
}

// A cut record never loads, wherever it is cut.
TEST(IesRecord, CutAtEveryByteFails) {
    Loaded q = QuadrantRecord();
    IesProbe empty;
    // The second record has no table and ends at 348 bytes, so the cuts cover both a record with
    // angles and one without. The loop stops one byte short of the whole, as both load when
    // complete.
    const std::vector<uint8_t> records[] = {q.record, SaveRecord(empty)};
    for (const std::vector<uint8_t>& whole : records) {
        for (size_t keep = 0; keep < whole.size(); ++keep) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(keep));
            IesProbe reader;
            ASSERT_EQ(IO_ERROR, LoadRecord(reader, cut)) << keep << " of " << whole.size();
            ExpectEmpty(reader);
        }
    }
}

// A reader that never read a file saves a record that loads back as such, so a light saved
// without a file reloads; so does one whose read failed, with the path of its last good read.
TEST(IesRecord, RecordsWithoutATableLoadBack) {
    IesProbe fresh;
    IesProbe failed;
    ASSERT_EQ(LP_OK, failed.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    // The truncated file fails after a good read, which drops the table but keeps the earlier
    // path. That path is what the record is expected to hold.
    ASSERT_EQ(LP_ERR_UNEXPECTED_EOF, failed.ReadFile(DataPath("err09_truncated.ies").c_str(), 1));
    struct Case {
        const char* name;
        IesProbe& reader;
        std::string path;
    };
    const Case cases[] = {{"never read", fresh, ""}, {"failed read", failed, DataPath("quadrant_1995.ies")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> record = SaveRecord(c.reader);
        // The record ends where the angles would begin. The same 348 bytes cut from the quadrant
        // record are refused, because its counts of 3 and 3 promise angles that do not follow.
        ASSERT_EQ(size_t(AT_ANGLES), record.size());
        IesProbe copy;
        // The copy holds a table before loading, so loading a record without one must succeed and
        // also discard what was there.
        ASSERT_EQ(LP_OK, copy.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
        ASSERT_EQ(IO_OK, LoadRecord(copy, record));
        EXPECT_FALSE(copy.loaded);
        EXPECT_EQ(0, copy.GetNumHAngles());
        EXPECT_EQ(0, copy.GetNumVAngles());
        EXPECT_EQ(nullptr, copy.GetLookupTable());
        EXPECT_EQ(0.0f, copy.GetValue(Point3(0.0f, 0.0f, -1.0f)));
        EXPECT_EQ(c.path, copy.path);
        EXPECT_EQ(record, SaveRecord(copy));
    }
}

// Counts from a scene are outside input too: they are refused before anything is allocated.
TEST(IesRecord, HugeCountsAreRefusedWithoutAllocating) {
    const Loaded q = QuadrantRecord();
    struct Case {
        int32_t nV, nH;
    };
    // Some pairs are chosen to wrap in 32 bits: 0x40000001 floats take 0x100000004 bytes, which
    // would shrink to 4. The pair 4 and 3 is modest but needs 348 + 4 * 19 = 424 bytes, and the
    // record has 408.
    const Case cases[] = {
        {100000, 100000},         {kIesMaxAngles, kIesMaxAngles},
        {0x7fffffff, 0x7fffffff}, {3, 0x40000001},
        {0x40000001, 3},          {4, 3},
        {kIesMaxAngles + 3, 3},   {2051, 1027},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nV << " x " << c.nH);
        std::vector<uint8_t> record = q.record;
        PutInt(record, AT_NV, c.nV);
        PutInt(record, AT_NH, c.nH);
        IesProbe reader;
        EXPECT_EQ(IO_ERROR, LoadRecord(reader, record));
        // A list of 100000 floats alone would take 400000 bytes, so a block sized from such a
        // count before it is checked would break this limit.
        EXPECT_LT(alloc_probe::Largest(), size_t(4096));
        ExpectEmpty(reader);
    }
}

TEST(IesRecord, PathIsAlwaysTerminated) {
    Loaded q = QuadrantRecord();
    // Fills bytes 4 to 263 and leaves no zero in the path; the peak at 264 is untouched. Loading
    // must give up the last character for the terminator, so 259 remain.
    std::memset(&q.record[AT_PATH], 'A', 260);
    IesProbe reader;
    ASSERT_EQ(IO_OK, LoadRecord(reader, q.record));
    EXPECT_EQ(std::string(259, 'A'), std::string(reader.path));
    // And it is written back terminated.
    std::vector<uint8_t> again = SaveRecord(reader);
    EXPECT_EQ(0, again[AT_PATH + 259]);
}

// A record holding an absolute file's -1 lumens gets the same flux as reading that file.
TEST(IesRecord, AbsolutePhotometryFluxOnLoad) {
    IesText text;
    text.lumens = -1.0f;
    IesProbe absolute;
    ASSERT_EQ(LP_OK, ReadText(absolute, text.Text(), 1));
    ASSERT_GT(absolute.flux, 0.0f);
    std::vector<uint8_t> record = SaveRecord(absolute);
    LittleEndian minusOne;
    minusOne.Float(-1.0f);
    // The saved flux is already the computed one, so it is overwritten with -1. Otherwise the load
    // could pass by merely copying the number.
    std::memcpy(&record[AT_FLUX], minusOne.bytes.data(), 4);
    IesProbe reader;
    ASSERT_EQ(IO_OK, LoadRecord(reader, record));
    EXPECT_FLOAT_EQ(absolute.flux, reader.flux);
}

// An ISave that fails at one write.
class FailingSave : public ISave {
public:
    FailingSave(int failAt, bool shortWrite) : failAt(failAt), shortWrite(shortWrite) {}
    void BeginChunk(USHORT) override {}
    void EndChunk() override {}
    IOResult Write(const void*, ULONG n, ULONG* written) override {
        // The index is taken before counting, so failAt 0 fails the first write and -1 never
        // fails.
        const int call = calls++;
        *written = n;
        if (call != failAt) return IO_OK;
        // Reports success but only half the bytes, so a caller that looks at the result alone
        // would miss it.
        if (shortWrite) {
            *written = n / 2;
            return IO_OK;
        }
        return IO_ERROR;
    }
    int calls = 0;

private:
    int failAt;
    bool shortWrite;
};

TEST(IesRecord, SaveStopsAtTheFirstFailedWrite) {
    Loaded q = QuadrantRecord();
    // Runs once without a failure to learn how many writes a save makes; the loop then fails each
    // of them in turn.
    FailingSave count(-1, false);
    ASSERT_EQ(IO_OK, q.reader->Save(&count));
    for (int failAt = 0; failAt < count.calls; ++failAt) {
        for (bool shortWrite : {false, true}) {
            FailingSave save(failAt, shortWrite);
            EXPECT_EQ(IO_ERROR, q.reader->Save(&save)) << failAt;
            // A save that went on after the failure would count more than failAt + 1 calls.
            EXPECT_EQ(failAt + 1, save.calls) << failAt;
        }
    }
}

TEST(IesRecord, CloneIsDeepAndBuildsItsOwnTable) {
    auto original = std::make_unique<IesProbe>();
    ASSERT_EQ(LP_OK, original->ReadFile(DataPath("quadrant_1995.ies").c_str(), 5));
    LPLookupTableBase* table = original->GetLookupTable();
    ASSERT_NE(nullptr, table);
    const std::vector<uint8_t> record = SaveRecord(*original);

    std::unique_ptr<LightPhotometryParserBase> copy(original->Clone());
    EXPECT_EQ(table, original->GetLookupTable());
    LPLookupTableBase* copyTable = copy->GetLookupTable();
    ASSERT_NE(nullptr, copyTable);
    EXPECT_NE(table, copyTable);
    EXPECT_EQ(original->GetNumInfo(), copy->GetNumInfo());
    EXPECT_STREQ(original->GetInfoLabel(1), copy->GetInfoLabel(1));
    const Point3 dir(0.3f, 0.2f, -0.9f);
    const float expected = original->GetValue(Normalize(dir));
    // The original is destroyed before the copy is asked again, so a table or list shared between
    // the two would no longer be there to read.
    original.reset();
    EXPECT_EQ(expected, copy->GetValue(Normalize(dir)));
    EXPECT_NEAR(expected, copyTable->GetValue(Normalize(dir)), 1e-5f);
    // The cast is not checked at run time and relies on the clone of an IES reader being an
    // IES_Parser.
    EXPECT_EQ(record, SaveRecord(static_cast<IES_Parser&>(*copy)));
}

} // namespace
