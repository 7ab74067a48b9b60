// Scene-file chunk ids of the glass material. Changing these values breaks scenes saved earlier.
#pragma once

#include <windows.h>

enum GlassChunk : USHORT {
    GLASS_BASE_CHUNK = 0x100,          // the host material base
    GLASS_REFLECT_LIST_CHUNK = 0x1000, // the reflection include/exclude list
    GLASS_REFRACT_LIST_CHUNK = 0x1010, // the refraction include/exclude list
    GLASS_VERSION_CHUNK = 0x1030,      // int: the version of the material's data
};

// The version Save writes. Files before version 3 (or without the version chunk) are upgraded
// after loading (GlassPLCB).
constexpr int kGlassDataVersion = 3;
