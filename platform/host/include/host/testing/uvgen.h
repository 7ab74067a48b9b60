// Test access to the host's standard texture-coordinate generators, the objects that
// GetNewDefaultUVGen and GetNewDefaultXYZGen make, with their settings.
//
// StdUVGen maps the context's UVW channel: uv' = R(angle) * ((uv - 0.5) * tiling) + 0.5 + offset,
// derivatives scaled by the tiling. StdXYZGen maps the object-space point: p' = (PObj() + offset)
// * tiling. Both save their settings as one chunk 0x0100 of floats (uOffs, vOffs, uScl, vScl,
// angle, channel for the UV form; offset x y z, tiling x y z for the XYZ form). StdUVGen saves its
// usage as chunk 0x0101 (i32 coordinate mapping, i32 slot type); GetUV maps the UVW channel
// whatever the mapping.
#pragma once

#include "host/uvgen.h"

inline constexpr Class_ID STDXYZGEN_CLASS_ID{0x5b2c0e42, 0x17a3d961};

class HOSTAPI StdUVGen : public UVGen {
public:
    Class_ID ClassID() override { return STDUVGEN_CLASS_ID; }
    void GetClassName(TSTR& s) override { s = "StdUVGen"; }
    void GetUV(ShadeContext& sc, Point2& uv, Point2& duv) override;

    void SetUOffs(float v, TimeValue) { uOffs_ = v; }
    void SetVOffs(float v, TimeValue) { vOffs_ = v; }
    void SetUScl(float v, TimeValue) { uScl_ = v; }
    void SetVScl(float v, TimeValue) { vScl_ = v; }
    void SetAng(float radians, TimeValue) { angle_ = radians; }
    void SetMapChannel(int ch) { channel_ = ch; }
    float GetUOffs(TimeValue) const { return uOffs_; }
    float GetVOffs(TimeValue) const { return vOffs_; }
    float GetUScl(TimeValue) const { return uScl_; }
    float GetVScl(TimeValue) const { return vScl_; }
    float GetAng(TimeValue) const { return angle_; }
    int GetMapChannel() const { return channel_; }
    void SetCoordMapping(int mapping) override { mapping_ = mapping; }
    int GetCoordMapping(int = 0) override { return mapping_; }
    void SetSlotType(int type) override { slotType_ = type; }
    int GetSlotType() override { return slotType_; }

    void Update(TimeValue, Interval&) override {}
    void Reset() override;
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefTargetHandle Clone(RemapDir& remap) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    float uOffs_ = 0.0f, vOffs_ = 0.0f, uScl_ = 1.0f, vScl_ = 1.0f, angle_ = 0.0f;
    int channel_ = 1;
    int mapping_ = UVMAP_EXPLICIT;
    int slotType_ = MAPSLOT_TEXTURE;
};

class HOSTAPI StdXYZGen : public XYZGen {
public:
    Class_ID ClassID() override { return STDXYZGEN_CLASS_ID; }
    void GetClassName(TSTR& s) override { s = "StdXYZGen"; }
    void GetXYZ(ShadeContext& sc, Point3& p, Point3& dp) override;

    void SetOffset(const Point3& o) { offset_ = o; }
    void SetTiling(const Point3& s) { tiling_ = s; }
    Point3 GetOffset() const { return offset_; }
    Point3 GetTiling() const { return tiling_; }

    void Update(TimeValue, Interval&) override {}
    void Reset() override;
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefTargetHandle Clone(RemapDir& remap) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

private:
    Point3 offset_{0.0f, 0.0f, 0.0f};
    Point3 tiling_{1.0f, 1.0f, 1.0f};
};
