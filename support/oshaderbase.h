// The shader base: OShaderBase, the renderer interface through which a shader-hosting material
// runs a shader on the engine's shading packet, and OMaxShaderBase, which makes a shader a host
// texture-level object (super class 0x200) keeping its settings in its own parameter blocks and
// drawing its identity from its class descriptor. Every base and highlight shader derives from
// OMaxShaderBase.
//
// A shader's constructor runs AllocParamBlocks() and then its descriptor's
// MakeAutoParamBlocks(this) (MakeShaderBlocks does both); the blocks are references 0 ..
// NumParamBlocks() - 1, any sub-texmaps the shader has follow them. A shader with sub-texmaps
// overrides GetReference and SetReference for those indices.
//
// Scene-file data: chunk 0x100 holding the 32-bit version 256. A derived shader saves its own
// chunks after it, with ids above 0x1000, and reads them after the base's Load has stopped in
// front of the first of them.
//
// Shade, ShadeAndEnd and BakeShade run on several render threads at once and write only to the
// packet; everything else runs on the host's thread.
#pragma once

#include <cstring>
#include "host/classdesc.h"
#include "host/ioapi.h"
#include "host/iparamb2.h"
#include "host/mtl.h"
#include "host/iparamm2.h"
#include "support/ioshaderbasemtl.h"
#include "support/ostrelengine.h"
#include "support/ostrelscontext.h"
#include "support/otshadepacket.h"

// Chunk ids of the shader base. Changing these values breaks scenes saved earlier.
enum : USHORT {
    OSHADER_VERSION_CHUNK = 0x100,
    OSHADER_LAST_BASE_CHUNK = 0x1000, // chunks above belong to the derived shader
};
constexpr int OSHADER_VERSION = 256;

// Shader requirement bits (OShaderBase::GetShaderRequirements).
enum : ULONG {
    OSHADER_REQ_IOR = 0x1,                 // refracts through its index of refraction
    OSHADER_REQ_REFLECT_GEN = 0x2,         // uses the material's reflection generator
    OSHADER_REQ_REFRACT_GEN = 0x4,         // uses the material's refraction generator
    OSHADER_REQ_NO_INTERNAL_REFLECT = 0x8, // forbids internal reflections itself
    OSHADER_REQ_3D_MAPPING = 0x10,         // uses the material's XYZGen
    OSHADER_REQ_2D_MAPPING = 0x40,         // uses the material's UVGen
    OSHADER_REQ_BAKE = 0x100,              // wants the bake pre-pass
};

// Surface-property mask bits (OShaderBase::GetSurfacePropsMask): the photon-packet fields that
// GetSurfaceProps fills.
enum : ULONG {
    OSHADER_PROPS_PHOTONS = 0x1,  // answers photons itself
    OSHADER_PROPS_DIFFUSE = 0x2,  // diffuse colour
    OSHADER_PROPS_REFLECT = 0x4,  // reflection colour
    OSHADER_PROPS_TRANSMIT = 0x8, // transmission colour and index of refraction
};

class OShaderBase {
public:
    virtual void BakeShade(OtShadePacket& /*packet*/) {}
    virtual ~OShaderBase() = default;
    // The shader's output colour and opacity into the packet.
    virtual void Shade(OtShadePacket& packet) = 0;
    // Fills the photon-packet fields that GetSurfacePropsMask names; answers photon flags.
    virtual ULONG GetSurfaceProps(OtShadePacket& /*packet*/, OtPhotonShadePacket& /*photon*/) {
        return PHOTON_ABSORBED;
    }
    virtual ULONG GetShaderRequirements() { return 0; }
    virtual ULONG GetSurfacePropsMask() { return 0; }
};

class OMaxShaderBase : public MtlBase, public OShaderBase {
public:
    enum : int { kSnapshotRows = 256 };

    OMaxShaderBase() = default;
    // The blocks themselves belong to the reference system.
    ~OMaxShaderBase() override { delete[] pblocks; }

    // Host identity, from the descriptor.
    void GetClassName(TSTR& s) override { s = GetDesc()->ClassName(); }
    SClass_ID SuperClassID() override { return GetDesc()->SuperClassID(); }
    Class_ID ClassID() override { return GetDesc()->ClassID(); }
    void DeleteThis() override {
        if (!noAutoDelete) delete this;
    }

    int NumSubs() override { return NumRefs(); }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    TSTR SubAnimName(int i) override { return GetParamBlockName(i); }
    IParamBlock2* GetParamBlock(int i) override {
        return pblocks && i >= 0 && i < NumParamBlocks() ? pblocks[i] : nullptr;
    }
    IParamBlock2* GetParamBlockByID(BlockID id) override {
        for (int i = 0; i < NumParamBlocks(); ++i)
            if (IParamBlock2* b = GetParamBlock(i); b && b->ID() == id) return b;
        return nullptr;
    }

    int NumRefs() override { return NumSubTexmaps() + NumParamBlocks(); }
    // The blocks; any other index has nothing here (a shader with sub-texmaps answers those).
    RefTargetHandle GetReference(int i) override { return GetParamBlock(i); }
    void SetReference(int i, RefTargetHandle target) override {
        if (pblocks && i >= 0 && i < NumParamBlocks()) pblocks[i] = dynamic_cast<IParamBlock2*>(target);
    }
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    RefResult AutoDelete() override { return noAutoDelete ? REF_FAIL : MtlBase::AutoDelete(); }

    void Update(TimeValue /*t*/, Interval& /*valid*/) override {}
    void Reset() override;
    Interval Validity(TimeValue /*t*/) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) override {
        return CreateParamDlgs(hwMtlEdit, imp);
    }
    TSTR GetSubTexmapSlotName(int /*i*/) override { return TSTR("subtexmap"); }

    virtual Color GetDefaultCs() { return Color(0.5f, 0.5f, 0.5f); }
    virtual Color GetDefaultOs() { return Color(1.0f, 1.0f, 1.0f); }
    virtual BOOL GetDefaultTwoSided() { return FALSE; }
    virtual void AllocParamBlocks();
    virtual TSTR GetParamBlockName(int /*i*/) { return TSTR("pblock"); }
    // Whether a block, or one of its parameters, takes part in the texture-map manager's rows.
    virtual BOOL CheckParamID(BlockID /*id*/) { return TRUE; }
    virtual BOOL CheckBlockParam(BlockID /*blockId*/, ParamID /*id*/) { return TRUE; }
    virtual IAutoMParamDlg* GetParamDlg() { return GetDesc()->GetMParamDlg(); }
    virtual IAutoMParamDlg* CreateParamDlgs(HWND hwMtlEdit, IMtlParams* imp);
    virtual ClassDesc2* GetDesc() = 0;
    // Host requirement bits that the material adds for this shader.
    virtual ULONG GetMtlRequirements() { return 0; }
    virtual void SetMtl(IOShaderBaseMtl* m) { hostMtl = m; }
    virtual IOShaderBaseMtl* GetMtl() { return hostMtl; }
    virtual void OnRenderBegin(TimeValue /*t*/) {}
    virtual void OnRenderEnd(TimeValue /*t*/) {}
    // Shaders cache the switches and integers that Shade reads here.
    virtual void OnPreRender(TimeValue /*t*/) {}
    // Shaders free per-render data here.
    virtual void OnPostRender(TimeValue /*t*/) {}
    virtual void ShadeAndEnd(OtShadePacket& packet) {
        Shade(packet);
        packet.EndOtShade();
    }
    virtual void UpdateCsSwatch() {}
    virtual void UpdateOsSwatch() {}
    // The id of the first float or percentage parameter named "ior_amount", or -1.
    virtual ParamID FindIorParam();
    virtual ParamID GetIorParamID() { return -1; }
    virtual Color GetSpecularColor(TimeValue /*t*/) { return Color(0.0f, 0.0f, 0.0f); }
    virtual float GetGlossiness(TimeValue /*t*/) { return 0.0f; }
    virtual float GetSpecularLevel(TimeValue /*t*/) { return 0.0f; }

    // The material that uses the shader; null until SetMtl.
    IOShaderBaseMtl* hostMtl = nullptr;
    // Nonzero: the host's automatic deletion is refused (the material sets it while it swaps
    // its shader reference).
    int noAutoDelete = 0;
    // The material's per-frame values of its texture-map manager rows that belong to this
    // shader, by row; written by the material, never by the base.
    Color paramColors[kSnapshotRows];
    float paramFloats[kSnapshotRows] = {};
    // Validity of the shader's cached state; NEVER until a derived shader's Update says more.
    Interval ivalid = NEVER;
    // NumParamBlocks() block pointers, or null for a shader without blocks.
    IParamBlock2** pblocks = nullptr;

protected:
    // The two construction steps every shader's constructor runs.
    void MakeShaderBlocks() {
        AllocParamBlocks();
        GetDesc()->MakeAutoParamBlocks(this);
    }
};

inline void OMaxShaderBase::AllocParamBlocks() {
    hostMtl = nullptr;
    noAutoDelete = 0;
    delete[] pblocks;
    int n = NumParamBlocks();
    pblocks = n > 0 ? new IParamBlock2*[n]() : nullptr;
    ivalid = NEVER;
}

inline IOResult OMaxShaderBase::Save(ISave* isave) {
    isave->BeginChunk(OSHADER_VERSION_CHUNK);
    int version = OSHADER_VERSION;
    ULONG written = 0;
    IOResult res = isave->Write(&version, sizeof version, &written);
    isave->EndChunk();
    return res;
}

// Reads the base's chunks (the version is not used) up to the first chunk of the derived shader.
inline IOResult OMaxShaderBase::Load(ILoad* iload) {
    while (iload->PeekNextChunkID() <= OSHADER_LAST_BASE_CHUNK) {
        IOResult res = iload->OpenChunk();
        if (res == IO_END) return IO_OK;
        if (res != IO_OK) return res;
        if (iload->CurChunkID() == OSHADER_VERSION_CHUNK) {
            int version = 0;
            ULONG read = 0;
            res = iload->Read(&version, sizeof version, &read);
        }
        iload->CloseChunk();
        if (res != IO_OK) return res;
    }
    return IO_OK;
}

inline RefResult OMaxShaderBase::NotifyRefChanged(Interval, RefTargetHandle hTarget, PartID&,
                                                  RefMessage message) {
    if (message != REFMSG_CHANGE) return REF_SUCCEED;
    ivalid = NEVER;
    for (int i = 0; i < NumParamBlocks(); ++i) {
        IParamBlock2* b = GetParamBlock(i);
        if (!b || b != hTarget) continue;
        if (ParamBlockDesc2* desc = b->GetDesc()) desc->InvalidateUI(b->LastNotifyParamID(), -1);
        break;
    }
    return REF_SUCCEED;
}

inline void OMaxShaderBase::Reset() {
    GetDesc()->Reset(this, TRUE, TRUE);
    if (!hostMtl) return;
    hostMtl->SetCsColor(GetDefaultCs(), 0);
    hostMtl->SetOsColor(GetDefaultOs(), 0);
    hostMtl->SetTwoSided(GetDefaultTwoSided(), 0);
}

inline IAutoMParamDlg* OMaxShaderBase::CreateParamDlgs(HWND hwMtlEdit, IMtlParams* imp) {
    ClassDesc2* cd = GetDesc();
    IAutoMParamDlg* dlg = cd->CreateParamDlgs(hwMtlEdit, imp, this);
    if (dlg) cd->RestoreRolloutState();
    return dlg;
}

inline ParamID OMaxShaderBase::FindIorParam() {
    for (int i = 0; i < NumParamBlocks(); ++i) {
        IParamBlock2* b = GetParamBlock(i);
        if (!b) continue;
        for (int j = 0; j < b->NumParams(); ++j) {
            const ParamDef& def = b->GetParamDef(b->IndextoID(j));
            if (def.type != TYPE_FLOAT && def.type != TYPE_PCNT_FRAC) continue;
            // A parameter without an internal name is no candidate.
            if (!def.int_name.isNull() && std::strcmp(def.int_name.data(), "ior_amount") == 0) return def.ID;
        }
    }
    return -1;
}
