// Texts of the IES reader: its error codes, warning bits and the information items that the
// file dialog lists.
#include "ies_parser.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
const PhotometryErrorText kIesErrors[] = {
    {IES_ERR_KEYWORDS, "Invalid keyword section"},
    {IES_ERR_TYPE_A, "Type A Photometry is not supported"},
    {IES_ERR_PHOTOMETRY_TYPE, "Invalid Photometry type"},
    {IES_ERR_VANGLES, "Invalid vertical angle range found"},
    {IES_ERR_HANGLES, "Invalid horizontal angle range found"},
    {IES_ERR_TILT_TYPE, "Tilt type is not defined / can not be read"},
    {IES_ERR_TILT_FILE, "Can not Open Tilt File"},
};

// Indexed directly by formatVersion, so the order must match the values that HeaderFormat
// supplies.
const char* const kFormatNames[] = {"IESNA_LM_63_1986", "IESNA_LM_63_1991", "IESNA_LM_63_1995",
                                    "IESNA_LM_63_2002"};
const char* const kPhotometryNames[] = {"TYPE C", "TYPE B", "TYPE A"};
const char* const kTiltNames[] = {"None", "Included", "From External File"};
// Files before the 2002 form store shape 0 and show as Unknown; 2002 files get 1 to 15 from
// kShapeRules, whose numbers must keep matching these positions.
const char* const kShapeNames[] = {"Unknown",    "Point",       "Rec",        "Box",
                                   "Disc",       "Ellipse",     "H_cylinder", "H_ecylinder",
                                   "Sphere",     "Ellipsoid",   "L_cylinder", "L_ecylinder",
                                   "W_cylinder", "W_ecylinder", "V_disc",     "V_ellipse"};

// The fixed items after the keyword lines, in order.
enum FixedInfo {
    INFO_FORMAT,
    INFO_PHOTOMETRY,
    INFO_SIZE,
    INFO_UNITS,
    INFO_SHAPE,
    INFO_TILT,
    INFO_LAMPS,
    INFO_LUMENS,
    INFO_WATTS,
    INFO_BALLAST,
    INFO_FIXED_COUNT
};
// Matched to FixedInfo by position alone: a label too few would still compile and leave a null at
// the end.
const char* const kFixedLabels[INFO_FIXED_COUNT] = {
    "File Format", "Photometry", "Size",       "Size units",  "Shape",
    "Tilt Type",   "Num Lamps",  "Lumen/lamp", "Input Watts", "Ballast factor",
};

constexpr int kInfoBufferSize = 1024;
// Both buffers are shared by all readers and overwritten by later calls, so a caller must copy
// what it wants to keep. Labels and values have one each, so the label and text of one item can be
// used together.
char labelBuffer[kInfoBufferSize];
char textBuffer[kInfoBufferSize];

// name[index] for an index inside the table, else fallback (stored records can hold anything).
template <size_t N> const char* Named(const char* const (&names)[N], int index, const char* fallback) {
    return index >= 0 && size_t(index) < N ? names[index] : fallback;
}

// A keyword line "[KEY] text": the position of "]", or npos when the line is not of that form.
size_t KeywordClose(const std::string& line) {
    // A bracket that is found is at position 1 or later, so the label length close - 1 cannot be
    // negative; "[]" gives an empty label.
    return !line.empty() && line[0] == '[' ? line.find(']') : std::string::npos;
}
} // namespace

void IES_Parser::GetWarningText(char* buffer, int bits) {
    buffer[0] = '\0';
    // Each set bit is handled separately, lowest first. The loop ends before the sign bit, which
    // is therefore never reported.
    for (unsigned bit = 1; bit <= 0x40000000u; bit <<= 1) {
        if (!(unsigned(bits) & bit)) continue;
        if (bit == LP_WARN_VANGLES_FIXED)
            std::strcat(buffer, "(Vertical angles are fixed) ");
        else if (bit == LP_WARN_HANGLES_FIXED)
            std::strcat(buffer, "(Horizontal angles are fixed) ");
        else
            LightPhotometryParserBase::GetWarningText(buffer, int(bit));
    }
}

const char* IES_Parser::GetErrorText(int code) {
    const char* text = FindErrorText(kIesErrors, code);
    return text ? text : LightPhotometryParserBase::GetErrorText(code);
}

// With 3 kept keyword lines there are 13 items: 0 to 2 are the lines and 3 is the file format. A
// read without LP_OPT_KEEP_KEYWORDS keeps no lines, so the fixed items then start at 0.
int IES_Parser::GetNumInfo() { return int(keywordLines.size()) + INFO_FIXED_COUNT; }

// For "[TEST] A7" the bracket closes at 5, and the 4 characters from position 1 give TEST. An
// unbracketed line at index 2 becomes "keyword 3". An index out of range gives null.
const char* IES_Parser::GetInfoLabel(int i) {
    const int keywords = int(keywordLines.size());
    if (i < 0 || i >= GetNumInfo()) return nullptr;
    if (i >= keywords) return kFixedLabels[i - keywords];
    const std::string& line = keywordLines[size_t(i)];
    size_t close = KeywordClose(line);
    if (close == std::string::npos)
        std::snprintf(labelBuffer, sizeof labelBuffer, "keyword %d", i + 1);
    else
        std::snprintf(labelBuffer, sizeof labelBuffer, "%.*s", int(close - 1), line.c_str() + 1);
    return labelBuffer;
}

// Keyword text is a pointer into keywordLines, valid only until a read or Clear changes that list.
const char* IES_Parser::GetInfoText(int i) {
    const int keywords = int(keywordLines.size());
    if (i < 0 || i >= GetNumInfo()) return nullptr;
    if (i < keywords) {
        const std::string& line = keywordLines[size_t(i)];
        size_t close = KeywordClose(line);
        if (close == std::string::npos) return line.c_str();
        // For "[TEST] A7" the search starts at 6 and finds the text at 7. If only blanks follow,
        // the result is an empty string, not null.
        size_t text = line.find_first_not_of(" \t", close + 1);
        return text == std::string::npos ? line.c_str() + line.size() : line.c_str() + text;
    }
    switch (i - keywords) {
    case INFO_FORMAT:
        return Named(kFormatNames, formatVersion, nullptr);
    case INFO_PHOTOMETRY:
        return Named(kPhotometryNames, photometricType - 1, nullptr);
    case INFO_SIZE:
        std::snprintf(textBuffer, sizeof textBuffer, "W:%g   L:%g   H:%g", double(std::fabs(width)),
                      double(std::fabs(length)), double(std::fabs(height)));
        return textBuffer;
    case INFO_UNITS:
        return unitsType == IES_UNITS_FEET ? "feet" : "meters";
    case INFO_SHAPE:
        return Named(kShapeNames, shape, kShapeNames[0]);
    // A successful ReadTilt leaves IES_TILT_NONE even when it skipped a tilt block, so a file read
    // that way shows None.
    case INFO_TILT:
        return Named(kTiltNames, tiltType, nullptr);
    case INFO_LAMPS:
        std::snprintf(textBuffer, sizeof textBuffer, "%d", numLamps);
        return textBuffer;
    case INFO_LUMENS:
        std::snprintf(textBuffer, sizeof textBuffer, "%g", double(lumensPerLamp));
        return textBuffer;
    case INFO_WATTS:
        std::snprintf(textBuffer, sizeof textBuffer, "%g", double(inputWatts));
        return textBuffer;
    case INFO_BALLAST:
        std::snprintf(textBuffer, sizeof textBuffer, "%g", double(ballastFactor));
        return textBuffer;
    }
    return nullptr;
}

// The length test keeps the pointer from starting before the name and also turns a null name into
// false. Case is ignored: "lamp.ies" passes, "lamp.ies.txt" does not.
bool HasIesExtension(const char* name) {
    const size_t length = name ? std::strlen(name) : 0;
    return length >= 4 && _stricmp(name + length - 4, ".IES") == 0;
}
