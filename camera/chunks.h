// Scene-file chunks of the camera. Changing these values breaks scenes saved earlier.
#pragma once

#include <windows.h>

enum OCamChunk : USHORT {
    OCAM_MESH_CHUNK = 0x1000, // int32 numVerts, int32 numFaces, the vertices, the faces
};
