// Saving and loading the camera: its body mesh in chunk 0x1000.
#include <cstdint>
#include <cstring>
#include <vector>
#include "camera_mesh.h"
#include "chunks.h"
#include "host/ioapi.h"
#include "ocam.h"

namespace {

constexpr size_t kVertBytes = 12; // float32 x, y, z
constexpr size_t kFaceBytes = 20; // uint32 v[3], smoothing group, flags

// Writes the lowest byte first whatever the machine's own order: 0x1000 goes out as 00 10 00 00.
// U32At is the inverse.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    // Copies the bits without converting the value: 1.0 becomes 0x3F800000 and is stored as 00 00
    // 80 3F.
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

uint32_t U32At(const uint8_t* p) {
    // Each byte is widened before its shift; a plain uint8_t would be promoted to int, where a top
    // byte of 0x80 or more shifted by 24 runs into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float FloatAt(const uint8_t* p) {
    uint32_t v = U32At(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// Resizes the caller's buffer to n and overwrites it, so anything still needed from the previous
// read must be taken out first. A short read is an error; a request for nothing succeeds without a
// call to the host.
IOResult ReadExactly(ILoad* iload, std::vector<uint8_t>& bytes, size_t n) {
    bytes.resize(n);
    ULONG got = 0;
    if (n == 0) return IO_OK;
    return iload->Read(bytes.data(), ULONG(n), &got) == IO_OK && got == n ? IO_OK : IO_ERROR;
}

} // namespace

IOResult OCam::Save(ISave* isave) {
    std::vector<uint8_t> data;
    const int numVerts = mesh.getNumVerts(), numFaces = mesh.getNumFaces();
    // The exact size of the chunk's data: 8 vertices and 12 faces take 8 + 96 + 240 = 344 bytes.
    // LoadMesh computes the same sum.
    data.reserve(8 + kVertBytes * size_t(numVerts) + kFaceBytes * size_t(numFaces));
    PutU32(data, uint32_t(numVerts));
    PutU32(data, uint32_t(numFaces));
    for (const Point3& v : mesh.verts) {
        PutFloat(data, v.x);
        PutFloat(data, v.y);
        PutFloat(data, v.z);
    }
    for (const Face& f : mesh.faces) {
        for (DWORD v : f.verts)
            PutU32(data, v);
        PutU32(data, f.smGroup);
        PutU32(data, f.flags);
    }
    isave->BeginChunk(OCAM_MESH_CHUNK);
    ULONG written = 0;
    IOResult res = isave->Write(data.data(), ULONG(data.size()), &written);
    // The chunk is closed before the result is looked at, so a failed write still leaves
    // BeginChunk and EndChunk paired.
    isave->EndChunk();
    return res == IO_OK && written == data.size() ? IO_OK : IO_ERROR;
}

// The chunk comes from outside: its counts are checked against its length and its faces
// against its vertices, all before the camera's mesh is touched.
IOResult OCam::LoadMesh(ILoad* iload) {
    std::vector<uint8_t> bytes;
    if (ReadExactly(iload, bytes, 8) != IO_OK) return IO_ERROR;
    const int32_t numVerts = int32_t(U32At(&bytes[0]));
    const int32_t numFaces = int32_t(U32At(&bytes[4]));
    // A stored count of 0x80000000 or more turns negative in the cast and is refused here.
    if (numVerts < 0 || numFaces < 0) return IO_ERROR;
    const uint64_t need = 8 + kVertBytes * uint64_t(numVerts) + kFaceBytes * uint64_t(numFaces);
    if (need > iload->CurChunkLength()) return IO_ERROR;

    Mesh read;
    read.setNumVerts(numVerts);
    read.setNumFaces(numFaces);
    if (ReadExactly(iload, bytes, kVertBytes * size_t(numVerts)) != IO_OK) return IO_ERROR;
    for (int32_t i = 0; i < numVerts; ++i) {
        const uint8_t* p = &bytes[kVertBytes * size_t(i)];
        read.setVert(i, Point3(FloatAt(p), FloatAt(p + 4), FloatAt(p + 8)));
    }
    if (IOResult res = ReadExactly(iload, bytes, kFaceBytes * size_t(numFaces)); res != IO_OK) return res;
    for (int32_t i = 0; i < numFaces; ++i) {
        const uint8_t* p = &bytes[kFaceBytes * size_t(i)];
        Face& f = read.faces[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            f.verts[k] = U32At(p + 4 * k);
            // Checked for each index as it is decoded; a bad one discards only the local mesh, and
            // the camera keeps its own.
            if (f.verts[k] >= uint32_t(numVerts)) return IO_ERROR;
        }
        f.smGroup = U32At(p + 12);
        f.flags = U32At(p + 16);
    }
    FinishCameraMesh(read);
    mesh = std::move(read);
    return IO_OK;
}

IOResult OCam::Load(ILoad* iload) {
    // Set before any chunk is read, so it holds for a scene without a mesh chunk too.
    enabled = 1;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        // Chunks with another ID are opened and closed unread, so their presence does not stop the
        // load.
        if (iload->CurChunkID() == OCAM_MESH_CHUNK) {
            if (IOResult r = LoadMesh(iload); r != IO_OK) return r;
        }
        iload->CloseChunk();
    }
    // IO_END is the regular way out of the loop and becomes IO_OK; any other result of OpenChunk
    // goes back to the host as the failure it is.
    return res == IO_END ? IO_OK : res;
}
