// Scene-file chunk ids of the basic ray material and its map slots. Changing these values breaks
// scenes saved earlier.
#pragma once

#include <windows.h>

enum RayMtlChunk : USHORT {
    RAYMTL_BASE_CHUNK = 0x4000,    // the host material base
    RAYMTL_NAMETAB_CHUNK = 0x4001, // the legacy name list
    RAYMTL_FLAGS_CHUNK = 0x5000,   // flags word
    RAYMTL_SHADING_CHUNK = 0x5004, // shading type (1 Phong, 2 Metal, 3 Blinn)
    RAYMTL_FACETED_CHUNK = 0x5007, // faceted switch
    RAYMTL_ENVLOCK_CHUNK = 0x5009, // environment lock
    RAYMTL_TRANSP_SHADOWS_CHUNK = 0x5010,
    RAYMTL_NO_INTERNAL_REFL_CHUNK = 0x5011,
    RAYMTL_VERSION_CHUNK = 0x5300, // version of the material's data
    RAYMTL_REFLECT_LIST_CHUNK = 0x5410,
    RAYMTL_REFRACT_LIST_CHUNK = 0x5420,
};

enum TexmapsChunk : USHORT {
    TEXMAPS_OLD_ON_CHUNK = 0x5002, // the on mask of files whose maps were references 0-21
    TEXMAPS_ON_CHUNK = 0x5003,     // on mask: bit i for slot i
    TEXMAPS_AMOUNT_CHUNK = 0x5100, // + slot: the slot's stored amount
};

// The version of the material's data that Save writes.
constexpr int kRayMtlDataVersion = 11;
