// Scene-file chunk ids of the advanced material module, written after the shader base's version
// chunk (0x100, support/oshaderbase.h). Changing these values breaks scenes saved earlier.
#pragma once

#include <windows.h>

enum : USHORT {
    // The Phong and Blinn highlights: the version of their parameters, a 4-byte int.
    HIGHLIGHT_PARAM_VERSION_CHUNK = 0x1001,
};

// Parameter version 100: levels and glossiness stored as fractions. Files without the chunk are
// version 0, which stored them as percentages.
constexpr int kHighlightParamVersion = 100;
