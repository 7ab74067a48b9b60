// Texture-coordinate generators: UVGen (2D) and XYZGen (3D), and the host's default ones that
// GetNewDefaultUVGen and GetNewDefaultXYZGen make: the context's UVW channel 1 and the
// object-space point, untiled and unmoved.
#pragma once

#include "host/mtl.h"

class HOSTAPI UVGen : public MtlBase {
public:
    ~UVGen() override;
    SClass_ID SuperClassID() override { return UVGEN_CLASS_ID; }
    virtual void GetUV(ShadeContext& sc, Point2& uv, Point2& duv) = 0;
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
