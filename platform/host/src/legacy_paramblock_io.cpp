// The legacy parameter block in scenes: its self-describing data (host/iparamb.h), cloning, and
// the block class that the scene loader creates blocks through.
#include <cmath>
#include "chunkio.h"
#include "host/interface.h"
#include "legacyblock_internal.h"

using pb1::Kind;
using pb1::KindOfLegacy;
using Param = LegacyParamBlockAccess::Param;

namespace {

// Changing these values breaks scenes saved earlier.
enum : USHORT {
    PB1_HEADER_CHUNK = 0x0001,
    PB1_PARAM_CHUNK = 0x0010,
};

IOResult WriteParam(ISave* s, Param p) {
    // An animated parameter saves its value at time 0, which it keeps should its controller not
    // come back.
    Kind k = KindOfLegacy(p.type);
    if (p.control) {
        Interval valid = FOREVER;
        pb2::ReadControl(p.control, k, 0, p, valid);
    }
    IOResult res = IO_OK;
    auto keep = [&](IOResult r) {
        if (r != IO_OK) res = r;
    };
    keep(chunkio::Put(s, int32_t(p.type)));
    keep(chunkio::Put(s, uint8_t(p.animatable ? 1 : 0)));
    keep(chunkio::Put(s, uint8_t(p.control ? 1 : 0)));
    keep(chunkio::Put(s, uint16_t(0)));
    if (k == Kind::Vector)
        keep(chunkio::Put(s, p.p));
    else if (k == Kind::Int)
        keep(chunkio::Put(s, int32_t(p.i)));
    else
        keep(chunkio::Put(s, p.f));
    return res;
}

// One parameter record; false for a short record, one with bytes left over, an unknown type or a
// float that is not finite.
bool ReadParam(chunkio::Reader& r, Param& p) {
    int32_t type = 0;
    uint8_t animatable = 0, animated = 0;
    uint16_t pad = 0;
    if (!r.Get(type) || !r.Get(animatable) || !r.Get(animated) || !r.Get(pad)) return false;
    Kind k = KindOfLegacy(type);
    bool ok = false;
    if (k == Kind::Vector) {
        ok = r.Get(p.p) && std::isfinite(p.p.x) && std::isfinite(p.p.y) && std::isfinite(p.p.z);
    } else if (k == Kind::Int) {
        int32_t i = 0;
        ok = r.Get(i);
        p.i = i;
    } else if (k == Kind::Float) {
        ok = r.Get(p.f) && std::isfinite(p.f);
    }
    p.type = type;
    p.animatable = animatable != 0;
    return ok && r.Remaining() == 0;
}

class ParamBlockClassDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new IParamBlock; }
    const char* ClassName() override { return "ParamBlock"; }
    SClass_ID SuperClassID() override { return PARAMETER_BLOCK_CLASS_ID; }
    Class_ID ClassID() override { return PARAMBLOCK_CLASS_ID; }
    const char* Category() override { return ""; }
};

ParamBlockClassDesc blockClassDesc;
const bool blockClassRegistered = GetCOREInterface()->GetDllDir().ClassDir().AddClass(&blockClassDesc);

} // namespace

IOResult IParamBlock::Save(ISave* isave) {
    IOResult res = IO_OK;
    auto keep = [&](IOResult r) {
        if (r != IO_OK && res == IO_OK) res = r;
    };
    isave->BeginChunk(PB1_HEADER_CHUNK);
    keep(chunkio::Put(isave, uint32_t(version_)));
    keep(chunkio::Put(isave, uint32_t(params_.size())));
    isave->EndChunk();
    for (const Param& p : params_) {
        isave->BeginChunk(PB1_PARAM_CHUNK);
        keep(WriteParam(isave, p));
        isave->EndChunk();
    }
    return res;
}

IOResult IParamBlock::Load(ILoad* iload) {
    bool header = false;
    uint32_t version = 0, count = 0;
    std::vector<Param> read;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        chunkio::Reader r(iload);
        bool ok = true;
        switch (iload->CurChunkID()) {
        case PB1_HEADER_CHUNK:
            ok = !header && r.Get(version) && r.Get(count) && !r.Remaining();
            header = true;
            break;
        case PB1_PARAM_CHUNK: {
            Param p;
            ok = ReadParam(r, p);
            read.push_back(p);
            break;
        }
        default:
            break;
        }
        if (iload->CloseChunk() != IO_OK || !ok) return IO_ERROR;
    }
    if (res == IO_ERROR || !header || read.size() != count) return IO_ERROR;
    // Controllers come back as references once the scene is loaded.
    DeleteAllRefsFromMe();
    version_ = version;
    params_ = std::move(read);
    return IO_OK;
}

RefTargetHandle IParamBlock::Clone(RemapDir& remap) {
    auto* copy = new IParamBlock;
    copy->version_ = version_;
    copy->params_ = params_;
    for (Param& p : copy->params_)
        p.control = nullptr;
    // Each animated parameter of the copy gets its own copy of the controller.
    for (int i = 0; i < NumParams(); ++i)
        if (Control* c = params_[size_t(i)].control) copy->ReplaceReference(i, remap.CloneRef(c));
    BaseClone(this, copy, remap);
    return copy;
}
