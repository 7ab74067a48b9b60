// The material's chunks (the block, Texmaps and the hook are saved by the host as references),
// and the upgrade of older blocks registered before any chunk is read.
#include "chunks.h"
#include "host/paramupgrade.h"
#include "raymtl.h"

namespace {

// What each chunk holds, in the order Save writes them.
enum class Field {
    Base,
    Flags,
    EnvLock,
    Faceted,
    Shading,
    Version,
    Names,
    ReflectList,
    RefractList,
    TranspShadows,
    NoInternalRefl,
    // Has no row in kChunks, so Save never writes it; Load uses it for ids that the table does not
    // know.
    Unknown,
};
struct ChunkField {
    USHORT id;
    Field field;
};
// Save walks these rows in order, while Load finds them by id. Keep Faceted before Shading:
// loading a stored shading type of 0 sets faceted to 1, and a Faceted chunk read afterwards would
// overwrite that.
const ChunkField kChunks[] = {
    {RAYMTL_BASE_CHUNK, Field::Base},
    {RAYMTL_FLAGS_CHUNK, Field::Flags},
    {RAYMTL_ENVLOCK_CHUNK, Field::EnvLock},
    {RAYMTL_FACETED_CHUNK, Field::Faceted},
    {RAYMTL_SHADING_CHUNK, Field::Shading},
    {RAYMTL_VERSION_CHUNK, Field::Version},
    {RAYMTL_NAMETAB_CHUNK, Field::Names},
    {RAYMTL_REFLECT_LIST_CHUNK, Field::ReflectList},
    {RAYMTL_REFRACT_LIST_CHUNK, Field::RefractList},
    {RAYMTL_TRANSP_SHADOWS_CHUNK, Field::TranspShadows},
    {RAYMTL_NO_INTERNAL_REFL_CHUNK, Field::NoInternalRefl},
};

// Returns nullptr for an id without a row, which Load treats as a chunk to skip.
const ChunkField* FindChunk(USHORT id) {
    for (const ChunkField& c : kChunks)
        if (c.id == id) return &c;
    return nullptr;
}

// Writes the raw bytes of the int. ReadInt accepts exactly that size, so the two must change
// together.
IOResult WriteInt(ISave* isave, int v) {
    ULONG written;
    return isave->Write(&v, sizeof v, &written);
}

// A 4-byte payload, nothing more nor less.
IOResult ReadInt(ILoad* iload, int& v) {
    ULONG n;
    // The length is tested before reading, so a chunk of the wrong size leaves v untouched and
    // ends the load with an error.
    if (iload->CurChunkLength() != sizeof v) return IO_ERROR;
    return iload->Read(&v, sizeof v, &n);
}

// Files know the types 1-3; a stored 0 was Phong with faceted shading.
int LoadedShadingType(int stored, int& faceted) {
    if (stored == 0) {
        faceted = 1;
        return SHADE_PHONG;
    }
    // Values outside the known range, such as 7 or -1, fall back to Phong and leave faceted as it
    // was.
    return stored >= SHADE_PHONG && stored <= SHADE_BLINN ? stored : SHADE_PHONG;
}

} // namespace

// Writes one chunk for each row of kChunks and stops at the first failure. A new setting needs a
// Field, a row in the table and a case both here and in Load.
IOResult RayMtl::Save(ISave* isave) {
    for (const ChunkField& c : kChunks) {
        isave->BeginChunk(c.id);
        IOResult res = IO_OK;
        switch (c.field) {
        case Field::Base:
            res = MtlBase::Save(isave);
            break;
        case Field::Flags:
            res = WriteInt(isave, int(flags));
            break;
        case Field::EnvLock:
            res = WriteInt(isave, envLock);
            break;
        case Field::Faceted:
            res = WriteInt(isave, faceted);
            break;
        case Field::Shading:
            res = WriteInt(isave, shadingType);
            break;
        case Field::Version:
            res = WriteInt(isave, kRayMtlDataVersion);
            break;
        case Field::Names:
            res = legacyNames.Save(isave);
            break;
        case Field::ReflectList:
            res = reflectList.Save(isave);
            break;
        case Field::RefractList:
            res = refractList.Save(isave);
            break;
        case Field::TranspShadows:
            res = WriteInt(isave, transparentShadows);
            break;
        case Field::NoInternalRefl:
            res = WriteInt(isave, preventInternalReflections);
            break;
        case Field::Unknown:
            break;
        }
        // The chunk is closed before the result is tested, so begin and end stay paired even when
        // a write fails.
        isave->EndChunk();
        if (res != IO_OK) return res;
    }
    return IO_OK;
}

// Reads chunks in whatever order the file has them. A setting whose chunk is absent keeps the
// value it had before loading, which is how files without the later chunks still load.
IOResult RayMtl::Load(ILoad* iload) {
    // Registered first: it clones the block this material holds now, the reset one.
    iload->RegisterPostLoadCallback(
        new ParamBlockUpgradePLCB(kRayOldLayouts, kRayOldLayoutCount, &kRayCurrentLayout, ref_pblock, this));
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        const ChunkField* c = FindChunk(iload->CurChunkID());
        IOResult r = IO_OK;
        int v = 0;
        // An unknown id reaches the default case with r still IO_OK; CloseChunk then passes over
        // its contents and loading goes on.
        switch (c ? c->field : Field::Unknown) {
        case Field::Base:
            r = MtlBase::Load(iload);
            // An empty validity interval marks the cached values as stale, so they are not taken
            // as current after the load.
            ivalid.SetEmpty();
            break;
        case Field::Flags:
            // The member is assigned only after a good read, here and in the integer cases below,
            // so a failed read does not put the placeholder 0 into it.
            if ((r = ReadInt(iload, v)) == IO_OK) flags = ULONG(v);
            break;
        case Field::EnvLock:
            if ((r = ReadInt(iload, v)) == IO_OK) envLock = v;
            break;
        case Field::Faceted:
            if ((r = ReadInt(iload, v)) == IO_OK) faceted = v;
            break;
        case Field::Shading:
            // LoadedShadingType can also change faceted, which it takes by reference. The type
            // goes through the setter instead of straight into the member.
            if ((r = ReadInt(iload, v)) == IO_OK) SetShadingType(LoadedShadingType(v, faceted));
            break;
        case Field::Version: // read, not used
            r = ReadInt(iload, v);
            break;
        case Field::Names:
            r = legacyNames.Load(iload);
            break;
        case Field::ReflectList:
            r = reflectList.Load(iload);
            break;
        case Field::RefractList:
            r = refractList.Load(iload);
            break;
        case Field::TranspShadows:
            if ((r = ReadInt(iload, v)) == IO_OK) transparentShadows = v;
            break;
        case Field::NoInternalRefl:
            if ((r = ReadInt(iload, v)) == IO_OK) preventInternalReflections = v;
            break;
        default:
            break;
        }
        iload->CloseChunk();
        // Tested after CloseChunk for the same reason as in Save. Chunks read up to this point
        // keep their effect; nothing is rolled back.
        if (r != IO_OK) return r;
    }
    // The loop also ends when there are no more chunks, which is the normal case and counts as
    // success; only IO_ERROR is passed on.
    return res == IO_ERROR ? IO_ERROR : IO_OK;
}
