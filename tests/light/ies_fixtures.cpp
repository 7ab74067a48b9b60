/*
 * Supplies the light tests with input and compares what the readers make of it. IesText writes a
 * photometric file as text, and ReadText puts such text into a temporary file and runs a reader
 * over it. SaveRecord and RecordReader go the other way round through binary chunks: one takes out
 * the bytes a reader saved, the other wraps bytes for loading. ExpectSameTable then checks that
 * two readers hold the same data.
 */
#include "ies_fixtures.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <sstream>

// Adds no separator, so the folder name must end in one.
std::string DataPath(const std::string& name) { return std::string(OSTREL_LIGHT_DATA) + name; }

TempFile::TempFile(const std::string& text) {
    char folder[MAX_PATH], name[MAX_PATH];
    // Passing 0 makes Windows pick an unused name and create the file; binary mode then keeps the
    // line ends as they are in the text.
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "ies", 0, name);
    path = name;
    FILE* f = std::fopen(name, "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

TempFile::~TempFile() { DeleteFileA(path.c_str()); }

// The current directory belongs to the whole process, so it stays changed for all code until the
// destructor puts it back.
InDataFolder::InDataFolder() {
    GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(OSTREL_LIGHT_DATA);
}

InDataFolder::~InDataFolder() { SetCurrentDirectoryA(previous); }

// Row 2, column 3 gives 123. Values stay distinct while a row has at most ten columns.
float DefaultValue(int i, int j) { return float(100 + 10 * i + j); }

std::string IesText::Text() const {
    std::ostringstream out;
    // Nine digits bring every float back exactly.
    out.precision(9);
    if (!header.empty()) out << header << "\n";
    for (const std::string& k : keywords)
        out << k << "\n";
    out << "TILT=" << tilt << "\n";
    // The angle counts come from the lists themselves, so they agree with the angles written
    // below.
    out << lamps << " " << lumens << " " << multiplier << " " << v.size() << " " << h.size() << " " << type
        << " " << units << " " << width << " " << length << " " << height << "\n";
    out << ballast << " 1 60\n";
    for (float a : v)
        out << a << " ";
    out << "\n";
    for (float a : h)
        out << a << " ";
    out << "\n";
    // One row per horizontal angle. With 5 vertical angles, i = 1 and j = 2 picks values[7]. A
    // values list that is not empty must fill the whole table.
    for (size_t i = 0; i < h.size(); ++i) {
        for (size_t j = 0; j < v.size(); ++j)
            out << (values.empty() ? DefaultValue(int(i), int(j)) : values[i * v.size() + j]) << " ";
        out << "\n";
    }
    return out.str();
}

namespace {
constexpr USHORT kPayloadChunk = 0x1004;
} // namespace

std::vector<uint8_t> SaveRecord(IES_Parser& reader) {
    ChunkWriter writer;
    writer.BeginChunk(kPayloadChunk);
    EXPECT_EQ(IO_OK, reader.Save(&writer));
    writer.EndChunk();
    // Skips the six bytes of chunk header, leaving the payload alone.
    return std::vector<uint8_t>(writer.Bytes().begin() + 6, writer.Bytes().end());
}

std::unique_ptr<ChunkReader> RecordReader(const std::vector<uint8_t>& record) {
    ChunkWriter writer;
    writer.BeginChunk(kPayloadChunk);
    ULONG written;
    if (!record.empty()) writer.Write(record.data(), ULONG(record.size()), &written);
    writer.EndChunk();
    auto in = std::make_unique<ChunkReader>(writer.Bytes().data(), writer.Bytes().size());
    // The chunk is opened here, so the caller starts right at the payload.
    EXPECT_EQ(IO_OK, in->OpenChunk());
    return in;
}

// Compares floats exactly, with no tolerance.
void ExpectSameTable(IesProbe& expected, IesProbe& actual) {
    EXPECT_EQ(expected.HList(), actual.HList());
    EXPECT_EQ(expected.VList(), actual.VList());
    for (int i = 0; i < actual.GetNumHAngles(); ++i)
        for (int j = 0; j < actual.GetNumVAngles(); ++j)
            EXPECT_EQ(expected.GetTableValue(i, j), actual.GetTableValue(i, j)) << i << ", " << j;
    EXPECT_EQ(expected.peakIntensity, actual.peakIntensity);
    EXPECT_EQ(expected.flux, actual.flux);
}

int ReadText(IES_Parser& reader, const std::string& text, int options) {
    TempFile file(text);
    return reader.ReadFile(file.Path().c_str(), options);
}
