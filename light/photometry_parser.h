// What every photometric file reader of the light shares: error and warning codes and texts,
// opening a file, the file path, peak intensity and flux, symmetry and shape, ownership of the
// engine lookup table, and the common head of the photometric record stored with scenes.
#pragma once

#include <windows.h>
#include <cstdio>
#include "host/ioapi.h"
#include "host/point.h"
#include "support/photometry_tables.h"

template <class T> struct RecordField;

// Error codes of the readers (GetErrorText gives their texts).
enum PhotometryError : int {
    LP_OK = 0,
    LP_ERR_FILE_NOT_FOUND = 1,
    LP_ERR_OPEN = 2,
    LP_ERR_READ = 3,
    LP_ERR_NOT_IMPLEMENTED = 4, // tilt data present and tilt not ignored
    LP_ERR_INVALID_DATA = 5,    // bad angle counts or an unrecognised symmetry
    LP_ERR_NO_MEMORY = 6,
    LP_ERR_NO_DATA = 8,
    LP_ERR_UNEXPECTED_EOF = 9,
    LP_ERR_BAD_EXTENSION = 10, // raised by the light's loader
    LP_ERR_BAD_SHAPE = 11,
    IES_ERR_KEYWORDS = 13,
    IES_ERR_TYPE_A = 14,
    IES_ERR_PHOTOMETRY_TYPE = 16,
    IES_ERR_VANGLES = 17,
    IES_ERR_HANGLES = 18,
    IES_ERR_TILT_TYPE = 19,
    IES_ERR_TILT_FILE = 20,
};

// Warning bits: repairs made by the last read.
enum PhotometryWarning : int {
    LP_WARN_VANGLES_FIXED = 1,
    LP_WARN_HANGLES_FIXED = 2,
};

// Symmetry of a distribution.
enum PhotometrySymmetry : int {
    LP_SYMMETRY_NONE = 0,
    LP_SYMMETRY_ROTATIONAL = 1,   // one horizontal plane
    LP_SYMMETRY_QUADRANT = 2,     // 0 to 90
    LP_SYMMETRY_BILATERAL = 4,    // about the 0-180 plane (type C) or the 0 plane (type B)
    LP_SYMMETRY_BILATERAL_90 = 8, // about the 90-270 plane
};

// Options of ReadFile, Read and ReadData. Any bit set also allows angle repairs.
enum PhotometryOption : int {
    LP_OPT_LENIENT = 1, // implies LP_OPT_IGNORE_TILT
    LP_OPT_KEEP_KEYWORDS = 4,
    LP_OPT_IGNORE_TILT = 8,
    LP_OPT_STRICT_KEYWORDS = 0x10000,
};

constexpr int kPhotometryPathSize = 260;
// Version of the common head of the photometric record.
constexpr int kPhotometryHeadVersion = 256;
// Room a GetWarningText buffer needs for every bit set.
constexpr int kPhotometryWarningTextSize = 1024;

// One row of a reader's table of error texts, and its look-up (NULL for a code not in the table).
struct PhotometryErrorText {
    int code;
    const char* text;
};
template <size_t N> const char* FindErrorText(const PhotometryErrorText (&table)[N], int code) {
    for (const PhotometryErrorText& row : table)
        if (row.code == code) return row.text;
    return nullptr;
}

class LightPhotometryParserBase {
public:
    LightPhotometryParserBase();
    virtual ~LightPhotometryParserBase();
    LightPhotometryParserBase(const LightPhotometryParserBase&) = delete;
    LightPhotometryParserBase& operator=(const LightPhotometryParserBase&) = delete;

    virtual int ReadData(FILE* stream, int options) = 0;
    virtual int BuildLookupTable() = 0;
    // Empty state of the fields; frees nothing.
    virtual void Init();
    // Frees the lookup table (and, in readers, the data) and marks the reader not loaded.
    virtual void Clear();
    virtual const char* GetFormatName() = 0;
    virtual int GetWarnings();
    // Appends the texts of the warning bits to buffer (kPhotometryWarningTextSize bytes).
    virtual void GetWarningText(char* buffer, int warnings);
    virtual const char* GetErrorText(int code);
    // ReadData, then loaded on success or cleared on failure.
    virtual int Read(FILE* stream, int options);
    // Opens the path in text mode, reads it and keeps the path on success.
    virtual int ReadFile(const char* path, int options);
    virtual LightPhotometryParserBase* Clone() = 0;
    virtual Point3 AnglesToDir(float h, float v) = 0;
    virtual void DirToAngles(Point3 dir, float* h, float* v) = 0;
    virtual void GetHAngleRange(float* lo, float* hi) = 0;
    virtual void GetVAngleRange(float* lo, float* hi) = 0;
    virtual int GetNumHAngles();
    virtual float GetHAngle(int i);
    virtual int GetNumVAngles();
    virtual float GetVAngle(int i);
    virtual float GetTableValue(int h, int v);
    virtual int GetNumInfo();
    virtual const char* GetInfoLabel(int i);
    virtual const char* GetInfoText(int i);
    virtual int GetShape();
    // Intensity factor in a direction of the light's object space, 1 at the file's brightest.
    virtual float GetValue(Point3 dir) = 0;
    // The table, built on first use; NULL when not loaded or when it cannot be built.
    virtual LPLookupTableBase* GetLookupTable();
    virtual void DeleteLookupTable();
    virtual int DrawGraph(DRAWITEMSTRUCT* dis, float h, float v, BOOL useTable);
    virtual IOResult Save(ISave* isave) = 0;
    virtual IOResult Load(ILoad* iload) = 0;

    // Through the lookup table when useTable is set and one can be built, else GetValue.
    float GetIntensity(Point3 dir, BOOL useTable);

protected:
    IOResult SaveHeader(ISave* isave);
    IOResult LoadHeader(ILoad* iload);
    // Copies the fields of the base (not the lookup table) from another reader.
    void CopyBase(const LightPhotometryParserBase& from);

    int warnings;
    int loaded;
    LPLookupTableBase* lookupTable;

public:
    // Read directly by the light for its power conversions and its file-name display.
    char path[kPhotometryPathSize]; // always terminated
    float peakIntensity;            // candela, multiplier and ballast factor applied
    float flux;                     // lumens

protected:
    int symmetry;
    int shape;

private:
    // The 4-byte fields of the record's head after the path, in record order.
    using HeadField = RecordField<LightPhotometryParserBase>;
    static constexpr int kHeadFieldCount = 4;
    static const HeadField kHeadFields[kHeadFieldCount];
    // The head after its version: the path and the 4-byte fields.
    static constexpr size_t kHeadBlockSize = kPhotometryPathSize + 4 * kHeadFieldCount;
};

// A table that forwards every lookup to a reader, which it does not own.
class LPDummyLookupTable : public LPLookupTableBase {
public:
    explicit LPDummyLookupTable(LightPhotometryParserBase* parser) : parser(parser) {}
    float GetValue(Point3 dir) override { return parser->GetValue(dir); }

private:
    LightPhotometryParserBase* parser;
};
