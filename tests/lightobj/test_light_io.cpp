// The light's scene data: the chunks and records it writes, a writer that fails at any point, a
// save and load by the same build, and files that do not hold together.
#include <cstring>
#include <memory>
#include <string>
#include "host/debug.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/debug.h"
#include "host/testing/scene.h"
#include "ies_fixtures.h"
#include "light/olight_io.h"
#include "light/spectrum.h"
#include "light_fixture.h"
#include "light_scene.h"
#include "support/ostrelengine.h"

namespace {

// The chunks at the top of what the light saved: id and payload.
struct SavedChunk {
    USHORT id;
    std::vector<uint8_t> payload;
};
// Walks the top level only: each chunk is opened, copied whole and closed, and chunks nested
// inside it stay as raw bytes of its payload.
std::vector<SavedChunk> Chunks(const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    std::vector<SavedChunk> chunks;
    // Any result but IO_OK ends the walk, so damaged bytes give a shorter list and no error. The
    // tests compare the complete list of ids for that reason.
    while (r.OpenChunk() == IO_OK) {
        SavedChunk c{r.CurChunkID(), std::vector<uint8_t>(r.CurChunkLength())};
        ULONG n = 0;
        // An empty chunk is not read, since data() of an empty vector may be null. It is still
        // added to the list with an empty payload.
        if (!c.payload.empty()) r.Read(c.payload.data(), ULONG(c.payload.size()), &n);
        chunks.push_back(std::move(c));
        // Closing moves the reader past this chunk, so the next OpenChunk finds its sibling.
        r.CloseChunk();
    }
    return chunks;
}

std::vector<USHORT> Ids(const std::vector<SavedChunk>& chunks) {
    std::vector<USHORT> ids;
    for (const SavedChunk& c : chunks)
        ids.push_back(c.id);
    return ids;
}

// A chunk reader that keeps the callbacks a load registers in view.
class WatchedLoad : public ChunkReader {
public:
    explicit WatchedLoad(const std::vector<uint8_t>& bytes) : ChunkReader(bytes.data(), bytes.size()) {}
    // Notes the callback and then hands it on, so the load goes on exactly as with a plain reader.
    void RegisterPostLoadCallback(PostLoadCallback* cb) override {
        registered.push_back(cb);
        ChunkReader::RegisterPostLoadCallback(cb);
    }
    // A load may also register a callback that is no upgrade, so the count alone does not tell;
    // the dynamic type does.
    bool Upgrades() const {
        for (PostLoadCallback* cb : registered)
            if (dynamic_cast<OLightPostLoad*>(cb)) return true;
        return false;
    }
    // In order of registration. The pointers are only looked at here and are not deleted by this
    // class.
    std::vector<PostLoadCallback*> registered;
};

// A writer whose n-th Write (from 1) fails with failure, or, with shortBy, reports that many
// bytes fewer than it was given while answering IO_OK.
class FailingSave : public ChunkWriter {
public:
    // The count of writes starts at 1, so a failAt of 0 matches none: such a writer never fails
    // and serves to count the writes of a full save.
    FailingSave(int failAt, IOResult failure, ULONG shortBy = 0)
        : failAt(failAt), failure(failure), shortBy(shortBy) {}
    IOResult Write(const void* buf, ULONG nbytes, ULONG* nwrit) override {
        ++writes;
        // Counts writes made after the failing one. It stays 0 only if the save stops at once.
        if (writes > failAt) ++writesAfter;
        if (writes != failAt) return ChunkWriter::Write(buf, nbytes, nwrit);
        sizes.push_back(nbytes);
        // Without shortBy the write fails outright: nothing is stored and the count says 0.
        if (!shortBy) {
            *nwrit = 0;
            return failure;
        }
        // The short write stores fewer bytes and reports that smaller count with an IO_OK result.
        // shortBy must not exceed nbytes, because the subtraction is unsigned.
        IOResult res = ChunkWriter::Write(buf, nbytes - shortBy, nwrit);
        return res;
    }
    int failAt;
    IOResult failure;
    ULONG shortBy;
    int writes = 0;
    int writesAfter = 0;
    // Holds at most one entry, since the running count passes failAt once.
    std::vector<ULONG> sizes; // of the failing write
};

// A reader of a small file of the fixture's own, with its path.
IES_Parser* NewReader() {
    // The caller takes over the reader: the tests hand it to a light or put it in a unique_ptr.
    auto* reader = new IES_Parser;
    ReadText(*reader, IesText().Text(), 0);
    return reader;
}

class LightIoTest : public LightTest {
protected:
    // Saves the light as it stands and also checks that each chunk opened was closed, so tests
    // that use it need not repeat that.
    std::vector<uint8_t> Saved() {
        ChunkWriter w;
        EXPECT_EQ(light->Save(&w), IO_OK);
        EXPECT_TRUE(w.Balanced());
        return w.Bytes();
    }
};

TEST_F(LightIoTest, SavesTheListsTheVersionAndAReaderWhenItHasOne) {
    // Without a reader the chunks 0x1003 and 0x1004 are left out entirely, not written empty.
    EXPECT_EQ(Ids(Chunks(Saved())), (std::vector<USHORT>{0x1000, 0x1001, 0x1002}));
    light->SetPhotometryParser(NewReader());
    std::vector<SavedChunk> chunks = Chunks(Saved());
    ASSERT_EQ(Ids(chunks), (std::vector<USHORT>{0x1000, 0x1001, 0x1002, 0x1003, 0x1004}));
    // Four bytes holding 0x100 with the low byte first, then the format name in eight bytes filled
    // up with NUL.
    const uint8_t format[12] = {0x00, 0x01, 0, 0, 'I', 'E', 'S', 0, 0, 0, 0, 0};
    EXPECT_EQ(chunks[3].payload, std::vector<uint8_t>(format, format + 12));
    // The payload must equal the reader's own record byte for byte, so the light adds nothing
    // before or after it.
    EXPECT_EQ(chunks[4].payload, SaveRecord(*static_cast<IES_Parser*>(light->photometryParser)));
}

TEST_F(LightIoTest, TheVersionRecordHoldsTheFirst79CharactersAndVersion3) {
    const std::string exact(79, 'e'), longer = std::string(79, 'l') + "beyond the record";
    struct Case {
        const char* name;
        std::string text;
        std::string stored; // the first 80 bytes up to the padding
    };
    // The text has 80 bytes, the last of which stays NUL. Exactly 79 characters fit whole, and the
    // longer text is cut to its first 79.
    const Case cases[] = {
        {"short text, NUL padded", "Ostrel t/q 2.5", "Ostrel t/q 2.5"},
        {"79 characters", exact, exact},
        {"longer text cut", longer, std::string(79, 'l')},
        {"empty text", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the save and alive during it, so the record is written with this row's text.
        EngineVersionText text(c.text.c_str());
        std::vector<SavedChunk> chunks = Chunks(Saved());
        ASSERT_EQ(chunks.size(), 3u);
        // 80 bytes of text and 4 of version number.
        ASSERT_EQ(chunks[2].payload.size(), 84u);
        // Starting from zeros makes the padding part of the check: the 14 characters of the short
        // text must be followed by 66 zero bytes.
        std::vector<uint8_t> expected(80, 0);
        std::memcpy(expected.data(), c.stored.data(), c.stored.size());
        std::vector<uint8_t> version = U32Bytes(3);
        expected.insert(expected.end(), version.begin(), version.end());
        EXPECT_EQ(chunks[2].payload, expected);
    }
}

TEST_F(LightIoTest, AWriterFailingAtAnyPointStopsTheSaveWithItsResult) {
    light->SetPhotometryParser(NewReader());
    // A first save that fails nowhere tells how many writes there are, so the loop below covers
    // each of them without a fixed number.
    FailingSave counting(0, IO_OK);
    ASSERT_EQ(light->Save(&counting), IO_OK);
    ASSERT_GT(counting.writes, 5);
    for (int n = 1; n <= counting.writes; ++n) {
        SCOPED_TRACE(n);
        // IO_END is no failure a list or record would make up itself: it must come through.
        FailingSave failing(n, IO_END);
        EXPECT_EQ(light->Save(&failing), IO_END);
        // Nothing may be written after the failure, and the chunks already open must still be
        // closed, as the next line checks.
        EXPECT_EQ(failing.writesAfter, 0);
        EXPECT_TRUE(failing.Balanced());
    }
}

TEST_F(LightIoTest, AShortWriteOfARecordIsAnError) {
    light->SetPhotometryParser(NewReader());
    FailingSave counting(0, IO_OK);
    ASSERT_EQ(light->Save(&counting), IO_OK);
    // Find the writes of the two records by their sizes in a save that fails nowhere.
    struct Case {
        const char* name;
        ULONG size;
    };
    // The sizes identify the records: 80 + 4 bytes for the version, 4 + 8 for the format.
    const Case cases[] = {{"version record", 84}, {"format record", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int at = 0;
        // Shortens one write after another by a byte and stops at the first whose full size
        // matches. Saving leaves the light as it is, so write n is the same one in each attempt.
        for (int n = 1; n <= counting.writes && !at; ++n) {
            FailingSave probe(n, IO_OK, 1);
            // The result does not matter here; the save is run only to learn the size of write n.
            light->Save(&probe);
            if (probe.sizes == std::vector<ULONG>{c.size}) at = n;
        }
        // Needed because a position of 0 would give a writer that never fails, and the checks
        // below would then test nothing.
        ASSERT_GT(at, 0);
        FailingSave shortWrite(at, IO_OK, 1);
        // The writer answers IO_OK, so the save can notice the loss only by comparing the count
        // written with the size of the record.
        EXPECT_EQ(light->Save(&shortWrite), IO_ERROR);
        EXPECT_EQ(shortWrite.writesAfter, 0);
        EXPECT_TRUE(shortWrite.Balanced());
    }
}

class LightRoundTripTest : public LightIoTest {
protected:
    LightSceneClasses classes;
    TestNodeScene nodes;
};

TEST_F(LightRoundTripTest, TheSameBuildGivesBackListsReaderAndParametersWithoutUpgrade) {
    INode* lit = nodes.Add("lit box");
    INode* unshadowed = nodes.Add("unshadowed ball");
    light->illumList.GetListPtr()->AddNode(lit);
    // The flag is set on one list only, so the comparison after loading covers the flag as well as
    // the nodes.
    light->illumList.GetListPtr()->SetFlag(NT_INCLUDE);
    light->shadowList.GetListPtr()->AddNode(unshadowed);
    light->SetPhotometryParser(NewReader());
    Set(blk_base, bp_type, light_spot);
    Set(blk_area, ar_x_scale, 33.0f);
    Set(blk_common_photon, cp_active_photon_type, 1);
    // This illuminant and the temperature below go into IlluminantDisplayColor at the end to work
    // out the expected colour.
    Set(blk_ies_color, ies_spectra_type, 8);
    Set(blk_ies_color, ies_spectra_temperature, 3000.0f);
    Set(blk_focus, fo_focus_falloff, 75.0f);
    std::vector<uint8_t> scene = SaveLightScene(light);
    ASSERT_FALSE(scene.empty());

    // The light's own load registers no upgrade.
    {
        // A second light takes the load, so the original stays untouched for the comparisons that
        // follow.
        OLight* probe = static_cast<OLight*>(GetOLightDesc()->Create(TRUE));
        std::vector<uint8_t> data = Saved();
        WatchedLoad load(data);
        EXPECT_EQ(probe->Load(&load), IO_OK);
        EXPECT_FALSE(load.Upgrades());
        EXPECT_EQ(probe->loadedVersion, 3);
        probe->DeleteMe();
    }

    // Set up before the scene loads so that anything the load prints is caught; a load by the same
    // build must print nothing.
    DebugCapture debug;
    std::string error;
    OLight* loaded = LoadLightScene(scene, &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(debug.All(), "");
    EXPECT_EQ(loaded->loadedVersion, 3);
    // The pointers are dereferenced so that the contents are compared; the two lists are separate
    // objects.
    EXPECT_TRUE(*loaded->illumList.GetListPtr() == *light->illumList.GetListPtr());
    EXPECT_TRUE(*loaded->shadowList.GetListPtr() == *light->shadowList.GetListPtr());
    EXPECT_EQ(loaded->Block(blk_base)->GetInt(bp_type), light_spot);
    EXPECT_EQ(loaded->Block(blk_area)->GetFloat(ar_x_scale), 33.0f);
    EXPECT_EQ(loaded->Block(blk_common_photon)->GetInt(cp_active_photon_type), 1);
    EXPECT_EQ(loaded->Block(blk_focus)->GetFloat(fo_focus_falloff), 75.0f);

    LightPhotometryParserBase* original = light->photometryParser;
    LightPhotometryParserBase* copy = loaded->photometryParser;
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetFormatName(), "IES");
    EXPECT_STREQ(copy->path, original->path);
    EXPECT_EQ(copy->peakIntensity, original->peakIntensity);
    EXPECT_EQ(copy->flux, original->flux);
    // These two stop the test when the counts differ, because the loops below index both tables
    // with the copy's counts.
    ASSERT_EQ(copy->GetNumHAngles(), original->GetNumHAngles());
    ASSERT_EQ(copy->GetNumVAngles(), original->GetNumVAngles());
    for (int h = 0; h < copy->GetNumHAngles(); ++h) {
        EXPECT_EQ(copy->GetHAngle(h), original->GetHAngle(h));
        for (int v = 0; v < copy->GetNumVAngles(); ++v)
            EXPECT_EQ(copy->GetTableValue(h, v), original->GetTableValue(h, v)) << h << ", " << v;
    }
    for (int v = 0; v < copy->GetNumVAngles(); ++v)
        EXPECT_EQ(copy->GetVAngle(v), original->GetVAngle(v));

    // The spectrum colour is not stored, yet comes back as the chosen illuminant's.
    Color expected;
    ASSERT_TRUE(IlluminantDisplayColor(8, 3000.0f, expected));
    Color color = loaded->Block(blk_ies_color)->GetColor(ies_spectrum_color);
    EXPECT_EQ(color, expected);
    // Guards the check above: if the expected colour were plain white, a colour that was never set
    // could pass for it.
    EXPECT_NE(color, Color(1.0f, 1.0f, 1.0f));
    loaded->DeleteMe();
}

TEST_F(LightIoTest, OnlyLightsBeforeFormat3ExchangeReferences1And10) {
    struct Case {
        int loadedVersion;
        bool exchanged;
    };
    // The limit lies between 2 and 3. A version of -1, which the light keeps when no version
    // record could be read, counts as old.
    const Case cases[] = {{-1, true}, {0, true}, {2, true}, {3, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadedVersion);
        // Set by hand because RemapRefOnLoad decides from this field alone. In a real load the
        // version must therefore be known before the references are mapped.
        light->loadedVersion = c.loadedVersion;
        EXPECT_EQ(light->RemapRefOnLoad(ref_common_photon), c.exchanged ? ref_area : ref_common_photon);
        EXPECT_EQ(light->RemapRefOnLoad(ref_area), c.exchanged ? ref_common_photon : ref_area);
        // These references keep their number in every version, old or new.
        for (int other :
             {int(ref_base_old), int(ref_atten), int(ref_ies_color), int(ref_shadow_type), int(ref_hook)})
            EXPECT_EQ(light->RemapRefOnLoad(other), other);
    }
}

TEST_F(LightIoTest, OnlyThisBuildsTextWithVersion3SkipsTheUpgrade) {
    // Longer than the record can hold, so only the part that fits can be compared with what a file
    // stores.
    const std::string running(100, 'r');
    std::string noNul(80, 'r');
    std::string lastDiffers = std::string(79, 'r') + "x";
    struct Case {
        const char* name;
        std::string text; // as stored, up to 80 bytes
        int version;
        bool upgrades;
    };
    // The comparison covers the first 79 bytes. The 80th may be NUL, r or x without effect, while
    // 78 characters fail because byte 79 is NUL where the running text has r. The version must be
    // exactly 3: both 2 and 4 lead to the upgrade.
    const Case cases[] = {
        {"this build's text", std::string(79, 'r'), 3, false},
        {"80 characters and no NUL", noNul, 3, false},
        {"only the 80th byte differs", lastDiffers, 3, false},
        {"an older format", std::string(79, 'r'), 2, true},
        {"a newer format", std::string(79, 'r'), 4, true},
        {"another build", "another build", 3, true},
        {"a shorter text", std::string(78, 'r'), 3, true},
    };
    EngineVersionText text(running.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = LightData(c.text, c.version);
        WatchedLoad load(data);
        EXPECT_EQ(light->Load(&load), IO_OK);
        // The number from the file is kept as it is, also when an upgrade follows.
        EXPECT_EQ(light->loadedVersion, c.version);
        EXPECT_EQ(load.Upgrades(), c.upgrades);
        // Either way one callback runs: the upgrade, or the one that sets the spectrum colour.
        EXPECT_EQ(load.registered.size(), 1u);
    }
}

TEST_F(LightIoTest, DamagedDataIsRefusedAndChangesWhatItMust) {
    IES_Parser* source = NewReader();
    // Frees the source at the end of the test; it stays alive throughout because the Loaded case
    // compares against it.
    std::unique_ptr<IES_Parser> keep(source);
    const std::vector<uint8_t> record = SaveRecord(*source);
    const std::vector<uint8_t> payload = ChunkBytes(0x1004, record, false);
    const std::vector<uint8_t> truncated =
        ChunkBytes(0x1004, std::vector<uint8_t>(record.begin(), record.end() - 7), false);
    const std::string running = GetOstrelVersionString();
    // Carries the running build's text and version 3, so rows that start with it get as far as the
    // chunk under test.
    const std::vector<uint8_t> version = VersionChunk(running, 3);

    // What the light's reader must be after the load: the same object as before, null, one filled
    // from the payload, or a new one without data.
    enum class Reader { Kept, None, Loaded, Empty };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        IOResult result;
        int loadedVersion;
        Reader reader;
    };
    // The version and format records are each one byte short in the first two rows. IESX shows
    // that the whole name counts, not its start. In the unknown chunks row a 0x1004 nested inside
    // 0x0100 must not be taken for the payload. The truncated row ends Empty and not Kept, since
    // the format record has already replaced the reader. The last row's length field says 2, less
    // than the six bytes of the header itself.
    const Case cases[] = {
        {"short version chunk", VersionChunk(running, 3, 83), IO_ERROR, -1, Reader::Kept},
        {"short format chunk", Concat({version, FormatChunk("IES", 11)}), IO_ERROR, 3, Reader::Kept},
        {"format XYZ: no reader, payload skipped", Concat({version, FormatChunk("XYZ"), payload}), IO_OK, 3,
         Reader::None},
        {"format IESX: no reader", Concat({version, FormatChunk("IESX"), payload}), IO_OK, 3, Reader::None},
        {"truncated payload", Concat({version, FormatChunk("IES"), truncated}), IO_ERROR, 3, Reader::Empty},
        {"unknown chunks between",
         Concat({ChunkBytes(0x2000, {1, 2, 3}, false), version, ChunkBytes(0x1005, {}, false),
                 FormatChunk("IES"), ChunkBytes(0x0100, ChunkBytes(0x1004, {9}, false), true), payload}),
         IO_OK, 3, Reader::Loaded},
        {"a format record without payload", Concat({version, FormatChunk("IES")}), IO_OK, 3, Reader::Empty},
        {"a header shorter than a chunk", Concat({version, {0x00, 0x10, 0x02, 0, 0, 0}}), IO_ERROR, 3,
         Reader::Kept},
    };
    // The light's reader before each load: four vertical angles where the payload has three.
    IesText other;
    other.v = {0.0f, 30.0f, 60.0f, 90.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, so a -1 afterwards means that this load set no version.
        light->loadedVersion = -1;
        auto* before = new IES_Parser;
        ASSERT_EQ(ReadText(*before, other.Text(), 0), 0);
        light->SetPhotometryParser(before);
        WatchedLoad load(c.bytes);
        EXPECT_EQ(light->Load(&load), c.result);
        EXPECT_EQ(light->loadedVersion, c.loadedVersion);
        // A refused load must leave no callback behind, and an accepted one must register at least
        // one.
        EXPECT_EQ(load.registered.empty(), c.result != IO_OK);
        LightPhotometryParserBase* after = light->photometryParser;
        switch (c.reader) {
        case Reader::Kept:
            EXPECT_EQ(after, before);
            ASSERT_NE(after, nullptr);
            // The count of four shows that the old reader kept its data, beyond being the same
            // object.
            EXPECT_EQ(after->GetNumVAngles(), 4);
            break;
        case Reader::None:
            EXPECT_EQ(after, nullptr);
            break;
        case Reader::Loaded:
            ASSERT_NE(after, nullptr);
            // Compared with the source of the payload, whose three vertical angles tell it apart
            // from the reader set before.
            EXPECT_STREQ(after->path, source->path);
            EXPECT_EQ(after->GetNumVAngles(), source->GetNumVAngles());
            EXPECT_EQ(after->peakIntensity, source->peakIntensity);
            break;
        case Reader::Empty: // a new reader that holds nothing
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(after->GetNumVAngles(), 0);
            EXPECT_STREQ(after->path, "");
            break;
        }
    }
}

TEST_F(LightIoTest, AListThatDoesNotReadLeavesTheLightsList) {
    TestNodeScene nodes;
    light->illumList.GetListPtr()->AddNode(nodes.Add("kept"));
    light->illumList.GetListPtr()->SetFlag(NT_INCLUDE);
    // A copy by value, taken before the load, so a change to the light's list cannot change what
    // it is compared with.
    const ExclList before = *light->illumList.GetListPtr();
    // A flags chunk of 3 bytes inside the list: the list refuses it.
    std::vector<uint8_t> bad = ChunkBytes(0x1000, ChunkBytes(NAMETAB_FLAGS_CHUNK, {1, 2, 3}, false), true);
    WatchedLoad load(bad);
    EXPECT_EQ(light->Load(&load), IO_ERROR);
    // Both the node and the include flag must survive: a list that fails halfway must not leave
    // the light's list emptied or partly filled.
    EXPECT_TRUE(*light->illumList.GetListPtr() == before);
    EXPECT_TRUE(load.registered.empty());
}

} // namespace
