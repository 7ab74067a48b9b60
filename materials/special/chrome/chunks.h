// Scene-file chunk ids of the chrome material. Changing these values breaks scenes saved earlier.
#pragma once

#include <windows.h>

enum ChromeChunk : USHORT {
    CHROME_BASE_CHUNK = 0x100,          // the host material base
    CHROME_REFLECT_LIST_CHUNK = 0x1000, // the reflection include/exclude list
    CHROME_VERSION_CHUNK = 0x1010,      // int: the version of the material's data
};

// The version Save writes. Files before version 2 (or without the version chunk) are upgraded
// after loading (ChromePLCB).
constexpr int kChromeDataVersion = 2;
