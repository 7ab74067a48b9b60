// Texture-coordinate generators: UVGen (2D) and XYZGen (3D), and the host's default ones that
// GetNewDefaultUVGen and GetNewDefaultXYZGen make: the context's UVW channel 1 and the
// object-space point, untiled and unmoved. A 2D generator also keeps how its map is used, which
// the map's owner sets: the coordinate mapping and the slot type (MAPSLOT_TEXTURE or
// MAPSLOT_ENVIRON, host/mtl.h).
#pragma once

#include "host/mtl.h"

// The class of the host's standard 2D generator, by which an owner recognises it.
inline constexpr Class_ID STDUVGEN_CLASS_ID{0x5b2c0e41, 0x17a3d960};

// Coordinate mappings of a 2D generator.
enum : int { UVMAP_EXPLICIT = 0, UVMAP_SPHERE_ENV = 1 };

class HOSTAPI UVGen : public MtlBase {
public:
    ~UVGen() override;
    SClass_ID SuperClassID() override { return UVGEN_CLASS_ID; }
    virtual void GetUV(ShadeContext& sc, Point2& uv, Point2& duv) = 0;
    virtual void SetCoordMapping(int mapping) = 0;
    virtual int GetCoordMapping(int subMtl = 0) = 0;
    virtual void SetSlotType(int type) = 0;
    virtual int GetSlotType() = 0;
};

class HOSTAPI XYZGen : public MtlBase {
public:
    ~XYZGen() override;
    SClass_ID SuperClassID() override { return XYZGEN_CLASS_ID; }
    virtual void GetXYZ(ShadeContext& sc, Point3& p, Point3& dp) = 0;
};

// New generators of the host's standard forms (host/testing/uvgen.h) at their defaults.
HOSTAPI UVGen* GetNewDefaultUVGen();
HOSTAPI XYZGen* GetNewDefaultXYZGen();
