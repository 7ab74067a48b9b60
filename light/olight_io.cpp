// The light's own scene data: its two lists, the version record and its photometric reader. The
// host saves the references (blocks, curves, shadow type, hook) itself; Load only renumbers two of
// them for old scenes and registers the upgrade (olight_upgrade.cpp).
#include <cstring>
#include "chunks.h"
#include "ies_parser.h"
#include "olight.h"
#include "olight_io.h"
#include "photometry_record.h"
#include "support/ostrelengine.h"

namespace {

// The format record: int32 256 (not read back), then the reader's format name in 8 bytes.
constexpr int32_t kFormatRecordTag = 256;
constexpr size_t kFormatNameSize = 8;
constexpr size_t kFormatRecordSize = 4 + kFormatNameSize;
// The one reader there is: "IES" and its NUL.
constexpr char kIesFormatName[4] = {'I', 'E', 'S', '\0'};

// Writes one chunk through body and closes it before its result counts.
template <class Body> IOResult WriteChunk(ISave* isave, USHORT id, Body body) {
    isave->BeginChunk(id);
    IOResult res = body();
    isave->EndChunk();
    return res;
}

IOResult WriteFormatRecord(ISave* isave, LightPhotometryParserBase& reader) {
    uint8_t bytes[kFormatRecordSize] = {};
    RecordBytes out(bytes);
    out.PutInt(kFormatRecordTag);
    char name[kFormatNameSize] = {};
    if (const char* format = reader.GetFormatName()) std::strncpy(name, format, kFormatNameSize);
    out.PutBytes(name, kFormatNameSize);
    return WriteAll(isave, bytes, sizeof bytes);
}

// A list loads into a copy, which replaces the light's only when it read whole.
IOResult LoadList(ILoad* iload, OsExcludeList& list) {
    OsExcludeList loaded;
    loaded = list;
    IOResult res = loaded.Load(iload);
    if (res == IO_OK) list = loaded;
    return res;
}

} // namespace

OLightVersionRecord OLightVersionRecord::Running(int32_t version) {
    OLightVersionRecord record = {};
    if (const char* text = GetOstrelVersionString()) std::strncpy(record.text, text, kTextSize - 1);
    record.version = version;
    return record;
}

void OLightVersionRecord::Store(uint8_t (&bytes)[kStoredSize]) const {
    RecordBytes out(bytes);
    char padded[kTextSize] = {};
    std::memcpy(padded, text, kTextSize - 1);
    out.PutBytes(padded, kTextSize);
    out.PutInt(version);
}

OLightVersionRecord OLightVersionRecord::Parse(uint8_t (&bytes)[kStoredSize]) {
    OLightVersionRecord record;
    RecordBytes in(bytes);
    in.GetBytes(record.text, kTextSize);
    record.version = in.GetInt();
    return record;
}

bool OLightVersionRecord::IsCurrent() const {
    const char* running = GetOstrelVersionString();
    // The stored text need not end within its 80 bytes: only its first 79 count.
    return version == kOLightFormatVersion && std::strncmp(text, running ? running : "", kTextSize - 1) == 0;
}

IOResult OLight::Save(ISave* isave) {
    IOResult res = WriteChunk(isave, OLIGHT_ILLUM_LIST_CHUNK, [&] { return illumList.Save(isave); });
    if (res == IO_OK)
        res = WriteChunk(isave, OLIGHT_SHADOW_LIST_CHUNK, [&] { return shadowList.Save(isave); });
    if (res == IO_OK)
        res = WriteChunk(isave, OLIGHT_VERSION_CHUNK, [&] {
            uint8_t bytes[OLightVersionRecord::kStoredSize];
            OLightVersionRecord::Running(kOLightFormatVersion).Store(bytes);
            return WriteAll(isave, bytes, sizeof bytes);
        });
    if (res != IO_OK || !photometryParser) return res;
    res = WriteChunk(isave, OLIGHT_FORMAT_CHUNK, [&] { return WriteFormatRecord(isave, *photometryParser); });
    if (res == IO_OK)
        res = WriteChunk(isave, OLIGHT_PHOTOMETRY_CHUNK, [&] { return photometryParser->Save(isave); });
    return res;
}

IOResult OLight::Load(ILoad* iload) {
    // Without a version record the scene is of the oldest layout.
    OLightVersionRecord record = OLightVersionRecord::Running(0);
    bool recordRead = false;
    IOResult opened;
    while ((opened = iload->OpenChunk()) == IO_OK) {
        IOResult res = IO_OK;
        switch (iload->CurChunkID()) {
        case OLIGHT_ILLUM_LIST_CHUNK:
            res = LoadList(iload, illumList);
            break;
        case OLIGHT_SHADOW_LIST_CHUNK:
            res = LoadList(iload, shadowList);
            break;
        case OLIGHT_VERSION_CHUNK: {
            uint8_t bytes[OLightVersionRecord::kStoredSize];
            res = ReadAll(iload, bytes, sizeof bytes);
            if (res == IO_OK) {
                record = OLightVersionRecord::Parse(bytes);
                recordRead = true;
                loadedVersion = record.version;
            }
            break;
        }
        case OLIGHT_FORMAT_CHUNK: {
            uint8_t bytes[kFormatRecordSize] = {};
            res = ReadAll(iload, bytes, sizeof bytes);
            if (res == IO_OK) {
                // A reader of another format cannot read the payload: the light goes without.
                bool ies = std::memcmp(bytes + 4, kIesFormatName, sizeof kIesFormatName) == 0;
                SetPhotometryParser(nullptr);
                if (ies) SetPhotometryParser(new IES_Parser);
            }
            break;
        }
        case OLIGHT_PHOTOMETRY_CHUNK:
            if (photometryParser) res = photometryParser->Load(iload);
            break;
        default:
            break;
        }
        IOResult closed = iload->CloseChunk();
        if (res == IO_OK) res = closed;
        if (res != IO_OK) return res;
    }
    // A chunk header that does not hold together is a damaged scene, not its end.
    if (opened == IO_ERROR) return IO_ERROR;

    if (recordRead && record.IsCurrent())
        iload->RegisterPostLoadCallback(new OLightSpectrumPostLoad(this));
    else
        iload->RegisterPostLoadCallback(new OLightPostLoad(this, record));
    return IO_OK;
}

int OLight::RemapRefOnLoad(int index) {
    if (loadedVersion >= kOLightFormatVersion) return index;
    if (index == ref_common_photon) return ref_area;
    if (index == ref_area) return ref_common_photon;
    return index;
}

void OLightSpectrumPostLoad::proc(ILoad*) {
    light->TargetStateFromParams();
    light->UpdateSpectrumColor();
    delete this;
}
