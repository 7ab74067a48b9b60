// The advanced material's own chunks (the host saves its blocks, shaders, maps, manager,
// generators and hook as references) and the upgrade of a loaded material once its scene is in.
#include "chunks.h"
#include "ostrelmtl.h"

namespace {

// The version words in the order they are written.
struct VersionWord {
    USHORT id;
    int value;
};
constexpr VersionWord kVersionWords[] = {
    {OSTRELMTL_VERSION_CHUNK, kOstrelMtlVersion},
    {OSTRELMTL_VERSION2_CHUNK, kOstrelMtlVersion2},
    {OSTRELMTL_VERSION3_CHUNK, kOstrelMtlVersion3},
};

// A word of exactly 4 bytes; v is left alone otherwise.
IOResult ReadWord(ILoad* iload, int& v) {
    int read = 0;
    ULONG n = 0;
    if (iload->CurChunkLength() != sizeof read) return IO_ERROR;
    IOResult res = iload->Read(&read, sizeof read, &n);
    if (res == IO_OK) v = read;
    return res;
}

} // namespace

// The host material's failure ends the save at once; the version words are all written, and the
// first failure among them is the answer.
IOResult OstrelMtl::Save(ISave* isave) {
    isave->BeginChunk(OSTRELMTL_BASE_CHUNK);
    IOResult res = MtlBase::Save(isave);
    isave->EndChunk();
    if (res != IO_OK) return res;
    for (const VersionWord& w : kVersionWords) {
        isave->BeginChunk(w.id);
        ULONG written = 0;
        IOResult r = isave->Write(&w.value, sizeof w.value, &written);
        if (r == IO_OK && written != sizeof w.value) r = IO_ERROR;
        isave->EndChunk();
        if (res == IO_OK) res = r;
    }
    return res;
}

// Data that fails to load leaves the material as it was.
IOResult OstrelMtl::Load(ILoad* iload) {
    const TSTR name = GetName();
    const ULONG id = GetGBufID();
    IOResult res = LoadChunks(iload);
    if (res != IO_OK) {
        SetName(name);
        SetGBufID(id);
    }
    return res;
}

IOResult OstrelMtl::LoadChunks(ILoad* iload) {
    int version = kOstrelMtlUnversioned;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = IO_OK;
        int unused = 0;
        switch (iload->CurChunkID()) {
        case OSTRELMTL_BASE_CHUNK:
            r = MtlBase::Load(iload);
            ivalid = NEVER;
            break;
        case OSTRELMTL_VERSION_CHUNK:
            r = ReadWord(iload, version);
            break;
        case OSTRELMTL_VERSION2_CHUNK:
        case OSTRELMTL_VERSION3_CHUNK:
            r = ReadWord(iload, unused);
            break;
        default:
            break;
        }
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    if (res == IO_ERROR) return IO_ERROR;
    // The loaded colours are the artist's: a new base shader keeps them.
    baseEdited = 1;
    iload->RegisterPostLoadCallback(new OstrelMtlPLCB(this, version));
    return IO_OK;
}

void OstrelMtlPLCB::proc(ILoad*) {
    if (TexmapMgr* mgr = mtl->GetTexmapMgr()) mgr->Rebuild(kBaseShader, nullptr, REBUILD_AFTER_LOAD);
    Interval valid = FOREVER;
    if (mtl->GetCompType(0, valid) >= 3) mtl->SetCompType(2, 0);
    if (version < kOstrelMtlVersion) mtl->SetTranspShadowsOn(0, 0);
    delete this;
}
