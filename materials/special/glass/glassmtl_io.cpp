// The glass material's chunks (the blocks, maps, curves and the hook are saved by the host as
// references) and the upgrade of older files after they are loaded.
#include "chunks.h"
#include "glassmtl.h"
#include "materials/special/glass/shared/material_common.h"
#include "host/control.h"

// The base's failure ends the save at once; the other chunks are all written, and the first
// failure among them is the answer.
IOResult GlassMtl::Save(ISave* isave) {
    isave->BeginChunk(GLASS_BASE_CHUNK);
    IOResult res = MtlBase::Save(isave);
    isave->EndChunk();
    if (res != IO_OK) return res;

    IOResult first = IO_OK;
    auto note = [&](IOResult r) {
        if (first == IO_OK && r != IO_OK) first = r;
    };
    isave->BeginChunk(GLASS_REFLECT_LIST_CHUNK);
    note(reflectList.Save(isave));
    isave->EndChunk();
    isave->BeginChunk(GLASS_REFRACT_LIST_CHUNK);
    note(refractList.Save(isave));
    isave->EndChunk();
    isave->BeginChunk(GLASS_VERSION_CHUNK);
    note(WriteIntPayload(isave, kGlassDataVersion));
    isave->EndChunk();
    return first;
}

IOResult GlassMtl::Load(ILoad* iload) {
    iload->RegisterPostLoadCallback(new GlassPLCB(this));
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = IO_OK;
        switch (iload->CurChunkID()) {
        case GLASS_BASE_CHUNK:
            r = MtlBase::Load(iload);
            ivalid = NEVER;
            break;
        case GLASS_REFLECT_LIST_CHUNK:
            r = reflectList.Load(iload);
            break;
        case GLASS_REFRACT_LIST_CHUNK:
            r = refractList.Load(iload);
            break;
        case GLASS_VERSION_CHUNK:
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

void GlassPLCB::proc(ILoad*) {
    const int version = mtl->fileVersion;
    // The upgrade's writes are the file's meaning, not the artist's keys.
    SuspendAnimate();
    if (IParamBlock2* pb = mtl->GetParamBlockByID(highlight_params); pb && version == -1)
        pb->SetValue(highlight_type, 0, int(kHighlightNone));
    if (IParamBlock2* pb = mtl->GetParamBlockByID(refraction_params)) {
        if (version < 2) pb->SetValue(refr_gloss_adapt_on, 0, 0);
        if (version < 3) {
            // One channel's absorptivity became three: both new ones start as red was.
            Control* red = pb->GetController(refr_absorptivity_red);
            for (ParamID id : {refr_absorptivity_green, refr_absorptivity_blue}) {
                if (red) {
                    DefaultRemapDir remap;
                    pb->SetController(id, 0, static_cast<Control*>(remap.CloneRef(red)), FALSE);
                } else {
                    pb->SetValue(id, 0, pb->GetFloat(refr_absorptivity_red, 0));
                }
            }
            pb->SetValue(refr_absorption_type, 0, int(kAbsorbExponential));
        }
    }
    if (IParamBlock2* pb = mtl->GetParamBlockByID(reflection_params); pb && version < 2)
        pb->SetValue(refl_gloss_adapt_on, 0, 0);
    ResumeAnimate();
    delete this;
}
