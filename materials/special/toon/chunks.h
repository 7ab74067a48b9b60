// Scene-file chunk ids of the toon material. Changing these values breaks scenes saved earlier.
#pragma once

#include <windows.h>

enum ToonChunk : USHORT {
    TOON_BASE_CHUNK = 0x4000, // the host material base
};
