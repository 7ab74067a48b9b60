// The photometric record that scenes store (head, IES fields, angles, values; little-endian)
// and the reader's deep copy.
#include "ies_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include "ies_fields.h"

// The IES fields in record order, with their empty values; changing the order changes the bytes
// of saved scenes.
using Source = IesFieldSource;
const IES_Parser::Field IES_Parser::kFields[kFieldCount] = {
    {{&IES_Parser::formatVersion, nullptr, IES_LM63_1986}, Source::Header},
    {{&IES_Parser::tiltType, nullptr, IES_TILT_NONE}, Source::Tilt},
    {{&IES_Parser::lampToLuminaire, nullptr, 0}, Source::Tilt},
    {{&IES_Parser::tiltCount, nullptr, 0}, Source::Tilt},
    {{&IES_Parser::numLamps, nullptr, 0}, Source::Number},
    {{nullptr, &IES_Parser::lumensPerLamp, 0}, Source::Number},
    {{nullptr, &IES_Parser::candelaMultiplier, 0}, Source::Number},
    {{&IES_Parser::nV, nullptr, 0}, Source::Number},
    {{&IES_Parser::nH, nullptr, 0}, Source::Number},
    {{&IES_Parser::photometricType, nullptr, -1}, Source::Number},
    {{&IES_Parser::unitsType, nullptr, -1}, Source::Number},
    {{nullptr, &IES_Parser::width, 0}, Source::Number},
    {{nullptr, &IES_Parser::length, 0}, Source::Number},
    {{nullptr, &IES_Parser::height, 0}, Source::Number},
    {{nullptr, &IES_Parser::ballastFactor, 0}, Source::Number},
    {{nullptr, &IES_Parser::inputWatts, 0}, Source::NumberAfterReserved},
};

namespace {
// Whether a record's counts are those a read can leave: within the caps of a file, with the two
// angles per axis that a repair of the ranges may add.
bool StoredCountsAllowed(int32_t nH, int32_t nV) {
    if (nH < 1 || nV < 1 || nH > kIesMaxAngles + 2 || nV > kIesMaxAngles + 2) return false;
    return uint64_t(std::max(1, nH - 2)) * uint64_t(std::max(1, nV - 2)) <= uint64_t(kIesMaxValues);
}

// Floats converted per read or write.
constexpr size_t kFloatBlock = 4096;

IOResult WriteFloats(ISave* isave, const std::vector<float>& list) {
    uint8_t bytes[kFloatBlock * 4];
    for (size_t at = 0; at < list.size(); at += kFloatBlock) {
        const size_t n = std::min(kFloatBlock, list.size() - at);
        RecordBytes out(bytes);
        for (size_t k = 0; k < n; ++k)
            out.PutFloat(list[at + k]);
        IOResult res = WriteAll(isave, bytes, n * 4);
        if (res != IO_OK) return res;
    }
    return IO_OK;
}

IOResult ReadFloats(ILoad* iload, std::vector<float>& list, size_t count) {
    uint8_t bytes[kFloatBlock * 4];
    list.clear();
    list.reserve(count);
    for (size_t at = 0; at < count; at += kFloatBlock) {
        const size_t n = std::min(kFloatBlock, count - at);
        IOResult res = ReadAll(iload, bytes, n * 4);
        if (res != IO_OK) return res;
        RecordBytes in(bytes);
        for (size_t k = 0; k < n; ++k)
            list.push_back(in.GetFloat());
    }
    return IO_OK;
}
} // namespace

IOResult IES_Parser::Save(ISave* isave) {
    IOResult res = SaveHeader(isave);
    if (res == IO_OK) res = WriteInt(isave, kIesRecordVersion);
    if (res != IO_OK) return res;
    uint8_t block[kFieldBlockSize];
    RecordBytes out(block);
    for (const Field& f : kFields)
        f.Put(*this, out);
    res = WriteAll(isave, block, sizeof block);
    if (res == IO_OK) res = WriteFloats(isave, hAngles);
    if (res == IO_OK) res = WriteFloats(isave, vAngles);
    if (res == IO_OK) res = WriteFloats(isave, values);
    return res;
}

IOResult IES_Parser::Load(ILoad* iload) {
    // A record replaces everything; a failed one leaves the reader empty.
    Clear();
    Init();
    IOResult res;
    try {
        res = LoadRecord(iload);
    } catch (const std::bad_alloc&) {
        res = IO_ERROR;
    }
    if (res != IO_OK) {
        Clear();
        Init();
    }
    return res;
}

IOResult IES_Parser::LoadRecord(ILoad* iload) {
    IOResult res = LoadHeader(iload);
    int32_t version = 0;
    if (res == IO_OK) res = ReadInt(iload, &version);
    if (res == IO_OK && version != kIesRecordVersion) res = IO_ERROR;
    uint8_t block[kFieldBlockSize];
    if (res == IO_OK) res = ReadAll(iload, block, sizeof block);
    if (res != IO_OK) return res;
    RecordBytes in(block);
    for (const Field& f : kFields) {
        f.Get(*this, in);
        if (!f.Finite(*this)) return IO_ERROR;
    }
    // The counts stand only once their arrays are read.
    const int32_t storedV = nV, storedH = nH;
    nV = nH = 0;
    // The record of a reader that holds no table (it never read a file) loads as such.
    if (storedH == 0 && storedV == 0) return IO_OK;

    // Counts are checked before anything is allocated: what a read can leave, and no more data
    // than the chunk holds.
    if (!StoredCountsAllowed(storedH, storedV)) return IO_ERROR;
    const uint64_t fixedSize = 4 + kPhotometryPathSize + 4 * 4 + 4 + kFieldBlockSize;
    const uint64_t count = uint64_t(storedH) * uint64_t(storedV);
    const uint64_t arrayBytes = 4 * (uint64_t(storedH) + uint64_t(storedV) + count);
    if (fixedSize + arrayBytes > uint64_t(iload->CurChunkLength())) return IO_ERROR;
    res = ReadFloats(iload, hAngles, size_t(storedH));
    if (res == IO_OK) res = ReadFloats(iload, vAngles, size_t(storedV));
    if (res == IO_OK) res = ReadFloats(iload, values, size_t(count));
    if (res != IO_OK) return res;
    // What a read can leave: finite angles in ascending order, values normalised to [0, 1].
    auto finite = [](float x) { return std::isfinite(x); };
    if (!std::all_of(hAngles.begin(), hAngles.end(), finite) ||
        !std::all_of(vAngles.begin(), vAngles.end(), finite) || !Ascending(hAngles) || !Ascending(vAngles))
        return IO_ERROR;
    if (!std::all_of(values.begin(), values.end(), [](float x) { return x >= 0.0f && x <= 1.0f; }))
        return IO_ERROR;
    nH = storedH;
    nV = storedV;
    loaded = 1;
    // Records of absolute photometry may hold the file's -1 lumens; the flux is then the table's.
    if (!(flux > 0.0f)) flux = IntegratedFlux();
    return std::isfinite(flux) ? IO_OK : IO_ERROR;
}

LightPhotometryParserBase* IES_Parser::Clone() {
    IES_Parser* copy = new IES_Parser;
    copy->CopyBase(*this);
    for (const Field& f : kFields)
        f.Copy(*this, *copy);
    copy->keywordLines = keywordLines;
    copy->hAngles = hAngles;
    copy->vAngles = vAngles;
    copy->values = values;
    return copy;
}
