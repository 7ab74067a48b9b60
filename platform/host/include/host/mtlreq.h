// The host's material requirement bits, which MtlBase::Requirements answers: what the renderer
// has to prepare for a material's samples.
#pragma once

#include <windows.h>

enum : ULONG {
    MTLREQ_2SIDE = 0x1,       // both faces are shaded
    MTLREQ_TRANSP = 0x8,      // the material lets light through
    MTLREQ_UV = 0x10,         // texture coordinates of channel 1
    MTLREQ_FACEMAP = 0x20,    // maps cover each face
    MTLREQ_BUMPUV = 0x100,    // bump vectors of channel 1
    MTLREQ_PHONG = 0x400,     // smoothed normals
    MTLREQ_UV2 = 0x10000,     // texture coordinates of channel 2
    MTLREQ_BUMPUV2 = 0x20000, // bump vectors of channel 2
    MTLREQ_DISPLACEMAP = 0x100000,
    MTLREQ_TRANSP_IN_VP = 0x800000, // transparency shown in the viewports
    // Faceted shading with its fragments kept apart: the two bits are only ever asked for together.
    MTLREQ_FACETED_DONTMERGE_FRAGMENTS = 0x1080000,
};

// Two more bits of the requirement word that the engine's materials answer.
enum : ULONG {
    MTLREQ_ENGINE_LOCAL = 0x40000,     // every engine material's local requirements carry it
    MTLREQ_TRANSP_SHADOWS = 0x2000000, // the material's transparency reaches ray-traced shadows
};

// The engine's bake pre-pass, which its materials ask for while the engine's render flag is up.
enum : ULONG { MTLREQ_ENGINE_BAKE = 0x10000000 };

// How the material's wire and transparency are drawn.
enum : ULONG {
    MTLREQ_WIRE = 0x2,              // drawn as wire
    MTLREQ_WIRE_ABS = 0x4,          // wire size in world units rather than pixels
    MTLREQ_ADDITIVE_TRANSP = 0x4000, // transparency adds to what lies behind
};
