// The chrome material's chunks (the blocks, maps, the curve and the hook are saved by the host as
// references) and the upgrade of older files after they are loaded.
#include "chunks.h"
#include "chromemtl.h"
#include "materials/special/glass/shared/material_common.h"
#include "host/control.h"

// The base's failure ends the save at once; the other chunks are all written, and the first
// failure among them is the answer.
IOResult ChromeMtl::Save(ISave* isave) {
    isave->BeginChunk(CHROME_BASE_CHUNK);
    IOResult res = MtlBase::Save(isave);
    isave->EndChunk();
    if (res != IO_OK) return res;

    isave->BeginChunk(CHROME_REFLECT_LIST_CHUNK);
    IOResult first = reflectList.Save(isave);
    isave->EndChunk();
    isave->BeginChunk(CHROME_VERSION_CHUNK);
    IOResult version = WriteIntPayload(isave, kChromeDataVersion);
    isave->EndChunk();
    return first != IO_OK ? first : version;
}

IOResult ChromeMtl::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new ChromePLCB(this));
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = IO_OK;
        switch (iload->CurChunkID()) {
        case CHROME_BASE_CHUNK:
            r = MtlBase::Load(iload);
            ivalid = NEVER;
            break;
        case CHROME_REFLECT_LIST_CHUNK:
            r = reflectList.Load(iload);
            break;
        case CHROME_VERSION_CHUNK:
            r = ReadIntPayload(iload, fileVersion);
            break;
        default:
            break;
        }
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    return res == IO_ERROR ? IO_ERROR : IO_OK;
}

void ChromePLCB::proc(ILoad*) {
    const int version = mtl->fileVersion;
    // The upgrade's writes are the file's meaning, not the artist's keys.
    SuspendAnimate();
    if (IParamBlock2* pb = mtl->GetParamBlockByID(highlight_params); pb && version == -1)
        pb->SetValue(highlight_type, 0, int(kHighlightNone));
    if (IParamBlock2* pb = mtl->GetParamBlockByID(chrome_params); pb && version < 2)
        pb->SetValue(gloss_adapt_on, 0, 0);
    ResumeAnimate();
    delete this;
}
