// Fixtures of the photometric reader tests: the fixture folder, small IES files written from a
// description, and a reader that shows its protected state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "ies_parser.h"

// Path of a file in tests/light/data.
std::string DataPath(const std::string& name);

// Writes text to a new file in the temporary folder (binary, so line ends stay as given) and
// removes it again when the object goes.
class TempFile {
public:
    explicit TempFile(const std::string& text);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// Runs with the current folder set to tests/light/data (tilt files are named relative to it).
class InDataFolder {
public:
    InDataFolder();
    ~InDataFolder();

private:
    char previous[260];
};

// A photometric file described by its parts. Values default to DefaultValue (i, j).
struct IesText {
    std::string header = "IESNA:LM-63-1995";
    std::vector<std::string> keywords = {"[TEST] fixture"};
    std::string tilt = "NONE";
    int lamps = 1;
    float lumens = 1000.0f;
    float multiplier = 1.0f;
    int type = IES_TYPE_C;
    int units = IES_UNITS_METERS;
    float width = 0.0f, length = 0.0f, height = 0.0f;
    float ballast = 1.0f;
    std::vector<float> v = {0.0f, 45.0f, 90.0f};
    std::vector<float> h = {0.0f, 45.0f, 90.0f};
    std::vector<float> values; // nH x nV, horizontal-major; empty: DefaultValue (i, j)
    std::string Text() const;
};

// Default raw candela of horizontal index i and vertical index j: distinct and positive.
float DefaultValue(int i, int j);

// The reader with its protected fields in reach.
class IesProbe : public IES_Parser {
public:
    using IES_Parser::flux;
    using IES_Parser::formatVersion;
    using IES_Parser::loaded;
    using IES_Parser::lumensPerLamp;
    using IES_Parser::peakIntensity;
    using IES_Parser::photometricType;
    using IES_Parser::symmetry;
    using IES_Parser::tiltType;
    using IES_Parser::values;
    using IES_Parser::warnings;

    std::vector<float> HList() {
        std::vector<float> out;
        for (int i = 0; i < GetNumHAngles(); ++i)
            out.push_back(GetHAngle(i));
        return out;
    }
    std::vector<float> VList() {
        std::vector<float> out;
        for (int i = 0; i < GetNumVAngles(); ++i)
            out.push_back(GetVAngle(i));
        return out;
    }
};

// Checks that two readers hold the same angles, values, peak and flux.
void ExpectSameTable(IesProbe& expected, IesProbe& actual);

// Reads text through a temporary file.
int ReadText(IES_Parser& reader, const std::string& text, int options);

// The photometric record a reader saves: the payload of the light's chunk 0x1004.
std::vector<uint8_t> SaveRecord(IES_Parser& reader);
// A chunk reader over a record as its payload, with the chunk open, ready for Load.
std::unique_ptr<ChunkReader> RecordReader(const std::vector<uint8_t>& record);
