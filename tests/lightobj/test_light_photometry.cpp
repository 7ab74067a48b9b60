// The light's photometric file: loading, error codes and texts, and the peak and flux that the
// power and the render record take from it.
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <string>
#include "common/mathconst.h"
#include "ies_fixtures.h"
#include "light/photometry_parser.h"
#include "render_fixture.h"

namespace {

// A photometric file of the test's own under a name of its choice in the temporary folder.
class NamedFile {
public:
    // Writes the text under the temporary folder. GetTempPathA returns a path that ends in a
    // backslash, so the name is appended directly.
    NamedFile(const std::string& name, const std::string& text) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        path = std::string(folder) + name;
        // Binary mode writes the text byte for byte; text mode would turn each line feed into two
        // characters.
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // The file lasts as long as this object, so a test must keep the object alive for as long as
    // it loads from the path.
    ~NamedFile() { DeleteFileA(path.c_str()); }
    // A copy would share the path, and the first of the two to go would delete the file under the
    // other.
    NamedFile(const NamedFile&) = delete;
    NamedFile& operator=(const NamedFile&) = delete;
    std::string path;
};

// Peak 2 x 122 cd (multiplier 2, largest raw value 122), rated 1500 lm.
IesText Fixture() {
    IesText text;
    text.multiplier = 2.0f;
    text.lumens = 1500.0f;
    return text;
}

class LightPhotometryTest : public LightRenderTest {
protected:
    // Wraps the path in the host's string type and passes the light's code through: 0 means
    // loaded, anything else is an error code.
    int Load(const std::string& path) {
        CStr p(path.c_str());
        return light->LoadPhotometryFile(p);
    }
};

// Follows the name, the reader and the peak from an empty light through two loads. The second load
// must replace the name of the first.
TEST_F(LightPhotometryTest, ALoadedFileBecomesTheLightsReader) {
    NamedFile file("ostrel_light_a.IES", Fixture().Text());
    // Before any load the name is an empty string, not a null pointer.
    EXPECT_STREQ(light->GetPhotometryFileName(), "");
    ASSERT_EQ(Load(file.path), 0);
    ASSERT_NE(light->photometryParser, nullptr);
    EXPECT_EQ(std::string(light->GetPhotometryFileName()), file.path);
    // Multiplier 2 times the largest raw value 122.
    EXPECT_FLOAT_EQ(light->photometryParser->peakIntensity, 244.0f);
    // The extension counts in any case.
    NamedFile lower("ostrel_light_b.ies", Fixture().Text());
    EXPECT_EQ(Load(lower.path), 0);
    EXPECT_EQ(std::string(light->GetPhotometryFileName()), lower.path);
}

TEST_F(LightPhotometryTest, AFailedLoadKeepsThePreviousReader) {
    NamedFile good("ostrel_light_good.ies", Fixture().Text());
    ASSERT_EQ(Load(good.path), 0);
    // Kept to compare identity: a failed load must leave this same object in place, not an equal
    // one built anew.
    LightPhotometryParserBase* reader = light->photometryParser;
    // The contents are valid, so only the extension can be what gets it refused.
    NamedFile text("ostrel_light_notes.txt", Fixture().Text());
    struct Case {
        const char* name;
        std::string path;
        int code;
    };
    // Several names with a wrong extension belong to no existing file and still give 10, not 2, so
    // the extension is judged before the file is opened. Codes 17 and 14 come from files that open
    // but whose contents are refused.
    const Case cases[] = {
        {"another extension", text.path, 10},
        {"no extension", "ostrel_light_noext", 10},
        {"an extension inside the name", good.path + ".bak", 10},
        {"a short name", "ies", 10},
        {"a missing file", "Z:\\no\\such\\folder\\lamp.ies", 2},
        {"descending angles", DataPath("err17_descending.ies"), 17},
        {"type A photometry", DataPath("err14_type_a.ies"), 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.path), c.code);
        EXPECT_EQ(light->photometryParser, reader);
        EXPECT_EQ(std::string(light->GetPhotometryFileName()), good.path);
    }
}

// The same table is checked without a reader and with one, so the text may depend on the code
// alone. Code 10 has no text of its own and reads as unnamed.
TEST_F(LightPhotometryTest, ErrorTextsAreTheReadersWithOrWithoutOne) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {17, "Invalid vertical angle range found"},
        {10, "Unnamed Error"},
        {2, "Error opening File"},
        {0, "Success (No Error)"},
    };
    // Before any file: a failed first load leaves the light without a reader.
    EXPECT_EQ(Load(DataPath("err17_descending.ies")), 17);
    ASSERT_EQ(light->photometryParser, nullptr);
    for (const Case& c : cases)
        EXPECT_STREQ(light->GetPhotometryError(c.code), c.text) << c.code;
    NamedFile good("ostrel_light_text.ies", Fixture().Text());
    ASSERT_EQ(Load(good.path), 0);
    for (const Case& c : cases)
        EXPECT_STREQ(light->GetPhotometryError(c.code), c.text) << c.code;
}

// Without a file the light counts as 1 candela in all directions, which makes 4 pi lumens. A
// loaded file changes nothing until distribution 3 selects it; then the peak 244 and the file's
// flux take over.
TEST_F(LightPhotometryTest, CandelaAndLumensComeFromTheFileOnlyWithTheFileDistribution) {
    EXPECT_EQ(light->GetCandela(0), 1.0f);
    EXPECT_FLOAT_EQ(light->GetLumens(0), 12.566370614359172f);
    NamedFile file("ostrel_light_power.ies", Fixture().Text());
    ASSERT_EQ(Load(file.path), 0);
    for (int distribution : {0, 1, 2}) {
        light->SetPowerDistriType(distribution, 0);
        EXPECT_EQ(light->GetCandela(0), 1.0f) << distribution;
        EXPECT_FLOAT_EQ(light->GetLumens(0), 4.0f * kPi) << distribution;
    }
    light->SetPowerDistriType(3, 0);
    EXPECT_FLOAT_EQ(light->GetCandela(0), 244.0f);
    EXPECT_EQ(light->GetLumens(0), light->photometryParser->flux);
    EXPECT_GT(light->GetLumens(0), 0.0f);
}

// Three records are filled from one light as its settings change. The table follows the
// photometric switch, while the peak also needs distribution 3.
TEST_F(LightPhotometryTest, APhotometricRecordTakesTheFilesPeakAndTable) {
    NamedFile file("ostrel_light_record.ies", Fixture().Text());
    ASSERT_EQ(Load(file.path), 0);
    light->SetPhotometricOn(TRUE, 0);
    light->SetPowerDistriType(3, 0);
    Set(blk_common_color, cc_multiplier, 0.5f);
    OsAreaLight* record = Fill();
    // The light's multiplier scales the file's peak: 0.5 times 244 is 122.
    EXPECT_FLOAT_EQ(record->Multiplier(), 0.5f * 244.0f);
    EXPECT_EQ(record->distributionType, 3);
    ASSERT_NE(record->lookupTable, nullptr);
    // The record points at the reader's own table and not at a copy, so the reader must outlive
    // the record's use of it.
    EXPECT_EQ(record->lookupTable, light->photometryParser->GetLookupTable());
    // Another distribution keeps the table but not the peak.
    light->SetPowerDistriType(1, 0);
    OsAreaLight* uniform = Fill();
    EXPECT_EQ(uniform->Multiplier(), 0.5f);
    EXPECT_EQ(uniform->lookupTable, record->lookupTable);
    // Not photometric: neither.
    light->SetPhotometricOn(FALSE, 0);
    OsAreaLight* plain = Fill();
    EXPECT_EQ(plain->Multiplier(), 0.5f);
    EXPECT_EQ(plain->lookupTable, nullptr);
}

TEST_F(LightPhotometryTest, AFileWithoutLightGivesMultiplierZero) {
    IesText dark = Fixture();
    // All values become zero, which makes the peak zero while the file still loads without an
    // error.
    dark.values.assign(9, 0.0f);
    NamedFile file("ostrel_light_dark.ies", dark.Text());
    ASSERT_EQ(Load(file.path), 0);
    EXPECT_EQ(light->photometryParser->peakIntensity, 0.0f);
    light->SetPhotometricOn(TRUE, 0);
    light->SetPowerDistriType(3, 0);
    Set(blk_common_color, cc_multiplier, 2.0f);
    // 2 times a peak of 0 must come out as a plain 0; a division by the peak on the way would show
    // as infinite or not a number.
    float multiplier = Fill()->Multiplier();
    EXPECT_EQ(multiplier, 0.0f);
    EXPECT_TRUE(std::isfinite(multiplier));
}

} // namespace
