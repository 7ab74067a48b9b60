// Reading LM-63 files: header, keyword section, tilt block, the thirteen numbers, the angle lists
// and candela values, then the angle repairs and the symmetry.
#include "ies_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include "ies_fields.h"
#include "ies_lines.h"

namespace {
struct HeaderForm {
    const char* prefix;
    int format;
};
// First-line headers; a file with none of them is a 1986 file whose first line is a keyword line.
const HeaderForm kHeaders[] = {
    {"IESNA91", IES_LM63_1991},
    {"IESNA:LM-63-1995", IES_LM63_1995},
    {"IESNA:LM-63-2002", IES_LM63_2002},
};

int HeaderFormat(const std::string& line) {
    for (const HeaderForm& f : kHeaders)
        if (line.compare(0, std::strlen(f.prefix), f.prefix) == 0) return f.format;
    return IES_LM63_1986;
}

bool StartsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// A strict keyword line: blank, or its first word holds "[" and that word or a later one "]".
bool BracketedKeyword(const std::string& line) {
    const char* blanks = " \t\r\n";
    size_t at = line.find_first_not_of(blanks);
    if (at == std::string::npos) return true;
    size_t end = line.find_first_of(blanks, at);
    std::string first = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (first.find('[') == std::string::npos) return false;
    return line.find(']', at) != std::string::npos;
}

// Luminous-opening shapes of 2002 files by the signs of width, length and height; a negative
// dimension marks a round extent.
enum class Same { Any, WL, WLH, WH, LH };
struct ShapeRule {
    int w, l, h;
    Same same;
    int sameShape, otherShape;
};
const ShapeRule kShapeRules[] = {
    {0, 0, 0, Same::Any, 1, 1},    // Point
    {1, 1, 0, Same::Any, 2, 2},    // Rec
    {1, 1, 1, Same::Any, 3, 3},    // Box
    {-1, -1, 0, Same::WL, 4, 5},   // Disc, Ellipse
    {-1, -1, 1, Same::WL, 6, 7},   // H_cylinder, H_ecylinder
    {-1, -1, -1, Same::WLH, 8, 9}, // Sphere, Ellipsoid
    {-1, 1, -1, Same::WH, 10, 11}, // L_cylinder, L_ecylinder
    {1, -1, -1, Same::LH, 12, 13}, // W_cylinder, W_ecylinder
    {-1, 0, -1, Same::WH, 14, 15}, // V_disc, V_ellipse
};

int Sign(float x) { return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0); }

// The shape of the signed dimensions, or -1 when the signs match no shape.
int ShapeFromSigns(float w, float l, float h) {
    for (const ShapeRule& r : kShapeRules) {
        if (Sign(w) != r.w || Sign(l) != r.l || Sign(h) != r.h) continue;
        bool same = true;
        switch (r.same) {
        case Same::Any:
            break;
        case Same::WL:
            same = w == l;
            break;
        case Same::WLH:
            same = w == l && h == w;
            break;
        case Same::WH:
            same = w == h;
            break;
        case Same::LH:
            same = l == h;
            break;
        }
        return same ? r.sameShape : r.otherShape;
    }
    return -1;
}

// Values are reserved in steps, so that a file announcing many angles but holding few values
// never makes the reader take memory for values it does not have.
constexpr size_t kValueReserve = 1u << 16;
} // namespace

IES_Parser::IES_Parser() { IES_Parser::Init(); }

IES_Parser::~IES_Parser() { IES_Parser::Clear(); }

void IES_Parser::Init() {
    LightPhotometryParserBase::Init();
    for (const Field& f : kFields)
        f.Reset(*this);
    keywordLines.clear();
    hAngles.clear();
    vAngles.clear();
    values.clear();
}

void IES_Parser::Clear() {
    LightPhotometryParserBase::Clear();
    std::vector<float>().swap(hAngles);
    std::vector<float>().swap(vAngles);
    std::vector<float>().swap(values);
    std::vector<std::string>().swap(keywordLines);
    // The counts go with the arrays, so that nobody walks arrays that are gone.
    nH = nV = 0;
    loaded = 0;
}

int IES_Parser::ReadData(FILE* stream, int options) {
    if (options & LP_OPT_LENIENT) options |= LP_OPT_IGNORE_TILT;
    Clear();
    warnings = 0;
    int err = LP_ERR_READ;
    if (stream) {
        try {
            IesLineReader in(stream);
            err = ReadLM63(in, options);
            // The line reader reads ahead: the stream's end flag must say whether reading got
            // there, for Read tells a file that ends too soon from one that cannot be read.
            if (!in.MetEnd()) std::clearerr(stream);
        } catch (const std::bad_alloc&) {
            err = LP_ERR_NO_MEMORY;
        }
    }
    if (err != LP_OK) {
        // Nothing of a failed read stays behind (the light reads the peak and the flux
        // directly), but the path of the last good one does.
        char kept[kPhotometryPathSize];
        std::memcpy(kept, path, sizeof kept);
        Clear();
        Init();
        std::memcpy(path, kept, sizeof path);
    }
    return err;
}

int IES_Parser::ReadLM63(IesLineReader& in, int options) {
    if (!in.ReadLine()) return LP_ERR_READ;
    formatVersion = HeaderFormat(in.Line());
    if (formatVersion != IES_LM63_1986 && !in.ReadLine()) return LP_ERR_READ;
    int err = ReadKeywords(in, options);
    if (err == LP_OK) err = ReadTilt(in, options);
    if (err == LP_OK) err = ReadNumbers(in);
    if (err != LP_OK) return err;

    shape = 0;
    if (formatVersion == IES_LM63_2002) {
        shape = ShapeFromSigns(width, length, height);
        if (shape < 0) return LP_ERR_BAD_SHAPE;
    }
    width = std::fabs(width);
    length = std::fabs(length);
    height = std::fabs(height);

    if (photometricType < IES_TYPE_C || photometricType > IES_TYPE_A) return IES_ERR_PHOTOMETRY_TYPE;
    if (photometricType == IES_TYPE_A) return IES_ERR_TYPE_A;
    if (nV < 1 || nH < 1 || nV > kIesMaxAngles || nH > kIesMaxAngles ||
        uint64_t(nV) * uint64_t(nH) > uint64_t(kIesMaxValues))
        return LP_ERR_INVALID_DATA;

    float rawPeak = 0.0f;
    err = ReadTable(in, rawPeak);
    if (err != LP_OK) return err;

    int result = CheckAngles(options);
    // A file without a single positive value has no light: every value stays 0 rather than
    // being divided by a zero peak.
    if (rawPeak > 0.0f) {
        // x times the rounded 1 / x can come out a rounding above 1.
        const float scale = 1.0f / rawPeak;
        for (float& value : values)
            value = std::min(value * scale, 1.0f);
    } else {
        for (float& value : values)
            value = 0.0f;
    }
    peakIntensity = ballastFactor * candelaMultiplier * rawPeak;
    flux = float(numLamps) * lumensPerLamp;
    // Absolute photometry gives -1 lumens per lamp; the light divides by the flux, so such a
    // file's flux is that of its own candela table.
    if (result == LP_OK && !(flux > 0.0f)) flux = IntegratedFlux();
    // Every number of the file is finite, but their products need not be.
    if (result == LP_OK && !(std::isfinite(peakIntensity) && std::isfinite(flux))) return LP_ERR_INVALID_DATA;
    return result;
}

int IES_Parser::ReadKeywords(IesLineReader& in, int options) {
    const bool strict = (options & LP_OPT_STRICT_KEYWORDS) && formatVersion != IES_LM63_1986;
    while (!StartsWith(in.Line(), "TILT=")) {
        const std::string& line = in.Line();
        if (strict && !BracketedKeyword(line)) return IES_ERR_KEYWORDS;
        if (options & LP_OPT_KEEP_KEYWORDS) {
            std::string cut = line.substr(0, line.find_first_of("\r\n"));
            if (!cut.empty()) keywordLines.push_back(cut);
        }
        if (!in.ReadLine()) return LP_ERR_READ;
    }
    return LP_OK;
}

// The tilt block: geometry and pair count (a failure there ends the read), then the angles and
// the multiplying factors, which are dropped (a failure stops that list; its code is kept).
static int ReadTiltBlock(IesLineReader& r, int& geometry, int& count, int& listErr) {
    r.NextLine();
    int err = r.ReadInt(&geometry);
    if (err != LP_OK) return err;
    r.NextLine();
    err = r.ReadInt(&count);
    if (err != LP_OK) return err;
    for (int list = 0; list < 2; ++list) {
        r.NextLine();
        for (int i = 0; i < count; ++i) {
            float dropped;
            err = r.ReadFloat(&dropped);
            if (err != LP_OK) {
                if (listErr == LP_OK) listErr = err;
                break;
            }
        }
    }
    return LP_OK;
}

int IES_Parser::ReadTilt(IesLineReader& in, int options) {
    std::string value = FirstToken(in.Line(), 5, "= \r\n");
    if (value.empty()) return IES_ERR_TILT_TYPE;
    tiltType = value == "NONE" ? IES_TILT_NONE : (value == "INCLUDE" ? IES_TILT_INCLUDE : IES_TILT_FILE);
    if (tiltType == IES_TILT_NONE) return LP_OK;
    const bool ignore = (options & LP_OPT_IGNORE_TILT) != 0;
    int listErr = LP_OK;
    int err = LP_OK;
    if (tiltType == IES_TILT_FILE) {
        if (ignore) {
            tiltType = IES_TILT_NONE;
            return LP_OK;
        }
        FILE* tiltFile = std::fopen(value.c_str(), "rt");
        if (!tiltFile) return IES_ERR_TILT_FILE;
        IesLineReader tilt(tiltFile);
        err = ReadTiltBlock(tilt, lampToLuminaire, tiltCount, listErr);
        std::fclose(tiltFile);
    } else {
        err = ReadTiltBlock(in, lampToLuminaire, tiltCount, listErr);
    }
    if (err != LP_OK) return err;
    // Tilt is never applied: without leave to ignore it the file cannot be used.
    if (!ignore) return LP_ERR_NOT_IMPLEMENTED;
    tiltType = IES_TILT_NONE;
    return listErr;
}

int IES_Parser::ReadNumbers(IesLineReader& in) {
    in.NextLine();
    for (const Field& f : kFields) {
        if (f.source != IesFieldSource::Number && f.source != IesFieldSource::NumberAfterReserved) continue;
        if (f.source == IesFieldSource::NumberAfterReserved) {
            float reserved;
            if (int err = in.ReadFloat(&reserved)) return err;
        }
        int err = f.asInt ? in.ReadInt(&(this->*f.asInt)) : in.ReadFloat(&(this->*f.asFloat));
        if (err != LP_OK) return err;
    }
    return LP_OK;
}

int IES_Parser::ReadTable(IesLineReader& in, float& rawPeak) {
    vAngles.assign(size_t(nV), 0.0f);
    hAngles.assign(size_t(nH), 0.0f);
    in.NextLine();
    for (float& a : vAngles)
        if (int err = in.ReadFloat(&a)) return err;
    in.NextLine();
    for (float& a : hAngles)
        if (int err = in.ReadFloat(&a)) return err;
    const uint64_t count = uint64_t(nH) * uint64_t(nV);
    values.reserve(size_t(count < kValueReserve ? count : kValueReserve));
    for (uint64_t k = 0; k < count; ++k) {
        float value;
        if (int err = in.ReadFloat(&value)) return err;
        // An intensity below 0 is no measurement; -0 passes as the 0 it is.
        if (value < 0.0f) return LP_ERR_INVALID_DATA;
        values.push_back(value);
        if (value > rawPeak) rawPeak = value;
    }
    return LP_OK;
}

void IES_Parser::InsertVAngle(bool atEnd, float angle) {
    std::vector<float> grown;
    grown.reserve(size_t(nH) * size_t(nV + 1));
    for (int h = 0; h < nH; ++h) {
        const float* row = &values[size_t(h) * size_t(nV)];
        if (!atEnd) grown.push_back(0.0f);
        grown.insert(grown.end(), row, row + nV);
        if (atEnd) grown.push_back(0.0f);
    }
    values.swap(grown);
    vAngles.insert(atEnd ? vAngles.end() : vAngles.begin(), angle);
    ++nV;
    warnings |= LP_WARN_VANGLES_FIXED;
}

void IES_Parser::InsertHAngle(bool atEnd, float angle) {
    values.insert(atEnd ? values.end() : values.begin(), size_t(nV), 0.0f);
    hAngles.insert(atEnd ? hAngles.end() : hAngles.begin(), angle);
    ++nH;
    warnings |= LP_WARN_HANGLES_FIXED;
}

int IES_Parser::CheckAngles(int options) {
    if (!HasData()) return LP_ERR_NO_DATA;
    // Bracketing and the flux take the lists in ascending order, as the format writes them.
    if (!Ascending(vAngles)) return IES_ERR_VANGLES;
    if (!Ascending(hAngles)) return IES_ERR_HANGLES;
    const bool repair = options != 0;
    int err = LP_OK;
    if (photometricType == IES_TYPE_C) err = CheckAnglesTypeC(repair);
    if (photometricType == IES_TYPE_B) err = CheckAnglesTypeB(repair);
    return err != LP_OK ? err : FindSymmetry();
}

// Type C: vertical 0 or 90 to 90 or 180; horizontal from 0 (or 90 before 2002) to one of the
// symmetry limits. Repairs insert the missing limit with zero values; a list that repair cannot
// keep ascending is refused.
int IES_Parser::CheckAnglesTypeC(bool repair) {
    float v0 = vAngles.front();
    if (v0 != 0.0f && v0 != 90.0f) {
        if (!repair || v0 < 0.0f) return IES_ERR_VANGLES;
        InsertVAngle(false, v0 >= 90.0f ? 90.0f : 0.0f);
    }
    float vn = vAngles.back();
    if (vn != 90.0f && vn != 180.0f) {
        if (!repair || vn > 180.0f) return IES_ERR_VANGLES;
        InsertVAngle(true, vn < 90.0f ? 90.0f : 180.0f);
    }

    float h0 = hAngles.front();
    if (formatVersion == IES_LM63_2002) {
        if (h0 != 0.0f) {
            if (h0 < 0.0f || !repair) return IES_ERR_HANGLES;
            InsertHAngle(false, 0.0f);
        }
        float hn = hAngles.back();
        if (hn == 0.0f || hn == 90.0f || hn == 180.0f || hn == 360.0f) return LP_OK;
        if (!repair || hn < 0.0f || hn >= 360.0f) return IES_ERR_HANGLES;
        InsertHAngle(true, hn < 90.0f ? 90.0f : (hn < 180.0f ? 180.0f : 360.0f));
        return LP_OK;
    }
    if (h0 != 0.0f && h0 != 90.0f) {
        if (h0 < 0.0f || !repair) return IES_ERR_HANGLES;
        // Older files may start at 90 (bilateral about 90-270); the end is left to FindSymmetry.
        InsertHAngle(false, h0 >= 90.0f ? 90.0f : 0.0f);
        return LP_OK;
    }
    float hn = hAngles.back();
    if (hn == 0.0f || hn == 90.0f || hn == 180.0f || hn == 270.0f || hn == 360.0f) return LP_OK;
    if (!repair || hn < 0.0f || hn >= 360.0f) return IES_ERR_HANGLES;
    const float limits[] = {90.0f, 180.0f, 270.0f, 360.0f};
    for (float limit : limits) {
        if (limit > hn) {
            InsertHAngle(true, limit);
            break;
        }
    }
    return LP_OK;
}

// Type B: both axes from -90 or 0 to 90.
int IES_Parser::CheckAnglesTypeB(bool repair) {
    float v0 = vAngles.front();
    if (v0 != -90.0f && v0 != 0.0f) {
        if (!repair || v0 < -90.0f) return IES_ERR_VANGLES;
        InsertVAngle(false, v0 < 0.0f ? -90.0f : 0.0f);
    }
    float vn = vAngles.back();
    if (vn != 90.0f) {
        if (vn > 90.0f || !repair) return IES_ERR_VANGLES;
        InsertVAngle(true, 90.0f);
    }
    float h0 = hAngles.front();
    if (h0 != -90.0f && h0 != 0.0f) {
        if (hAngles.back() < -90.0f || h0 < -90.0f || !repair) return IES_ERR_HANGLES;
        InsertHAngle(false, h0 < 0.0f ? -90.0f : 0.0f);
    }
    float hn = hAngles.back();
    if (hn != 90.0f) {
        if (hn > 90.0f || !repair) return IES_ERR_HANGLES;
        InsertHAngle(true, 90.0f);
    }
    return LP_OK;
}

int IES_Parser::FindSymmetry() {
    if (!HasData()) return LP_ERR_NO_DATA;
    symmetry = LP_SYMMETRY_NONE;
    const float h0 = hAngles.front(), hn = hAngles.back();
    if (photometricType == IES_TYPE_C) {
        if (h0 == 0.0f) {
            if (hn == 0.0f)
                symmetry = LP_SYMMETRY_ROTATIONAL;
            else if (hn == 90.0f)
                symmetry = LP_SYMMETRY_QUADRANT;
            else if (hn == 180.0f)
                symmetry = LP_SYMMETRY_BILATERAL;
            else if (hn != 360.0f)
                return LP_ERR_INVALID_DATA;
        } else if (h0 == 90.0f && hn == 270.0f) {
            symmetry = LP_SYMMETRY_BILATERAL_90;
        } else {
            return LP_ERR_INVALID_DATA;
        }
    } else if (photometricType == IES_TYPE_B && h0 == 0.0f && hn == 90.0f) {
        symmetry = LP_SYMMETRY_BILATERAL;
    }
    return LP_OK;
}
