// Scene-file chunk ids of the advanced material module: the highlights' chunks, written after the
// shader base's version chunk (0x100, support/oshaderbase.h), and those of the texture-map
// manager and the generators. Changing these values breaks scenes saved earlier.
#pragma once

#include <windows.h>

enum : USHORT {
    // The Phong and Blinn highlights: the version of their parameters, a 4-byte int.
    HIGHLIGHT_PARAM_VERSION_CHUNK = 0x1001,

    // The texture-map manager: two version words (256), the base and highlight row counts, and
    // three tables of 256 ints (row types, parameter ids, shader indexes).
    TEXMAPMGR_VERSION_CHUNK = 0x1000,
    TEXMAPMGR_VERSION2_CHUNK = 0x1001,
    TEXMAPMGR_BASE_ROWS_CHUNK = 0x2000,
    TEXMAPMGR_HIGHLIGHT_ROWS_CHUNK = 0x2001,
    TEXMAPMGR_ROW_TYPES_CHUNK = 0x3000,
    TEXMAPMGR_PARAM_IDS_CHUNK = 0x3001,
    TEXMAPMGR_SHADER_INDEX_CHUNK = 0x3002,

    // The reflection and refraction generators: the include/exclude list, then the version, a
    // 4-byte int.
    GENERATOR_EXCLUDE_CHUNK = 0x1000,
    GENERATOR_VERSION_CHUNK = 0x1030,
};

// Parameter version 100: levels and glossiness stored as fractions. Files without the chunk are
// version 0, which stored them as percentages.
constexpr int kHighlightParamVersion = 100;

// Versions the generators write; the refraction generator upgrades data below its version.
constexpr int kReflectGenVersion = 1;
constexpr int kRefractGenVersion = 2;

// The advanced material: the host material's data (sub-chunks), then three version words of 4
// bytes each.
enum : USHORT {
    OSTRELMTL_BASE_CHUNK = 0x100,
    OSTRELMTL_VERSION_CHUNK = 0x1000,
    OSTRELMTL_VERSION2_CHUNK = 0x1001,
    OSTRELMTL_VERSION3_CHUNK = 0x1002,
};

// The material data version; data below it predates the transparent-shadows switch. The other two
// words are written as 256 and only read back.
constexpr int kOstrelMtlVersion = 257;
constexpr int kOstrelMtlVersion2 = 256;
constexpr int kOstrelMtlVersion3 = 256;
// Data without a version chunk counts as older than every versioned file.
constexpr int kOstrelMtlUnversioned = 0;
