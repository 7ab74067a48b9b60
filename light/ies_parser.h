// The reader of IESNA LM-63 photometric files (the 1986, 1991, 1995 and 2002 forms): angle lists,
// a candela table normalised to its brightest value, peak intensity, flux, symmetry and shape, the
// information items of the file dialog, the photometric record of scenes and the lookup table.
#pragma once

#include <string>
#include <vector>
#include "photometry_parser.h"

class IesLineReader;

// Format versions.
enum IesFormat : int { IES_LM63_1986 = 0, IES_LM63_1991 = 1, IES_LM63_1995 = 2, IES_LM63_2002 = 3 };
enum IesTiltType : int { IES_TILT_NONE = 0, IES_TILT_INCLUDE = 1, IES_TILT_FILE = 2 };
enum IesPhotometricType : int { IES_TYPE_C = 1, IES_TYPE_B = 2, IES_TYPE_A = 3 };
enum IesUnits : int { IES_UNITS_FEET = 1, IES_UNITS_METERS = 2 };

// Version of the IES part of the photometric record.
constexpr int kIesRecordVersion = 256;
// Angles per axis, and values per file, beyond any real file (the finest in use have some 0.25
// degree steps over the whole sphere, 1441 x 721); larger counts are refused before anything is
// allocated. They bound the memory of a reader (8 MB of values) and of its lookup table, which a
// quadrant symmetry makes four times as large.
constexpr int kIesMaxAngles = 10000;
constexpr int kIesMaxValues = 1 << 21;

// Whether a file name ends in ".IES", in any case: the files that this reader reads.
bool HasIesExtension(const char* name);

class IES_Parser : public LightPhotometryParserBase {
public:
    IES_Parser();
    ~IES_Parser() override;

    int ReadData(FILE* stream, int options) override;
    int BuildLookupTable() override;
    void Init() override;
    void Clear() override;
    const char* GetFormatName() override { return "IES"; }
    // Empties the buffer (kPhotometryWarningTextSize bytes), then one text per bit set.
    void GetWarningText(char* buffer, int warnings) override;
    const char* GetErrorText(int code) override;
    LightPhotometryParserBase* Clone() override;
    Point3 AnglesToDir(float h, float v) override;
    void DirToAngles(Point3 dir, float* h, float* v) override;
    void GetHAngleRange(float* lo, float* hi) override;
    void GetVAngleRange(float* lo, float* hi) override;
    int GetNumHAngles() override { return nH; }
    float GetHAngle(int i) override { return hAngles[size_t(i)]; }
    int GetNumVAngles() override { return nV; }
    float GetVAngle(int i) override { return vAngles[size_t(i)]; }
    float GetTableValue(int h, int v) override { return values[size_t(h) * size_t(nV) + size_t(v)]; }
    // The keyword lines, then ten fixed items. Labels and texts live in static buffers or in the
    // reader, valid until the next call.
    int GetNumInfo() override;
    const char* GetInfoLabel(int i) override;
    const char* GetInfoText(int i) override;
    float GetValue(Point3 dir) override;
    // The preview's polar graph through the viewing angles h and v; 8 without data or light.
    int DrawGraph(DRAWITEMSTRUCT* dis, float h, float v, BOOL useTable) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

    // Bilinear value at photometric angles (degrees), folded by the file's symmetry; 0 outside.
    float Interpolate(float h, float v);

private:
    int ReadLM63(IesLineReader& in, int options);
    IOResult LoadRecord(ILoad* iload);
    int ReadKeywords(IesLineReader& in, int options);
    int ReadTilt(IesLineReader& in, int options);
    int ReadNumbers(IesLineReader& in);
    int ReadTable(IesLineReader& in, float& rawPeak);
    void InsertVAngle(bool atEnd, float angle);
    void InsertHAngle(bool atEnd, float angle);
    int CheckAngles(int options);
    int CheckAnglesTypeC(bool repair);
    int CheckAnglesTypeB(bool repair);
    int FindSymmetry();

    // The direct data (ies_data.cpp), which every other part of the reader uses.
    // One axis of a lookup: the bracketing indices and fraction, or dark (the value is 0).
    struct AxisPoint {
        int lo, hi;
        float f;
        bool dark;
    };
    static const AxisPoint kDark;
    bool HasData() const;
    // Whether a list never decreases.
    static bool Ascending(const std::vector<float>& angles);
    void AnglesOf(Point3 dir, float* h, float* v) const;
    // The horizontal and vertical angles folded by the symmetry and bracketed on the file's axes.
    AxisPoint HPoint(float h) const;
    AxisPoint VPoint(float v) const;
    float Blend(const AxisPoint& h, const AxisPoint& v) const;
    float InterpolateData(float h, float v) const;
    float DirValue(Point3 dir) const;
    // Lumens of the candela table itself, for files rated in absolute photometry.
    float IntegratedFlux() const;

    // The IES fields of the record in record order (ies_fields.h).
    struct Field;
    static constexpr int kFieldCount = 16;
    static const Field kFields[kFieldCount];
    static constexpr size_t kFieldBlockSize = 4 * kFieldCount;

protected:
    std::vector<std::string> keywordLines;
    int formatVersion;
    int tiltType;
    int lampToLuminaire;
    int tiltCount;
    int numLamps;
    float lumensPerLamp;
    float candelaMultiplier;
    int nV;
    int nH;
    int photometricType;
    int unitsType;
    float width, length, height;
    float ballastFactor;
    float inputWatts;
    std::vector<float> hAngles;
    std::vector<float> vAngles;
    std::vector<float> values; // value (h, v) at h * nV + v, relative to the file's largest
};
