/*
 * Shared half of a photometric reader: reading a file, the state a read leaves behind, and the
 * head stored in a record. ReadFile opens the stream and passes it to Read, which runs the derived
 * ReadData and then either sets loaded or calls Clear. GetIntensity goes through GetLookupTable,
 * which needs loaded and builds the table once through the derived BuildLookupTable. SaveHeader
 * and LoadHeader share one layout, fixed by the order of kHeadFields.
 */
#include "photometry_parser.h"

#include <cstring>
#include "photometry_record.h"

namespace {
const PhotometryErrorText kBaseErrors[] = {
    {LP_OK, "Success (No Error)"},
    {LP_ERR_FILE_NOT_FOUND, "File Not Found"},
    {LP_ERR_OPEN, "Error opening File"},
    {LP_ERR_READ, "Error reading File"},
    {LP_ERR_NOT_IMPLEMENTED, "This feature not implemented yet"},
    {LP_ERR_INVALID_DATA, "Invalid data found"},
    {LP_ERR_NO_MEMORY, "can not allocate memory"},
    {LP_ERR_NO_DATA, "No data is present to perform the requested operation"},
    {LP_ERR_UNEXPECTED_EOF, "Unexpected end of file"},
};
const char* const kUnnamedError = "Unnamed Error";
} // namespace

// Row order is the stored order, since saving and loading walk these rows over one block;
// reordering them would load existing records into the wrong fields. A row names either an int or
// a float member and leaves the other pointer null.
const LightPhotometryParserBase::HeadField LightPhotometryParserBase::kHeadFields[kHeadFieldCount] = {
    {nullptr, &LightPhotometryParserBase::peakIntensity, 0},
    {nullptr, &LightPhotometryParserBase::flux, 0},
    {&LightPhotometryParserBase::symmetry, nullptr, LP_SYMMETRY_NONE},
    {&LightPhotometryParserBase::shape, nullptr, 1},
};

LightPhotometryParserBase::LightPhotometryParserBase() { LightPhotometryParserBase::Init(); }

LightPhotometryParserBase::~LightPhotometryParserBase() { DeleteLookupTable(); }

void LightPhotometryParserBase::Init() {
    warnings = 0;
    loaded = 0;
    // Overwrites the pointer without deleting it, so a table still owned must be deleted before
    // Init runs.
    lookupTable = nullptr;
    std::memset(path, 0, sizeof path);
    for (const HeadField& f : kHeadFields)
        f.Reset(*this);
}

// The table stays behind because both objects would otherwise delete it.
void LightPhotometryParserBase::CopyBase(const LightPhotometryParserBase& from) {
    warnings = from.warnings;
    loaded = from.loaded;
    std::memcpy(path, from.path, sizeof path);
    for (const HeadField& f : kHeadFields)
        f.Copy(from, *this);
}

void LightPhotometryParserBase::Clear() { DeleteLookupTable(); }

int LightPhotometryParserBase::GetWarnings() { return warnings; }

// Appends with strcat, so buffer must already hold a terminated string, even if an empty one.
void LightPhotometryParserBase::GetWarningText(char* buffer, int bits) {
    if (bits != 0) std::strcat(buffer, "(unnamed warning!) ");
}

const char* LightPhotometryParserBase::GetErrorText(int code) {
    const char* text = FindErrorText(kBaseErrors, code);
    return text ? text : kUnnamedError;
}

int LightPhotometryParserBase::Read(FILE* stream, int options) {
    int err = ReadData(stream, options);
    if (err == LP_OK) {
        loaded = 1;
        return LP_OK;
    }
    // A read error at the end of the stream is reported as a truncated file; other codes pass
    // through unchanged.
    if (err == LP_ERR_READ && stream && std::feof(stream)) err = LP_ERR_UNEXPECTED_EOF;
    Clear();
    return err;
}

int LightPhotometryParserBase::ReadFile(const char* filePath, int options) {
    if (!filePath) return LP_ERR_OPEN;
    FILE* stream = std::fopen(filePath, "rt");
    if (!stream) return LP_ERR_OPEN;
    int err = Read(stream, options);
    if (err == LP_OK) {
        // At most 259 characters are copied over zeros, so the path stays terminated and a longer
        // one is cut.
        std::memset(path, 0, sizeof path);
        std::memcpy(path, filePath, strnlen(filePath, sizeof path - 1));
    }
    std::fclose(stream);
    return err;
}

int LightPhotometryParserBase::GetNumHAngles() { return 0; }
float LightPhotometryParserBase::GetHAngle(int) { return 0.0f; }
int LightPhotometryParserBase::GetNumVAngles() { return 0; }
float LightPhotometryParserBase::GetVAngle(int) { return 0.0f; }
float LightPhotometryParserBase::GetTableValue(int, int) { return 0.0f; }
int LightPhotometryParserBase::GetNumInfo() { return 0; }
const char* LightPhotometryParserBase::GetInfoLabel(int) { return nullptr; }
const char* LightPhotometryParserBase::GetInfoText(int) { return nullptr; }
int LightPhotometryParserBase::GetShape() { return shape; }

LPLookupTableBase* LightPhotometryParserBase::GetLookupTable() {
    if (!loaded) return nullptr;
    if (lookupTable) return lookupTable;
    if (BuildLookupTable() != LP_OK) {
        // Drops whatever a failed build left in lookupTable, so the next call builds again instead
        // of returning a partial table.
        DeleteLookupTable();
        return nullptr;
    }
    return lookupTable;
}

void LightPhotometryParserBase::DeleteLookupTable() {
    delete lookupTable;
    lookupTable = nullptr;
}

int LightPhotometryParserBase::DrawGraph(DRAWITEMSTRUCT*, float, float, BOOL) { return 0; }

float LightPhotometryParserBase::GetIntensity(Point3 dir, BOOL useTable) {
    if (useTable) {
        if (LPLookupTableBase* table = GetLookupTable()) return table->GetValue(dir);
    }
    return GetValue(dir);
}

IOResult LightPhotometryParserBase::SaveHeader(ISave* isave) {
    IOResult res = WriteInt(isave, kPhotometryHeadVersion);
    if (res != IO_OK) return res;
    uint8_t block[kHeadBlockSize] = {};
    RecordBytes out(block);
    char name[kPhotometryPathSize] = {};
    // Copying only up to the terminator into a zeroed buffer keeps leftover bytes of path out of
    // the record.
    std::memcpy(name, path, strnlen(path, sizeof name - 1));
    out.PutBytes(name, sizeof name);
    for (const HeadField& f : kHeadFields)
        f.Put(*this, out);
    return WriteAll(isave, block, sizeof block);
}

IOResult LightPhotometryParserBase::LoadHeader(ILoad* iload) {
    int32_t version = 0;
    IOResult res = ReadInt(iload, &version);
    if (res != IO_OK) return res;
    if (version != kPhotometryHeadVersion) return IO_ERROR;
    uint8_t block[kHeadBlockSize];
    res = ReadAll(iload, block, sizeof block);
    if (res != IO_OK) return res;
    RecordBytes in(block);
    in.GetBytes(path, sizeof path);
    // Whatever the record holds, the path stays terminated.
    path[sizeof path - 1] = '\0';
    std::memset(path + std::strlen(path), 0, sizeof path - std::strlen(path));
    // A non-finite value fails the load after path and the earlier fields have been overwritten,
    // so after IO_ERROR the fields may mix old and new values.
    for (const HeadField& f : kHeadFields) {
        f.Get(*this, in);
        if (!f.Finite(*this)) return IO_ERROR;
    }
    return IO_OK;
}
