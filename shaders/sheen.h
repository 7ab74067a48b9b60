// "Sheen Highlight": a highlight shader with a velvet-like sheen, a back-scatter lobe and an edge
// lobe.
#pragma once

#include "lib_shader.h"

// Block sh1_pb1; the ids are where the packet holds the evaluated values. Changing these values
// breaks scenes saved earlier.
enum SheenParam : ParamID {
    shn_sheen_color = 0,
    shn_backscatter = 1,
    shn_edginess = 2,
    shn_roughness = 3,
    shn_sheen_level = 4,
    shn_gain = 5,
};

class Sheen : public LibHighlightShader {
public:
    Sheen();
    ClassDesc2* GetDesc() override;
    // Until its shading is built: no colour, Oi = Os.
    void Shade(OtShadePacket& p) override { ShadeNothing(p); }
    RefTargetHandle Clone(RemapDir& remap) override;
};

ClassDesc2* GetSheenDesc();
