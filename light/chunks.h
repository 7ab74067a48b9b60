// Scene-file chunks of the light, inside its own chunk, in the order it saves them. Changing
// these values breaks scenes saved earlier.
#pragma once

#include <windows.h>

enum OLightChunk : USHORT {
    OLIGHT_ILLUM_LIST_CHUNK = 0x1000,  // the illumination list
    OLIGHT_SHADOW_LIST_CHUNK = 0x1001, // the shadow list
    OLIGHT_VERSION_CHUNK = 0x1002,     // version record: char[80] engine version text, int32 format
    OLIGHT_FORMAT_CHUNK = 0x1003,      // format record: int32 256, char[8] reader format; with a reader
    OLIGHT_PHOTOMETRY_CHUNK = 0x1004,  // the reader's photometric record; with a reader
};

// The format of the light's data that Save writes. Below 3 the area block and the common photon
// block sat in each other's reference; 0 (or no version record) is the layout with the old
// general block, the old type and error-method numbers and the shadow type and curves kept in
// parameters.
constexpr int kOLightFormatVersion = 3;
