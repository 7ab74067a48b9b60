// Materials and texture maps: MtlBase (what materials, maps and shaders share, with the sub-map
// interface ISubMap), Mtl and Texmap.
//
// MtlBase::Save writes its own data as chunks inside whatever chunk the caller has open:
//   0x0001 name: the text and its terminator
//   0x0002 G-buffer id: u32
// MtlBase::Load reads them back and skips anything else.
#pragma once

#include "host/bitarray.h"
#include "host/interval.h"
#include "host/mtlreq.h"
#include "host/ref.h"
#include "host/shadectx.h"

class IMtlParams;
class RenderMapsContext;
class Texmap;
class UVGen;

constexpr SClass_ID SHADER_CLASS_ID = 0x200;
constexpr SClass_ID MATERIAL_CLASS_ID = 0xC00;
constexpr SClass_ID TEXMAP_CLASS_ID = 0xC10;
constexpr SClass_ID UVGEN_CLASS_ID = 0xC20;
constexpr SClass_ID XYZGEN_CLASS_ID = 0xC30;

enum : USHORT { MTLBASE_NAME_CHUNK = 0x0001, MTLBASE_GBUFID_CHUNK = 0x0002 };

// The material editor's dialog of a material or map (what CreateParamDlg answers). The editor
// keeps it while the object is shown and frees it with DeleteThis.
class ParamDlg {
public:
    virtual ~ParamDlg() = default;
    virtual void* GetInterface(ULONG /*id*/) { return nullptr; }
    virtual Class_ID ClassID() = 0;
    // Shows another object of the class in the same rollouts.
    virtual void SetThing(ReferenceTarget* m) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    // The editor's time changed.
    virtual void SetTime(TimeValue t) = 0;
    // Shows the object's values again.
    virtual void ReloadDialog() = 0;
    virtual void DeleteThis() = 0;
    // The editor was activated or deactivated.
    virtual void ActivateDlg(BOOL onOff) = 0;
    // The sub-texmap or sub-material index of a button of the dialog; -1 for other windows.
    virtual int FindSubTexFromHWND(HWND /*hwnd*/) { return -1; }
    virtual int FindSubMtlFromHWND(HWND /*hwnd*/) { return -1; }
    virtual INT_PTR Execute(int /*cmd*/, ULONG_PTR /*arg1*/ = 0, ULONG_PTR /*arg2*/ = 0,
                            ULONG_PTR /*arg3*/ = 0) {
        return 0;
    }
};

// Slot types of sub-maps.
enum : int { MAPSLOT_TEXTURE = 0, MAPSLOT_ENVIRON = 1, MAPSLOT_DISPLACEMENT = 2 };

// Dynamics properties of a material (the simulation's surface response).
enum : int { DYN_BOUNCE = 1, DYN_STATIC_FRICTION = 2, DYN_SLIDING_FRICTION = 3 };

// The texture-map slots of a material, map or shader.
class HOSTAPI ISubMap {
public:
    virtual ~ISubMap();
    virtual int NumSubTexmaps() { return 0; }
    virtual Texmap* GetSubTexmap(int /*i*/) { return nullptr; }
    virtual void SetSubTexmap(int /*i*/, Texmap* /*m*/) {}
    virtual int SubTexmapOn(int /*i*/) { return 1; }
    virtual int MapSlotType(int /*i*/) { return MAPSLOT_TEXTURE; }
    virtual TSTR GetSubTexmapSlotName(int /*i*/) { return TSTR(); }
    // The name shown in the track view: the slot name.
    virtual TSTR GetSubTexmapTVName(int i) { return GetSubTexmapSlotName(i); }
    // The object whose slots these are.
    virtual ReferenceTarget* GetRefTarget() { return nullptr; }
};

class HOSTAPI MtlBase : public ReferenceTarget, public ISubMap {
public:
    MtlBase() = default;
    ~MtlBase() override;
    // Copies what MtlBase itself holds (name, G-buffer id and material flags), not the references.
    MtlBase& operator=(const MtlBase& from);

    const TSTR& GetName() const { return name_; }
    // How the editor's buttons name the object: its name and its class name in parentheses,
    // "Wood (Checker)"; the class name alone for an object without a name.
    TSTR GetFullName();
    void SetName(const TSTR& name) { name_ = name; }
    ULONG GetGBufID() const { return gbufID; }
    ReferenceTarget* GetRefTarget() override { return this; }
    void SetGBufID(ULONG id) { gbufID = id; }

    // The material flags the host keeps for each material or map (bits of the host's own; not
    // saved with the object).
    void SetMtlFlag(int mask, BOOL val = TRUE) {
        if (val)
            mtlFlags_ |= ULONG(mask);
        else
            mtlFlags_ &= ~ULONG(mask);
    }
    void ClearMtlFlag(int mask) { mtlFlags_ &= ~ULONG(mask); }
    int TestMtlFlag(int mask) const { return (mtlFlags_ & ULONG(mask)) != 0; }

    // The host requirement flags of sub-material subMtlNum (-1: all of them).
    virtual ULONG Requirements(int /*subMtlNum*/) { return 0; }
    virtual ULONG LocalRequirements(int subMtlNum) { return Requirements(subMtlNum); }
    virtual void MappingsRequired(int /*subMtlNum*/, BitArray& /*mapreq*/, BitArray& /*bumpreq*/) {}
    virtual void Update(TimeValue t, Interval& valid) = 0;
    virtual void Reset() = 0;
    virtual Interval Validity(TimeValue t) = 0;
    virtual ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) = 0;
    // Builds what the object needs for a render (cube maps, say); 1 on success.
    virtual int BuildMaps(TimeValue /*t*/, RenderMapsContext& /*rmc*/) { return 1; }

    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    // A clone's material-base state: what MtlBase holds (name and G-buffer id) goes from `from` to
    // `to` when both are materials, maps or shaders.
    void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap) override;

    ULONG gbufID = 0;

private:
    TSTR name_;
    ULONG mtlFlags_ = 0;
};

class HOSTAPI Mtl : public MtlBase {
public:
    ~Mtl() override;
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }

    // Shades one sample into sc.out.
    virtual void Shade(ShadeContext& sc) = 0;

    virtual Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) = 0;
    virtual Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) = 0;
    virtual Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) = 0;
    virtual float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) = 0;
    virtual float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) = 0;
    virtual float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) = 0;
    virtual void SetAmbient(Color c, TimeValue t) = 0;
    virtual void SetDiffuse(Color c, TimeValue t) = 0;
    virtual void SetSpecular(Color c, TimeValue t) = 0;
    virtual void SetShininess(float v, TimeValue t) = 0;

    virtual BOOL GetSelfIllumColorOn(int /*mtlNum*/ = 0, BOOL /*backFace*/ = FALSE) { return TRUE; }
    virtual float GetSelfIllum(int /*mtlNum*/ = 0, BOOL /*backFace*/ = FALSE) { return 0.0f; }
    virtual Color GetSelfIllumColor(int /*mtlNum*/ = 0, BOOL /*backFace*/ = FALSE) {
        return Color(0.0f, 0.0f, 0.0f);
    }
    virtual float WireSize(int /*mtlNum*/ = 0, BOOL /*backFace*/ = FALSE) { return 1.0f; }
    // The sub-material the viewport shows; -1: the material itself.
    virtual int VPDisplaySubMtl() { return -1; }
    virtual float EvalDisplacement(ShadeContext& /*sc*/) { return 0.0f; }
    virtual Interval DisplacementValidity(TimeValue /*t*/) { return FOREVER; }
    // TRUE when channel stdID has the same value everywhere.
    virtual bool IsOutputConst(ShadeContext& /*sc*/, int /*stdID*/) { return false; }

    // A dynamics property (DYN_BOUNCE ...) of sub-material mtlNum at t; 0 for a material that
    // keeps none.
    virtual float GetDynamicsProperty(TimeValue /*t*/, int /*mtlNum*/, int /*propID*/) { return 0.0f; }
    virtual void SetDynamicsProperty(TimeValue /*t*/, int /*mtlNum*/, int /*propID*/, float /*value*/) {}

    virtual void SetActiveTexmap(MtlBase* txm) { activeTexmap_ = txm; }
    virtual MtlBase* GetActiveTexmap() { return activeTexmap_; }

    virtual int NumSubMtls() { return 0; }
    virtual Mtl* GetSubMtl(int /*i*/) { return nullptr; }
    virtual void SetSubMtl(int /*i*/, Mtl* /*m*/) {}
    virtual TSTR GetSubMtlSlotName(int /*i*/) { return TSTR(); }

private:
    MtlBase* activeTexmap_ = nullptr;
};

class HOSTAPI Texmap : public MtlBase {
public:
    ~Texmap() override;
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }

    // Colour with alpha at the sample.
    virtual AColor EvalColor(ShadeContext& sc) = 0;
    // Mono value at the sample: the intensity of the colour unless the map knows better.
    virtual float EvalMono(ShadeContext& sc) { return Intens(EvalColor(sc)); }
    // Perturbation of the normal for bump mapping.
    virtual Point3 EvalNormalPerturb(ShadeContext& sc) = 0;
    // TRUE when the map bends the view direction itself.
    virtual BOOL HandleOwnViewPerturb() { return FALSE; }
    // The map's 2D coordinate generator (host/uvgen.h), or nullptr when it has none.
    virtual UVGen* GetTheUVGen() { return nullptr; }
};
