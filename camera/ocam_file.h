// The camera body-mesh file (*.ocam): an 88-byte header, the vertices in millimetres and the
// faces in the host's layout, little-endian and without gaps.
#pragma once

#include <windows.h>
#include <cstdint>

class OCam;

#pragma pack(push, 1)
struct OCamFileHeader {
    char magic[8];    // "OCAMDATA", without a terminator
    int32_t reserved; // 0; readers check its first byte
    int32_t version;
    char name[64];
    int32_t numVerts;
    int32_t numFaces;
};
#pragma pack(pop)
static_assert(sizeof(OCamFileHeader) == 88);

// The header as the editor writes it, before it fills in the counts.
constexpr OCamFileHeader kOCamFileHeader = {{'O', 'C', 'A', 'M', 'D', 'A', 'T', 'A'}, 0, 256, "<UnNamed>", 0, 0};

// Reads the camera's body mesh from the default file in the plug-in configuration folder, or
// from the file the user picks. 1 when the mesh was read, and when the user cancelled; 0 on any
// failure, which leaves the mesh and the cache as they were and names the reason on the debug
// output.
int OCamFileLoad(OCam* camera, bool useDefault);
// The same from a file already named.
int OCamFileLoadPath(OCam* camera, const char* path);

// The characters of a path the file dialogs take.
constexpr int kOCamPathChars = 256;
// Asks for a camera mesh file to read or (save) to write with the host's file dialog; false when
// the user cancelled.
bool ChooseOCamFile(HWND owner, bool save, char (&path)[kOCamPathChars]);
