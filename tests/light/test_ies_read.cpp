// Reading LM-63 files: editions, keyword lines, tilt, tokens, error and warning codes, shapes,
// peak and flux.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "alloc_probe.h"
#include "common/mathconst.h"
#include "ies_fixtures.h"

namespace {

// One fixture per error code and warning bit; tilt files are named relative to the fixture folder.
struct CodeCase {
    // The name alone; the tests pass it through DataPath to get the path they open.
    const char* file;
    // Option bits, given as plain numbers or LP_OPT_ constants. The same file can appear under
    // different options, as err04_tilt_include.ies does with 0 and with LP_OPT_KEEP_KEYWORDS.
    int options;
    int code;
    const char* text;
    // Compared only for rows that load (code 0). In an error row it is a placeholder.
    int warnings;
};
// Two tests walk this table: the one below, and LoneCrLineEndsReadLikeLf, which reads each
// existing fixture again with its line ends changed. A new row is therefore checked both ways.
const CodeCase kCodeCases[] = {
    {"err03_tilt_file_empty.ies", 0, 3, "Error reading File", 0},
    {"err04_tilt_include.ies", 0, 4, "This feature not implemented yet", 0},
    {"err04_tilt_include.ies", LP_OPT_KEEP_KEYWORDS, 4, "This feature not implemented yet", 0},
    {"err05_no_angles.ies", 1, 5, "Invalid data found", 0},
    {"err09_truncated.ies", 1, 9, "Unexpected end of file", 0},
    {"err11_shape.ies", 1, 11, "Unnamed Error", 0},
    {"err13_keywords.ies", LP_OPT_STRICT_KEYWORDS, 13, "Invalid keyword section", 0},
    {"err14_type_a.ies", 1, 14, "Type A Photometry is not supported", 0},
    {"err16_type.ies", 1, 16, "Invalid Photometry type", 0},
    {"err17_vertical.ies", 0, 17, "Invalid vertical angle range found", 0},
    {"err18_horizontal.ies", 0, 18, "Invalid horizontal angle range found", 0},
    {"err19_tilt_missing.ies", 1, 19, "Tilt type is not defined / can not be read", 0},
    {"err20_tilt_file.ies", 0, 20, "Can not Open Tilt File", 0},
    {"no_such_file.ies", 1, 2, "Error opening File", 0},
    {"warn1_vertical.ies", 1, 0, "Success (No Error)", LP_WARN_VANGLES_FIXED},
    {"warn2_horizontal.ies", 1, 0, "Success (No Error)", LP_WARN_HANGLES_FIXED},
    // Numbers that are not finite, values out of their range, and products that overflow.
    {"err05_value_1e39.ies", 1, 5, "Invalid data found", 0},
    {"err05_value_digits.ies", 1, 5, "Invalid data found", 0},
    {"err05_value_nan.ies", 1, 5, "Invalid data found", 0},
    {"err05_value_inf.ies", 1, 5, "Invalid data found", 0},
    {"err05_value_ind.ies", 1, 5, "Invalid data found", 0},
    {"err05_negative.ies", 1, 5, "Invalid data found", 0},
    {"err05_peak_nan.ies", 1, 5, "Invalid data found", 0},
    {"err05_peak_inf.ies", 1, 5, "Invalid data found", 0},
    {"err05_flux_inf.ies", 1, 5, "Invalid data found", 0},
    // Angles out of order, which no repair makes ascending.
    {"err17_descending.ies", 1, 17, "Invalid vertical angle range found", 0},
    {"err18_descending.ies", 1, 18, "Invalid horizontal angle range found", 0},
};

// Reads each row with a fresh reader and checks the code, its text and the state left behind. A
// good read must set loaded and the row's warnings; a failed one must leave the reader as empty as
// if nothing had been read.
TEST(IesRead, EachFixtureGivesItsCodeTextAndWarnings) {
    InDataFolder inData;
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.file);
        // Taken after SCOPED_TRACE, whose message may allocate, and before the reader exists.
        // Whatever the reader still holds after a failed read then shows as a difference from this
        // number.
        const size_t heldBefore = alloc_probe::Live();
        IesProbe reader;
        int code = reader.ReadFile(DataPath(c.file).c_str(), c.options);
        EXPECT_EQ(c.code, code);
        EXPECT_STREQ(c.text, reader.GetErrorText(code));
        if (code == LP_OK) {
            EXPECT_EQ(c.warnings, reader.GetWarnings());
            EXPECT_TRUE(reader.loaded);
        } else {
            // A failed read holds no data and no memory.
            EXPECT_FALSE(reader.loaded);
            EXPECT_EQ(0, reader.GetNumHAngles());
            EXPECT_EQ(0, reader.GetNumVAngles());
            // The reader is still alive here, so the memory must have been released by the failing
            // read itself and not by the destructor.
            EXPECT_EQ(heldBefore, alloc_probe::Live());
            EXPECT_EQ(nullptr, reader.GetLookupTable());
            // Nor any number of the partial read.
            EXPECT_EQ(0.0f, reader.peakIntensity);
            EXPECT_EQ(0.0f, reader.flux);
        }
    }
}

// A file cut anywhere before its last value has lost data: it never reads as whole.
TEST(IesRead, CutFilesNeverRead) {
    for (const char* file : {"quadrant_1995.ies", "absolute_type_b.ies", "tilt_include.ies"}) {
        SCOPED_TRACE(file);
        std::string text;
        // Binary mode keeps the line ends as they are in the file. If the file can't be opened,
        // text stays empty and the assertion after the block stops the test.
        if (FILE* f = std::fopen(DataPath(file).c_str(), "rb")) {
            // ch is an int because EOF must stay distinct from the byte 0xFF; it is narrowed to
            // char only when appended.
            for (int ch; (ch = std::fgetc(f)) != EOF;)
                text += char(ch);
            std::fclose(f);
        }
        ASSERT_FALSE(text.empty());
        IES_Parser whole;
        // The uncut text must load with the same options first. Otherwise the failures expected
        // below could come from the fixture or the options and not from the cut.
        ASSERT_EQ(LP_OK, ReadText(whole, text, 1));
        // Where the last value begins: kept up to there, the file lacks it.
        const size_t lastValue = text.find_last_of(" ,\t\r\n", text.find_last_of("0123456789")) + 1;
        // Starts with an empty file and ends just before the last value. One character more would
        // turn 80 into 8, a complete number that the reader has no means of telling from the real
        // one.
        for (size_t keep = 0; keep <= lastValue; ++keep) {
            IES_Parser reader;
            EXPECT_NE(LP_OK, ReadText(reader, text.substr(0, keep), 1)) << keep;
        }
    }
}

// Files whose lines end in a lone CR, as old tools wrote them, read as their LF twins do.
TEST(IesRead, LoneCrLineEndsReadLikeLf) {
    InDataFolder inData;
    // The copy brings in the error and warning rows, so failures are compared as well as good
    // reads. The rows added below use options 5 to keep keyword lines, which puts their labels and
    // texts into the comparison too.
    std::vector<CodeCase> cases(std::begin(kCodeCases), std::end(kCodeCases));
    for (const char* file :
         {"quadrant_1995.ies", "ed1986.ies", "ed1991.ies", "ed2002.ies", "absolute_type_b.ies"})
        cases.push_back({file, 5, 0, "", 0});
    // Only file and options are used from each row. The expected code comes from reading the
    // original file, so the empty text and zeros in the added rows are never looked at.
    for (const CodeCase& c : cases) {
        FILE* f = std::fopen(DataPath(c.file).c_str(), "rb");
        if (!f) continue; // the case of a missing file
        SCOPED_TRACE(c.file);
        std::string text;
        // Drops each CR and turns each LF into a CR, so "a\r\nb\n" becomes "a\rb\r". CRLF and LF
        // fixtures both end up with one lone CR per line.
        for (int ch; (ch = std::fgetc(f)) != EOF;)
            if (ch != '\r') text += ch == '\n' ? '\r' : char(ch);
        std::fclose(f);
        ASSERT_EQ(std::string::npos, text.find('\n'));
        IesProbe lf, cr;
        const int code = lf.ReadFile(DataPath(c.file).c_str(), c.options);
        // The original goes through ReadFile and the changed copy through ReadText, with equal
        // options. A fixture that fails must fail with the same code in both forms.
        ASSERT_EQ(code, ReadText(cr, text, c.options));
        EXPECT_EQ(lf.GetWarnings(), cr.GetWarnings());
        ExpectSameTable(lf, cr);
        ASSERT_EQ(lf.GetNumInfo(), cr.GetNumInfo());
        for (int i = 0; i < lf.GetNumInfo(); ++i) {
            // A null label or text is turned into an empty string on both sides, because a
            // std::string can't be built from null. The comparison thus treats null and empty as
            // equal.
            std::string label = lf.GetInfoLabel(i) ? lf.GetInfoLabel(i) : "";
            // This text hides the outer one, which holds the whole file.
            std::string text = lf.GetInfoText(i) ? lf.GetInfoText(i) : "";
            EXPECT_STREQ(label.c_str(), cr.GetInfoLabel(i) ? cr.GetInfoLabel(i) : "");
            EXPECT_STREQ(text.c_str(), cr.GetInfoText(i) ? cr.GetInfoText(i) : "");
        }
    }
}

// Codes without a text of their own share "Unnamed Error", and so do values outside the range,
// such as 21 and -1. Code 11 is among them although a read does return it, for a shape that can't
// be named.
TEST(IesRead, ErrorTextsOfEveryCode) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "Success (No Error)"},
        {1, "File Not Found"},
        {2, "Error opening File"},
        {3, "Error reading File"},
        {4, "This feature not implemented yet"},
        {5, "Invalid data found"},
        {6, "can not allocate memory"},
        {7, "Unnamed Error"},
        {8, "No data is present to perform the requested operation"},
        {9, "Unexpected end of file"},
        {10, "Unnamed Error"},
        {11, "Unnamed Error"},
        {12, "Unnamed Error"},
        {13, "Invalid keyword section"},
        {14, "Type A Photometry is not supported"},
        {15, "Unnamed Error"},
        {16, "Invalid Photometry type"},
        {17, "Invalid vertical angle range found"},
        {18, "Invalid horizontal angle range found"},
        {19, "Tilt type is not defined / can not be read"},
        {20, "Can not Open Tilt File"},
        {21, "Unnamed Error"},
        {-1, "Unnamed Error"},
    };
    IES_Parser reader;
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, reader.GetErrorText(c.code)) << c.code;
}

// The argument is a set of bits, and the phrases are joined with the vertical one first, each
// followed by a space. Bits without a name give "(unnamed warning!) ": 0x40000001 is bit 0 plus
// bit 30, so it yields the vertical phrase and then the unnamed one.
TEST(IesRead, WarningTexts) {
    struct Case {
        int bits;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {1, "(Vertical angles are fixed) "},
        {2, "(Horizontal angles are fixed) "},
        {3, "(Vertical angles are fixed) (Horizontal angles are fixed) "},
        {4, "(unnamed warning!) "},
        {0x40000001, "(Vertical angles are fixed) (unnamed warning!) "},
    };
    IES_Parser reader;
    for (const Case& c : cases) {
        // Filled beforehand so that bits of 0 must actually write an empty string; a function that
        // merely appended, or left the buffer alone, would show "left over".
        char buffer[kPhotometryWarningTextSize] = "left over";
        reader.GetWarningText(buffer, c.bits);
        EXPECT_STREQ(c.text, buffer) << c.bits;
    }
}

// After a failure path and loaded disagree on purpose: path still names the earlier good file
// while its data is gone. Code that wants to know whether there is data must look at loaded, not
// at path.
TEST(IesRead, FailedReadKeepsThePathOfTheLastGoodOne) {
    IesProbe reader;
    const std::string good = DataPath("quadrant_1995.ies");
    ASSERT_EQ(LP_OK, reader.ReadFile(good.c_str(), 1));
    EXPECT_STREQ(good.c_str(), reader.path);
    EXPECT_EQ(9, reader.ReadFile(DataPath("err09_truncated.ies").c_str(), 1));
    EXPECT_STREQ(good.c_str(), reader.path);
    EXPECT_FALSE(reader.loaded);
}

// The editions, each with its header (or none) and keyword lines.
TEST(IesRead, Editions) {
    struct Case {
        const char* file;
        const char* format;
        // Number of keyword items. They come before the ten fixed items, so this is also the index
        // of the first fixed one, "File Format".
        int keywords;
        const char* firstLabel;
        const char* firstText;
        const char* shape;
    };
    const Case cases[] = {
        {"ed1986_tilt_first.ies", "IESNA_LM_63_1986", 0, "File Format", "IESNA_LM_63_1986", "Unknown"},
        {"ed1986.ies", "IESNA_LM_63_1986", 2, "keyword 1", "Test Lab report 42", "Unknown"},
        {"ed1991.ies", "IESNA_LM_63_1991", 1, "TEST", "1991 fixture", "Unknown"},
        {"quadrant_1995.ies", "IESNA_LM_63_1995", 2, "TEST", "quadrant fixture", "Unknown"},
        {"ed2002.ies", "IESNA_LM_63_2002", 2, "TEST", "2002 fixture", "Disc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        IesProbe reader;
        // Options 5 is 1 plus the keyword bit 4, without which the keyword lines would not be
        // listed.
        ASSERT_EQ(LP_OK, reader.ReadFile(DataPath(c.file).c_str(), 5));
        ASSERT_EQ(c.keywords + 10, reader.GetNumInfo());
        EXPECT_STREQ(c.firstLabel, reader.GetInfoLabel(0));
        EXPECT_STREQ(c.firstText, reader.GetInfoText(0));
        // Fixed item 0 is the format and fixed item 4 the shape, both shifted by the keywords.
        // With two keywords they sit at indexes 2 and 6; with none, the first item is the format
        // itself, as in the ed1986_tilt_first.ies row.
        EXPECT_STREQ(c.format, reader.GetInfoText(c.keywords + 0));
        EXPECT_STREQ(c.shape, reader.GetInfoText(c.keywords + 4));
        EXPECT_EQ(3, reader.GetNumVAngles());
        EXPECT_FLOAT_EQ(1.0f, reader.GetTableValue(0, 0));
    }
}

// One reader loads the same file twice, so the second read must replace the items of the first.
// The file has two keyword lines: 10 fixed items without the bit, 12 with it.
TEST(IesRead, KeywordLinesAreKeptOnlyWithOption4) {
    IES_Parser reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    EXPECT_EQ(10, reader.GetNumInfo());
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 5));
    EXPECT_EQ(12, reader.GetNumInfo());
}

// In strict mode a line without a closed bracket label is refused with 13, but a label of two
// words and a line of blanks pass. A file with no header accepts plain words even in strict mode,
// since its edition has no bracket rule to break.
TEST(IesRead, StrictKeywordsOnlyInHeadedEditions) {
    struct Case {
        std::string header;
        std::string keyword;
        int options;
        int code;
    };
    const Case cases[] = {
        {"IESNA:LM-63-1995", "plain words", LP_OPT_STRICT_KEYWORDS, 13},
        {"IESNA:LM-63-1995", "plain words", 1, 0},
        {"IESNA:LM-63-1995", "[OPEN without close", LP_OPT_STRICT_KEYWORDS, 13},
        {"IESNA:LM-63-1995", "[TWO WORDS] text", LP_OPT_STRICT_KEYWORDS, 0},
        {"IESNA:LM-63-1995", "   ", LP_OPT_STRICT_KEYWORDS, 0},
        {"IESNA91", "plain words", LP_OPT_STRICT_KEYWORDS, 13},
        {"IESNA:LM-63-2002", "plain words", LP_OPT_STRICT_KEYWORDS, 13},
        {"", "plain words", LP_OPT_STRICT_KEYWORDS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header + " / " + c.keyword);
        IesText text;
        text.header = c.header;
        text.keywords = {c.keyword};
        IES_Parser reader;
        EXPECT_EQ(c.code, ReadText(reader, text.Text(), c.options));
    }
}

// A line without a closed label keeps its whole text and is labelled by its position among the
// keyword lines: the second line becomes "keyword 2" and the third "keyword 3", though the first
// had a proper label. Blanks between the label and the text are dropped, while those inside the
// text stay.
TEST(IesRead, KeywordLabelsAndTexts) {
    IesText text;
    text.keywords = {"[MANUFAC]  Lamp  Works", "no brackets here", "[OPEN no close", "[EMPTY]",
                     "[TAB]\tafter tab"};
    IES_Parser reader;
    ASSERT_EQ(LP_OK, ReadText(reader, text.Text(), 5));
    struct Case {
        int item;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {0, "MANUFAC", "Lamp  Works"},
        {1, "keyword 2", "no brackets here"},
        {2, "keyword 3", "[OPEN no close"},
        {3, "EMPTY", ""},
        {4, "TAB", "after tab"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.label, reader.GetInfoLabel(c.item)) << c.item;
        EXPECT_STREQ(c.text, reader.GetInfoText(c.item)) << c.item;
    }
    // Five keywords and ten fixed items make indexes 0 to 14, so -1 and 15 are the nearest ones
    // outside. Both must give null.
    EXPECT_EQ(nullptr, reader.GetInfoLabel(-1));
    EXPECT_EQ(nullptr, reader.GetInfoText(15));
}

// The order is part of the contract: other tests here fetch size, shape and tilt by position (2, 4
// and 5), counted after any keyword items.
TEST(IesRead, FixedInformationItems) {
    IES_Parser reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    struct Case {
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"File Format", "IESNA_LM_63_1995"},
        {"Photometry", "TYPE C"},
        {"Size", "W:0.5   L:0.5   H:0"},
        {"Size units", "meters"},
        {"Shape", "Unknown"},
        {"Tilt Type", "None"},
        {"Num Lamps", "1"},
        {"Lumen/lamp", "1000"},
        {"Input Watts", "60"},
        {"Ballast factor", "0.5"},
    };
    ASSERT_EQ(10, reader.GetNumInfo());
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(cases[i].label, reader.GetInfoLabel(i));
        EXPECT_STREQ(cases[i].text, reader.GetInfoText(i));
    }
}

// Options 1 or 8 let a file with tilt data load; with 0 or 4 the read ends in code 4. A tilt file
// that can't be opened gives 20 under options 0 or 4, but is no obstacle under 1 or 8, where the
// tilt is not needed.
TEST(IesRead, Tilt) {
    InDataFolder inData;
    struct Case {
        const char* file;
        int options;
        int code;
    };
    const Case cases[] = {
        {"tilt_include.ies", 1, 0},    {"tilt_include.ies", 8, 0},    {"tilt_include.ies", 0, 4},
        {"tilt_include.ies", 4, 4},    {"tilt_file.ies", 1, 0},       {"tilt_file.ies", 0, 4},
        {"err20_tilt_file.ies", 1, 0}, {"err20_tilt_file.ies", 8, 0}, {"err20_tilt_file.ies", 4, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " options " + std::to_string(c.options));
        IesProbe reader;
        ASSERT_EQ(c.code, reader.ReadFile(DataPath(c.file).c_str(), c.options));
        if (c.code != LP_OK) continue;
        // Tilt read and dropped: the table that follows it is whole.
        EXPECT_EQ(IES_TILT_NONE, reader.tiltType);
        EXPECT_STREQ("None", reader.GetInfoText(5));
        ASSERT_EQ(3, reader.GetNumVAngles());
        // A tilt block left partly unread would shift the numbers after it, so a correct value
        // here shows that reading resumed at the right place.
        EXPECT_FLOAT_EQ(0.5f, reader.GetTableValue(0, 1));
    }
}

// Separators and line breaks that must not change what is read.
TEST(IesRead, TokensReadTheSameHoweverTheyAreLaidOut) {
    const std::string plain = IesText().Text();
    std::string commas = plain;
    for (char& ch : commas)
        if (ch == ' ') ch = ',';
    std::string crlf;
    for (char ch : plain)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    std::string split = plain;
    // The thirteen numbers over three lines.
    split.replace(split.find("1 1000 1 "), 9, "1\n1000\t1\n");
    std::string oneLine = plain;
    // The search text is the start of the default candela values in IesText; change those and this
    // must change too. From there on line breaks become spaces, except the last character, which
    // still ends the file.
    size_t values = oneLine.find("100 101");
    for (size_t k = values; k < oneLine.size() - 1; ++k)
        if (oneLine[k] == '\n') oneLine[k] = ' ';

    IesProbe reference;
    ASSERT_EQ(LP_OK, ReadText(reference, plain, 1));
    struct Case {
        const char* name;
        // A reference, so the strings must outlive the table. They are locals of this test; a
        // temporary would not do.
        const std::string& text;
    };
    const Case cases[] = {
        {"commas", commas}, {"crlf", crlf}, {"split numbers", split}, {"one line", oneLine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IesProbe reader;
        ASSERT_EQ(LP_OK, ReadText(reader, c.text, 1));
        ExpectSameTable(reference, reader);
    }
}

// A file whose number at one place is replaced by a token. Each place is found by a context that
// occurs once in the text; its number is the first occurrence inside it.
struct NumberPlace {
    const char* name;
    const char* context;
    const char* number;
};
const NumberPlace kNumberPlaces[] = {
    {"lumens", "1234.5", "1234.5"},      {"multiplier", "7.25", "7.25"},
    {"width", "0.625", "0.625"},         {"ballast", "0.875 1 60", "0.875"},
    {"reserved", "0.875 1 60", "1"},     {"input watts", "0.875 1 60", "60"},
    {"vertical angle", "0 33 90", "33"}, {"horizontal angle", "0 55 90", "55"},
    {"candela value", "4321", "4321"},
};
// Index 8 is the "candela value" row. Rows inserted before it would make this name point at a
// different place.
const NumberPlace& kCandela = kNumberPlaces[8];

std::string WithToken(const NumberPlace& place, const std::string& token) {
    IesText text;
    text.lumens = 1234.5f;
    text.multiplier = 7.25f;
    text.width = 0.625f;
    text.ballast = 0.875f;
    text.v = {0, 33, 90};
    text.h = {0, 55, 90};
    text.values = {4321, 100, 0, 90, 80, 0, 70, 60, 0};
    std::string s = text.Text();
    const size_t at = s.find(place.context);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used
    // in a function that returns a string.
    EXPECT_NE(std::string::npos, at) << place.name;
    EXPECT_EQ(std::string::npos, s.find(place.context, at + 1)) << place.name;
    return s.replace(s.find(place.number, at), std::strlen(place.number), token);
}

TEST(IesRead, NumbersThatAreNotFiniteAreRefused) {
    // 400 digits are too large even for a double, whose limit is near 1.8e308. In the list below,
    // 1e39 and 3.5e38 fit a double but exceed the float limit of about 3.4e38, so testing the
    // double alone would let them through.
    const std::string digits(400, '7');
    const std::string tokens[] = {"1e39", "-1e39",    digits,   "nan",     "-nan",    "inf",
                                  "-inf", "Infinity", "1.#INF", "-1.#IND", "1.#QNAN", "3.5e38"};
    for (const NumberPlace& place : kNumberPlaces) {
        for (const std::string& token : tokens) {
            // Cut to 12 characters so that the 400-digit token doesn't fill the trace.
            SCOPED_TRACE(std::string(place.name) + " " + token.substr(0, 12));
            IES_Parser reader;
            const int code = ReadText(reader, WithToken(place, token), 1);
            EXPECT_EQ(LP_ERR_INVALID_DATA, code);
            EXPECT_STREQ("Invalid data found", reader.GetErrorText(code));
        }
    }
}

// Tokens that read as finite numbers, the malformed ones as 0 as atof would read them.
TEST(IesRead, FiniteTokensAreRead) {
    struct Case {
        const char* token;
        float value;
    };
    const Case cases[] = {
        {"4321", 4321.0f}, {"+4321", 4321.0f}, {"4.321e3", 4321.0f}, {"4321abc", 4321.0f},
        {"1e-50", 0.0f},   {"-0", 0.0f},       {"abc", 0.0f},        {"1e30", 1e30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        IesProbe reader;
        ASSERT_EQ(LP_OK, ReadText(reader, WithToken(kCandela, c.token), 1));
        // The token is value (0, 0); the file's other values are at most 100.
        const float raw = std::max(c.value, 100.0f);
        EXPECT_FLOAT_EQ(c.value / raw, reader.GetTableValue(0, 0));
        // The peak is raw times ballast factor and multiplier: 0.875 * 7.25 * 100 = 634.375 when
        // the token reads as 0. The table value above is free of both factors.
        EXPECT_FLOAT_EQ(0.875f * 7.25f * raw, reader.peakIntensity);
    }
}

// -1e-30 is tiny but still nonzero as a float, so it is refused, whereas -0 is accepted by the
// test above. The rule is about values below zero, not about a minus sign.
TEST(IesRead, NegativeCandelaIsRefused) {
    const char* const tokens[] = {"-20000", "-0.001", "-1e-30"};
    for (const char* token : tokens) {
        IES_Parser reader;
        EXPECT_EQ(LP_ERR_INVALID_DATA, ReadText(reader, WithToken(kCandela, token), 1)) << token;
    }
}

// Real exports write hundreds of candela values on one line; a number that crosses a 1024-byte
// boundary must be read whole.
TEST(IesRead, VeryLongCandelaLine) {
    IesText text;
    text.h = {0.0f};
    text.v.clear();
    text.values.clear();
    for (int j = 0; j <= 360; ++j) {
        text.v.push_back(0.5f * float(j));
        // Steps of 0.25 from 12345.125 are exact in a float, and they rise, so the last value,
        // 12435.125, is the peak.
        text.values.push_back(12345.125f + 0.25f * float(j));
    }
    std::string file = text.Text();
    // Starting at size - 2 steps over the newline that ends the file, so the search finds the one
    // before the last line. With a single horizontal angle that line holds all the candela values.
    size_t valuesAt = file.rfind("\n", file.size() - 2) + 1;
    std::string line = file.substr(valuesAt);
    ASSERT_GT(line.size(), 2048u);
    // Shift the line until a number crosses the end of the first 1023 characters.
    auto inNumber = [&line](size_t k) { return isdigit((unsigned char)line[k]) || line[k] == '.'; };
    // Characters 1022 and 1023 are the last of the first 1023 and the one after it; when both
    // belong to a number, that number is split by the boundary. Each added space moves the line by
    // one and, being a separator, changes no value.
    while (!(inNumber(1022) && inNumber(1023)))
        line.insert(0, " ");
    file = file.substr(0, valuesAt) + line;

    IES_Parser reader;
    ASSERT_EQ(LP_OK, ReadText(reader, file, 1));
    ASSERT_EQ(361, reader.GetNumVAngles());
    const float peak = text.values.back();
    for (int j = 0; j <= 360; ++j)
        EXPECT_FLOAT_EQ(text.values[size_t(j)] / peak, reader.GetTableValue(0, j)) << j;
}

// In the 2002 edition a negative size marks a round dimension and 0 an absent one. Equal sizes
// make the regular form: -0.5 and -0.5 is a disc, -0.5 and -0.4 an ellipse. Combinations with no
// shape, such as width 1, length 0, height -1, fail with 11, and their shape and name are not
// compared.
TEST(IesRead, Shapes) {
    struct Case {
        float w, l, h;
        int code;
        int shape;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, "Point"},
        {1, 2, 0, 0, 2, "Rec"},
        {1, 2, 3, 0, 3, "Box"},
        {-0.5f, -0.5f, 0, 0, 4, "Disc"},
        {-0.5f, -0.4f, 0, 0, 5, "Ellipse"},
        {-1, -1, 2, 0, 6, "H_cylinder"},
        {-1, -2, 2, 0, 7, "H_ecylinder"},
        {-1, -1, -1, 0, 8, "Sphere"},
        {-1, -1, -2, 0, 9, "Ellipsoid"},
        {-1, 2, -1, 0, 10, "L_cylinder"},
        {-1, 2, -3, 0, 11, "L_ecylinder"},
        {1, -2, -2, 0, 12, "W_cylinder"},
        {1, -2, -3, 0, 13, "W_ecylinder"},
        {-1, 0, -1, 0, 14, "V_disc"},
        {-1, 0, -2, 0, 15, "V_ellipse"},
        {1, 0, -1, 11, 0, nullptr},
        {-1, 1, 0, 11, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " " << c.l << " " << c.h);
        IesText text;
        text.header = "IESNA:LM-63-2002";
        text.width = c.w;
        text.length = c.l;
        text.height = c.h;
        IES_Parser reader;
        ASSERT_EQ(c.code, ReadText(reader, text.Text(), 1));
        if (c.code != LP_OK) continue;
        EXPECT_EQ(c.shape, reader.GetShape());
        EXPECT_STREQ(c.name, reader.GetInfoText(4));
        char size[64];
        // The sign only selects the shape, so the size text shows absolute values: -0.5 appears as
        // "W:0.5".
        std::snprintf(size, sizeof size, "W:%g   L:%g   H:%g", std::fabs(c.w), std::fabs(c.l),
                      std::fabs(c.h));
        EXPECT_STREQ(size, reader.GetInfoText(2));
    }
    // Before 2002 the signs mean nothing.
    IesText old;
    // The pair that makes a disc in the 2002 table above. Here the file must still load, with
    // shape 0.
    old.width = old.length = -0.5f;
    IES_Parser reader;
    ASSERT_EQ(LP_OK, ReadText(reader, old.Text(), 1));
    EXPECT_EQ(0, reader.GetShape());
}

// With rated lamps the flux is lamps times lumens, 2 * 500 = 1000. With lumens of -1, or no lamps,
// it is intensity times the solid angle covered: 10 over a whole sphere gives about 125.7.
TEST(IesRead, PeakAndFlux) {
    struct Case {
        const char* name;
        int lamps;
        float lumens, multiplier, ballast;
        std::vector<float> v;
        float raw; // every value
        float peak, flux;
    };
    // Solid angles for vertical angles 0 to 180 and 0 to 90. An even intensity times one of these
    // is the exact flux; in the lower half case 50 * 2 * 2 pi is about 628.3.
    const float sphere = 4.0f * kPi, hemisphere = 2.0f * kPi;
    const Case cases[] = {
        {"rated lamps", 2, 500.0f, 2.0f, 0.5f, {0, 90, 180}, 300.0f, 300.0f, 1000.0f},
        // Absolute photometry: the flux of the candela table itself.
        {"absolute, whole sphere", 1, -1.0f, 1.0f, 1.0f, {0, 90, 180}, 100.0f, 100.0f, 100.0f * sphere},
        {"absolute, lower half", 1, -1.0f, 2.0f, 1.0f, {0, 45, 90}, 50.0f, 100.0f, 100.0f * hemisphere},
        {"no lamps", 0, 1000.0f, 1.0f, 1.0f, {0, 90, 180}, 10.0f, 10.0f, 10.0f * sphere},
        // No light at all: nothing is divided by the zero peak.
        {"all zero", 1, -1.0f, 1.0f, 1.0f, {0, 90, 180}, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IesText text;
        text.lamps = c.lamps;
        text.lumens = c.lumens;
        text.multiplier = c.multiplier;
        text.ballast = c.ballast;
        text.v = c.v;
        text.h = {0.0f};
        // One horizontal angle, so the table needs just one value per vertical angle.
        text.values.assign(c.v.size(), c.raw);
        IesProbe reader;
        ASSERT_EQ(LP_OK, ReadText(reader, text.Text(), 1));
        EXPECT_FLOAT_EQ(c.peak, reader.peakIntensity);
        // Allows 0.2 percent for summing the flux over few angles; the small constant keeps the
        // tolerance above zero when the expected flux is 0.
        EXPECT_NEAR(c.flux, reader.flux, 0.002f * c.flux + 1e-4f);
        for (int j = 0; j < reader.GetNumVAngles(); ++j) {
            float value = reader.GetTableValue(0, j);
            EXPECT_TRUE(std::isfinite(value));
            EXPECT_FLOAT_EQ(c.raw > 0 ? 1.0f : 0.0f, value);
        }
    }
}

TEST(IesRead, LargestValueReadsBackAsOne) {
    IesProbe reader;
    ASSERT_EQ(LP_OK, reader.ReadFile(DataPath("quadrant_1995.ies").c_str(), 1));
    EXPECT_FLOAT_EQ(300.0f, reader.peakIntensity);
    EXPECT_FLOAT_EQ(1000.0f, reader.flux);
    EXPECT_FLOAT_EQ(1.0f, reader.GetTableValue(0, 0));
    // The first index is the horizontal angle, the second the vertical. The table holds fractions
    // of the peak, so a stored 100 reads back as a third.
    EXPECT_FLOAT_EQ(100.0f / 300.0f, reader.GetTableValue(2, 1));
}

// Counts are limited singly and by their product. 2049 * 1024 is 2098176, just over the 2097152
// values allowed, and 2000000000 squared overflows 32 bits, so a product taken in int could look
// small.
TEST(IesRead, AngleCountsOutsideTheCapAreRefused) {
    struct Case {
        int nV, nH;
    };
    const Case cases[] = {{0, 1},
                          {1, 0},
                          {-5, 1},
                          {kIesMaxAngles + 1, 1},
                          {1, kIesMaxAngles + 1},
                          {2000000000, 2000000000},
                          {2049, 1024},
                          {1024, 2049},
                          {kIesMaxAngles, kIesMaxAngles}};
    for (const Case& c : cases) {
        // The file has just one angle of each kind and one value. Too large a count that slipped
        // through would end in LP_ERR_UNEXPECTED_EOF, so the code tells whether the counts
        // themselves were refused.
        std::string text = "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 " + std::to_string(c.nV) + " " +
                           std::to_string(c.nH) + " 1 1 0 0 0\n1 1 40\n0\n0\n1\n";
        IES_Parser reader;
        EXPECT_EQ(LP_ERR_INVALID_DATA, ReadText(reader, text, 1)) << c.nV << " x " << c.nH;
    }
    // At the cap the counts pass, and this file then ends too soon.
    std::string text = "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2048 1024 1 1 0 0 0\n1 1 40\n0\n0\n1\n";
    // Ties the counts written in the text above to the constant: if the cap changes, this fails
    // first and shows that the text needs new numbers.
    ASSERT_EQ(kIesMaxValues, 2048 * 1024);
    IES_Parser reader;
    EXPECT_EQ(LP_ERR_UNEXPECTED_EOF, ReadText(reader, text, 1));
}

TEST(IesRead, EmptyFileEndsUnexpectedly) {
    IES_Parser reader;
    EXPECT_EQ(LP_ERR_UNEXPECTED_EOF, ReadText(reader, "", 1));
    // Keyword lines are read until a tilt line comes, so a file without one runs out during that
    // search.
    EXPECT_EQ(LP_ERR_UNEXPECTED_EOF, ReadText(reader, "IESNA:LM-63-1995\n[TEST] no tilt line\n", 1));
    // Without a stream there is nothing to read.
    EXPECT_EQ(LP_ERR_READ, reader.Read(nullptr, 1));
}

// Names shorter than four characters, and null, must give false without looking before the start
// of the string. The name ".ies" is just long enough. In "c:\\x.ies\\lamp" the extension belongs
// to a folder and doesn't count.
TEST(IesExtension, IsTheLastFourCharactersInAnyCase) {
    struct Case {
        const char* name;
        bool ies;
    };
    const Case cases[] = {{"lamp.ies", true},
                          {"LAMP.IES", true},
                          {"c:\\a\\b.Ies", true},
                          {".ies", true},
                          {"ies", false},
                          {"s", false},
                          {"", false},
                          {"lamp", false},
                          {"lamp.iesx", false},
                          {"c:\\x.ies\\lamp", false},
                          {nullptr, false}};
    // The null name is replaced in the message because streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(c.ies, HasIesExtension(c.name)) << (c.name ? c.name : "(null)");
}

} // namespace
